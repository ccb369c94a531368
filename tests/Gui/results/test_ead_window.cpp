// The expected-annual-damage window on the demo study: its plan x year table (done marks from the
// stored results, the uncertainty column, the selection rule), the entries a run needs, a run with
// its status window (Cancel read between rows), the whole line of a function that cannot be used,
// and the status lines' cut and silence.

#include "computed_study_fixture.h"
#include "out_of_date_inputs.h"

#include "EvalPlansByYearDialog.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "HostServices.h"
#include "NextSteps.h"
#include "NumericsFrame.h"
#include "StatusCodes.h"
#include "PlanList.h"
#include "StreamList.h"
#include "UncertainPairedData.h"
#include "YearList.h"
#include "xbase.h"
#include "test_folders.h"
#include "refused_writes.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

#include <fstream>
#include <map>
#include <sstream>

using namespace testsupport;

namespace {

enum Row { kWithout2025 = 0, kWithout2075, kLevee2025, kLevee2075 };
using Dialog = EvalPlansByYearDialog;

class EadWindowTest : public ComputedStudyTest {
protected:
    Dialog* openWindow() { return openFromMain<Dialog>("evalPlanAnalysisYear", "EvalPlansByYear"); }
    // The window opened and row Without 2025 computed in it: the window, or null.
    Dialog* computeWithout2025()
    {
        Dialog* window = openWindow();
        if (!window) return nullptr;
        clickCell(*window->GetTable(), kWithout2025, Dialog::kPlan);
        window->IssueCommand("ComputeCmd");
        return window;
    }

    static QString statusText()
    {
        EADStatusDialog* status = Dialog::StatusWindow();
        return status ? status->FindItem<QPlainTextEdit>("Text")->toPlainText() : QString();
    }

    struct Key {
        int plan, year, stream, reach;
    };
    static Key keyOf(const char* plan, const char* year, const char* reachName)
    {
        Study& study = *getStudy();
        DamageReach reach;
        EXPECT_EQ(study.mp_damageReachList->readByName(reachName, reach), 0);
        return {study.mp_planList->findIdByName(plan), study.mp_yearList->findIdByName(year), reach.getStreamId(),
                reach.getId()};
    }
    static void typeTarget(Dialog& window, const QString& chance, const QString& residual)
    {
        window.FindItem<QLineEdit>("Chance")->setText(chance);
        window.FindItem<QLineEdit>("Residual")->setText(residual);
    }
};

TEST_F(EadWindowTest, TheTableShowsTheStoredResultsAndTheTargetEntriesOpenWithTheConsoleDefaults)
{
    openDemo(DemoStudies::Computed);
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FindItem<QLineEdit>("Chance")->text(), "0.01");
    EXPECT_EQ(window->FindItem<QLineEdit>("Residual")->text(), "5");
    Table& table = *window->GetTable();
    ASSERT_EQ(table.GetRowCount(), 4);
    // The without-project plan comes first.
    EXPECT_EQ(column(table, Dialog::kPlan), (std::vector<QString>{"Without", "Without", "Levee", "Levee"}));
    EXPECT_EQ(column(table, Dialog::kYear), (std::vector<QString>{"2025", "2075", "2025", "2075"}));
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"True", "True", "True", "True"}));
    // The demo was computed without uncertainty: the done rows say so.
    EXPECT_EQ(column(table, Dialog::kUncertainty), (std::vector<QString>{"False", "False", "False", "False"}));
    for (int row = 0; row < 4; ++row) EXPECT_FALSE(table.FindCellText(row, Dialog::kDate).isEmpty()) << row;
}

