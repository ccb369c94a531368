// Profile probabilities: the list operations, the study's current and standard probability
// tables, and a failed write that loses nothing.

#include "DamagedFiles.h"
#include "ProbabilityListsStore.h"
#include "StatusCodes.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "dbf_table_check.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies the list out through getCount and getProbability, so that a whole list can be compared in
// one expectation. The comparison is exact and in list order; tests that allow a tolerance compare
// single values instead.
std::vector<double> valuesOf(const WspProbabilities& list)
{
    std::vector<double> values;
    for (int i = 0; i < list.getCount(); ++i) values.push_back(list.getProbability(i));
    return values;
}

// Builds a list with setProbabilities, which puts in all values at once, rather than with
// addProbability, which drops a value it already finds in the list.
WspProbabilities listOf(std::vector<double> values)
{
    WspProbabilities list;
    list.setProbabilities(static_cast<int>(values.size()), values.data());
    return list;
}

TEST(WspProbabilityList, AddFindAndCompare)
{
    WspProbabilities list = listOf({0.10000001});
    // 0.1 lies 0.00000001 from the stored 0.10000001 and counts as the same probability, so the
    // count stays 1 and the first value is kept. 0.1001 is 0.0001 away and is added.
    list.addProbability(0.1);
    EXPECT_EQ(list.getCount(), 1);
    list.addProbability(0.1001);
    EXPECT_EQ(valuesOf(list), (std::vector<double>{0.10000001, 0.1001}));

    WspProbabilities ten;
    ten.allocate(10);
    EXPECT_EQ(ten.getCapacity(), 10);
    // Index 9 is the last of the ten allocated slots. Nothing has been added yet, so it must hold
    // the empty marker.
    EXPECT_EQ(ten.getProbabilityArray()[9], WspProbabilities::kEmptySlot);
    // Eleven values go into a capacity of ten, so the last add has to enlarge the list without
    // losing the earlier ones. The values run from 0.5 down to 0.5 / 11, about 0.0455; even the
    // closest two are more than 0.004 apart, so none is dropped as a duplicate.
    for (int i = 0; i < 11; ++i) ten.addProbability(0.5 / (i + 1));
    ASSERT_EQ(ten.getCount(), 11);
    EXPECT_EQ(ten.getProbability(0), 0.5);
    EXPECT_EQ(ten.getProbability(9), 0.05);
    EXPECT_NEAR(ten.getProbability(10), 0.5 / 11, 1e-15);

    // Here 1 means equal. A difference of 0.000009 passes and one of 0.00002 does not, and lists
    // of different length differ even where their first values agree.
    EXPECT_EQ(listOf({0.5, 0.1}).equals(listOf({0.500009, 0.1})), 1);
    EXPECT_EQ(listOf({0.5, 0.1}).equals(listOf({0.50002, 0.1})), 0);
    EXPECT_EQ(listOf({0.5, 0.1}).equals(listOf({0.5})), 0);

    WspProbabilities empty;
    EXPECT_EQ(empty.find(0.5), -1);
    EXPECT_EQ(empty.isNew(0.5), 1);
    // The same value, 0.000009 away from 0.1, is found at index 1 with an explicit tolerance of
    // 0.00001 but missed by find, whose own tolerance is narrower. A match by equals therefore
    // does not mean that find would match too.
    EXPECT_EQ(listOf({0.5, 0.1}).findWithin(0.100009, 0.00001), 1);
    EXPECT_EQ(listOf({0.5, 0.1}).find(0.100009), -1);

    WspProbabilities unsorted = listOf({0.01, 0.5, 0.1});
    EXPECT_EQ(unsorted.sortDescending(), 3);
    EXPECT_EQ(valuesOf(unsorted), (std::vector<double>{0.5, 0.1, 0.01}));

    WspProbabilities copy;
    // copyTo answers 1 when it copied and 0 when the source is empty, the reverse of the table
    // calls, where 0 is success.
    EXPECT_EQ(empty.copyTo(copy), 0);
    EXPECT_EQ(unsorted.copyTo(copy), 1);
    EXPECT_EQ(valuesOf(copy), valuesOf(unsorted));
}

