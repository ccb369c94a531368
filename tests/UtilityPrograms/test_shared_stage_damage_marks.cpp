// A stage-damage function the engine computed for one key and shared by another (an "SD_Name"
// record that assigns it by name): an input changed after the results were computed marks, with
// the function, the results of every key that uses it, so that no report shows a current figure
// computed from a function out of date. Likewise a result of the "Without" plan computed again
// takes with it the equivalent annual damage of every plan measured against it. The programs run
// in this process on the demo study and on the README's first study.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "ComputationDrivers.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconGlobalParameters.h"
#include "EconCalcParameters.h"
#include "EconloadDriver.h"
#include "EquivalentResultsStorage.h"
#include "ListTables.h"
#include "LookupKey.h"
#include "NextSteps.h"
#include "PlanList.h"
#include "RecordingHost.h"
#include "StagedmgDriver.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TaboutDriver.h"
#include "TextUtil.h"
#include "UncertainPairedData.h"
#include "WspgetDriver.h"
#include "Year.h"
#include "YearList.h"

#include "console_test_support.h"
#include "in_process_runs.h"
#include "printed_roads.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace console_test;

const char* const kStream = "Bear Creek";

// Where the demo's line that begins with the text stands (after its line break) and where the
// `following` lines after it end; npos for a line the demo lacks.
std::pair<std::size_t, std::size_t> demoLines(const std::string& text, const std::string& begins, int following)
{
    const std::size_t at = text.find("\n" + begins);
    if (at == std::string::npos) return {at, at};
    std::size_t end = at + 1;
    for (int i = 0; i <= following && end != std::string::npos; ++i) end = text.find('\n', end) + 1;
    return {at + 1, end};
}

// The demo's line that begins with the text, with the `following` lines after it, under the
// header line of its records (the last before it that begins with the keyword), the replacement
// made in them: a record of the demo as a user imports it again with one value corrected.
std::string demoRecord(const std::string& keyword, const std::string& begins, int following, const std::string& from,
                       const std::string& to)
{
    const std::string text = testsupport::readAll(demoFile());
    const auto [at, end] = demoLines(text, begins, following);
    const std::size_t header = at == std::string::npos ? at : text.rfind("\n" + keyword, at);
    if (header == std::string::npos) return {};
    std::string record = text.substr(header + 1, text.find('\n', header + 1) - header) + text.substr(at, end - at);
    const std::size_t changed = record.find(from);
    if (changed == std::string::npos) return {};
    return record.replace(changed, from.size(), to);
}

// The whole demo with the same replacement made in those lines: the study entered with the value
// right from the start. Empty when the demo lacks the line or the value.
std::string demoCorrected(const std::string& begins, int following, const std::string& from, const std::string& to)
{
    std::string text = testsupport::readAll(demoFile());
    const auto [at, end] = demoLines(text, begins, following);
    const std::size_t changed = at == std::string::npos ? at : text.find(from, at);
    if (changed == std::string::npos || changed >= end) return {};
    return text.replace(changed, from.size(), to);
}

