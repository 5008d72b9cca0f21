#!/bin/sh
# A text users read, as they see it: a manual as man lays it out at 72, 80
# and 100 columns, or a README as it is.  The lines the program writes
# that it quotes stand whole on one line, never cut or hyphenated (a
# manual's: the program's fixed lines, its hint, its error line; a
# README's: the prompt and the label), and so does its example of eight
# digits.  In a language whose typography ties with a no-break space the
# punctuation : ; ? ! and the closing quotation mark » to the word before
# them (French), no line begins with them, or ends with the opening «.
# With --byte-order-mark, the text starts with one.
# Skipped, in one line, where man is missing for a manual.
# Usage: layout_test.sh man|text TEXT --language LANGUAGE [--byte-order-mark]
set -eu
kind=$1 text=$2
shift 2
tests=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$tests/dialogue.sh"
spaced= marked= language=en
while [ $# -gt 0 ]; do
	case $1 in
	--language) language=$2; shift ;;
	--byte-order-mark) marked=1 ;;
	*) echo "layout_test.sh: unknown option $1" >&2; exit 2 ;;
	esac
	shift
done
case $language in
fr | fr_*) spaced=1 ;;
esac
failed=0
no_break_space=$(printf '\302\240')
# check WHAT LAID-OUT LINE...: each LINE stands whole in LAID-OUT.
check() {
	what=$1 page=$2
	shift 2
	for line in "$@"; do
		grep -Fq -- "$line" "$page" || { echo "$what: \"$line\" is not whole on one line"; failed=1; }
	done
	# The digits of the examples, with blanks or no-break spaces between:
	# no line holds some of them and not all eight.
	space="( |$no_break_space)"
	if grep -E "1${space}0${space}1" "$page" |
		grep -Evq "1${space}0${space}1${space}0${space}1${space}0${space}1${space}0"; then
		echo "$what: an example's eight digits are cut"
		failed=1
	fi
	if [ -n "$spaced" ] && grep -nE '^ *[:;?!»]|«$' "$page" > "$work/cut"; then
		echo "$what: cut before its punctuation:"
		cat "$work/cut"
		failed=1
	fi
}
case $kind in
man)
	command -v man > /dev/null || { echo "skipped: man is missing (Debian: install man-db)"; exit 77; }
	for width in 72 80 100; do
		LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$text" 2> /dev/null > "$work/page"
		test -s "$work/page" || { echo "$text: man laid out nothing at $width columns"; exit 1; }
		check "$text at $width columns" "$work/page" "$prompt" "$label" "$hint" "bin2dec: read error: Is a directory"
	done
	;;
text)
	check "$text" "$text" "$prompt" "$label"
	if [ -n "$marked" ] && [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" != efbbbf ]; then
		echo "$text: no byte order mark"
		failed=1
	fi
	;;
*)
	echo "layout_test.sh: unknown kind $kind" >&2
	exit 2
	;;
esac
[ "$failed" = 0 ] || exit 1
echo "ok: $text keeps the program's lines and the examples whole${spaced:+, and its punctuation with its words}${marked:+, with a byte order mark}"
