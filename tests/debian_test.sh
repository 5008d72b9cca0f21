#!/bin/sh
# The source release as a Debian packager builds it: TARBALL unpacked in
# WORK (emptied first), a minimal debian/ of the packager's own written
# beside it (debhelper 13, `dh $@ --buildsystem=cmake+ninja`, every
# hardening flag; a distribution keeps its own, so none is shipped), and
# `dpkg-buildpackage -us -uc -b` run as a build daemon runs it: no
# terminal, nothing on standard input.
#   plain    no override at all: the build succeeds (its test step runs
#            nothing), blhc finds every hardening flag in its log, lintian
#            (run as a user, not root) finds nothing, the package holds
#            the manual in each language the sources translate into, and
#            the packaged program uses the
#            system's libstdc++ and converts right; it is
#            left at WORK/unpacked/usr/bin/bin2dec for the tables.
#   testing  -DBUILD_TESTING=ON passed by the packaging: the tests are built
#            and run inside the build, and pass.
# Usage: debian_test.sh TARBALL WORK plain|testing
set -eu
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2 variant=$3
tests=$(cd "$(dirname "$0")" && pwd)
. "$tests/dialogue.sh"

fail() {
	echo "debian ($variant): $*" >&2
	exit 1
}
for tool in dpkg-buildpackage dh blhc lintian; do
	command -v "$tool" > /dev/null || fail "$tool is missing (Debian: dpkg-dev, debhelper, blhc, lintian)"
done

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
tar xzf "$tarball" -C "$work"
source=$work/$(basename "$tarball" .tar.gz)
name=$(basename "$source")
version=${name#bin2dec-}
mkdir -p "$source/debian/source"
cd "$source"

# The packager's first revision of this version, with the project's own
# words for it and its history.
awk -v entry="bin2dec ($version-1)" 'NR == 1 { sub(/^bin2dec \([^)]*\)/, entry) } { print }' \
	packaging/debian/changelog > debian/changelog
grep -q "^bin2dec ($version-1) " debian/changelog || fail "the changelog's top entry is not $version"
echo '3.0 (quilt)' > debian/source/format
cat > debian/control << 'EOF'
Source: bin2dec
Section: utils
Priority: optional
Maintainer: The bin2dec developers <bin2dec@packages.invalid>
Build-Depends: debhelper-compat (= 13), cmake (>= 3.25), ninja-build, po4a,
 libgtest-dev <!nocheck>, libgmock-dev <!nocheck>
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: bin2dec
Architecture: any
Depends: ${shlibs:Depends}, ${misc:Depends}
Description: interactive converter of eight binary digits to decimal
 bin2dec asks for the eight digits of a binary number, leftmost first,
 shows its decimal value and waits for a key before it exits.
EOF
{
	printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
	printf 'Upstream-Name: bin2dec\n\nFiles: *\n'
	sed -n 's/^Copyright (c) /Copyright: /p' LICENSE
	printf 'License: Expat\n'
	sed '1,/^Copyright (c) /d' LICENSE | sed '1{/^$/d}; s/^$/./; s/^/ /'
} > debian/copyright
{
	printf '#!/usr/bin/make -f\nexport DEB_BUILD_MAINT_OPTIONS = hardening=+all\n\n%%:\n\tdh $@ --buildsystem=cmake+ninja\n'
	if [ "$variant" = testing ]; then
		printf '\noverride_dh_auto_configure:\n\tdh_auto_configure -- -DBUILD_TESTING=ON\n'
	fi
} > debian/rules
chmod +x debian/rules

# A build daemon's build: no terminal, nothing to read.
if ! setsid dpkg-buildpackage -us -uc -b < /dev/null > "$work/build.log" 2>&1; then
	tail -n 40 "$work/build.log"
	fail "dpkg-buildpackage failed"
fi
package=$(ls "$work"/bin2dec_"$version"-1_*.deb)

case $variant in
plain)
	blhc --bindnow "$work/build.log" || fail "blhc found flags missing in the build log"
	# lintian checks as a user would run it, not as root.
	mkdir "$work/lintian"
	cp "$package" "$work/lintian/"
	chmod -R a+rX "$work/lintian"
	HOME=$work/lintian setpriv --reuid=nobody --regid=nogroup --clear-groups \
		lintian --fail-on error,warning "$work/lintian/$(basename "$package")" ||
		fail "lintian found something"
	dpkg-deb --extract "$package" "$work/unpacked"
	# Each language the sources translate into has its manual there.
	languages=$(sed -n 's/^set(BIN2DEC_LANGUAGES \(.*\))$/\1/p' "$source/cmake/Languages.cmake")
	test -n "$languages" || fail "the sources name no language"
	for language in $languages; do
		test -s "$work/unpacked/usr/share/man/$language/man1/bin2dec.1.gz" ||
			fail "no manual in $language in the package"
	done
	program=$work/unpacked/usr/bin/bin2dec
	readelf -dW "$program" | grep -q 'NEEDED.*\[libstdc++\.so\.6\]' ||
		fail "the program does not use the system's libstdc++"
	converts_right - "$program"
	echo "ok: $(basename "$package") built by debhelper from $(basename "$tarball"); blhc and lintian clean; the translated manuals in it ($languages); it uses libstdc++.so.6 and converts right"
	;;
testing)
	grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$work/build.log" ||
		fail "the tests did not run, or did not pass, inside the build"
	grep -E '^100% tests passed' "$work/build.log"
	echo "ok: $(basename "$package") built by debhelper with its tests, which passed inside the build"
	;;
*)
	fail "no such variant"
	;;
esac
