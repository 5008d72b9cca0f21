# What the program says, spelled once for the shell tests; sourced by them,
# with $work a folder of their own.
prompt='enter les nombres binaires un a un en partant de la gauche(0<nombre<1)'
label='le nombre decimal vaut:'
hint='Appuyez sur une touche pour continuer...'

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
