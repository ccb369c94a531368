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

// The table of the last EADCMPA call on this process (on this thread, where
// the thread installed a state of its own). Returns false when that call did
// not complete its integration (the table would belong to an earlier reach).
bool lastProbFlowStageDamage(ProbFlowStageDamageTable& table);

inline constexpr int kProbFlowStageDamageColumns = 21;
inline constexpr int kProbFlowStageDamageRows = 200;

// The state the table's routines share, kept from call to call: an
// initialisation keeps the row count and the category values of the last
// table. A worker thread that computes beside others installs its own; the
// wrote... flags tell what its calls changed, which handOnProbFlowStageDamage
// puts into the calling thread's state.
struct ProbFlowStageDamageState {
    int ipqsd = 0;
    int ncat = 0;
    int nval = 0;
    int catIndex[kProbFlowStageDamageColumns] = {};
    int catRows[kProbFlowStageDamageColumns] = {};
    float catValue[kProbFlowStageDamageColumns] = {};
    float table[kProbFlowStageDamageRows][3 + kProbFlowStageDamageColumns] = {};
    bool complete = false;  // dumped since the last EADCMPA entry

    bool wroteTable = false;  // ipqsd, ncat, catIndex, catRows, table
    bool wroteRows = false;   // nval
    bool wroteValue[kProbFlowStageDamageColumns] = {};
    bool wroteComplete = false;
};

// Installs the state the routines use on the calling thread; nullptr
// restores the process-wide one.
void setProbFlowStageDamageState(ProbFlowStageDamageState* state);
// Puts what the calls on `from` wrote into the calling thread's state, as if
// they had run there.
void handOnProbFlowStageDamage(const ProbFlowStageDamageState& from);

}  // namespace eadlib
