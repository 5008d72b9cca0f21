#!/bin/sh
# Installs the program with `cmake --install` and as a Debian package made
# by cpack, and runs each installed program through one conversion.
# Needs groff (groff-base) and dpkg-dev.
set -eu
for tool in groff:groff-base dpkg-shlibdeps:dpkg-dev; do
	command -v "${tool%%:*}" > /dev/null ||
		{ echo "package test: ${tool%%:*} is missing: install ${tool#*:}" >&2; exit 1; }
done
build=$1
source=$(dirname "$0")/..
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert() {
	printf '1 0 1 0 1 0 1 0\n' | "$1" > "$work/out"
	printf '%s\n' 'enter les nombres binaires un a un en partant de la gauche(0<nombre<1)' \
		'le nombre decimal vaut:' 170 > "$work/expected"
	cmp "$work/out" "$work/expected"
	echo "ok: $1"
}

# The man page renders without a single warning.
warnings=$(groff -man -ww -z "$source/doc/bin2dec.1" 2>&1)
test -z "$warnings" || { echo "$warnings"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > /dev/null
convert "$work/prefix/bin/bin2dec"
test -s "$work/prefix/share/man/man1/bin2dec.1.gz"

rm -rf "$build/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" > /dev/null
deb=$(ls "$build"/package/bin2dec_*_*.deb)
echo "built: $deb"
dpkg-deb -x "$deb" "$work/deb"
convert "$work/deb/usr/bin/bin2dec"
for file in usr/share/man/man1/bin2dec.1.gz usr/share/doc/bin2dec/copyright usr/share/doc/bin2dec/changelog.gz; do
	test -s "$work/deb/$file"
done
gzip -t "$work/deb/usr/share/man/man1/bin2dec.1.gz"
