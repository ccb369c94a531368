/*
 * Builds a small study on disk for each test and takes it down again. Setup initialises the
 * database engine, installs the recording links as the study links, and creates the next-id table
 * and then the five lists, handing each to the links as a raw pointer while the fixture keeps
 * ownership. A test then adds assignment managers by kind and plans, years, streams, reaches and
 * categories by name or number, working with the ids these return. Results are checked either in
 * the tables themselves, through the static readers, or in the vectors where the links note each
 * request. Tables must go before the engine context they were opened in.
 */
#pragma once
// A small study for the plan, year, stream, reach, category and assignment tests: the five
// lists, the next-id table, and assignment managers over test data tables, all created in a
// fresh folder, with the study links of a test (recording what the links are asked to do).

#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "DbfFileZbAssignedManager.h"
#include "LookupTables.h"
#include "NextIdMgr.h"
#include "PlanList.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StudyListLinks.h"
#include "YearList.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace assigntest {

// Filter of every named tag below: a record marked deleted has no entry in the index, so a search
// or walk through a tag passes it by, although it still sits in the table.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// A data table of assignable objects at one level: the common columns, the key columns of
// the level and the count.
inline std::vector<DbfFieldDefinition> dataFields(char level)
{
    // These eleven columns are common to all levels. ID_PLAN is among them because even the
    // shallowest key has a plan; the other key columns follow by level.
    std::vector<DbfFieldDefinition> fields = {
        {"ID_FUNC", 'N', 10, 0, 0, "ID                  ", 0},
        {"NM_FUNC", 'C', 32, 0, 0, "NAME                ", 0},
        {"DE_FUNC", 'C', 64, 0, 0, "DESC                ", 0},
        {"ORDR_FUNC", 'N', 10, 0, 0, "SORT                ", 0},
        {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
        {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
        {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
        {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
        {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
        {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
        {"ID_PLAN", 'N', 10, 0, 0, "PLAN ID             ", 0},
    };
    // Level 'E' is no step of the ladder below: its key is plan and reach alone, without year,
    // stream or category, and it has no NUM_REF column. It returns early with its own closing
    // entry, 13 entries in all.
    if (level == 'E') {
        fields.push_back({"ID_IMPAREA", 'N', 10, 0, 0, "REACH ID            ", 0});
        fields.push_back({"", 0, 0, 0, 0, "", 0});
        return fields;
    }
    // From here each deeper level keeps the key columns of the one above and adds its own: 'Y' has
    // the year, 'S' also the stream, 'R' also the reach, 'C' also the category. A 'C' table thus
    // has 11 + 4 key columns, NUM_REF and the closing entry, 17 entries; a 'Y' table has 14.
    if (level != 'P') fields.push_back({"ID_YEAR", 'N', 10, 0, 0, "YEAR ID             ", 0});
    if (level == 'S' || level == 'R' || level == 'C')
        fields.push_back({"ID_STREAM", 'N', 10, 0, 0, "STREAM ID           ", 0});
    if (level == 'R' || level == 'C') fields.push_back({"ID_IMPAREA", 'N', 10, 0, 0, "REACH ID            ", 0});
    if (level == 'C') fields.push_back({"ID_CATEGRY", 'N', 10, 0, 0, "CATEGORY ID         ", 0});
    fields.push_back({"NUM_REF", 'N', 4, 0, 0, "NUM REFS            ", 0});
    // The blank entry closes the list and is counted in its size, so code that walks the vector
    // must stop at the empty name.
    fields.push_back({"", 0, 0, 0, 0, "", 0});
    return fields;
}

// One list serves all levels, since the expressions use only columns that every level has. A tag
// over a key column such as ID_YEAR would not fit the tables that lack it.
inline const std::vector<DbfTagDefinition>& dataTags()
{
    // STR pads a number to a fixed width, so that text order equals number order: 9 becomes nine
    // blanks and a 9, and sorts before 10. UPPER makes the name order ignore case, and the last
    // two tags group by SORT_CLASS before they order by id or name.
    static const std::vector<DbfTagDefinition> tags = {
        {"ID_TAG", "STR(ID_FUNC,10,0)", kNotDeleted, 20, 0, "ID                  "},
        {"NAME_TAG", "UPPER(NM_FUNC)", kNotDeleted, 20, 0, "NAME                "},
        {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
        {"SORT_TAG", "STR(ORDR_FUNC,10,0)", kNotDeleted, 0, 0, "SORT                "},
        {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_FUNC,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
        {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_FUNC)", kNotDeleted, 0, 0, "NAME SORT           "},
        {"", "", "", 0, 0, ""},
    };
    return tags;
}

// A data table whose columns depend on a level known only at run time, which is why each object
// holds its own field list instead of sharing a static one as the tags do.
class TestDataTable : public DbfFileZbDataLookManager {
public:
    TestDataTable(char level, const std::string& folder, const std::string& name) : m_fields(dataFields(level))
    {
        set(folder, name);
        setLevel(level);
        // Reads m_fields, which the initializer list has already filled. The class is named in the
        // call because a virtual call made in a constructor stops at this class anyway; an
        // override further down would not run.
        TestDataTable::defineStructure();
        TestDataTable::bindFields();
    }
    void defineStructure() override
    {
        defineFields(static_cast<int>(m_fields.size()), m_fields.data());
        defineTags(static_cast<int>(dataTags().size()), dataTags().data());
    }

private:
    std::vector<DbfFieldDefinition> m_fields;
};

// An assignment manager whose save carries the decision out the way the kinds do.
class TestAssignManager : public DbfFileZbAssignedManager {
public:
    // Takes over the lookup table. Its folder and name have to be set before the pointer is moved
    // into setTables, as it is null afterwards; the data table receives its own in its
    // constructor.
    TestAssignManager(char level, std::unique_ptr<DbfFileZbLookupManager> lookup, const std::string& folder,
                      const std::string& dataName, const std::string& lookupName)
    {
        auto data = std::make_unique<TestDataTable>(level, folder, dataName);
        lookup->set(folder, lookupName);
        setTables(std::move(data), std::move(lookup));
        setLevel(level);
    }
    // A change at a key marks its result, as the function kinds' managers do.
    bool marksResults() const override { return true; }
    // prepareSave decides what is to happen at the key and storeBySaveFlags carries it out, so the
    // two must run in this order on the same object.
    int saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId, int yearId, int streamId,
                  int reachId, int categoryId) override
    {
        const int rc = prepareSave(object, appendAllowed, secondFlag, planId, yearId, streamId, reachId, categoryId);
        // A refused append counts as a normal outcome: the caller gets 0 though nothing was stored
        // here. A test that needs to know must look at the tables. Any other nonzero status is
        // passed on unchanged.
        if (rc == kStatusAppendNotAllowed) return 0;
        if (rc != 0) return rc;
        return storeBySaveFlags(object);
    }
    int saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag, std::string_view plan,
                    std::string_view year, std::string_view stream, std::string_view reach,
                    std::string_view category) override
    {
        // The names are turned into the manager's current key, whose parts 0 to 4 are then read
        // back in the order plan, year, stream, reach, category and saved by id.
        setKeyFromNames(plan, year, stream, reach, category);
        return saveByIds(object, appendAllowed, secondFlag, getKeyId(0), getKeyId(1), getKeyId(2), getKeyId(3),
                         getKeyId(4));
    }
    // Creates the data table first and the lookup table only if that succeeded; the first nonzero
    // status is returned.
    int create()
    {
        int rc = getDataManager()->create();
        if (rc == 0) rc = getLookupManager()->create();
        // Binding comes after creation because it needs the fields of an open table. The handles
        // it sets are the ones lookupRecords reads the key ids through. A failure here shows as a
        // test failure, not in the returned status.
        EXPECT_EQ(getLookupManager()->bindKeyFieldPointers(getLevel()), 0);
        return rc;
    }
};

// The links of the test study: its lists and managers, and a record of what it was asked.
class TestLinks : public StudyListLinks {
public:
    PlanList* planList() override { return plans; }
    YearList* yearList() override { return years; }
    StreamList* streamList() override { return streams; }
    DamageReachList* reachList() override { return reaches; }
    DamageCategoryList* categoryList() override { return categories; }
    NextIdMgr* nextIdManager() override { return nextIds; }
    DbfFileZbAssignedManager* assignManager(AssignKind kind) override
    {
        // Looked up with find, because operator[] would insert a null manager for a kind the test
        // never added. Such a kind answers null.
        auto it = managers.find(kind);
        return it == managers.end() ? nullptr : it->second;
    }
    std::vector<AssignKind> assignKindsHolding(std::span<const AssignKind> tested, int id, std::string_view description,
                                               std::span<const AssignKind> dataTableKinds) override
    {
        // The leading :: is essential: without it the name would resolve to this member, which
        // would call itself without end. The same holds for removeAssignmentsFrom.
        return ::assignKindsHolding(tested, id, description, dataTableKinds);
    }
    int removeAssignmentsFrom(std::span<const AssignKind> order, const std::vector<AssignKind>& holders, StudyList key,
                              int id, DeleteSteps& steps) override
    {
        return ::removeAssignmentsFrom(order, holders, key, id, steps);
    }
    int invalidateReachStageDamage(int reachId) override
    {
        // Without a manager for aggregated damage functions there is nothing to invalidate, and
        // the answer is 0.
        DbfFileZbAssignedManager* stageDamage = assignManager(AssignKind::AggDamgFunc);
        return stageDamage ? stageDamage->invalidateReach(reachId) : 0;
    }
    int setWithoutPlanId(int planId) override
    {
        // The id is noted even when no plan list is installed. With a list, a failed mark fails
        // the test, while the caller still gets 0.
        withoutPlanId = planId;
        if (plans) {
            EXPECT_EQ(plans->markWithoutPlan(planId), 0);
        }
        return 0;
    }
    double priceIndex() override { return studyPriceIndex; }
    int baseModuleId() override { return 1; }
    int assignModuleByIds(int moduleId, int planId, int yearId) override
    {
        moduleAssignments.emplace_back(moduleId, planId, yearId);
        return 0;
    }
    int assignModuleAtEvery(int moduleId, std::span<const int> planIds, std::span<const int> yearIds,
                            std::vector<std::pair<int, int>>& made) override
    {
        // Covers each pairing of plan and year, plan by plan: plans {1, 2} with years {5, 6} give
        // (1,5), (1,6), (2,5), (2,6). The pairs are appended to what the caller already has in
        // made, the list takeBackModuleAssignments undoes from.
        for (int planId : planIds)
            for (int yearId : yearIds) {
                static_cast<void>(assignModuleByIds(moduleId, planId, yearId));
                made.emplace_back(planId, yearId);
            }
        return 0;
    }
    int takeBackModuleAssignments(int moduleId, const std::vector<std::pair<int, int>>& made) override
    {
        // Removes by value, so every recorded triple equal to module, plan and year goes,
        // including one noted before the call being undone.
        for (const auto& [planId, yearId] : made)
            std::erase(moduleAssignments, std::tuple<int, int, int>{moduleId, planId, yearId});
        return 0;
    }
    int setEadResultValidity(int flag, int planId, int yearId, int streamId, int reachId) override
    {
        // Noted before the status is answered, so a mark told to fail through eadMarkFailure is
        // still in the list. The two marks of stage-damage functions below work the same way.
        eadInvalidations.push_back({flag, planId, yearId, streamId, reachId});
        return eadMarkFailure;
    }
    int setAggDamgFuncValidityAt(int value, int planId, int yearId, int streamId, int reachId,
                                 int categoryId) override
    {
        stageDamageInvalidations.push_back({value, planId, yearId, streamId, reachId, categoryId});
        return stageDamageMarkFailure;
    }
    int markComputedStageDamageOutOfDate(int planId, int yearId, int streamId, int reachId) override
    {
        computedStageDamageMarks.push_back({planId, yearId, streamId, reachId});
        return computedStageDamageMarkFailure;
    }
    std::vector<StructurePlace> structurePlaces(const std::vector<int>& streamIds) override
    {
        // Counted ahead of the choice of source, so reads answered by placesSource are included.
        // Without that function, the places on the asked streams come back in their stored order,
        // and an empty list of streams yields none.
        ++structurePlaceReads;
        if (placesSource) return placesSource(streamIds);
        std::vector<StructurePlace> found;
        for (const StructurePlace& place : structures)
            if (std::find(streamIds.begin(), streamIds.end(), place.streamId) != streamIds.end()) found.push_back(place);
        return found;
    }
    // Only the presence of the key counts; the mapped value is not looked at, so a stream entered
    // with the value 0 still has structures.
    bool structuresOnStream(int streamId) override { return streamsWithStructures.count(streamId) > 0; }
    int deleteStructuresOfStream(int streamId, RemovalCount* /*count*/) override
    {
        // After this structuresOnStream answers false for the stream. The stream is noted as
        // deleted even if it had no entry, and the removal count is left untouched.
        streamsWithStructures.erase(streamId);
        deletedStructureStreams.push_back(streamId);
        return 0;
    }
    void trace(const std::string& line) override { traceLines.push_back(line); }

    PlanList* plans = nullptr;
    YearList* years = nullptr;
    StreamList* streams = nullptr;
    DamageReachList* reaches = nullptr;
    DamageCategoryList* categories = nullptr;
    NextIdMgr* nextIds = nullptr;
    // Not owned: the fixture's own vector of managers keeps these objects alive.
    std::map<AssignKind, DbfFileZbAssignedManager*> managers;
    double studyPriceIndex = -901.0;
    int withoutPlanId = -1;
    std::vector<std::tuple<int, int, int>> moduleAssignments;
    // Each entry holds flag, plan, year, stream and reach, in that order.
    std::vector<std::array<int, 5>> eadInvalidations;
    // The status every mark of an expected-annual-damage result answers (0: marked).
    int eadMarkFailure = 0;
    std::vector<std::array<int, 6>> stageDamageInvalidations;
    // The status every mark of an aggregated function answers (0: marked).
    int stageDamageMarkFailure = 0;
    // The plan, year, stream and reach of each mark of the functions the stage-damage engine computed,
    // and the status each answers (0: marked).
    std::vector<std::array<int, 4>> computedStageDamageMarks;
    int computedStageDamageMarkFailure = 0;
    std::map<int, int> streamsWithStructures;
    std::vector<int> deletedStructureStreams;
    std::vector<std::string> traceLines;
    // What decides the reach of each structure of the test study, and how often a store read them;
    // a study with a structure table reads them from it instead.
    std::vector<StructurePlace> structures;
    std::function<std::vector<StructurePlace>(const std::vector<int>&)> placesSource;
    int structurePlaceReads = 0;
};

// A study folder with the next-id table and the five lists created and installed.
class StudyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        DbfFileManager::setEngineContext(&code);
        // The links installed before are kept so that TearDown can put them back; otherwise the
        // study links would point into a destroyed fixture.
        previousLinks = setStudyLinks(&links);
        nextIds = std::make_unique<NextIdMgr>();
        nextIds->set(folder.str(), NextIdMgr::kTableName);
        ASSERT_EQ(nextIds->create(), 0);
        // As a study does after reading a new NextId table: every counter 0.
        for (int i = 0; i < NextIdMgr::kCounterCount; ++i) nextIds->setCounter(static_cast<NextIdCounter>(i), 0);
        nextIds->setWriteThrough(1);
        // Set before the first list is made, so the next-id table can already be reached through
        // the links when lists are created and filled.
        links.nextIds = nextIds.get();
        // The stream list comes before the reach list, whose stream filter relates to it.
        streams = makeList<StreamList>(StreamList::kTableName);
        links.streams = streams.get();
        plans = makeList<PlanList>(PlanList::kTableName);
        links.plans = plans.get();
        years = makeList<YearList>(YearList::kTableName);
        links.years = years.get();
        categories = makeList<DamageCategoryList>(DamageCategoryList::kTableName);
        links.categories = categories.get();
        reaches = makeList<DamageReachList>(DamageReachList::kTableName);
        links.reaches = reaches.get();
    }
    void TearDown() override
    {
        // The raw pointers go before the managers they point to. The tables follow in roughly the
        // reverse of their creation, the reach list ahead of the stream list it relates to, and
        // only then are the links, the context and the engine released.
        links.managers.clear();
        managers.clear();
        reaches.reset();
        categories.reset();
        years.reset();
        plans.reset();
        streams.reset();
        nextIds.reset();
        setStudyLinks(previousLinks);
        DbfFileManager::setEngineContext(nullptr);
        EXPECT_EQ(code4initUndo(&code), 0);
    }

    template <class List>
    std::unique_ptr<List> makeList(const char* name)
    {
        // Folder and name must be set before create, which makes the table there. A failed create
        // is reported but does not stop the test, so the list is returned in either case.
        auto list = std::make_unique<List>();
        list->set(folder.str(), name);
        EXPECT_EQ(list->create(), 0) << name;
        return list;
    }

    // An assignment manager of a kind over a test data table and the kind's lookup table.
    TestAssignManager& addManager(AssignKind kind)
    {
        std::unique_ptr<DbfFileZbLookupManager> lookup;
        // The level of the kinds keyed down to the reach: frequency functions, rating curves,
        // levees and EAD results. The cases for modules, profiles and aggregated functions replace
        // it.
        char level = 'R';
        std::string name;
        switch (kind) {
        case AssignKind::StructureModule: lookup = std::make_unique<StructureModuleLookup>(); level = 'Y'; name = "Sgrp"; break;
        case AssignKind::Wsp: lookup = std::make_unique<WspLookup>(); level = 'S'; name = "Wsp"; break;
        case AssignKind::FreqFunc: lookup = std::make_unique<FrequencyFunctionLookup>(); name = "Prob"; break;
        case AssignKind::RatingCurve: lookup = std::make_unique<RatingCurveLookup>(); name = "Rat"; break;
        case AssignKind::Levee: lookup = std::make_unique<LeveeLookup>(); name = "Lev"; break;
        case AssignKind::AggDamgFunc: lookup = std::make_unique<AggDamgFuncLookup>(); level = 'C'; name = "Sdmg"; break;
        case AssignKind::EadResult: lookup = std::make_unique<EadResultLookup>(); name = "Ead"; break;
        }
        // Both tables take their names from the kind: Wsp gives WspData and WspLook, so managers
        // of different kinds share the folder without clashing.
        auto manager = std::make_unique<TestAssignManager>(level, std::move(lookup), folder.str(), name + "Data",
                                                           name + "Look");
        EXPECT_EQ(manager->create(), 0);
        // Taken before the pointer is moved. The object stays where it is on the heap, so the
        // reference remains valid when the vector grows, until TearDown clears it.
        TestAssignManager& ref = *manager;
        links.managers[kind] = manager.get();
        managers.push_back(std::move(manager));
        return ref;
    }

    int addPlan(const char* name)
    {
        Plan plan;
        EXPECT_EQ(plan.setName(name), 0);
        EXPECT_EQ(plans->append(plan), 0) << name;
        // Read after the append, which is what gives the new plan its id; the other add helpers
        // rely on this too.
        return plan.getId();
    }
    int addYear(int number)
    {
        Year year(number);
        EXPECT_EQ(years->append(year), 0) << number;
        return year.getId();
    }
    int addStream(const char* name)
    {
        Stream stream;
        EXPECT_EQ(stream.setName(name), 0);
        EXPECT_EQ(streams->append(stream), 0) << name;
        return stream.getId();
    }
    // The stream id is one returned by addStream. With the default stations two reaches of one
    // stream both span 0 to 10, so a test that needs them apart passes its own.
    int addReach(const char* name, int streamId, double begin = 0.0, double index = 5.0, double end = 10.0,
                 int bank = DamageReach::kBothBanks)
    {
        DamageReach reach;
        EXPECT_EQ(reach.setName(name), 0);
        EXPECT_EQ(reach.setStreamId(streamId), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kBeginning, begin), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kIndex, index), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kEnding, end), 0);
        reach.setBank(bank);
        EXPECT_EQ(reaches->append(reach), 0) << name;
        return reach.getId();
    }
    int addCategory(const char* name, double factor = -901.0)
    {
        DamageCategory category;
        EXPECT_EQ(category.setName(name), 0);
        EXPECT_EQ(category.setPriceFactor(factor), 0);
        EXPECT_EQ(categories->append(category), 0) << name;
        return category.getId();
    }

    // The key ids of every live lookup record of a manager, read straight from its table.
    static std::vector<std::array<int, 6>> lookupRecords(DbfFileZbAssignedManager& manager)
    {
        std::vector<std::array<int, 6>> rows;
        DbfFileZbLookupManager* lookup = manager.getLookupManager();
        DATA4* table = lookup->getTable();
        // With no tag selected the walk follows record order and no index filter applies, hence
        // the explicit test for deleted records below. The table is left without a selected tag
        // and moved off its earlier record, which matters to code that relies on either.
        d4tagSelect(table, nullptr);
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            if (d4deleted(table)) continue;
            std::array<int, 6> row{-1, -1, -1, -1, -1, -1};
            for (int i = 0; i < 6; ++i) {
                // A key with no bound field in this table keeps its -1, so rows of all levels have
                // the same six places.
                if (FIELD4* f = lookup->getKeyFieldHandle(static_cast<DbfFileZbLookupManager::KeyField>(i)))
                    row[static_cast<std::size_t>(i)] = static_cast<int>(f4long(f));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Count and name of the object of an id (count -1 when it is not in the table).
    static std::pair<int, std::string> objectOf(DbfFileZbAssignedManager& manager, int id)
    {
        ZbObjectDataLook object;
        // The count -1 sets a missing object apart from a stored one with no references, whose
        // count is 0.
        if (manager.getDataManager()->readLookObjectById(id, object) != 0) return {-1, ""};
        std::string name = object.getName();
        // Trims the padding of the fixed-width name: "Base  " ends at index 3 and is cut from 4.
        // For an all-blank name the search gives npos, npos + 1 wraps to 0, and the result is
        // empty.
        name.erase(name.find_last_not_of(' ') + 1);
        return {object.getNumRefs(), name};
    }

    // Members are destroyed in reverse order, so the folder declared first outlasts every table
    // object created in it.
    dbftest::TempFolder folder;
    CODE4 code;
    RecordingHost host;
    // Declared after host because it is initialised with it, and so is also destroyed before it.
    ScopedHost scopedHost{host};
    TestLinks links;
    StudyLinks* previousLinks = nullptr;
    std::unique_ptr<NextIdMgr> nextIds;
    std::unique_ptr<PlanList> plans;
    std::unique_ptr<YearList> years;
    std::unique_ptr<StreamList> streams;
    std::unique_ptr<DamageReachList> reaches;
    std::unique_ptr<DamageCategoryList> categories;
    std::vector<std::unique_ptr<TestAssignManager>> managers;
};

}  // namespace assigntest
