# The commands ventrolog-cli names in its --help: the first word of each usage line indented
# by two spaces, and every word after " | " on such a line. Sourced by the packaging tests.
cli_commands() {
    "$1" --help | sed -n 's/^  \{1,3\}\([a-z][a-z0-9-]*\)\(.*\)$/\1\2/p' |
        awk -F' [|] ' '{ for (i = 1; i <= NF; i++) { split($i, w, " "); print w[1] } }' |
        grep -E '^[a-z][a-z0-9-]*$' | sort -u
}
