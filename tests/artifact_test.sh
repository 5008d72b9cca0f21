#!/bin/sh
# A release's artifact as it is downloaded: unpacked in a fresh folder by
# its format's tool, one check of what it holds.
# A PATH in it may be a shell pattern that names one file.
#   program PATH BUILT  PATH in it is the program BUILT, byte for byte.
#   alone PATH RUN  the program at PATH in it needs nothing of the system:
#       it converts right in an empty root, or, for another processor, under
#       RUN (qemu-*) given no C library.
#   holds PATH...  it holds a file at each PATH, not empty.
#   depends        a .deb that depends on no package.
#   requires       an .rpm that requires nothing that an RPM distribution
#       of 2018 (glibc 2.28) lacks: only what rpm and every glibc provide.
#   resource PATH VERSION COPYRIGHT STRING...  the Windows version resource
#       of PATH in it (. for the artifact itself), read as Windows reads it
#       (UTF-16), names the product, VERSION, COPYRIGHT and each STRING.
#   embedded SCRIPT WASM  the script SCRIPT in it holds WASM in base64.
# Usage: artifact_test.sh ARTIFACT CHECK ARGUMENTS...
set -eu
artifact=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
check=$2
shift 2
tests=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpacked=$work/unpacked
mkdir "$unpacked"
. "$tests/dialogue.sh"

fail() {
	echo "$(basename "$artifact"): $*" >&2
	exit 1
}

# The one file in it at PATH, a path or a pattern.
in_it() {
	pattern=$1
	# shellcheck disable=SC2086 # a pattern
	set -- "$unpacked"/$pattern
	[ $# = 1 ] && [ -e "$1" ] || fail "no one file $pattern in it"
	echo "$1"
}

case $artifact in
*.deb) dpkg-deb --extract "$artifact" "$unpacked" ;;
*.rpm) (cd "$unpacked" && rpm2cpio "$artifact" | cpio -idm --quiet) ;;
*.tar.gz | *.zip) (cd "$unpacked" && cmake -E tar xf "$artifact") ;;
*.msi) msiextract -C "$unpacked" "$artifact" > /dev/null ;;
esac || fail "cannot unpack it"

case $check in
program)
	program=$(in_it "$1") || exit
	cmp "$program" "$2" || fail "$1 is not the program built"
	;;
alone)
	program=$unpacked/$1 run=${2-}
	case $run in
	qemu-*) converts_right - "$run" "$program" ;;
	*)
		mkdir "$work/root"
		cp "$program" "$work/root/"
		converts_right - chroot "$work/root" "/$(basename "$program")"
		;;
	esac || fail "$1 does not run alone"
	;;
holds)
	for path in "$@"; do
		[ -s "$unpacked/$path" ] || fail "no $path in it"
	done
	;;
depends)
	depends=$(dpkg-deb --field "$artifact" Depends)
	[ -z "$depends" ] || fail "Depends: $depends"
	;;
requires)
	requires=$(rpm -qp --requires "$artifact" | grep -Ev '^(rpmlib\(|rtld\(GNU_HASH\))' || true)
	[ -z "$requires" ] || fail "requires $requires"
	;;
resource)
	file=$unpacked/$1
	[ "$1" = . ] && file=$artifact
	strings=$(strings -e l "$file")
	version=$2 copyright=$3
	shift 3
	for value in ProductName bin2dec ProductVersion "$version" LegalCopyright "$copyright" "$@"; do
		echo "$strings" | grep -qxF "$value" || fail "no '$value' in its version resource"
	done
	;;
embedded)
	wasm=$(in_it "$2") || exit
	sed -n 's/^window\.bin2decWasm = "\([A-Za-z0-9+/=]*\)";$/\1/p' "$unpacked/$1" | base64 -d > "$work/embedded" &&
		[ "$(wc -l < "$unpacked/$1")" = 1 ] && cmp "$work/embedded" "$wasm" ||
		fail "$1 does not hold $2"
	;;
*)
	echo "artifact_test.sh: no check '$check'" >&2
	exit 2
	;;
esac
echo "ok: $(basename "$artifact"): $check"
