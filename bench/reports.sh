#!/bin/sh
# Runs a benchmark and passes when it ends well having printed a line that matches the pattern.
pattern=$1
shift
out=$("$@")
status=$?
printf '%s\n' "$out"
test "$status" -eq 0 && printf '%s\n' "$out" | grep -Eq "$pattern"
