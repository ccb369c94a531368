// The equivalent-annual-damage window on the demo study: the period of analysis it shows and
// stores, the done marks of the plans, entries that do not read, a failing plan, a changed
// discount rate that discards the other plans' results, and a period or rate whose store (its
// delete of the results or its write) is refused.

#include "computed_study_fixture.h"

#include "EquivalAnnualDamgDialog.h"

#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StudyParameters.h"
#include "UnsetValue.h"
#include "WindowTexts.h"

#include "refused_writes.h"

#include <cerrno>
#include <memory>
#include <string>

using namespace testsupport;

namespace {

using Dialog = EquivalAnnualDamgDialog;

class EquivalentWindowTest : public ComputedStudyTest {
protected:
    Dialog* openWindow() { return openFromMain<Dialog>("evalEqualAnnual", "EquivalAnnualDamg"); }
    static StudyParameters& parameters() { return *getStudy()->mp_studyParameters; }
    static void type(Dialog& window, const char* life, const char* rate)
    {
        window.FindItem<QLineEdit>("ProjectLife")->setText(life);
        window.FindItem<QLineEdit>("DiscountRate")->setText(rate);
    }
};

TEST_F(EquivalentWindowTest, ThePeriodOfAnalysisAndEveryPlanWithTheStateOfItsResults)
{
    openDemo(DemoStudies::Computed);
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FindItem<QLineEdit>("ProjectLife")->text(), "50");
    EXPECT_EQ(window->FindItem<QLineEdit>("DiscountRate")->text(), "4.000");
    Table& table = *window->GetTable();
    EXPECT_EQ(column(table, Dialog::kPlan), (std::vector<QString>{"Without", "Levee"}));
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"True", "True"}));
    EXPECT_FALSE(table.FindCellText(1, Dialog::kDate).isEmpty());
    // A click selects the whole row.
    clickCell(table, 1, Dialog::kDate);
    EXPECT_EQ(selectedCells(table).size(), 4u);
    EXPECT_TRUE(window->IsCommandEnabled("ComputeCmd"));
    window->Close();

    // A project life of 0 shows 50, a discount rate never set 4.000.
    ASSERT_EQ(parameters().setProjectLife(0), 0);
    ASSERT_EQ(parameters().setDiscountRate(kUnsetValue), 0);
    window = openWindow();
    EXPECT_EQ(window->FindItem<QLineEdit>("ProjectLife")->text(), "50");
    EXPECT_EQ(window->FindItem<QLineEdit>("DiscountRate")->text(), "4.000");
    // Changing them discarded every stored result.
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"False", "False"}));
}

TEST_F(EquivalentWindowTest, AnEntryThatDoesNotReadStoresAndComputesNothing)
{
    openDemo(DemoStudies::Computed);
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    const std::vector<QString> dates = column(table, Dialog::kDate);
    const struct {
        const char* life;
        const char* rate;
    } cases[] = {{"50", "4.5x"}, {"50y", "4.5"}, {"", "4.5"}, {"50", "-901"}};
    int beeps = 0;
    for (const auto& c : cases) {
        clickCell(table, 0, Dialog::kPlan);
        type(*window, c.life, c.rate);
        window->IssueCommand("ComputeCmd");
        EXPECT_EQ(kit::beepCount(), ++beeps) << c.life << " " << c.rate;
        EXPECT_EQ(parameters().getProjectLife(), 50);
        EXPECT_DOUBLE_EQ(parameters().getDiscountRate(), 4.0);
        EXPECT_EQ(column(table, Dialog::kDate), dates);
    }
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(EquivalentWindowTest, AFailingPlanShowsItsCodeAndTheNextPlanIsComputed)
{
    const fs::path study = copyDemo(DemoStudies::Computed);
    importInto(study, "Plan_Name\tPlan_Desc\nExtra\tA plan without results\n");
    openStudy(study);
    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    EXPECT_EQ(column(table, Dialog::kPlan), (std::vector<QString>{"Without", "Extra", "Levee"}));
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"True", "False", "True"}));

    type(*window, "50", "5.5");
    window->IssueCommand("SelectAllCmd");
    window->IssueCommand("ComputeCmd");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "zeb Error");
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"True", "False", "True"}));
    // The new rate discarded every stored result first: Levee's are new ones.
    EXPECT_FALSE(table.FindCellText(2, Dialog::kDate).isEmpty());
    Study& open = *getStudy();
    DamageReach lower;
    ASSERT_EQ(open.mp_damageReachList->readByName("Lower", lower), 0);
    EXPECT_EQ(open.mp_equivalentResults->isInvalid(open.mp_planList->findIdByName("Levee"), lower.getId()), 0);
    EXPECT_EQ(open.mp_equivalentResults->isInvalid(open.mp_planList->findIdByName("Extra"), lower.getId()), 1);
    EXPECT_TRUE(table.FindCellText(1, Dialog::kDate).isEmpty());
    EXPECT_DOUBLE_EQ(parameters().getDiscountRate(), 5.5);
    EXPECT_TRUE(selectedCells(table).empty());
    EXPECT_FALSE(window->IsCommandEnabled("ComputeCmd"));

    // Another rate, one plan computed: the other keeps its mark until the window opens again.
    type(*window, "50", "6");
    clickCell(table, 2, Dialog::kPlan);
    window->IssueCommand("ComputeCmd");
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"True", "False", "True"}));
    window->Close();
    window = openWindow();
    EXPECT_EQ(column(table, Dialog::kDone), (std::vector<QString>{"False", "False", "True"}));
}

