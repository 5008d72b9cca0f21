# What the program says, as dialogue.txt spells it, for the shell tests;
# sourced by them, with $tests this folder and $work a folder of their own.
dialogue_text() {
	sed -n "s/^$1=//p" "$tests/dialogue.txt"
}
prompt=$(dialogue_text prompt)
label=$(dialogue_text label)
hint=$(dialogue_text hint)

# expected_dialogue VALUE: the three lines of a run that shows VALUE.
expected_dialogue() {
	printf '%s\n' "$prompt" "$label" "$1"
}

# converts_right LAUNCHER... PROGRAM: one conversion, compared byte for
# byte; the launcher runs the program on this machine, - if it runs by
# itself.
converts_right() {
	if [ "$1" = - ]; then
		shift
	fi
	printf '1 0 1 0 1 0 1 0\n' | "$@" > "$work/out"
	expected_dialogue 170 > "$work/expected"
	cmp "$work/out" "$work/expected"
}