TEST(WspProbabilityList, StandardProbabilitiesWithoutAStudy)
{
    WspProbabilities list;
    // The result is the number of probabilities set. This relies on no study list being
    // registered, which is why the fixture below unregisters its own after each test.
    EXPECT_EQ(list.setStandardProbabilities(), 8);
    EXPECT_EQ(valuesOf(list), (std::vector<double>{0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002}));
}

// Gives each test a started database engine and two newly created, empty tables in a temporary
// folder: WspProbV for the current list and WspProbs for the standard one. Members are destroyed
// in reverse order, so the two managers go before the engine structure they use, and the folder
// goes last.
class WspProbabilityTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        // The managers take their engine from this shared setting, so it has to be in place before
        // either table is created, and before a test opens a manager of its own.
        DbfFileManager::setEngineContext(&code);
        current.set(folder.str(), "WspProbV");
        ASSERT_EQ(current.create(), 0);
        standard.set(folder.str(), "WspProbs");
        ASSERT_EQ(standard.create(), 0);
    }
    void TearDown() override
    {
        // The study's standard list is registered as a bare pointer to this fixture's member. Left
        // in place, it would point to a destroyed object when the next test asks for standard
        // probabilities.
        setStudyStandardProbabilities(nullptr);
        // Both tables are closed while the engine still runs, and the engine is shut down last.
        // These are expectations rather than assertions, so a failed close does not keep the later
        // steps from running.
        EXPECT_EQ(current.close(), 0);
        EXPECT_EQ(standard.close(), 0);
        DbfFileManager::setEngineContext(nullptr);
        EXPECT_EQ(code4initUndo(&code), 0);
    }

    dbftest::TempFolder folder;
    CODE4 code{};
    WspProbabilities current;
    WspStandardProbabilities standard;
};

TEST_F(WspProbabilityTables, WriteAndReadBackInListOrder)
{
    const std::vector<double> eight = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    current.setProbabilities(8, eight.data());
    EXPECT_EQ(current.writeTable(), 0);
    // A second manager reads the table, so the values must come from the file and not from the
    // list that current still has in memory.
    WspProbabilities again;
    again.set(folder.str(), "WspProbV");
    ASSERT_EQ(again.open(), 0);
    EXPECT_EQ(again.readTable(), 0);
    EXPECT_EQ(valuesOf(again), eight);
    ASSERT_EQ(again.close(), 0);

    // A shorter list replaces the records.
    const std::vector<double> two = {0.3, 0.03};
    current.setProbabilities(2, two.data());
    EXPECT_EQ(current.writeTable(), 0);
    // With the list in memory emptied, readTable has to fill it from the records. Finding two
    // values, not eight, shows that the earlier records no longer count.
    current.clearList();
    EXPECT_EQ(current.readTable(), 0);
    EXPECT_EQ(valuesOf(current), two);
}

TEST_F(WspProbabilityTables, AListTheUniqueKeyCannotHoldIsRefusedAndTheTableKept)
{
    const std::vector<double> stored = {0.5, 0.1};
    current.setProbabilities(2, stored.data());
    ASSERT_EQ(current.writeTable(), 0);
    // The first list repeats 0.5 exactly. The second has two different values, 0.000004 and
    // 0.000001, that are too close for the table's unique key to tell apart. setProbabilities
    // accepts both lists, so the refusal comes from writeTable.
    for (const std::vector<double>& bad : {std::vector<double>{0.5, 0.2, 0.5}, std::vector<double>{0.5, 0.000004, 0.000001}}) {
        current.setProbabilities(static_cast<int>(bad.size()), bad.data());
        EXPECT_EQ(current.writeTable(), kStatusFileError);
        WspProbabilities read;
        read.set(folder.str(), "WspProbV");
        ASSERT_EQ(read.open(), 0);
        ASSERT_EQ(read.readTable(), 0);
        EXPECT_EQ(valuesOf(read), stored);
        ASSERT_EQ(read.close(), 0);
    }
}

