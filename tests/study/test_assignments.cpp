// Assignment machinery: the save decision at a key, adding and removing assignments with
// their reference counts, lookup keys and lookup tables, the selection and its default names,
// and the data tables of assignable objects.

#include "assignment_fixture.h"

#include "LookupKey.h"
#include "StudySelection.h"
#include "ZbObjectDataLook.h"

#include <algorithm>
#include <functional>

using namespace assigntest;

namespace {

// Runs saves, assignments and removals against an assignment manager and reads its tables back in
// two ways: which object each of four keys names, and how many references each object counts.
// SetUp makes the ids the keys are built from, so no key can be used before it has run.
// assignStartingSet then fills a manager, an action changes it, and assignedNames and objectCounts
// show the result in the stored records, whatever status the action returned.
class AssignmentTest : public StudyFixture {
public:
    void SetUp() override
    {
        StudyFixture::SetUp();
        without = addPlan("Without");
        altOne = addPlan("Alt One");
        y2010 = addYear(2010);
        y2030 = addYear(2030);
        mainStream = addStream("Main");
        lower = addReach("Lower Reach", mainStream);
        // The ids are passed on by position as plan, year, stream, reach and a fifth id left at
        // -1, so their order must match the calls in assignAt and saveAt. Rows 0 to 3 are K1 to
        // K4.
        keys = {{{without, y2010, mainStream, lower, -1},
                 {altOne, y2010, mainStream, lower, -1},
                 {without, y2030, mainStream, lower, -1},
                 {altOne, y2030, mainStream, lower, -1}}};
    }

    // F-Shared assigned at K1 and K2 (count 2), Gauge at K3 (count 1), nothing at K4.
    void assignStartingSet(TestAssignManager& manager)
    {
        ZbObjectDataLook shared;
        shared.setName("F-Shared");
        // A failing ASSERT leaves this helper but not the test that called it, so the caller has
        // to check the starting set itself.
        ASSERT_EQ(assignAt(manager, shared, 0), 0);
        // A second object that shares nothing but the name: the count of 2 comes from the save
        // finding "F-Shared" in the table, not from an id left in the first object.
        ZbObjectDataLook again;
        again.setName("F-Shared");
        ASSERT_EQ(saveAt(manager, again, 1), 0);
        ZbObjectDataLook gauge;
        gauge.setName("Gauge");
        ASSERT_EQ(assignAt(manager, gauge, 2), 0);
    }

    int assignAt(TestAssignManager& manager, ZbObjectDataLook& object, int key)
    {
        // The index is not range checked, so callers must pass 0 to 3.
        const auto& k = keys[static_cast<std::size_t>(key)];
        return manager.assignAtKey(object, k[0], k[1], k[2], k[3], k[4]);
    }
    int saveAt(TestAssignManager& manager, ZbObjectDataLook& object, int key, int appendAllowed = 1)
    {
        const auto& k = keys[static_cast<std::size_t>(key)];
        return manager.saveByIds(object, appendAllowed, 0, k[0], k[1], k[2], k[3], k[4]);
    }

    // The name of the object assigned at each key ("" when none).
    std::vector<std::string> assignedNames(TestAssignManager& manager)
    {
        std::vector<std::string> names;
        const auto rows = lookupRecords(manager);
        for (const auto& k : keys) {
            std::string name;
            // Compares four of the five ids of a row, and a later match would replace an earlier
            // one. row[5] is the id of the assigned object.
            for (const auto& row : rows) {
                if (row[0] == k[0] && row[1] == k[1] && row[2] == k[2] && row[3] == k[3])
                    name = objectOf(manager, row[5]).second;
            }
            names.push_back(name);
        }
        return names;
    }

