#!/bin/sh
# A release program linked as its platform's row says: it has no
# interpreter and no library, full RELRO, and is linked as LINK says
# (static-pie: position-independent, bound at once; static: at a fixed
# address).
# Usage: hardened_test.sh PROGRAM LINK
set -eu
program=$1 link=$2
fail() {
	echo "$(basename "$program"): $*" >&2
	exit 1
}
headers=$(readelf -lhdW "$program")
! echo "$headers" | grep -Eq 'INTERP|\(NEEDED\)' || fail "it is not static"
echo "$headers" | grep -q GNU_RELRO || fail "it has no RELRO"
if [ "$link" = static-pie ]; then
	echo "$headers" | grep -Eq '\(FLAGS\).*BIND_NOW|\(BIND_NOW\)' || fail "it is not bound at once (full RELRO)"
	type=DYN
else
	type=EXEC
fi
echo "$headers" | grep -Eq "Type: +$type" || fail "it is not $link"
echo "ok: $program is $link, with full RELRO"
