#!/usr/bin/env bash
# answers_help.sh PROGRAM WORD: "PROGRAM --help" exits 0 and prints a usage holding WORD.
set -u
out="$("$1" --help)"
status=$?
if [[ $status -ne 0 ]]; then
    echo "$1 --help exited with $status" >&2
    exit 1
fi
if [[ $out != *"$2"* ]]; then
    printf '%s --help printed no usage holding "%s":\n%s\n' "$1" "$2" "$out" >&2
    exit 1
fi