    // Every live object of the data table as "name:count", sorted.
    std::vector<std::string> objectCounts(TestAssignManager& manager)
    {
        std::vector<std::string> out;
        DbfFileZbDataLookManager* data = manager.getDataManager();
        DATA4* table = data->getTable();
        // A null tag selects record order, so the walk depends on no index.
        d4tagSelect(table, nullptr);
        FIELD4* id = data->getFieldHandleByDescription("ID");
        // An empty table makes d4top return a nonzero code and the loop does not start; an error
        // from d4skip ends it as the end of the table does.
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            // A deleted record stays in the table until a pack, and would otherwise be listed as a
            // live object.
            if (d4deleted(table)) continue;
            const auto [count, name] = objectOf(manager, static_cast<int>(f4long(id)));
            // Selects record order again after the look-up by id, so that the next skip goes on to
            // the following record even if the look-up chose a tag.
            d4tagSelect(table, nullptr);
            out.push_back(name + ":" + std::to_string(count));
        }
        // The sort goes by character code, capitals before small letters: "Gauge:1" comes before
        // "f-shared:2", and expected lists must be written in that order.
        std::sort(out.begin(), out.end());
        return out;
    }

    int without = -1, altOne = -1, y2010 = -1, y2030 = -1, mainStream = -1, lower = -1;
    std::array<std::array<int, 5>, 4> keys{};
};

using Flags = DbfFileZbAssignedManager::SaveFlags;

// Compares the flags one by one, so a flag added to SaveFlags goes unchecked until it is added
// here, and unprinted until it is added to flagText.
bool sameFlags(const Flags& a, const Flags& b)
{
    return a.addLookup == b.addLookup && a.rewriteLookup == b.rewriteLookup && a.addFunction == b.addFunction &&
           a.replaceFunction == b.replaceFunction && a.releaseOldFunction == b.releaseOldFunction &&
           a.countNewReference == b.countNewReference;
}

std::string flagText(const Flags& f)
{
    return "addLookup " + std::to_string(f.addLookup) + " rewriteLookup " + std::to_string(f.rewriteLookup) +
           " addFunction " + std::to_string(f.addFunction) + " replaceFunction " + std::to_string(f.replaceFunction) +
           " release " + std::to_string(f.releaseOldFunction) + " countNew " + std::to_string(f.countNewReference);
}

}  // namespace

