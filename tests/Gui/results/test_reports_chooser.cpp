// The expected-annual-damage reports chooser on the demo study: the boxes each kind of result
// needs, when "DisplayReport" can act, the stream's reaches, the warning-message log, a study
// without damage categories, and a summary report opened from it.

#include "computed_study_fixture.h"

#include "ExpectDamageReportsDialog.h"
#include "ExpectReports.h"

#include "ClassRegistry.h"
#include "Comboboxes.h"
#include "FileOpener.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

using namespace testsupport;

namespace {

using Chooser = ExpectDamageReportsDialog;

// Drives the chooser as a user would and checks what it then allows, reports and opens. Each test
// opens a study first and the chooser after it, clicks toggles and picks entries in the boxes,
// then reads back enabled states, notices, beeps and the list of open windows. The helpers hold no
// state of their own: what a test has chosen lives in the one chooser it opened, so the order of
// clicks and picks matters. The file opener is set for the whole toolkit and not per window, which
// is why it is put back after every test.
class ReportsChooserTest : public ComputedStudyTest {
protected:
    void TearDown() override
    {
        // The opener set by the warning-log test captures that test's locals by reference, and
        // they are gone once its body has returned, so it must not outlive the test.
        kit::setFileOpener({});
        ComputedStudyTest::TearDown();
    }
    Chooser* openChooser() { return openFromMain<Chooser>("ExpectedResults", "ExpectedDamageReports"); }

    // A click on the toggle's mark.
    static void choose(Chooser& chooser, const char* tag)
    {
        // The result is used without a check, so the tag has to name a button the chooser holds.
        auto* toggle = chooser.FindItem<QAbstractButton>(tag);
        // By default QTest clicks the centre of a widget, which on a wide radio button with a
        // short text can fall outside the part that takes clicks. Eight pixels from the left at
        // half height, (8, 10) for a height of 20, lands on the mark.
        QTest::mouseClick(toggle, Qt::LeftButton, Qt::NoModifier, QPoint(8, toggle->height() / 2));
    }
    static std::vector<bool> enabledBoxes(Chooser& chooser)
    {
        std::vector<bool> on;
        // The order here has to match that of Case::boxes, since the two vectors are compared
        // whole.
        for (const char* box : {"Plan", "Year", "Stream", "Reach"}) on.push_back(chooser.FindItem(box)->isEnabled());
        return on;
    }
    static bool labelsFollow(Chooser& chooser)
    {
        // Pairs each box with the label that must be enabled and disabled with it; the first pair
        // that differs ends the check.
        const std::pair<const char*, const char*> pairs[] = {{"Plan", "pTag"}, {"Year", "yTag"}, {"Stream", "sTag"}, {"Reach", "rTag"}};
        for (auto [box, label] : pairs)
            if (chooser.FindItem(box)->isEnabled() != chooser.FindItem(label)->isEnabled()) return false;
        return true;
    }
};

TEST_F(ReportsChooserTest, EachKindOfResultAsksForItsOwnBoxes)
{
    openDemo(DemoStudies::Computed);
    Chooser* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetCurrentToggle(), "MonteCarlo");
    struct Case {
        const char* toggle;
        const char* summary;  // the summary member clicked first, or none
        std::vector<bool> boxes;  // plan, year, stream, reach
        bool summaryOn;
    };
    // The cases run in this order on one chooser, so each starts from what the one before left.
    // Analysis, for example, has to switch off the year, stream and reach that DamageReduced had
    // on, and the first Categories case then swaps the plan for the year.
    const std::vector<Case> cases = {
        {"DataManagement", nullptr, {false, false, false, false}, false},
        {"WarningLog", nullptr, {false, false, false, false}, false},
        {"ByPlan", nullptr, {false, false, false, false}, false},
        {"MonteCarlo", nullptr, {true, true, true, true}, false},
        {"DischargeFunction", nullptr, {true, true, true, true}, false},
        {"StageFunction", nullptr, {true, true, true, true}, false},
        {"DamageFunction", nullptr, {true, true, true, true}, false},
        {"DamageReduced", nullptr, {true, true, true, true}, false},
        {"Analysis", nullptr, {true, false, false, false}, false},
        {"Categories", "Plans", {false, true, false, false}, true},
        {"Categories", "Reaches", {true, true, false, false}, true},
        {"Reduced", "Plans", {false, true, false, false}, true},
        {"Reduced", "Reaches", {true, true, false, false}, true},
    };
    for (const Case& c : cases) {
        choose(*chooser, c.toggle);
        // The summary member comes second because its group is disabled under the kinds that have
        // no summary, and a disabled button ignores the click.
        if (c.summary) choose(*chooser, c.summary);
        EXPECT_EQ(enabledBoxes(*chooser), c.boxes) << c.toggle;
        EXPECT_TRUE(labelsFollow(*chooser)) << c.toggle;
        EXPECT_EQ(chooser->FindItem("SummaryInfo")->isEnabled(), c.summaryOn) << c.toggle;
        // One toggle on across the three boxes.
        for (const QString& tag : Chooser::ToggleTags())
            EXPECT_EQ(chooser->FindItem<QAbstractButton>(tag)->isChecked(), tag == c.toggle) << c.toggle;
    }
    // A second click leaves the toggle on.
    choose(*chooser, "Reduced");
    // The last case already left Reduced on, so the click above would have switched off a plain
    // checkable button.
    EXPECT_TRUE(chooser->FindItem<QAbstractButton>("Reduced")->isChecked());
}

