// The new user's road through the profiles, the stage-discharge functions and the levees, on the
// demo study with its stage-damage functions: a river-hydraulics profile table imported for the
// "Without" plan's first year and stored as "WSP1" for that use alone; the stage-discharge
// function of the lower reach built from those profiles, given a normal global error of 0.3 and
// stored as "RC1"; the levee of the lower reach on the "Levee" plan given two geotechnical rows
// and stored as "L1". They leave the stage-damage functions computed from the old ones out of date:
// computed again in the window, the expected annual damage then computed there equals what eadrun
// stores on a copy of the same study.

#include "computed_study_fixture.h"
#include "river_table_fixture.h"
#include "stage_damage_computation.h"

#include "DistributionTypeConfirm.h"
#include "EvalPlansByYearDialog.h"
#include "GeoTechnicalDialog.h"
#include "LeveeFeaturesDialog.h"
#include "RatingCurveDefineDialog.h"
#include "WaterSurfaceProfilesDialog.h"

#include "Comboboxes.h"
#include "FileChooser.h"
#include "TextItem.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "ListWalk.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Wsp.h"
#include "WspAssignManager.h"

#include <QTabWidget>

#include <map>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

class ProfilesAndLeveesRoad : public ComputedStudyTest {
protected:
    static void choose(FunctionEditorDialog* editor, const char* plan, const char* year, const char* reach = nullptr)
    {
        editor->GetList(Level::kPlanLevel)->SelectValueByText(plan);
        editor->GetList(Level::kYearLevel)->SelectValueByText(year);
        editor->GetList(Level::kStreamLevel)->SelectValueByText("Bear Creek");
        if (reach) editor->GetList(Level::kReachLevel)->SelectValueByText(reach);
    }
    static void typeInto(QLineEdit* item, const QString& text)
    {
        item->selectAll();
        QTest::keyClick(item, Qt::Key_Delete);
        QTest::keyClicks(item, text);
    }

    // Every reach's expected annual damage (all categories) of the plan and year in the open study.
    static std::map<std::string, double> damages(const char* plan, const char* year)
    {
        std::map<std::string, double> byReach;
        Study& study = *getStudy();
        EXPECT_EQ(study.mp_damageReachList->setStreamFilter(-1), 0);
        for (DamageReach& reach : readAllEntries<DamageReach>(*study.mp_damageReachList)) {
            EADResult result;
            if (study.mp_theEadResultsAssignedManager->getResultByNames(result, plan, year, reach.getStreamName(),
                                                                        reach.getName(), "") != 0)
                continue;
            int categories = 0;
            std::vector<int> ids;
            std::vector<double> values;
            result.getCategoryValues(categories, ids, values);
            if (!values.empty()) byReach[reach.getTrimmedName()] = values.back();
        }
        return byReach;
    }
};

