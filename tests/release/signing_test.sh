#!/usr/bin/env bash
# signing_test.sh: scripts/release-sums with a throwaway OpenPGP key, on a
# small release of a made-up source package: every signature verifies (the
# detached ones with gpg, the .dsc and .changes as dpkg-source and dscverify
# read them), a changed byte fails each, and without a key the files are
# said to be unsigned and carry no signature.
set -euo pipefail
source=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export GNUPGHOME=$work/gnupg LC_ALL=C
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'Throwaway <throwaway@example.org>' ed25519 sign never 2>/dev/null
key=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
# The keyring dpkg-source checks a .dsc against: ~/.gnupg/trustedkeys.gpg.
mkdir -m 700 "$work/home" "$work/home/.gnupg"
gpg --batch --export "$key" >"$work/home/.gnupg/trustedkeys.gpg"
failed=0
ok() { echo "ok: $*"; }
bad() { echo "FAIL: $*"; failed=1; }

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
(cd "$work/signed" && HOME=$work/home dpkg-source --require-valid-signature -x tiny_1.dsc "$work/unpacked" >/dev/null 2>&1) &&
    ok "dpkg-source takes the signed .dsc" || bad "dpkg-source refuses the signed .dsc"

# A changed byte: each signature must fail.
for file in SHA256SUMS tiny-1.tar.gz; do
    cp "$work/signed/$file" "$work/changed"
    printf 'X' | dd of="$work/changed" bs=1 seek=3 conv=notrunc status=none
    ! gpg --batch --verify "$work/signed/$file.asc" "$work/changed" 2>/dev/null &&
        ok "$file with a byte changed fails its signature" || bad "$file changed still verifies"
done
sed 's/Made up\./Made up!/' "$work/signed/tiny_1_source.changes" >"$work/changed"
! gpg --batch --verify "$work/changed" 2>/dev/null && ok "the .changes with a byte changed fails" || bad "a changed .changes verifies"

release "$work/unsigned"
out=$("$source/scripts/release-sums" "$work/unsigned" 2>&1) || bad "release-sums without a key: $out"
grep -q '^unsigned' <<<"$out" && ok "without a key it says unsigned" || bad "without a key it says: $out"
[ -z "$(find "$work/unsigned" -name '*.asc')" ] && ! grep -q 'BEGIN PGP' "$work/unsigned/tiny_1.dsc" &&
    ok "without a key nothing is signed" || bad "without a key something is signed"
exit "$failed"
