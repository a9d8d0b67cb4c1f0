#!/usr/bin/env bash
# notices_test.sh DATA MAP FREEGLUT NM BUILD: THIRD-PARTY-NOTICES.txt (in
# DATA, the build's data/) names exactly the archives quillmere.exe's linker
# took code from (its MAP), each under the heading of its notice, and
# Lucent's number conversions just when the map shows them taken; freeglut
# (installed in FREEGLUT) gives its licence; the texts beside quillmere.exe
# end their lines as Windows does.
set -euo pipefail
data=$1 map=$2 freeglut=$3 nm=$4 build=$5
. "$(dirname "$0")/../test_lib.sh"
notices=$data/THIRD-PARTY-NOTICES.txt

named=$(sed -n 's/^[0-9]\. .*(\(lib[^)]*\))\r\{0,1\}$/\1/p' "$notices" | tr -d ' ' | tr ',' '\n' | sort -u)
linked=$(grep -o '[^ (]*\.a(' "$map" | tr -d '(' | (cd "$(dirname "$map")" && xargs -n 1 realpath -m) | sort -u)
taken=""
for archive in $linked; do
    case $archive in
        "$build"/*) continue ;; # Quillmere's own: LICENSE.txt
        /usr/x86_64-w64-mingw32/lib/* | "$freeglut"/lib/* | /usr/lib/gcc/x86_64-w64-mingw32/*) ;;
        *) bad "quillmere.exe links $archive, from a library the notices do not know"; continue ;;
    esac
    library=$(basename "$archive" .a)
    if grep -qx "$library" <<<"$named"; then
        taken+="$library"$'\n'
    elif [[ $archive != /usr/x86_64-w64-mingw32/lib/* ]] || [ "$("$nm" "$archive" 2>/dev/null | grep -c '__imp_')" -eq 0 ]; then
        bad "quillmere.exe links $archive, which no heading of the notices names" # but a Windows DLL's import library
    fi
done
unlinked=$(comm -23 <(echo "$named") <(sort -u <<<"$taken" | sed '/^$/d'))
if [ -z "$unlinked" ]; then ok "$(wc -l <<<"$named") archives named, each linked; every one linked named or an import library"
else bad "the notices name what is not linked: $unlinked"; fi

grep -q 'libmingwex_a-\(gdtoa\|strtodg\|dmisc\)\.o' "$map" && lucent=yes || lucent=no
grep -q 'Lucent Technologies' "$notices" && said=yes || said=no
if [ "$lucent" = "$said" ]; then ok "Lucent's notice given: $said, as the map says"
else bad "the map's gdtoa code taken: $lucent; Lucent's notice given: $said"; fi
if grep -qF "$(head -n 1 "$freeglut/share/doc/freeglut/COPYING")" "$notices"; then ok "freeglut's licence given"
else bad "no freeglut licence in the notices"; fi

for text in README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    # grep -c counts the lines without a CR; a missing file gives no count.
    [ -s "$data/$text" ] && [ "$(grep -cv $'\r$' "$data/$text")" = 0 ] ||
        bad "$text is missing, empty, or has lines without Windows' line ending"
done
finish "THIRD-PARTY-NOTICES.txt names what quillmere.exe holds"