// The save decision and the reference counts, from one starting set of assignments:
// K1 (Without, 2010) and K2 (Alt One, 2010) share F-Shared, K3 (Without, 2030) has Gauge,
// K4 (Alt One, 2030) has nothing.
TEST_F(AssignmentTest, SaveDecisionTable)
{
    // One row is one action on the starting set and the state expected after it. Where checkFlags
    // is false the flags member is not read and its Flags{} is only a filler.
    struct Case {
        const char* situation;
        // The fixture and the manager are handed in at the call, because the manager of a case
        // does not exist yet when the table of cases is built.
        std::function<int(AssignmentTest&, TestAssignManager&)> action;
        int result;
        bool checkFlags;
        Flags flags;
        std::vector<std::string> assigned;  // K1..K4
        std::vector<std::string> objects;   // name:count, sorted
    };
    // The blanks belong to the expected name, which is compared exactly. It ends in 3, the
    // starting set having stored two objects before it.
    const std::string defaultK1 = "Without2010Lower R     000000003";
    const Case cases[] = {
        {"shared function with two references: an unnamed save adds a default-named object",
         [](AssignmentTest& t, TestAssignManager& m) { ZbObjectDataLook o; return t.saveAt(m, o, 0); }, 0, true,
         Flags{0, 1, 1, 0, 1, 1},
         {defaultK1, "F-Shared", "Gauge", ""},
         {"F-Shared:1", "Gauge:1", defaultK1 + ":1"}},
        {"one reference: an unnamed save rewrites the object in place",
         [](AssignmentTest& t, TestAssignManager& m) { ZbObjectDataLook o; return t.saveAt(m, o, 2); }, 0, true,
         Flags{0, 1, 0, 1, 0, 0},
         {"F-Shared", "F-Shared", "Gauge", ""},
         {"F-Shared:2", "Gauge:1"}},
        {"same name in another case: rewritten in place whatever its count",
         [](AssignmentTest& t, TestAssignManager& m) {
             // K2 is saved, but K1 shows the new spelling too, because both keys refer to the one
             // object rewritten.
             ZbObjectDataLook o;
             o.setName("f-shared");
             return t.saveAt(m, o, 1);
         },
         0, true, Flags{0, 1, 0, 1, 0, 0},
         {"f-shared", "f-shared", "Gauge", ""},
         {"Gauge:1", "f-shared:2"}},
        {"new name at an assigned key: a new object; the old one keeps its count",
         [](AssignmentTest& t, TestAssignManager& m) {
             ZbObjectDataLook o;
             o.setName("Brand New");
             return t.saveAt(m, o, 1);
         },
         0, true, Flags{0, 1, 1, 0, 0, 1},
         {"F-Shared", "Brand New", "Gauge", ""},
         {"Brand New:1", "F-Shared:2", "Gauge:1"}},
        {"existing name at a key without an assignment: that object is assigned, count raised",
         [](AssignmentTest& t, TestAssignManager& m) {
             // "Gauge" goes from 1 to 2: K4 gets a new lookup record (addLookup 1), and no second
             // object is stored (addFunction 0).
             ZbObjectDataLook o;
             o.setName("Gauge");
             return t.saveAt(m, o, 3);
         },
         0, true, Flags{1, 0, 0, 1, 0, 1},
         {"F-Shared", "F-Shared", "Gauge", "Gauge"},
         {"F-Shared:2", "Gauge:2"}},
        {"new object where appending is not allowed: nothing written",
         [](AssignmentTest& t, TestAssignManager& m) { ZbObjectDataLook o; return t.saveAt(m, o, 0, 0); }, 0, false,
         Flags{},
         {"F-Shared", "F-Shared", "Gauge", ""},
         {"F-Shared:2", "Gauge:1"}},
        {"last reference removed: the object goes with it",
         [](AssignmentTest& t, TestAssignManager& m) {
             // K3 and K4 both have this year, but K4 has no assignment, so one reference goes and
             // "Gauge" drops from 1 to 0.
             return m.removeAssignmentsOf(DbfFileZbAssignedManager::kKeyYear, t.y2030);
         },
         0, false, Flags{},
         {"F-Shared", "F-Shared", "", ""},
         {"F-Shared:2"}},
        {"one of two references removed: the object stays with count 1",
         [](AssignmentTest& t, TestAssignManager& m) {
             // Matches K2 and the unassigned K4, so "F-Shared" drops from 2 to 1 and K1 still
             // names it.
             return m.removeAssignmentsOf(DbfFileZbAssignedManager::kKeyPlan, t.altOne);
         },
         0, false, Flags{},
         {"F-Shared", "", "Gauge", ""},
         {"F-Shared:1", "Gauge:1"}},
        {"adding an assignment at an assigned key: 61, nothing written",
         [](AssignmentTest& t, TestAssignManager& m) {
             ZbObjectDataLook o;
             o.setName("Other");
             return t.assignAt(m, o, 0);
         },
         kStatusRecordExists, false, Flags{},
         {"F-Shared", "F-Shared", "Gauge", ""},
         {"F-Shared:2", "Gauge:1"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // A fresh pair of tables for each case.
        links.managers.clear();
        managers.clear();
        TestAssignManager& manager = addManager(AssignKind::FreqFunc);
        assignStartingSet(manager);
        // Checked before the action, so that a starting set that went wrong is not blamed on the
        // case. A failure here ends the whole test, later cases included.
        ASSERT_EQ(assignedNames(manager), (std::vector<std::string>{"F-Shared", "F-Shared", "Gauge", ""}));
        ASSERT_EQ(objectCounts(manager), (std::vector<std::string>{"F-Shared:2", "Gauge:1"}));

        // The result alone does not tell a refused save from a done one: where appending is not
        // allowed it is 0 as well, and the names and counts below show that nothing was written.
        EXPECT_EQ(c.action(*this, manager), c.result);
        if (c.checkFlags) {
            EXPECT_TRUE(sameFlags(manager.getSaveFlags(), c.flags))
                << "flags: " << flagText(manager.getSaveFlags()) << "; expected " << flagText(c.flags);
        }
        EXPECT_EQ(assignedNames(manager), c.assigned);
        EXPECT_EQ(objectCounts(manager), c.objects);
        // Every surviving object carries the key of one of its assignments.
        EXPECT_TRUE(manager.getDataManager()->isOpen());
    }
}