TEST_F(EadWindowTest, ARowIsDoneWhenEveryReachHasAValidCurrentResult)
{
    struct Case {
        const char* what;
        std::function<fs::path()> study;
        std::function<void()> afterOpen;
        std::vector<QString> done;       // column 0: "True" or unset
        std::vector<QString> uncertainty;  // column 1
        bool dates;
    };
    const std::vector<QString> all{"True", "True", "True", "True"};
    const std::vector<QString> none{"False", "False", "False", "False"};
    const std::vector<QString> stored{"False", "False", "False", "False"};
    const std::vector<QString> fresh{"True", "True", "True", "True"};
    const std::vector<Case> cases = {
        {"every result stored", [this] { return copyDemo(DemoStudies::Computed, "AllStored"); }, [] {}, all, stored, true},
        {"no result yet", [this] { return copyDemo(DemoStudies::Staged, "NoResult"); }, [] {},
         {"", "", "", ""}, fresh, false},
        {"one reach without a result",
         [this] {
             const fs::path study = copyDemo(DemoStudies::Computed, "ExtraReach");
             importInto(study, kExtraReach);
             return study;
         },
         [] {}, {"", "", "", ""}, fresh, false},
        {"one result not valid", [this] { return copyDemo(DemoStudies::Computed, "Invalid"); },
         [] {
             const Key key = keyOf("Levee", "2025", "Upper");
             ASSERT_EQ(getStudy()->mp_theEadResultsAssignedManager->setResultValidity(0, key.plan, key.year, key.stream, key.reach), 0);
         },
         {"True", "True", "", "True"}, {"False", "False", "True", "False"}, true},
        {"one result out of date", [this] { return copyDemo(DemoStudies::Computed, "OutOfDate"); },
         [] {
             const Key key = keyOf("Without", "2075", "Lower");
             ASSERT_EQ(getStudy()->mp_theEadResultsAssignedManager->setOutOfDateAt(1, key.plan, key.year, key.stream, key.reach, -1), 0);
         },
         {"True", "", "True", "True"}, {"False", "True", "False", "False"}, true},
        {"a stream filter another window left on a stream without reaches",
         [this] {
             const fs::path study = copyDemo(DemoStudies::Computed, "Filtered");
             importInto(study, kDryRun);
             return study;
         },
         [] {
             const Key key = keyOf("Without", "2075", "Lower");
             ASSERT_EQ(getStudy()->mp_theEadResultsAssignedManager->setOutOfDateAt(1, key.plan, key.year, key.stream, key.reach, -1), 0);
             Study& study = *getStudy();
             ASSERT_EQ(study.mp_damageReachList->setStreamFilter(study.mp_streamList->findIdByName("Dry Run")), 0);
         },
         {"True", "", "True", "True"}, {"False", "True", "False", "False"}, true},
        // Done without a result: no uncertainty switch was read.
        {"no damage reach", [this] { return makeStudyFrom("NoReach", kPlansAndYears); }, [] {}, all, stored, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openStudy(c.study());
        c.afterOpen();
        const int filter = getStudy()->mp_damageReachList->getStreamFilter();
        Dialog* window = openWindow();
        ASSERT_NE(window, nullptr);
        Table& table = *window->GetTable();
        EXPECT_EQ(column(table, Dialog::kDone), c.done);
        EXPECT_EQ(column(table, Dialog::kUncertainty), c.uncertainty);
        for (int row = 0; row < table.GetRowCount(); ++row)
            EXPECT_EQ(!table.FindCellText(row, Dialog::kDate).isEmpty(), c.dates && c.done[std::size_t(row)] == "True")
                << row;
        EXPECT_EQ(getStudy()->mp_damageReachList->getStreamFilter(), filter);
        window->Close();
    }
}

TEST_F(EadWindowTest, OtherCellsSelectTheirRowButTheUncertaintyCellNeverJoins)
{
    openDemo(DemoStudies::Computed);
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    auto rowWithoutUncertainty = [](int row) {
        std::set<std::pair<int, int>> cells;
        for (int c = 0; c < 6; ++c)
            if (c != Dialog::kUncertainty) cells.insert({row, c});
        return cells;
    };
    EXPECT_FALSE(window->IsCommandEnabled("ComputeCmd"));
    window->IssueCommand("ComputeCmd");  // nothing selected: nothing happens
    EXPECT_EQ(Dialog::StatusWindow(), nullptr);

    clickCell(table, kLevee2025, Dialog::kUncertainty);
    EXPECT_EQ(selectedCells(table), (std::set<std::pair<int, int>>{{kLevee2025, Dialog::kUncertainty}}));
    EXPECT_FALSE(window->IsCommandEnabled("ComputeCmd"));

    clickCell(table, kWithout2075, Dialog::kDescription);
    EXPECT_EQ(selectedCells(table), rowWithoutUncertainty(kWithout2075));
    EXPECT_TRUE(window->IsCommandEnabled("ComputeCmd"));
    // The click on the uncertainty cell turned it over.
    EXPECT_EQ(table.FindCellText(kLevee2025, Dialog::kUncertainty), "True");
}

// The uncertainty switch stored with the result of each reach of the plan and year (IUNC).
std::vector<int> storedUncertainty(const char* plan, const char* year)
{
    Study& study = *getStudy();
    EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
    FIELD4* iunc = results.getResultData()->getFieldHandleByDescription("USE UNCERTAINTY");
    std::vector<int> switches;
    for (const char* name : {"Lower", "Upper"}) {
        DamageReach reach;
        EXPECT_EQ(study.mp_damageReachList->readByName(name, reach), 0);
        EADResult result;
        EXPECT_EQ(results.readAssignedByIds(result, study.mp_planList->findIdByName(plan),
                                            study.mp_yearList->findIdByName(year), reach.getStreamId(), reach.getId(),
                                            -1),
                  0);
        switches.push_back(iunc ? f4int(iunc) : -1);
    }
    return switches;
}

// Row 1's uncertainty switch as the study holds it (off: the demo was computed without
// uncertainty) however the table comes to begin an edit on it; Compute then stores what it shows.
TEST_F(EadWindowTest, EveryOpeningShowsTheStoredSwitchesAndComputeUsesWhatTheRowShows)
{
    const std::vector<QString> stored{"False", "False", "False", "False"};
    int study = 0;
    for (const auto& c : switchEditsNoClickMade<Dialog>([this] { return openWindow(); }, Dialog::kPlan, "Residual")) {
        SCOPED_TRACE(c.what);
        openDemo(DemoStudies::Computed, "Switches" + std::to_string(++study));
        Dialog* window = c.start(openWindow());
        ASSERT_NE(window, nullptr);
        Table& table = *window->GetTable();
        EXPECT_EQ(column(table, Dialog::kUncertainty), stored);
        expectEditShowsItsCell(table);
        clickCell(table, kWithout2025, Dialog::kPlan);
        window->IssueCommand("ComputeCmd");
        EXPECT_TRUE(statusText().contains("Calculation Successful")) << statusText().toStdString();
        EXPECT_EQ(column(table, Dialog::kUncertainty), stored);
        EXPECT_EQ(storedUncertainty("Without", "2025"), std::vector<int>({0, 0}));
        window->IssueCommand("CloseCmd");
        closeStudy();
    }
}

TEST_F(EadWindowTest, AChanceOrResidualThatDoesNotReadEndsTheCommandWithABeep)
{
    openDemo(DemoStudies::Computed);
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    const struct {
        const char* chance;
        const char* residual;
    } cases[] = {{"0.01x", "5"}, {"", "5"}, {"0.01", "five"}, {"-901", "5"}};
    int beeps = 0;
    for (const auto& c : cases) {
        clickCell(table, kWithout2025, Dialog::kPlan);
        typeTarget(*window, c.chance, c.residual);
        window->IssueCommand("ComputeCmd");
        EXPECT_EQ(kit::beepCount(), ++beeps) << c.chance << " " << c.residual;
        EXPECT_EQ(Dialog::StatusWindow(), nullptr) << c.chance << " " << c.residual;
    }
    EXPECT_TRUE(selectedCells(table).count({kWithout2025, Dialog::kPlan}));
}

// A value the computation does not cover, or one its results would not keep as given: a box names
// the entry and what it takes, and nothing is computed or stored (no status window, the row still
// selected). A value with the decimals the results keep computes, and they keep it as typed.
TEST_F(EadWindowTest, AChanceOrResidualTheResultsWouldNotKeepIsRefusedWithABoxNamingTheEntry)
{
    const fs::path study = openDemo(DemoStudies::Computed, "Kept");
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    const auto files = [&study] {
        std::map<std::string, std::string> all;
        for (const fs::directory_entry& entry : fs::directory_iterator(study))
            if (entry.is_regular_file()) all[entry.path().filename().string()] = readAll(entry.path());
        return all;
    };
    const std::map<std::string, std::string> before = files();
    const std::string event = "The event exceedance probability ", residual = "The residual damage (percent) ";
    const std::string decimals = " decimals, as many as its results keep (they would keep ";
    const struct {
        const char* chance;
        const char* residual;
        std::string box;
    } cases[] = {
        {"0.000125", "5", event + "must have at most 5" + decimals + "0.00013): \"0.000125\"."},
        {"0.00005", "5",
         event + "must lie within the exceedance probabilities the computation covers, 0.0001 to 0.999: \"0.00005\"."},
        {"0.01", "3.0005", residual + "must have at most 3" + decimals + "3.001): \"3.0005\"."},
        {"0.01", "1000000", residual + "must be below 1000000, as its results keep at most 999999.999: \"1000000\"."},
        {"0.01", "-1", residual + "must not be below 0: \"-1\"."},
    };
    int boxes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        clickCell(table, kWithout2025, Dialog::kPlan);
        typeTarget(*window, c.chance, c.residual);
        window->IssueCommand("ComputeCmd");
        ASSERT_EQ(notices.count(), ++boxes);
        EXPECT_EQ(notices.records().back().title, "zeb Error");
        EXPECT_EQ(notices.records().back().text.toStdString(), c.box + " Nothing was computed.");
        EXPECT_EQ(kit::beepCount(), boxes);
        EXPECT_EQ(Dialog::StatusWindow(), nullptr);
        EXPECT_TRUE(selectedCells(table).count({kWithout2025, Dialog::kPlan}));
        EXPECT_EQ(files(), before);
    }

    typeTarget(*window, "0.00125", "12.345");
    window->IssueCommand("ComputeCmd");
    EXPECT_TRUE(statusText().contains("Calculation Successful")) << statusText().toStdString();
    EXPECT_EQ(notices.count(), boxes);
    EADResult result;
    ASSERT_EQ(getStudy()->mp_theEadResultsAssignedManager->getResultByNames(result, "Without", "2025", "Bear Creek",
                                                                            "Lower", ""),
              0);
    int risk = 1;
    double probability = 0, damage = 0;
    result.getRunParameters(risk, probability, damage);
    EXPECT_EQ(probability, 0.00125);
    EXPECT_EQ(damage, 12.345);
}

