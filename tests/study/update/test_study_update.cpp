// Bringing a study database forward: the check of a current study (tables of an older layout
// rebuilt with their records, unusable list records marked deleted) and the update of a 1.700
// study, whose old tables are written here field by field in their old layouts.

#include "DamageCategory.h"
#include "DamageFunction.h"
#include "DamageReach.h"
#include "EADResult.h"
#include "EadResultData.h"
#include "EconGlobalParameters.h"
#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"
#include "OldTable.h"
#include "Plan.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Stream.h"
#include "Structure.h"
#include "StructureModule.h"
#include "StructureModuleData.h"
#include "UncertainPairedData.h"
#include "UpdateStudyTo_1_7_01.h"
#include "Wsp.h"
#include "WspData.h"
#include "current_study_tables.h"
#include "dbf_table_check.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Kind = RecordingHost::Kind;

using testsupport::readAll;

// The names of the files that differ between two snapshots (empty: the same).
std::vector<std::string> differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b)
{
    // The first loop finds files that changed or exist only in a, the second those only in b, so a
    // changed file is named once.
    std::vector<std::string> names;
    for (const auto& [name, content] : a) {
        auto it = b.find(name);
        if (it == b.end() || it->second != content) names.push_back(name);
    }
    for (const auto& [name, content] : b)
        if (a.find(name) == a.end()) names.push_back(name);
    return names;
}

std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    // Files are keyed by their path relative to the folder and kept with their whole content.
    // Folders themselves are not recorded, so an added empty folder makes no difference between
    // two snapshots.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readAll(entry.path());
    return files;
}

// One field of an old layout and the records to write into it: values as text, memo fields
// as their text, and raw memo bytes under a name of their own.
struct OldField {
    // The pointer is handed on to the engine as it stands, so the name must live until the table
    // is created; the string literals used here do.
    const char* name;
    char type;
    unsigned short len;
    unsigned short dec;
};
using OldRecord = std::map<std::string, std::string>;

