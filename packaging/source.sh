#!/bin/sh
# Packs the source release OUTPUT (a .tar.gz, see archive.sh) of the
# sources in SOURCE: from a git checkout, the files of its HEAD commit, as
# `git archive` gives them; elsewhere, as in an unpacked source release,
# every file but those of the folders that .gitignore names.
# Usage: source.sh SOURCE OUTPUT EPOCH
set -eu
source=$1 output=$2 epoch=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
if [ "$(git -C "$source" rev-parse --show-toplevel 2> /dev/null)" = "$(cd "$source" && pwd -P)" ]; then
	git -C "$source" archive --format=tar HEAD | tar -xf - -C "$stage"
else
	excluded=$(sed -n 's|^/\([^/]*\)/$|--exclude=./\1|p' "$source/.gitignore")
	# shellcheck disable=SC2086 # one option a line
	(cd "$source" && tar -cf - --exclude=./.git $excluded .) | tar -xf - -C "$stage"
fi
exec sh "$(dirname "$0")/archive.sh" "$output" "$epoch" "$stage/"