// The whole demo with every text replaced.
std::string demoReplacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class SharedStageDamageMarks : public InTempFolder {
protected:
    // The demo made and imported once for the suite; each study starts from a copy of it.
    static void SetUpTestSuite()
    {
        s_loaded = testsupport::makeTempFolder("zebdemoshared");
        const std::string study = (s_loaded / "BearCreek").string();
        s_ready = createStudyInProcess(study) == 0;
        testing::internal::CaptureStdout();
        std::string printed;
        s_ready = s_ready && runDriver(runEconload, {"econload", study, "1", demoFile().string()}, &printed) == 0;
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite()
    {
        s_computed.clear();
        std::error_code ec;
        fs::remove_all(s_loaded, ec);
    }
    void SetUp() override
    {
        InTempFolder::SetUp();
        ASSERT_TRUE(s_ready) << "the demo study could not be made";
        m_study = (m_dir / "BearCreek").string();
    }

    // The study made again from the imported demo.
    void freshStudy() { replaceStudy(s_loaded / "BearCreek", m_study); }
    void removeStudy()
    {
        fs::remove_all(m_study);
        fs::remove(m_study + ".sty");
    }
    // A copy of the study kept aside in the folder of that name, and put back.
    void keepStudy(const std::string& as) { replaceStudy(m_study, m_dir / as / fs::path(m_study).filename()); }
    void putBackStudy(const std::string& from) { replaceStudy(m_dir / from / fs::path(m_study).filename(), m_study); }

    // A driver on its arguments, what it prints kept in printed; quiet on standard output.
    int run(int (*driver)(int, const char* const*, std::ostream&), const std::vector<std::string>& arguments)
    {
        testing::internal::CaptureStdout();
        const int rc = runDriver(driver, arguments, &printed);
        testing::internal::GetCapturedStdout();
        return rc;
    }
    // A computing program, what it printed kept in printed and added to the log.
    int program(const std::vector<std::string>& command) { return runComputingLogged(command, printed, log); }
    int import(const std::string& text)
    {
        testsupport::writeFile(m_dir / "records.txt", text);
        return run(runEconload, {"econload", m_study, "1", (m_dir / "records.txt").string()});
    }

    // The study opened for the callable, which reads it or stores into it.
    template <class F>
    void withStudy(F use)
    {
        withOpenStudy(m_study, use);
    }

    // The name of the function assigned at the key.
    std::string functionAt(const std::string& plan, const std::string& year, const std::string& reach,
                           const std::string& category)
    {
        return functionAssignedAt(m_study, plan, year, kStream, reach, category);
    }

    // Every plan, year, reach and category whose function is marked out of date while a result
    // computed from it (the expected annual damage of its plan, year and reach, or the equivalent
    // annual damage of its plan and reach) reads current.
    std::vector<std::string> currentResultsOverOutOfDateFunctions()
    {
        std::vector<std::string> found;
        withStudy([&](Study& study) {
            AggDamgFuncAssignManager& functions = *study.mp_theAggDamageAssignedManager;
            EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
            EquivalentResultsStorage* equivalents = results.getEquivalentResults();
            for (int planId : listedIds(study.mp_planList.get()))
                for (int yearId : listedIds(study.mp_yearList.get()))
                    for (LookupKey key : functions.getLookupManager()->keysBeginningWith(planId, yearId, -1, -1)) {
                        AggDamgFuncAssignManager::FunctionMarks marks;
                        if (functions.readMarksAt(planId, yearId, key.getStreamId(), key.getReachId(),
                                                  key.getCategoryId(), marks) != 0 ||
                            marks.validity != 0)
                            continue;
                        key.fillNamesFromIds();
                        const std::string where = trimmedTrailingBlanks(key.getPlanName()) + " " +
                                                  trimmedTrailingBlanks(key.getYearName()) + " " +
                                                  trimmedTrailingBlanks(key.getReachName()) + " " +
                                                  trimmedTrailingBlanks(key.getCategoryName());
                        EADResult result;
                        if (results.getResultByNames(result, key.getPlanName(), key.getYearName(), key.getStreamName(),
                                                     key.getReachName(), "") == 0 &&
                            result.validate() == 0)
                            found.push_back("the expected annual damage at " + where);
                        EquivalentResults equivalent;
                        if (equivalents && equivalents->readResults(planId, key.getReachId(), equivalent) == 0 &&
                            !equivalents->isInvalid(planId, key.getReachId()) &&
                            !equivalents->isOutOfDate(planId, key.getReachId()))
                            found.push_back("the equivalent annual damage at " + where);
                    }
        });
        return found;
    }

    // Whether the expected annual damage of the plan, year and reach reads current.
    bool resultCurrent(const std::string& plan, const std::string& year, const std::string& reach)
    {
        return eadResultCurrent(m_study, plan, year, kStream, reach);
    }

    // The Without plan's function of the year at Lower, Residential shared at the Levee plan's key
    // of the reach, by the name the study's export gives it, as a user's "SD_Name" record with
    // "ASSIGN" shares it.
    void shareAt(const std::string& year, const std::string& sharedReach)
    {
        const std::string shared =
            exportedStageDamageName(m_study, m_dir / "export.txt", {"Without", year, kStream, "Lower", "Residential"});
        ASSERT_NE(shared, "");
        ASSERT_EQ(import("SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + shared +
                         "\t\tLevee\t\t" + year + "\t\t" + kStream + "\t\t" + sharedReach +
                         "\t\tResidential\t\tASSIGN\t\t\n"),
                  0)
            << printed;
        ASSERT_EQ(functionAt("Levee", year, sharedReach, "Residential"), shared);
    }

    // The plans computed, the Without plan's function of the year at Lower, Residential shared at
    // the Levee plan's key of the reach first.
    void computeShared(const std::string& year, const std::string& sharedReach)
    {
        ASSERT_EQ(program({"stagedmg", m_study, "Without", year}), 0) << printed;
        shareAt(year, sharedReach);
        if (HasFatalFailure()) return;
        for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                 {"eadrun", m_study, "Without", year},
                 {"eadrun", m_study, "Without", "2075"},
                 {"eadrun", m_study, "Levee", year},
                 {"eadrun", m_study, "Levee", "2075"},
                 {"eqadrun", m_study, "Without"},
                 {"eqadrun", m_study, "Levee"}})
            ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    }

    // The study made from the demo text as make-demo.sh makes it: the text imported into a new
    // study, then the callable's store (a study parameter set before anything is computed), then
    // stagedmg of every plan and year, eadrun of every plan and year, eqadrun of every plan. The
    // demo's first year is named `firstYear` (and its last `lastYear`).
    void computedDemo(const std::string& text, const std::function<void()>& before, const std::string& firstYear,
                      const std::string& lastYear = "2075")
    {
        removeStudy();
        ASSERT_EQ(createStudyInProcess(m_study), 0);
        ASSERT_EQ(import(text), 0) << printed;
        before();
        if (HasFatalFailure()) return;
        std::vector<std::vector<std::string>> commands;
        for (const std::string& year : {firstYear, lastYear})
            for (const char* plan : {"Without", "Levee"}) commands.push_back({"stagedmg", m_study, plan, year});
        for (const char* plan : {"Without", "Levee"})
            for (const std::string& year : {firstYear, lastYear})
                commands.push_back({"eadrun", m_study, plan, year});
        for (const char* plan : {"Without", "Levee"}) commands.push_back({"eqadrun", m_study, plan});
        for (const std::vector<std::string>& command : commands)
            ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    }
    // The same made once for the suite from the text and copied in.
    void computedDemoCopied(const std::string& text)
    {
        const auto kept = s_computed.find(text);
        if (kept == s_computed.end()) {
            computedDemo(text, [] {}, "2025");
            if (HasFatalFailure()) return;
            const fs::path as = s_loaded / ("computed" + std::to_string(s_computed.size()));
            replaceStudy(m_study, as / "BearCreek");
            s_computed[text] = as;
            return;
        }
        replaceStudy(kept->second / "BearCreek", m_study);
    }

    // The command run as printed, and the commands its lines name, until it ends 0 (followPrinted).
    int follow(const std::vector<std::string>& command, std::string& road)
    {
        return followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed, m_study,
                             command, road);
    }

    // The text of every result report of the study, by file name.
    std::map<std::string, std::string> reports() const { return resultReports(m_study); }

    static inline fs::path s_loaded;
    static inline std::map<std::string, fs::path> s_computed;
    static inline bool s_ready = true;
    std::string m_study;
    std::string printed;
    // What every computing program printed, each after its command line.
    std::string log;
};

