// A store that the disk refuses, or that the process dies in, at any of its writes leaves the
// study as it was, or leaves what it changed with the results computed from it out of date:
// never a changed object under results shown current. A store that did not reach the study is not
// told as stored. Each walk repeats the store into a fresh copy of the study, the n-th write
// refused or the process killed at it, for n = 1, 2, ... until the store makes fewer writes.

#include "DamageFunction.h"
#include "DamagedFiles.h"
#include "DamageFunctionList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "SidImport.h"
#include "Structure.h"
#include "StructureList.h"
#include "TextUtil.h"
#include "import_study_fixture.h"
#include "killed_at_write.h"
#include "refused_writes.h"
#include "mill_creek_study.h"
#include "test_wsp_import_study.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;
using importtest::ImportRun;
using importtest::ImportStudy;
using importtest::OpenedStudy;
using importtest::line;
using millcreek::kStream;
using millcreek::kStudy;


// The x and y values of a table, row after row.
std::vector<double> tableValues(const UncertainPairedData& table)
{
    std::vector<double> values;
    for (int r = 0; r < table.getNumRows(); ++r) {
        values.push_back(table.getXValues()[r]);
        values.push_back(table.getYValues()[r]);
    }
    return values;
}

// The stage-damage function of Without 2080 at the upper reach; empty tables when it does not read.
AggregateDamageFunction upperFunction(Study& study)
{
    AggregateDamageFunction function;
    if (study.mp_theAggDamageAssignedManager->readAssignedByNames(function, "Without", "2080", kStream, "Upper",
                                                                   "Residential") != 0)
        function.clear();
    return function;
}

std::optional<Structure> structureNamed(Study& study, const std::string& name)
{
    int recordNo = -1;
    Structure structure;
    if (study.mp_structureList->findRecordByName(name, recordNo) != 0 ||
        study.mp_structureList->readStructureAt(recordNo, structure) != 0)
        return std::nullopt;
    return structure;
}

// Whether every structure of the study names an occupancy type the study holds.
bool everyStructureHasItsOccupancyType(Study& study)
{
    StructureList& structures = *study.mp_structureList;
    structures.clearFilters();
    Structure structure;
    DamageFunction type;
    bool all = true;
    for (int rc = structures.goFirst(); rc == 0; rc = structures.goNext()) {
        if (structures.readCurrentStructure(structure) != 0) continue;
        const bool held =
            study.mp_damageFunctionList->readDamageFunctionById(structure.getOccupancyTypeId(), type) == 0;
        EXPECT_TRUE(held) << "the structure " << structure.getName() << " names the occupancy type "
                          << structure.getOccupancyTypeId() << ", which the study does not hold";
        all = all && held;
    }
    return all;
}

// The date a structure's file gives it, which its store keeps.
const std::string kFileDate = "Tue Feb 03 09:00:00 2015";

// One store into the computed study: its keyword text (or, for the structure inventory import, the
// inventory file), whether a study holds what it held before (read from the computed study first),
// what it holds when it holds the store (none: not checked), and the results the store makes out
// of date.
struct StoreCase {
    std::string text;
    std::function<bool(Study&)> holdsOld;
    std::set<std::string> outOfDate;
    std::function<bool(Study&)> holdsNew = {};
    bool inventory = false;
};

enum class Store {
    StageDamageFunction,
    StructureMoved,
    StructureDated,
    StructureAdded,
    Inventory,
    OccupancyType,
    FrequencyFunction,
    RatingCurve,
    Levee,
    FunctionAssigned
};

// Whether the function assigned at each key of the lower reach (plan and year) reads as read()
// gives it: false when one does not read.
template <class Function, class Manager>
bool everyKeyReads(Manager& manager, const std::vector<std::pair<std::string, std::string>>& keys,
                   const std::function<bool(const Function&)>& read)
{
    for (const auto& [plan, year] : keys) {
        Function function;
        if (manager.readAssignedByNames(function, plan, year, kStream, "Lower", "") != 0 || !read(function)) return false;
    }
    return true;
}

