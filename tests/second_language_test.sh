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
# strings in it.  Then a translator's slip: one more language, yy, whose
# catalogues keep the French ones' file names, fails the configure with
# an error that names both catalogues and the header to change.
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
find "$work/source" -path '*/po/fr.po' > "$work/catalogues"
test -s "$work/catalogues" || fail "no French catalogue to copy"
# LANGUAGE's catalogues, copies of the French ones with the sed commands
# that follow; and what else is beside them (a manual's typography).
add_language() {
	language=$1
	shift
	sed 's/^set(BIN2DEC_LANGUAGES \(.*\))$/set(BIN2DEC_LANGUAGES \1 '"$language"')/' "$languages" > "$work/languages"
	cp "$work/languages" "$languages"
	grep -q "^set(BIN2DEC_LANGUAGES .* $language)\$" "$languages" || fail "no list of languages in $languages"
	while read -r catalogue; do
		sed -e 's/^"Language: fr\\n"$/"Language: '"$language"'\\n"/' \
			-e 's/^"Language-Team: .*"$/"Language-Team: Made-up\\n"/' "$@" "$catalogue" > "${catalogue%fr.po}$language.po"
		for beside in "${catalogue%.po}".*; do
			case $beside in *.po) ;; *) cp "$beside" "${catalogue%fr.po}$language.${beside##*.}" ;; esac
		done
	done < "$work/catalogues"
}
add_language xx -e '/^"X-File-Name: /d'

build=$work/build
if ! "$cmake" -S "$work/source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBIN2DEC_DEVELOPER_MODE=ON -DBIN2DEC_STATIC_RUNTIME=ON -DBIN2DEC_RELEASE=ON \
	"-DBIN2DEC_PLATFORMS=windows;web" -DBIN2DEC_DIST=ON > "$work/configure.log" 2>&1; then
	tail -n 30 "$work/configure.log"
	fail "the configure failed"
fi
"$cmake" --build "$build" --target dist > "$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; fail "dist failed"; }
(cd "$build" && ctest -R '^(dist\.|layout\.|installer\.|msi\.)' > "$work/tests.log" 2>&1) ||
	{ grep -E 'Failed|Not Run|^[a-z].*:' "$work/tests.log" | tail -n 30; fail "the artifacts' tests failed"; }
ran=$(grep -c ' Passed ' "$work/tests.log")
for test in layout.man.xx 'dist\..*\.deb\.holds' 'dist\..*\.rpm\.holds' 'dist\..*-linux\.tar\.gz\.holds' \
	'dist\..*-windows-.*\.zip\.holds' 'dist\..*-web\.zip\.holds' 'installer\.windows' 'msi\.windows' \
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

# Two catalogues that name one translation.
add_language yy
if "$cmake" -S "$work/source" -B "$work/slip" -G Ninja -DBIN2DEC_DEVELOPER_MODE=ON -DBIN2DEC_RELEASE=ON \
	"-DBIN2DEC_PLATFORMS=windows;web" -DBIN2DEC_DIST=ON > "$work/slip.log" 2>&1; then
	fail "two catalogues that name one file configured"
fi
for named in packaging/windows/po/yy.po packaging/windows/po/fr.po X-File-Name; do
	tr -d '\n' < "$work/slip.log" | grep -Fq "$named" || { tail -n 20 "$work/slip.log"; fail "the error names no $named"; }
done
echo "ok: a made-up language, one word and its catalogues, in every kind of artifact; $ran of their tests passed;" \
	"two catalogues that name one file stop the configure, both named"