// A store of the year's record with another value: 0.
int storeYearValue(Study& study, const std::string& year, int value)
{
    YearList& years = *study.mp_yearList;
    Year stored;
    int rc = years.seekName(year);
    if (rc == 0) rc = years.readCurrent(stored);
    if (rc == 0) rc = stored.setYear(value);
    if (rc == 0) rc = years.replaceCurrent(stored);
    return rc;
}

// Each input changed after the function computed for Without 2025, Lower, Residential was shared at
// a key of the Levee plan and both plans' results computed: the function is marked with the results
// of every key that uses it, and no result reads current over a function out of date. stagedmg of
// the Levee plan's year, which gives the shared key a function of its own, leaves the Without
// plan's results current.
TEST_F(SharedStageDamageMarks, AnInputChangedMarksTheResultsOfEveryKeyThatSharesAComputedFunction)
{
    const auto importing = [this](const std::string& text) {
        return [this, text] { ASSERT_EQ(import(text), 0) << printed; };
    };
    const auto studyChange = [this](std::function<int(Study&)> store) {
        return [this, store] { withStudy([&](Study& study) { ASSERT_EQ(store(study), 0); }); };
    };
    const std::string residential = "Residential\tHomes and their contents\t1\t";
    const struct {
        const char* what;
        std::function<void()> setUp;  // made before anything is computed
        std::function<void()> change;
        std::string year;             // the name of the first year after the change
        std::string sharedReach;      // where the Levee plan takes the function
    } cases[] = {
        {"the category's price factor", [] {}, importing(demoRecord("Cat_Name", residential, 0, "\t1\t", "\t2\t")), "2025",
         "Lower"},
        {"the price index of a category without a factor of its own",
         importing(demoRecord("Cat_Name", residential, 0, "\t1\t", "\t\t")),
         studyChange([](Study& study) { return study.mp_studyParameters->storePriceIndex(2.0); }), "2025", "Lower"},
        {"a year's value", [] {}, studyChange([](Study& study) { return storeYearValue(study, "2025", 2030); }),
         "2030", "Lower"},
        {"a structure", [] {}, importing(demoRecord("Struc_Name", "B001\t", 0, "\t1950\t150\t", "\t1950\t300\t")), "2025",
         "Lower"},
        {"a frequency function",
         [] {}, importing(demoRecord("Freq_Name", "Lower 2025\t\tWithout", 1, "LP3\t3.3\t", "LP3\t3.4\t")), "2025", "Lower"},
        {"the index station of the other reach the function is shared at", [] {},
         importing(demoRecord("Rch_Name", "Upper\t", 0, "\t12500\t", "\t12000\t")), "2025", "Upper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStudy();
        c.setUp();
        computeShared("2025", c.sharedReach);
        if (HasFatalFailure()) return;
        keepStudy("computed");
        c.change();
        EXPECT_EQ(currentResultsOverOutOfDateFunctions(), std::vector<std::string>{});
        EXPECT_FALSE(resultCurrent("Levee", c.year, c.sharedReach));
        EXPECT_FALSE(resultCurrent("Without", c.year, "Lower"));

        // The Levee plan's stage damage computed again: the Without plan's results stay current.
        putBackStudy("computed");
        ASSERT_EQ(program({"stagedmg", m_study, "Levee", "2025"}), 0) << printed;
        EXPECT_EQ(currentResultsOverOutOfDateFunctions(), std::vector<std::string>{});
        for (const char* reach : {"Lower", "Middle", "Upper"}) EXPECT_TRUE(resultCurrent("Without", "2025", reach));
        EXPECT_EQ(program({"eadrun", m_study, "Without", "2025"}), 0) << printed;
    }
}

// An input of the computed demo changed after a share, and how the study entered right holds it.
struct ShareRoad {
    const char* name;
    enum class Change { Record, PriceIndex, YearValue } change;
    // For a record: the demo's line that begins with the text (with the lines following it), its
    // keyword, and the value replaced in it.
    const char* keyword;
    const char* begins;
    int following;
    const char* from;
    const char* to;
};

const ShareRoad kShareRoads[] = {
    {"CategoryPriceFactor", ShareRoad::Change::Record, "Cat_Name", "Residential\tHomes and their contents\t", 0, "\t1\t",
     "\t2\t"},
    {"PriceIndex", ShareRoad::Change::PriceIndex, "", "", 0, "", ""},
    {"YearValue", ShareRoad::Change::YearValue, "", "", 0, "", ""},
    {"Structure", ShareRoad::Change::Record, "Struc_Name", "B001\t", 0, "\t1950\t150\t", "\t1950\t300\t"},
    {"FrequencyFunction", ShareRoad::Change::Record, "Freq_Name", "Lower 2025\t\tWithout", 1, "LP3\t3.3\t",
     "LP3\t3.4\t"},
};

class SharedStageDamageRoads : public SharedStageDamageMarks, public testing::WithParamInterface<ShareRoad> {};

// On the computed demo, the function computed for Without 2025, Lower, Residential shared at the
// Levee plan's key and the results computed again; then an input changed, and the lines of tabout
// and of every command that does not end 0 followed as printed until tabout ends 0: every report
// is, byte for byte, that of the study entered right (the input right from the start, then the
// same share and computations).
TEST_P(SharedStageDamageRoads, TheLinesFollowedAfterAnInputChangedGiveTheReportsOfTheStudyEnteredRight)
{
    const ShareRoad& c = GetParam();
    const std::string demo = testsupport::readAll(demoFile());
    // The price index counts for a category without a factor of its own.
    const std::string noFactor = demoCorrected("Residential\tHomes and their contents\t", 0, "\t1\t", "\t\t");
    const auto priceIndex = [this] {
        withStudy([](Study& study) { ASSERT_EQ(study.mp_studyParameters->storePriceIndex(2.0), 0); });
    };
    std::string roadDemo = demo, right = demo, year = "2025";
    std::function<void()> change, rightBefore = [] {};
    switch (c.change) {
    case ShareRoad::Change::Record:
        change = [this, record = demoRecord(c.keyword, c.begins, c.following, c.from, c.to)] {
            ASSERT_FALSE(record.empty());
            ASSERT_EQ(import(record), 0) << printed;
        };
        right = demoCorrected(c.begins, c.following, c.from, c.to);
        break;
    case ShareRoad::Change::PriceIndex:
        roadDemo = right = noFactor;
        change = rightBefore = priceIndex;
        break;
    case ShareRoad::Change::YearValue:
        change = [this] { withStudy([](Study& study) { ASSERT_EQ(storeYearValue(study, "2025", 2030), 0); }); };
        right = demoReplacedAll(demoReplacedAll(demo, "\t2025\t", "\t2030\t"), "\n2025\t", "\n2030\t");
        year = "2030";
        break;
    }
    ASSERT_FALSE(right.empty());
    // The share and what it computes again: the Levee plan's year and both plans' equivalents.
    const auto share = [this](const std::string& at) {
        shareAt(at, "Lower");
        if (HasFatalFailure()) return;
        for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                 {"eadrun", m_study, "Levee", at}, {"eqadrun", m_study, "Without"}, {"eqadrun", m_study, "Levee"}})
            ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    };

    computedDemo(right, rightBefore, year);
    if (HasFatalFailure()) return;
    share(year);
    if (HasFatalFailure()) return;
    ASSERT_EQ(program({"tabout", m_study}), 0) << printed;
    const std::map<std::string, std::string> entered = reports();
    ASSERT_GE(entered.size(), 10u);

    computedDemoCopied(roadDemo);
    if (HasFatalFailure()) return;
    share("2025");
    if (HasFatalFailure()) return;
    change();
    if (HasFatalFailure()) return;
    // No report shows a result current over a function the change marked (so that tabout names it).
    EXPECT_EQ(currentResultsOverOutOfDateFunctions(), std::vector<std::string>{});
    std::string road;
    EXPECT_EQ(follow({"tabout", m_study}, road), 0) << road << printed;
    EXPECT_EQ(reportsDiffering(reports(), entered), std::vector<std::string>{}) << road;
}

