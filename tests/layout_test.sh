#!/bin/sh
# A text users read, as they see it: a manual as man lays it out from 40
# to 120 columns, or a README as it is.
# - The lines the program writes that it quotes stand whole on one line,
#   never cut or hyphenated (a manual's: the program's fixed lines, its
#   hint, its error line; a README's: the prompt and the label), and so
#   does an example of eight digits.
# - A README's example typed into PROGRAM gets the answer the README
#   shows; a title's underline is as long as the title.
# - A manual's command of several words, set in bold, and a number with
#   its unit stand whole on one line.  In any language but English, a
#   word is cut at a line's end only at a hyphen of its own (groff's
#   patterns are English's), and one space follows a sentence.
# - In a language whose typography ties with a no-break space the
#   punctuation : ; ? ! and the closing quotation mark » to the word
#   before them (French), no line begins with them, or ends with the
#   opening «.
# - With --for-notepad, the text is for Notepad: a byte order mark first,
#   and Windows line ends.
# Skipped, in one line, where man is missing for a manual.
# Usage: layout_test.sh man|text TEXT --language LANGUAGE --program PROGRAM [--for-notepad]
set -eu
kind=$1 text=$2
shift 2
tests=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$tests/dialogue.sh"
spaced= notepad= language=en program=
while [ $# -gt 0 ]; do
	case $1 in
	--language) language=$2; shift ;;
	--program) program=$2; shift ;;
	--for-notepad) notepad=1 ;;
	*) echo "layout_test.sh: unknown option $1" >&2; exit 2 ;;
	esac
	shift
done
case $language in
fr | fr_*) spaced=1 ;;
esac
failed=0
fail() {
	echo "$@"
	failed=1
}
no_break_space=$(printf '\302\240')
carriage_return=$(printf '\r')
backspace=$(printf '\b')

# check WHAT LAID-OUT LINE...: each LINE stands whole in LAID-OUT.
check() {
	what=$1 page=$2
	shift 2
	for line in "$@"; do
		grep -Fq -- "$line" "$page" || fail "$what: \"$line\" is not whole on one line"
	done
	# The digits of the examples, with blanks or no-break spaces between:
	# no line holds some of them and not all eight.
	space="( |$no_break_space)"
	if grep -E "1${space}0${space}1" "$page" |
		grep -Evq "1${space}0${space}1${space}0${space}1${space}0${space}1${space}0"; then
		fail "$what: an example's eight digits are cut"
	fi
	if [ -n "$spaced" ] && grep -nE '^ *[:;?!»]|«$' "$page" > "$work/cut"; then
		fail "$what: cut before its punctuation:" "$(cat "$work/cut")"
	fi
}

# Pairs of lines of LAID-OUT, the end of one and the start of the next, as
# "END|START" with the words around the break.
breaks() {
	awk 'NR > 1 && prev != "" && $0 != "" { n = split(prev, a, " "); print a[n] "|" $1 } { prev = $0 }' "$1"
}

case $kind in
man)
	command -v man > /dev/null || { echo "skipped: man is missing (Debian: install man-db)"; exit 77; }
	# The page as set flush left, so that no space is one that
	# justification adds; its text is what is indented, but for the
	# tag of a paragraph before its indented text.
	sed '1a\
.ad l' "$text" > "$work/flush-left.1"
	for width in 40 50 60 72 80 100 120; do
		at="$text at $width columns"
		LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$text" 2> /dev/null > "$work/page"
		test -s "$work/page" || { echo "$text: man laid out nothing at $width columns"; exit 1; }
		check "$at" "$work/page" "$prompt" "$label" "$hint" "bin2dec: read error: Is a directory"
		# A bold word at a line's end and another at the next line's start:
		# a command cut.
		LC_ALL=C.UTF-8 MAN_KEEP_FORMATTING=1 MANWIDTH=$width man -E UTF-8 -l "$text" 2> /dev/null > "$work/bold"
		LC_ALL=C.UTF-8 awk -v b="$backspace" '
			function bold_end(s) { return s ~ ("(.)" b ".$") }
			function bold_start(s) { sub(/^ +/, "", s); return substr(s, 2, 1) == b }
			NR > 1 && prev ~ /^ / && bold_end(prev) && bold_start($0) { print prev; print $0 }
			{ prev = $0 }' "$work/bold" | sed "s/.$backspace//g" > "$work/cut"
		test ! -s "$work/cut" || fail "$at: a command cut:" "$(cat "$work/cut")"
		breaks "$work/page" | LC_ALL=C.UTF-8 grep -E '[0-9][‐-]?\|(bits?|octets?|bytes?|secondes?|seconds?)([^[:alpha:]]|$)' \
			> "$work/cut" || true
		test ! -s "$work/cut" || fail "$at: a number cut from its unit:" "$(cat "$work/cut")"
		if [ "$language" != en ]; then
			# groff marks a cut of its own with U+2010, a hyphen of the
			# word's own with -.
			grep -n '[[:alpha:]]‐$' "$work/page" > "$work/cut" || true
			test ! -s "$work/cut" || fail "$at: a word cut where it has no hyphen:" "$(cat "$work/cut")"
			LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$work/flush-left.1" 2> /dev/null |
				sed -n 's/^       [^ ]\{1,6\}   */       /; /^ /p' | grep -nE '[^ ]  +[^ ]' > "$work/cut" || true
			test ! -s "$work/cut" || fail "$at: two spaces where one stands:" "$(cat "$work/cut")"
		fi
	done
	;;
text)
	if [ -n "$notepad" ]; then
		[ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$text: no byte order mark"
		! grep -qv "$carriage_return\$" "$text" || fail "$text: a line without a Windows line end"
	fi
	tr -d '\r' < "$text" | sed "1s/^$(printf '\357\273\277')//" > "$work/text"
	check "$text" "$work/text" "$prompt" "$label"
	# Each title's underline is as long as its title.
	awk 'NR > 1 && /^(=+|-+)$/ { print prev "|" $0 } { prev = $0 }' "$work/text" | while IFS='|' read -r title rule; do
		[ "$(printf '%s' "$title" | LC_ALL=C.UTF-8 wc -m)" = "$(printf '%s' "$rule" | wc -m)" ] ||
			echo "$text: the underline of \"$title\" is not as long as it"
	done > "$work/underlines"
	test ! -s "$work/underlines" || fail "$(cat "$work/underlines")"
	# Each example of eight digits, copied into the program: the value
	# the text shows after the label is the program's.
	shown=$(sed -n "/^ *$label\$/{n;s/^ *//;p;}" "$work/text")
	awk -v space="( |$no_break_space)" 'BEGIN { digits = "[0-9]"; for (n = 0; n < 7; n++) digits = digits space "[0-9]" }
		match($0, digits) { print substr($0, RSTART, RLENGTH) }' "$work/text" > "$work/examples"
	test -s "$work/examples" || fail "$text: no example of eight digits"
	while read -r digits; do
		value=$(printf '%s\n' "$digits" | "$program" | tail -n 1)
		[ "$value" = "$shown" ] || fail "$text: its example \"$digits\" gives $value, not $shown"
	done < "$work/examples"
	;;
*)
	echo "layout_test.sh: unknown kind $kind" >&2
	exit 2
	;;
esac
[ "$failed" = 0 ] || exit 1
echo "ok: $text keeps the program's lines and the examples whole${spaced:+, and its punctuation with its words}${notepad:+, for Notepad}"