TEST_F(ProfilesAndLeveesRoad, ImportedProfilesAStageDischargeFunctionAndALeveeComputeAsEadrunDoes)
{
    const fs::path road = openDemo(DemoStudies::Staged, "Road");

    // Hydrology > Water Surface Profiles: the river-hydraulics table imported for Without 2025.
    main->IssueCommand("hydrologicWSP");
    auto* profiles = dynamic_cast<WaterSurfaceProfilesDialog*>(main->KeptWindow("WaterSurfaceProfiles"));
    ASSERT_NE(profiles, nullptr);
    choose(profiles, "Without", "2025");
    EXPECT_EQ(profiles->GetNameItem()->text(), "Bear Creek profiles");
    const fs::path table = studies.path() / "bear-creek-profiles.txt";
    std::string text = riverTableHeader();
    for (int s = 0; s <= 6; ++s) text += riverTableLines(demoStation(std::to_string(2500 * s), 95.0 + 2.5 * s));
    writeFile(table, text);
    whenModalOf<kit::FileChooserDialog>([&table](kit::FileChooserDialog* chooser) {
        ASSERT_NE(chooser, nullptr);
        typeFileName(chooser, QString::fromStdString(table.string()));
        chooser->accept();
    });
    profiles->IssueCommand("Import");
    ASSERT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(profiles->GetProfileState(), 4);
    typeInto(profiles->GetNameItem(), "WSP1");
    // The demo's set serves every plan and year: this one is stored for Without 2025 alone.
    notices.queueAnswers({"ThisUseOnly"});
    profiles->IssueCommand("fileSave");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("SaveWSP"));
    EXPECT_EQ(profiles->GetNameItem()->text(), "WSP1");
    EXPECT_EQ(profiles->GetProfileState(), 3);
    profiles->IssueCommand("fileClose");
    notices.clear();

    // Hydrology > Stage-Discharge Functions: built from WSP1 at the lower reach, a normal global
    // error of 0.3 at the stage of the 0.1 event, stored as RC1.
    main->IssueCommand("StageDischargeDefineCmd");
    auto* ratings = dynamic_cast<RatingCurveDefineDialog*>(main->KeptWindow("StageDischargeDefine"));
    ASSERT_NE(ratings, nullptr);
    choose(ratings, "Without", "2025", "Lower");
    ratings->IssueCommand("fromWSP");
    ASSERT_EQ(ratings->GetRatingCurve()->getRowCount(), 9);
    ratings->FindItem("Type")->findChild<QAbstractButton*>("Normal")->click();
    whenModalOf<DistributionTypeConfirm>([](DistributionTypeConfirm* confirm) {
        ASSERT_NE(confirm, nullptr);
        QWidget* page = confirm->FindItem<QTabWidget>("Notebook")->currentWidget();
        page->findChild<QLineEdit*>("Discharge")->setText("100.42");
        page->findChild<QLineEdit*>("Standard")->setText("0.3");
        confirm->Answer(kit::kAnswerOk);
    });
    ratings->FindItem("Define")->findChild<QAbstractButton*>("Global")->click();
    EXPECT_EQ(ratings->GlobalStage(), 100.42);
    typeInto(ratings->GetNameItem(), "RC1");
    notices.queueAnswers({"ThisUseOnly"});
    ratings->IssueCommand("Add");
    ASSERT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(notices.records()[0].text, messageText("SavePYSR"));
    ratings->IssueCommand("CloseCmd");
    notices.clear();

    // Hydrology > Levees: the lower reach's levee of the Levee plan in 2025, two geotechnical rows,
    // stored as L1.
    main->IssueCommand("hydrologicLevee");
    auto* levees = dynamic_cast<LeveeFeaturesDialog*>(main->KeptWindow("LeveeFeatures"));
    ASSERT_NE(levees, nullptr);
    choose(levees, "Levee", "2025", "Lower");
    EXPECT_EQ(levees->GetNameItem()->text(), "Lower levee");
    levees->IssueCommand("GeotechCmd");
    auto* geotech = qobject_cast<GeoTechnicalDialog*>(levees->GetGeotechnical());
    ASSERT_NE(geotech, nullptr);
    geotech->GetTable()->SetCellText(0, 0, "100.5");
    geotech->GetTable()->SetCellText(0, 1, "0.05");
    geotech->GetTable()->SetCellText(1, 0, "101.8");
    geotech->GetTable()->SetCellText(1, 1, "0.5");
    geotech->SetModified(1);
    geotech->IssueCommand("SaveCmd");
    EXPECT_FALSE(geotech->IsOpen());
    typeInto(levees->GetNameItem(), "L1");
    notices.queueAnswers({"ThisUseOnly"});
    levees->IssueCommand("SaveCmd");
    ASSERT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(notices.records()[0].text, messageText("SavePYSR"));
    EXPECT_EQ(levees->GetNameItem()->text(), "L1");
    levees->IssueCommand("CloseCmd");
    notices.clear();

    // What the windows stored.
    Study& study = *getStudy();
    Wsp set;
    ASSERT_EQ(study.mp_theWspAssignedManager->readAssignedByNames(set, "Without", "2025", "Bear Creek", "", ""), 0);
    EXPECT_EQ(set.getName(), "WSP1");
    EXPECT_EQ(set.getNumSections(), 7);
    RatingCurve rating;
    ASSERT_EQ(study.mp_theRatingCurveAssignedManager->readAssignedByNames(rating, "Without", "2025", "Bear Creek",
                                                                           "Lower", ""),
              0);
    EXPECT_EQ(rating.getName(), "RC1");
    EXPECT_EQ(rating.getUseGlobalError(), 1);
    EXPECT_EQ(rating.getGlobalNormal(), 0.3);
    Levee levee;
    ASSERT_EQ(study.mp_theLeveeAssignedManager->readAssignedByNames(levee, "Levee", "2025", "Bear Creek", "Lower", ""), 0);
    EXPECT_EQ(levee.getName(), "L1");
    EXPECT_EQ(levee.getGeotechRowCount(), 2);
    EXPECT_EQ(levee.getTopOfLevee(), 101.9);

    // Economics > Compute Stage-Damage Functions: the stored inputs made the functions computed
    // from the old ones out of date; every plan and year is computed again.
    auto* stage = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(computeEveryPlanAndYear(*stage).count("Calculation Successful"), 4);
    stage->IssueCommand("CloseCmd");
    ASSERT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // A copy for the console program, with the same stage-damage functions; the windows compute on
    // the study itself.
    closeStudy();
    const fs::path console = studies.path() / "Console";
    copyStudy(road, console);
    openStudy(road);
    auto* ead = openFromMain<EvalPlansByYearDialog>("evalPlanAnalysisYear", "EvalPlansByYear");
    ASSERT_NE(ead, nullptr);
    Table& eadTable = *ead->GetTable();
    for (int row = 0; row < eadTable.GetRowCount(); ++row)
        if (eadTable.FindCellText(row, EvalPlansByYearDialog::kUncertainty) == "True")
            clickCell(eadTable, row, EvalPlansByYearDialog::kUncertainty);
    ead->IssueCommand("SelectAllCmd");
    ead->IssueCommand("ComputeCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    const std::map<std::string, double> withoutWindow = damages("Without", "2025");
    const std::map<std::string, double> leveeWindow = damages("Levee", "2025");
    closeStudy();

    for (const char* plan : {"Without", "Levee"})
        for (const char* year : {"2025", "2075"})
            ASSERT_EQ(runConsole(studies.path(), "eadrun", {console.string(), plan, year, "0", "0.01", "5"}), 0)
                << plan << " " << year;
    openStudy(console);
    EXPECT_EQ(damages("Without", "2025"), withoutWindow);
    EXPECT_EQ(damages("Levee", "2025"), leveeWindow);
    EXPECT_EQ(leveeWindow.size(), 3u);
    EXPECT_GT(withoutWindow.at("Lower"), leveeWindow.at("Lower")) << "the levee reduces the damage";
}

} // namespace
