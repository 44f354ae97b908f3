#!/bin/sh
# Both manual pages render without a warning, and describe every command of ventrolog-cli
# and every option of ventrolog that the programs themselves list in --help.
set -u
man_dir="$1" cli="$2" app="$3"
here=$(dirname "$0")
. "$here/cli_commands.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export LC_ALL=C.UTF-8 MANWIDTH=200

for page in ventrolog ventrolog-cli; do
    src="$man_dir/$page.1"
    man --nh --nj -l "$src" >"$dir/$page.txt" 2>"$dir/$page.err" || fail "man -l $page.1: $(cat "$dir/$page.err")"
    [ ! -s "$dir/$page.err" ] || fail "man -l $page.1 warns: $(cat "$dir/$page.err")"
    groff -man -Tutf8 -ww -z "$src" 2>"$dir/$page.groff"
    [ ! -s "$dir/$page.groff" ] || fail "groff warns on $page.1: $(cat "$dir/$page.groff")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES "SEE ALSO"; do
        grep -q "^$section\$" "$dir/$page.txt" || fail "$page.1 has no $section section"
    done
    grep -q "@PROJECT_VERSION@" "$dir/$page.txt" && fail "$page.1 is not stamped with the version"
done

# Each command is a tag (a .TP entry) in COMMANDS.
sed -n '/^COMMANDS$/,/^[A-Z]/p' "$dir/ventrolog-cli.txt" >"$dir/commands.txt"
commands=$(cli_commands "$cli")
[ -n "$commands" ] || fail "no commands found in ventrolog-cli --help"
for c in $commands; do
    grep -Eq "^ {7}$c( |\$)" "$dir/commands.txt" || fail "ventrolog-cli.1 does not describe the command '$c'"
done

# Each long option of the window's --help is a tag in OPTIONS.
sed -n '/^OPTIONS$/,/^[A-Z]/p' "$dir/ventrolog.txt" >"$dir/options.txt"
options=$(QT_QPA_PLATFORM=offscreen "$app" --help | grep -Eo -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "no options found in ventrolog --help"
for o in $options; do
    grep -Eq -- "^ {7}(-[a-z], )?$o([ ,=[]|\$)" "$dir/options.txt" || fail "ventrolog.1 does not describe the option '$o'"
done
echo "1 passed, 0 failed"
