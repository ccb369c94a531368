#pragma once
// The profile probabilities stored as both of the study's lists at once: the standard list
// (WspProbs.dbf, which seeds every new profile set) and the current one (WspProbV.dbf). Both
// tables' new files are written beside them before either takes its table's place, so that a
// refused write leaves both tables with their earlier list or both with the new one. Only when the
// current table refuses the new list after the standard one took it, and the standard table then
// refuses its earlier list back too (a disk that stays full), are the two left apart; the outcome
// then says which table holds which list. Either way the lists in memory are those the tables
// hold.

#include <string>
#include <vector>

class WspProbabilities;
class WspStandardProbabilities;

struct ProbabilityListsOutcome {
    // 0 when both tables hold the new list, else 13.
    int status = 0;
    // Why the store failed: the note of the table the disk refused, with the reason ("The table
    // PATH could not be written: REASON."), else the status's text. Empty when stored.
    std::string cause;
    // What the two tables hold after a failure: both their earlier list, or which holds which.
    std::string held;
};

ProbabilityListsOutcome storeProbabilityLists(WspStandardProbabilities& standard, WspProbabilities& current,
                                              const std::vector<double>& values);
