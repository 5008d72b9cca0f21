#!/bin/sh
# Killed at its wait (SIGKILL, which nothing can catch), the program leaves
# the terminal in its one-key mode and marking pastes, as the manual says;
# the remedy it gives, reset(1), puts both right in a real terminal
# (tmux), where `stty sane` alone leaves a paste marked.  dash runs the
# commands, as a shell that does not ask for marked pastes.  Skipped, in
# one line, where tmux or dash is missing.
# Usage: killed_test.sh PROGRAM
set -eu
program=$1
tests=$(dirname "$0")
test=killed
. "$tests/tmux.sh"
work=$(mktemp -d)
. "$tests/dialogue.sh"
# paste_into FILE: a paste of "pasted" in the pane, as cat -v writes it
# into FILE, once the commands before it have run (the word that says so
# is not the one typed, which the terminal may echo).
paste_into() {
	in_tmux send-keys -l "printf '%s%s\\n' ready $1; cat -v > $work/$1; echo > $work/$1.done"
	in_tmux send-keys Enter
	until_true "ready for $1" shows "ready$1"
	in_tmux set-buffer pasted
	in_tmux paste-buffer -p
	in_tmux send-keys Enter C-d
	until_true "$1 pasted" test -e "$work/$1.done"
}

start_the_terminal
run_in_tmux "sh -c 'echo \$\$ > $work/pid; exec $program'"
until_true "the prompt" shows "$prompt"
in_tmux send-keys -l '1 1 1 1 1 1 1 1'
in_tmux send-keys Enter
until_true "the hint" shows "$hint"
kill -KILL "$(cat "$work/pid")"

# Typed unechoed, in the one-key mode left behind.
in_tmux send-keys -l 'stty sane; '
paste_into after-stty
grep -Fq '^[[200~pasted^[[201~' "$work/after-stty" ||
	fail "after stty sane, the paste came unmarked: $(cat "$work/after-stty")"
in_tmux send-keys -l 'reset; '
paste_into after-reset
[ "$(cat "$work/after-reset")" = pasted ] || fail "after reset, the paste came as: $(cat "$work/after-reset")"
echo "ok: killed at the wait, the terminal marks pastes; reset puts it right, stty sane does not"