TEST_F(EadWindowTest, CancelInTheFirstOfThreeRowsLeavesTheOtherRowsNotComputed)
{
    openDemo(DemoStudies::Staged);
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    // No result yet: every uncertainty cell is on; the user turns the three rows' off.
    for (int row : {kWithout2025, kWithout2075, kLevee2025}) clickCell(table, row, Dialog::kUncertainty);
    clickCell(table, kWithout2025, Dialog::kPlan);
    clickCell(table, kWithout2075, Dialog::kPlan, Qt::ControlModifier);
    clickCell(table, kLevee2025, Dialog::kPlan, Qt::ControlModifier);

    bool cancelled = false;
    WhileRunning user([&] {
        EADStatusDialog* status = Dialog::StatusWindow();
        if (!status || !statusText().contains("Calculating Plan: Without  - Year: 2025")) return false;
        EXPECT_EQ(status->FindItem<QLineEdit>("Percent")->text(), "0");
        QTest::mouseClick(window->FindItem<QAbstractButton>("CloseCmd"), Qt::LeftButton);
        EXPECT_TRUE(window->IsOpen());
        QTest::mouseClick(status->FindItem<QAbstractButton>("Cancel"), Qt::LeftButton);
        cancelled = true;
        return true;
    });
    window->IssueCommand("ComputeCmd");
    EXPECT_TRUE(cancelled);
    const QString text = statusText();
    EXPECT_EQ(text.count("\nCalculating Plan: "), 1);
    EXPECT_EQ(text.count("Calculation Successful"), 1);
    EXPECT_TRUE(text.contains(messageText("EadRowSkipped", {"Without", "2075"})));
    EXPECT_TRUE(text.contains(messageText("EadRowSkipped", {"Levee", "2025"})));
    EXPECT_EQ(Dialog::StatusWindow()->FindItem<QLineEdit>("Calculation")->text(), "1 of 3");
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"True", "", "", ""}));
    EXPECT_FALSE(table.FindCellText(kWithout2025, Dialog::kDate).isEmpty());
    EXPECT_EQ(getStudy()->mp_theEadResultsAssignedManager->checkName("Without", "2025"), 1);
    EXPECT_EQ(getStudy()->mp_theEadResultsAssignedManager->checkName("Without", "2075"), 0);
    EXPECT_EQ(notices.count(), 0);
    // The rows not computed stay selected for another run.
    EXPECT_TRUE(selectedCells(table).count({kWithout2075, Dialog::kPlan}));
    EXPECT_FALSE(selectedCells(table).count({kWithout2025, Dialog::kPlan}));
    EXPECT_TRUE(window->IsCommandEnabled("ComputeCmd"));
}

