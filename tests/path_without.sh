#!/bin/sh
# Makes FOLDER a PATH of its own: a link to every command on the current
# PATH but the COMMANDs named (shell patterns), as on a machine that lacks
# them.
# Usage: path_without.sh FOLDER COMMAND...
set -eu
folder=$1
shift
mkdir -p "$folder"
old_ifs=$IFS
IFS=:
for dir in $PATH; do
	IFS=$old_ifs
	for tool in "$dir"/*; do
		name=${tool##*/}
		[ -x "$tool" ] && [ ! -d "$tool" ] && [ ! -e "$folder/$name" ] || continue
		for left_out in "$@"; do
			# shellcheck disable=SC2254 # the names are patterns
			case $name in $left_out) continue 2 ;; esac
		done
		ln -s "$tool" "$folder/$name"
	done
done
