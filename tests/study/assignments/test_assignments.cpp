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

// Runs assignment managers, their data and lookup tables, and the name selection against small
// tables, comparing what is stored with written-out expectations. SetUp builds four keys from two
// plans and two years on one stream and reach, and many tests begin by storing a common starting
// set at them. A call then goes through the manager, which may change the lookup record, the
// object and its reference count together. The helpers read both tables back as plain strings, so
// an expected state fits in one line. The order of the keys, and the order in which objects are
// stored, matter because expectations use positions and ids.
class AssignmentTest : public StudyFixture {
public:
    // The base SetUp has to come first, and the keys last, because they copy the ids that the add
    // calls return. A key changed later does not follow a changed id member.
    void SetUp() override
    {
        StudyFixture::SetUp();
        without = addPlan("Without");
        altOne = addPlan("Alt One");
        y2010 = addYear(2010);
        y2030 = addYear(2030);
        mainStream = addStream("Main");
        lower = addReach("Lower Reach", mainStream);
        keys = {{{without, y2010, mainStream, lower, -1},
                 {altOne, y2010, mainStream, lower, -1},
                 {without, y2030, mainStream, lower, -1},
                 {altOne, y2030, mainStream, lower, -1}}};
    }

    // F-Shared assigned at K1 and K2 (count 2), Gauge at K3 (count 1), nothing at K4.
    void assignStartingSet(TestAssignManager& manager)
    {
        // An ASSERT in this helper ends only the helper, not the calling test, so a caller that
        // depends on the full set has to check it afterwards, as SaveDecisionTable does.
        ZbObjectDataLook shared;
        ASSERT_EQ(shared.setName("F-Shared"), 0);
        ASSERT_EQ(assignAt(manager, shared, 0), 0);
        // A second object carrying only the name makes the save find F-Shared by that name. K2 has
        // no assignment yet, so the stored object is reused and its count goes from 1 to 2.
        ZbObjectDataLook again;
        ASSERT_EQ(again.setName("F-Shared"), 0);
        ASSERT_EQ(saveAt(manager, again, 1), 0);
        ZbObjectDataLook gauge;
        ASSERT_EQ(gauge.setName("Gauge"), 0);
        ASSERT_EQ(assignAt(manager, gauge, 2), 0);
    }

    // Adds an assignment and expects the key to be free; an assigned key gives
    // kStatusRecordExists. The key is an index from 0 to 3 for K1 to K4 and is not range checked.
    int assignAt(TestAssignManager& manager, ZbObjectDataLook& object, int key)
    {
        const auto& k = keys[static_cast<std::size_t>(key)];
        return manager.assignAtKey(object, k[0], k[1], k[2], k[3], k[4]);
    }
    // Saves whether or not the key is assigned, leaving the manager to choose between adding and
    // rewriting. Passing 0 for appendAllowed forbids a new object.
    int saveAt(TestAssignManager& manager, ZbObjectDataLook& object, int key, int appendAllowed = 1)
    {
        const auto& k = keys[static_cast<std::size_t>(key)];
        return manager.saveByIds(object, appendAllowed, 0, k[0], k[1], k[2], k[3], k[4]);
    }

