// Deleting a plan, a stream or a damage reach of the computed study with the disk refusing any
// one of its writes: a delete answers 0 when, and only when, it took the object and everything on
// it (its delete mark written: a pack the disk refuses after it fails nothing); one that answers a
// failure keeps the object, and a stream's structures went one after the other up to the first the
// disk refused. Whatever the write, the study holds nothing on a plan, stream or reach it no longer
// has (no assignment, stage-damage function or result, no reach or structure on a missing stream).
// Each walk repeats the delete in a fresh copy of the study, the n-th write refused, for n = 1, 2,
// ... until it makes fewer; the same walk ends the delete by a kill at its n-th write.

#include "AggregateDamageFunction.h"
#include "DamageReachList.h"
#include "EquivalentResultsStorage.h"
#include "PlanList.h"
#include "StreamList.h"
#include "StructureList.h"
#include "assigned_managers.h"
#include "function_tables.h"
#include "import_study_fixture.h"
#include "killed_at_write.h"
#include "mill_creek_study.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using importtest::ImportStudy;
using millcreek::kStream;
using millcreek::kStudy;
namespace fs = std::filesystem;

// The values of a field in the live records of a table (none without the field or the table).
std::vector<int> valuesOf(DATA4* table, FIELD4* field)
{
    std::vector<int> values;
    if (!table || !field) return values;
    d4tagSelect(table, nullptr);
    for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1))
        if (!d4deleted(table)) values.push_back(static_cast<int>(f4long(field)));
    return values;
}

std::set<int> idsOf(DbfFileManager& list, const char* idField)
{
    const std::vector<int> ids = valuesOf(list.getTable(), d4field(list.getTable(), idField));
    return {ids.begin(), ids.end()};
}

// Every key of the study that names a plan, stream or reach the study does not have, as
// "table field id".
std::vector<std::string> keysOnMissingObjects(Study& study)
{
    const std::set<int> plans = idsOf(*study.mp_planList, "ID_PLAN");
    const std::set<int> streams = idsOf(*study.mp_streamList, "ID_STREAM");
    const std::set<int> reaches = idsOf(*study.mp_damageReachList, "ID_IMPAREA");
    std::vector<std::string> missing;
    auto check = [&missing](DbfFileManager& table, FIELD4* field, const std::set<int>& ids, const char* what) {
        for (int id : valuesOf(table.getTable(), field))
            if (id > 0 && ids.count(id) == 0)
                missing.push_back(table.getPath() + " " + what + " " + std::to_string(id));
    };
    using Key = DbfFileZbLookupManager::KeyField;
    for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(study)) {
        DbfFileZbLookupManager& lookup = *manager->getLookupManager();
        check(lookup, lookup.getKeyFieldHandle(Key::kPlan), plans, "plan");
        check(lookup, lookup.getKeyFieldHandle(Key::kStream), streams, "stream");
        check(lookup, lookup.getKeyFieldHandle(Key::kReach), reaches, "reach");
    }
    // The stage-damage functions and the results are keyed in their data tables too.
    for (DbfFileManager* data :
         {static_cast<DbfFileManager*>(study.mp_theAggDamageAssignedManager->getDataManager()),
          static_cast<DbfFileManager*>(study.mp_theEadResultsAssignedManager->getDataManager())}) {
        check(*data, d4field(data->getTable(), "ID_PLAN"), plans, "plan");
        check(*data, d4field(data->getTable(), "ID_STREAM"), streams, "stream");
        check(*data, d4field(data->getTable(), "ID_IMPAREA"), reaches, "reach");
    }
    // The equivalent results go with their plan (a reach's delete marks them).
    EquivalentResultsStorage& equivalents = *study.mp_equivalentResults;
    check(equivalents, d4field(equivalents.getTable(), "ID_PLAN"), plans, "plan");
    check(*study.mp_damageReachList, d4field(study.mp_damageReachList->getTable(), "ID_STREAM"), streams, "stream");
    check(*study.mp_structureList, d4field(study.mp_structureList->getTable(), "ID_STREAM"), streams, "stream");
    return missing;
}

int streamId(Study& study) { return study.mp_streamList->findIdByName(kStream); }
int lowerReachId(Study& study)
{
    return study.mp_damageReachList->findIdByNameInStream(streamId(study), "Lower");
}

// What is deleted: its id in a study (-1 when it is not there), its delete at the current record
// of its list, the description of the key field that holds its id, and the kinds of assignment
// in the order the delete removes them.
struct DeleteCase {
    const char* name;
    std::function<int(Study&)> idOf;
    std::function<int(Study&, int id)> deleteAt;
    bool carriesEveryReachAndStructure;
    const char* keyDescription;
    std::vector<AssignKind> removal;
};