class StoreWritePoints : public millcreek::ComputedStudyTest, public ::testing::WithParamInterface<Store> {
protected:
    void SetUp() override
    {
        millcreek::ComputedStudyTest::SetUp();
        m_host.setDefaultAnswer(1);
        m_previous = fs::current_path();
        fs::current_path(m_folder.path());
        m_case = storeCase(GetParam());
        testsupport::writeFile(m_input, m_case.text);
    }
    void TearDown() override { fs::current_path(m_previous); }

    static StoreCase storeCase(Store store)
    {
        std::vector<double> oldStructure, oldTotal, oldDamages;
        {
            OpenedStudy computed(s_computed, kStudy);
            Study& study = computed.study();
            const AggregateDamageFunction function = upperFunction(study);
            oldStructure = tableValues(*function.getComponentTable(AggregateDamageFunction::kStructure));
            oldTotal = tableValues(*function.getComponentTable(AggregateDamageFunction::kTotal));
            DamageFunction type;
            EXPECT_EQ(study.mp_damageFunctionList->readByName("RES", type), 0);
            oldDamages = tableValues(*type.getComponentTable(DamageFunction::kStructure));
        }
        EXPECT_FALSE(oldTotal.empty());
        EXPECT_FALSE(oldDamages.empty());
        const std::set<std::string> bothReaches =
            millcreek::both(millcreek::everyResultOf("Lower"), millcreek::everyResultOf("Upper"));
        switch (store) {
        case Store::StageDamageFunction:
            // Its structure and total damages change, so two memos of its record.
            return {line({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}) +
                        line({"Typed upper 2080", "Without", "2080", kStream, "Upper", "Residential", "Typed"}) +
                        line({"", "SStage", "108", "110", "112", "114"}) + line({"", "S", "0", "8", "40", "150"}) +
                        line({"", "SN", "0", "1", "4", "15"}) + line({"", "TStage", "108", "110", "112", "114"}) +
                        line({"", "T", "0", "10", "50", "200"}) + line({"", "TN", "0", "1", "5", "20"}),
                    [=](Study& study) {
                        const AggregateDamageFunction function = upperFunction(study);
                        return tableValues(*function.getComponentTable(AggregateDamageFunction::kStructure)) ==
                                   oldStructure &&
                               tableValues(*function.getComponentTable(AggregateDamageFunction::kTotal)) == oldTotal;
                    },
                    {"Without 2080 Upper", "Without Upper"}};
        case Store::StructureMoved:
            // From the lower reach to the upper: the functions of both count it.
            return {line({"Struc_Name", "Struc_Desc", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val",
                          "1F_Stage"}) +
                        line({"M06", "Lower house 6", "Residential", kStream, "RES", "4600", "130", "109.0"}),
                    [](Study& study) {
                        const std::optional<Structure> structure = structureNamed(study, "M06");
                        return structure && structure->getStation() == 3600.0;
                    },
                    bothReaches};
        case Store::StructureDated:
            // Moved as above, with the date of its file: its one write carries that date.
            return {line({"Struc_Name", "Struc_Desc", "Date", "Cat_Name", "Stream_Name", "Occ_Name", "Station",
                          "Struc_Val", "1F_Stage"}) +
                        line({"M06", "Lower house 6", kFileDate, "Residential", kStream, "RES", "4600", "130",
                              "109.0"}),
                    [](Study& study) {
                        const std::optional<Structure> structure = structureNamed(study, "M06");
                        return structure && structure->getStation() == 3600.0 && structure->getDate() != kFileDate;
                    },
                    bothReaches,
                    [](Study& study) {
                        const std::optional<Structure> structure = structureNamed(study, "M06");
                        return structure && structure->getStation() == 4600.0 && structure->getDate() == kFileDate;
                    }};
        case Store::StructureAdded:
            // A new house in the upper reach, with the date of its file.
            return {line({"Struc_Name", "Struc_Desc", "Date", "Cat_Name", "Stream_Name", "Occ_Name", "Station",
                          "Struc_Val", "1F_Stage"}) +
                        line({"M13", "Upper house 13", kFileDate, "Residential", kStream, "RES", "4600", "130",
                              "109.0"}),
                    [](Study& study) { return !structureNamed(study, "M13").has_value(); },
                    millcreek::everyResultOf("Upper"),
                    [](Study& study) {
                        const std::optional<Structure> structure = structureNamed(study, "M13");
                        return structure && structure->getStation() == 4600.0 && structure->getDate() == kFileDate;
                    }};
        case Store::Inventory: {
            // A house of the upper reach in a category and an occupancy type (for its three function
            // codes) that the import adds, with the depth-damage functions of those codes.
            using importtest::Columns;
            const std::vector<std::string> lines = {
                Columns("DC").put(9, "Resident").put(33, "Homes of the inventory").str(),
                Columns("DF").put(6, "S01").put(16, "3").str(),
                Columns("DP").put(3, "-1").put(9, "0").put(17, "2").str(),
                Columns("PC").put(3, "0").put(9, "10").put(17, "40").str(),
                Columns("DF").put(6, "C01").put(16, "2").str(),
                Columns("DP").put(3, "0").put(9, "2").str(),
                Columns("PC").put(3, "0").put(9, "30").str(),
                Columns("SL").put(3, "Upper").put(9, "N01").put(43, "110.5").str(),
                Columns("SD").put(9, "N01").put(17, "Resident").put(25, "S01").put(28, "90").put(33, "C01").put(
                                    41, "O01").put(49, "1 Mill Rd").str(),
                Columns("SO").put(65, "4600").str(),
            };
            std::string file;
            for (const std::string& l : lines) file += l + "\n";
            return {file,
                    [](Study& study) { return !structureNamed(study, "N01").has_value(); },
                    {},
                    [](Study& study) {
                        const std::optional<Structure> structure = structureNamed(study, "N01");
                        DamageFunction type;
                        return structure && structure->getStation() == 4600.0 &&
                               study.mp_damageFunctionList->readDamageFunctionById(structure->getOccupancyTypeId(),
                                                                                   type) == 0 &&
                               trimmedBlanks(type.getName()) == "S01_C01_O01";
                    },
                    true};
        }
        case Store::OccupancyType:
            // The type of every structure, with other structure damages.
            return {line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"}) +
                        line({"RES", "One story home, no basement", "Residential", "Stage", "-1", "0", "1", "2", "4",
                              "6", "8"}) +
                        line({"RES", "", "", "S", "0", "12", "27", "37", "47", "52", "57"}) +
                        line({"RES", "", "", "SN", "0", "2", "4", "5", "6", "6", "6"}),
                    [=](Study& study) {
                        DamageFunction type;
                        return study.mp_damageFunctionList->readByName("RES", type) == 0 &&
                               tableValues(*type.getComponentTable(DamageFunction::kStructure)) == oldDamages;
                    },
                    bothReaches};
        case Store::FrequencyFunction:
            // The function the Without and Levee plans of 2030 share at the lower reach.
            return {line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType", "Desc"}) +
                        line({"Lower 2030", "Without", "2030", kStream, "Lower", "40", "L", "Q", "Changed"}) +
                        line({"", "LP3", "3.1", "0.25", "0"}),
                    [](Study& study) {
                        return everyKeyReads<FrequencyFunction>(
                            *study.mp_theFreqFuncAssignedManager, {{"Without", "2030"}, {"Levee", "2030"}},
                            [](const FrequencyFunction& f) { return f.getLogMean() == 3.0; });
                    },
                    {"Without 2030 Lower", "Levee 2030 Lower", "Without Lower", "Levee Lower"}};
        case Store::RatingCurve:
            // The curve every plan and year share at the lower reach, its stages raised.
            return {line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType", "Desc"}) +
                        line({"Lower rating", "Without", "2030", kStream, "Lower", "N", "Changed"}) +
                        line({"", "Q", "0", "500", "1000", "2000", "3000", "4000", "6000", "8000", "12000", "20000",
                              "30000"}) +
                        line({"", "S", "102.10", "103.42", "104.10", "105.13", "105.97", "106.70", "107.96", "109.06",
                              "110.98", "114.17", "117.49"}) +
                        line({"", "SN", "0", "0.3", "0.3", "0.3", "0.3", "0.3", "0.3", "0.3", "0.3", "0.3", "0.3"}),
                    [](Study& study) {
                        return everyKeyReads<RatingCurve>(
                            *study.mp_theRatingCurveAssignedManager,
                            {{"Without", "2030"}, {"Levee", "2030"}, {"Without", "2080"}, {"Levee", "2080"}},
                            [](const RatingCurve& curve) { return curve.getStageColumn()[1] == 103.32; });
                    },
                    {"Without 2030 Lower", "Levee 2030 Lower", "Without 2080 Lower", "Levee 2080 Lower", "Without Lower",
                     "Levee Lower"}};
        case Store::Levee:
            // The levee of both years of the Levee plan, a foot higher.
            return {line({"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop", "Desc"}) +
                        line({"Lower levee", "Levee", "2030", kStream, "Lower", "108", "Earthen levee"}),
                    [](Study& study) {
                        return everyKeyReads<Levee>(*study.mp_theLeveeAssignedManager,
                                                    {{"Levee", "2030"}, {"Levee", "2080"}},
                                                    [](const Levee& levee) { return levee.getTopOfLevee() == 107.0; });
                    },
                    {"Levee 2030 Lower", "Levee 2080 Lower", "Levee Lower"}};
        case Store::FunctionAssigned:
            // The Levee plan's 2030 lower reach takes the upper reach's frequency function.
            return {line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs"}) +
                        line({"Upper 2030", "Levee", "2030", kStream, "Lower", "ASSIGN"}),
                    [](Study& study) {
                        return everyKeyReads<FrequencyFunction>(
                            *study.mp_theFreqFuncAssignedManager, {{"Levee", "2030"}},
                            [](const FrequencyFunction& f) { return f.getLogMean() == 3.0; });
                    },
                    {"Levee 2030 Lower", "Levee Lower"}};
        }
        return {};
    }