std::string rawDoubles(const std::vector<double>& values)
{
    // The bytes are the doubles as they lie in memory, without a count. The number of values can
    // be told only from the length or from count fields in the same record.
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

void writeOldTable(const fs::path& path, const std::vector<OldField>& fields, const std::vector<OldRecord>& records,
                   const std::vector<bool>& deleted = {})
{
    // OldField leaves out the engine's fifth member, which is filled with 0 here. The entry with a
    // null name ends the array, as no count is passed.
    std::vector<FIELD4INFO> info;
    for (const OldField& f : fields) info.push_back(FIELD4INFO{f.name, f.type, f.len, f.dec, 0});
    info.push_back(FIELD4INFO{nullptr, 0, 0, 0, 0});
    // No tags are given, so the table has no index. Callers that replace a current table first
    // remove its .mdx too, or an index of the new layout would lie beside the old one.
    DATA4* table = d4create(DbfFileManager::getEngineContext(), path.c_str(), info.data(), nullptr);
    ASSERT_NE(table, nullptr) << path;
    for (std::size_t r = 0; r < records.size(); ++r) {
        ASSERT_EQ(d4appendStart(table, 0), 0);
        ASSERT_EQ(d4blank(table), 0);
        for (const auto& [name, value] : records[r]) {
            FIELD4* f = d4field(table, name.c_str());
            ASSERT_NE(f, nullptr) << name;
            // Memo text and raw doubles both go in by length, because doubles may contain zero
            // bytes. Other fields take the text form, also for numbers.
            if (f4type(f) == 'M')
                ASSERT_EQ(f4memoAssignN(f, value.data(), static_cast<unsigned>(value.size())), 0);
            else
                ASSERT_EQ(f4assign(f, value.c_str()), 0);
        }
        ASSERT_EQ(d4append(table), 0);
        // The deleted list may be shorter than the records: a record beyond its end counts as not
        // deleted, so most callers leave it out.
        if (r < deleted.size() && deleted[r]) d4delete(table);
    }
    ASSERT_EQ(d4close(table), 0);
}

class StudyUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The study folder and its .sty file lie side by side in root. Backup folders appear there
        // as well, outside the folder that the snapshots cover.
        root = folder.path();
        studyFolder = root / "River";
        sty = root / "River.sty";
        fs::create_directory(studyFolder);
        study = std::make_unique<Study>();
        // The study is also registered globally. TearDown withdraws that pointer before it
        // destroys the object, so it is never left dangling.
        setStudy(study.get());
        study->mp_studyParameters->setStudyFile(studyFolder.string(), sty.string());
        study->mp_studyParameters->buildPath();
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement.
        std::ofstream(sty, std::ios::binary) << "1.701";
    }
    void TearDown() override
    {
        setStudy(nullptr);
        study.reset();
    }

    // A current study with a plan, a stream, a reach and a category.
    void buildCurrentStudy()
    {
        // The lists must exist before their tables are created and before anything is appended
        // through them.
        ASSERT_EQ(study->allocateLists(), 0);
        studytest::createCurrentTables(*study);
        StudyParameters& parameters = *study->mp_studyParameters;
        parameters.resetToDefaults();
        ASSERT_EQ(parameters.setStudyName("River"), 0);
        Plan plan;
        ASSERT_EQ(plan.setName("Without"), 0);
        ASSERT_EQ(study->mp_planList->append(plan), 0);
        // The plan's id is read after the append, which is what gives it one. The parameters then
        // name this plan as the one without project.
        parameters.setWithoutPlanIdRaw(plan.getId());
        parameters.setWriteThrough(1);
        ASSERT_EQ(parameters.writeRecord(), 0);
        Stream stream;
        ASSERT_EQ(stream.setName("Main"), 0);
        ASSERT_EQ(study->mp_streamList->append(stream), 0);
        DamageCategory category;
        ASSERT_EQ(category.setName("Residential"), 0);
        ASSERT_EQ(study->mp_damageCategoryList->append(category), 0);
        // Everything is closed so that the tests can remove or rewrite table files, and so that
        // the update works from what is on disk.
        ASSERT_EQ(study->close(), 0);
        // Messages raised while building are dropped, so the tests count only those of the check
        // or the update.
        host.clear();
    }

    fs::path backupFolder() const
    {
        // The search covers root alone, not its subfolders. An empty path means that no backup was
        // made.
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path().filename().string().find("_oldDb_Copy_") != std::string::npos) return entry.path();
        return {};
    }

    std::vector<std::string> statusLines() const { return host.texts(Kind::ConversionMessage); }
    std::vector<int> percents() const
    {
        std::vector<int> values;
        // The percentages are returned in the order they were reported, so a test can compare the
        // whole course of a run.
        for (const RecordingHost::Call& call : host.calls())
            if (call.kind == Kind::ConversionPercent) values.push_back(static_cast<int>(call.value));
        return values;
    }
    bool said(const std::string& text) const
    {
        // A match anywhere within a line is enough, so the tests can look for part of a longer
        // message.
        for (const std::string& line : statusLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed from the last to the first: the study goes before the host it may
    // report to, scoped goes before the host it refers to, and the folder goes last.
    dbftest::TempFolder folder;
    fs::path root, studyFolder, sty;
    RecordingHost host;
    ScopedHost scoped{host};
    std::unique_ptr<Study> study;
};

TEST_F(StudyUpdateTest, CurrentStudyMeetsEveryCriterionAndIsLeftUntouched)
{
    buildCurrentStudy();
    // Taken after the study is closed, so that no later flush of its tables can show up as a
    // change.
    const auto before = snapshot(studyFolder);
    UpdateStudyTo_1_7_01A check(*study);
    EXPECT_EQ(check.run(), 0);
    int meets = 0;
    for (const std::string& line : statusLines())
        if (line.find("meets criteria") != std::string::npos) ++meets;
    // Ten lines report a criterion as met. With nothing to rebuild, there is no backup, no changed
    // byte, and no percentage between 10 and 100.
    EXPECT_EQ(meets, 10);
    EXPECT_TRUE(backupFolder().empty());
    EXPECT_EQ(differences(snapshot(studyFolder), before), std::vector<std::string>{});
    EXPECT_EQ(percents(), (std::vector<int>{0, 10, 100}));
}

TEST_F(StudyUpdateTest, ListRecordWithoutIdIsMarkedDeletedWithoutRebuilding)
{
    buildCurrentStudy();
    // A record with id 0 appended behind the study's back.
    DATA4* plans = d4open(DbfFileManager::getEngineContext(), (studyFolder / "Plan.dbf").c_str());
    ASSERT_NE(plans, nullptr);
    // The record goes in through the engine and not through PlanList, which would have given it an
    // id. Fields other than the id and the name stay blank.
    ASSERT_EQ(d4appendStart(plans, 0), 0);
    ASSERT_EQ(d4blank(plans), 0);
    ASSERT_EQ(f4assign(d4field(plans, "ID_PLAN"), "0"), 0);
    ASSERT_EQ(f4assign(d4field(plans, "NM_PLAN"), "Orphan"), 0);
    ASSERT_EQ(d4append(plans), 0);
    ASSERT_EQ(d4close(plans), 0);

    UpdateStudyTo_1_7_01A check(*study);
    // The question itself does the marking: run is never called here, yet the record is flagged
    // afterwards. The answer is 0 because a flagged record calls for no rebuilding.
    EXPECT_EQ(check.plansNeedCorrection(), 0);
    OldTable table;
    ASSERT_TRUE(table.open((studyFolder / "Plan.dbf").string()));
    std::vector<std::string> names;
    // The walk passes over deleted records while recordCount includes them, so one name and a
    // count of two together show that the record was flagged and not removed.
    for (bool more = table.first(); more; more = table.next()) names.push_back(table.textOf("NM_PLAN"));
    EXPECT_EQ(names, (std::vector<std::string>{"Without"}));
    EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(StudyUpdateTest, ProfileTableOfTheOlderLayoutIsRebuiltWithItsProfiles)
{
    buildCurrentStudy();
    // WspData.dbf as the older layout kept it: raw doubles, no FU_STAGES.
    for (const char* ext : {".dbf", ".dbt", ".mdx"}) fs::remove(studyFolder / (std::string("WspData") + ext));
    const std::vector<double> stations{100, 200}, inverts{90, 91};
    // Two sections by three profiles, column after column.
    const std::vector<double> stages{101, 102, 103, 104, 105, 106}, flows{10, 11, 20, 21, 30, 31};
    writeOldTable(studyFolder / "WspData.dbf",
                  {{"ID_WSP", 'N', 10, 0}, {"NM_WSP", 'C', 32, 0}, {"DE_WSP", 'C', 64, 0}, {"SORT_KEY", 'N', 10, 0},
                   {"DATE", 'C', 80, 0}, {"FL_VALID", 'N', 1, 0}, {"META_DATA", 'M', 10, 0}, {"ID_PLAN", 'N', 10, 0},
                   {"ID_YEAR", 'N', 10, 0}, {"ID_STREAM", 'N', 10, 0}, {"ZEB_REF", 'N', 4, 0}, {"DATA_TYPE", 'N', 2, 0},
                   {"NU_XSECT", 'N', 6, 0}, {"NU_PROFILE", 'N', 6, 0}, {"NOTE_WSP", 'M', 10, 0}, {"PROB_WSP", 'M', 10, 0},
                   {"WSP_STATN", 'M', 10, 0}, {"WSP_INVERT", 'M', 10, 0}, {"WSP_STAGES", 'M', 10, 0},
                   {"WSP_DISCH", 'M', 10, 0}},
                  {{{"ID_WSP", "7"}, {"NM_WSP", "Main existing"}, {"ID_PLAN", "1"}, {"ID_YEAR", "2"},
                    {"ID_STREAM", "1"}, {"ZEB_REF", "1"}, {"DATA_TYPE", "1"}, {"NU_XSECT", "2"}, {"NU_PROFILE", "3"},
                    {"NOTE_WSP", "surveyed"}, {"PROB_WSP", "0.5\r\n0.1\r\n0.01\r\n"}, {"WSP_STATN", rawDoubles(stations)},
                    {"WSP_INVERT", rawDoubles(inverts)}, {"WSP_STAGES", rawDoubles(stages)},
                    {"WSP_DISCH", rawDoubles(flows)}}});

    UpdateStudyTo_1_7_01A check(*study);
    // Asked before the run it gives 1 and after it 0, so the rebuilt table must satisfy the same
    // test that condemned the old one.
    EXPECT_EQ(check.wspDataNeedsUpdate(), 1);
    EXPECT_EQ(check.run(), 0);
    EXPECT_TRUE(said("Water Surface Profile database file must be updated."));
    const fs::path backup = backupFolder();
    ASSERT_FALSE(backup.empty());
    // The old table must be kept in the backup, because the study folder now holds a new file of
    // the same name.
    EXPECT_TRUE(fs::exists(fs::path(check.getBackupFolder()) / "WspData.dbf"));
    EXPECT_EQ(check.wspDataNeedsUpdate(), 0);

    WspData data;
    // A separate table object is opened on the file, so the values below are those on disk and not
    // ones left in memory by the update.
    data.set(studyFolder.string(), WspData::kTableName);
    ASSERT_EQ(data.open(), 0);
    Wsp set;
    // The set is looked up by its old id, which other tables refer to, so the rebuild must keep
    // it.
    ASSERT_EQ(data.readWspById(7, set), 0);
    EXPECT_EQ(set.getName(), "Main existing");
    EXPECT_EQ(set.getNotes(), "surveyed");
    ASSERT_EQ(set.getNumSections(), 2);
    ASSERT_EQ(set.getNumProfiles(), 3);
    EXPECT_DOUBLE_EQ(set.stationAt(1), 200);
    EXPECT_DOUBLE_EQ(set.invertAt(0), 90);
    double stage = 0, flow = 0;
    // Values lie column after column, with one column of two sections per profile. Section 1 of
    // profile 2 is therefore value 2 * 2 + 1 = 5 counted from 0: stage 106 and flow 31.
    ASSERT_EQ(set.getStageAndDischarge(1, 2, stage, flow), 0);
    EXPECT_DOUBLE_EQ(stage, 106);
    EXPECT_DOUBLE_EQ(flow, 31);
    ASSERT_EQ(data.close(), 0);
}

// The frequency-function table as the older layout kept it: no PROBMATHI.
const std::vector<OldField> kOldProbDataFields = {
    {"ID_PROBFU", 'N', 10, 0}, {"NM_PROBFU", 'C', 32, 0},  {"DE_PROBFU", 'C', 64, 0},  {"SORT_KEY", 'N', 10, 0},
    {"SORT_CLASS", 'N', 1, 0}, {"NEW_RECORD", 'N', 1, 0},  {"DATE", 'C', 80, 0},       {"FL_VALID", 'N', 1, 0},
    {"FL_OUTDATD", 'N', 1, 0}, {"META_DATA", 'M', 10, 0},  {"ID_PLAN", 'N', 10, 0},    {"ID_YEAR", 'N', 10, 0},
    {"ID_STREAM", 'N', 10, 0}, {"ID_IMPAREA", 'N', 10, 0}, {"NU_REFER", 'N', 4, 0},    {"CALC_TYPE", 'N', 1, 0},
    {"DATA_TYPE", 'N', 1, 0},  {"REC_LENGTH", 'N', 4, 0},  {"LOG_MEAN", 'F', 10, 6},   {"STD_DEV", 'F', 12, 7},
    {"SKEW", 'F', 10, 4},      {"SOURCESTAT", 'N', 1, 0},  {"Q_01", 'F', 10, 2},       {"Q_10", 'F', 10, 2},
    {"Q_50", 'F', 10, 2},      {"NUORDGRAPH", 'N', 4, 0},  {"FU_GRAPH", 'M', 10, 0},   {"FF_UNCERTY", 'N', 2, 0},
    {"NUORD_TRAN", 'N', 4, 0}, {"FU_TRANS", 'M', 10, 0},   {"PDF_TRANSQ", 'N', 1, 0},  {"NUORD_CALC", 'N', 4, 0},
    {"FU_CALCTAB", 'M', 10, 0}};

TEST_F(StudyUpdateTest, FrequencyTableOfTheOlderLayoutIsRebuiltWithItsFunctionsWhole)
{
    buildCurrentStudy();
    // The current table's memo and index files are removed as well, so nothing of the new layout
    // is left beside the old table.
    for (const char* ext : {".dbf", ".dbt", ".mdx"}) fs::remove(studyFolder / (std::string("ProbData") + ext));
    writeOldTable(
        studyFolder / "ProbData.dbf", kOldProbDataFields,
        {// A graphical function with a graph and a transform of six columns each.
         {{"ID_PROBFU", "3"}, {"NM_PROBFU", "Graph six"}, {"DE_PROBFU", "gauge"}, {"FL_VALID", "1"}, {"ID_PLAN", "1"},
          {"ID_YEAR", "2"}, {"ID_STREAM", "1"}, {"ID_IMPAREA", "4"}, {"NU_REFER", "1"}, {"CALC_TYPE", "2"},
          {"DATA_TYPE", "1"}, {"REC_LENGTH", "40"}, {"FF_UNCERTY", "3"}, {"PDF_TRANSQ", "3"},
          {"FU_GRAPH", "0.5\t 100\t 1\t 2\t 3\t 4\r\n0.01\t 900\t 5\t 6\t 7\t 8\r\n"},
          {"FU_TRANS", "100\t 90\t 11\t 12\t 13\t 14\r\n900\t 700\t 15\t 16\t 17\t 18\r\n"}},
         // An analytical function from synthetic discharges; a graph left in its record does
         // not make it graphical.
         {{"ID_PROBFU", "4"}, {"NM_PROBFU", "Analytical"}, {"CALC_TYPE", "1"}, {"DATA_TYPE", "1"},
          {"REC_LENGTH", "60"}, {"LOG_MEAN", "3.1"}, {"STD_DEV", "0.25"}, {"SKEW", "-0.2"}, {"SOURCESTAT", "2"},
          {"Q_01", "5000"}, {"Q_10", "2000"}, {"Q_50", "800"}, {"FU_GRAPH", "0.5\t 100\r\n0.01\t 900\r\n"}},
         // A graph of five columns: the normal column serves both deviations.
         {{"ID_PROBFU", "5"}, {"NM_PROBFU", "Graph five"}, {"CALC_TYPE", "2"}, {"DATA_TYPE", "0"},
          {"LOG_MEAN", "2.5"}, {"FF_UNCERTY", "1"},
          {"FU_GRAPH", "0.5\t 10\t 0.3\t 9\t 0.7\r\n0.01\t 14\t 0.4\t 9\t 0.8\r\n"}},
         // A deleted record is passed over.
         {{"ID_PROBFU", "6"}, {"NM_PROBFU", "Deleted"}, {"CALC_TYPE", "2"}}},
        {false, false, false, true});

    UpdateStudyTo_1_7_01A check(*study);
    // The missing PROBMATHI field marks the old layout. After the run the same question must give
    // 0.
    EXPECT_EQ(check.probDataNeedsUpdate(), 1);
    EXPECT_EQ(check.run(), 0);
    EXPECT_TRUE(said("Probability Function database file must be uypdated."));
    EXPECT_TRUE(said("\nread the old ProbData.dbf file and copy data to new ProbData.dbf file."));
    EXPECT_TRUE(fs::exists(fs::path(check.getBackupFolder()) / "ProbData.dbf"));
    EXPECT_EQ(check.probDataNeedsUpdate(), 0);
    // Nothing in these records may raise a notice, neither the blank fields nor the graph left in
    // the analytical function.
    EXPECT_EQ(host.count(Kind::Notice), 0);

    FrequencyFunctionData data;
    data.set(studyFolder.string(), FrequencyFunctionData::kTableName);
    ASSERT_EQ(data.open(), 0);
    FrequencyFunction deleted;
    // Record 6 was flagged as deleted in the old table, so its id must not be found in the new
    // one.
    EXPECT_NE(data.readFrequencyFunctionById(6, deleted), 0);

    FrequencyFunction graph;
    ASSERT_EQ(data.readFrequencyFunctionById(3, graph), 0);
    EXPECT_EQ(graph.getFunctionType(), FrequencyFunction::kGraphical);
    EXPECT_EQ(graph.getDescription(), "gauge");
    EXPECT_EQ(graph.getReachId(), 4);
    EXPECT_EQ(graph.getEquivalentRecordLength(), 40);
    EXPECT_EQ(graph.getGraphUncertaintyType(), 3);
    int rows = 0;
    const double *p = nullptr, *v = nullptr, *normal = nullptr, *logNormal = nullptr, *highs = nullptr, *lows = nullptr;
    graph.getGraphColumns(rows, p, v, normal, logNormal, highs, lows);
    // NUORDGRAPH is left blank in the old record, so the two rows come from the lines of the
    // FU_GRAPH text.
    ASSERT_EQ(rows, 2);
    EXPECT_DOUBLE_EQ(v[1], 900);
    // The second row reads 0.01, 900, 5, 6, 7, 8. After probability and value come the normal,
    // log-normal, high and low columns, with high before low.
    EXPECT_DOUBLE_EQ(normal[1], 5);
    EXPECT_DOUBLE_EQ(logNormal[1], 6);
    EXPECT_DOUBLE_EQ(highs[1], 7);
    EXPECT_DOUBLE_EQ(lows[1], 8);
    EXPECT_EQ(graph.getTransformErrorType(), 3);
    // NUORD_TRAN is blank too, so this count comes from the two lines of FU_TRANS.
    ASSERT_EQ(graph.getTransformRowCount(), 2);
    // The second transform row reads 900, 700, 15, 16, 17, 18, and the columns are counted from 0.
    // Here low comes before high, the reverse of the graph, so the two tables cannot share one
    // mapping.
    EXPECT_DOUBLE_EQ(graph.transformColumn(1)[1], 700);
    EXPECT_DOUBLE_EQ(graph.transformColumn(2)[1], 15);
    EXPECT_DOUBLE_EQ(graph.transformColumn(3)[1], 16);
    EXPECT_DOUBLE_EQ(graph.transformColumn(4)[1], 17);  // triangular low
    EXPECT_DOUBLE_EQ(graph.transformColumn(5)[1], 18);  // triangular high

    FrequencyFunction analytical;
    ASSERT_EQ(data.readFrequencyFunctionById(4, analytical), 0);
    EXPECT_EQ(analytical.getFunctionType(), FrequencyFunction::kAnalytical);
    EXPECT_EQ(analytical.getStatisticsSource(), 2);
    EXPECT_DOUBLE_EQ(analytical.getLogMean(), 3.1);
    EXPECT_DOUBLE_EQ(analytical.getStdDev(), 0.25);
    EXPECT_DOUBLE_EQ(analytical.getSkew(), -0.2);
    // The old names give the chance in percent and the new ones the return period: Q_01 is the
    // 100-year flow, Q_10 the 10-year and Q_50 the 2-year.
    EXPECT_DOUBLE_EQ(analytical.getSyntheticFlow100Yr(), 5000);
    EXPECT_DOUBLE_EQ(analytical.getSyntheticFlow10Yr(), 2000);
    EXPECT_DOUBLE_EQ(analytical.getSyntheticFlow2Yr(), 800);

    FrequencyFunction five;
    ASSERT_EQ(data.readFrequencyFunctionById(5, five), 0);
    // The record has DATA_TYPE 0, which makes it a stage function; the other two records have 1.
    EXPECT_EQ(five.getDataType(), FrequencyFunction::kStage);
    // A graphical function keeps its LOG_MEAN as well: the statistics are carried whatever the
    // type.
    EXPECT_DOUBLE_EQ(five.getLogMean(), 2.5);
    five.getGraphColumns(rows, p, v, normal, logNormal, highs, lows);
    ASSERT_EQ(rows, 2);
    // The second row reads 0.01, 14, 0.4, 9, 0.8. The third value fills both the normal and the
    // log-normal column, and the fifth is the high.
    EXPECT_DOUBLE_EQ(normal[1], 0.4);
    EXPECT_DOUBLE_EQ(logNormal[1], 0.4);
    EXPECT_DOUBLE_EQ(highs[1], 0.8);
    ASSERT_EQ(data.close(), 0);
}

TEST_F(StudyUpdateTest, ProfileSetWhoseStoredTablesAreShortIsReportedAndCounted)
{
    buildCurrentStudy();
    for (const char* ext : {".dbf", ".dbt", ".mdx"}) fs::remove(studyFolder / (std::string("WspData") + ext));
    // Counts far beyond the two numbers each table holds.
    writeOldTable(studyFolder / "WspData.dbf",
                  {{"ID_WSP", 'N', 10, 0}, {"NM_WSP", 'C', 32, 0}, {"DATA_TYPE", 'N', 2, 0}, {"NU_XSECT", 'N', 6, 0},
                   {"NU_PROFILE", 'N', 6, 0}, {"WSP_STATN", 'M', 10, 0}, {"WSP_INVERT", 'M', 10, 0},
                   {"WSP_STAGES", 'M', 10, 0}, {"WSP_DISCH", 'M', 10, 0}},
                  {{{"ID_WSP", "7"}, {"NM_WSP", "Damaged"}, {"DATA_TYPE", "1"}, {"NU_XSECT", "999999"},
                    {"NU_PROFILE", "99999"}, {"WSP_STATN", rawDoubles({1, 2})}, {"WSP_INVERT", rawDoubles({1, 2})},
                    {"WSP_STAGES", rawDoubles({1, 2})}, {"WSP_DISCH", rawDoubles({1, 2})}}});
    // 999999 sections by 99999 profiles would be about 100 billion stages, more than a 32-bit int
    // can hold, while each memo has 16 bytes. The counts must be checked against the memo lengths
    // before anything is copied.
    UpdateStudyTo_1_7_01A check(*study);
    // A record left out does not fail the run: the result stays 0, and the loss is told by name
    // and in the count.
    EXPECT_EQ(check.run(), 0);
    EXPECT_TRUE(said("The profile set Damaged is left out"));
    EXPECT_TRUE(said("1 record(s) could not be carried over"));
}

// The list copy, driven by hand: a list table that needs correction cannot be made with the
// engine, which refuses a table whose records do not match its header.
class ListCopyProbe : public UpdateStudyTo_1_7_01A {
public:
    using UpdateStudyTo_1_7_01A::UpdateStudyTo_1_7_01A;
    using UpdateStudyTo_1_7_01::makeBackupFolder;
    using UpdateStudyTo_1_7_01::moveFiles;
};

TEST_F(StudyUpdateTest, ListCopyCarriesShortNamesAndSortOrder)
{
    buildCurrentStudy();
    // Kept outside the block because the list must be closed and gone before its files are moved,
    // while the id is needed at the end.
    int leveeId = 0;
    {
        PlanList plans;
        plans.set(studyFolder.string(), PlanList::kTableName);
        ASSERT_EQ(plans.open(), 0);
        Plan plan;
        ASSERT_EQ(plan.setName("Levee"), 0);
        // The short name differs from anything cut from "Levee", and the sort order below is set
        // by hand. A copy that rebuilt either value instead of carrying it would show.
        ASSERT_EQ(plan.setShortName("LV2", -1), 0);
        ASSERT_EQ(plan.setDescription("raised levee"), 0);
        plan.setSortOrder(5);
        ASSERT_EQ(plans.append(plan), 0);
        leveeId = plan.getId();
        ASSERT_EQ(plans.close(), 0);
    }
    ListCopyProbe probe(*study);
    // The steps depend on each other: the backup folder must exist before the files move into it,
    // and the move frees the name for the fresh table that copyList then fills.
    ASSERT_EQ(probe.makeBackupFolder(), 0);
    ASSERT_EQ(probe.moveFiles("Plan"), 0);
    {
        PlanList fresh;
        fresh.set(studyFolder.string(), PlanList::kTableName);
        // copyList needs an empty table of the current layout in place; it is created here and
        // closed again before the copy.
        ASSERT_EQ(fresh.create(), 0);
        ASSERT_EQ(fresh.close(), 0);
    }
    // The argument picks the list to copy; 0 is the plan list.
    EXPECT_EQ(probe.copyList(0), 0);

    PlanList plans;
    plans.set(studyFolder.string(), PlanList::kTableName);
    ASSERT_EQ(plans.open(), 0);
    Plan plan;
    ASSERT_EQ(plans.readObjectByName("Levee", plan), 0);
    // The copy must keep the id rather than draw a new one, since other tables refer to the plan
    // by it.
    EXPECT_EQ(plan.getId(), leveeId);
    EXPECT_EQ(plan.getShortName(), "LV2");
    EXPECT_EQ(plan.getDescription(), "raised levee");
    EXPECT_EQ(plan.getSortOrder(), 5);
    // The plan made with the study must come across too, not just the one added here.
    ASSERT_EQ(plans.readObjectByName("Without", plan), 0);
    ASSERT_EQ(plans.close(), 0);
}

// ---- The 1.700 update ---------------------------------------------------------------------------

class Update1700Test : public StudyUpdateTest {
protected:
    // The eight tables the update moves, in their 1.700 layouts, over a current study.
    void buildOldStudy()
    {
        buildCurrentStudy();
        // The version is written over the current one, since the study was first built as a
        // current one.
        std::ofstream(sty, std::ios::binary | std::ios::trunc) << "1.700";
        // fs::remove returns false for a file that does not exist, so tables without a memo file
        // need no special case.
        for (const char* base : {"EadData", "SgrpData", "STRUCT", "OccType", "ImpArea", "SgrpLook", "EconParm", "study"})
            for (const char* ext : {".dbf", ".dbt", ".mdx"}) fs::remove(studyFolder / (std::string(base) + ext));
        writeOldTable(studyFolder / "study.dbf",
                      {{"STY_NAME", 'C', 32, 0}, {"STY_DESC", 'C', 64, 0}, {"STY_PLIFE", 'N', 4, 0},
                       {"STY_DRATE", 'F', 10, 4, }, {"STY_PYEAR", 'N', 6, 0}, {"STY_WOPLAN", 'N', 10, 0},
                       {"STY_DBVER", 'C', 32, 0}},
                      {{{"STY_NAME", "River"}, {"STY_DESC", "Old study"}, {"STY_PLIFE", "50"}, {"STY_DRATE", "3.125"},
                        {"STY_PYEAR", "2010"}, {"STY_WOPLAN", "1"}, {"STY_DBVER", "1.700"}}});
        // Several current settings have no field here, such as the smallest number of ordinates.
        // The test expects them to come out as 0.
        writeOldTable(studyFolder / "EconParm.dbf",
                      {{"NU_SIM", 'N', 10, 0}, {"TRACE_LEV", 'N', 4, 0}, {"SEPARATORS", 'C', 20, 0},
                       {"EXP_PLAN", 'N', 2, 0}, {"PROBMATHI", 'F', 8, 5}, {"STO_EVTDIS", 'N', 2, 0}},
                      {{{"NU_SIM", "750"}, {"TRACE_LEV", "3"}, {"SEPARATORS", ";*"}, {"EXP_PLAN", "1"},
                        {"PROBMATHI", "0.02"}, {"STO_EVTDIS", "1"}}});
        // The first category table ends with a line of id 0 holding the total, 250 + 40 = 290,
        // which NCAT leaves out. The second record has no results at all and must be carried as
        // well.
        writeOldTable(studyFolder / "EadData.dbf",
                      {{"ID_EADRES", 'N', 10, 0}, {"NAME_EADRS", 'C', 32, 0}, {"DATE", 'C', 80, 0},
                       {"FL_VALID", 'N', 1, 0}, {"ID_PLAN", 'N', 10, 0}, {"ID_YEAR", 'N', 10, 0},
                       {"ID_STREAM", 'N', 10, 0}, {"ID_IMPAREA", 'N', 10, 0}, {"IUNC", 'N', 1, 0},
                       {"NCAT", 'N', 6, 0}, {"SIMEAD_TBL", 'M', 10, 0}, {"NETBL", 'N', 6, 0},
                       {"EADDISTTBL", 'M', 10, 0}},
                      {{{"ID_EADRES", "4"}, {"NAME_EADRS", "Without 2010 Reach 1"}, {"DATE", "2014-09-01 10:00:00"},
                        {"FL_VALID", "1"}, {"ID_PLAN", "1"}, {"ID_YEAR", "2"}, {"ID_STREAM", "1"}, {"ID_IMPAREA", "3"},
                        {"IUNC", "1"}, {"NCAT", "2"}, {"SIMEAD_TBL", "1\t 250\r\n2\t 40\r\n0\t 290\r\n"},
                        {"NETBL", "2"}, {"EADDISTTBL", "0.25\t 100\r\n0.75\t 400\r\n"}},
                       {{"ID_EADRES", "5"}, {"NAME_EADRS", "Without 2010 Reach 2"},
                        {"ID_PLAN", "1"}, {"ID_YEAR", "2"}, {"ID_STREAM", "1"}, {"ID_IMPAREA", "6"}}});
        // Module 1 is used by plan 1 in two years. The third record names plan 0 and must be
        // dropped, so it may not count as a reference either.
        writeOldTable(studyFolder / "SgrpLook.dbf", {{"ID_PLAN", 'N', 10, 0}, {"ID_YEAR", 'N', 10, 0}, {"ID_SGRP", 'N', 10, 0}},
                      {{{"ID_PLAN", "1"}, {"ID_YEAR", "2"}, {"ID_SGRP", "1"}},
                       {{"ID_PLAN", "1"}, {"ID_YEAR", "3"}, {"ID_SGRP", "1"}},
                       {{"ID_PLAN", "0"}, {"ID_YEAR", "2"}, {"ID_SGRP", "1"}}});
        // The stored reference count is 9 for both modules and matches no lookup record, so a
        // count copied across unchecked would be noticed.
        writeOldTable(studyFolder / "SgrpData.dbf",
                      {{"ID_SGRP", 'N', 10, 0}, {"NM_SGRP", 'C', 32, 0}, {"DE_SGRP", 'C', 64, 0}, {"ZEB_REF", 'N', 4, 0}},
                      {{{"ID_SGRP", "1"}, {"NM_SGRP", "Base"}, {"ZEB_REF", "9"}},
                       {{"ID_SGRP", "2"}, {"NM_SGRP", "Levee"}, {"ZEB_REF", "9"}}});
        // PARCEL_NUM is absent from this layout; its presence afterwards shows that the table was
        // rebuilt.
        writeOldTable(studyFolder / "STRUCT.dbf",
                      {{"ID_STRUCT", 'N', 10, 0}, {"NM_STRUCT", 'C', 32, 0}, {"ID_CATEGRY", 'N', 10, 0},
                       {"ID_STREAM", 'N', 10, 0}, {"STA_STRUC", 'F', 12, 3}, {"ID_SGRP", 'N', 10, 0},
                       {"EL_1FLOOR", 'F', 10, 2}, {"ID_OCCTYPE", 'N', 10, 0}, {"VAL_STRUC", 'F', 14, 2},
                       {"STREET", 'C', 40, 0}, {"NUM_STRUCT", 'N', 6, 0}},
                      {{{"ID_STRUCT", "11"}, {"NM_STRUCT", "House 1"}, {"ID_CATEGRY", "1"}, {"ID_STREAM", "1"},
                        {"STA_STRUC", "150"}, {"ID_SGRP", "1"}, {"EL_1FLOOR", "101.5"}, {"ID_OCCTYPE", "8"},
                        {"VAL_STRUC", "125000"}, {"STREET", "1 River Road"}, {"NUM_STRUCT", "2"}}});
        // ERLO_CVALL, with its doubled last letter, is how this layout names the lower bound. The
        // content table announces three rows and holds one, and the update must still succeed.
        writeOldTable(studyFolder / "OccType.dbf",
                      {{"ID_OCCTYPE", 'N', 10, 0}, {"NM_OCCTYPE", 'C', 32, 0}, {"ID_CATEGRY", 'N', 10, 0},
                       {"RATIO_CONT", 'F', 10, 3}, {"NUORD_STR", 'N', 4, 0}, {"FL_STRDIST", 'N', 2, 0},
                       {"FU_STRUC", 'M', 10, 0}, {"NUORD_CON", 'N', 4, 0}, {"FL_CONDIST", 'N', 2, 0},
                       {"FU_CONT", 'M', 10, 0}, {"FL_CVALDIS", 'N', 2, 0}, {"SD_CVAL", 'F', 10, 3},
                       {"ERLO_CVALL", 'F', 10, 3}, {"ERHI_CVAL", 'F', 10, 3}},
                      {{{"ID_OCCTYPE", "8"}, {"NM_OCCTYPE", "One story"}, {"ID_CATEGRY", "1"}, {"RATIO_CONT", "0.5"},
                        {"NUORD_STR", "2"}, {"FL_STRDIST", "1"},
                        {"FU_STRUC", "0\t 0\t 1\t 0\t 0\t 0\r\n4\t 50\t 5\t 0\t 0\t 0\r\n"}, {"NUORD_CON", "3"},
                        {"FL_CONDIST", "0"}, {"FU_CONT", "0\t 0\r\n"}, {"FL_CVALDIS", "3"}, {"SD_CVAL", "0"},
                        {"ERLO_CVALL", "80"}, {"ERHI_CVAL", "120"}}});
        writeOldTable(studyFolder / "ImpArea.dbf",
                      {{"ID_IMPAREA", 'N', 10, 0}, {"NM_IMPAREA", 'C', 32, 0}, {"ID_STREAM", 'N', 10, 0},
                       {"STA_BEGIN", 'F', 12, 3}, {"STA_INDEX", 'F', 12, 3}, {"STA_END", 'F', 12, 3}, {"BANK", 'N', 2, 0}},
                      {{{"ID_IMPAREA", "3"}, {"NM_IMPAREA", "Reach 1"}, {"ID_STREAM", "1"}, {"STA_BEGIN", "100"},
                        {"STA_INDEX", "150"}, {"STA_END", "200"}, {"BANK", "2"}}});
    }
};

TEST_F(Update1700Test, EveryOldTableIsCarriedIntoTheCurrentLayout)
{
    buildOldStudy();
    UpdateStudyTo_1_7_01 update(*study);
    ASSERT_EQ(update.run(), 0);
    // The version in the .sty file changes only with a successful run; the tests of failing runs
    // expect the old text.
    EXPECT_EQ(readAll(sty), "1.701");
    const fs::path backup(update.getBackupFolder());
    for (const char* table : {"EadData.dbf", "SgrpData.dbf", "STRUCT.dbf", "OccType.dbf", "ImpArea.dbf", "SgrpLook.dbf",
                              "EconParm.dbf", "study.dbf"})
        EXPECT_TRUE(fs::exists(backup / table)) << table;
    // The old .sty file is kept one level above the moved tables, with its old version, so the
    // backup can be used as a study of its own age.
    EXPECT_EQ(readAll(backup.parent_path() / "River.sty"), "1.700");
    // The course is compared whole: it must start at 0, never step back and end at 100.
    EXPECT_EQ(percents(), (std::vector<int>{0, 2, 3, 20, 22, 75, 95, 99, 100}));

    // The check that follows finds the rebuilt tables current.
    UpdateStudyTo_1_7_01A check(*study);
    // The methods are asked directly, without run, so nothing can be repaired before the answer is
    // given.
    EXPECT_EQ(check.studyParametersNeedUpdate(), 0);
    EXPECT_EQ(check.moduleLookupNeedsUpdate(), 0);
    EXPECT_EQ(check.structuresNeedUpdate(), 0);

    StudyParameters parameters;
    parameters.set(studyFolder.string(), "study");
    ASSERT_EQ(parameters.open(), 0);
    ASSERT_EQ(parameters.readRecord(), 0);
    // The values are taken from the record after it has been read; the getters below depend on
    // both steps.
    parameters.getValues();
    EXPECT_EQ(parameters.getStudyDescription(), "Old study");
    EXPECT_EQ(parameters.getProjectLife(), 50);
    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 3.125);
    ASSERT_EQ(parameters.close(), 0);

    EconGlobalParameters econ;
    econ.set(studyFolder.string(), EconGlobalParameters::kTableName);
    ASSERT_EQ(econ.open(), 0);
    ASSERT_EQ(econ.loadRecord(), 0);
    EXPECT_EQ(econ.getEconSdNumSim(), 750);
    EXPECT_EQ(econ.getEconTraceLevel(), 3);
    EXPECT_EQ(econ.getExportPlans(), 1);
    // Like the smallest number of ordinates below, this setting has no field in the old table, so
    // it comes out as 0 even though plan export is on.
    EXPECT_EQ(econ.getExportStageDamage(), 0);
    EXPECT_DOUBLE_EQ(econ.getEadProbMatchHi(), 0.02);
    EXPECT_EQ(econ.getMinSdOrds(), 0);  // not in the old table: 0
    ASSERT_EQ(econ.close(), 0);

    EadResultData results;
    results.set(studyFolder.string(), EadResultData::kTableName);
    ASSERT_EQ(results.open(), 0);
    EADResult result;
    int recordNo = 0;
    // The search turns the id into a record number, which the read then takes. Ids and positions
    // must not be mixed up.
    ASSERT_EQ(results.findRecordById(4, recordNo), 0);
    ASSERT_EQ(results.readResultAt(recordNo, result), 0);
    EXPECT_EQ(result.getName(), "Without 2010 Reach 1");
    // The old table has no field for this label, so the update must have supplied it.
    EXPECT_EQ(result.getVersionLabel(), "Version 1.4, Sep 2014, Less Simple Method (0.010)");
    EXPECT_EQ(result.getReachId(), 3);
    // Two categories, not three: the closing line of id 0 is the total and not a category.
    ASSERT_EQ(result.getCategoryCount(), 2);
    EXPECT_EQ(result.categoryIds()[0], 1);
    EXPECT_EQ(result.categoryIds()[1], 2);
    EXPECT_DOUBLE_EQ(result.categoryValues()[0], 250);
    // The result without any tables is carried too and keeps its id.
    EXPECT_EQ(results.findRecordById(5, recordNo), 0);
    ASSERT_EQ(results.close(), 0);

    StructureModuleData modules;
    modules.set(studyFolder.string(), StructureModuleData::kTableName);
    ASSERT_EQ(modules.open(), 0);
    StructureModule module;
    ASSERT_EQ(modules.readModuleById(1, module), 0);
    // The count is worked out from the lookup records carried, not taken from the old ZEB_REF of
    // 9. Module 2 has no lookup record and gets 0.
    EXPECT_EQ(module.getNumRefs(), 2);  // two lookup records carried, the one of plan 0 dropped
    ASSERT_EQ(modules.readModuleById(2, module), 0);
    EXPECT_EQ(module.getNumRefs(), 0);
    ASSERT_EQ(modules.close(), 0);

    OldTable structures;
    // The new table is opened as struct.dbf, while the old one was written as STRUCT.dbf, a
    // difference that matters where file names are case-sensitive.
    ASSERT_TRUE(structures.open((studyFolder / "struct.dbf").string()));
    ASSERT_TRUE(structures.hasField("PARCEL_NUM"));
    ASSERT_TRUE(structures.first());
    EXPECT_EQ(structures.intOf("ID_STRUCT"), 11);
    EXPECT_EQ(structures.textOf("NM_STRUCT"), "House 1");
    EXPECT_DOUBLE_EQ(structures.doubleOf("EL_1FLOOR"), 101.5);
    EXPECT_DOUBLE_EQ(structures.doubleOf("VAL_STRUC"), 125000);
    EXPECT_EQ(structures.textOf("STREET"), "1 River Road");
    EXPECT_EQ(structures.intOf("NUM_STRUCT"), 2);
    ASSERT_EQ(structures.close(), 0);

    DamageFunctionList types;
    types.set(studyFolder.string(), DamageFunctionList::kTableName);
    ASSERT_EQ(types.open(), 0);
    DamageFunction type;
    ASSERT_EQ(types.readObjectById(8, type), 0);
    EXPECT_DOUBLE_EQ(type.getContentRatio(), 0.5);
    // Component 0 is the structure table, read from FU_STRUC; its two text lines give two rows.
    const UncertainPairedData* structure = type.getComponentTable(0);
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure->getNumRows(), 2);
    ErrorDistribution content;
    // Distribution 2 is the error of the content value, held in the old fields FL_CVALDIS,
    // ERLO_CVALL and ERHI_CVAL.
    ASSERT_EQ(type.getErrorDistribution(2, content), 0);
    double low = 0, high = 0;
    content.getTriangularBounds(low, high);
    EXPECT_DOUBLE_EQ(low, 80);  // read under the misspelt field name as well
    EXPECT_DOUBLE_EQ(high, 120);
    ASSERT_EQ(types.close(), 0);
}

