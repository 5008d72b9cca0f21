#!/bin/sh
# Checks the release in DIST as the people who download it would: the four
# files and their sums; each Debian package unpacked, its fields read and
# its program run through one conversion (the arm64 one under QEMU_RUN); the
# Windows zip's names, line ends and version resource.
# Usage: dist_test.sh DIST VERSION QEMU_RUN
set -eu
dist=$1
version=$2
qemu_run=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
	echo "dist: $*" >&2
	exit 1
}

expected="SHA256SUMS
bin2dec-$version-windows-x86_64.zip
bin2dec_${version}_amd64.deb
bin2dec_${version}_arm64.deb"
found=$(cd "$dist" && ls | LC_ALL=C sort)
test "$found" = "$expected" || fail "dist/ holds: $found"
(cd "$dist" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match"

printf '%s\n' 'enter les nombres binaires un a un en partant de la gauche(0<nombre<1)' \
	'le nombre decimal vaut:' 170 > "$work/expected"

for arch in amd64 arm64; do
	deb=$dist/bin2dec_${version}_$arch.deb
	test "$(dpkg-deb --field "$deb" Architecture)" = "$arch" || fail "$deb: wrong architecture"
	depends=$(dpkg-deb --field "$deb" Depends)
	echo "$depends" | grep -Eqx 'libc6 \(>= 2\.[0-9]+\)' || fail "$deb: Depends: $depends"
	echo "$arch: Depends: $depends"
	dpkg-deb --extract "$deb" "$work/$arch"
	program=$work/$arch/usr/bin/bin2dec
	if [ "$arch" = arm64 ]; then
		printf '1 0 1 0 1 0 1 0\n' | "$qemu_run" "$program" > "$work/out"
	else
		printf '1 0 1 0 1 0 1 0\n' | "$program" > "$work/out"
	fi
	cmp "$work/out" "$work/expected" || fail "$deb: the packaged program converts wrongly"
done

zip=$dist/bin2dec-$version-windows-x86_64.zip
folder=bin2dec-$version-windows-x86_64
names=$(cmake -E tar tf "$zip")
test "$names" = "$folder/LICENSE.txt
$folder/README.txt
$folder/bin2dec.exe" || fail "$zip holds: $names"
(cd "$work" && cmake -E tar xf "$zip")
cr=$(printf '\r')
for text in LICENSE.txt README.txt; do
	test -s "$work/$folder/$text" || fail "$text is empty"
	if grep -q "[^$cr]\$" "$work/$folder/$text" || grep -qx '' "$work/$folder/$text"; then
		fail "$text has a line without CR LF"
	fi
done
# The version resource is in UTF-16, as Windows reads it.
resource=$(strings -e l "$work/$folder/bin2dec.exe")
for value in ProductName bin2dec ProductVersion "$version" FileVersion LegalCopyright \
	'Copyright (c) 2026 The bin2dec developers'; do
	echo "$resource" | grep -Fqx "$value" || fail "bin2dec.exe: no '$value' in its version resource"
done
echo "ok: $(echo "$expected" | tr '\n' ' ')"