    // Whether the study holds what it held before the store; when not, every result the store
    // makes out of date must be. Either way a stage-damage function marked not valid has its
    // results marked too: the results are marked first.
    bool checkLeft(Study& study) const
    {
        // No structure is left naming an occupancy type that is not stored.
        everyStructureHasItsOccupancyType(study);
        const std::set<std::string> stale = millcreek::resultsOutOfDate(study);
        const std::string functionMark = " Residential";
        for (const std::string& result : stale) {
            if (result.size() <= functionMark.size() ||
                result.compare(result.size() - functionMark.size(), functionMark.size(), functionMark) != 0)
                continue;
            const std::string key = result.substr(0, result.size() - functionMark.size());
            EXPECT_EQ(stale.count(key), 1u) << key << " is shown current over its function marked out of date";
            const std::string plan = key.substr(0, key.find(' '));
            const std::string reach = key.substr(key.rfind(' ') + 1);
            EXPECT_EQ(stale.count(plan + " " + reach), 1u)
                << plan + " " + reach << " is shown current over a function marked out of date";
        }
        if (m_case.holdsOld(study)) return true;
        if (m_case.holdsNew) {
            EXPECT_TRUE(m_case.holdsNew(study)) << "the study holds neither the old nor the new version";
        }
        for (const std::string& result : m_case.outOfDate)
            EXPECT_EQ(stale.count(result), 1u) << result << " is shown current under the changed input";
        return false;
    }