const DeleteCase kCases[] = {
    {"PlanLevee", [](Study& s) { return s.mp_planList->findIdByName("Levee"); },
     [](Study& s, int id) { return s.mp_planList->seekId(id) == 0 ? s.mp_planList->deleteCurrent() : -1; }, false,
     "PLAN ID",
     {AssignKind::EadResult, AssignKind::AggDamgFunc, AssignKind::Wsp, AssignKind::FreqFunc, AssignKind::RatingCurve,
      AssignKind::Levee, AssignKind::StructureModule}},
    {"StreamMillCreek", [](Study& s) { return streamId(s); },
     [](Study& s, int id) { return s.mp_streamList->seekId(id) == 0 ? s.mp_streamList->deleteCurrent() : -1; },
     true, "STREAM ID",
     {AssignKind::EadResult, AssignKind::FreqFunc, AssignKind::RatingCurve, AssignKind::Levee,
      AssignKind::AggDamgFunc, AssignKind::Wsp}},
    {"ReachLower", [](Study& s) { return lowerReachId(s); },
     [](Study& s, int id) {
         return s.mp_damageReachList->seekId(id) == 0 ? s.mp_damageReachList->deleteCurrent() : -1;
     },
     false, "REACH ID",
     {AssignKind::EadResult, AssignKind::FreqFunc, AssignKind::RatingCurve, AssignKind::Levee,
      AssignKind::AggDamgFunc}},
};

// One assignment of the deleted object: its lookup record, whole, and the function it names, whole
// but for its count (the removal of another of its uses lowers it).
struct Assignment {
    testsupport::WholeRecord lookup;
    testsupport::WholeRecord function;
    bool operator==(const Assignment&) const = default;
};

// The assignments naming the object, in the order its delete removes them: kind after kind of the
// removal order, each kind's lookup records in record order.
std::vector<Assignment> assignmentsInRemovalOrder(Study& study, const DeleteCase& c, int id)
{
    std::vector<Assignment> all;
    const auto managers = testsupport::assignedManagers(study);
    for (AssignKind kind : c.removal) {
        DbfFileZbAssignedManager& manager = *managers[static_cast<std::size_t>(kind)];
        DbfFileZbLookupManager& lookup = *manager.getLookupManager();
        DbfFileManager& data = *manager.getDataManager();
        FIELD4* key = lookup.getFieldHandleByDescription(c.keyDescription);
        FIELD4* named = lookup.getFieldHandleByDescription("FUNCTION ID");
        FIELD4* functionId = data.getFieldHandleByDescription("ID");
        FIELD4* count = data.getFieldHandleByDescription("NUM REFS");
        if (!key) continue;
        std::vector<int> namedIds;
        const auto lookups = testsupport::readWholeRecords(
            lookup, {},
            [&](DATA4*) {
                if (f4long(key) != id) return false;
                namedIds.push_back(named ? static_cast<int>(f4long(named)) : -1);
                return true;
            },
            true);
        const std::vector<std::string> ignored =
            count ? std::vector<std::string>{trimmedTrailingBlanks(f4name(count))} : std::vector<std::string>{};
        for (std::size_t i = 0; i < lookups.size(); ++i) {
            const auto functions = testsupport::readWholeRecords(
                data, ignored, [&](DATA4*) { return functionId && f4long(functionId) == namedIds[i]; });
            all.push_back({lookups[i], functions.empty() ? testsupport::WholeRecord{} : functions.front()});
        }
    }
    return all;
}

// The stage-damage functions stagedmg computed at the keys of the object (its id in the field of
// the key description) that are still shown current (valid), by id.
std::vector<int> computedFunctionsShownCurrent(Study& study, const DeleteCase& c, int id)
{
    DbfFileManager& data = *study.mp_theAggDamageAssignedManager->getDataManager();
    FIELD4* key = data.getFieldHandleByDescription(c.keyDescription);
    FIELD4* functionId = data.getFieldHandleByDescription("ID");
    FIELD4* validity = data.getFieldHandleByDescription("VALIDITY");
    FIELD4* meta = data.getFieldHandleByDescription("META DATA");
    std::vector<int> current;
    if (!key || !functionId || !validity || !meta) return current;
    DATA4* table = data.getTable();
    d4tagSelect(table, nullptr);
    for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1))
        if (!d4deleted(table) && f4long(key) == id && f4long(validity) != 0 &&
            AggregateDamageFunction::isComputedNote(f4memoStr(meta)))
            current.push_back(static_cast<int>(f4long(functionId)));
    return current;
}