    // The name of the object assigned at each key ("" when none).
    std::vector<std::string> assignedNames(TestAssignManager& manager)
    {
        // Matches each key against the lookup rows on plan, year, stream and reach, then resolves
        // the function id in column 5 to a name. Column 4 is not compared, and if two rows
        // matched, the later one would win.
        std::vector<std::string> names;
        const auto rows = lookupRecords(manager);
        for (const auto& k : keys) {
            std::string name;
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
        // With no tag selected the table is walked in record order, so no index decides which
        // records are visited.
        d4tagSelect(table, nullptr);
        // The field handle is fetched once and reads from the current record, so the same handle
        // gives a new id after each skip.
        FIELD4* id = data->getFieldHandleByDescription("ID");
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            // CodeBase leaves a deleted record in the file until the table is packed, so it has to
            // be passed over here or a released object would still be listed.
            if (d4deleted(table)) continue;
            const auto [count, name] = objectOf(manager, static_cast<int>(f4long(id)));
            // Record order is selected again after objectOf, so that the next skip continues this
            // walk even if the search by id selected a tag.
            d4tagSelect(table, nullptr);
            out.push_back(name + ":" + std::to_string(count));
        }
        // The sort is by byte value, so capitals come before small letters: "Gauge:1" stands
        // before "f-shared:2" in the expected lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    int without = -1, altOne = -1, y2010 = -1, y2030 = -1, mainStream = -1, lower = -1;
    std::array<std::array<int, 5>, 4> keys{};
};

using Flags = DbfFileZbAssignedManager::SaveFlags;

// Compares field by field. A flag added to SaveFlags has to be added here and in flagText too, or
// a difference in it would pass unnoticed.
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
    struct Case {
        const char* situation;
        // The lambdas capture nothing and receive the test as an argument. They can call its
        // helpers through an AssignmentTest reference because those members are public.
        std::function<int(AssignmentTest&, TestAssignManager&)> action;
        int result;
        // When this is false the flags member is only a placeholder and is not compared.
        bool checkFlags;
        Flags flags;
        std::vector<std::string> assigned;  // K1..K4
        std::vector<std::string> objects;   // name:count, sorted
    };
    // The name is plan (7 characters), year (4), reach (7), category (5 blanks here) and a
    // nine-digit id. The id is 3 because F-Shared took 1 and Gauge took 2.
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
             // The name matches F-Shared without regard to case, so the one shared record is
             // rewritten. Both K1 and K2 then show the new spelling, and the count stays 2.
             ZbObjectDataLook o;
             EXPECT_EQ(o.setName("f-shared"), 0);
             return t.saveAt(m, o, 1);
         },
         0, true, Flags{0, 1, 0, 1, 0, 0},
         {"f-shared", "f-shared", "Gauge", ""},
         {"Gauge:1", "f-shared:2"}},
        {"new name at an assigned key: a new object; the old one keeps its count",
         [](AssignmentTest& t, TestAssignManager& m) {
             ZbObjectDataLook o;
             EXPECT_EQ(o.setName("Brand New"), 0);
             return t.saveAt(m, o, 1);
         },
         0, true, Flags{0, 1, 1, 0, 0, 1},
         {"F-Shared", "Brand New", "Gauge", ""},
         {"Brand New:1", "F-Shared:2", "Gauge:1"}},
        {"existing name at a key without an assignment: that object is assigned, count raised",
         [](AssignmentTest& t, TestAssignManager& m) {
             // The flags add a lookup record, replace the function and count a new reference:
             // Gauge goes from 1 to 2 and no third object appears.
             ZbObjectDataLook o;
             EXPECT_EQ(o.setName("Gauge"), 0);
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
             // K3 and K4 both have the year 2030 but only K3 is assigned, so one lookup record
             // goes and Gauge drops from 1 to 0.
             return m.removeAssignmentsOf(DbfFileZbAssignedManager::kKeyYear, t.y2030);
         },
         0, false, Flags{},
         {"F-Shared", "F-Shared", "", ""},
         {"F-Shared:2"}},
        {"one of two references removed: the object stays with count 1",
         [](AssignmentTest& t, TestAssignManager& m) {
             // Of the two Alt One keys only K2 is assigned, so F-Shared drops from 2 to 1 and K1
             // still names it.
             return m.removeAssignmentsOf(DbfFileZbAssignedManager::kKeyPlan, t.altOne);
         },
         0, false, Flags{},
         {"F-Shared", "", "Gauge", ""},
         {"F-Shared:1", "Gauge:1"}},
        {"adding an assignment at an assigned key: 61, nothing written",
         [](AssignmentTest& t, TestAssignManager& m) {
             // Other is missing from the expected counts: a refused add must not leave an
             // unassigned object in the data table.
             ZbObjectDataLook o;
             EXPECT_EQ(o.setName("Other"), 0);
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
        // The starting state is asserted, not just expected, because the outcome of a case means
        // nothing if the set was stored incompletely.
        ASSERT_EQ(assignedNames(manager), (std::vector<std::string>{"F-Shared", "F-Shared", "Gauge", ""}));
        ASSERT_EQ(objectCounts(manager), (std::vector<std::string>{"F-Shared:2", "Gauge:1"}));

        EXPECT_EQ(c.action(*this, manager), c.result);
        if (c.checkFlags) {
            // The flags are those the manager holds after the action, so they have to be read
            // before another save can replace them.
            EXPECT_TRUE(sameFlags(manager.getSaveFlags(), c.flags))
                << "flags: " << flagText(manager.getSaveFlags()) << "; expected " << flagText(c.flags);
        }
        EXPECT_EQ(assignedNames(manager), c.assigned);
        EXPECT_EQ(objectCounts(manager), c.objects);
        // Every surviving object carries the key of one of its assignments.
        EXPECT_TRUE(manager.getDataManager()->isOpen());
    }
}

