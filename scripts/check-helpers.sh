# Shared steps of the checks that run the programs as a user does (scripts/check-first-study.sh,
# scripts/demo/check-demo.sh). Sourced, with check_name set to the check's name:
#   start_check BIN_FOLDER      sets bin (the programs) and scratch (removed on exit)
#   fail MESSAGE                says what failed and ends the check
#   expect_no_warnings STUDY    fails when the study's Zeb_WarningMsg.txt holds a warning
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() {
    echo "$check_name: $*" >&2
    exit 1
}

start_check() {
    bin=$(cd "${1:-$root/build/bin}" && pwd)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
}

expect_no_warnings() {
    local log="$1/Zeb_WarningMsg.txt"
    [ -f "$log" ] || fail "$log is missing"
    if grep -qi "warning\|\*\*\* error" "$log"; then
        grep -i -A4 "warning\|\*\*\* error" "$log" | head -n 40 >&2
        fail "$log holds warnings"
    fi
}