TEST_F(EadWindowTest, ARowThatLoggedWarningsSaysHowManyAndWhereToReadThem)
{
    // A simulation held to too few draws warns that it did not reach its accuracy.
    const struct {
        const char* what;
        bool uncertainty;
        int maximumSimulations;
        bool warned;
    } cases[] = {
        {"without uncertainty", false, 0, false},
        {"with too few draws", true, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path study = openDemo(DemoStudies::Staged, c.warned ? "Warned" : "Quiet");
        if (c.maximumSimulations > 0)
            getStudy()->getEconCalcParams()->getEconParm()->setEadMaxSim(c.maximumSimulations);
        Dialog* window = openWindow();
        ASSERT_NE(window, nullptr);
        Table& table = *window->GetTable();
        if (table.FindCellText(kWithout2025, Dialog::kUncertainty) != (c.uncertainty ? "True" : "False"))
            clickCell(table, kWithout2025, Dialog::kUncertainty);
        clickCell(table, kWithout2025, Dialog::kPlan);
        window->IssueCommand("ComputeCmd");
        const QString text = statusText();
        ASSERT_TRUE(text.contains("Calculation Successful")) << text.toStdString();
        static const QRegularExpression told("Warning lines written: (\\d+), into (.*);");
        const QRegularExpressionMatch match = told.match(text);
        EXPECT_EQ(match.hasMatch(), c.warned) << text.toStdString();
        if (match.hasMatch()) {
            EXPECT_GT(match.captured(1).toInt(), 0);
            EXPECT_EQ(match.captured(2).toStdString(), (study / "Zeb_WarningMsg.txt").string());
            EXPECT_GT(match.capturedStart(), text.indexOf("Calculation Successful"));
            EXPECT_TRUE(
                text.contains(messageText("EadWarningsWritten", {match.captured(1).toInt(), match.captured(2)})));
        }
        closeStudy();
    }
}

// A stage-damage function whose rows cannot be used fails its plan and year (89) before any reach
// is computed. Its line is longer than a status line shows: the status window and the error box
// give the code's text and then the line whole, and the warning-message log holds it whole.
TEST_F(EadWindowTest, AStageDamageFunctionThatCannotBeUsedIsNamedWholeAfterTheCodesText)
{
    const fs::path study = openDemo(DemoStudies::Staged, "Unusable");
    AggDamgFuncAssignManager& stageDamage = *getStudy()->mp_theAggDamageAssignedManager;
    AggregateDamageFunction function;
    ASSERT_EQ(stageDamage.readAssignedByNames(function, "Without", "2025", "Bear Creek", "Lower", "Residential"), 0);
    ASSERT_EQ(function.setName("Damage gap"), 0);
    UncertainPairedData& total = *function.getComponentTable(AggregateDamageFunction::kTotal);
    ASSERT_EQ(total.getErrorType(), 1);
    ASSERT_GE(total.getNumRows(), 3);
    total.getNormalStdDevs()[2] = -901.0;
    ASSERT_EQ(stageDamage.storeFunctionByNames(function, 1, 1, "Without", "2025", "Bear Creek", "Lower", "Residential"),
              0);
    const std::string line = "The stage-damage function \"Damage gap\" of the plan Without, year 2025, reach Lower, "
                             "category Residential cannot be used: its total damage row 3 gives no standard "
                             "deviation, which its error type needs in every row.";
    ASSERT_GT(line.size(), 127u);

    Dialog* window = computeWithout2025();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();

    const std::string codeText(statusCodeText(kStatusStageDamageErrors));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "zeb Error");
    EXPECT_EQ(notices.records()[0].text.toStdString(), codeText + "\n\n" + line);
    EXPECT_EQ(kit::beepCount(), 1);
    const QString text = statusText();
    EXPECT_TRUE(text.contains(QString::fromStdString("\nError in Calculation, result code: 89\n" + codeText + "\n" +
                                                     line + "\n")))
        << text.toStdString();
    const std::string log = (study / "Zeb_WarningMsg.txt").string();
    EXPECT_TRUE(text.contains(messageText("EadWarningsWritten", {1, QString::fromStdString(log)})))
        << text.toStdString();
    EXPECT_NE(testsupport::readAll(log).find("\n" + line + "\n"), std::string::npos);
    EXPECT_EQ(table.FindCellText(kWithout2025, Dialog::kDone), "");
}

