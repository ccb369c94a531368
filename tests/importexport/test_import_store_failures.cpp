// A store that the disk refuses, or that the process dies in, at any of its writes leaves the
// study as it was, or leaves what it changed with the results computed from it out of date:
// never a changed object under results shown current. A store that did not reach the study is not
// told as stored. Each walk repeats the store into a fresh copy of the study, the n-th write
// refused or the process killed at it, for n = 1, 2, ... until the store makes fewer writes.

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Structure.h"
#include "StructureList.h"
#include "import_study_fixture.h"
#include "killed_at_write.h"
#include "refused_writes.h"
#include "mill_creek_study.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;
using importtest::ImportRun;
using importtest::ImportStudy;
using importtest::line;
using millcreek::kStream;
using millcreek::kStudy;

// The study of a folder, opened as the programs open it while the object lives (their output
// kept from the test's).
class OpenedStudy {
public:
    explicit OpenedStudy(const fs::path& root)
    {
        setProgramFolder(ZEB_PROGRAM_DIR);
        setStudy(&m_study);
        ImportStudy::quiet(
            [&] { m_opened = m_study.openAt((root / kStudy).string(), (root / (kStudy + ".sty")).string()); });
        EXPECT_EQ(m_opened, 0);
    }
    ~OpenedStudy()
    {
        if (m_opened == 0) ImportStudy::quiet([&] { static_cast<void>(m_study.close()); });
        setStudy(nullptr);
        setProgramFolder("");
    }
    OpenedStudy(const OpenedStudy&) = delete;
    OpenedStudy& operator=(const OpenedStudy&) = delete;
    bool opened() const { return m_opened == 0; }
    Study& study() { return m_study; }

private:
    Study m_study;
    int m_opened = -1;
};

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

// One store into the computed study: its keyword text, whether a study holds what it held before
// (read from the computed study first), and the results the store makes out of date.
struct StoreCase {
    std::string text;
    std::function<bool(Study&)> holdsOld;
    std::set<std::string> outOfDate;
};

enum class Store {
    StageDamageFunction,
    StructureMoved,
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
            OpenedStudy computed(s_computed);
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
        for (const std::string& result : m_case.outOfDate)
            EXPECT_EQ(stale.count(result), 1u) << result << " is shown current under the changed input";
        return false;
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
            // The child's output is nobody's, and it ends with the import: its study is not closed.
            const int none = ::open("/dev/null", O_WRONLY);
            if (none >= 0) ::dup2(none, STDOUT_FILENO);
            auto* study = new Study;
            setStudy(study);
            if (study->openAt((m_root / kStudy).string(), (m_root / (kStudy + ".sty")).string()) != 0) return false;
            AsciiImport importer;
            if (importer.setInputFile(m_input.string()) != 0 ||
                importer.setLogFile((m_folder.path() / "killed.log").string()) != 0)
                return false;
            static_cast<void>(importer.run());
            return true;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            OpenedStudy left(m_root);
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
            opened.emplace(m_root);
        },
        [&] {
            run = importtest::importFile(m_input, m_folder.path() / "refused.log");
            return run.outcome;
        },
        [&](int n, int) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
            opened.reset();
            OpenedStudy left(m_root);
            if (!left.opened() || !checkLeft(left.study())) return;
            ++keptOld;
            EXPECT_EQ(run.stored, 0) << run.log;
            EXPECT_EQ(run.failed, 1) << run.log;
            EXPECT_EQ(run.outcome, kStatusRecordIncomplete);
        });
    EXPECT_GT(writes, 0);
    EXPECT_GT(keptOld, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreWritePoints,
                         ::testing::Values(Store::StageDamageFunction, Store::StructureMoved, Store::OccupancyType,
                                           Store::FrequencyFunction, Store::RatingCurve, Store::Levee,
                                           Store::FunctionAssigned),
                         [](const ::testing::TestParamInfo<Store>& store) {
                             switch (store.param) {
                             case Store::StageDamageFunction: return std::string("StageDamageFunction");
                             case Store::StructureMoved: return std::string("StructureMoved");
                             case Store::OccupancyType: return std::string("OccupancyType");
                             case Store::FrequencyFunction: return std::string("FrequencyFunction");
                             case Store::RatingCurve: return std::string("RatingCurve");
                             case Store::Levee: return std::string("Levee");
                             case Store::FunctionAssigned: return std::string("FunctionAssigned");
                             }
                             return std::string();
                         });

// The structure B013 of a small study without results, rewritten by a keyword import whose writes
// the disk refuses one at a time: when its record keeps the old value the import says it was not
// stored, counts it once and fails; a date the record gives is no reason for a warning then.
TEST(RefusedStructureRewrite, AStructureWhoseRewriteIsRefusedIsToldAsNotStoredOnce)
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

    b013["Struc_Val"] = "300";
    std::map<std::string, std::string> dated = b013;
    dated["Date"] = "Tue Feb 03 09:00:00 2015";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"without a date", key + importtest::structureRecord(b013)},
        {"with the date of the record", key + importtest::structureRecord(dated)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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
                run = copy->runImport(c.text);
                return run.outcome;
            },
            [&](int n, int) {
                SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
                const std::optional<Structure> stored = structureNamed(copy->study(), "B013");
                ASSERT_TRUE(stored.has_value());
                if (stored->getValue(0) != 250.0) {
                    EXPECT_EQ(stored->getValue(0), 300.0);
                    EXPECT_TRUE(run.logHas("Structure B013 was successfully stored.\n")) << run.log;
                    EXPECT_FALSE(run.logHas("Failure to replace")) << run.log;
                    return;
                }
                ++keptOld;
                EXPECT_TRUE(run.logHas("Failure to replace the following Structure Information in the Database: "
                                       "\tB013\n"))
                    << run.log;
                EXPECT_FALSE(run.logHas("successfully stored")) << run.log;
                EXPECT_FALSE(run.logHas("could not be kept")) << run.log;
                EXPECT_EQ(run.failed, 1) << run.log;
                EXPECT_EQ(run.stored, 0) << run.log;
                EXPECT_EQ(run.outcome, kStatusRecordIncomplete);
            });
        EXPECT_GT(writes, 0);
        EXPECT_GT(keptOld, 0);
    }
}

}  // namespace
