#!/bin/sh
# ventrolog-cli against emulated loggers: what works, and what must fail with which status.
set -u
cli="$1"
dir=$(mktemp -d)
# The downloads and stops are recorded in a library of this run, not the user's.
export VENTROLOG_LIBRARY="$dir/library.sqlite" XDG_DATA_HOME="$dir/data"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cli" --demo=6 download -o "$dir/x.QDRec" --yes </dev/null 2>"$dir/err" || fail "download: $(cat "$dir/err")"
grep -q 'Downloading, please wait... 100%' "$dir/err" || fail "no progress on stderr"
"$cli" info "$dir/x.QDRec" >"$dir/info" || fail "info"
grep -q 'Test Records' "$dir/info" || fail "info shows no test records"

# Without --yes and without a terminal the question is not confirmed: nothing written.
"$cli" --demo=1 download -o "$dir/y.QDRec" </dev/null 2>/dev/null && fail "unconfirmed download succeeded"
[ ! -e "$dir/y.QDRec" ] || fail "unconfirmed download wrote a file"

"$cli" --demo=2,8 list >"$dir/list" || fail "list"
[ "$(wc -l <"$dir/list")" -eq 2 ] || fail "list lines"
"$cli" --demo=2,8 --device=1 status >"$dir/status" || fail "status"
grep -q 'Recording: yes' "$dir/status" || fail "status output"
"$cli" --demo=2,8 status </dev/null 2>/dev/null && fail "ambiguous logger accepted"
"$cli" --demo=3 --yes stop >/dev/null || fail "stop"
"$cli" --demo=3 set-time 2>/dev/null && fail "set-time while recording succeeded"

"$cli" --demo=12 list 2>/dev/null; [ $? -eq 2 ] || fail "bad model is not a usage error"
"$cli" --demo download 2>/dev/null; [ $? -eq 2 ] || fail "download without -o is not a usage error"
"$cli" --demo status --library "$dir/l.sqlite" 2>/dev/null; [ $? -eq 2 ] || fail "--library on status is not a usage error"
echo "1 passed, 0 failed"
