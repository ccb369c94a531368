// A new user's road through the computation windows on the demo study: the stage-damage functions
// of one plan and year, that plan's expected annual damage of the first analysis year, its
// equivalent annual damage, and the report of expected annual damage by plans and years with its
// copy in the study's results log.

#include "computed_study_fixture.h"

#include "CompAggregateStageDialog.h"
#include "EquivalAnnualDamgDialog.h"
#include "EvalPlansByYearDialog.h"
#include "ExpectDamageReportsDialog.h"
#include "ExpectReports.h"

#include "ClassRegistry.h"
#include "StudyLogs.h"

#include <QPlainTextEdit>

using namespace testsupport;

namespace {

class ComputingRoad : public ComputedStudyTest {
protected:
    static void press(kit::Window& window, const char* button)
    {
        auto* item = window.FindItem<QAbstractButton>(button);
        ASSERT_NE(item, nullptr) << button;
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(8, item->height() / 2));
    }
};

TEST_F(ComputingRoad, StageDamageExpectedAndEquivalentAnnualDamageThenTheReportByPlans)
{
    // The demo study, computed by the console programs, opened through the chooser.
    const fs::path study = copyDemo(DemoStudies::Computed);
    runWithChooser("fileOpen", {QString::fromStdString(study.string() + ".sty")});
    ASSERT_NE(getStudy(), nullptr);

    // Economics > Compute Stage-Damage Functions: Without 2025.
    auto* stage = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(stage, nullptr);
    clickCell(*stage->GetTable(), 0, CompAggregateStageDialog::kPlan);
    press(*stage, "ComputeCmd");
    AggDamStatusDialog* stageStatus = CompAggregateStageDialog::StatusWindow();
    ASSERT_NE(stageStatus, nullptr);
    EXPECT_TRUE(stageStatus->FindItem<QPlainTextEdit>("Text")->toPlainText().contains("Calculation Successful"));
    EXPECT_EQ(stage->GetTable()->FindCellText(0, CompAggregateStageDialog::kDone), "True");
    press(*stageStatus, "CloseCmd");
    EXPECT_FALSE(stageStatus->IsOpen());
    press(*stage, "CloseCmd");

    // Evaluation > Expected Annual Damage: the new functions left Without 2025 to compute again.
    auto* ead = openFromMain<EvalPlansByYearDialog>("evalPlanAnalysisYear", "EvalPlansByYear");
    ASSERT_NE(ead, nullptr);
    Table& eadTable = *ead->GetTable();
    EXPECT_EQ(eadTable.FindCellText(0, EvalPlansByYearDialog::kDone), "");
    clickCell(eadTable, 0, EvalPlansByYearDialog::kUncertainty);  // without uncertainty
    clickCell(eadTable, 0, EvalPlansByYearDialog::kPlan);
    fs::remove(studies.path() / "warn.txt");
    press(*ead, "ComputeCmd");
    EXPECT_EQ(eadTable.FindCellText(0, EvalPlansByYearDialog::kDone), "True");
    // The numerics files lie beside the study file.
    EXPECT_TRUE(fs::exists(studies.path() / "warn.txt"));
    EXPECT_TRUE(EvalPlansByYearDialog::StatusWindow()->FindItem<QPlainTextEdit>("Text")->toPlainText().contains(
        "Calculation Successful"));
    press(*ead, "CloseCmd");

    // Evaluation > Equivalent Annual Damage: Without.
    auto* equivalent = openFromMain<EquivalAnnualDamgDialog>("evalEqualAnnual", "EquivalAnnualDamg");
    ASSERT_NE(equivalent, nullptr);
    EXPECT_EQ(equivalent->GetTable()->FindCellText(0, EquivalAnnualDamgDialog::kDone), "False");
    clickCell(*equivalent->GetTable(), 0, EquivalAnnualDamgDialog::kPlan);
    press(*equivalent, "ComputeCmd");
    EXPECT_EQ(equivalent->GetTable()->FindCellText(0, EquivalAnnualDamgDialog::kDone), "True");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // Evaluation > Expected Annual Damage Reports: by plans and analysis years.
    const std::string logBefore = readAll(study / StudyLogs::kResultsFileName);
    auto* chooser = openFromMain<ExpectDamageReportsDialog>("ExpectedResults", "ExpectedDamageReports");
    ASSERT_NE(chooser, nullptr);
    press(*chooser, "ByPlan");
    ASSERT_TRUE(chooser->IsCommandEnabled("DisplayReport"));
    press(*chooser, "DisplayReport");
    ExpectReportWindow* report = nullptr;
    for (kit::Window* window : kit::openWindows())
        if (kit::isKindOf(window, "ExpectReport5")) report = dynamic_cast<ExpectReportWindow*>(window);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->GetTable()->GetRowCount(), 2);
    EXPECT_EQ(report->GetTable()->FindCellText(0, 0), "Without");
    EXPECT_FALSE(report->GetTable()->FindCellText(0, 2).trimmed().isEmpty());

    getStudy()->logs().results().flush();
    const std::string log = readAll(study / StudyLogs::kResultsFileName).substr(logBefore.size());
    EXPECT_EQ(log.rfind("Report Expected Annual Damage by Plans and Analysis Years.\n", 0), 0u) << log;
    EXPECT_NE(log.find("\nPlan\tPlan Description\t2025\t2075\t\n Without\tWithout-project condition\t"), std::string::npos)
        << log;
    EXPECT_NE(log.find("\n Levee\t"), std::string::npos);
}

} // namespace