// Each of the two managers writes its list with each of its writes refused, once or from then on:
// it answers 0 with the new list stored, or 13 with the old list kept and a note naming the table;
// a refused index file after the records is noted, the list stored.
TEST_F(WspProbabilityTables, AWriteRefusedAtAnyPointAnswersAsTheTableHoldsTheOldListOrTheNewAndNotesTheTable)
{
    // The lists differ in length, eight against nine, and in values, so a table left with a
    // mixture of the two would equal neither.
    const std::vector<double> old = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    const std::vector<double> fresh = {0.9, 0.5, 0.25, 0.1, 0.05, 0.02, 0.01, 0.005, 0.001};
    // Looks for the text anywhere in any of the collected notes, so a test can check the file name
    // and the wording without knowing the full path or the system's reason.
    const auto holdsNote = [](const std::string& text) {
        const std::vector<std::string>& notes = damagedFileMessages();
        return std::any_of(notes.begin(), notes.end(),
                           [&](const std::string& note) { return note.find(text) != std::string::npos; });
    };
    for (const char* name : {"WspProbV", "WspProbs"}) {
        const bool standardTable = std::string(name) == "WspProbs";
        // A reference, not a copy: setting values through it changes the list that write() then
        // stores, whichever of the two managers is under test.
        WspProbabilities& list = standardTable ? standard.getList() : current;
        const auto write = [&] { return standardTable ? standard.save() : current.writeTable(); };
        list.setProbabilities(static_cast<int>(fresh.size()), fresh.data());
        // Counts the writes of one undisturbed store, which gives the loop below its range of
        // points at which to fail.
        const int writes = testsupport::writesMadeBy([&] { EXPECT_EQ(write(), 0); });
        for (const bool fromThenOn : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fromThenOn ? ", every write refused from the n-th on" : ", the n-th write refused"));
            int keptOld = 0;
            // Runs one past the last write. In that extra round nothing is refused, so it checks
            // that the store succeeds without notes and that the earlier rounds did reach the case
            // where the old list was kept.
            for (int n = 1; n <= writes + 1; ++n) {
                SCOPED_TRACE("write " + std::to_string(n));
                // Every round starts again from the old list on disk and no notes, since the round
                // before may have stored the new list or left notes behind.
                list.setProbabilities(static_cast<int>(old.size()), old.data());
                ASSERT_EQ(write(), 0);
                clearDamagedFiles();
                list.setProbabilities(static_cast<int>(fresh.size()), fresh.data());
                int rc = 0;
                // Only the store runs under the refusal. The reading back afterwards and the next
                // round's reset work with normal writes.
                testsupport::withWriteRefused(n, fromThenOn, [&] { rc = write(); });
                const bool reached = n <= writes;
                // The table as the next program to open it reads it.
                std::vector<double> left;
                if (standardTable) {
                    WspStandardProbabilities read;
                    read.set(folder.str(), name);
                    ASSERT_EQ(read.open(), 0);
                    ASSERT_EQ(read.load(), 0);
                    ASSERT_EQ(read.close(), 0);
                    left = valuesOf(read.getList());
                } else {
                    WspProbabilities read;
                    read.set(folder.str(), name);
                    ASSERT_EQ(read.open(), 0);
                    ASSERT_EQ(read.readTable(), 0);
                    ASSERT_EQ(read.close(), 0);
                    left = valuesOf(read);
                }
                if (rc == 0) {
                    EXPECT_EQ(left, fresh);
                    // Success although a write was refused means that the records were already
                    // stored and the refusal hit the index file, so a note about the .mdx file
                    // must exist.
                    if (reached) {
                        EXPECT_TRUE(holdsNote(name + std::string(".mdx could not be written: ")));
                        EXPECT_TRUE(holdsNote("are stored; its index is rebuilt from them"));
                    }
                } else {
                    // Counts the refusals that kept the old list. Without it the test would also
                    // pass if no refused write ever reached the records.
                    ++keptOld;
                    EXPECT_EQ(rc, kStatusFileError);
                    EXPECT_EQ(left, old);
                    EXPECT_TRUE(holdsNote(name + std::string(".dbf could not be written: ")));
                }
                if (!reached) {
                    EXPECT_EQ(rc, 0);
                    EXPECT_TRUE(damagedFileMessages().empty());
                    EXPECT_GT(keptOld, 0);
                    break;
                }
            }
        }
    }
    clearDamagedFiles();
}

