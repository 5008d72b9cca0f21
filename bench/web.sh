#!/bin/sh
# The web page's benchmark (web.js) on the page of the release made in
# build/release by `cmake --workflow --preset release`, beside the pages of
# the older releases' web zips given. Prints figures only.
# Usage: bench/web.sh [bin2dec-<version>-web.zip...]
set -eu
cd "$(dirname "$0")/.."
release=build/release
# The newest release's page: each is unpacked with its release's time.
page=$(ls -dt "$release"/dist-work/unpacked/bin2dec-*-web.zip/bin2dec-*-web 2> /dev/null | head -n 1)
[ -n "$page" ] || { echo "bench: no web page in $release: make the release first" >&2; exit 1; }
older=$(mktemp -d)
trap 'rm -rf "$older"' EXIT
for zip in "$@"; do
	unzip -q "$zip" -d "$older"
done
# shellcheck disable=SC2046
NODE_PATH=$release/npm/node_modules node bench/web.js "$page" $(ls -d "$older"/bin2dec-*-web 2> /dev/null)