TEST_F(ReportsChooserTest, DisplayReportWaitsForTheSelectionsTheKindNeeds)
{
    openDemo(DemoStudies::Computed);
    Chooser* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    // The boxes open filled, without selection; the years are the study's.
    EXPECT_EQ(chooser->FindItem<QComboBox>("Plan")->count(), 2);
    EXPECT_EQ(chooser->FindItem<QComboBox>("Plan")->itemText(0), "Without");
    EXPECT_EQ(chooser->FindItem<QComboBox>("Year")->count(), 2);
    // A QComboBox normally takes its first item as current when it is filled, so -1 shows that the
    // user still has to choose.
    EXPECT_EQ(chooser->FindItem<QComboBox>("Year")->currentIndex(), -1);
    EXPECT_EQ(chooser->FindItem<QComboBox>("Reach")->count(), 0);

    choose(*chooser, "DataManagement");
    EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));
    choose(*chooser, "Analysis");
    EXPECT_FALSE(chooser->IsCommandEnabled("DisplayReport"));
    pick(*chooser, "Plan", "Levee");
    EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));

    choose(*chooser, "Categories");
    choose(*chooser, "Plans");
    // The plan picked for Analysis doesn't count here: a summary by Plans asks for the year alone.
    EXPECT_FALSE(chooser->IsCommandEnabled("DisplayReport"));
    pick(*chooser, "Year", "2075");
    EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));
    choose(*chooser, "Reaches");
    EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));  // the plan is chosen

    // A stream brings its reaches, none chosen; a reach report waits for the reach.
    choose(*chooser, "DischargeFunction");
    pick(*chooser, "Stream", "Bear Creek");
    auto* reach = chooser->FindItem<QComboBox>("Reach");
    EXPECT_EQ(reach->count(), 3);
    EXPECT_EQ(reach->currentIndex(), -1);
    // Plan, year and stream are set by now, so the reach is the one selection holding the command
    // back.
    EXPECT_FALSE(chooser->IsCommandEnabled("DisplayReport"));
    pick(*chooser, "Reach", "Middle");
    EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));
    chooser->IssueCommand("DisplayReport");
    ExpectReportWindow* discharge = nullptr;
    for (kit::Window* window : kit::openWindows())
        if (window->GetTag() == "ExpectReport14") discharge = dynamic_cast<ExpectReportWindow*>(window);
    // Null covers both a window that never opened and one with this tag that is of another type.
    ASSERT_NE(discharge, nullptr);
    // Levee was picked under Analysis and 2075 under Categories, so selections outlast a change of
    // kind, even one that disables their box for a while.
    EXPECT_EQ(discharge->GetSelection().planName, "Levee");
    EXPECT_EQ(discharge->GetSelection().year, "2075");
    EXPECT_EQ(discharge->GetSelection().streamName, "Bear Creek");
    EXPECT_EQ(discharge->GetSelection().reachName, "Middle");
    choose(*chooser, "WarningLog");
    EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));
}

