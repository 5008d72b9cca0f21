#!/bin/sh
# The program as it is installed from a build, in one of four ways:
#   install BUILD           `cmake --install` into a prefix of its own: the
#                           installed program converts right;
#   validate BUILD          the man pages, the menu entry and the metainfo,
#                           each checked by its validator, without a warning;
#                           installed, each translated manual is the one man
#                           shows under a locale of its language, the
#                           English one under any other;
#   DEB BUILD, RPM BUILD    the package cpack makes of the build, unpacked:
#                           its program converts right, its texts are there.
# A check whose tools are missing says so in one line and exits with 77,
# which the test counts as skipped.
set -eu
what=$1
build=$2
shift 2
tests=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$tests/dialogue.sh"

# needs TOOL:PACKAGE...: skips the check unless every tool is on the PATH.
needs() {
	for tool in "$@"; do
		command -v "${tool%%:*}" > /dev/null ||
			{ echo "skipped: ${tool%%:*} is missing (Debian: install ${tool#*:})"; exit 77; }
	done
}

case $what in
install)
	cmake --install "$build" --prefix "$work/prefix" > /dev/null
	converts_right - "$work/prefix/bin/bin2dec"
	echo "ok: installed, and the program converts right"
	;;
validate)
	needs groff:groff-base man:man-db desktop-file-validate:desktop-file-utils appstreamcli:appstream
	for page in "$build"/bin2dec.1 "$build"/bin2dec.*.1; do
		[ -e "$page" ] || continue
		warnings=$(groff -k -man -ww -z "$page" 2>&1 &&
			LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
		test -z "$warnings" || { echo "$page: $warnings"; exit 1; }
	done
	cmake --install "$build" --prefix "$work/prefix" > /dev/null
	# Each translated manual is the one man shows under a locale of its
	# language, made for the test as a desktop has one, and the English one
	# under any other.
	heading() {
		LOCPATH=$work/locales LANG=$1 LANGUAGE= LC_ALL= MANPATH=$work/prefix/share/man MANWIDTH=80 \
			man bin2dec 2> /dev/null | sed -n 3p
	}
	mkdir "$work/locales"
	for page in "$build"/bin2dec.*.1; do
		[ -e "$page" ] || continue
		language=${page##*/bin2dec.}
		language=${language%.1}
		locale=$(cd /usr/share/i18n/locales 2> /dev/null && ls -d "${language}"_* 2> /dev/null | head -n 1) || true
		if [ -z "$locale" ]; then
			echo "no locale of $language here: its manual is not looked for under one"
			continue
		fi
		needs localedef:libc-bin
		localedef -i "$locale" -f UTF-8 "$work/locales/$locale.UTF-8" ||
			{ echo "skipped: no locale $locale to make (Debian: install locales)"; exit 77; }
		expected=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2> /dev/null | sed -n 3p)
		test "$(heading "$locale.UTF-8")" = "$expected" ||
			{ echo "man shows no manual in $language under $locale.UTF-8"; exit 1; }
	done
	test "$(heading C.UTF-8)" = NAME || { echo "man shows no English manual under C.UTF-8"; exit 1; }
	warnings=$(desktop-file-validate "$work/prefix/share/applications/bin2dec.desktop" 2>&1)
	test -z "$warnings" || { echo "$warnings"; exit 1; }
	appstreamcli validate --no-net --pedantic "$work/prefix/share/metainfo/invalid.bin2dec.bin2dec.metainfo.xml"
	;;
DEB | RPM)
	if [ "$what" = DEB ]; then
		needs dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev
	else
		needs rpmbuild:rpm rpm2cpio:rpm2cpio cpio:cpio
	fi
	rm -rf "$build/package-$what"
	cpack -G "$what" --config "$build/CPackConfig.cmake" -B "$build/package-$what" > /dev/null
	mkdir "$work/root"
	for package in "$build/package-$what"/*.deb "$build/package-$what"/*.rpm; do
		[ -f "$package" ] || continue
		echo "built: $package"
		if [ "$what" = DEB ]; then
			dpkg-deb -x "$package" "$work/root"
		else
			(cd "$work/root" && rpm2cpio "$package" | cpio -idm --quiet)
		fi
	done
	converts_right - "$work/root/usr/bin/bin2dec"
	manuals=usr/share/man/man1/bin2dec.1.gz
	for page in "$build"/bin2dec.*.1; do
		[ -e "$page" ] || continue
		language=${page##*/bin2dec.}
		manuals="$manuals usr/share/man/${language%.1}/man1/bin2dec.1.gz"
	done
	for file in $manuals usr/share/doc/bin2dec/copyright usr/share/doc/bin2dec/changelog.gz; do
		test -s "$work/root/$file" || { echo "no $file"; exit 1; }
	done
	for file in $manuals; do
		gzip -t "$work/root/$file"
	done
	echo "ok: the $what package's program converts right"
	;;
esac
