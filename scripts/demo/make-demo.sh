#!/usr/bin/env bash
# Builds the demo study "BearCreek" from the keyword text file beside this script and computes it:
#   make-demo.sh BIN_FOLDER TARGET_FOLDER
# BIN_FOLDER holds the built programs (<build>/bin); the study is made in TARGET_FOLDER/BearCreek
# (an existing one there is replaced). Steps: mkstudy creates the study, econload imports the demo
# file, stagedmg (when built) recomputes the stage-damage functions of each plan and year from the
# structure inventory, eadrun computes expected annual damage for every plan and year (the
# "Without" plan first), eqadrun equivalent annual damage for every plan, and tabout (when built)
# writes the result reports. A program that is not built yet is skipped with a line saying so;
# a program that fails stops the script with its exit status.
set -euo pipefail

if [ "$#" -ne 2 ]; then
    echo "Usage: $0 BIN_FOLDER TARGET_FOLDER" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
mkdir -p "$2"
target=$(cd "$2" && pwd)
demo="$here/demo-study.txt"
study="$target/BearCreek"
plans=("Without" "Levee")
years=("2025" "2075")

have() { [ -x "$bin/$1" ]; }
skip() { echo "== $1 is not built yet: skipped ($2)"; }
# Runs one program of the bin folder in the target folder; stops the script when it fails.
run() {
    local program=$1
    shift
    echo "== $program $*"
    local status=0
    (cd "$target" && "$bin/$program" "$@") || status=$?
    if [ "$status" -ne 0 ]; then
        echo "== $program failed with exit status $status; the demo stops here."
        exit "$status"
    fi
}

for program in mkstudy econload; do
    if ! have "$program"; then
        echo "== $program is not built yet; the demo study cannot be made without it."
        exit 1
    fi
done

rm -rf "$study" "$study.sty" "$study.styBackup"
run mkstudy "$study"
run econload "$study" 1 "$demo"

for year in "${years[@]}"; do
    for plan in "${plans[@]}"; do
        if have stagedmg; then
            run stagedmg "$study" "$plan" "$year"
        else
            skip stagedmg "the stage-damage functions of the demo file are used for $plan $year"
        fi
    done
done

if have eadrun; then
    for plan in "${plans[@]}"; do
        for year in "${years[@]}"; do
            run eadrun "$study" "$plan" "$year"
        done
    done
else
    skip eadrun "no expected annual damage"
fi

if have eqadrun; then
    for plan in "${plans[@]}"; do
        run eqadrun "$study" "$plan"
    done
else
    skip eqadrun "no equivalent annual damage"
fi

if have tabout; then
    run tabout "$study"
else
    skip tabout "no result reports"
fi

warnings="$study/Zeb_WarningMsg.txt"
echo
echo "The demo study is $study (study file $study.sty)."
echo "Result reports (tab-separated text, one file each; open them in a spreadsheet):"
for report in "$study"/Zeb_Results_*.txt; do
    [ -e "$report" ] && echo "    $report"
done
equivalent="$study/Zeb_Results_EquivDamageReducedByPlan.txt"
if [ -f "$equivalent" ]; then
    echo "Equivalent annual damage of each plan and the damage it reduces ($equivalent):"
    sed 's/^/    /' "$equivalent"
fi
echo "Warnings of the computations: $warnings (read it after every run)"
if [ -f "$warnings" ] && grep -qi "warning\|\*\*\* error" "$warnings"; then
    echo "    It holds warnings; read them before you trust the figures."
else
    echo "    It holds no warning."
fi
echo "Import log: $study/ZEB_impExpEcon_diagnostics.out;"
echo "trace of the last program run (each program rewrites it when it opens the study): $study/Zeb_Trace.txt;"
echo "numerics files of the computations (warn.txt, OrderStats.txt, Zeb_ead.txt): $study"
