#!/usr/bin/env bash
# Runs a desktop test program in the sanitizer build. At exit the leak checker stops every thread to
# scan memory; now and then that step itself crashes while Mesa's rasteriser threads wind down
# ("LeakSanitizer has encountered a fatal error"), which says nothing about our code. Such a run is
# tried once more; any other failure, a leak report included, stands as it is.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
    "$@" >"$log" 2>&1
    status=$?
    cat "$log"
    if [ "$status" -eq 0 ] || ! grep -q "LeakSanitizer has encountered a fatal error" "$log" ||
        grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log"; then
        exit "$status"
    fi
    [ "$attempt" -eq 1 ] && echo "run-under-leak-checker: the leak checker failed at exit; running once more" >&2
done
exit "$status"