    // Runs the store into the open study (getStudy): the keyword import, or the structure inventory
    // import into the base module of the stream. The run's outcome and its log (or output file).
    ImportRun runStore(const std::string& logName) const
    {
        const fs::path logPath = m_folder.path() / logName;
        if (!m_case.inventory) return importtest::importFile(m_input, logPath);
        ImportRun run;
        {
            SidImport import;
            import.setOutputFile(logPath.string());
            run.outcome = import.import(m_input.string(), kStream, "");
            run.failed = import.getNotStoredCount();
        }
        run.log = importtest::readFile(logPath);
        return run;
    }

    testsupport::TempFolder m_folder{"zebstores"};
    const fs::path m_root = m_folder.path() / "study";
    const fs::path m_input = m_folder.path() / "store.txt";
    StoreCase m_case;
    RecordingHost m_host;
    ScopedHost m_scoped{m_host};
    fs::path m_previous;
};

// The walks cover the import's writes; those of the study's close after it write its indexes,
// which the engine rebuilds from the tables when a study opens.
TEST_P(StoreWritePoints, KilledAtAnyWriteTheStudyHoldsTheOldObjectOrItsResultsOutOfDate)
{
    const int writes = testsupport::forEachKillPoint(
        [&] { millcreek::copyStudy(s_computed, m_root); },
        [&] {
            if (!importtest::openStudyInChild(m_root, kStudy)) return false;
            if (m_case.inventory) {
                SidImport import;
                import.setOutputFile((m_folder.path() / "killed.log").string());
                static_cast<void>(import.import(m_input.string(), kStream, ""));
                return true;
            }
            return importtest::importInChild(m_input, m_folder.path() / "killed.log");
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            OpenedStudy left(m_root, kStudy);
            if (left.opened()) checkLeft(left.study());
        });
    EXPECT_GT(writes, 0);
}

