#!/bin/sh
# Packs the release's archive OUTPUT (.tar.gz or .zip): one folder, named
# as the archive, holding each FILE, or the contents of each FOLDER/ given
# with its slash.  The same bytes from every build: names sorted, every
# time EPOCH, owner 0/0 and no name or time in the gzip header, zip's
# extra fields left out and its local time UTC.  Folders are 755; in a
# tar.gz a file is 755 if its owner may run it and 644 if not, in a zip
# (for Windows, which has no such bits) every file is 644.
# Usage: archive.sh OUTPUT EPOCH FILE|FOLDER/...
set -eu
output=$1
epoch=$2
shift 2
case $output in
*.tar.gz) name=$(basename "$output" .tar.gz) ;;
*.zip) name=$(basename "$output" .zip) ;;
*) echo "archive.sh: no archive format for $output" >&2; exit 1 ;;
esac
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/$name"
for item in "$@"; do
	case $item in
	*/) cp -R "$item." "$work/$name/" ;;
	*) cp "$item" "$work/$name/" ;;
	esac
done
cd "$work"
find "$name" -type d -exec chmod 755 {} +
rm -f "$output"
case $output in
*.tar.gz)
	find "$name" -type f -perm -100 -exec chmod 755 {} +
	find "$name" -type f ! -perm -100 -exec chmod 644 {} +
	tar --sort=name --owner=0 --group=0 --numeric-owner --format=gnu --mtime="@$epoch" -cf - "$name" |
		gzip -9n > "$output"
	;;
*.zip)
	find "$name" -type f -exec chmod 644 {} +
	find "$name" -exec touch -d "@$epoch" {} +
	find "$name" -type f | LC_ALL=C sort | TZ=UTC0 zip -X -D -q "$output" -@
	;;
esac
