// The project performance chooser and its three reports on the demo study: the choosers each
// report needs, a study without analysis years, the target stages with the run parameters of the
// results, the log lines of the two performance reports, and their figures against tabout's.

#include "report_window_support.h"

#include "PerformanceReports.h"
#include "ProjectPerformanceDialog.h"

#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "PlanList.h"
#include "StreamList.h"
#include "YearList.h"

#include <QAbstractButton>
#include <QComboBox>

using namespace testsupport;

namespace {

class PerformanceReportsTest : public ReportWindowTest {
protected:
    ProjectPerformanceDialog* openChooser()
    {
        return openFromMain<ProjectPerformanceDialog>("ProjectPerformanceReports", "ProjectPerformance");
    }
    template <class R>
    static std::vector<R*> openReports()
    {
        std::vector<R*> found;
        for (kit::Window* window : kit::openWindows())
            if (auto* report = dynamic_cast<R*>(window)) found.push_back(report);
        return found;
    }
    static double number(const QString& text) { return text.trimmed().split(' ').front().toDouble(); }
};

TEST_F(PerformanceReportsTest, EachReportAsksForItsPlanOrYearAndOpensANewWindowEachTime)
{
    openDemo(DemoStudies::Computed);
    ProjectPerformanceDialog* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->FindItem<QComboBox>("Plan")->count(), 2);
    EXPECT_EQ(chooser->FindItem<QComboBox>("Year")->count(), 2);
    struct Step {
        const char* toggle;  // clicked, or none
        const char* box;     // then picked
        const char* choice;
        std::vector<bool> on;  // Stages, DmgReach, PlnDmgReach
        bool plan, year, display;
    };
    const Step steps[] = {
        {nullptr, nullptr, nullptr, {true, false, false}, true, false, false},
        {nullptr, "Plan", "Levee", {true, false, false}, true, false, true},
        {"PlnDmgReach", nullptr, nullptr, {false, false, true}, false, true, false},
        {nullptr, "Year", "2025", {false, false, true}, false, true, true},
        {"DmgReach", nullptr, nullptr, {false, true, false}, true, true, true},
        {"Stages", nullptr, nullptr, {true, false, false}, true, false, true},
    };
    for (const Step& step : steps) {
        if (step.toggle) chooser->FindItem<QAbstractButton>(step.toggle)->click();
        if (step.box) pick(*chooser, step.box, step.choice);
        const std::string at = step.toggle ? step.toggle : step.box ? step.box : "opened";
        std::vector<bool> on;
        for (const QString& tag : ProjectPerformanceDialog::ToggleTags()) on.push_back(chooser->FindItem<QAbstractButton>(tag)->isChecked());
        EXPECT_EQ(on, step.on) << at;
        EXPECT_EQ(chooser->FindItem("Plan")->isEnabled(), step.plan) << at;
        EXPECT_EQ(chooser->FindItem("pTag")->isEnabled(), step.plan) << at;
        EXPECT_EQ(chooser->FindItem("Year")->isEnabled(), step.year) << at;
        EXPECT_EQ(chooser->FindItem("yTag")->isEnabled(), step.year) << at;
        EXPECT_EQ(chooser->IsCommandEnabled("DisplayReport"), step.display) << at;
    }
    chooser->IssueCommand("DisplayReport");
    chooser->IssueCommand("DisplayReport");
    const std::vector<StagesReport*> reports = openReports<StagesReport>();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]->GetSelection().planName, "Levee");
    EXPECT_EQ(kit::beepCount(), 0);
}

// A click on the chosen report turns it off, and no report is chosen: Display Report, with a plan
// chosen or none, then says what to choose and opens nothing. Opened again, the window holds the
// study's plans and years with none chosen, and the target stages report chosen.
TEST_F(PerformanceReportsTest, DisplayReportWithNoReportChosenSaysWhatToChooseAndTheWindowOpensAgainAsNew)
{
    openDemo(DemoStudies::Computed);
    ProjectPerformanceDialog* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    const auto reportsOpen = [] {
        return openReports<StagesReport>().size() + openReports<ReachReport>().size() +
               openReports<plnDmgRchReport>().size();
    };
    for (const char* plan : {"", "Levee"}) {
        SCOPED_TRACE(std::string("plan chosen: ") + plan);
        if (*plan) pick(*chooser, "Plan", plan);
        chooser->FindItem<QAbstractButton>("Stages")->click();
        for (const QString& tag : ProjectPerformanceDialog::ToggleTags())
            EXPECT_FALSE(chooser->FindItem<QAbstractButton>(tag)->isChecked()) << tag.toStdString();
        EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));
        notices.clear();
        chooser->IssueCommand("DisplayReport");
        EXPECT_EQ(notices.texts(), QStringList({messageText("ChoosePerformanceReport")}));
        EXPECT_EQ(reportsOpen(), 0u);
        // Chosen again, the report asks for its plan as before.
        chooser->FindItem<QAbstractButton>("Stages")->click();
        EXPECT_EQ(chooser->IsCommandEnabled("DisplayReport"), *plan != 0);
    }
    chooser->FindItem<QAbstractButton>("PlnDmgReach")->click();
    pick(*chooser, "Year", "2075");
    chooser->Close();

    chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    const auto entries = [](QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    };
    auto* plans = chooser->FindItem<QComboBox>("Plan");
    auto* years = chooser->FindItem<QComboBox>("Year");
    EXPECT_EQ(entries(plans), QStringList({"Without", "Levee"}));
    EXPECT_EQ(entries(years), QStringList({"2025", "2075"}));
    EXPECT_EQ(plans->currentIndex(), -1);
    EXPECT_EQ(years->currentIndex(), -1);
    std::vector<bool> on;
    for (const QString& tag : ProjectPerformanceDialog::ToggleTags()) on.push_back(chooser->FindItem<QAbstractButton>(tag)->isChecked());
    EXPECT_EQ(on, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(plans->isEnabled());
    EXPECT_FALSE(years->isEnabled());
    EXPECT_FALSE(chooser->IsCommandEnabled("DisplayReport"));
    pick(*chooser, "Plan", "Without");
    chooser->IssueCommand("DisplayReport");
    ASSERT_EQ(openReports<StagesReport>().size(), 1u);
    EXPECT_EQ(openReports<StagesReport>()[0]->GetSelection().planName, "Without");
}

