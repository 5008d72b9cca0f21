#!/bin/sh
# Installs the program with `cmake --install` and as a Debian package made
# by cpack, and runs each installed program through one conversion.
# Needs groff (groff-base), dpkg-dev, desktop-file-utils and appstream.
set -eu
for tool in groff:groff-base dpkg-shlibdeps:dpkg-dev desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
	command -v "${tool%%:*}" > /dev/null ||
		{ echo "package test: ${tool%%:*} is missing: install ${tool#*:}" >&2; exit 1; }
done
build=$1
tests=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$tests/dialogue.sh"

# The man page renders without a single warning; the menu entry and the
# metainfo validate without one.
warnings=$(groff -man -ww -z "$build/bin2dec.1" 2>&1)
test -z "$warnings" || { echo "$warnings"; exit 1; }

# A plain installation: the program, its man page and its menu entry,
# nothing Debian's own.
cmake --install "$build" --prefix "$work/prefix" > /dev/null
converts_right - "$work/prefix/bin/bin2dec"
warnings=$(desktop-file-validate "$work/prefix/share/applications/bin2dec.desktop" 2>&1)
test -z "$warnings" || { echo "$warnings"; exit 1; }
appstreamcli validate --no-net --pedantic "$work/prefix/share/metainfo/invalid.bin2dec.bin2dec.metainfo.xml" ||
	exit 1
installed=$(cd "$work/prefix" && find . -type f | LC_ALL=C sort)
test "$installed" = "./bin/bin2dec
./share/applications/bin2dec.desktop
./share/icons/hicolor/scalable/apps/bin2dec.svg
./share/man/man1/bin2dec.1.gz
./share/metainfo/invalid.bin2dec.bin2dec.metainfo.xml" || { echo "installed: $installed"; exit 1; }

rm -rf "$build/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" > /dev/null
deb=$(ls "$build"/package/bin2dec_*_*.deb)
echo "built: $deb"
dpkg-deb -x "$deb" "$work/deb"
converts_right - "$work/deb/usr/bin/bin2dec"
for file in usr/share/man/man1/bin2dec.1.gz usr/share/doc/bin2dec/copyright usr/share/doc/bin2dec/changelog.gz; do
	test -s "$work/deb/$file"
done
gzip -t "$work/deb/usr/share/man/man1/bin2dec.1.gz"
echo "ok: installed and packaged programs convert right"
