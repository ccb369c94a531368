#pragma once
// The probability-flow-stage-damage table of the last expected-annual-damage
// integration without uncertainty, for the damage analysis to store with the
// results.
//
// EADCMPA writes no table file: it removes a "Zeb_EadProbFlowStageDamage.txt"
// left in the numerics folder at entry, so a reader of that file never finds
// a stale table. The table reaches its reader through lastProbFlowStageDamage.

#include <vector>

namespace eadlib {

struct ProbFlowStageDamageTable {
    int ncat = 0;                      // categories stored (the total last)
    int nval = 0;                      // rows
    std::vector<float> categoryValue;  // expected annual damage of each category (ncat)
    std::vector<float> prob, flow, stage;  // per row (nval)
    std::vector<float> damage;             // nval rows by ncat columns, column by column
};

// The table of the last EADCMPA call on this process. Returns false when that
// call did not complete its integration (the table would belong to an
// earlier reach).
bool lastProbFlowStageDamage(ProbFlowStageDamageTable& table);

}  // namespace eadlib
