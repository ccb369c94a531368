// Every way a function is stored at a key, with its lookup record and counts, walked with each of
// its writes refused in turn and with the process killed at each of them, for the four kinds a key
// is given: a store told failed leaves both tables as they were, every field and memo of every
// record (a function written over gets its values back, an added one goes again); a store told
// done holds its change; a killed store leaves the old tables, the new ones, or what lies between
// its commit and the old function's release (a count one high, a function not yet deleted), or
// before the commit a function written over or added that no new lookup record names yet.

#include "DamagedFiles.h"
#include "function_kinds_fixture.h"
#include "killed_at_write.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace kindstest;
using testsupport::KindRecords;
using testsupport::WholeRecord;

namespace fs = std::filesystem;

namespace {

// One entry of the store, from the starting set (Shared at Without and Alt 2020, Other at Without
// and Alt 2050, Own at Without 2080): what it does, and what the keys read once it is done (the
// name, empty for the default name of a new function; no name at all: nothing is assigned).
struct EntryCase {
    const char* label;
    std::function<int(FunctionKindsTest&)> store;
    std::vector<std::pair<Key, std::optional<std::string>>> done;
    double value;  // the telling value the keys of `done` read
    bool releases;  // whether a function loses a use after the commit (or the tables are packed)
};

const std::vector<EntryCase>& entryCases()
{
    static const std::vector<EntryCase> cases{
        {"SaveUnderAnotherKeysFunctionName",
         [](FunctionKindsTest& t) { return t.save({"Without", 2080}, "Other", 4.5); },
         {{{"Without", 2080}, "Other"}, {{"Without", 2050}, "Other"}},
         4.5,
         true},
        {"SaveUnnamedAtASharedKey",
         [](FunctionKindsTest& t) { return t.save({"Without", 2020}, "", 4.5); },
         {{{"Without", 2020}, ""}},
         4.5,
         true},
        {"SaveANewNameWhereNothingIsAssigned",
         [](FunctionKindsTest& t) { return t.save({"Alt", 2080}, "Fresh", 4.5); },
         {{{"Alt", 2080}, "Fresh"}},
         4.5,
         false},
        {"StoreForThisUseOnly",
         [](FunctionKindsTest& t) { return t.storeForThisUse({"Without", 2020}, "Mine", 4.5); },
         {{{"Without", 2020}, "Mine"}},
         4.5,
         true},
        {"StoreOverTheKeysOwnFunction",
         [](FunctionKindsTest& t) { return t.storeForThisUse({"Without", 2080}, "Own", 4.5); },
         {{{"Without", 2080}, "Own"}},
         4.5,
         false},
        {"AssignByName",
         [](FunctionKindsTest& t) { return t.assignByName({"Without", 2080}, "Shared"); },
         {{{"Without", 2080}, "Shared"}},
         3.1,
         true},
        {"TakeOver",
         [](FunctionKindsTest& t) { return t.takeOver({"Without", 2080}, "Shared"); },
         {{{"Without", 2080}, "Shared"}},
         3.1,
         true},
        {"Unassign",
         [](FunctionKindsTest& t) { return t.unassign({"Without", 2080}); },
         {{{"Without", 2080}, {}}},
         0.0,
         true},
        {"StoreForAllUses",
         [](FunctionKindsTest& t) { return t.storeForAllUses({"Without", 2020}, "Shared", 4.5); },
         {{{"Without", 2020}, "Shared"}, {{"Alt", 2020}, "Shared"}},
         4.5,
         false},
        {"StoreWhereNothingIsAssignedUnderAStoredName",
         [](FunctionKindsTest& t) { return t.storeForAllUses({"Alt", 2080}, "Other", 4.5); },
         {{{"Alt", 2080}, "Other"}, {{"Alt", 2050}, "Other"}},
         4.5,
         false},
        {"AssignAnObjectInPlaceOfTheKeys",
         [](FunctionKindsTest& t) { return t.assignObject({"Without", 2020}, "Fresh", 4.5); },
         {{{"Without", 2020}, "Fresh"}},
         4.5,
         true},
    };
    return cases;
}

class FunctionStoreTest : public FunctionKindsTest {
protected:
    // Fresh tables of the kind in a folder of their own, the starting set stored.
    void prepare(const std::string& name)
    {
        const fs::path where = folder.path() / name;
        fs::remove_all(where);
        fs::create_directories(where);
        makeManager(where.string());
        storeStartingSet();
        before = testsupport::readKindRecords(*manager);
    }
    // What the kind's tables hold on the disk: closed and opened again.
    KindRecords onDisk()
    {
        EXPECT_EQ(manager->closeFiles(), 0);
        EXPECT_EQ(manager->openFiles(), 0);
        return testsupport::readKindRecords(*manager);
    }
    // Each key of the case reads what the case stored.
    void expectDone(const EntryCase& entry)
    {
        for (const auto& [key, name] : entry.done) {
            const auto [read, value] = assignedAt(key);
            if (!name) {
                EXPECT_TRUE(read.empty()) << key.plan << " " << key.year << " still has " << read;
                continue;
            }
            if (!name->empty()) {
                EXPECT_EQ(read, *name) << key.plan << " " << key.year;
            }
            EXPECT_FALSE(read.empty()) << key.plan << " " << key.year;
            EXPECT_DOUBLE_EQ(value, entry.value) << key.plan << " " << key.year;
        }
    }
    KindRecords before;
};

// The kind's tables of a killed store, read from a copy of its folder, and what they must be. Ids
// differ from one run to the next: functions are told by their names, each record without its
// id, sort key, date and count, and lookup records by their key and the name of the function they
// name. The lookup records are those before the store (b) or after it (a). Before its commit, each
// function is as it was, or as the store writes it, or added and named by no lookup record; after
// it, each is as the store leaves it but for a count not yet lowered, or one of before not yet
// deleted.
class KilledStoreCheck {
public:
    KilledStoreCheck(DbfFileZbAssignedManager& kind, const KindRecords& b, const KindRecords& a)
    {
        auto nameOf = [&](DbfFileManager& table, const char* description) {
            FIELD4* field = table.getFieldHandleByDescription(description);
            return field ? trimmedTrailingBlanks(f4name(field)) : std::string();
        };
        DbfFileZbDataLookManager& data = *kind.getDataManager();
        m_name = nameOf(data, "NAME");
        m_id = nameOf(data, "ID");
        m_sort = nameOf(data, "SORT");
        m_count = nameOf(data, "NUM REFS");
        m_date = nameOf(data, "DATE");
        m_function = nameOf(*kind.getLookupManager(), "FUNCTION ID");
        m_before = told(b, nullptr);
        m_after = told(a, &m_before);
    }