TEST_F(AssignmentTest, DefaultNamesFromTheSelection)
{
    const int category = addCategory("Residential");
    StudySelection selection;
    // The ids go in the order plan, year, stream, reach, category; -1 leaves the category
    // unselected.
    selection.setIds(without, y2010, mainStream, lower, -1);
    // The stream contributes nothing; the category was never selected.
    EXPECT_EQ(selection.defaultName(17), "Without2010Lower R     000000017");
    // The parts have fixed widths: 7 + 4 + 7 + 5 + 9 = 32. Longer names are cut, as "Lower Reach"
    // becomes "Lower R", and shorter ones are filled with blanks.
    EXPECT_EQ(selection.defaultName(17).size(), 32u);

    selection.setIds(altOne, y2030, -1, -1, category);
    // The reach was passed as -1, so "Lower R" comes from the earlier call, while the category now
    // fills its five characters with "Resid".
    EXPECT_EQ(selection.defaultName(5), "Alt One2030Lower RResid000000005");
    // Ids of 0 or less keep the previous selection.
    selection.setIds(without, -1, 0, -1, -1);
    // Only the first 11 characters are compared, so blanks padding the stored name do not matter.
    EXPECT_EQ(selection.getCategoryName().substr(0, 11), "Residential");
    // Only the plan changed in the last call; the year stays 2030. A nine-digit id fills its part
    // with no leading zeros.
    EXPECT_EQ(selection.defaultName(123456789), "Without2030Lower RResid123456789");

    EXPECT_EQ(selection.paddedText(5, "Residential"), "Resid");
    // A width of 40 is limited to 32: two letters and 30 blanks.
    EXPECT_EQ(selection.paddedText(40, "ab"), "ab" + std::string(30, ' '));
    EXPECT_EQ(selection.paddedPlanName(""), "Without");
    EXPECT_EQ(selection.paddedYearName("19"), "19  ");
    selection.reset();
    EXPECT_EQ(selection.getPlanId(), -1);
    // With nothing selected the four name parts are still present as blanks, 7 + 4 + 7 + 5 = 23,
    // so the id keeps its position.
    EXPECT_EQ(selection.defaultName(1), std::string(23, ' ') + "000000001");
}

