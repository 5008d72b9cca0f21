# A real terminal for the shell tests: a tmux server of the test's own, in
# $work, with its commands run by dash, a shell that asks the terminal for
# nothing.  Sourced by them, with $work a folder of their own and $test
# the test's name, which starts each line of failure.  Skips the test, in
# one line, where tmux or dash is missing.
for tool in tmux dash; do
	command -v "$tool" > /dev/null || { echo "skipped: $tool is missing (Debian: install $tool)"; exit 77; }
done
in_tmux() {
	tmux -S "$work/socket" "$@"
}
# fail WHAT: the test fails, with what the terminal shows.
fail() {
	echo "$test: $*"
	in_tmux capture-pane -p > "$work/pane" 2>&1 || echo "(the terminal is gone: $(cat "$work/pane"))"
	grep -v '^$' "$work/pane" || true
	exit 1
}
# until_true WHAT COMMAND...: COMMAND, once a second until it succeeds,
# for $patience seconds at most (ten unless the test says).
until_true() {
	what=$1 tries=${patience:-10}
	shift
	until "$@"; do
		tries=$((tries - 1))
		[ "$tries" -gt 0 ] || fail "never: $what"
		sleep 1
	done
}
shows() {
	in_tmux capture-pane -p | grep -Fq -- "$1"
}
# The terminal, of 120 columns and 40 lines, at the shell's prompt; it
# goes, with $work, when the test ends.
start_the_terminal() {
	trap 'in_tmux kill-server 2> /dev/null || true; rm -rf "$work"' EXIT
	in_tmux -f /dev/null new-session -d -x 120 -y 40 "env PS1='shell> ' ENV= dash"
	until_true "the shell's prompt" shows 'shell>'
}
# run_in_tmux COMMAND: COMMAND typed at the prompt, and Enter.
run_in_tmux() {
	in_tmux send-keys -l "$1"
	in_tmux send-keys Enter
}
