#!/bin/sh
# A language is its word in cmake/Languages.cmake and its catalogues: a
# copy of the sources at SOURCE with one made-up language more, xx, whose
# catalogues are copies of the French ones (with the defaults for their
# file names, and a name NSIS has no pages for), and no other edit, is
# configured as the release with CMAKE, for this machine's platform, the
# Windows one and the web one, and its artifacts made.  Each kind carries
# the language, as the artifacts' own tests there show (what each holds,
# the installer under wine, each text laid out): the packages and the
# tarball its manual, the Windows zip, the installer and the page's zip
# its README; and the packages the menu entry's and the metainfo's
# strings in it.  The Windows Installer package carries no translation:
# IT deploys it silently.
# Usage: second_language_test.sh SOURCE CMAKE
set -eu
source=$1 cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
	echo "second language: $*" >&2
	exit 1
}
mkdir "$work/source"
for item in .gitignore CMakeLists.txt CMakePresets.json LICENSE README.md cmake doc packaging src tests web; do
	cp -R "$source/$item" "$work/source/"
done
languages=$work/source/cmake/Languages.cmake
sed 's/^set(BIN2DEC_LANGUAGES \(.*\))$/set(BIN2DEC_LANGUAGES \1 xx)/' "$languages" > "$work/languages"
cp "$work/languages" "$languages"
grep -q '^set(BIN2DEC_LANGUAGES .* xx)$' "$languages" || fail "no list of languages in $languages"
find "$work/source" -path '*/po/fr.po' > "$work/catalogues"
test -s "$work/catalogues" || fail "no French catalogue to copy"
while read -r catalogue; do
	sed -e 's/^"Language: fr\\n"$/"Language: xx\\n"/' -e '/^"X-File-Name: /d' \
		-e 's/^"Language-Team: .*"$/"Language-Team: Made-up\\n"/' "$catalogue" > "${catalogue%fr.po}xx.po"
done < "$work/catalogues"

build=$work/build
if ! "$cmake" -S "$work/source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBIN2DEC_DEVELOPER_MODE=ON -DBIN2DEC_STATIC_RUNTIME=ON -DBIN2DEC_RELEASE=ON \
	"-DBIN2DEC_PLATFORMS=windows;web" -DBIN2DEC_DIST=ON > "$work/configure.log" 2>&1; then
	tail -n 30 "$work/configure.log"
	fail "the configure failed"
fi
"$cmake" --build "$build" --target dist > "$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; fail "dist failed"; }
(cd "$build" && ctest -R '^(dist\.|layout\.|installer\.)' > "$work/tests.log" 2>&1) ||
	{ grep -E 'Failed|Not Run|^[a-z].*:' "$work/tests.log" | tail -n 30; fail "the artifacts' tests failed"; }
ran=$(grep -c ' Passed ' "$work/tests.log")
for test in layout.man.xx 'dist\..*\.deb\.holds' 'dist\..*\.rpm\.holds' 'dist\..*-linux\.tar\.gz\.holds' \
	'dist\..*-windows-.*\.zip\.holds' 'dist\..*-web\.zip\.holds' 'installer\.windows' \
	'layout\.windows\.README\.xx\.txt' 'layout\.web\.README\.xx\.txt'; do
	grep -Eq "Test +#[0-9]+: $test .* Passed" "$work/tests.log" || fail "no test $test passed"
done
# The packages' menu entry and metainfo, in the made-up language too.
deb=$(ls "$build"/dist/bin2dec_*.deb)
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
grep -q '^Comment\[xx\]=' "$work/deb/usr/share/applications/bin2dec.desktop" || fail "no menu entry in xx"
grep -q 'xml:lang="xx"' "$work/deb/usr/share/metainfo/invalid.bin2dec.bin2dec.metainfo.xml" || fail "no metainfo in xx"
test -s "$work/deb/usr/share/man/xx/man1/bin2dec.1.gz" || fail "no manual in xx in $(basename "$deb")"
echo "ok: a made-up language, one word and its catalogues, in every kind of artifact; $ran of their tests passed"