std::string shareRoadName(const testing::TestParamInfo<ShareRoad>& road) { return road.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, SharedStageDamageRoads, testing::ValuesIn(kShareRoads), shareRoadName);

// Where the copies of the tests below are held: a key of another plan, year, reach and category
// than the one their function was computed for (the Without plan's first year at Middle,
// Residential).
const char* const kHolder[] = {"Levee", "2075", "Upper", "Commercial"};

class ComputedCopies : public SharedStageDamageMarks {
protected:
    AggDamgFuncAssignManager::FunctionMarks marksAt(const std::string& plan, const std::string& year,
                                                    const std::string& reach, const std::string& category)
    {
        AggDamgFuncAssignManager::FunctionMarks marks;
        withStudy([&](Study& study) {
            LookupKey key;
            key.setNames(plan, year, kStream, reach, category);
            EXPECT_EQ(study.mp_theAggDamageAssignedManager->readMarksAt(key.getPlanId(), key.getYearId(),
                                                                         key.getStreamId(), key.getReachId(),
                                                                         key.getCategoryId(), marks),
                      0);
        });
        return marks;
    }

    // The stage and damage of every row of every component of the function assigned at the key.
    std::vector<double> rowsAt(const std::string& plan, const std::string& year, const std::string& reach,
                               const std::string& category)
    {
        std::vector<double> rows;
        withStudy([&](Study& study) {
            AggregateDamageFunction function;
            ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, plan, year, kStream, reach,
                                                                                 category),
                      0);
            for (int c = 0; c < 5; ++c) {
                const UncertainPairedData& table = *function.getComponentTable(c);
                for (int r = 0; r < table.getNumRows(); ++r) {
                    rows.push_back(table.getXValues()[r]);
                    rows.push_back(table.getYValues()[r]);
                }
            }
        });
        return rows;
    }

    // The function the Without plan's year holds at Middle, Residential (by the name the study's
    // export gives it, as a user finds it) assigned at the holder's key as a user's "SD_Name ...
    // ASSIGN" record assigns it, and the holder's result computed.
    void shareAtHolder(const std::string& year)
    {
        const std::string shared =
            exportedStageDamageName(m_study, m_dir / "export.txt", {"Without", year, kStream, "Middle", "Residential"});
        ASSERT_NE(shared, "");
        assignAtHolder(shared);
    }
    // The function of the name assigned at the holder's key by an "SD_Name ... ASSIGN" record, and the
    // holder's result computed.
    void assignAtHolder(const std::string& shared)
    {
        ASSERT_EQ(import("SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + shared + "\t\t" +
                         kHolder[0] + "\t\t" + kHolder[1] + "\t\t" + kStream + "\t\t" + kHolder[2] + "\t\t" +
                         kHolder[3] + "\t\tASSIGN\t\t\n"),
                  0)
            << printed;
        ASSERT_EQ(functionAt(kHolder[0], kHolder[1], kHolder[2], kHolder[3]), shared);
        ASSERT_EQ(program({"eadrun", m_study, kHolder[0], kHolder[1]}), 0) << printed;
    }

    // An input of the Without plan's first year changed as a user stores it, with the demo entered
    // with the input right from the start and the name of its first year then.
    struct OwnerChange {
        const char* what;
        std::function<void()> change;
        std::string right;
        std::string year;
    };
    std::vector<OwnerChange> ownerChanges()
    {
        const std::string demo = testsupport::readAll(demoFile());
        // The demo's line that begins with the text with the value replaced: imported after the
        // computations, and in the demo entered right.
        const auto corrected = [this](const char* keyword, const char* begins, int following, const char* from,
                                      const char* to) -> std::pair<std::function<void()>, std::string> {
            return {[this, text = demoRecord(keyword, begins, following, from, to)] {
                        ASSERT_FALSE(text.empty());
                        ASSERT_EQ(import(text), 0) << printed;
                    },
                    demoCorrected(begins, following, from, to)};
        };
        auto [structure, structureRight] = corrected("Struc_Name", "B041\t", 0, "\t1950\t150\t", "\t1950\t450\t");
        auto [reach, reachRight] = corrected("Rch_Name", "Middle\t", 0, "\t7500\t", "\t7400\t");
        auto [factor, factorRight] =
            corrected("Cat_Name", "Residential\tHomes and their contents\t", 0, "\t1\t", "\t2\t");
        return {
            {"a structure at the owner's reach", structure, structureRight, "2025"},
            {"the owner's own profile set",
             [this] {
                 ASSERT_FALSE(ownProfileSet().empty());
                 ASSERT_EQ(import(ownProfileSet()), 0) << printed;
             },
             demo + "\n" + ownProfileSet(), "2025"},
            {"the owner's year's value",
             [this] { withStudy([](Study& study) { ASSERT_EQ(storeYearValue(study, "2025", 2030), 0); }); },
             demoReplacedAll(demoReplacedAll(demo, "\t2025\t", "\t2030\t"), "\n2025\t", "\n2030\t"), "2030"},
            {"a store of the owner's reach", reach, reachRight, "2025"},
            {"the price factor of the owner's category", factor, factorRight, "2025"},
        };
    }

    // The demo's record of the profile set, stored under another name for the Without plan's first
    // year alone, with the stage of its first profile at Middle's index station raised.
    static std::string ownProfileSet()
    {
        std::string record = demoRecord("WSP_Name", "Bear Creek profiles\tSteady", 10, "7500\t102.5\t104.32\t",
                                        "7500\t102.5\t104.62\t");
        const std::string name = "\nBear Creek profiles\t";
        const std::size_t at = record.find(name);
        return at == std::string::npos ? std::string() : record.replace(at, name.size(), "\nWithout 2025 profiles\t");
    }
};

