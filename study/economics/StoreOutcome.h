#pragma once
// What a store of economic data that marks out of date before it writes tells its caller: the
// status of the step that failed, whether out-of-date marks of it reached the study, and the cause
// in the system's words, so that a window can say what the study now holds.

#include <functional>
#include <string>
#include <vector>

struct StoreOutcome {
    // 0 when stored, else the status of the step that failed.
    int status = 0;
    // Whether marks of the store reached the study (a mark that fails does not stop the others):
    // stage-damage functions (and the results computed from them) it counts in that were current
    // are now out of date, and are to be computed again.
    bool marksWritten = false;
    // Why the step failed: the note of the study file the disk refused ("The table PATH could not
    // be written: REASON."), else the status's text. Empty when stored.
    std::string cause;
    // For a failure, whether the store changed any file of the study, its failed step included;
    // false: nothing was changed (its first write failed, or it failed before writing).
    bool written = false;
};

// The notes of study files that could not be written (DamagedFiles.h) made while it lives, kept
// apart from those made before, so that a store finds the cause of its own failure even when an
// earlier one met the same table (a note is kept once), and the changes the engine made to files
// meanwhile. When it goes, the notes of before and those made meanwhile stay noted, in that order.
class StoreFailureNotes {
public:
    StoreFailureNotes();
    ~StoreFailureNotes();
    StoreFailureNotes(const StoreFailureNotes&) = delete;
    StoreFailureNotes& operator=(const StoreFailureNotes&) = delete;

    // The first note made since it was made, else the status's text; empty for 0.
    std::string causeOf(int status) const;
    // The outcome of a store that ended with the status: for a failure, whether its marks
    // reached the study, its cause (causeOf) and whether it changed any file since it was made.
    StoreOutcome outcome(int status, bool marksWritten) const;

private:
    std::vector<std::string> m_before;
    unsigned long long m_changesBefore;
};

// Runs the store and answers its code; for a failure, cause is set to what StoreFailureNotes gives
// it: the note of the study file the disk refused, with the system's reason, else the code's text.
int storeNotingCause(const std::function<int()>& store, std::string& cause);
