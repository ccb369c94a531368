#!/usr/bin/env bash
# Runs the demo in a scratch folder and checks what the README says of it:
#   check-demo.sh [BIN_FOLDER]          (default: build/bin)
# every program ends with status 0, "Zeb_WarningMsg.txt" holds no warning, and the "Levee" plan
# brings the equivalent annual damage from and to the figures the README quotes.
set -euo pipefail
check_name=check-demo
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../check-helpers.sh"
start_check "${1:-}"

if ! bash "$here/make-demo.sh" "$bin" "$scratch" >"$scratch/demo.log" 2>&1; then
    tail -n 40 "$scratch/demo.log" >&2
    fail "the demo failed"
fi
study="$scratch/BearCreek"
expect_no_warnings "$study"
grep -q "It holds no warning." "$scratch/demo.log" || fail "the demo's last lines do not say the warnings were read"

quoted=$(grep -o 'brings the equivalent annual damage from [0-9.]* to [0-9.]*' "$root/README.md" | head -n 1)
[ -n "$quoted" ] || fail "README.md quotes no equivalent annual damage of the demo"
read -r from to <<<"$(sed 's/.* from \([0-9.]*\) to \([0-9.]*\)/\1 \2/' <<<"$quoted")"
computed=$(awk -F'\t' '$1 == "Levee" {printf "%.1f %.1f", $3, $4}' "$study/Zeb_Results_EquivDamageReducedByPlan.txt")
[ "$computed" = "$from $to" ] ||
    fail "README.md quotes the Levee plan's equivalent annual damage as $from to $to; the demo computes $computed"
echo "check-demo: the demo runs without a warning and computes the README's figures ($from to $to)"
