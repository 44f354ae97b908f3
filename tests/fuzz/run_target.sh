#!/usr/bin/env bash
# Runs one fuzz target and reports its speed: runs per second of wall time, as libFuzzer
# counts them, and runs per second of the CPU time the target got, which is what a shared
# or busy machine leaves comparable. The figures go to stdout and to SPEED_FILE.
# usage: run_target.sh NAME BINARY SECONDS SPEED_FILE [libFuzzer arguments...]
set -uo pipefail
name=$1 bin=$2 seconds=$3 speed=$4
shift 4
load=$(cut -d' ' -f1 /proc/loadavg)
log=$(mktemp)
trap 'rm -f "$log" "$log.time"' EXIT
TIMEFORMAT='%U %S'
{ time "$bin" -max_total_time="$seconds" -print_final_stats=1 "$@" 2>&1 | tee "$log"; } 2>"$log.time"
rc=$?
[ "$rc" -eq 0 ] || exit "$rc"
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
read -r user sys <"$log.time"
line=$(awk -v n="$name" -v r="${runs:-0}" -v w="${rate:-0}" -v s="$seconds" -v u="$user" -v y="$sys" -v l="$load" \
  'BEGIN { c = u + y; printf "%-14s %9d %7d %10d %12.0f %8s\n", n, r, s, w, (c > 0 ? r / c : 0), l }')
echo "$line" >"$speed"
echo "== $line"
