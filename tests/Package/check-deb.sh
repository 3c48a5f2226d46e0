#!/usr/bin/env bash
# Builds the Debian package and holds it to Debian's rules: lintian finds no error, the
# dependencies come from the libraries the programs link, the programs are stripped, and the
# package documents itself (long description, copyright file, changelog).
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/tuvelle_*.deb)
[ -f "$deb" ] || fail "no package built"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libqt6core6 libqt6quick6 libicu72 qml6-module-qtquick-controls qt6-qpa-plugins; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
description=$(dpkg-deb --field "$deb" Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 5 ] || fail "no long description: $description"

contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/tuvelle ./usr/bin/tuvelle-cli ./usr/share/doc/tuvelle/copyright \
            ./usr/share/doc/tuvelle/changelog.gz ./usr/share/applications/io.github.tuvelle.Tuvelle.desktop; do
  grep -q " $file\$" <<<"$contents" || fail "package lacks $file"
done
dpkg-deb --extract "$deb" "$out/root"
for program in tuvelle tuvelle-cli; do
  file "$out/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
echo "package $(basename "$deb") passes"
