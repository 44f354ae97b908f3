#!/bin/sh
# ventrolog-cli watch against emulated loggers: N readings to stdout, Ctrl+C into a file.
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" --demo=8 watch --count 3 >"$dir/out" 2>"$dir/err" || fail "watch --count: $(cat "$dir/err")"
[ "$(wc -l <"$dir/out")" -eq 4 ] || fail "expected a header and 3 rows: $(cat "$dir/out")"
head -n 1 "$dir/out" | grep -q '^Time,Temp(℃),Humi(%RH),CO2(PPM)' || fail "header: $(head -n 1 "$dir/out")"
sed -n 2p "$dir/out" | grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2},[0-9.-]+,[0-9.]+,[0-9]+' ||
  fail "row: $(sed -n 2p "$dir/out")"

# Ctrl+C ends the watch cleanly: exit 0 and the file complete under its name.
"$cli" --demo=6 watch -o "$dir/w.csv" 2>"$dir/err" &
pid=$!
sleep 2.5
kill -INT $pid
wait $pid || fail "watch after Ctrl+C exited $?: $(cat "$dir/err")"
[ -f "$dir/w.csv" ] || fail "no file after Ctrl+C"
[ ! -e "$dir/w.csv.part" ] || fail "the part file was left"
rows=$(wc -l <"$dir/w.csv")
[ "$rows" -ge 2 ] || fail "file has $rows lines"
head -n 1 "$dir/w.csv" | grep -q 'Flow(m3/s)' || fail "file header: $(head -n 1 "$dir/w.csv")"

"$cli" --demo=1 watch --interval 0 >/dev/null 2>&1 && fail "--interval 0 accepted"
"$cli" --demo=1 status --count 2 >/dev/null 2>&1 && fail "--count outside watch accepted"
exit 0