// The copy left by the split (stagedmg of the owner's plan and year with nothing changed, which
// leaves it current and equal to the owner's new function), by a typed function stored at the
// owner's key, and by the split and then a run of the owner's plan and year stopped at 45 (the
// owner's new function marked, the copy not): each input of the owner's key changed marks the copy
// where the holder keeps it, with the holder's results.
TEST_F(ComputedCopies, AnInputOfTheKeyAFunctionWasComputedForMarksItWhereAnotherKeyKeepsIt)
{
    const std::vector<std::string> holder(std::begin(kHolder), std::end(kHolder));
    // The owner's and the holder's plans and years computed, with the Without plan's result that
    // gives the holder's reaches their target stage; no more.
    freshStudy();
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"stagedmg", m_study, "Without", "2025"},
             {"stagedmg", m_study, "Without", holder[1]},
             {"stagedmg", m_study, holder[0], holder[1]},
             {"eadrun", m_study, "Without", holder[1]}})
        ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    shareAtHolder("2025");
    if (HasFatalFailure()) return;
    keepStudy("shared");
    ASSERT_EQ(program({"stagedmg", m_study, "Without", "2025"}), 0) << printed;
    // The split: the copy stays current and equals the owner's new function.
    const std::string copy = functionAt(holder[0], holder[1], holder[2], holder[3]);
    EXPECT_NE(functionAt("Without", "2025", "Middle", "Residential"), copy);
    EXPECT_EQ(marksAt(holder[0], holder[1], holder[2], holder[3]).validity, 1);
    EXPECT_TRUE(resultCurrent(holder[0], holder[1], holder[2]));
    EXPECT_EQ(rowsAt(holder[0], holder[1], holder[2], holder[3]), rowsAt("Without", "2025", "Middle", "Residential"));
    keepStudy("split");

    // A reach on a stream of its own, with nothing to find its stages from.
    ASSERT_EQ(import("Strm_Nme\tStrm_Desc\t\nAsh Run\tNo profiles\t\n\nRch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\t"
                     "End_Sta\tBank\tIndex_Sta\t\nR9\tNo functions\tAsh Run\t0\t100\tBoth\t50\t\n"),
              0)
        << printed;
    ASSERT_EQ(program({"stagedmg", m_study, "Without", "2025"}), 45) << printed;
    EXPECT_EQ(marksAt("Without", "2025", "Middle", "Residential").validity, 0);
    EXPECT_EQ(marksAt(holder[0], holder[1], holder[2], holder[3]).validity, 1);
    keepStudy("stopped");

    putBackStudy("shared");
    ASSERT_EQ(import(demoRecord("SD_Name", "Lower Residential\t\tWithout", 9,
                                "Lower Residential\t\tWithout\t\t2025\t\tBear Creek\t\tLower",
                                "Middle typed\t\tWithout\t\t2025\t\tBear Creek\t\tMiddle")),
              0)
        << printed;
    EXPECT_EQ(functionAt("Without", "2025", "Middle", "Residential"), "Middle typed");
    keepStudy("typed");

    for (const char* left : {"split", "typed", "stopped"})
        for (const OwnerChange& c : ownerChanges()) {
            SCOPED_TRACE(std::string(c.what) + ", the copy left by the " + left);
            putBackStudy(left);
            EXPECT_TRUE(resultCurrent(holder[0], holder[1], holder[2]));
            c.change();
            if (HasFatalFailure()) return;
            const AggDamgFuncAssignManager::FunctionMarks marks = marksAt(holder[0], holder[1], holder[2], holder[3]);
            EXPECT_EQ(marks.name, copy);
            EXPECT_EQ(marks.validity, 0);
            EXPECT_EQ(marks.outOfDate, 1);
            EXPECT_FALSE(resultCurrent(holder[0], holder[1], holder[2]));
            EXPECT_EQ(currentResultsOverOutOfDateFunctions(), std::vector<std::string>{});
        }
}