TEST_F(Update1700Test, OccupancyTypeUnderTheTrueFieldNamesKeepsItsTriangularTable)
{
    buildOldStudy();
    // The table from buildOldStudy is replaced by one with the field name ERLO_CVAL. It also lacks
    // the content table, the category and the ratio, and these gaps must not stop the update.
    for (const char* ext : {".dbf", ".dbt", ".mdx"}) fs::remove(studyFolder / (std::string("OccType") + ext));
    writeOldTable(studyFolder / "OccType.dbf",
                  {{"ID_OCCTYPE", 'N', 10, 0}, {"NM_OCCTYPE", 'C', 32, 0}, {"NUORD_STR", 'N', 4, 0},
                   {"FL_STRDIST", 'N', 2, 0}, {"FU_STRUC", 'M', 10, 0}, {"FL_CVALDIS", 'N', 2, 0},
                   {"ERLO_CVAL", 'F', 16, 3}, {"ERHI_CVAL", 'F', 16, 3}},
                  {{{"ID_OCCTYPE", "9"}, {"NM_OCCTYPE", "Two story"}, {"NUORD_STR", "2"}, {"FL_STRDIST", "3"},
                    {"FU_STRUC", "0\t 0\t 1\t 2\t 3\t 4\r\n4\t 50\t 5\t 6\t 45\t 55\r\n"},
                    {"FL_CVALDIS", "3"}, {"ERLO_CVAL", "70"}, {"ERHI_CVAL", "130"}}});
    UpdateStudyTo_1_7_01 update(*study);
    ASSERT_EQ(update.run(), 0);

    DamageFunctionList types;
    types.set(studyFolder.string(), DamageFunctionList::kTableName);
    ASSERT_EQ(types.open(), 0);
    DamageFunction type;
    ASSERT_EQ(types.readObjectById(9, type), 0);
    const UncertainPairedData* structure = type.getComponentTable(0);
    ASSERT_NE(structure, nullptr);
    ASSERT_EQ(structure->getNumRows(), 2);
    // Type 3 comes from FL_STRDIST and stands for the triangular error, which is why the low and
    // high columns are checked next.
    EXPECT_EQ(structure->getErrorType(), 3);
    // The second row reads 4, 50, 5, 6, 45, 55: the value is the second number, and low and high
    // are the last two. The 5 and 6 between them must not be taken for the bounds.
    EXPECT_DOUBLE_EQ(structure->getYValues()[1], 50);
    EXPECT_DOUBLE_EQ(structure->getTriangularLows()[1], 45);
    EXPECT_DOUBLE_EQ(structure->getTriangularHighs()[1], 55);
    ErrorDistribution content;
    ASSERT_EQ(type.getErrorDistribution(2, content), 0);
    double low = 0, high = 0;
    content.getTriangularBounds(low, high);
    EXPECT_DOUBLE_EQ(low, 70);
    EXPECT_DOUBLE_EQ(high, 130);
    ASSERT_EQ(types.close(), 0);
}

