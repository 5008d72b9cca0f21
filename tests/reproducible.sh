#!/bin/sh
# Builds the release of the committed HEAD a second time, in a clone at
# another path, with another umask, time zone and locale, and compares the
# result with DIST (the release made by `cmake --workflow --preset release`)
# byte for byte.  On a difference it shows why with diffoscope, when that
# is installed.
# Usage: tests/reproducible.sh [DIST]   (default: dist)
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "${1:-$source/dist}" && pwd)
other=$(mktemp -d /tmp/bin2dec-reproducible.XXXXXX)
trap 'rm -rf "$other"' EXIT

git clone --quiet "$source" "$other/another/path/to/bin2dec"
cd "$other/another/path/to/bin2dec"
sleep 1 # a later time, to the second
(umask 077 && TZ=Pacific/Auckland LC_ALL=C.UTF-8 LANG=C.UTF-8 \
	cmake --workflow --preset release > "$other/release.log" 2>&1) ||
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