// After the split, a structure at the owner's reach changed, the lines of tabout and of every
// command that does not end 0 followed as printed, the share assigned again as the lines say (the
// step of the line that names the holder's copy replaced followed, with the name it prints) and
// the lines followed again: every report is that of the study entered right (the structure right
// from the start, then the same share). The shares are made by the names the export gives.
TEST_F(ComputedCopies, TheLinesFollowedWithTheShareAssignedAgainGiveTheReportsOfTheStudyEnteredRight)
{
    const OwnerChange c = ownerChanges().front();
    ASSERT_FALSE(c.right.empty());
    std::string road;
    computedDemo(c.right, [] {}, c.year);
    if (HasFatalFailure()) return;
    shareAtHolder(c.year);
    if (HasFatalFailure()) return;
    ASSERT_EQ(follow({"tabout", m_study}, road), 0) << road << printed;
    const std::map<std::string, std::string> entered = reports();

    road.clear();
    computedDemo(testsupport::readAll(demoFile()), [] {}, "2025");
    if (HasFatalFailure()) return;
    shareAtHolder("2025");
    if (HasFatalFailure()) return;
    ASSERT_EQ(program({"stagedmg", m_study, "Without", "2025"}), 0) << printed;
    c.change();
    if (HasFatalFailure()) return;
    log.clear();
    EXPECT_EQ(follow({"tabout", m_study}, road), 0) << road << printed;
    // The copy at the holder's key, computed for another reach and category, is shared again by
    // an ASSIGN record: the window's Take Over does not offer it there.
    const std::string holder = "plan " + std::string(kHolder[0]) + ", year " + kHolder[1] + ", reach " + kHolder[2] +
                               ", category " + kHolder[3];
    const std::string replaced = lastLineBeginning(log, "Replaced the stage-damage function \"");
    ASSERT_NE(replaced.find(" of " + holder + ", which the engine computed for plan Without, year 2025, reach Middle, "
                            "category Residential"),
              std::string::npos)
        << log;
    EXPECT_NE(replaced.find("and ASSIGN as its Desc, imported with " + importCommand(m_study) + ")."),
              std::string::npos)
        << replaced;
    road += "the share assigned again\n";
    const std::string named = followShareAgain(
        replaced, m_study, [this](const std::vector<std::string>& next) { return program(next); }, log);
    ASSERT_NE(named, "") << log;
    assignAtHolder(named);
    if (HasFatalFailure()) return;
    EXPECT_EQ(follow({"tabout", m_study}, road), 0) << road << printed;
    EXPECT_EQ(reportsDiffering(reports(), entered), std::vector<std::string>{}) << road;
}