    void check(const KindRecords& records) const
    {
        const Told k = told(records, &m_before);
        const bool committed = k.lookups == m_after.lookups && k.lookups != m_before.lookups;
        ASSERT_TRUE(committed || k.lookups == m_before.lookups) << testsupport::describe(records);
        for (const auto& [name, record] : k.functions) {
            SCOPED_TRACE("the function " + name);
            const auto old = m_before.functions.find(name);
            const auto made = m_after.functions.find(name);
            const bool wasSo = old != m_before.functions.end() && record == old->second &&
                               k.counts.at(name) == m_before.counts.at(name);
            const bool asMade = made != m_after.functions.end() && record == made->second;
            if (!committed) {
                EXPECT_TRUE(wasSo || asMade || old == m_before.functions.end()) << testsupport::describe(records);
            } else if (made != m_after.functions.end()) {
                EXPECT_TRUE(asMade && k.counts.at(name) >= m_after.counts.at(name)) << testsupport::describe(records);
            } else {
                EXPECT_TRUE(old != m_before.functions.end() && record == old->second)
                    << testsupport::describe(records);
            }
        }
        for (const auto& [name, record] : (committed ? m_after : m_before).functions)
            EXPECT_EQ(k.functions.count(name), 1u) << name << " is gone\n" << testsupport::describe(records);
    }

private:
    struct Told {
        std::map<std::string, WholeRecord> functions;
        std::map<std::string, int> counts;
        std::vector<std::pair<WholeRecord, std::string>> lookups;
    };
    // A function that the tables before the store do not hold is told as "<new>" (its default
    // name holds its id); the store adds one at most.
    Told told(const KindRecords& records, const Told* known) const
    {
        Told out;
        std::map<std::string, std::string> nameOfId;
        for (WholeRecord record : records.functions) {
            std::string name = trimmedTrailingBlanks(record.at(m_name));
            if (known && known->functions.count(name) == 0) name = "<new>";
            record.erase(m_name);
            nameOfId[trimmedBlanks(record.at(m_id))] = name;
            out.counts[name] = std::stoi(record.at(m_count));
            for (const std::string& varies : {m_id, m_sort, m_date, m_count}) record.erase(varies);
            out.functions[name] = record;
        }
        for (WholeRecord lookup : records.lookups) {
            const auto named = nameOfId.find(trimmedBlanks(lookup.at(m_function)));
            lookup.erase(m_function);
            out.lookups.emplace_back(lookup, named == nameOfId.end() ? "<none>" : named->second);
        }
        std::sort(out.lookups.begin(), out.lookups.end());
        return out;
    }

