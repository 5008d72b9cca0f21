#!/bin/sh
# The web page's benchmark (web.js) on the page of the release made in
# build/release by `cmake --workflow --preset release`. Prints figures only.
set -eu
cd "$(dirname "$0")/.."
release=build/release
# The newest release's page: each is unpacked with its release's time.
page=$(ls -dt "$release"/dist-work/unpacked/bin2dec-*-web.zip/bin2dec-*-web 2> /dev/null | head -n 1)
[ -n "$page" ] || { echo "bench: no web page in $release: make the release first" >&2; exit 1; }
NODE_PATH=$release/npm/node_modules exec node bench/web.js "$page"
