#!/usr/bin/env bash
# Two test LANs at once: the query test twice side by side; both must pass on their own LAN.
set -u
here=$(dirname "$(readlink -f "$0")")
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait' INT TERM HUP
/usr/bin/python3 "$here/router_queries_test.py" & pids+=($!)
/usr/bin/python3 "$here/router_queries_test.py" & pids+=($!)
status=0
for pid in "${pids[@]}"; do
    wait "$pid"
    rc=$?
    if [ "$rc" -eq 77 ]; then
        [ "$status" -eq 0 ] && status=77
    elif [ "$rc" -ne 0 ]; then
        status=1
    fi
done
exit "$status"