// A stage-damage function out of date since an input it was computed from was stored again: the
// status window and the error box name it, say why, and send the user to the window that computes
// the functions, with the function of the user's own it will replace.
TEST_F(EadWindowTest, AnOutOfDateStageDamageFunctionSendsTheUserToTheStageDamageWindowWithWhatItReplaces)
{
    openDemo(DemoStudies::Staged, "OutOfDate");
    Study& study = *getStudy();
    AggDamgFuncAssignManager& stageDamage = *study.mp_theAggDamageAssignedManager;
    AggregateDamageFunction typed;
    ASSERT_EQ(stageDamage.readAssignedByNames(typed, "Without", "2025", "Bear Creek", "Upper", "Residential"), 0);
    ASSERT_EQ(typed.setName("Typed upper"), 0);
    ASSERT_EQ(stageDamage.saveAssignedByNames(typed, "Without", "2025", "Bear Creek", "Upper", "Residential"), 0);
    storeRatingAgain("Without", "2025", "Bear Creek", "Lower");

    Dialog* window = computeWithout2025();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();

    const std::string step = "The stage-damage functions of plan Without, year 2025 are missing or out of date: "
                             "compute the stage-damage functions in Economics > Compute Stage-Damage Functions for "
                             "plan Without, year 2025 first; it replaces the stage-damage function of every damage "
                             "reach and category of plan Without, year 2025, among them one that was typed, imported "
                             "or converted and not computed (\"Typed upper\"): to keep one, quit the window program "
                             "(File > Quit) beforehand, run econload " + commandLine({getStudy()->getDirectory()}) +
                             " 0 FILE (the window program's File > Export Study Data writes no stage-damage "
                             "functions), start the window program again and open the study, compute, then import with "
                             "File > Import Study Data only that function's records cut from the export (its key "
                             "record line, its header line and its row lines), for an import of the whole file makes "
                             "every function in it your own.";
    ASSERT_EQ(notices.count(), 1);
    const std::string box = notices.records()[0].text.toStdString();
    EXPECT_NE(box.find("of the plan Without, year 2025, reach Lower, category "), std::string::npos) << box;
    EXPECT_NE(box.find(" is out of date: a structure or an input it depends on changed since it was stored or "
                       "computed ("),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("\n\n" + step), std::string::npos) << box;
    EXPECT_TRUE(statusText().contains(QString::fromStdString(step + "\n"))) << statusText().toStdString();
    EXPECT_EQ(table.FindCellText(kWithout2025, Dialog::kDone), "");
}

