#!/bin/sh
# ventrolog --help and --version answer from a terminal without any display: no window
# system is opened for them.
set -u
app="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for platform in xcb wayland; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=$platform "$app" --version >"$dir/out" 2>"$dir/err" ||
        fail "--version on $platform without a display exited $?: $(cat "$dir/err")"
    grep -Eq '^Ventrolog [0-9]' "$dir/out" || fail "--version printed: $(cat "$dir/out")"
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=$platform "$app" --help >"$dir/out" 2>"$dir/err" ||
        fail "--help on $platform without a display exited $?: $(cat "$dir/err")"
    grep -q -- '--demo' "$dir/out" || fail "--help lacks --demo: $(cat "$dir/out")"
    grep -q -- '--measure-startup' "$dir/out" || fail "--help lacks --measure-startup"
done
# Anything else still needs the display and says so.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" --demo >/dev/null 2>&1 &&
    fail "the window started without a display"
echo "1 passed, 0 failed"