// The category's price factor stored with each write of the import refused in turn, on the study
// as computed and on one whose shared function was marked already with the results of its own key
// alone (as a stagedmg run of the Without plan's year stopped after its first mark leaves it):
// whenever the study holds the new factor, no result reads current over a function marked out of
// date (on the study as computed, never).
TEST_F(SharedStageDamageMarks, AMarkRefusedAtAnyWriteLeavesNoResultCurrentOverAFunctionOutOfDate)
{
    freshStudy();
    computeShared("2025", "Lower");
    if (HasFatalFailure()) return;
    keepStudy("computed");
    withStudy([](Study& study) {
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->setValidityAt(
                      0, study.mp_planList->findIdByName("Without"), study.mp_yearList->findIdByName("2025"),
                      study.mp_streamList->findIdByName(kStream),
                      study.mp_damageReachList->findIdByName("Lower"),
                      study.mp_damageCategoryList->findIdByName("Residential"),
                      AggDamgFuncAssignManager::ResultsMarked::ThisKeyOnly),
                  0);
    });
    ASSERT_TRUE(resultCurrent("Levee", "2025", "Lower"));
    keepStudy("marked");
    const std::string factor =
        demoRecord("Cat_Name", "Residential\tHomes and their contents\t1\t", 0, "\t1\t", "\t2\t");
    for (const char* from : {"computed", "marked"}) {
        SCOPED_TRACE(from);
        const int writes = testsupport::forEachRefusedWrite(
            [&] { putBackStudy(from); }, [&] { return import(factor); },
            [&](int n, int code) {
                SCOPED_TRACE("write " + std::to_string(n) + " refused, told " + std::to_string(code));
                // The marked study holds such a result before the import: from the new factor on, none.
                double held = 0.0;
                withStudy([&](Study& study) {
                    DamageCategory category;
                    if (study.mp_damageCategoryList->readByName("Residential", category) == 0)
                        held = category.getPriceFactor();
                });
                if (std::string(from) == "computed" || held == 2.0) {
                    EXPECT_EQ(currentResultsOverOutOfDateFunctions(), std::vector<std::string>{});
                }
                if (n == 0) {
                    EXPECT_FALSE(resultCurrent("Levee", "2025", "Lower"));
                }
            });
        EXPECT_GT(writes, 0);
    }
}

// The README's first study in place of the demo (the plans Without and Levee, the years 2030 and
// 2080), its expected annual damage computed with a thousand simulations.
class FirstStudyRoads : public SharedStageDamageMarks {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    void SetUp() override
    {
        SharedStageDamageMarks::SetUp();
        m_study = (m_dir / "MillCreek").string();
    }
    // The study made from the text and computed, every plan and year.
    void computed(const std::string& text)
    {
        computedDemo(
            text,
            [this] {
                withStudy([](Study& study) {
                    EconGlobalParameters& parameters = *study.getEconCalcParams()->getEconParm();
                    parameters.setEadMaxSim(1000);
                    parameters.setEadMinSim(1000);
                    ASSERT_EQ(parameters.writeAndFlush(), 0);
                });
            },
            "2030", "2080");
    }
    std::string firstStudy() const
    {
        return testsupport::readAll(fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "docs" /
                                    "first-study.txt");
    }
};

// On the computed study, the Without plan's frequency function at a reach replaced by one of its
// own: every other plan's equivalent annual damage, measured against the Without plan's results
// there, goes out of date with them. The lines of tabout and of every command that does not end
// 0 followed as printed give, byte for byte, the reports of the study entered right.
TEST_F(FirstStudyRoads, TheLinesFollowedAfterAWithoutPlanInputChangedGiveTheReportsOfTheStudyEnteredRight)
{
    const std::string record = "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tDesc\n"
                               "Lower 2030 W\tWithout\t2030\tMill Creek\tLower\t40\tL\tQ\tRevised\n"
                               "\tLP3\t3.05\t0.25\t0\n";
    computed(firstStudy() + record);
    if (HasFatalFailure()) return;
    ASSERT_EQ(program({"tabout", m_study}), 0) << printed;
    const std::map<std::string, std::string> entered = reports();

    computed(firstStudy());
    if (HasFatalFailure()) return;
    ASSERT_EQ(program({"tabout", m_study}), 0) << printed;
    ASSERT_FALSE(reportsDiffering(reports(), entered).empty());
    ASSERT_EQ(import(record), 0) << printed;
    std::string road;
    EXPECT_EQ(follow({"tabout", m_study}, road), 0) << road << printed;
    EXPECT_NE(road.find(commandLine({"eqadrun", m_study, "Levee"})), std::string::npos) << road;
    EXPECT_EQ(reportsDiffering(reports(), entered), std::vector<std::string>{}) << road;
}