// Something that is not the engine's own where a table's or its index file's new copy is made (a
// folder, a symbolic link, another owner's file): the note names that file and says what to do
// with it, and the file is left as it was found (nothing written through the link, nothing
// emptied).
TEST_F(WspProbabilityTables, AReplacementFileThatCannotBeMadeIsNamedWithWhatToDoWithIt)
{
    namespace fs = std::filesystem;
    const std::vector<double> old = {0.5, 0.1};
    const std::vector<double> fresh = {0.5, 0.2, 0.1};
    const std::string table = folder.str() + "/WspProbV.dbf";
    const std::string index = folder.str() + "/WspProbV.mdx";
    const std::string elsewhere = folder.str() + "/elsewhere.txt";
    // The expected notes are written out in full, with REASON standing where the system's own
    // error text goes. That text depends on what is in the way.
    const std::string tableNote = "The table " + table + " could not be written: the file " + table +
                                  ".tmp, into which its new records are written before they take its place, could "
                                  "not be made: REASON. That file is not this program's: remove it (or move it "
                                  "elsewhere), then try again. The table keeps what it held.";
    const std::string indexNote = "The index file " + index + " could not be written: REASON. The records of the "
                                  "table " + table + " are stored; its index is rebuilt from them when the table is "
                                  "next opened. The file " + index + ".tmp, where the index file's new copy is made, "
                                  "is not this program's: remove it (or move it elsewhere).";
    enum class Standing { Folder, Link, OtherOwner };
    const struct {
        const char* what;
        Standing standing;
        const char* reason;
    } kinds[] = {
        {"a folder", Standing::Folder, "Is a directory"},
        {"a symbolic link to a file elsewhere", Standing::Link, "File exists"},
        {"another owner's writable file", Standing::OtherOwner, "File exists"},
    };
    // Takes the note by value, so the shared text keeps its placeholder for the next case. The 6
    // is the length of the word REASON.
    const auto withReason = [](std::string note, const char* reason) {
        return note.replace(note.find("REASON"), 6, reason);
    };
    bool skipped = false;
    for (const bool atIndex : {false, true}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(atIndex ? "the index file's copy: " : "the table's copy: ") + k.what);
            // Skips only this kind and remembers it, so that the folder and the link are still
            // tested for both files when the test does not run as root.
            if (k.standing == Standing::OtherOwner && ::geteuid() != 0) {
                skipped = true;  // only root can give a file away
                continue;
            }
            const std::string inTheWay = (atIndex ? index : table) + ".tmp";
            current.setProbabilities(static_cast<int>(old.size()), old.data());
            ASSERT_EQ(current.writeTable(), 0);
            clearDamagedFiles();
            testsupport::writeFile(elsewhere, "another program's");
            // For the link this is the file it points to, which would change if the program wrote
            // through the link. The other two kinds choose their own file below.
            std::string kept = elsewhere;  // the file whose bytes must stay
            switch (k.standing) {
            case Standing::Folder:
                fs::create_directory(inTheWay);
                kept = inTheWay + "/kept.txt";
                // A file inside makes the folder non-empty, so a plain removal of the folder would
                // fail, and the content shows whether anything was cleared out.
                testsupport::writeFile(kept, "another program's");
                break;
            case Standing::Link: fs::create_symlink(elsewhere, inTheWay); break;
            case Standing::OtherOwner:
                testsupport::writeFile(inTheWay, "another program's");
                ASSERT_EQ(::chown(inTheWay.c_str(), 65534, 65534), 0);
                // With every permission granted, the file's mode cannot be the reason for the
                // refusal; what remains is that the file exists and belongs to someone else.
                fs::permissions(inTheWay, fs::perms::all);
                kept = inTheWay;
                break;
            }
            current.setProbabilities(static_cast<int>(fresh.size()), fresh.data());
            // The index file is written after the records, so trouble there still answers 0 with
            // the new list stored, while trouble at the table's copy refuses the store.
            EXPECT_EQ(current.writeTable(), atIndex ? 0 : kStatusFileError);
            // Compares the whole collection: exactly one note, with this exact text.
            EXPECT_EQ(damagedFileMessages(),
                      std::vector<std::string>{withReason(atIndex ? indexNote : tableNote, k.reason)});
            EXPECT_EQ(testsupport::readAll(kept), "another program's");
            // Content alone would not show a link that was replaced by a regular file, so the kind
            // of the entry is checked as well.
            EXPECT_EQ(fs::is_symlink(inTheWay), k.standing == Standing::Link);
            WspProbabilities read;
            read.set(folder.str(), "WspProbV");
            ASSERT_EQ(read.open(), 0);
            ASSERT_EQ(read.readTable(), 0);
            ASSERT_EQ(read.close(), 0);
            EXPECT_EQ(valuesOf(read), atIndex ? fresh : old);

            // Once it is moved away, the list is stored.
            fs::remove_all(inTheWay);
            clearDamagedFiles();
            EXPECT_EQ(current.writeTable(), 0);
            EXPECT_TRUE(damagedFileMessages().empty());
        }
    }
    clearDamagedFiles();
    // Reported only at the end, after every kind that could be tested has been tested.
    if (skipped) GTEST_SKIP() << "another owner's file needs root to be made";
}

