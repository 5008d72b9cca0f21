#!/bin/sh
# The Windows program at a console (wine's, in a real terminal: tmux), its
# dialogue sent to a file: the pause's message still reaches the console,
# as it does when nothing is sent elsewhere, and the file holds the
# dialogue alone.  Skipped, in one line, where tmux or dash is missing.
# Usage: console_test.sh LAUNCHER PROGRAM
set -eu
launcher=$1 program=$2
tests=$(dirname "$0")
test=console
# wine starts a console and a command processor for the pause: on a busy
# machine, that takes some seconds.
patience=60
. "$tests/tmux.sh"
work=$(mktemp -d)
. "$tests/dialogue.sh"
start_the_terminal

last_line() {
	in_tmux capture-pane -p | grep -v '^$' | tail -n 1
}
past_the_value() {
	[ "$(last_line)" != 170 ] && shows 170
}
times_shown() {
	in_tmux capture-pane -p | grep -cF -- "$1" || true
}
shown_again() {
	[ "$(times_shown "$1")" -gt "$2" ]
}
in_the_file() {
	grep -Fq -- "$1" "$work/out" 2> /dev/null
}

# At the console: what the pause shows there, after the value.
run_in_tmux "$launcher $program; echo status \$?"
until_true "the prompt" shows "$prompt"
run_in_tmux '1 0 1 0 1 0 1 0'
until_true "the pause's message" past_the_value
sleep 1 # the whole of it
message=$(last_line)
in_tmux send-keys a
until_true "the end" shows 'status 0'

# The dialogue sent to a file: the same message at the console, once more.
shown_before=$(times_shown "$message")
run_in_tmux "$launcher $program > $work/out; echo status \$?"
until_true "the prompt in the file" in_the_file "$prompt"
run_in_tmux '1 0 1 0 1 0 1 0'
until_true "the pause's message, at the console" shown_again "$message" "$shown_before"
in_tmux send-keys a
until_true "the end" shown_again 'status 0' 1
expected_dialogue 170 | sed 's/$/\r/' > "$work/expected"
cmp "$work/out" "$work/expected" || fail "the file holds more than the dialogue: $(cat -v "$work/out")"
echo "ok: the pause's message ($message) reached the console, the dialogue the file"