// A numerics log the disk does not take (a full disk stands behind it): the row fails with the code
// of a file error and its text, each reach's line names the file, and nothing is stored.
// A file the run cannot write fails the row as a file error (13): after the code's text the error
// box names each file the disk refused with the system's reason, as eadrun does, and the reaches it
// left without a result; their frequency functions, which are not the cause, are not named. The
// status window says no warning lines were written into a log the disk refused.
TEST_F(EadWindowTest, ANumericsLogTheDiskRefusesFailsTheRowWithTheFileErrorsText)
{
    using Files = std::vector<fs::path>;
    const struct {
        const char* what;
        bool logOnAFullDisk;  // zeblog.txt a link to /dev/full, else the run under a file-size limit
        std::function<Files()> refused;
        const char* reason;
    } cases[] = {
        {"the numerics log on a full disk", true,
         [] { return Files{fs::absolute(eadlib::numericsFilePath(eadlib::NumericsFile::Log))}; },
         "No space left on device"},
        {"every file under a file-size limit", false,
         [] {
             return Files{fs::absolute(eadlib::numericsFilePath(eadlib::NumericsFile::Log)),
                          fs::absolute(eadlib::numericsFilePath(eadlib::NumericsFile::EadIterations)),
                          fs::path(getStudy()->getDirectory()) / "Zeb_WarningMsg.txt"};
         },
         "File too large"},
    };
    int study = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openDemo(DemoStudies::Staged, "FullDisk" + std::to_string(++study));
        notices.clear();
        kit::resetBeepCount();
        Dialog* window = nullptr;
        // Beside the study file, where the window program's numerics write.
        const fs::path log = fs::absolute(eadlib::numericsFilePath(eadlib::NumericsFile::Log));
        fs::remove(log);
        if (c.logOnAFullDisk) {
            fs::create_symlink("/dev/full", log);
            window = computeWithout2025();
            fs::remove(log);
        } else {
            // The study's warning log has grown past the limit over earlier runs.
            constexpr rlim_t kLimit = 8000;
            std::ofstream(fs::path(getStudy()->getDirectory()) / "Zeb_WarningMsg.txt")
                << std::string(kLimit, '=') << '\n';
            const testsupport::FileSizeLimit limit(kLimit);
            ASSERT_TRUE(limit.active());
            window = computeWithout2025();
        }
        ASSERT_NE(window, nullptr);
        Table& table = *window->GetTable();

        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.records()[0].title, "zeb Error");
        const std::string box = notices.records()[0].text.toStdString();
        const std::string codeText = std::string(statusCodeText(kStatusFileError)) + "\n\n";
        ASSERT_EQ(box.substr(0, codeText.size()), codeText) << box;
        // The lines after the code's text: each file refused, in the order the run met them, then
        // the reaches left without a result.
        std::vector<std::string> lines;
        std::istringstream rest(box.substr(codeText.size()));
        for (std::string line; std::getline(rest, line);) lines.push_back(line);
        ASSERT_FALSE(lines.empty()) << box;
        EXPECT_EQ(lines.back(), messageText("EadReachesNotStoredForFiles", {"reaches Lower, Middle, Upper"}).toStdString());
        lines.pop_back();
        const Files refused = c.refused();
        std::vector<std::string> expected;
        for (const fs::path& file : refused)
            expected.push_back("The file " + file.lexically_normal().string() + " could not be written: " + c.reason + ".");
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << box;
        EXPECT_EQ(box.find("frequency function"), std::string::npos) << box;
        EXPECT_EQ(kit::beepCount(), 1);

        const QString text = statusText();
        EXPECT_TRUE(text.contains(QString::fromStdString("\nError in Calculation, result code: 13\n" +
                                                         std::string(statusCodeText(kStatusFileError)) + "\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(box.substr(codeText.size())))) << text.toStdString();
        EXPECT_FALSE(text.contains("Calculation Successful")) << text.toStdString();
        const bool logRefused = std::find(refused.begin(), refused.end(),
                                          fs::path(getStudy()->getDirectory()) / "Zeb_WarningMsg.txt") != refused.end();
        if (logRefused) {
            EXPECT_FALSE(text.contains("Warning lines written")) << text.toStdString();
        }
        EXPECT_EQ(table.FindCellText(kWithout2025, Dialog::kDone), "");
        window->Close();
    }
}

// A reach whose log-Pearson type III function has a standard deviation of 0 fails in the numerics
// (92): after the code's text the status window and the error box name the reach with its
// frequency function and say what of the function the numerics cannot use, as eadrun does.
TEST_F(EadWindowTest, AReachThatFailedIsNamedWithItsFrequencyFunctionAndTheCauseFoundBeforeTheNumerics)
{
    // The stage-damage functions as imported: computed ones would go out of date with the store.
    openDemo(DemoStudies::Imported, "Flat");
    FreqFuncAssignManager& frequencies = *getStudy()->mp_theFreqFuncAssignedManager;
    FrequencyFunction function;
    ASSERT_EQ(frequencies.readAssignedByNames(function, "Without", "2025", "Bear Creek", "Lower", ""), 0);
    ASSERT_EQ(function.getFunctionType(), FrequencyFunction::kAnalytical);
    // A function of its own: the demo's is assigned to the plan "Levee" too.
    ASSERT_EQ(function.setName("Flat"), 0);
    function.setId(-1);
    function.setStdDev(0.0);
    ASSERT_EQ(frequencies.storeAndAssignByNames(function, "Without", "2025", "Bear Creek", "Lower"), 0);

    Dialog* window = computeWithout2025();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();

    const std::string codeText(statusCodeText(kStatusReachErrors));
    const std::string failed =
        "The computation failed for reach Lower (frequency function \"Flat\").\nThe frequency function \"Flat\" "
        "of reach Lower is a log-Pearson type III function whose standard deviation 0 is not above 0: "
        "no frequency curve can be drawn from it. Give it a standard deviation above 0 and compute again.";
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "zeb Error");
    EXPECT_EQ(notices.records()[0].text.toStdString(), codeText + "\n\n" + failed);
    const QString text = statusText();
    EXPECT_TRUE(text.contains(QString::fromStdString("\nError in Calculation, result code: 92\n" + codeText + "\n" +
                                                     failed + "\n")))
        << text.toStdString();
    EXPECT_EQ(table.FindCellText(kWithout2025, Dialog::kDone), "");
}