TEST_F(Update1700Test, NoFreeBackupNameMovesNothing)
{
    buildOldStudy();
    // All 1000 names from 000 to 999 are taken, so the search for a free one has to end without a
    // result. A name is 20 characters long and fits the buffer.
    for (int n = 0; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "River_oldDb_Copy_%03d", n);
        fs::create_directory(root / name);
    }
    const auto before = snapshot(studyFolder);
    UpdateStudyTo_1_7_01 update(*study);
    EXPECT_NE(update.run(), 0);
    EXPECT_EQ(readAll(sty), "1.700");
    // The backup name is settled before any file moves, so a failure there must leave every table
    // in place and byte for byte the same.
    EXPECT_EQ(differences(snapshot(studyFolder), before), std::vector<std::string>{});
    // The empty name tells a caller that there is no backup to go back to.
    EXPECT_TRUE(update.getBackupFolder().empty());
}

TEST_F(Update1700Test, VersionThatCannotBeWrittenLeavesTheOldVersion)
{
    buildOldStudy();
    // The ".styBackup" name is taken by a folder, so the version cannot be written there.
    fs::create_directory(studyFolder / "River.styBackup");
    // Taken with the blocking folder already there. A snapshot lists only files, so the folder
    // itself does not appear in it.
    const auto before = snapshot(studyFolder);
    UpdateStudyTo_1_7_01 update(*study);
    EXPECT_NE(update.run(), 0);
    EXPECT_EQ(readAll(sty), "1.700");
    // The study must be whole again although the failure concerns the version and not a table: old
    // version and old tables belong together.
    EXPECT_EQ(differences(snapshot(studyFolder), before), std::vector<std::string>{});
}

TEST_F(Update1700Test, FailedUpdatePutsTheStudyBackAndKeepsTheOldVersion)
{
    buildOldStudy();
    // A damaged old reach table: the update cannot read it and must not lose it.
    std::ofstream(studyFolder / "ImpArea.dbf", std::ios::binary | std::ios::trunc) << "not a table";
    // The snapshot includes the damaged file, so its bytes must come back exactly, even though
    // they are not a table.
    const auto before = snapshot(studyFolder);
    UpdateStudyTo_1_7_01 update(*study);
    EXPECT_NE(update.run(), 0);
    EXPECT_EQ(readAll(sty), "1.700");
    EXPECT_EQ(differences(snapshot(studyFolder), before), std::vector<std::string>{});
    // The backup folder stays with the old tables.
    EXPECT_TRUE(fs::exists(fs::path(update.getBackupFolder()) / "EadData.dbf"));
    EXPECT_TRUE(said("The update failed"));
}

}  // namespace
