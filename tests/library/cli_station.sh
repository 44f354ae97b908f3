#!/bin/sh
# ventrolog-cli station as a user and as systemd run it, on emulated loggers: plugged in one
# after another, SIGTERM during a download, a library that is down and the next start, an
# unwritable folder, station.conf, usage errors.
set -u
cli="$1"
dir=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Nothing of the user's: no station.conf, no library chosen in the window.
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share"
unset VENTROLOG_LIBRARY
mkdir -p "$HOME"
iso='[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\(Z\|[+-][0-9][0-9]:[0-9][0-9]\)'
records() { find "$1" -name '*.QDRec' | wc -l; }

# Three demo loggers plugged in one after another; one line per step, ISO time and serial first.
"$cli" --demo=1,4,8 station --count 3 --folder "$dir/a" --library "$dir/a.sqlite" >"$dir/a.out" 2>"$dir/a.err" ||
    fail "station --count 3: $(cat "$dir/a.err")"
[ "$(records "$dir/a")" -eq 3 ] || fail "three downloads expected: $(ls "$dir/a")"
[ "$(grep -c " saved $dir/a/.*\.QDRec\$" "$dir/a.out")" -eq 3 ] || fail "three saved lines expected: $(cat "$dir/a.out")"
[ "$(grep -c ' archived ' "$dir/a.out")" -eq 3 ] || fail "three archived lines expected: $(cat "$dir/a.out")"
grep -v "^$iso [A-Z0-9-]\{1,\} " "$dir/a.out" && fail "a line without ISO time and serial"
order=$(sed -n 's/^[^ ]* \([^ ]*\) connected$/\1/p' "$dir/a.out" | tr '\n' ' ')
[ "$order" = "EM10001111 EM10004444 EM10008888 " ] || fail "loggers not taken in turn: $order"
[ ! -s "$dir/a.err" ] || fail "errors on a good run: $(cat "$dir/a.err")"
"$cli" library list --library "$dir/a.sqlite" >"$dir/a.list" || fail "library list"
[ "$(grep -c "Demo warehouse" "$dir/a.list")" -eq 3 ] || fail "three tests archived expected: $(cat "$dir/a.list")"

# SIGTERM while a download is under way: exit 0 after the step, the file whole or absent.
"$cli" --demo=1 station --folder "$dir/b" --library "$dir/b.sqlite" >"$dir/b.out" 2>"$dir/b.err" &
pid=$!
i=0
until grep -q ' downloading$' "$dir/b.out"; do
    i=$((i + 1))
    [ $i -lt 600 ] || fail "no download started: $(cat "$dir/b.out" "$dir/b.err")"
    sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
