#!/bin/sh
# rpmlint on an RPM with the project's settings: no error and no warning.
# Usage: rpmlint_test.sh CONFIG RPM
set -eu
output=$(rpmlint --config "$1" "$2" 2>&1) || true
echo "$output"
echo "$output" | grep -Eq ' *[0-9]+ packages and [0-9]+ specfiles checked; 0 errors, 0 warnings' ||
	{ echo "rpmlint: errors or warnings" >&2; exit 1; }
