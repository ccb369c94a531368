// The probability-flow-stage-damage table of the last integration of the
// older analytical path, and its fixed-column text file.
//
// The expected-annual-damage entry point passes a channel below 1, so the
// computation writes no table file; a caller that wants the file passes a
// positive channel, and the file is then written whole, replacing the old.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "OwnFile.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"
#include "ead/ProbFlowStageDamage.h"

namespace eadlib {

namespace {

// Collects the table of one computation in a shared state and hands it out afterwards. A call
// starts by marking the table incomplete; INITIALPQSD clears it, SETPQSDPROB fills the
// probability, flow and stage columns, SETPQSDAMAGE one damage column per category, and
// DUMPPQSDPROB marks it complete, which is what lets lastProbFlowStageDamage return it. The
// routines reach the state through pqsd(), so a thread with its own state fills that one, and
// handOnProbFlowStageDamage merges it into another.
constexpr int KCAT = kProbFlowStageDamageColumns;
constexpr int KPQSD = kProbFlowStageDamageRows;

using ProbFlowStageDamage = ProbFlowStageDamageState;

thread_local ProbFlowStageDamage* t_installed = nullptr;

// Threads without an installed state share the static one and nothing here locks it, so threads
// computing at the same time each have to install their own.
ProbFlowStageDamage& pqsd() {
    static ProbFlowStageDamage state;
    return t_installed ? *t_installed : state;
}

void nvalTooLarge(int ilog, int nval) {
    writeEmpty(ilog);
    writeLine(ilog, "Error, nval" + fmtInt(nval, 6) + " exceeds KPQSD" + fmtInt(KPQSD, 6));
}

}  // namespace

void INITIALPQSD(int& ilog, int& ipqsd) {
    ProbFlowStageDamage& s = pqsd();
    s.ipqsd = ipqsd;
    writeEmpty(ilog);
    writeLine(ilog, "ProbFlowStageDamage, initialize arrarys and parameters.");
    // SETPQSDAMAGE only raises ncat, so it has to start from zero here or the columns of an
    // earlier table would still count.
    s.ncat = 0;
    std::fill(std::begin(s.catIndex), std::end(s.catIndex), 0);
    std::fill(std::begin(s.catRows), std::end(s.catRows), 0);
    for (auto& row : s.table) std::fill(std::begin(row), std::end(row), 0.0f);
    // The two filling routines do not set this flag, so a worker's rows and columns are handed on
    // only if INITIALPQSD ran on its state.
    s.wroteTable = true;
}

void SETPQSDPROB(int& ilog, int& ibeg, int& nval, int& kdim, float* prob, float* flow, float* stage) {
    ProbFlowStageDamage& s = pqsd();
    if (nval > KPQSD) {
        nvalTooLarge(ilog, nval);
        return;
    }
    if (ibeg < 1) {  // the vectors start at element 1
        writeEmpty(ilog);
        writeLine(ilog, "Error, ibeg" + fmtInt(ibeg, 6) + " below 1");
        return;
    }
    // nval is the index of the last element, not a count: ibeg 3 and nval 10 give 8 rows, the
    // first taken from prob[2].
    s.nval = nval - ibeg + 1;
    s.wroteRows = true;
    for (int r = 1; r <= s.nval; ++r) {
        s.table[r - 1][0] = prob[ibeg + r - 2];
        s.table[r - 1][1] = flow[ibeg + r - 2];
        s.table[r - 1][2] = stage[ibeg + r - 2];
    }
}

void SETPQSDAMAGE(int& ilog, int& ibeg, int& icat, int& nval, int& kdim, float* damcat, float& eadcat) {
    ProbFlowStageDamage& s = pqsd();
    if (icat > KCAT) {
        writeEmpty(ilog);
        writeLine(ilog, "Error, icat " + fmtInt(icat, 6) + " exceeds KCAT" + fmtInt(KCAT, 6));
        return;
    }
    if (nval > KPQSD) {
        nvalTooLarge(ilog, nval);
        return;
    }
    if (icat < 1) {
        writeEmpty(ilog);
        writeLine(ilog, "Error, icat " + fmtInt(icat, 6) + " below 1");
        return;
    }
    if (ibeg < 1) {
        writeEmpty(ilog);
        writeLine(ilog, "Error, ibeg" + fmtInt(ibeg, 6) + " below 1");
        return;
    }
    s.ncat = std::max(s.ncat, icat);
    int rows = 0;
    // Rows start at the top of the table whatever ibeg is, so ibeg must match the one given to
    // SETPQSDPROB for damages to stand beside their stages. Category 1 goes to index 3, after the
    // three curve columns.
    for (int i = ibeg; i <= nval; ++i) s.table[rows++][2 + icat] = damcat[i - 1];
    s.catRows[icat - 1] = rows;
    s.catIndex[icat - 1] = icat;
    s.catValue[icat - 1] = eadcat;
    s.wroteValue[icat - 1] = true;
}

void DUMPPQSDPROB(int& ilog) {
    ProbFlowStageDamage& s = pqsd();
    writeEmpty(ilog);
    writeLine(ilog, "Dump prob-flow-stage-damage to text file.");
    // Set ahead of the channel test: the table in memory counts as complete even when no file is
    // asked for or the file cannot be written.
    s.complete = true;
    s.wroteComplete = true;
    if (s.ipqsd < 1) return;

    std::string text = fmtInt(s.ncat, 10) + '\n' + fmtInt(s.nval, 10) + '\n';
    for (int k = 0; k < s.ncat; ++k) text += fmtFixed(s.catValue[k], 10, 3);
    text += '\n';
    for (int r = 1; r <= s.nval; ++r) {
        const float* row = s.table[r - 1];
        text += fmtInt(r, 10) + fmtFixed(row[0], 10, 6) + fmtFixed(row[1], 10, 1) + fmtFixed(row[2], 10, 3);
        for (int k = 1; k <= s.ncat; ++k) text += fmtFixed(row[2 + k], 10, 1);
        text += '\n';
    }
    // The table is read back: a file that is not all there is noted, with the system's reason.
    const std::filesystem::path path = numericsFilePath(NumericsFile::ProbFlowStageDamage);
    errno = 0;
    std::FILE* out = zebos::openOwnFileStream(path, zebos::WriteMode::Replace);
    if (!out) {
        noteNumericsFileNotWritten(path, errno);
        writeFree(ilog, "*** error dumppqsdprob ***");
        writeFree(ilog, "    cannot write ", numericsFileName(NumericsFile::ProbFlowStageDamage));
        return;
    }
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    int error = errno;
    // fclose comes first in the condition so that the stream is closed even after a failed write;
    // its own error is kept only if nothing failed before.
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) noteNumericsFileNotWritten(path, error);
}