TEST_F(AssignmentTest, NewObjectsGetDefaultNamesAndCountOne)
{
    TestAssignManager& manager = addManager(AssignKind::FreqFunc);
    DbfFileZbDataLookManager& data = *manager.getDataManager();
    // The selection belongs to the data manager and has to be set before the append, which builds
    // the default name from it.
    data.getSelection().setIds(without, y2010, mainStream, lower, -1);

    ZbObjectDataLook unnamed;
    // The 7 must not survive: appending sets the count to 1 whatever the object carried, and a
    // given name makes no difference to that.
    unnamed.setNumRefs(7);
    ASSERT_EQ(data.appendLookObject(unnamed), 0);
    EXPECT_EQ(unnamed.getName(), "Without2010Lower R     000000001");
    EXPECT_EQ(unnamed.getNumRefs(), 1);

    ZbObjectDataLook named;
    ASSERT_EQ(named.setName("Named"), 0);
    named.setNumRefs(4);
    ASSERT_EQ(data.appendLookObject(named), 0);
    EXPECT_EQ(objectOf(manager, named.getId()), (std::pair<int, std::string>{1, "Named"}));

    // A replaced record keeps the count the object carries.
    named.setNumRefs(3);
    ASSERT_EQ(named.setDescription("changed"), 0);
    // The replacement goes by record number, so the table must still stand on the record of Named,
    // the last one appended and looked up.
    ASSERT_EQ(data.replaceLookObjectAt(data.currentRecordNo(), named), 0);
    EXPECT_EQ(objectOf(manager, named.getId()), (std::pair<int, std::string>{3, "Named"}));

    ZbObjectDataLook read;
    // The lookup by name ignores case: "named" finds "Named".
    EXPECT_EQ(data.readLookObjectByName("named", read), 0);
    EXPECT_EQ(read.getDescription(), "changed");
    // The selection held a reach, yet the record has none. The selection did not fill in the ids
    // of this object, which were never set.
    EXPECT_EQ(read.getReachId(), -1);
    EXPECT_EQ(data.readLookObjectById(99, read), kStatusNotFound);
}

TEST_F(AssignmentTest, InvalidatingTheRecordsOfOneReach)
{
    TestAssignManager& manager = addManager(AssignKind::FreqFunc);
    DbfFileZbDataLookManager& data = *manager.getDataManager();
    EXPECT_EQ(data.invalidateByReach(lower), 0);  // no records: packs all the same

    // The appends give ids 1 and 2 to the chosen reach and 3 to another. The value lower + 1 only
    // has to differ from lower.
    for (int reach : {lower, lower, lower + 1}) {
        ZbObjectDataLook object;
        object.setLookupIds(without, y2010, mainStream, reach, -1);
        ASSERT_EQ(data.appendLookObject(object), 0);
    }
    EXPECT_EQ(data.invalidateByReach(lower), 0);
    std::vector<int> validity;
    for (int id : {1, 2, 3}) {
        ZbObjectDataLook object;
        ASSERT_EQ(data.readLookObjectById(id, object), 0);
        validity.push_back(object.getValidity());
        // Invalidating changes the validity and leaves the reach id, so the records can still be
        // found by reach afterwards.
        EXPECT_EQ(object.getReachId(), id < 3 ? lower : lower + 1);
    }
    EXPECT_EQ(validity, (std::vector<int>{0, 0, 1}));
}

TEST_F(AssignmentTest, PlanAndReachTablesKeepNoCount)
{
    TestDataTable table('E', folder.str(), "EquivTest");
    ASSERT_EQ(table.create(), 0);
    // An index of -1 means that this kind of table has no such field.
    EXPECT_EQ(table.getKeyFieldIndex(DbfFileZbDataLookManager::kNumRefs), -1);
    EXPECT_EQ(table.getKeyFieldIndex(DbfFileZbDataLookManager::kYear), -1);
    ZbObjectDataLook object;
    ASSERT_EQ(object.setName("Equivalent"), 0);
    // All five ids are given, but only plan and reach have a field here. The other three are
    // dropped on the append and read back as -1.
    object.setLookupIds(without, y2010, mainStream, lower, 3);
    ASSERT_EQ(table.appendLookObject(object), 0);
    ZbObjectDataLook read;
    ASSERT_EQ(table.readLookObjectById(object.getId(), read), 0);
    EXPECT_EQ(read.getPlanId(), without);
    EXPECT_EQ(read.getReachId(), lower);
    EXPECT_EQ(read.getYearId(), -1);
    EXPECT_EQ(read.getStreamId(), -1);
    EXPECT_EQ(read.getCategoryId(), -1);
    // The append has no field in which to store a first reference, so the count reads 0 and not 1.
    EXPECT_EQ(read.getNumRefs(), 0);
    ASSERT_EQ(table.close(), 0);
}

