#!/bin/bash
# The bash completion of ventrolog-cli as bash-completion loads it: the commands of --help,
# the options of a command, and record files where a record is expected.
set -u
script="$1" cli="$2"
here=$(dirname "$0")
. "$here/cli_commands.sh"
fail() { echo "FAIL: $*"; exit 1; }
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || fail "bash-completion is not installed"
# shellcheck source=/dev/null
. "$framework"
# shellcheck source=/dev/null
. "$script"
complete -p ventrolog-cli >/dev/null 2>&1 || fail "the script registers no completion for ventrolog-cli"
# Outside a real completion the builtin refuses to run; readline's options are not tested here.
compopt() { :; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch Cellar.QDRec old.qdrec notes.txt chart.pdf table.csv
mkdir Records

# Completes LINE (the cursor at its end) and prints the candidates, sorted, on one line.
complete_line() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    # Split as readline does, '=' being a word of its own.
    read -ra COMP_WORDS <<<"${line//=/ = }"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ventrolog_cli ventrolog-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local got
    got=$(complete_line "$1")
    [ "$got" = "$2" ] || fail "'$1' completes to '$got', expected '$2'"
}

all=$(complete_line "ventrolog-cli ")
for c in $(cli_commands "$cli"); do
    case " $all " in *" $c "*) ;; *) fail "the command '$c' of --help is not completed (got: $all)" ;; esac
done

expect "ventrolog-cli ex" "export"
expect "ventrolog-cli se" "set-time"
expect "ventrolog-cli --demo s" "set-time station status stop"
expect "ventrolog-cli info " "Cellar.QDRec Records old.qdrec"
expect "ventrolog-cli export Cellar.QDRec --d" "--days"
expect "ventrolog-cli export Cellar.QDRec -o " "Records notes.txt table.csv"
expect "ventrolog-cli print Cellar.QDRec -o " "Records chart.pdf"
expect "ventrolog-cli print Cellar.QDRec --t" "--trend"
expect "ventrolog-cli --demo download -o " "Cellar.QDRec Records old.qdrec"
expect "ventrolog-cli --demo=1," "1,1 1,10 1,11 1,2 1,3 1,4 1,5 1,6 1,7 1,8 1,9"
expect "ventrolog-cli status --dev" "--device="
expect "ventrolog-cli station --re" "--report --rescan"
expect "ventrolog-cli station --folder " "Records"
echo "1 passed, 0 failed"