void startProbFlowStageDamageCall() {
    pqsd().complete = false;
    // Marked as written so that handing on a call that stopped early also withdraws the receiver's
    // older table.
    pqsd().wroteComplete = true;
    removeNumericsFile(NumericsFile::ProbFlowStageDamage);
}

bool lastProbFlowStageDamage(ProbFlowStageDamageTable& table) {
    const ProbFlowStageDamage& s = pqsd();
    table = ProbFlowStageDamageTable{};
    if (!s.complete) return false;
    table.ncat = s.ncat;
    table.nval = std::max(s.nval, 0);
    table.categoryValue.assign(s.catValue, s.catValue + s.ncat);
    for (int r = 0; r < table.nval; ++r) {
        table.prob.push_back(s.table[r][0]);
        table.flow.push_back(s.table[r][1]);
        table.stage.push_back(s.table[r][2]);
    }
    for (int k = 1; k <= s.ncat; ++k)
        for (int r = 0; r < table.nval; ++r) table.damage.push_back(s.table[r][2 + k]);
    return true;
}

void setProbFlowStageDamageState(ProbFlowStageDamageState* state) { t_installed = state; }

void handOnProbFlowStageDamage(const ProbFlowStageDamageState& from) {
    ProbFlowStageDamage& to = pqsd();
    if (from.wroteTable) {
        to.ipqsd = from.ipqsd;
        to.ncat = from.ncat;
        std::copy(std::begin(from.catIndex), std::end(from.catIndex), std::begin(to.catIndex));
        std::copy(std::begin(from.catRows), std::end(from.catRows), std::begin(to.catRows));
        for (int r = 0; r < KPQSD; ++r) std::copy(std::begin(from.table[r]), std::end(from.table[r]), std::begin(to.table[r]));
    }
    if (from.wroteRows) to.nval = from.nval;
    // Values go over one category at a time because INITIALPQSD leaves catValue alone: a category
    // the worker did not set keeps the receiver's value.
    for (int k = 0; k < KCAT; ++k)
        if (from.wroteValue[k]) to.catValue[k] = from.catValue[k];
    if (from.wroteComplete) to.complete = from.complete;
}

}  // namespace eadlib