// A period and rate that are not stored are not computed with: the box names both, the pair the
// study keeps, whether the new values deleted every plan's equivalent results before the write or
// the delete was refused (the results not deleted stay), and the system's reason naming the table;
// study.dbf and memory keep the old pair, and no equivalent result is stored (what the new values
// deleted stays deleted, and the rows show it at once; where nothing was deleted, EquivBen is left
// byte for byte).
TEST_F(EquivalentWindowTest, APeriodOrRateThatIsNotStoredIsNotComputedWith)
{
    const struct {
        const char* what;
        const char* life;
        const char* rate;
        bool wholeTable;  // study.dbf takes no write, else the store's first write is refused
        const char* table;    // the table the reason names
        const char* reason;
        const char* results;  // the box's words on the equivalent results; nullptr: none
    } cases[] = {
        {"a new period", "40", "4.000", true, "study.dbf", "Bad file descriptor", "EquivalentResultsDeleted"},
        {"a new period and rate", "40", "5", true, "study.dbf", "Bad file descriptor", "EquivalentResultsDeleted"},
        // The pair the study holds deletes nothing: the record's write is the first.
        {"the same rate", "50", "4.000", false, "study.dbf", "No space left on device", nullptr},
        // A new pair's first write is the first result's delete mark.
        {"a new pair whose delete is refused", "40", "5", false, "EquivBen.dbf", "No space left on device",
         "EquivalentResultsNotAllDeleted"},
    };
    int study = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openDemo(DemoStudies::Computed, "Refused" + std::to_string(++study));
        Study& open = *getStudy();
        const int stored = open.mp_equivalentResults->getRecordCount();
        ASSERT_GT(stored, 0);
        const fs::path equivalents = fs::path(open.getDirectory()) / "EquivBen.dbf";
        const std::string equivalentsBefore = readAll(equivalents);
        Dialog* window = openWindow();
        ASSERT_NE(window, nullptr);
        Table& table = *window->GetTable();
        const std::vector<QString> dates = column(table, Dialog::kDate);
        const std::vector<QString> done = column(table, Dialog::kDone);
        notices.clear();
        kit::resetBeepCount();
        window->IssueCommand("SelectAllCmd");
        type(*window, c.life, c.rate);
        {
            std::unique_ptr<testsupport::OpenFileWritesRefused> studyTable;
            std::unique_ptr<testsupport::RefusedEngineWrite> firstWrite;
            if (c.wholeTable) {
                studyTable = std::make_unique<testsupport::OpenFileWritesRefused>(open.getDirectory() + "/study.dbf");
                ASSERT_TRUE(studyTable->active());
            } else {
                firstWrite = std::make_unique<testsupport::RefusedEngineWrite>(1, ENOSPC);
            }
            window->IssueCommand("ComputeCmd");
            if (firstWrite) {
                EXPECT_TRUE(firstWrite->reached());
            }
        }
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.records()[0].title, "zeb Error");
        const QString text = notices.records()[0].text;
        const QString rate = QString::asprintf("%.3f", std::stod(c.rate));
        EXPECT_TRUE(text.startsWith("The period of analysis " + QString(c.life) + " and the discount rate " + rate +
                                    " were not stored, and nothing was computed: the study keeps the period 50 and "
                                    "the rate 4.000."))
            << text.toStdString();
        for (const char* words : {"EquivalentResultsDeleted", "EquivalentResultsNotAllDeleted"})
            EXPECT_EQ(text.contains(messageText(words)), c.results && std::string(c.results) == words)
                << words << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString(c.table) + " could not be written: " + QString(c.reason)))
            << text.toStdString();
        EXPECT_EQ(kit::beepCount(), 1);
        EXPECT_EQ(parameters().getProjectLife(), 50);
        EXPECT_DOUBLE_EQ(parameters().getDiscountRate(), 4.0);
        ASSERT_EQ(parameters().readRecord(), 0);
        EXPECT_EQ(parameters().getProjectLife(), 50) << "study.dbf";
        EXPECT_DOUBLE_EQ(parameters().getDiscountRate(), 4.0) << "study.dbf";
        const bool deleted = c.results && std::string(c.results) == "EquivalentResultsDeleted";
        EXPECT_EQ(open.mp_equivalentResults->getRecordCount(), deleted ? 0 : stored);
        if (!deleted) {
            // The results computed with the pair the study keeps, every record as it was.
            EXPECT_EQ(readAll(equivalents), equivalentsBefore);
        }
        // The rows show what the study holds: no plan done where the new values deleted the
        // results, else the marks and dates they had.
        const std::vector<QString> shownDone = column(table, Dialog::kDone);
        const std::vector<QString> shownDates = column(table, Dialog::kDate);
        EXPECT_EQ(shownDone, deleted ? std::vector<QString>(done.size(), "False") : done);
        EXPECT_EQ(shownDates, deleted ? std::vector<QString>(dates.size(), "") : dates);
        // The rows stay chosen, to compute once the disk takes the values.
        EXPECT_FALSE(selectedCells(table).empty());
        EXPECT_TRUE(window->IsCommandEnabled("ComputeCmd"));
        window->Close();
        // Opened again, the window shows the same.
        window = openWindow();
        EXPECT_EQ(column(*window->GetTable(), Dialog::kDone), shownDone);
        EXPECT_EQ(column(*window->GetTable(), Dialog::kDate), shownDates);
        window->Close();
    }
}