// The refused writes are the import's, its study opened before and closed after.
TEST_P(StoreWritePoints, RefusedAtAnyWriteTheStudyHoldsTheOldObjectNotToldStoredOrItsResultsOutOfDate)
{
    std::optional<OpenedStudy> opened;
    ImportRun run;
    int keptOld = 0;
    const int writes = testsupport::forEachRefusedWrite(
        [&] {
            millcreek::copyStudy(s_computed, m_root);
            // Each run tells the files it could not write, as a program's first run does.
            clearDamagedFiles();
            opened.emplace(m_root, kStudy);
        },
        [&] {
            run = runStore("refused.log");
            return run.outcome;
        },
        [&](int n, int) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
            opened.reset();
            OpenedStudy left(m_root, kStudy);
            if (!left.opened() || !checkLeft(left.study())) return;
            ++keptOld;
            EXPECT_EQ(run.outcome, kStatusRecordIncomplete);
            if (m_case.inventory) {
                // The house is named as not stored, and counted; a failure names the table the disk
                // refused.
                EXPECT_GE(run.failed, 1) << run.log;
                EXPECT_TRUE(run.logHas("Structure N01 was not stored: its occupancy type S01_C01_O01 could not be "
                                       "stored.\n") ||
                            run.logHas("Failure trying to append Structure N01 to file.\n") ||
                            run.logHas("Structure N01 was not stored: the stage-damage functions"))
                    << run.log;
                EXPECT_TRUE(run.logHas(".dbf could not be written: ")) << run.log;
                EXPECT_FALSE(run.logHas("Structure N01 Appended to file.")) << run.log;
                return;
            }
            EXPECT_EQ(run.stored, 0) << run.log;
            EXPECT_EQ(run.failed, 1) << run.log;
        });
    EXPECT_GT(writes, 0);
    EXPECT_GT(keptOld, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreWritePoints,
                         ::testing::Values(Store::StageDamageFunction, Store::StructureMoved, Store::StructureDated,
                                           Store::StructureAdded, Store::Inventory, Store::OccupancyType,
                                           Store::FrequencyFunction, Store::RatingCurve, Store::Levee,
                                           Store::FunctionAssigned),
                         [](const ::testing::TestParamInfo<Store>& store) {
                             switch (store.param) {
                             case Store::StageDamageFunction: return std::string("StageDamageFunction");
                             case Store::StructureMoved: return std::string("StructureMoved");
                             case Store::StructureDated: return std::string("StructureDated");
                             case Store::StructureAdded: return std::string("StructureAdded");
                             case Store::Inventory: return std::string("Inventory");
                             case Store::OccupancyType: return std::string("OccupancyType");
                             case Store::FrequencyFunction: return std::string("FrequencyFunction");
                             case Store::RatingCurve: return std::string("RatingCurve");
                             case Store::Levee: return std::string("Levee");
                             case Store::FunctionAssigned: return std::string("FunctionAssigned");
                             }
                             return std::string();
                         });

