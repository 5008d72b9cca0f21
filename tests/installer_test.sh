#!/bin/sh
# The Windows installer of VERSION under wine, in a fresh prefix of its own, as a
# Windows user would have it: a silent install (/S); the program, its texts
# and uninstaller under Program Files, the program byte for byte PROGRAM;
# the Start-menu shortcut; the uninstaller registered with Windows; one
# conversion with the installed program; a silent uninstall, and nothing of
# it left.  Then the installer opened as a user opens it, on an X server of
# the test's own: its window in French under a French locale (wine takes
# Windows' display language from it), and in English under another
# (German), which it has no pages for; and installed silently under the
# French locale, its shortcut described in French, as the menu entry ENTRY
# says it.  TEXTS are the texts it installs beside the program.
# Usage: installer_test.sh SETUP.EXE VERSION PROGRAM ENTRY TEXTS...
set -eu
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
version=$2 program=$3 entry=$4
shift 4
description_fr=$(sed -n 's/^Comment\[fr\]=//p' "$entry")
tests=$(dirname "$0")
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LC_ALL=C
xvfb=
cleanup() {
	wineserver --kill 2> /dev/null || true
	[ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null || true
	rm -rf "$work"
}
trap cleanup EXIT
. "$tests/dialogue.sh"
. "$tests/x_server.sh"

# Without address-space randomisation, as tests/launcher.in says why.
wine() {
	setarch "$(uname -m)" -R wine "$@"
}

fail() {
	echo "installer: $*" >&2
	exit 1
}

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\bin2dec'
registered() {
	wine reg query "$key" /v "$1" 2> /dev/null | tr -d '\r' |
		sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# wineserver --wait returns at once, with a failure, when no server runs.
settle() {
	wineserver --wait 2> /dev/null || true
}

wine wineboot --init > "$work/wine.log" 2>&1 || fail "wineboot: $(tail -n 5 "$work/wine.log")"
settle
files=$WINEPREFIX/drive_c/Program\ Files/bin2dec
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/bin2dec.lnk
before=$(cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort)

wine "$setup" /S > "$work/wine.log" 2>&1 || fail "the silent install failed: $(tail -n 5 "$work/wine.log")"
settle
for text in bin2dec.exe "$@" uninstall.exe; do
	name=$(basename "$text")
	test -s "$files/$name" || fail "no $name in Program Files"
done
cmp "$files/bin2dec.exe" "$program" || fail "the installed program is not the one built"
test -s "$shortcut" || fail "no Start-menu shortcut"
strings -e l "$shortcut" | grep -Fq 'bin2dec.exe' || strings "$shortcut" | grep -Fq 'bin2dec.exe' ||
	fail "the shortcut does not open bin2dec.exe"
test "$(registered DisplayName)" = bin2dec || fail "not registered with Windows"
test "$(registered DisplayVersion)" = "$version" || fail "wrong DisplayVersion"
registered UninstallString | grep -Fq 'uninstall.exe' || fail "no UninstallString"

# One conversion with the installed program: CR LF line ends, and nothing
# else (the command processor's pause has its say on the console).
printf '1 0 1 0 1 0 1 0\n' | wine 'C:\Program Files\bin2dec\bin2dec.exe' > "$work/out"
expected_dialogue 170 | sed 's/$/\r/' > "$work/expected"
cmp "$work/out" "$work/expected" || fail "the installed program converts wrongly"

wine 'C:\Program Files\bin2dec\uninstall.exe' /S > "$work/wine.log" 2>&1 ||
	fail "the silent uninstall failed: $(tail -n 5 "$work/wine.log")"
settle
test ! -e "$files" || fail "Program Files\\bin2dec is still there: $(ls "$files")"
test ! -e "$shortcut" || fail "the shortcut is still there"
test -z "$(registered DisplayName)" || fail "still registered with Windows"
after=$(cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort)
left=$(printf '%s\n' "$after" | grep -i bin2dec || true)
test -z "$left" || fail "left behind: $left"
echo "ok: installed, registered, converted, uninstalled; $(printf '%s\n' "$before" | wc -l) paths before, $(printf '%s\n' "$after" | wc -l) after"

start_x_server || fail "no X server"
mkdir "$work/locales"
installer_window() {
	window=$(xdotool search --name 'bin2dec' 2> /dev/null | head -n 1) && [ -n "$window" ]
}
# The title of the installer's window under LOCALE, made for the test.
title_under() {
	localedef -i "${1%%.*}" -f UTF-8 "$work/locales/$1" 2> /dev/null ||
		fail "cannot make the locale $1 (Debian: locales)"
	LOCPATH=$work/locales LC_ALL=$1 wine "$setup" > "$work/wine.log" 2>&1 &
	until_true 60 installer_window || fail "no installer window under $1: $(tail -n 5 "$work/wine.log")"
	xdotool getwindowname "$window"
	wineserver --kill 2> /dev/null || true
	wait $! 2> /dev/null || true
}
french=$(title_under fr_FR.UTF-8)
case $french in "Installation de bin2dec "*) ;; *) fail "the window under a French locale is '$french'" ;; esac
german=$(title_under de_DE.UTF-8)
case $german in "bin2dec "*" Setup"*) ;; *) fail "the window under a German locale is '$german'" ;; esac

# The shortcut's description, UTF-16 in the shortcut, at an even or an odd
# offset.
described() {
	{ iconv -f UTF-16LE -t UTF-8 -c < "$shortcut"; tail -c +2 "$shortcut" | iconv -f UTF-16LE -t UTF-8 -c; } |
		grep -Fq -- "$1"
}
LOCPATH=$work/locales LC_ALL=fr_FR.UTF-8 wine "$setup" /S > "$work/wine.log" 2>&1 ||
	fail "the silent install under a French locale failed: $(tail -n 5 "$work/wine.log")"
settle
test -n "$description_fr" || fail "the menu entry $entry has no French comment"
described "$description_fr" || fail "the shortcut is not described in French under a French locale"
wine 'C:\Program Files\bin2dec\uninstall.exe' /S > "$work/wine.log" 2>&1 || fail "the silent uninstall failed"
settle
echo "ok: the installer's window is '$french' under a French locale, '$german' under a German one; the shortcut is described in French under the first"
