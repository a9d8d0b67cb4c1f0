#!/usr/bin/env bash
# signing_test.sh: scripts/release-sums with a throwaway OpenPGP key, on a
# small release of a made-up source package: every signature verifies (the
# detached ones with gpg, the .dsc and .changes as dscverify reads them with
# the key given, on Debian 12 and 13 alike), dpkg-source unpacks the signed
# .dsc, a changed byte fails each, and without a key the files are said to
# be unsigned and carry no signature.
set -euo pipefail
source=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export GNUPGHOME=$work/gnupg LC_ALL=C
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'Throwaway <throwaway@example.org>' ed25519 sign never 2>/dev/null
key=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
# The key as a reader holds it, a keyring file of its own.
gpg --batch --export "$key" >"$work/key.gpg"
. "$source/tests/test_lib.sh"

# release FOLDER: a tarball, a page and a made-up source package with its
# upload's .changes, as scripts/release leaves them before they are sealed.
release() {
    mkdir -p "$1/made/tiny/debian/source"
    echo "page" >"$1/tiny-1.html"
    (cd "$1/made" && printf 'tiny\n' >tiny/README && tar -czf ../tiny-1.tar.gz tiny/README)
    printf '3.0 (native)\n' >"$1/made/tiny/debian/source/format"
    printf 'Source: tiny\nMaintainer: Throwaway <throwaway@example.org>\n\nPackage: tiny\nArchitecture: all\nDescription: tiny\n tiny\n' \
        >"$1/made/tiny/debian/control"
    printf 'tiny (1) unstable; urgency=medium\n\n  * Made up.\n\n -- Throwaway <throwaway@example.org>  Fri, 25 Dec 2026 12:00:00 +0000\n' \
        >"$1/made/tiny/debian/changelog"
    (cd "$1/made" && dpkg-source --build tiny >/dev/null 2>&1 && cd tiny &&
        dpkg-genchanges --build=source >../tiny_1_source.changes 2>/dev/null)
    mv "$1"/made/tiny_1* "$1/"
    rm -rf "$1/made"
}

release "$work/signed"
"$source/scripts/release-sums" "$work/signed" "$key" >"$work/out" 2>&1 || bad "release-sums with a key: $(cat "$work/out")"
for file in SHA256SUMS tiny-1.tar.gz; do
    gpg --batch --verify "$work/signed/$file.asc" "$work/signed/$file" 2>/dev/null &&
        ok "$file.asc verifies" || bad "$file.asc does not verify"
done
(cd "$work/signed" && sha256sum --quiet -c SHA256SUMS) && ok "the sums hold the signed .dsc and .changes" || bad "the sums do not hold"
for file in tiny_1.dsc tiny_1_source.changes; do
    gpg --batch --verify "$work/signed/$file" 2>/dev/null && ok "$file is signed inside" || bad "$file is not signed"
done
# Debian 13's dpkg-source checks a .dsc against Debian's own keyrings only
# (its sopv backend reads no keyring of the user's), so the upload's
# signatures are checked as devscripts checks them on every release, with
# the key given; dpkg-source must still unpack the signed .dsc.
for file in tiny_1.dsc tiny_1_source.changes; do
    (cd "$work/signed" && dscverify --no-conf --no-default-keyrings --keyring "$work/key.gpg" "$file" >"$work/out" 2>&1) &&
        ok "dscverify takes the signed $file" || bad "dscverify refuses the signed $file: $(cat "$work/out")"
done
(cd "$work/signed" && dpkg-source -x tiny_1.dsc "$work/unpacked" >/dev/null 2>&1) && [ -f "$work/unpacked/README" ] &&
    ok "dpkg-source unpacks the signed .dsc" || bad "dpkg-source does not unpack the signed .dsc"

# A changed byte: each signature must fail.
for file in SHA256SUMS tiny-1.tar.gz; do
    cp "$work/signed/$file" "$work/changed"
    printf 'X' | dd of="$work/changed" bs=1 seek=3 conv=notrunc status=none
    said=$(gpg --batch --status-fd 1 --verify "$work/signed/$file.asc" "$work/changed" 2>/dev/null || true)
    grep -q '^\[GNUPG:\] BADSIG ' <<<"$said" && ok "$file with a byte changed fails its signature" || bad "$file changed is not refused as a bad signature: $said"
done
mkdir "$work/changed-upload" && cp "$work/signed"/tiny_1* "$work/changed-upload/"
sed -i 's/Made up\./Made up!/' "$work/changed-upload/tiny_1_source.changes"
sed -i 's/^Maintainer: Throwaway/Maintainer: Changed/' "$work/changed-upload/tiny_1.dsc"
for file in tiny_1.dsc tiny_1_source.changes; do
    said=$(cd "$work/changed-upload" && dscverify --no-conf --no-default-keyrings --keyring "$work/key.gpg" "$file" 2>&1 || true)
    grep -q 'BAD signature' <<<"$said" && ok "$file with a byte changed fails dscverify" || bad "$file changed is not refused as a bad signature: $said"
done

release "$work/unsigned"
out=$("$source/scripts/release-sums" "$work/unsigned" 2>&1) || bad "release-sums without a key: $out"
grep -q '^unsigned' <<<"$out" && ok "without a key it says unsigned" || bad "without a key it says: $out"
[ -z "$(find "$work/unsigned" -name '*.asc')" ] && [ "$(grep -c 'BEGIN PGP' "$work/unsigned/tiny_1.dsc")" = 0 ] &&
    ok "without a key nothing is signed" || bad "without a key something is signed"
finish "every signature verifies, and every changed byte fails one"