TEST_F(PerformanceReportsTest, TargetStagesNeedAnalysisYears)
{
    const fs::path study = studies.path() / "NoYears";
    ASSERT_EQ(runConsole(studies.path(), "mkstudy", {study.string()}), 0);
    openStudy(study);
    ProjectPerformanceDialog* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    pick(*chooser, "Plan", "Without");
    chooser->IssueCommand("DisplayReport");
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(notices.texts(), QStringList({messageText("NoYears")}));
    EXPECT_TRUE(openReports<StagesReport>().empty());
}

TEST_F(PerformanceReportsTest, TargetStagesShowTheYearsAndTheRunParametersOfTheResults)
{
    openDemo(DemoStudies::Computed);
    auto* stages = openReport<StagesReport>("StagesReport", {"Levee", "Earthen levee", "", "", ""});
    ASSERT_NE(stages, nullptr);
    Table& table = *stages->GetTable();
    EXPECT_EQ(titles(table)[4], "2025");
    EXPECT_EQ(titles(table)[5], "2075");
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(row(table, 0).mid(0, 3), QStringList({"Bear Creek", "Demonstration stream of the README", "Lower"}));
    EXPECT_EQ(number(table.FindCellText(0, 4)), 101.9);  // the levee's top
    const QString text = header(*stages);
    EXPECT_FALSE(text.contains('%')) << text.toStdString();
    EXPECT_TRUE(text.contains("Plan: Levee (Earthen levee)"));
    EXPECT_TRUE(text.contains("5.00 percent residual damage of the event of exceedance probability 0.01"));
    EXPECT_TRUE(text.contains("Computed with: No Uncertainty"));
    EXPECT_TRUE(text.contains("Stages in feet"));
    EXPECT_EQ(kit::beepCount(), 0);

    // Without results the run parameters are blanks and the stages "*****".
    closeStudy();
    openDemo(DemoStudies::Staged, "Staged");
    stages = openReport<StagesReport>("StagesReport", {"Levee", "Earthen levee", "", "", ""});
    EXPECT_TRUE(header(*stages).contains("Computed with:  \n"));
    EXPECT_TRUE(header(*stages).contains("of   percent residual damage of the event of exceedance probability  "));
    EXPECT_EQ(stages->GetTable()->FindCellText(0, 4).trimmed(), "*****");
}