// The probability editor's store of both lists with each of its writes refused, once or from then
// on: both tables keep their earlier list or both take the new one, except where the current table
// refused the new list after the standard one took it and the disk then refused the standard's
// earlier list too; the outcome says which, and the lists in memory are those the tables hold.
TEST_F(WspProbabilityTables, BothListsAreStoredTogetherOrNeitherAndTheOutcomeSaysWhatTheTablesHold)
{
    const std::vector<double> old = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    const std::vector<double> fresh = {0.9, 0.5, 0.25, 0.1};
    const std::string standardTable = folder.str() + "/WspProbs.dbf";
    const std::string currentTable = folder.str() + "/WspProbV.dbf";
    const std::string bothEarlier = "Both " + standardTable + " and " + currentTable + " keep their earlier list.";
    const std::string apart = "The table " + standardTable + " now holds the new list (0.9, 0.5, 0.25, 0.1) and the "
                              "table " + currentTable + " still holds its earlier list (0.5, 0.2, 0.1, 0.04, 0.02, "
                              "0.01, 0.004, 0.002): the earlier list could not be written back into " + standardTable +
                              ". Profile imports take the new list from it; store the list again once the disk "
                              "takes it.";
    // Reads either table with a manager of its own. A plain WspProbabilities can read the standard
    // table too, given its name.
    const auto tableList = [&](const char* name) {
        WspProbabilities read;
        read.set(folder.str(), name);
        EXPECT_EQ(read.open(), 0);
        EXPECT_EQ(read.readTable(), 0);
        EXPECT_EQ(read.close(), 0);
        return valuesOf(read);
    };
    // Puts the same list into both tables and both lists in memory. It returns nothing because the
    // ASSERT macros need a void function.
    const auto setBoth = [&](const std::vector<double>& values) {
        standard.getList().setProbabilities(static_cast<int>(values.size()), values.data());
        ASSERT_EQ(standard.save(), 0);
        current.setProbabilities(static_cast<int>(values.size()), values.data());
        ASSERT_EQ(current.writeTable(), 0);
    };
    setBoth(old);
    // Counted from the same starting state as each round below, old lists in both tables, so that
    // every n up to this count hits a write of the store.
    const int writes = testsupport::writesMadeBy([&] { EXPECT_EQ(storeProbabilityLists(standard, current, fresh).status, 0); });
    ASSERT_GT(writes, 4);
    for (const bool fromThenOn : {false, true}) {
        SCOPED_TRACE(fromThenOn ? "every write refused from the n-th on" : "the n-th write refused");
        // Collects the kinds of outcome met over all failure points, so that the test also proves
        // that each expected kind occurs and no other does.
        std::set<std::string> seen;
        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE("write " + std::to_string(n));
            setBoth(old);
            clearDamagedFiles();
            ProbabilityListsOutcome outcome;
            testsupport::withWriteRefused(n, fromThenOn,
                                          [&] { outcome = storeProbabilityLists(standard, current, fresh); });
            const std::vector<double> standardLeft = tableList("WspProbs");
            const std::vector<double> currentLeft = tableList("WspProbV");
            // The lists in memory are compared with what was just read from the files, not with
            // old or fresh, so the rule holds for every outcome.
            EXPECT_EQ(valuesOf(standard.getList()), standardLeft) << "the standard list in memory";
            EXPECT_EQ(valuesOf(current), currentLeft) << "the current list in memory";
            if (outcome.status == 0) {
                seen.insert("both new");
                EXPECT_EQ(standardLeft, fresh);
                EXPECT_EQ(currentLeft, fresh);
                // A refused write can still end here when it was an index file's, because the
                // records are stored; it is then not given as a cause.
                EXPECT_TRUE(outcome.cause.empty());
                continue;
            }
            EXPECT_EQ(outcome.status, kStatusFileError);
            EXPECT_NE(outcome.cause.find(".dbf could not be written: "), std::string::npos) << outcome.cause << " / " << outcome.held;
            if (outcome.held == bothEarlier) {
                seen.insert("both earlier");
                EXPECT_EQ(standardLeft, old);
                EXPECT_EQ(currentLeft, old);
            } else {
                seen.insert("apart");
                EXPECT_EQ(outcome.held, apart);
                EXPECT_EQ(standardLeft, fresh);
                EXPECT_EQ(currentLeft, old);
            }
        }
        // Tables can only end up apart when the refusals go on. If a single write of the current
        // table is refused, the following write that puts the old standard list back succeeds, and
        // both keep their earlier list.
        const std::set<std::string> expected = fromThenOn ? std::set<std::string>{"both earlier", "apart", "both new"}
                                                          : std::set<std::string>{"both earlier", "both new"};
        EXPECT_EQ(seen, expected);
    }
    clearDamagedFiles();
}