// The equivalent results of the plan still shown current (valid, not out of date), by reach id.
std::vector<int> equivalentsShownCurrent(Study& study, int planId)
{
    DATA4* table = study.mp_equivalentResults->getTable();
    FIELD4* plan = d4field(table, "ID_PLAN");
    FIELD4* reach = d4field(table, "ID_IMPAREA");
    FIELD4* validity = d4field(table, "VALIDITY");
    FIELD4* outOfDate = d4field(table, "FL_OUTDATD");
    std::vector<int> current;
    d4tagSelect(table, nullptr);
    for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1))
        if (!d4deleted(table) && f4long(plan) == planId && f4long(validity) != 0 && f4long(outOfDate) == 0)
            current.push_back(static_cast<int>(f4long(reach)));
    return current;
}

// How many expected-annual-damage results name the plan.
int eadResultsOf(Study& study, int planId)
{
    DbfFileZbLookupManager& lookup = *study.mp_theEadResultsAssignedManager->getLookupManager();
    const std::vector<int> plans =
        valuesOf(lookup.getTable(), lookup.getKeyFieldHandle(DbfFileZbLookupManager::KeyField::kPlan));
    return static_cast<int>(std::count(plans.begin(), plans.end(), planId));
}

void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class DeleteWritePoints : public millcreek::ComputedStudyTest, public ::testing::WithParamInterface<DeleteCase> {};

// The structures of the study in the order a delete of them visits them: their records' order.
std::vector<int> structuresInOrder(Study& study)
{
    StructureList& structures = *study.mp_structureList;
    return valuesOf(structures.getTable(), d4field(structures.getTable(), "ID_STRUCT"));
}

TEST_P(DeleteWritePoints, ARefusedWriteLeavesNothingOnAMissingObjectAndTellsADeleteNotDone)
{
    const DeleteCase& c = GetParam();
    std::optional<ImportStudy> copy;
    int id = -1;
    int refused = 0;
    std::vector<int> structures;
    std::vector<Assignment> assignments;
    const int writes = testsupport::forEachRefusedWrite(
        [&] {
            copy.reset();
            copy.emplace(s_computed, kStudy);
            ASSERT_EQ(copy->openResult(), 0);
            id = c.idOf(copy->study());
            ASSERT_GT(id, 0);
            structures = structuresInOrder(copy->study());
            assignments = assignmentsInRemovalOrder(copy->study(), c, id);
            ASSERT_FALSE(assignments.empty());
        },
        [&] { return c.deleteAt(copy->study(), id); },
        [&](int n, int code) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
            // What the disk holds once the program has closed the study.
            ImportStudy::quiet([&] { EXPECT_EQ(copy->study().close(), 0); });
            ImportStudy left(copy->root(), kStudy);
            ASSERT_EQ(left.openResult(), 0);
            const bool gone = c.idOf(left.study()) != id;
            if (n == 0) {
                EXPECT_EQ(code, 0);
            }
            if (code != 0) ++refused;
            // A delete is done, and told so, once the object's delete mark is written: a pack
            // refused after it fails nothing.
            EXPECT_EQ(gone, code == 0) << "code " << code;
            // A refused write is the disk's, never the study's integrity.
            EXPECT_NE(code, kStatusIntegrity);
            // A stream's structures go one after the other up to the first the disk refuses: none
            // is skipped, and none after it deleted.
            if (!gone && c.carriesEveryReachAndStructure) {
                const std::vector<int> kept = structuresInOrder(left.study());
                ASSERT_LE(kept.size(), structures.size());
                const std::vector<int> tail(structures.end() - static_cast<std::ptrdiff_t>(kept.size()),
                                            structures.end());
                EXPECT_EQ(kept, tail);
                if (kept.size() < structures.size()) {
                    EXPECT_EQ(code, kStatusFileError);
                }
            }
            EXPECT_EQ(keysOnMissingObjects(left.study()), std::vector<std::string>{})
                << "code " << code << (gone ? ", deleted" : ", kept");
            // The removals stop at the first that fails: what the delete had not reached is there
            // as it was, and what it removed went in its order; a delete told done removed all.
            const std::vector<Assignment> kept = assignmentsInRemovalOrder(left.study(), c, id);
            if (gone) {
                EXPECT_TRUE(kept.empty()) << kept.size() << " assignments left";
            } else {
                ASSERT_LE(kept.size(), assignments.size());
                const std::vector<Assignment> notReached(assignments.end() - static_cast<std::ptrdiff_t>(kept.size()),
                                                         assignments.end());
                EXPECT_TRUE(kept == notReached) << "code " << code << ": " << kept.size() << " of "
                                                << assignments.size() << " assignments left, not the last ones";
                // A reach's or stream's delete marks what was computed there before its first
                // removal: once it removed anything, no computed function there is shown current
                // over an input it took.
                if (kept.size() < assignments.size() && c.keyDescription != std::string("PLAN ID")) {
                    EXPECT_EQ(computedFunctionsShownCurrent(left.study(), c, id), std::vector<int>{})
                        << "code " << code << ": " << kept.size() << " of " << assignments.size()
                        << " assignments left";
                }
                // A plan's delete marks its equivalent results before its first removal: once it
                // removed anything, none of them is shown current over a result it took.
                if (kept.size() < assignments.size() && c.keyDescription == std::string("PLAN ID")) {
                    EXPECT_EQ(equivalentsShownCurrent(left.study(), id), std::vector<int>{})
                        << "code " << code << ": " << kept.size() << " of " << assignments.size()
                        << " assignments left";
                }
            }
            // The stream went only with its reaches and its structures.
            if (gone && c.carriesEveryReachAndStructure) {
                EXPECT_EQ(idsOf(*left.study().mp_damageReachList, "ID_IMPAREA"), std::set<int>{});
                EXPECT_EQ(idsOf(*left.study().mp_structureList, "ID_STRUCT"), std::set<int>{});
            }
        });
    EXPECT_GT(writes, 0);
    EXPECT_GT(refused, 0);
}