rc=$?
pid=""
[ $rc -eq 0 ] || fail "SIGTERM during a download exits $rc: $(cat "$dir/b.err")"
grep -q 'stopped after' "$dir/b.out" || fail "no last line: $(cat "$dir/b.out")"
[ -z "$(find "$dir/b" -type f ! -name '*.QDRec')" ] || fail "files left beside the record: $(ls -a "$dir/b")"
for f in "$dir"/b/*.QDRec; do
    [ -e "$f" ] || continue
    "$cli" info "$f" >"$dir/b.info" 2>&1 || fail "the file left by SIGTERM is not whole: $(cat "$dir/b.info")"
    grep -q 'Test Records' "$dir/b.info" || fail "the file left by SIGTERM holds no test"
done

# The library down: the file stays and the error is said; the next start archives it.
mkdir -p "$dir/c"
: >"$dir/c/blocker"
"$cli" --demo station --count 1 --folder "$dir/c/dat" --library "$dir/c/blocker/lib.sqlite" >"$dir/c.out" 2>"$dir/c.err" ||
    fail "a library that is down stops the station: $(cat "$dir/c.err")"
[ "$(records "$dir/c/dat")" -eq 1 ] || fail "the download is not kept"
grep -q 'library not reachable' "$dir/c.err" || fail "the library's trouble is not said: $(cat "$dir/c.err")"
grep -q ' not archived: ' "$dir/c.err" || fail "the missing archive is not said: $(cat "$dir/c.err")"
left=$(ls "$dir"/c/dat/*.QDRec)
rm "$dir/c/blocker"
"$cli" --demo station --count 1 --folder "$dir/c/dat" --library "$dir/c/blocker/lib.sqlite" >"$dir/c2.out" 2>"$dir/c2.err" ||
    fail "next start: $(cat "$dir/c2.err")"
first=$(grep -n " archived $left\$" "$dir/c2.out" | cut -d: -f1)
connect=$(grep -n ' connected$' "$dir/c2.out" | head -1 | cut -d: -f1)
[ -n "$first" ] && [ "$first" -lt "$connect" ] || fail "the left-over file is not archived at the start: $(cat "$dir/c2.out")"
"$cli" library list --library "$dir/c/blocker/lib.sqlite" >"$dir/c.list" || fail "library list"
[ "$(grep -c "Demo warehouse" "$dir/c.list")" -eq 2 ] || fail "both downloads archived expected: $(cat "$dir/c.list")"

# A second station on a folder in use says so and exits 1, and the first goes on; the lock goes
# with the first. A temporary left by a writer killed outright is removed at the next start.
"$cli" --demo station --folder "$dir/f" --library "$dir/f.sqlite" >"$dir/f.out" 2>"$dir/f.err" &
pid=$!
i=0
until grep -q 'waiting for loggers' "$dir/f.out"; do
    i=$((i + 1))
    [ $i -lt 600 ] || fail "the first station did not start: $(cat "$dir/f.out" "$dir/f.err")"
    sleep 0.1
done
"$cli" --demo station --count 1 --folder "$dir/f" --library "$dir/f.sqlite" >"$dir/f2.out" 2>"$dir/f2.err"
[ $? -eq 1 ] || fail "a second station on the folder does not exit 1: $(cat "$dir/f2.out")"
grep -q "the folder $dir/f is in use by another station" "$dir/f2.err" || fail "unclear message: $(cat "$dir/f2.err")"
kill -TERM "$pid"
wait "$pid"
pid=""
sh -c 'exit 0' &
gone=$!
wait "$gone"
: >"$dir/f/.EM10001111_x.QDRec.$gone.AbC123"
"$cli" --demo station --count 1 --folder "$dir/f" --library "$dir/f.sqlite" >"$dir/f3.out" 2>"$dir/f3.err" ||
    fail "the next station on the folder: $(cat "$dir/f3.err")"
[ ! -e "$dir/f/.EM10001111_x.QDRec.$gone.AbC123" ] || fail "a temporary of a writer that is gone stays"

# An unwritable folder: a clear message and exit 1.
"$cli" --demo station --folder /dev/null/dat --library "$dir/d.sqlite" >/dev/null 2>"$dir/d.err"
[ $? -eq 1 ] || fail "an unwritable folder does not exit 1"
grep -q 'cannot write to the folder /dev/null/dat' "$dir/d.err" || fail "unclear message: $(cat "$dir/d.err")"

# station.conf gives the options; the command line wins; bad keys and passwords are refused.
mkdir -p "$XDG_CONFIG_HOME/Ventrolog"
conf="$XDG_CONFIG_HOME/Ventrolog/station.conf"
printf '# the dock by the door\nfolder = %s\nlibrary = %s\nstop = yes\nrescan = 1\n' "$dir/e" "$dir/e.sqlite" >"$conf"
"$cli" --demo station --count 1 >"$dir/e.out" 2>"$dir/e.err" || fail "station from station.conf: $(cat "$dir/e.err")"
[ "$(records "$dir/e")" -eq 1 ] || fail "station.conf's folder not used: $(cat "$dir/e.out")"
grep -q ' recording stopped$' "$dir/e.out" || fail "station.conf's stop not used: $(cat "$dir/e.out")"
# Emulated loggers archive into the demo library, never into the one station.conf names.
[ ! -e "$dir/e.sqlite" ] || fail "a demo station archived into station.conf's library"
"$cli" library list --library "$XDG_DATA_HOME/Ventrolog/demo-library.sqlite" >"$dir/e.list" ||
    fail "no demo library: $(cat "$dir/e.out")"
[ "$(grep -c "Demo warehouse" "$dir/e.list")" -eq 1 ] || fail "the demo library lacks the download: $(cat "$dir/e.list")"
"$cli" --demo station --count 1 --folder "$dir/e2" >/dev/null 2>&1 || fail "--folder with station.conf"
[ "$(records "$dir/e2")" -eq 1 ] || fail "--folder does not win over station.conf"
printf 'folder = %s\ncolour = red\n' "$dir/e" >"$conf"
"$cli" --demo station --count 1 >/dev/null 2>"$dir/e.err"
[ $? -eq 2 ] || fail "an unknown key in station.conf is accepted"
grep -q 'station.conf:2: unknown key' "$dir/e.err" || fail "unclear station.conf message: $(cat "$dir/e.err")"
printf 'library = postgresql://dock:secret@db.example.org/records\n' >"$conf"
"$cli" --demo station --count 1 >/dev/null 2>"$dir/e.err"
[ $? -eq 2 ] || fail "a password in station.conf is accepted"
grep -q 'pgpass' "$dir/e.err" || fail "the password refusal does not say where it goes: $(cat "$dir/e.err")"
grep -q 'secret' "$dir/e.err" && fail "the password is shown"
rm "$conf"

for bad in "--rescan 0" "--count" "--count x" "--folder" "extra"; do
    # shellcheck disable=SC2086
    "$cli" --demo station $bad >/dev/null 2>&1
    [ $? -eq 2 ] || fail "station $bad is not a usage error"
done
echo "1 passed, 0 failed"