TEST_F(ReportsChooserTest, TheWarningLogOpensInTheDesktopsProgramOrSaysWhyNot)
{
    const fs::path study = openDemo(DemoStudies::Computed);
    const fs::path log = study / "Zeb_WarningMsg.txt";
    ASSERT_TRUE(fs::exists(log));
    QStringList opened;
    bool answer = true;
    // Stands in for the desktop: it records the path and returns the current value of answer, so
    // changing that variable later turns success into failure without setting a new opener.
    kit::setFileOpener([&](const QString& path) {
        opened << path;
        return answer;
    });
    Chooser* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    choose(*chooser, "WarningLog");
    chooser->IssueCommand("DisplayReport");
    EXPECT_EQ(opened, QStringList({QString::fromStdString(log.string())}));
    EXPECT_EQ(notices.count(), 0);

    answer = false;
    chooser->IssueCommand("DisplayReport");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("WarningLogNotOpened", {QString::fromStdString(log.string())}));

    fs::remove(log);
    chooser->IssueCommand("DisplayReport");
    // Still the two calls made while the log existed: a missing log is noticed before the opener
    // is asked.
    EXPECT_EQ(opened.size(), 2);
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.records()[1].text, messageText("NoWarningLog", {QString::fromStdString(log.string())}));
}

TEST_F(ReportsChooserTest, SummariesOfAStudyWithoutDamageCategoriesAreRefused)
{
    openStudy(makeStudyFrom("Bare", kPlansAndYears));
    Chooser* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    // Counted with the chooser already open, so an equal count later means that no report window
    // was added.
    const int windows = kit::openWindows().size();
    choose(*chooser, "ByPlan");
    EXPECT_EQ(chooser->IssueCommand("DisplayReport"), 0);
    EXPECT_EQ(kit::beepCount(), 1);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("NoDamageCategories"));
    EXPECT_EQ(kit::openWindows().size(), windows);
    // The per-reach damage reports say so in a notice (their windows come in a later release).
    choose(*chooser, "DamageFunction");
    // This kind uses all four boxes and nothing is picked here, so the method is called directly
    // instead of through the command.
    chooser->DisplayReport();
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.records()[1].text, "There are no damage categories.\nThis report will not be displayed.");
}

TEST_F(ReportsChooserTest, ByPlanOpensItsReportWindowOnTheStoredResults)
{
    openDemo(DemoStudies::Computed);
    Chooser* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    choose(*chooser, "Reduced");
    choose(*chooser, "Reaches");
    pick(*chooser, "Plan", "Levee");
    pick(*chooser, "Year", "2025");
    chooser->IssueCommand("DisplayReport");
    ExpectReportWindow* report = nullptr;
    for (kit::Window* window : kit::openWindows())
        if (kit::isKindOf(window, "ExpectReport13")) report = dynamic_cast<ExpectReportWindow*>(window);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetSelection().planName, "Levee");
    // Only the plan's name was picked; the description in the selection comes from the study.
    EXPECT_EQ(report->GetSelection().planDescription, "Earthen levee along the lower reach, top elevation 101.9");
    EXPECT_EQ(report->GetSelection().year, "2025");
    EXPECT_EQ(report->GetTable()->GetRowCount(), 4);  // three reaches and the stream's total
    // A summary window that gets no report object beeps, so silence here means the stored results
    // were found.
    EXPECT_EQ(kit::beepCount(), 0);
    // The report closes by itself.
    QPointer<ExpectReportWindow> alive(report);
    // The QPointer turns null only when the window is destroyed, so the check after settling tells
    // a deleted report from one merely hidden.
    report->IssueCommand("CloseCmd");
    settle();
    EXPECT_TRUE(alive.isNull());
}

} // namespace
