#!/bin/sh
# Without a display no window can be built: the program writes one fatal line and fails.
#   run_no_display.sh <game-varnok>
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -i PATH="$PATH" HOME="$work" "$1" >"$work/stdout" 2>"$work/stderr"
status=$?
stderr=$(cat "$work/stderr")
lines=$(wc -l < "$work/stderr")
case "$stderr" in
    "[src] fatal application error: "*) tag=ok ;;
    *) tag=bad ;;
esac
if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$tag" != ok ] || [ -s "$work/stdout" ]; then
    echo "expected exit status 1 and one fatal line; got status $status, stderr:"
    cat "$work/stderr"
    exit 1
fi
echo "no-display failure reported: $stderr"