// The structure B013 of a small study without results, rewritten (and B014 added) by a keyword
// import whose writes the disk refuses one at a time. When the record is not written the import
// says it was not stored, counts it once and fails; when it is, the record holds its file's date
// (or, without one, the date of its store), written in the structure's one write: a record with
// a date makes no more writes than one without.
TEST(RefusedStructureStore, AStructureWhoseWriteIsRefusedIsToldAsNotStoredOnceAndAStoredOneHoldsItsFilesDate)
{
    const testsupport::TempFolder base("zebrewrite");
    const std::string key = importtest::structureKey();
    std::map<std::string, std::string> b013 = {{"Struc_Name", "B013"}, {"Cat_Name", "Res"},   {"Stream_Name", "Main"},
                                               {"Occ_Name", "RES1"},   {"Station", "100"},    {"Struc_Val", "250"}};
    testsupport::writeFile(base.path() / "first.txt", key + importtest::structureRecord(b013));
    std::string output;
    ASSERT_EQ(testsupport::runProgramInFolder(base.path(), "mkstudy", {"Small"}, &output), 0) << output;
    ASSERT_EQ(testsupport::runProgramInFolder(base.path(), "econload", {"Small", "1", "./first.txt"}, &output), 0)
        << output;
    std::string storedDate;
    {
        ImportStudy copy(base.path(), "Small");
        ASSERT_EQ(copy.openResult(), 0);
        const std::optional<Structure> stored = structureNamed(copy.study(), "B013");
        ASSERT_TRUE(stored.has_value());
        storedDate = stored->getDate();
    }
    ASSERT_FALSE(storedDate.empty());

    b013["Struc_Val"] = "300";
    std::map<std::string, std::string> b014 = b013;
    b014["Struc_Name"] = "B014";
    const struct {
        const char* what;
        const char* name;
        bool dated;
    } cases[] = {{"B013 replaced without a date", "B013", false},
                 {"B013 replaced with the date of its file", "B013", true},
                 {"B014 added without a date", "B014", false},
                 {"B014 added with the date of its file", "B014", true}};
    std::map<std::string, int> writesOf;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool replaced = std::string(c.name) == "B013";
        std::map<std::string, std::string> record = replaced ? b013 : b014;
        if (c.dated) record["Date"] = kFileDate;
        const std::string text = key + importtest::structureRecord(record);
        const std::string failure = std::string("Failure to ") + (replaced ? "replace" : "append") +
                                    " the following Structure Information in the Database: \t" + c.name + "\n";
        std::optional<ImportStudy> copy;
        ImportRun run;
        int keptOld = 0;
        const int writes = testsupport::forEachRefusedWrite(
            [&] {
                copy.reset();
                copy.emplace(base.path(), "Small");
                ASSERT_EQ(copy->openResult(), 0);
            },
            [&] {
                run = copy->runImport(text);
                return run.outcome;
            },
            [&](int n, int) {
                SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
                const std::optional<Structure> stored = structureNamed(copy->study(), c.name);
                if (replaced) {
                    ASSERT_TRUE(stored.has_value());
                }
                if (stored && stored->getValue(0) != 250.0) {
                    EXPECT_EQ(stored->getValue(0), 300.0);
                    if (c.dated) {
                        EXPECT_EQ(stored->getDate(), kFileDate);
                    } else {
                        EXPECT_TRUE(stored->getDate() != kFileDate && !stored->getDate().empty()) << stored->getDate();
                    }
                    EXPECT_TRUE(run.logHas("Structure " + std::string(c.name) + " was successfully stored.\n"))
                        << run.log;
                    EXPECT_FALSE(run.logHas("Failure to ")) << run.log;
                    return;
                }
                // The old version: B013 as stored before, its date too; no B014.
                if (stored) {
                    EXPECT_EQ(stored->getDate(), storedDate);
                }
                ++keptOld;
                EXPECT_TRUE(run.logHas(failure)) << run.log;
                EXPECT_FALSE(run.logHas("successfully stored")) << run.log;
                EXPECT_EQ(run.failed, 1) << run.log;
                EXPECT_EQ(run.stored, 0) << run.log;
                EXPECT_EQ(run.outcome, kStatusRecordIncomplete);
            });
        EXPECT_GT(writes, 0);
        EXPECT_GT(keptOld, 0);
        writesOf[std::string(c.name) + (c.dated ? " dated" : "")] = writes;
    }
    EXPECT_EQ(writesOf["B013 dated"], writesOf["B013"]);
    EXPECT_EQ(writesOf["B014 dated"], writesOf["B014"]);
}

}  // namespace
