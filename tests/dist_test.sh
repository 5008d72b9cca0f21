#!/bin/sh
# Checks the release in DIST as the people who download it would, against
# MANIFEST, the build's list of what it holds (see cmake/Dist.cmake): those
# files and SHA256SUMS, no other, and the sums right; each Debian package
# unpacked, its fields read and its program run through one conversion
# (under its platform's launcher); each Windows zip's names, line ends and
# version resource.
# Usage: dist_test.sh DIST MANIFEST VERSION COPYRIGHT
set -eu
dist=$1
manifest=$2
version=$3
copyright=$4
tests=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$tests/dialogue.sh"

fail() {
	echo "dist: $*" >&2
	exit 1
}

expected=$( (cut -f 2 "$manifest" && echo SHA256SUMS) | LC_ALL=C sort)
found=$(cd "$dist" && ls | LC_ALL=C sort)
test "$found" = "$expected" || fail "dist/ holds: $found; expected: $expected"
(cd "$dist" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match"

tab=$(printf '\t')
while IFS=$tab read -r kind file platform build program launcher detail; do
	artifact=$dist/$file
	unpacked=$work/$platform-$kind
	case $kind in
	deb)
		test "$(dpkg-deb --field "$artifact" Architecture)" = "$detail" || fail "$file: wrong architecture"
		depends=$(dpkg-deb --field "$artifact" Depends)
		echo "$depends" | grep -Eqx 'libc6 \(>= 2\.[0-9]+\)' || fail "$file: Depends: $depends"
		echo "$file: Depends: $depends"
		dpkg-deb --extract "$artifact" "$unpacked"
		converts_right "$launcher" "$unpacked/usr/bin/bin2dec" || fail "$file: the packaged program converts wrongly"
		;;
	zip)
		folder=${file%.zip}
		names=$(cmake -E tar tf "$artifact")
		test "$names" = "$folder/LICENSE.txt
$folder/README.txt
$folder/bin2dec.exe" || fail "$file holds: $names"
		mkdir -p "$unpacked"
		(cd "$unpacked" && cmake -E tar xf "$artifact")
		cr=$(printf '\r')
		for text in LICENSE.txt README.txt; do
			test -s "$unpacked/$folder/$text" || fail "$text is empty"
			if grep -q "[^$cr]\$" "$unpacked/$folder/$text" || grep -qx '' "$unpacked/$folder/$text"; then
				fail "$text has a line without CR LF"
			fi
		done
		# The version resource is in UTF-16, as Windows reads it.
		resource=$(strings -e l "$unpacked/$folder/bin2dec.exe")
		for value in ProductName bin2dec ProductVersion "$version" FileVersion LegalCopyright "$copyright"; do
			echo "$resource" | grep -Fqx "$value" || fail "bin2dec.exe: no '$value' in its version resource"
		done
		;;
	*)
		fail "$file: no check for artifacts of kind $kind" ;;
	esac
	echo "ok: $file"
done < "$manifest"
