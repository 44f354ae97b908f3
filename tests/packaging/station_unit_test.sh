#!/bin/sh
# The download station's systemd user unit, as systemd itself reads it: no unknown key, no
# bad value, a program that exists. Skipped (77) where systemd-analyze is not installed.
set -u
template="$1" cli="$2"
fail() { echo "FAIL: $*"; exit 1; }
command -v systemd-analyze >/dev/null 2>&1 || { echo "SKIP: no systemd-analyze"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/run"
unit="$dir/ventrolog-station.service"
sed "s|@VENTROLOG_STATION_CLI@|$cli|" "$template" >"$unit"
grep -q '@' "$unit" && fail "the unit keeps a placeholder: $(grep '@' "$unit")"
grep -q '^Restart=on-failure$' "$unit" || fail "the unit does not restart on failure"
grep -q '^RestartPreventExitStatus=2$' "$unit" || fail "the unit restarts on a station.conf error (exit 2)"
grep -q "^ExecStart=$cli station\$" "$unit" || fail "the unit does not run the station"
# A user manager's runtime folder is needed even offline.
XDG_RUNTIME_DIR="$dir/run" systemd-analyze verify --user --man=no "$unit" >"$dir/out" 2>&1 ||
    fail "systemd-analyze verify: $(cat "$dir/out")"
[ ! -s "$dir/out" ] || fail "systemd-analyze verify warns: $(cat "$dir/out")"
echo "1 passed, 0 failed"
