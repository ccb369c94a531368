#!/usr/bin/env bash
# Runs the commands of the README's section "Your first study" exactly as they stand, and checks
# what the section promises:
#   check-first-study.sh [BIN_FOLDER]          (default: build/bin)
# The commands run in a scratch folder laid out like a clone (build/bin: the programs given;
# docs: the repository's), so nothing is left in the clone. Checked: the file listing in the
# section is docs/first-study.txt as it stands; every command ends with status 0; the study's
# "Zeb_WarningMsg.txt" holds no warning; the report lines the section shows are in the report.
set -euo pipefail
check_name=check-first-study
source "$(dirname "$0")/check-helpers.sh"
start_check "${1:-}"

# The section, and in it the sh blocks, and the text block after a marker comment.
awk '/^## Your first study/ {inside = 1; next} inside && /^## / {exit} inside' "$root/README.md" >"$scratch/section.md"
[ -s "$scratch/section.md" ] || fail "README.md has no section \"Your first study\""
awk '/^```sh$/ {block = 1; next} block && /^```$/ {block = 0; next} block' "$scratch/section.md" >"$scratch/commands.sh"
[ -s "$scratch/commands.sh" ] || fail "the section holds no sh commands"
block_after() {
    awk -v marker="<!-- $1 -->" '$0 == marker {seen = 1; next} seen && /^```text$/ {block = 1; next}
        block && /^```$/ {exit} block' "$scratch/section.md"
}
block_after "docs/first-study.txt" >"$scratch/listing.txt"
cmp -s "$scratch/listing.txt" "$root/docs/first-study.txt" ||
    fail "the listing of docs/first-study.txt in README.md differs from the file"
block_after "Zeb_Results_EquivDamageReducedByPlan.txt" >"$scratch/expected-report.txt"
[ -s "$scratch/expected-report.txt" ] || fail "the section shows no report lines"

mkdir -p "$scratch/clone/build"
ln -s "$bin" "$scratch/clone/build/bin"
ln -s "$root/docs" "$scratch/clone/docs"
echo "check-first-study: running the commands of README.md"
if ! (cd "$scratch/clone" && bash -euo pipefail "$scratch/commands.sh") >"$scratch/run.log" 2>&1; then
    tail -n 40 "$scratch/run.log" >&2
    fail "a command of the section failed"
fi

study=$(find "$scratch/clone" -name Zeb_WarningMsg.txt -printf '%h\n' | head -n 1)
[ -n "$study" ] || fail "the commands made no study"
expect_no_warnings "$study"
while IFS= read -r line; do
    grep -qxF "$line" "$study/Zeb_Results_EquivDamageReducedByPlan.txt" ||
        fail "the report does not hold the line the README shows: $line"
done <"$scratch/expected-report.txt"
echo "check-first-study: the README's first study runs as written, without a warning"
