#!/bin/sh
# The Windows Installer package MSI of VERSION under wine, in a fresh
# prefix of its own, as a deployment tool runs it: silently.
# `msiexec /i MSI /qn`: the program (byte for byte PROGRAM) and its texts
# (byte for byte each TEXT) under Program Files, the Start-menu shortcut, one entry in Settings,
# Apps, of this version; `msiexec /x MSI /qn`, and nothing of it left;
# then OLDER (of OLDER_VERSION) installed, this one over it: one entry, of
# this version; removed; the prefix removed.
# Usage: msi_test.sh LAUNCHER PREFIX MSI VERSION PROGRAM OLDER OLDER_VERSION TEXT...
set -eu
launcher=$1 prefix=$2 msi=$3 version=$4 program=$5 older=$6 older_version=$7
shift 7
files=$prefix/drive_c/Program\ Files/bin2dec
programs='Microsoft/Windows/Start Menu/Programs'
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

fail() {
	echo "msi: $*" >&2
	exit 1
}

# msiexec, silent, on a package given by its path here; it returns once
# done.
msiexec() {
	"$launcher" msiexec "$1" "Z:$(printf '%s' "$2" | tr / '\\')" /qn > "$prefix.log" 2>&1 ||
		fail "msiexec $1 $2 failed: $(tail -n 5 "$prefix.log")"
}

# The versions of bin2dec in Settings, Apps, one a line.
entries() {
	"$launcher" reg query "$uninstall" /s 2> /dev/null | tr -d '\r' | awk '
		/^HKEY/ { name = ""; version = "" }
		/^ *DisplayName / && $NF == "bin2dec" { name = 1 }
		/^ *DisplayVersion / { version = $NF }
		name && version { print version; name = "" }'
}

installed() {
	version_installed=$1
	shift
	test -s "$files/bin2dec.exe" || fail "no bin2dec.exe in Program Files"
	for text in "$@"; do
		cmp "$files/$(basename "$text")" "$text" > /dev/null 2>&1 || fail "no $(basename "$text") as built in Program Files"
	done
	# Windows puts a per-machine package's shortcut in every user's menu;
	# wine's msi in the installing user's, whatever ALLUSERS says.
	shortcut=$(find "$prefix/drive_c/ProgramData/$programs" "$prefix/drive_c/users"/*/AppData/Roaming/"$programs" \
		-name bin2dec.lnk 2> /dev/null | head -n 1)
	test -s "$shortcut" || fail "no Start-menu shortcut"
	strings -e l "$shortcut" | grep -Fq 'bin2dec.exe' || strings "$shortcut" | grep -Fq 'bin2dec.exe' ||
		fail "the shortcut does not open bin2dec.exe"
	test "$(entries)" = "$version_installed" || fail "Settings, Apps lists: $(entries | tr '\n' ' '), not $version_installed alone"
}

removed() {
	test ! -e "$files" || fail "Program Files\\bin2dec is still there: $(ls "$files")"
	test -z "$(entries)" || fail "still in Settings, Apps: $(entries | tr '\n' ' ')"
	! "$launcher" reg query 'HKLM\Software\bin2dec' > /dev/null 2>&1 || fail "HKLM\\Software\\bin2dec is still there"
	left=$(cd "$prefix/drive_c" && find . | grep -i bin2dec || true)
	test -z "$left" || fail "left behind: $left"
}

rm -rf "$prefix"
"$launcher" --start || fail "cannot start wine in $prefix"
msiexec /i "$msi"
installed "$version" "$@"
cmp "$files/bin2dec.exe" "$program" || fail "the installed program is not the one built"
msiexec /x "$msi"
removed
msiexec /i "$older"
installed "$older_version" "$@"
msiexec /i "$msi"
installed "$version" "$@"
msiexec /x "$msi"
removed
"$launcher" --stop || true
rm -rf "$prefix" "$prefix.log"
echo "ok: installed $version silently; removed, nothing left; $older_version replaced by it, one entry"