// The same deletes ended by a kill at each of their writes: whatever the write, the study holds
// nothing on a plan, stream or reach it no longer has, and no function counts fewer uses than
// the lookup records that name it.
TEST_P(DeleteWritePoints, KilledAtAnyWriteLeavesNothingOnAMissingObjectAndNoCountBelowItsLookups)
{
    const DeleteCase& c = GetParam();
    testsupport::TempFolder folder{"zebdeletes"};
    const fs::path root = folder.path() / "study";
    int id = -1;
    // The object and the plan's expected-annual-damage results before the delete.
    int objectId = -1;
    int eadResultsBefore = 0;
    {
        ImportStudy original(s_computed, kStudy);
        ASSERT_EQ(original.openResult(), 0);
        objectId = c.idOf(original.study());
        eadResultsBefore = eadResultsOf(original.study(), objectId);
    }
    const int writes = testsupport::forEachKillPoint(
        [&] { millcreek::copyStudy(s_computed, root); },
        [&] {
            // The child's output is nobody's, and it ends with the delete: its study is not closed.
            const int none = ::open("/dev/null", O_WRONLY);
            if (none >= 0) ::dup2(none, STDOUT_FILENO);
            // The delete's question is answered yes.
            RecordingHost host;
            host.setDefaultAnswer(1);
            const ScopedHost scoped(host);
            auto* study = new Study;
            setStudy(study);
            if (study->openAt((root / kStudy).string(), (root / (kStudy + ".sty")).string()) != 0) return false;
            id = c.idOf(*study);
            return id > 0 && c.deleteAt(*study, id) == 0;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            ImportStudy left(root, kStudy);
            ASSERT_EQ(left.openResult(), 0);
            EXPECT_EQ(keysOnMissingObjects(left.study()), std::vector<std::string>{});
            for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(left.study())) {
                if (!manager->getDataManager()->getFieldHandleByDescription("NUM REFS")) continue;
                const testsupport::KindTables tables = testsupport::readKindTables(*manager);
                for (const testsupport::KindTables::Function& f : tables.functions)
                    EXPECT_GE(f.count, tables.lookupsNaming(f.name))
                        << manager->getDataManager()->getPath() << " " << f.name;
            }
            // The stream went only with its reaches and its structures.
            if (c.carriesEveryReachAndStructure && c.idOf(left.study()) < 0) {
                EXPECT_EQ(idsOf(*left.study().mp_damageReachList, "ID_IMPAREA"), std::set<int>{});
                EXPECT_EQ(idsOf(*left.study().mp_structureList, "ID_STRUCT"), std::set<int>{});
            }
            // A plan's equivalent results are not shown current once any of its results went.
            if (c.keyDescription == std::string("PLAN ID") && eadResultsOf(left.study(), objectId) < eadResultsBefore) {
                EXPECT_EQ(equivalentsShownCurrent(left.study(), objectId), std::vector<int>{});
            }
        });
    EXPECT_GT(writes, 0);
}

INSTANTIATE_TEST_SUITE_P(Deletes, DeleteWritePoints, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& deleted) {
                             return std::string(deleted.param.name);
                         });

}  // namespace
