#!/bin/sh
# Opens bin2dec from the menu entry of the Debian package DEB as a desktop
# does, in a real X session: Xvfb, the entry launched by `gio launch`, which
# opens the terminal emulator (xterm) running the program.  Types the digits
# with xdotool, reads the value in xterm's log, checks that the window stays
# open until one more key, then that the program and the window are gone.
# With SCREENSHOT set, leaves a picture of the screen there, taken while the
# program waits for its key.
# Needs xvfb, xterm, xdotool, libglib2.0-bin and dbus; imagemagick for the
# screenshot.
# Usage: desktop_test.sh DEB
set -eu
for tool in Xvfb:xvfb xterm:xterm xdotool:xdotool gio:libglib2.0-bin dbus-run-session:dbus; do
	command -v "${tool%%:*}" > /dev/null ||
		{ echo "desktop test: ${tool%%:*} is missing: install ${tool#*:}" >&2; exit 1; }
done
deb=$1
tests=$(dirname "$0")
work=$(mktemp -d)
xvfb=
cleanup() {
	[ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null || true
	rm -rf "$work"
}
trap cleanup EXIT
. "$tests/dialogue.sh"
. "$tests/x_server.sh"

fail() {
	echo "desktop: $*" >&2
	[ ! -f "$work/xterm.log" ] || { echo "xterm showed:"; cat "$work/xterm.log"; } >&2
	exit 1
}

dpkg-deb --extract "$deb" "$work/root"
program=$work/root/usr/bin/bin2dec

start_x_server || fail "no X server"

# The terminal logs what it shows; the program is found on the PATH, as
# the entry's Exec line expects.
printf '%s\n' '*logging: true' "*logFile: $work/xterm.log" > "$work/resources"
PATH=$work/root/usr/bin:$PATH XENVIRONMENT=$work/resources \
	dbus-run-session -- gio launch "$work/root/usr/share/applications/bin2dec.desktop" \
	> "$work/gio.log" 2>&1 &

running() {
	for exe in /proc/[0-9]*/exe; do
		if [ "$(readlink "$exe" 2> /dev/null)" = "$program" ]; then
			pid=${exe#/proc/}
			pid=${pid%/exe}
			return 0
		fi
	done
	return 1
}
shows() {
	[ -f "$work/xterm.log" ] && grep -Fq "$1" "$work/xterm.log"
}
# Waiting for input, once the prompt is on the screen: asleep.
reading() {
	state=$(cut -d ' ' -f 3 "/proc/$pid/stat" 2> /dev/null) && [ "$state" = S ]
}
gone() {
	! kill -0 "$pid" 2> /dev/null
}

until_true 30 running || fail "the program did not start: $(cat "$work/gio.log")"
until_true 10 shows "$prompt" || fail "no prompt"
until_true 10 reading || fail "the program is not reading"
# The terminal's window: the one of the program's parent.
terminal=$(ps -o ppid= -p "$pid" | tr -d ' ')
found_window() {
	window=$(xdotool search --pid "$terminal" 2> /dev/null | head -n 1)
	[ -n "$window" ]
}
window_open() {
	xdotool getwindowname "$window" > /dev/null 2>&1
}
until_true 10 found_window || fail "no terminal window"
xdotool windowfocus --sync "$window"
xdotool type --delay 30 '1 0 1 0 1 0 1 0'
xdotool key Return
until_true 10 shows "$hint" || fail "no hint after the digits"
grep -q '^170' "$work/xterm.log" || fail "no value 170"

# It waits for a key, its window open.
sleep 1
gone && fail "the program ended without a key"
window_open || fail "the window closed without a key"
if [ -n "${SCREENSHOT:-}" ]; then
	import -window root "$SCREENSHOT"
fi
xdotool key a
until_true 10 gone || fail "a key did not end the program"
window_closed() {
	! window_open
}
until_true 10 window_closed || fail "the window stayed open"
echo "ok: launched from the menu entry, typed 1 0 1 0 1 0 1 0, saw 170, one key closed it"
