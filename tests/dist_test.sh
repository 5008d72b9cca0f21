#!/bin/sh
# Checks the release in DIST as the people who download it would, against
# MANIFEST, the build's list of what it holds (see cmake/Dist.cmake): those
# files and SHA256SUMS, no other, and the sums right; each Debian package
# unpacked, its fields read and its program run through one conversion
# (under its platform's launcher); each RPM's requirements, metadata and
# program; each tarball's names, owners and fully static program; each
# Windows zip's names, line ends and version resource; each installer's
# version resource (installer_test.sh runs it).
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

# is_static PROGRAM HOW: no interpreter and no library, and a
# position-independent image for static-pie; full RELRO.
is_static() {
	headers=$(readelf -lhdW "$1")
	if echo "$headers" | grep -Eq 'INTERP|\(NEEDED\)'; then return 1; fi
	echo "$headers" | grep -q GNU_RELRO || return 1
	echo "$headers" | grep -Eq '\(FLAGS\).*BIND_NOW|\(BIND_NOW\)' || [ "$2" = static ] || return 1
	case $2 in
	static-pie) echo "$headers" | grep -Eq 'Type: +DYN' ;;
	static) echo "$headers" | grep -Eq 'Type: +EXEC' ;;
	esac
}

expected=$( (cut -f 2 "$manifest" && echo SHA256SUMS) | LC_ALL=C sort)
found=$(cd "$dist" && ls | LC_ALL=C sort)
test "$found" = "$expected" || fail "dist/ holds: $found; expected: $expected"
(cd "$dist" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match"

tab=$(printf '\t')
while IFS=$tab read -r kind file platform build program launcher processor static detail; do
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
	rpm)
		test "$(rpm -qp --queryformat '%{ARCH}' "$artifact")" = "$detail" || fail "$file: wrong architecture"
		test "$(rpm -qp --queryformat '%{PREFIXES}' "$artifact")" = "(none)" || fail "$file is relocatable"
		# Nothing that an RPM distribution of 2018 (glibc 2.28) lacks: no
		# library at all, only what rpm and every glibc provide.
		requires=$(rpm -qp --requires "$artifact" | grep -Ev '^(rpmlib\(.*\)|rtld\(GNU_HASH\))' || true)
		test -z "$requires" || fail "$file requires: $requires"
		for field in License URL Summary; do
			test -n "$(rpm -qp --queryformat "%{$field}" "$artifact")" || fail "$file: no $field"
		done
		rpm -qp --changelog "$artifact" | grep -q "^\* .* - $version-1\$" || fail "$file: no changelog entry for $version"
		mkdir -p "$unpacked"
		(cd "$unpacked" && rpm2cpio "$artifact" | cpio -idm --quiet)
		for path in usr/bin/bin2dec usr/share/man/man1/bin2dec.1.gz usr/share/applications/bin2dec.desktop \
			usr/share/icons/hicolor/scalable/apps/bin2dec.svg usr/share/metainfo/invalid.bin2dec.bin2dec.metainfo.xml; do
			test -s "$unpacked/$path" || fail "$file: no $path"
		done
		is_static "$unpacked/usr/bin/bin2dec" "$static" || fail "$file: the program is not $static"
		converts_right "$launcher" "$unpacked/usr/bin/bin2dec" || fail "$file: the packaged program converts wrongly"
		;;
	tarball)
		folder=${file%.tar.gz}
		names=$(tar tzf "$artifact")
		test "$names" = "$folder/
$folder/LICENSE
$folder/README.md
$folder/bin2dec
$folder/bin2dec.1" || fail "$file holds: $names"
		owners=$(tar tvzf "$artifact" --numeric-owner | awk '{ print $2 }' | sort -u)
		test "$owners" = 0/0 || fail "$file: owners $owners"
		mkdir -p "$unpacked"
		tar xzf "$artifact" -C "$unpacked"
		program=$unpacked/$folder/bin2dec
		is_static "$program" "$static" || fail "$file: the program is not $static"
		# It needs nothing from the system: an empty root, or an emulator
		# given no C library.
		root=$work/root-$platform
		mkdir -p "$root"
		cp "$program" "$root/bin2dec"
		if [ "$launcher" = - ]; then
			converts_right chroot "$root" /bin2dec 2> "$work/err" || fail "$file: the program does not run in an empty root: $(cat "$work/err")"
		else
			converts_right "qemu-$processor" "$program" || fail "$file: the program does not run without a C library"
		fi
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
	installer)
		# What installer_test.sh does not see: its own version resource.
		resource=$(strings -e l "$artifact")
		for value in ProductName bin2dec ProductVersion "$version" LegalCopyright "$copyright"; do
			echo "$resource" | grep -Fqx "$value" || fail "$file: no '$value' in its version resource"
		done
		;;
	*)
		fail "$file: no check for artifacts of kind $kind" ;;
	esac
	echo "ok: $file"
done < "$manifest"