TEST_F(PerformanceReportsTest, ThePerformanceReportsLogTheirTableAndAgreeWithTabout)
{
    openDemo(DemoStudies::Computed);
    std::size_t mark = resultsLog().size();
    auto* byReach = openReport<ReachReport>("ReachReport", {"Levee", "Earthen levee", "2025", "", ""});
    ASSERT_NE(byReach, nullptr);
    const QString headings = "\t\t\t\t\t\tTarget Stage Annual Exceedance Probability \t\tLong Term Risk (years) \t\t\t"
                             "Conditional Non-Exceedance Probability by Events";
    const QString columns = "Stream Name \tStream Description \tReach Name \tReach Description \tTarget Stage \tGeo Tech \t"
                            "Median \tExpected \t10\t30\t50\t10% \t4% \t2% \t1% \t0.4% \t0.2%";
    QStringList lines = logLinesSince(mark);
    ASSERT_GE(lines.size(), 14);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"Report Project Performance by Reaches.", "Study:\t", "Plan:\tLevee",
                                            "Description:\tEarthen levee", "Year:\t2025"}));
    EXPECT_TRUE(lines[5].startsWith("Version 1.4.3"));
    EXPECT_EQ(lines[6], headings);
    EXPECT_EQ(lines[7], columns);
    EXPECT_EQ(lines[8], "Units:\tfeet");
    // The levee's mark stands in a column of its own in the log, beside the stage in the table.
    EXPECT_TRUE(lines[9].startsWith("Bear Creek\tDemonstration stream of the README\tLower\tTown center below the bridge\t")) << lines[9].toStdString();
    EXPECT_EQ(lines[9].split('\t')[5], "L");
    EXPECT_EQ(lines[9].count('\t'), 17);
    EXPECT_EQ(lines.mid(12), QStringList({"", "", ""}));
    Table& table = *byReach->GetTable();
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_FALSE(table.FindCellText(0, 4).contains('\t'));
    EXPECT_TRUE(table.FindCellText(0, 4).endsWith("L"));
    EXPECT_TRUE(header(*byReach).contains("Plan: Levee (Earthen levee)   Analysis year: 2025"));

    mark = resultsLog().size();
    auto* every = openReport<plnDmgRchReport>("plnDmgRchReport", {"", "", "2025", "", ""});
    ASSERT_NE(every, nullptr);
    lines = logLinesSince(mark);
    EXPECT_EQ(lines.mid(0, 3), QStringList({"Report Project Performance by Plans and Reaches.", "Study:\t", "Year:\t2025"}));
    EXPECT_TRUE(lines[3].startsWith("Version 1.4.3"));
    EXPECT_EQ(lines.mid(4, 3), QStringList({headings, columns, "Units:\tfeet"}));
    EXPECT_TRUE(header(*every).contains("exceedance probability 0.01"));

    // The same stored results as tabout's report of the year, to the decimals shown.
    Table& all = *every->GetTable();
    const std::vector<QStringList> tabout =
        taboutRows(DemoStudies::Computed, "Zeb_Results_ProjectPerformance_2025.txt", "Plan Name");
    ASSERT_EQ(all.GetRowCount(), 6);
    ASSERT_EQ(tabout.size(), 6u);
    for (int r = 0; r < 6; ++r) {
        const QStringList shown = row(all, r);
        const QStringList& expected = tabout[static_cast<std::size_t>(r)];
        ASSERT_EQ(expected.size(), 16) << r;
        for (int c = 0; c < 4; ++c) EXPECT_EQ(shown[c].trimmed(), expected[c]) << r << " " << c;
        EXPECT_NEAR(number(shown[4]), expected[4].toDouble(), 0.0051) << r;
        for (int c = 5; c < 16; ++c) EXPECT_NEAR(number(shown[c]), expected[c].toDouble(), 0.000051) << r << " " << c;
    }
    EXPECT_EQ(kit::beepCount(), 0);
}

// The Levee plan has no levee at Middle: its target stage of 2025 there was taken from the Without
// plan's result, which is then marked not valid. Each of the three reports shows the rows as before,
// but with '+' before the reach of the Without plan's row (its own result) and of the Levee plan's
// row (measured against it), figures unchanged; the two performance reports write those rows so into
// the results log. The Levee plan's row at Lower, behind its levee, is as before.
TEST_F(PerformanceReportsTest, ARowMeasuredAgainstAWithoutResultNotCurrentIsShownOutOfDate)
{
    openDemo(DemoStudies::Computed);
    const auto rowsOf = [](ReportDialog* report) {
        std::vector<QStringList> rows;
        if (!report) return rows;
        Table& table = *report->GetTable();
        for (int r = 0; r < table.GetRowCount(); ++r) rows.push_back(row(table, r));
        return rows;
    };
    const auto openAll = [&] {
        return std::vector<std::vector<QStringList>>{
            rowsOf(openReport<StagesReport>("StagesReport", {"Levee", "Earthen levee", "", "", ""})),
            rowsOf(openReport<ReachReport>("ReachReport", {"Levee", "Earthen levee", "2025", "", ""})),
            rowsOf(openReport<plnDmgRchReport>("plnDmgRchReport", {"", "", "2025", "", ""}))};
    };
    const std::vector<std::vector<QStringList>> before = openAll();

    Study& study = *getStudy();
    const int stream = study.mp_streamList->findIdByName("Bear Creek");
    ASSERT_EQ(study.mp_theEadResultsAssignedManager->setResultValidity(
                  0, study.mp_planList->findIdByName("Without"), study.mp_yearList->findIdByName("2025"), stream,
                  study.mp_damageReachList->findIdByNameInStream(stream, "Middle")),
              0);
    const std::size_t mark = resultsLog().size();
    const std::vector<std::vector<QStringList>> after = openAll();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        ASSERT_EQ(after[k].size(), before[k].size()) << k;
        // The stages report is the Levee plan's; the full report names each plan on its first row.
        QString plan = "Levee";
        for (std::size_t r = 0; r < before[k].size(); ++r) {
            QStringList expected = before[k][r];
            if (k == 2 && !expected[0].trimmed().isEmpty()) plan = expected[0].trimmed();
            if (expected[2] == "Middle") expected[2] = "+Middle";
            EXPECT_EQ(after[k][r], expected) << k << " " << plan.toStdString() << " " << r;
        }
    }
    const QString log = logLinesSince(mark).join('\n');
    EXPECT_EQ(log.count("\t+Middle\t"), 3) << log.toStdString();
    EXPECT_EQ(log.count("+"), 3) << log.toStdString();
    EXPECT_EQ(kit::beepCount(), 0);
}

} // namespace
