#!/bin/sh
# Every kind of artifact can be made for more than one row of its system:
# a copy of the sources at SOURCE with one made-up row more for each kind
# of system (a 32-bit Windows with the Windows kinds, a second web page,
# a 32-bit Linux with a tarball) is configured as the release, with
# CMAKE, in a folder of its own; nothing is built.  The configure succeeds,
# and the tests of those rows are there beside the others'.
# Usage: second_rows_test.sh SOURCE CMAKE
set -eu
source=$1 cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
for item in CMakeLists.txt CMakePresets.json LICENSE README.md cmake doc packaging src tests web; do
	cp -R "$source/$item" "$work/source/"
done
cat >> "$work/source/cmake/Platforms.cmake" << 'ROWS'
bin2dec_platform(windows32 SYSTEM Windows PROCESSOR i686 HOST windows TOOLCHAIN mingw-w64-i686
	PROGRAM_NAME bin2dec.exe RUN wine TABLES dialogue ARTIFACTS zip installer msi)
bin2dec_platform(web2 SYSTEM Emscripten PROCESSOR x86 HOST web TOOLCHAIN emscripten
	PROGRAM_NAME bin2dec.js RUN node TABLES dialogue ARTIFACTS page)
bin2dec_platform(i686 SYSTEM Linux PROCESSOR i686 HOST posix TOOLCHAIN debian-cross-linux
	RUN qemu-i386 TABLES dialogue LINK static ARTIFACTS tarball)
ROWS
if ! "$cmake" -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBIN2DEC_DEVELOPER_MODE=ON -DBIN2DEC_STATIC_RUNTIME=ON -DBIN2DEC_RELEASE=ON -DBIN2DEC_PLATFORMS=all \
	-DBIN2DEC_DIST=ON > "$work/configure.log" 2>&1; then
	tail -n 30 "$work/configure.log"
	echo "second rows: the configure failed" >&2
	exit 1
fi
(cd "$work/build" && ctest -N) > "$work/tests"
for test in installer.windows installer.windows32 msi.windows msi.windows32 page.web.webkit page.web2.webkit \
	hardened.i686 'dist.bin2dec-[^ ]*-i686-linux.tar.gz.alone'; do
	grep -q " $test\$" "$work/tests" || { echo "second rows: no test $test" >&2; exit 1; }
done
echo "ok: a release with a second row of each system configures, its rows' tests beside the others'"