    Told m_before;
    Told m_after;
    std::string m_name, m_id, m_sort, m_count, m_date, m_function;
};

// Each entry with each of its writes refused in turn: told failed, the tables are as they were,
// whole; told done, the keys read what it stored, and a write refused after the commit is a
// warning in the trace. No count falls below its lookup records.
TEST_P(FunctionStoreTest, EachEntryRefusedAtAnyWriteIsToldAsTheTablesHoldIt)
{
    int walk = 0;
    for (const EntryCase& entry : entryCases()) {
        SCOPED_TRACE(entry.label);
        int toldFailed = 0, toldDone = 0, warnings = 0;
        const int writes = testsupport::forEachRefusedWrite(
            [&] {
                prepare("walk" + std::to_string(++walk));
                links.traceLines.clear();
            },
            [&] { return entry.store(*this); },
            [&](int n, int rc) {
                SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
                // A write refused after the commit is a warning in the trace, naming the table (the id
                // counter's writes are none of the store's).
                const bool warned = std::any_of(links.traceLines.begin(), links.traceLines.end(), [](const auto& l) {
                    return l.rfind("Warning: ", 0) == 0 && l.find(".dbf") != std::string::npos;
                });
                if (warned) {
                    ++warnings;
                    EXPECT_EQ(rc, 0) << testing::PrintToString(links.traceLines);
                }
                const KindRecords left = onDisk();
                testsupport::expectCountsCoverLookups(testsupport::readKindTables(*manager));
                if (rc != 0) {
                    ++toldFailed;
                    EXPECT_EQ(left, before) << "before:\n" << testsupport::describe(before) << "left:\n"
                                            << testsupport::describe(left);
                    return;
                }
                ++toldDone;
                expectDone(entry);
            });
        EXPECT_GT(writes, 0);
        EXPECT_GT(toldFailed, 0);
        EXPECT_GT(toldDone, 0);
        if (entry.releases) {
            EXPECT_GT(warnings, 0);
        } else {
            EXPECT_EQ(warnings, 0);
        }
    }
}

// The disk refusing every write from one on, so that what a store wrote before its commit cannot
// be put back either: a store told failed that left its tables otherwise names, in a note of the
// files not written, the function and what it left (written over, added with no use, or counted
// once more).
TEST_P(FunctionStoreTest, APuttingBackRefusedTooIsNotedWithTheFunctionAndWhatItLeft)
{
    int walk = 0;
    const std::map<std::string, std::string> cases = {
        {"SaveUnderAnotherKeysFunctionName", "The function \"Other\" in "},
        {"SaveANewNameWhereNothingIsAssigned", "The function \"Fresh\" added to "},
        {"AssignByName", "The count of the function \"Shared\" in "}};
    for (const EntryCase& entry : entryCases()) {
        const auto noted = cases.find(entry.label);
        if (noted == cases.end()) continue;
        SCOPED_TRACE(entry.label);
        prepare("counted" + std::to_string(++walk));
        const int writes = testsupport::writesMadeBy([&] { static_cast<void>(entry.store(*this)); });
        int leftOtherwise = 0;
        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE("every write from write " + std::to_string(n) + " refused");
            prepare("from" + std::to_string(++walk));
            clearDamagedFiles();
            int rc = 0;
            {
                const testsupport::EngineWritesRefusedFrom failing(n);
                rc = entry.store(*this);
            }
            const KindRecords left = onDisk();
            if (rc == 0 || left == before) continue;
            ++leftOtherwise;
            const std::vector<std::string>& notes = damagedFileMessages();
            EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const std::string& note) {
                return note.rfind(noted->second, 0) == 0 && note.find("after its store failed") != std::string::npos;
            })) << testing::PrintToString(notes);
        }
        EXPECT_GT(leftOtherwise, 0);
    }
}

// Each entry with the process killed at each of its writes.
TEST_P(FunctionStoreTest, EachEntryKilledAtAnyWriteLeavesTheOldTablesTheNewOrAStepBetween)
{
    int walk = 0;
    for (const EntryCase& entry : entryCases()) {
        SCOPED_TRACE(entry.label);
        prepare("whole" + std::to_string(++walk));
        ASSERT_EQ(entry.store(*this), 0);
        const KindRecords after = onDisk();
        const KilledStoreCheck check(*manager, before, after);
        fs::path where;
        const int writes = testsupport::forEachKillPoint(
            [&] {
                where = folder.path() / ("killed" + std::to_string(++walk));
                prepare(where.filename().string());
            },
            [&] { return entry.store(*this) == 0; },
            [&](int n) {
                SCOPED_TRACE("killed at write " + std::to_string(n));
                const fs::path copy = where.string() + "-left";
                fs::remove_all(copy);
                fs::copy(where, copy);
                // The kind's tables as a program opening them finds them.
                makeManagerOver(copy.string());
                check.check(testsupport::readKindRecords(*manager));
                testsupport::expectCountsCoverLookups(testsupport::readKindTables(*manager));
            });
        EXPECT_GT(writes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FunctionStoreTest,
                         ::testing::Values(Kind::Frequency, Kind::Rating, Kind::Levee, Kind::StageDamage),
                         [](const ::testing::TestParamInfo<Kind>& kind) { return kindName(kind.param); });

}  // namespace
