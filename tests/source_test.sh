#!/bin/sh
# The source release as someone on another system builds it: TARBALL
# unpacked in a fresh folder outside the checkout, with git, po4a and
# Debian's packaging and validating tools out of reach, and the README's two
# commands run there: the program built and started (one conversion typed
# into it), and every test, those that need the missing tools skipped,
# each saying why.
# Usage: source_test.sh TARBALL
set -eu
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tests=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$tests/dialogue.sh"

sh "$tests/path_without.sh" "$work/bin" git 'po4a*' 'dpkg*' groff desktop-file-validate appstreamcli lintian 'rpm*'
PATH=$work/bin
export PATH
for tool in git po4a-translate dpkg-deb groff rpmbuild; do
	if command -v "$tool" > /dev/null; then
		echo "source: $tool is still on the PATH" >&2
		exit 1
	fi
done
tar xzf "$tarball" -C "$work"
cd "$work/$(basename "$tarball" .tar.gz)"
# Unpacked files keep the release's time: if that were still to come, every
# file would look newer than any build of it.
touch "$work/now"
if [ -n "$(find . -newer "$work/now" | head -n 1)" ]; then
	echo "source: the release's time (the changelog's top entry) is in the future" >&2
	exit 1
fi

# A packager's plain build, as distributions' build helpers run it: only a
# compiler needed, no warning flags added, no tests built, and installed.
# CMake looks for programs in /usr/bin whatever the PATH; here it keeps to
# the PATH, so that what is out of reach is out of its reach too (po4a).
cmake -S . -B build-plain -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=FALSE > "$work/plain.log" 2>&1 &&
	cmake --build build-plain >> "$work/plain.log" 2>&1 &&
	cmake --install build-plain --prefix "$work/prefix" >> "$work/plain.log" 2>&1 ||
	{ tail -n 30 "$work/plain.log"; exit 1; }
if grep -rqE --include='*.ninja' --include='flags.make' -e '-W(all|extra|pedantic)' build-plain ||
	[ -e build-plain/tests ]; then
	echo "source: the plain build added warning flags, or tests" >&2
	exit 1
fi
converts_right - "$work/prefix/bin/bin2dec"
# Without po4a, the English manual alone, and one line that says so.
test "$(grep -c 'translations are skipped' "$work/plain.log")" = 1 &&
	[ -e "$work/prefix/share/man/man1/bin2dec.1.gz" ] && [ "$(ls "$work/prefix/share/man")" = man1 ] ||
	{ echo "source: without po4a, not the English manual alone, said once" >&2; exit 1; }
rm -rf build-plain

cmake --preset default > "$work/build.log" 2>&1 && cmake --build --preset default >> "$work/build.log" 2>&1 ||
	{ tail -n 30 "$work/build.log"; exit 1; }
converts_right - build/bin2dec
cmake --workflow --preset default > "$work/test.log" 2>&1 || { tail -n 60 "$work/test.log"; exit 1; }
grep -E 'tests passed|Skipped' "$work/test.log"
grep -h '^skipped:' build/Testing/Temporary/LastTest*.log
grep -q 'package.DEB .*Skipped' "$work/test.log" || { echo "source: the package test was not skipped" >&2; exit 1; }
echo "ok: built from $(basename "$tarball") without git or Debian's tools, as a packager and as the README says; it converts right and passes its tests"