TEST_F(WspProbabilityTables, EmptyTableReadsAsAnEmptyListAndManyRecordsAreAllRead)
{
    // A table without records is a valid, empty list: reading it answers 0, not an error.
    EXPECT_EQ(current.readTable(), 0);
    EXPECT_EQ(current.getCount(), 0);
    std::vector<double> many;
    // Steps of 0.0005 keep all 1200 values distinct for the unique key and above zero: the last is
    // 0.9 - 1199 * 0.0005 = 0.3005.
    for (int i = 0; i < 1200; ++i) many.push_back(0.9 - i * 0.0005);
    current.setProbabilities(static_cast<int>(many.size()), many.data());
    ASSERT_EQ(current.writeTable(), 0);
    current.clearList();
    EXPECT_EQ(current.readTable(), 0);
    ASSERT_EQ(current.getCount(), 1200);
    EXPECT_NEAR(current.getProbability(1199), many.back(), 1e-9);
}

TEST_F(WspProbabilityTables, StandardListSeedsNewLists)
{
    // The manager has the eight defaults in memory although its table holds no records, so load,
    // which takes what the table holds, leaves the list empty.
    EXPECT_EQ(standard.getList().getCount(), 8);
    EXPECT_EQ(standard.load(), 0);  // an empty table empties the list
    // Only the pointer is registered, so the list that is changed below is seen by later calls
    // without registering it again.
    setStudyStandardProbabilities(&standard);
    WspProbabilities list;
    EXPECT_EQ(list.setStandardProbabilities(), 8);  // the defaults while the study's list is empty
    const std::vector<double> five = {0.5, 0.1, 0.02, 0.01, 0.002};
    standard.getList().setProbabilities(5, five.data());
    EXPECT_EQ(standard.save(), 0);
    // Puts other values into memory first, so that the five values after load can only have come
    // from the table.
    standard.setDefaults();
    EXPECT_EQ(standard.load(), 0);
    EXPECT_EQ(valuesOf(standard.getList()), five);
    EXPECT_EQ(list.setStandardProbabilities(), 5);
    EXPECT_EQ(valuesOf(list), five);
}

}  // namespace