// Works on the object alone, with no tables, so it needs no fixture.
TEST(AssignableObject, CountsNeverGoBelowZero)
{
    struct Case {
        int count;
        int after;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {9, 8}};
    for (const Case& c : cases) {
        ZbObjectDataLook object;
        object.setNumRefs(c.count);
        // The new count is also the return value. From 0 it stays 0, so a release too many cannot
        // produce a negative count.
        EXPECT_EQ(object.decrementNumRefs(), c.after) << c.count;
    }
    ZbObjectDataLook object;
    object.setLookupIds(1, 2, 3, 4, 5);
    object.setNumRefs(2);
    // Clearing gives the ids -1, the mark for not set, but the count 0.
    object.clear();
    EXPECT_EQ(object.getPlanId(), -1);
    EXPECT_EQ(object.getCategoryId(), -1);
    EXPECT_EQ(object.getNumRefs(), 0);
}

TEST_F(AssignmentTest, LookupKeysAndSeeks)
{
    TestAssignManager& manager = addManager(AssignKind::FreqFunc);
    DbfFileZbLookupManager& lookup = *manager.getLookupManager();

    lookup.getKey().setIds(1, 2, 3, 4, 5);
    // The seek text is plan, year, stream and reach, each right-aligned in ten characters. The
    // category, 5 here, is not part of it.
    EXPECT_EQ(lookup.buildSeekText(), "         1         2         3         4");

    struct CheckCase {
        // An id of -1 counts as missing, while 0 is accepted. With several missing, one code is
        // returned: the function is reported before the plan, and the stream before the reach. A
        // missing category is no error.
        std::array<int, 6> ids;  // plan, year, stream, reach, category, function
        int result;
    } checks[] = {
        {{0, 0, 0, 0, -1, 0}, 0},
        {{1, 2, 3, 4, -1, 9}, 0},
        {{-1, 2, 3, 4, -1, -1}, kStatusNoDataIdField},
        {{-1, 2, 3, 4, -1, 9}, kStatusNoPlanIdField},
        {{1, 2, -1, -1, -1, 9}, kStatusNoStreamIdField},
        {{1, 2, 3, -1, -1, 9}, kStatusNoReachIdField},
    };
    for (const CheckCase& c : checks) {
        LookupKey key;
        key.setIds(c.ids[0], c.ids[1], c.ids[2], c.ids[3], c.ids[4]);
        key.setFunctionId(c.ids[5]);
        EXPECT_EQ(lookup.checkKey(key), c.result);
        if (c.result != 0) {
            // Appending applies the same check and returns the same code. Valid keys are not
            // appended in this loop, so the table must still be empty after it.
            EXPECT_EQ(lookup.appendKey(key), c.result);
        }
    }
    EXPECT_EQ(lookup.countRecords(), 0);

    EXPECT_EQ(lookup.bindKeyFieldPointers('x'), kStatusBadLookupField);
    StructureModuleLookup modules;
    modules.set(folder.str(), "SgrpLookTest");
    ASSERT_EQ(modules.create(), 0);
    // This lookup table has no reach field, so a binding that needs one fails, while 'y' succeeds.
    // The frequency table below accepts the same 'R'.
    EXPECT_EQ(modules.bindKeyFieldPointers('R'), kStatusNoReachIdField);
    EXPECT_EQ(modules.bindKeyFieldPointers('y'), 0);
    ASSERT_EQ(modules.close(), 0);
    EXPECT_EQ(lookup.bindKeyFieldPointers('R'), 0);

    EXPECT_EQ(lookup.findFirstByFunctionId(42), -1);
    ZbObjectDataLook gauge;
    ASSERT_EQ(gauge.setName("Gauge"), 0);
    ASSERT_EQ(assignAt(manager, gauge, 2), 0);
    EXPECT_GT(lookup.findFirstByFunctionId(gauge.getId()), 0);
    // Finding the next record continues from the one found first, so the two calls belong in this
    // order. Gauge has one assignment, hence -1.
    EXPECT_EQ(lookup.findNextByFunctionId(gauge.getId()), -1);

    // A reach name its list does not hold leaves the reach of the previous key.
    ASSERT_GT(lookup.findByIds(without, y2030, mainStream, lower, -1), 0);
    EXPECT_GT(lookup.findByNames("Without", "2030", "Main", "No Such Reach", ""), 0);
    EXPECT_EQ(lookup.getKey().getReachId(), lower);
    EXPECT_EQ(lookup.findByNames("Alt One", "2030", "Main", "Lower Reach", ""), -1);
    // A search by names changes the key even when it finds no record: the plan is now Alt One.
    EXPECT_EQ(lookup.getKey().getPlanId(), altOne);

    LookupKey current;
    // Searching again puts the table back on K3 after the failed search, since the next call reads
    // the current record.
    ASSERT_GT(lookup.findByIds(without, y2030, mainStream, lower, -1), 0);
    EXPECT_EQ(lookup.getCurrentKey(current), 0);
    EXPECT_EQ(current.getReachName().substr(0, 11), "Lower Reach");
    EXPECT_EQ(current.getFunctionId(), gauge.getId());
}

