# An X server of the test's own, for the shell tests that open windows;
# sourced by them, with $work a folder of their own.

# until_true SECONDS COMMAND...: runs COMMAND every second until it
# succeeds, for at most SECONDS.
until_true() {
	tries=$1
	shift
	while ! "$@"; do
		tries=$((tries - 1))
		[ "$tries" -gt 0 ] || return 1
		sleep 1
	done
}

# Starts Xvfb on a display of its choosing, exported as DISPLAY, and sets
# xvfb to its process, which the test ends as it ends; fails, saying why,
# if the server has not started within ten seconds.
start_x_server() {
	Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
	xvfb=$!
	until_true 10 test -s "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
	DISPLAY=:$(cat "$work/display")
	export DISPLAY
}
