#!/bin/sh
# Makes the Windows Installer package OUTPUT of VERSION for ARCHITECTURE
# (Windows Installer's name of the processor) from WXS and the files it
# installs, with wixl and msibuild.  Each version is a product of its own
# (its ProductCode, derived from the version), which is how Windows
# Installer tells an upgrade.  wixl writes the time of the build and a
# random package code into the package's summary: it runs with the clock
# at EPOCH (faketime), on files of that time (the cabinet inside keeps each
# file's), and msibuild then sets a package code derived from the version
# and the program, so that two builds give the same bytes.
# Usage: msi.sh OUTPUT VERSION ARCHITECTURE EPOCH MANUFACTURER DESCRIPTION WXS PROGRAM ICON TEXT...
set -eu
output=$1 version=$2 architecture=$3 epoch=$4 manufacturer=$5 description=$6 wxs=$7
shift 7
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$1" "$stage/bin2dec.exe"
cp "$2" "$stage/bin2dec.ico"
shift 2
files=
for text in "$@"; do
	name=$(basename "$text")
	cp "$text" "$stage/$name"
	files="$files<File Id=\"$name\" Name=\"$name\" Source=\"$name\"/>"
done
sed "s|<!-- TEXTS -->|$files|" "$wxs" > "$stage/bin2dec.wxs"
touch -d "@$epoch" "$stage"/*

# A GUID made from a text.
guid() {
	printf '%s' "$1" | sha256sum | cut -c 1-32 | tr a-f A-F |
		sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)\(.\{12\}\)$/\1-\2-\3-\4-\5/'
}
product=$(guid "bin2dec $version $architecture")
package=$(guid "bin2dec $version $architecture $(sha256sum < "$stage/bin2dec.exe" | cut -c 1-64)")

release_time=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')

cd "$stage"
rm -f "$output"
TZ=UTC0 faketime -f "$release_time" \
	wixl -a "$architecture" -o "$output" \
	-D Version="$version" -D ProductCode="$product" -D PackageCode="$package" \
	-D Manufacturer="$manufacturer" -D Description="$description" \
	-D Program=bin2dec.exe -D Icon=bin2dec.ico bin2dec.wxs
# Its template names the processor and the language: one argument.
TZ=UTC0 faketime -f "$release_time" \
	msibuild "$output" -s "$description" "$manufacturer" "$architecture;1033" "{$package}"
