#!/bin/sh
# Builds the release of the committed HEAD (or of an unpacked source
# release) a second time, in a copy at another path, with another umask,
# time zone and locale, and compares the result with DIST (the release
# made by `cmake --workflow --preset release`) byte for byte.  On a difference it shows why with diffoscope, when that
# is installed.
# Usage: tests/reproducible.sh [DIST]   (default: dist)
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "${1:-$source/dist}" && pwd)
other=$(mktemp -d /tmp/bin2dec-reproducible.XXXXXX)
trap 'rm -rf "$other"' EXIT

copy=$other/another/path/to/bin2dec
if git -C "$source" rev-parse --git-dir > /dev/null 2>&1; then
	git clone --quiet "$source" "$copy"
else
	# An unpacked source release: its files, without its builds.
	mkdir -p "$copy"
	(cd "$source" && tar -cf - --exclude=./build --exclude=./dist .) | (cd "$copy" && tar -xf -)
fi
cd "$copy"
sleep 1 # a later time, to the second
# Made, not tested again: the bytes are what is compared.
(umask 077 && TZ=Pacific/Auckland LC_ALL=C.UTF-8 LANG=C.UTF-8 &&
	cmake --preset release && cmake --build --preset release) > "$other/release.log" 2>&1 ||
	{ tail -n 50 "$other/release.log"; exit 1; }

status=0
for name in $( (ls "$dist" && ls dist) | sort -u); do
	if ! cmp -s "$dist/$name" "dist/$name"; then
		echo "reproducible: $name differs"
		if command -v diffoscope > /dev/null; then
			diffoscope "$dist/$name" "dist/$name" | head -n 100 || true
		fi
		status=1
	fi
done
if [ "$status" = 0 ]; then
	echo "reproducible: the two releases are byte for byte the same:"
	(cd dist && ls -l && cat SHA256SUMS)
fi
exit "$status"
