#!/usr/bin/env bash
# What bin2dec costs, in two tables. Prints figures only; it asserts nothing.
#
# 1. One small conversion: instructions (valgrind's callgrind, repeatable
#    whatever else the machine does) and peak resident memory (/usr/bin/time)
#    for every bin2dec given, for a bare C floor program, and for the peers
#    that are installed (bc, bash, python3).
# 2. Big inputs: 300 MB of blanks before the eight digits, and one 200 MB
#    number, each read by every bin2dec given and by `wc -w` in the same
#    run: best time of three, ratio to wc, peak resident memory.
#
# Usage: bench/run.sh [bin2dec [other builds of it...]]
# (default: builds build/bin2dec, and takes the release's program for this
# machine, build/release/bin2dec, the .deb's, RPM's and tarball's, where a
# release was made; every program is measured in both tables)
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in valgrind /usr/bin/time cc; do
	command -v "$tool" > /dev/null || { echo "bench: $tool is needed" >&2; exit 1; }
done

if (($# == 0)); then
	cmake --preset default > /dev/null
	cmake --build --preset default --target bin2dec > /dev/null
	set -- build/bin2dec
	[[ ! -x build/release/bin2dec ]] || set -- build/release/bin2dec "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tests=tests
. tests/dialogue.sh
cc -O2 -DPROMPT="\"$prompt\"" -DLABEL="\"$label\"" -o "$work/floor" bench/floor.c

digits='1 0 1 0 1 0 1 0'

instructions() { # input, command...
	local input=$1
	shift
	printf '%s\n' "$input" |
		valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null |
		sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

peak_kib() { # the smallest of five runs: input, command...
	local input=$1 best= kib
	shift
	for _ in 1 2 3 4 5; do
		printf '%s\n' "$input" | /usr/bin/time -f '%M' -o "$work/rss" "$@" > /dev/null 2>&1
		kib=$(cat "$work/rss")
		if [[ -z $best || $kib -lt $best ]]; then best=$kib; fi
	done
	echo "$best"
}

rows=()
measure() { # name, input, command...
	local name=$1 input=$2
	shift 2
	rows+=("$name|$(instructions "$input" "$@")|$(peak_kib "$input" "$@")|$*")
}

measure "C floor" "$digits" "$work/floor"
# Each bin2dec is counted from a copy at one path, the same for all: the
# C library's start reads the program's name, whose length moves the count
# by some instructions, which would hide a step of that size from one
# build or version to the next.
for program in "$@"; do
	cp "$program" "$work/bin2dec"
	measure bin2dec "$digits" "$work/bin2dec"
	rows[${#rows[@]} - 1]=${rows[${#rows[@]} - 1]%|*}"|$program"
done
if command -v bc > /dev/null; then
	measure bc "$(printf 'ibase=2\n10101010')" bc -q
fi
measure bash "$digits" bash -c 'read -ra d; IFS=; echo $((2#${d[*]}))'
if [[ -x /usr/bin/python3 ]]; then
	measure python3 "$digits" /usr/bin/python3 -c 'print(int("".join(input().split()), 2))'
fi

floor=${rows[0]#*|}
floor=${floor%%|*}
printf '%-8s %13s %8s %15s  %s\n' program instructions 'x floor' 'peak RSS (KiB)' command
for row in "${rows[@]}"; do
	IFS='|' read -r name count kib command <<< "$row"
	# valgrind cannot read every compiler's debugging information.
	ratio=-
	if [[ -n $count ]]; then
		ratio=$(awk -v a="$count" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')
	else
		count=-
	fi
	printf '%-8s %13s %8s %15s  %s\n' "$name" "$count" "$ratio" "$kib" "${command#"$work/"}"
done

# Big inputs, each in a file so that every reader gets the same bytes.
{ head -c 300000000 /dev/zero | tr '\0' ' '; echo '1 0 1 0 1 0 1 0'; } > "$work/blanks"
{ head -c 200000000 /dev/zero | tr '\0' 0; echo ' 1 1 1 1 1 1 1'; } > "$work/number"

best_of_three() { # file, command...: prints "seconds KiB" of the fastest run
	local file=$1 best= line
	shift
	for _ in 1 2 3; do
		/usr/bin/time -f '%e %M' -o "$work/time" "$@" < "$file" > "$work/out"
		line=$(cat "$work/time")
		if [[ -z $best ]] || awk -v a="${line% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
			best=$line
		fi
	done
	echo "$best"
}

echo
printf '%-34s %-36s %8s %8s %14s  %s\n' input program seconds 'x wc -w' 'peak RSS (KiB)' value
for input in blanks number; do
	case $input in
	blanks) label='300 MB of blanks, then 8 digits' ;;
	number) label='a 200 MB number, then 7 ones' ;;
	esac
	read -r wc_seconds wc_kib <<< "$(best_of_three "$work/$input" wc -w)"
	printf '%-34s %-36s %8s %8s %14s  %s\n' "$label" 'wc -w' "$wc_seconds" 1.00 "$wc_kib" "$(cat "$work/out")"
	for program in "$@"; do
		read -r seconds kib <<< "$(best_of_three "$work/$input" "$program")"
		ratio=$(awk -v a="$seconds" -v b="$wc_seconds" 'BEGIN { printf "%.2f", a / b }')
		printf '%-34s %-36s %8s %8s %14s  %s\n' "$label" "$program" "$seconds" "$ratio" "$kib" "$(tail -n 1 "$work/out")"
	done
done
