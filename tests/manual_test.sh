#!/bin/sh
# The manual MANUAL as man lays it out at 72, 80 and 100 columns: each line
# the program writes (its three lines' fixed ones, its hint, its error
# line) stands whole on one line, never cut or hyphenated; and, with
# --spaced-punctuation (French), no line begins with the punctuation that
# a no-break space ties to the word before it (: ; ? ! and the closing
# quotation mark ») or ends with the opening one («).
# Skipped, in one line, where man is missing.
# Usage: manual_test.sh MANUAL [--spaced-punctuation]
set -eu
manual=$1
spaced=${2:-}
tests=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$tests/dialogue.sh"
command -v man > /dev/null || { echo "skipped: man is missing (Debian: install man-db)"; exit 77; }
failed=0
for width in 72 80 100; do
	LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$manual" 2> /dev/null > "$work/page"
	test -s "$work/page" || { echo "$manual: man laid out nothing at $width columns"; exit 1; }
	for line in "$prompt" "$label" "$hint" "bin2dec: read error: Is a directory"; do
		grep -Fq -- "$line" "$work/page" ||
			{ echo "$manual at $width columns: \"$line\" is not whole on one line"; failed=1; }
	done
	if [ "$spaced" = --spaced-punctuation ]; then
		if grep -nE '^ *[:;?!»]|«$' "$work/page" > "$work/cut"; then
			echo "$manual at $width columns: cut before its punctuation:"
			cat "$work/cut"
			failed=1
		fi
	fi
done
[ "$failed" = 0 ] || exit 1
echo "ok: $manual laid out at 72, 80 and 100 columns keeps the program's lines whole${spaced:+, and its punctuation with its words}"
