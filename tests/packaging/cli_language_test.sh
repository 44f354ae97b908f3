#!/bin/sh
# ventrolog-cli speaks English whatever the user's language: its output and the files it
# writes are compared across sites. Runs info, stats, export and a demo download under
# C and under German and Chinese locales, and compares the bytes.
# usage: cli_language_test.sh VENTROLOG-CLI RECORD.QDRec
set -u
cli=$1
record=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The demo downloads are archived: into a library of this run, never the user's.
export VENTROLOG_LIBRARY="$dir/library.sqlite" XDG_DATA_HOME="$dir/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

run() { # TAG LANG LANGUAGE
    out="$dir/$1"
    mkdir -p "$out"
    for cmd in info stats; do
        env LANG="$2" LC_ALL="$2" LANGUAGE="$3" "$cli" "$cmd" "$record" >"$out/$cmd" 2>&1 ||
            fail "$cmd under $2: $(cat "$out/$cmd")"
    done
    env LANG="$2" LC_ALL="$2" LANGUAGE="$3" "$cli" export "$record" -o "$out/export.txt" >/dev/null 2>&1 ||
        fail "export under $2"
    env LANG="$2" LC_ALL="$2" LANGUAGE="$3" "$cli" export "$record" -o "$out/export.csv" >/dev/null 2>&1 ||
        fail "export csv under $2"
    # A demo download's messages (its record holds the clock, so only the text is compared).
    env LANG="$2" LC_ALL="$2" LANGUAGE="$3" "$cli" --demo download -o "$out/demo.QDRec" --yes </dev/null >"$out/download" 2>&1 ||
        fail "download under $2: $(cat "$out/download")"
    sed "s|$out|OUT|g" "$out/download" >"$out/download.txt"
    # A usage error's message too.
    env LANG="$2" LC_ALL="$2" LANGUAGE="$3" "$cli" info >"$out/usage" 2>&1 && fail "info without a file succeeded"
}

run c C ""
grep -q 'Test Records' "$dir/c/info" || fail "info shows no parameter rows: $(cat "$dir/c/info")"
for l in "de de_DE.UTF-8 de" "zh zh_CN.UTF-8 zh_CN"; do
    set -- $l
    run "$1" "$2" "$3"
    for f in info stats export.txt export.csv download.txt usage; do
        cmp -s "$dir/c/$f" "$dir/$1/$f" || fail "$f differs under $2: $(diff "$dir/c/$f" "$dir/$1/$f" | head -5)"
    done
done
echo "ventrolog-cli output and files are the same under C, de_DE and zh_CN"