TEST_F(EadWindowTest, StatusLinesAreCutTo127CharactersAndGoNowhereBeforeTheFirstRun)
{
    openStudy(makeStudyFrom("Bare", kPlansAndYears));
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    showStatusMessage("\nbefore any run");
    showSimulationProgress(10, 5.0f);
    ::progressLine("\nbefore any run");
    EXPECT_EQ(Dialog::StatusWindow(), nullptr);

    // A study without damage reaches cannot be computed: the row fails with its code's text.
    clickCell(*window->GetTable(), kLevee2075, Dialog::kYear);
    window->IssueCommand("ComputeCmd");
    ASSERT_NE(Dialog::StatusWindow(), nullptr);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "zeb Error");
    EXPECT_EQ(notices.records()[0].text.toStdString(), statusCodeText(24));
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_TRUE(statusText().contains("\nError in Calculation, result code: 24\n"));

    const std::string longLine(200, 'x');
    const QString before = statusText();
    showStatusMessage(longLine.c_str());
    EXPECT_EQ(statusText(), before + QString(127, 'x'));
    showSimulationProgress(500, 42.4f);
    EXPECT_TRUE(statusText().endsWith("Number of Simulations = 500\n"));
    EXPECT_EQ(Dialog::StatusWindow()->FindItem<QLineEdit>("Percent")->text(), "42");
    // Outside a run the model's lines go nowhere.
    const QString after = statusText();
    ::progressLine("\noutside a run");
    EXPECT_EQ(statusText(), after);
}

} // namespace
