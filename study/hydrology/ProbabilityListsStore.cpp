#include "ProbabilityListsStore.h"

#include "DamagedFiles.h"
#include "MemoGridText.h"
#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"

#include "xbase.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// The first two probabilities of the list that the table stores alike (its key then holds one
// of them twice).
std::string sameKeyRefusal(DbfFileManager& table, const WspProbabilities& list, const std::vector<char>& records)
{
    const std::size_t width = list.getCount() > 0 ? records.size() / static_cast<std::size_t>(list.getCount()) : 0;
    for (int i = 0; i < list.getCount(); ++i) {
        for (int j = i + 1; j < list.getCount(); ++j) {
            if (!std::equal(records.begin() + static_cast<std::ptrdiff_t>(width) * i,
                            records.begin() + static_cast<std::ptrdiff_t>(width) * (i + 1),
                            records.begin() + static_cast<std::ptrdiff_t>(width) * j))
                continue;
            return "The table " + tableFilePath(table.getPath()) + " cannot hold both " +
                   MemoGridText::formatValue(list.getProbability(i)) + " and " +
                   MemoGridText::formatValue(list.getProbability(j)) +
                   ": to the decimals it keeps they are one probability, which it holds once.";
        }
    }
    return {};
}

// A list's new table file, written beside its table and not yet in its place; dropped (the file
// removed, the table as it was) when it goes uncommitted.
class PreparedList {
public:
    PreparedList() = default;
    PreparedList(const PreparedList&) = delete;
    PreparedList& operator=(const PreparedList&) = delete;
    ~PreparedList()
    {
        if (m_prepared) d4replaceDrop(m_prepared);
    }

    // 0 when the list's new file is complete beside the table, else 13 with the table as it was:
    // a refused write noted by the table's name, or refusal set to why the table cannot hold
    // the list.
    int prepare(DbfFileManager& table, const WspProbabilities& list, std::string& refusal)
    {
        std::vector<char> records;
        int refused = -1;
        if (WspProbabilities::recordsOf(table, list, records, &refused) != 0) {
            if (refused >= 0)
                refusal = "The table " + tableFilePath(table.getPath()) + " cannot hold the probability " +
                          MemoGridText::formatValue(list.getProbability(refused)) + ": it does not fit its number field.";
            return kStatusFileError;
        }
        DATA4* data = table.getTable();
        const auto count = static_cast<unsigned long>(list.getCount());
        const int rc =
            writeChecked(table.getPath(), [&] { return d4replacePrepare(data, records.data(), count, &m_prepared); });
        if (rc == r4unique) refusal = sameKeyRefusal(table, list, records);
        return rc == 0 ? 0 : failWith(kStatusFileError);
    }

    // 0 when the new file took the table's place (an index file that could not follow is noted,
    // and built from the records at the next open), else 13 with the table as it was.
    int commit(DbfFileManager& table)
    {
        REPLACE4* prepared = std::exchange(m_prepared, nullptr);
        const int rc = writeChecked(table.getPath(), [prepared] { return d4replaceCommit(prepared); });
        return rc == 0 || rc == e4indexWrite ? 0 : failWith(kStatusFileError);
    }

private:
    REPLACE4* m_prepared = nullptr;
};

std::string listText(const WspProbabilities& list)
{
    if (list.getCount() == 0) return "no probability";
    std::string text;
    for (int i = 0; i < list.getCount(); ++i)
        text += (i == 0 ? "" : ", ") + MemoGridText::formatValue(list.getProbability(i));
    return text;
}

} // namespace

ProbabilityListsOutcome storeProbabilityLists(WspStandardProbabilities& standard, WspProbabilities& current,
                                              const std::vector<double>& values)
{
    // The notes of this store apart from earlier ones; each step's failure is told by its own.
    const StoreFailureNotes notes;
    DamagedFileNotesSince step;
    WspProbabilities fresh;
    fresh.setProbabilities(static_cast<int>(values.size()), values.data());
    const WspProbabilities standardBefore(standard.getList());
    ProbabilityListsOutcome outcome;
    std::string refusal;
    // The failed step's own note of the table and the reason, else the status's text.
    auto causeOf = [&refusal](const std::vector<std::string>& told) {
        if (!refusal.empty()) return refusal;
        return !told.empty() ? told.front() : std::string(statusCodeText(kStatusFileError));
    };
    auto failed = [&](std::string held) {
        outcome.status = kStatusFileError;
        outcome.cause = causeOf(step.take());
        outcome.held = std::move(held);
        return outcome;
    };
    const std::string bothEarlier = "Both " + tableFilePath(standard.getPath()) + " and " +
                                    tableFilePath(current.getPath()) + " keep their earlier list.";

    // Nothing changes until both new files lie complete beside their tables.
    PreparedList standardFile;
    PreparedList currentFile;
    step.start();
    if (standardFile.prepare(standard, fresh, refusal) != 0) return failed(bothEarlier);
    step.start();
    if (currentFile.prepare(current, fresh, refusal) != 0) return failed(bothEarlier);
    step.start();
    if (standardFile.commit(standard) != 0) return failed(bothEarlier);
    standard.getList().copyFrom(fresh);
    step.start();
    if (currentFile.commit(current) == 0) {
        current.copyFrom(fresh);
        return outcome;
    }
    const std::vector<std::string> currentRefused = step.take();
    // Only a rename stood between the two: the standard table takes its earlier list back.
    const bool putBack = WspProbabilities::writeTableFrom(standard, standardBefore) == 0;
    if (putBack) standard.getList().copyFrom(standardBefore);
    outcome.status = kStatusFileError;
    outcome.cause = causeOf(currentRefused);
    outcome.held = putBack ? bothEarlier
                           : "The table " + tableFilePath(standard.getPath()) + " now holds the new list (" +
                                 listText(fresh) + ") and the table " + tableFilePath(current.getPath()) +
                                 " still holds its earlier list (" + listText(current) +
                                 "): the earlier list could not be written back into " +
                                 tableFilePath(standard.getPath()) +
                                 ". Profile imports take the new list from it; store the list again once the disk "
                                 "takes it.";
    return outcome;
}
