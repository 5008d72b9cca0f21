#!/usr/bin/env bash
# What one conversion costs: instructions (valgrind's callgrind, repeatable
# whatever else the machine does) and peak resident memory (/usr/bin/time)
# for bin2dec, for a bare C floor program, and for the peers that are
# installed (bc, bash, python3); then one 200 MB number streamed through
# bin2dec. Prints figures only; it asserts nothing.
#
# Usage: bench/startup.sh [path to bin2dec]   (default: builds build/bin2dec)
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in valgrind /usr/bin/time cc; do
	command -v "$tool" > /dev/null || { echo "bench: $tool is needed" >&2; exit 1; }
done

bin2dec=${1:-}
if [[ -z $bin2dec ]]; then
	cmake --preset default > /dev/null
	cmake --build --preset default --target bin2dec > /dev/null
	bin2dec=build/bin2dec
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/floor" bench/floor.c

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
measure bin2dec "$digits" "$bin2dec"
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
	ratio=$(awk -v a="$count" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')
	printf '%-8s %13s %8s %15s  %s\n' "$name" "$count" "$ratio" "$kib" "$command"
done

# One number of 200 MB of zeros, then seven ones: read in constant memory.
echo
start=$(date +%s.%N)
value=$( { head -c 200000000 /dev/zero | tr '\0' 0; echo ' 1 1 1 1 1 1 1'; } |
	/usr/bin/time -f '%M' -o "$work/rss" "$bin2dec" | tail -n 1)
seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
echo "200 MB number streamed through bin2dec: value $value, peak RSS $(cat "$work/rss") KiB, $seconds s"