// A plan whose expected annual damage was computed the other way than the "Without" plan's: the box
// gives the code's text, then the line naming the plans and years each way and the rows that would
// make them agree either way, and the plan whose equivalent annual damage the set that computes the
// "Without" plan's rows leaves out of date; nothing is stored.
TEST_F(EquivalentWindowTest, MixedUncertaintyNamesThePlansAndYearsEachWayAndTheRowsThatMakeThemAgree)
{
    openDemo(DemoStudies::Computed, "Mixed");
    Study& open = *getStudy();
    EadResultAssignManager& results = *open.mp_theEadResultsAssignedManager;
    const std::vector<std::string> years = {"2025", "2075"};
    int withoutRisk = -1;
    for (const std::string& year : years) {
        for (const char* reach : {"Lower", "Middle", "Upper"}) {
            EADResult without;
            ASSERT_EQ(results.getResultByNames(without, "Without", year, "Bear Creek", reach, ""), 0);
            withoutRisk = without.getUseUncertainty();
            // The plan's results as a run the other way would have stored them.
            EADResult levee;
            ASSERT_EQ(results.getResultByNames(levee, "Levee", year, "Bear Creek", reach, ""), 0);
            int risk = 0;
            double event = 0, residual = 0;
            levee.getRunParameters(risk, event, residual);
            levee.setRunParameters(1 - withoutRisk, event, residual);
            ASSERT_EQ(results.saveByNames(levee, 1, 0, "Levee", year, "Bear Creek", reach, ""), 0);
        }
    }
    const int leveeId = open.mp_planList->findIdByName("Levee");
    DamageReach lower;
    ASSERT_EQ(open.mp_damageReachList->readByName("Lower", lower), 0);
    const int invalidBefore = open.mp_equivalentResults->isInvalid(leveeId, lower.getId());

    Dialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    clickCell(table, 1, Dialog::kPlan);
    window->IssueCommand("ComputeCmd");
    ASSERT_EQ(notices.count(), 1);
    const bool leveeWith = withoutRisk == 0;
    const std::string with = leveeWith ? "plan Levee, years 2025, 2075" : "plan Without, years 2025, 2075";
    const std::string without = leveeWith ? "plan Without, years 2025, 2075" : "plan Levee, years 2025, 2075";
    const std::string toWith = leveeWith ? "Without" : "Levee";
    const std::string toWithout = leveeWith ? "Levee" : "Without";
    const std::string line =
        "Computed with uncertainty (the Uncertainty box on): " + with + ". Without it (the box off): " + without +
        ". To compute them all with uncertainty, compute in Evaluation > Expected Annual Damage by Plan and Year the "
        "rows " + toWith + " 2025, " + toWith + " 2075 with their Uncertainty box on; or, to compute them all without "
        "it, compute in Evaluation > Expected Annual Damage by Plan and Year the rows " + toWithout + " 2025, " +
        toWithout + " 2075 with their Uncertainty box off. Then compute the equivalent annual damage again; after the "
        "set " + std::string(leveeWith ? "with uncertainty" : "without it") +
        ", also that of plan Without; its equivalent annual damage is computed from the results of plan Without that "
        "set computes again.";
    EXPECT_EQ(notices.records()[0].text.toStdString(),
              statusCodeMessage(kStatusMixedUncertainty).toStdString() + "\n\n" + line);
    EXPECT_EQ(open.mp_equivalentResults->isInvalid(leveeId, lower.getId()), invalidBefore);
}

} // namespace