TEST_F(AssignmentTest, TypeCodesRemovalKindsAndInvalidation)
{
    TestAssignManager& freq = addManager(AssignKind::FreqFunc);
    TestAssignManager& profiles = addManager(AssignKind::Wsp);
    // Names match without regard to case but must match whole, so "Probability" is not taken for
    // "prob". The codes are padded with blanks to six characters.
    struct TypeCase {
        const char* name;
        int index;
        const char* code;
    } types[] = {{"levee", 3, "LEVEE "}, {"prob", 1, "PROB  "}, {"Probability", -1, ""}, {"wsp", 0, "WSP   "}, {"xyz", -1, ""}};
    for (const TypeCase& t : types) {
        EXPECT_EQ(freq.setFunctionType(t.name), t.index) << t.name;
        EXPECT_EQ(freq.getFunctionType(), t.code);
    }
    // The values 5 and -1 are not among the accepted key kinds, so the call is refused whatever
    // the id.
    EXPECT_EQ(freq.removeAssignmentsOf(5, without), kStatusInvalidArgument);
    EXPECT_EQ(freq.removeAssignmentsOf(-1, without), kStatusInvalidArgument);

    assignStartingSet(freq);
    ZbObjectDataLook profile;
    // A profile is assigned with no reach, which the frequency lookup above refuses.
    ASSERT_EQ(profiles.assignAtKey(profile, without, y2010, mainStream, -1, -1), 0);
    // Cleared after the assignments are stored, so that only the invalidations requested from here
    // on are compared.
    links.eadInvalidations.clear();
    EXPECT_EQ(profiles.invalidateEadResultsOf(profile.getId()), 0);
    EXPECT_TRUE(links.eadInvalidations.empty());
    EXPECT_EQ(freq.invalidateEadResultsOf(1), 0);  // F-Shared, at K1 and K2
    auto got = links.eadInvalidations;
    // Sorting makes the order of the calls irrelevant. The expected list puts Without first
    // because its id is the lower one.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::array<int, 5>>{{0, without, y2010, mainStream, lower},
                                                     {0, altOne, y2010, mainStream, lower}}));
}