// The commands of one set of eqadrun's line for results computed both ways, each read as printed:
// every eadrun command the line names with the set's RISK (1, the set with uncertainty; 0, the set
// without it), wherever the line prints it, then the eqadrun commands it names after the sets, but
// those it names after the other set alone. Empty when the text holds no such line.
std::vector<std::vector<std::string>> setOf(const std::string& text, const std::string& study, int risk)
{
    const std::size_t head = text.find("To compute them all with uncertainty, ");
    if (head == std::string::npos) return {};
    const std::size_t begin = text.rfind('\n', head) + 1;
    const std::string line = text.substr(begin, text.find('\n', head) - begin);
    std::vector<std::vector<std::string>> commands;
    for (std::vector<std::string>& command : testsupport::printedCommands(line, "eadrun", study))
        if (command.size() > 4 && command[4] == std::to_string(risk)) commands.push_back(std::move(command));
    const std::size_t then = line.find(". Then run ");
    if (then == std::string::npos) return {};
    std::string after = line.substr(then);
    const std::string other = risk != 0 ? "; after the set without it" : "; after the set with uncertainty";
    if (const std::size_t at = after.find(other); at != std::string::npos) after.resize(at);
    for (std::vector<std::string>& command : testsupport::printedCommands(after, "eqadrun", study))
        commands.push_back(std::move(command));
    return commands;
}

// The study computed all one way, then a year of the Without plan computed the other way:
// eqadrun of the Without plan ends 26, and each set of its line, followed once as printed (every
// command, wherever the line names it), computes the Levee plan's years the set's way too where it
// computes the Without plan's results again, since the Levee plan's equivalent annual damage is
// measured against them: every eqadrun it names ends 0 the first time (no plan is left to end 26
// again), tabout ends 0, and the reports are those of the study computed all the set's way.
TEST_F(FirstStudyRoads, EachSetOfTheLineForResultsComputedBothWaysEndsWithEveryEqadrunItNames)
{
    // The study computed with uncertainty (eadrun's default), and without it, kept in the folders
    // of these names.
    const std::map<int, std::string> computedAll = {{1, "with"}, {0, "without"}};
    std::map<int, std::map<std::string, std::string>> entered;
    computed(firstStudy());
    if (HasFatalFailure()) return;
    ASSERT_EQ(program({"tabout", m_study}), 0) << printed;
    entered[1] = reports();
    keepStudy(computedAll.at(1));
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"eadrun", m_study, "Without", "2030", "0"}, {"eadrun", m_study, "Without", "2080", "0"},
             {"eadrun", m_study, "Levee", "2030", "0"},   {"eadrun", m_study, "Levee", "2080", "0"},
             {"eqadrun", m_study, "Without"},              {"eqadrun", m_study, "Levee"},
             {"tabout", m_study}})
        ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    entered[0] = reports();
    ASSERT_FALSE(reportsDiffering(entered[0], entered[1]).empty());
    keepStudy(computedAll.at(0));

    for (const int computedWith : {1, 0}) {
        for (const int risk : {1, 0}) {
            SCOPED_TRACE(std::string("the study computed ") + (computedWith ? "with" : "without") +
                         " uncertainty, the set " + (risk ? "with uncertainty" : "without it") + " followed");
            putBackStudy(computedAll.at(computedWith));
            ASSERT_EQ(program({"eadrun", m_study, "Without", "2030", std::to_string(1 - computedWith)}), 0) << printed;
            ASSERT_EQ(program({"eqadrun", m_study, "Without"}), kStatusMixedUncertainty) << printed;
            const std::string line = printed;
            const std::vector<std::vector<std::string>> set = setOf(line, m_study, risk);
            ASSERT_FALSE(set.empty()) << line;
            std::string road;
            for (const std::vector<std::string>& command : set) {
                road += commandLine(command) + "\n";
                ASSERT_EQ(program(command), 0) << road << printed << "\nafter\n" << line;
            }
            // Each set computes a Without plan's year again: it names the Levee plan's years where
            // they were computed the other way, and the Levee plan's equivalent annual damage.
            EXPECT_EQ(road.find(commandLine({"eadrun", m_study, "Levee", "2030", std::to_string(risk)})) !=
                          std::string::npos,
                      risk != computedWith)
                << road;
            EXPECT_NE(road.find(commandLine({"eqadrun", m_study, "Levee"})), std::string::npos) << road;
            ASSERT_EQ(program({"tabout", m_study}), 0) << road << printed;
            EXPECT_EQ(reportsDiffering(reports(), entered[risk]), std::vector<std::string>{}) << road;
        }
    }
}

}  // namespace