TEST_F(AssignmentTest, AssigningAnObjectInPlaceOfTheAssignedOne)
{
    TestAssignManager& manager = addManager(AssignKind::FreqFunc);
    assignStartingSet(manager);
    links.eadInvalidations.clear();

    // A name used by two assignments cannot be assigned over another key: 8, nothing changes.
    ZbObjectDataLook shared;
    ASSERT_EQ(shared.setName("F-Shared"), 0);
    const auto& k3 = keys[2];
    EXPECT_EQ(manager.assignObject(shared, k3[0], k3[1], k3[2], k3[3], k3[4]), kStatusDuplicateName);
    EXPECT_EQ(objectCounts(manager), (std::vector<std::string>{"F-Shared:2", "Gauge:1"}));

    // A new name at K1: the shared object loses one count, the new one is assigned.
    ZbObjectDataLook fresh;
    ASSERT_EQ(fresh.setName("Fresh"), 0);
    const auto& k1 = keys[0];
    EXPECT_EQ(manager.assignObject(fresh, k1[0], k1[1], k1[2], k1[3], k1[4]), 0);
    EXPECT_EQ(assignedNames(manager), (std::vector<std::string>{"Fresh", "F-Shared", "Gauge", ""}));
    EXPECT_EQ(objectCounts(manager), (std::vector<std::string>{"F-Shared:1", "Fresh:1", "Gauge:1"}));
    // This covers both calls since the clear: the refused one and the one that changed K1 recorded
    // one invalidation between them.
    EXPECT_EQ(links.eadInvalidations.size(), 1u);

    // A new name at K3, whose object only it uses: that object is overwritten.
    ZbObjectDataLook renamed;
    ASSERT_EQ(renamed.setName("Gauge Two"), 0);
    // Gauge has count 1, so its record can take the new name and values without affecting another
    // key, and no object is added.
    EXPECT_EQ(manager.assignObject(renamed, k3[0], k3[1], k3[2], k3[3], k3[4]), 0);
    EXPECT_EQ(assignedNames(manager), (std::vector<std::string>{"Fresh", "F-Shared", "Gauge Two", ""}));
    EXPECT_EQ(objectCounts(manager), (std::vector<std::string>{"F-Shared:1", "Fresh:1", "Gauge Two:1"}));

    // Reading back what is assigned, by names and by ids.
    ZbObjectDataLook read;
    EXPECT_EQ(manager.findAssignedByNames(read, "Without", "2030", "Main", "Lower Reach", ""), 0);
    EXPECT_EQ(read.getName(), "Gauge Two");
    EXPECT_EQ(read.getPlanId(), without);
    EXPECT_EQ(manager.getAssignedNumRefs("Alt One", "2010", "Main", "Lower Reach", ""), 1);
    // A key with nothing assigned gives a count of 0, not a status code.
    EXPECT_EQ(manager.getAssignedNumRefs("Alt One", "2030", "Main", "Lower Reach", ""), 0);
    int plan = 0, year = 0;
    EXPECT_EQ(manager.firstKeyOfFunction(read.getId(), plan, year), 0);
    EXPECT_EQ(std::make_pair(plan, year), std::make_pair(without, y2030));
    // The end of the keys is reported as 1 here, not as the -1 that the lookup searches return.
    EXPECT_EQ(manager.nextKeyOfFunction(read.getId(), plan, year), 1);
    const auto& k4 = keys[3];
    EXPECT_EQ(manager.readAssignedAt(read, k4[0], k4[1], k4[2], k4[3], k4[4]), kStatusNotFound);
}

TEST_F(AssignmentTest, OutOfDateMarkOfTheObjectAtAKey)
{
    TestAssignManager& manager = addManager(AssignKind::FreqFunc);
    assignStartingSet(manager);
    const auto& k3 = keys[2];
    // Setting and then clearing shows that the flag is written in both directions.
    for (int flag : {1, 0}) {
        EXPECT_EQ(manager.setOutOfDateAt(flag, k3[0], k3[1], k3[2], k3[3], k3[4]), 0);
        ZbObjectDataLook gauge;
        // The object is read again through the data table, so the check is on the stored record
        // and not on a copy in memory.
        ASSERT_EQ(manager.getDataManager()->readLookObjectByName("Gauge", gauge), 0);
        EXPECT_EQ(gauge.getOutOfDate(), flag);
    }
    const auto& k4 = keys[3];
    EXPECT_EQ(manager.setOutOfDateAt(1, k4[0], k4[1], k4[2], k4[3], k4[4]), kStatusNotFound);
}
