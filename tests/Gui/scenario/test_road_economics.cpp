// The new user's road through the economic data windows: on a new study the damage category
// "Residential", the structure module "Future" assigned to the with-project plan and the base year,
// the occupancy type "1-Story" with its structure damage table and a normal first-floor error of
// 0.5; after the stage-damage computation the stage-damage function editor shows the function of
// R1 and "Residential", and its plot and report open.

#include "computed_study_fixture.h"
#include "setup_window_fixture.h"

#include "CompAggregateStageDialog.h"
#include "DamageCategoryDialog.h"
#include "DepthDamageTableDialogs.h"
#include "DepthPercentDamageDialog.h"
#include "FirstFloorConfirm.h"
#include "StageDamageDefineDialog.h"
#include "StageDamagePlots.h"
#include "StructureModuleAssignDlg.h"
#include "StructureModuleDlg.h"

#include "Comboboxes.h"
#include "Table.h"
#include "TextItem.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "Plan.h"
#include "PlanList.h"
#include "Stream.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "Year.h"
#include "YearList.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

// Takes a new study from an empty category list to a plotted stage-damage function in one test,
// where what one window stores is read by the next. Plan, year, stream, reach, profiles and houses
// are written straight to the study's lists, while categories, modules, occupancy types and the
// computation go through windows. The order matters: a house needs its category, module and
// occupancy type stored first, and the computation needs houses and profiles. The helpers use
// ASSERT, which leaves the helper but not the test, so a failure in one shows up again in later
// steps.
class EconomicsRoad : public ComputedStudyTest {
protected:
    // Writes from the table's top left cell. The inner loop takes its bound from the row at hand,
    // so rows may differ in length, and cells beyond the given texts keep what they had.
    static void fillCells(Table& table, const std::vector<QStringList>& rows)
    {
        // The rows are counted as int because the table is addressed by int, hence the casts back
        // to size_t for the vector.
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            for (int column = 0; column < rows[static_cast<std::size_t>(row)].size(); ++column)
                table.SetCellText(row, column, rows[static_cast<std::size_t>(row)][column]);
    }

    // The set-up road's plan, year, stream and reach, made through the model.
    void setUpThroughTheModel()
    {
        // The lists are reached through the open study, so a study must be open before this is
        // called.
        Study& study = *getStudy();
        Plan plan;
        ASSERT_EQ(plan.setName("With Levee"), 0);
        ASSERT_EQ(study.mp_planList->append(plan), 0);
        Year year;
        ASSERT_EQ(year.setName("2025"), 0);
        ASSERT_EQ(study.mp_yearList->append(year), 0);
        // The stream goes into its list before the reach is built, because the reach refers to it
        // by id and the id is read after the append.
        Stream stream;
        ASSERT_EQ(stream.setName("Creek"), 0);
        ASSERT_EQ(study.mp_streamList->append(stream), 0);
        DamageReach reach;
        ASSERT_EQ(reach.setName("R1"), 0);
        ASSERT_EQ(reach.setStreamId(stream.getId()), 0);
        reach.setBank(DamageReach::kBothBanks);
        // The reach runs from 0 to 100 with its index at 50. The profile sections of storeProfiles
        // stand at 0 and 100 and the houses at 50, so these numbers have to change together.
        ASSERT_EQ(reach.setStation(DamageReach::kBeginning, 0.0), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kIndex, 50.0), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kEnding, 100.0), 0);
        ASSERT_EQ(study.mp_damageReachList->append(reach), 0);
    }

    // The profiles of both plans (the profile editor's road), one flat stage per profile.
    void storeProfiles(const char* plan)
    {
        // Each plan gets a set under its own name, "Creek Without" or "Creek With Levee", with the
        // same stages in both. A difference in damage between the plans therefore cannot come from
        // the water.
        Wsp set;
        ASSERT_EQ(set.setName(std::string("Creek ") + plan), 0);
        // Eight stages rise by 1.5 from 100.0 to 110.5, in step with the probabilities below,
        // which fall from 0.5 to 0.002: the rarer the flood, the higher the water.
        const std::vector<double> stages{100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5};
        const int n = static_cast<int>(stages.size());
        // Room for two sections and n profiles is made before the counts and values are set.
        ASSERT_EQ(set.allocate(0, 2, n), 0);
        set.setNumSections(2);
        set.setNumProfiles(n);
        // The sections land on stations 0 and 100, the two ends of R1. A profile has the same
        // stage at both, so the stage at the index station 50 needs no slope to be worked out.
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(set.setStation(s, 100.0 * s), 0);
            ASSERT_EQ(set.setInvert(s, 90.0), 0);
            for (int p = 0; p < n; ++p)
                ASSERT_EQ(set.setStageAndDischarge(s, p, stages[static_cast<std::size_t>(p)], 0.0), 0);
        }
        // n comes from the stages but is passed as the length of this array, so a stage added
        // above needs a probability here too.
        const double probabilities[8] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
        WspProbabilities list;
        list.setProbabilities(n, probabilities);
        set.setProbabilities(list);
        // The set is assigned by names, so the plan, the year "2025" and the stream must already
        // be in the study.
        ASSERT_EQ(getStudy()->mp_theWspAssignedManager->storeAndAssignByNames(set, plan, "2025", "Creek", ""), 0);
    }

    // A house of the occupancy type on R1 in the module (the structure inventory's road).
    void addHouse(const char* name, const char* module, double firstFloor)
    {
        Study& study = *getStudy();
        // The occupancy type is read back for its id, so this works only after the occupancy type
        // window has stored "1-Story".
        DamageFunction type;
        ASSERT_EQ(study.mp_damageFunctionList->readByName("1-Story", type), 0);
        Structure house;
        ASSERT_EQ(house.setName(name), 0);
        // The raw setters take ids, so the names are looked up here. The category and the module
        // have to be stored before the first house is added.
        house.setStreamIdRaw(study.mp_streamList->findIdByName("Creek"));
        house.setCategoryIdRaw(study.mp_damageCategoryList->findIdByName("Residential"));
        house.setOccupancyTypeIdRaw(type.getId());
        house.setModuleIdRaw(study.mp_structureModuleAssignedManager->getModuleData()->findIdByName(module));
        house.setBankRaw(2);
        // Station 50 is the index station of R1 and lies within its limits of 0 and 100.
        ASSERT_EQ(house.setStation(50.0), 0);
        house.setFirstFloorFlag(1);
        // The floor decides the depths the damage table is asked for. With a floor at 101.0 the
        // stages 100.0 to 110.5 give depths from -1 to 9.5, inside the table's -1 to 10.
        house.setElevationRaw(Structure::kFirstFloor, firstFloor);
        house.setValueRaw(Structure::kStructureValue, 120.0);
        house.numberOfStructures = 1;
        ASSERT_EQ(study.mp_structureList->addStructure(house), 0) << name;
    }

    // Returns the damages of the stored total function in row order, so back() is the damage of
    // the last row. A failed read gives an empty vector, and callers must check for that before
    // they call back().
    std::vector<double> storedTotal(const char* plan)
    {
        AggregateDamageFunction function;
        std::vector<double> damages;
        if (getStudy()->mp_theAggDamageAssignedManager->readAssignedByNames(function, plan, "2025", "Creek", "R1",
                                                                            "Residential") != 0)
            return damages;
        const UncertainPairedData& total = *function.getComponentTable(AggregateDamageFunction::kTotal);
        for (int row = 0; row < total.getNumRows(); ++row) damages.push_back(total.getYValues()[row]);
        return damages;
    }
};

TEST_F(EconomicsRoad, ACategoryAModuleAnOccupancyTypeThenTheStageDamageFunctionOfTheReach)
{
    ASSERT_NE(newStudyThroughTheWindows(), nullptr);
    Study& study = *getStudy();
    setUpThroughTheModel();

    // Economics > Damage Categories: "Residential".
    auto* categories = openFromMain<DamageCategoryDialog>("economicCategories", "DamageCategory");
    ASSERT_NE(categories, nullptr);
    // No insert command is sent here: the typing below relies on the window opening in add mode.
    EXPECT_EQ(categories->IsAddMode(), 1);
    typeName(categories, "Residential");
    typeDescription(categories, "Homes");
    categories->FindItem<QAbstractButton>("Add")->click();
    categories->IssueCommand("fileClose");
    // Read from the study's list, not from the window, to show that the record was really stored.
    DamageCategory residential;
    ASSERT_EQ(study.mp_damageCategoryList->readByName("Residential", residential), 0);
    // No short name was typed, so it has to come from the name. Comparing five characters leaves
    // its full length open.
    EXPECT_EQ(residential.getShortName().substr(0, 5), "Resid");

    // Economics > Structure Modules: "Future" beside the base module.
    auto* modules = openFromMain<StructureModuleDlg>("economicModules", "StructureModuleDefine");
    ASSERT_NE(modules, nullptr);
    // The study already has the module "Base", so a new record is asked for before typing.
    modules->IssueCommand("editInsertRecord");
    typeName(modules, "Future");
    typeDescription(modules, "Houses built by 2025");
    modules->FindItem<QAbstractButton>("Add")->click();
    modules->IssueCommand("fileClose");
    // The whole list is compared, which also shows that "Base" was neither renamed nor replaced.
    EXPECT_EQ(records(*study.mp_structureModuleAssignedManager->getModuleData()),
              (std::vector<std::string>{"Base", "Future"}));

    // Economics > Assign Structure Modules: "Future" to the levee plan in 2025.
    whenModalOf<StructureModuleAssignDlg>([](StructureModuleAssignDlg* assign) {
        // An ASSERT here leaves the lambda, not the test; the assignment checks after the command
        // catch what was not saved.
        ASSERT_NE(assign, nullptr) << "no assignment window";
        choose(assign->GetPlans(), "With Levee");
        choose(assign->GetYears(), "2025");
        const QList<QListWidgetItem*> future = assign->GetModules()->findItems("Future", Qt::MatchExactly);
        ASSERT_EQ(future.size(), 1);
        future.first()->setSelected(true);
        assign->FindItem<QAbstractButton>("SaveCmd")->click();
        assign->IssueCommand("CloseCmd");
    });
    // The handler has to be set up before this command, since a modal window holds the call until
    // it is closed.
    main->IssueCommand("economicModuleAssign");
    StructureModuleAssignManager& assignments = *study.mp_structureModuleAssignedManager;
    // Zero means the assignment was found. The second check wants a nonzero answer, because the
    // plan "Without" must not have received the module.
    EXPECT_EQ(assignments.findAssignmentByNames("Future", "With Levee", "2025"), 0);
    EXPECT_NE(assignments.findAssignmentByNames("Future", "Without", "2025"), 0);

    // Economics > Occupancy Types: "1-Story" of "Residential" with its structure damage table and
    // a normal first-floor error of 0.5.
    auto* types = openFromMain<DepthPercentDamageDialog>("economicDepthPercent", "DepthPercentFunctionsAssign");
    ASSERT_NE(types, nullptr);
    // The category comes first, as the new occupancy type is stored under it.
    choose(types->GetCategories(), "Residential");
    EXPECT_EQ(types->IsAddMode(), 1);
    type(types->GetNameList()->lineEdit(), "1-Story");
    type(types->FindItem<QLineEdit>("Description"), "One story, no basement");
    type(types->FindItem<QLineEdit>("ContentStructureRatio"), "50");
    types->FindItem<QAbstractButton>("StructureFunction")->click();
    DepthPercentFunctionDialog* table = types->GetTableEditor();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->IsOpen());
    // Depth stands in the first column and damage in the second, with depths rising from -1 to 10
    // and damage from 0 to 100.
    fillCells(*table->GetTable(), {{"-1", "0"}, {"0", "10"}, {"2", "40"}, {"5", "75"}, {"10", "100"}});
    // The cells were set by code and not typed, so the editor is marked as modified by hand before
    // it saves.
    table->SetModified(1);
    table->FindItem<QAbstractButton>("SaveCmd")->click();
    EXPECT_FALSE(table->IsOpen());
    whenModalOf<FirstFloorConfirm>([](FirstFloorConfirm* confirm) {
        ASSERT_NE(confirm, nullptr) << "no error confirm";
        confirm->FindItem<QAbstractButton>("Normal")->click();
        type(confirm->FindItem<QLineEdit>("Error1"), "0.5");
        confirm->FindItem<QAbstractButton>("OK")->click();
    });
    types->FindItem<QAbstractButton>("FirstFloor")->click();
    // The table and the error were entered in windows of their own; this button stores them
    // together with the type.
    types->FindItem<QAbstractButton>("Add")->click();
    types->IssueCommand("CloseCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    DamageFunction oneStory;
    ASSERT_EQ(study.mp_damageFunctionList->readByName("1-Story", oneStory), 0);
    // Five rows match the five typed above, and type 1 below is what the "Normal" button must have
    // led to.
    EXPECT_EQ(oneStory.getComponentTable(0)->getNumRows(), 5);
    EXPECT_EQ(oneStory.getContentRatio(), 50.0);
    ErrorDistribution firstFloor;
    ASSERT_EQ(oneStory.getErrorDistribution(0, firstFloor), 0);
    EXPECT_EQ(firstFloor.getType(), 1);
    EXPECT_EQ(firstFloor.getStdDev(), 0.5);

    // The structure inventory's and the profile editor's roads, through the model: a house of
    // each module on R1, and the profiles of both plans.
    addHouse("House 1", "Base", 101.0);
    addHouse("House 2", "Future", 102.0);
    storeProfiles("Without");
    storeProfiles("With Levee");

    // Economics > Compute Stage-Damage Functions: both plans.
    auto* compute = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(compute, nullptr);
    // Both plans are selected, which is why the status text must report success twice.
    compute->IssueCommand("SelectAllCmd");
    compute->FindItem<QAbstractButton>("ComputeCmd")->click();
    AggDamStatusDialog* status = CompAggregateStageDialog::StatusWindow();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->FindItem<QPlainTextEdit>("Text")->toPlainText().count("Calculation Successful"), 2)
        << status->FindItem<QPlainTextEdit>("Text")->toPlainText().toStdString();
    status->IssueCommand("CloseCmd");
    compute->IssueCommand("CloseCmd");
    // The future house counts only where its module is assigned.
    const std::vector<double> without = storedTotal("Without");
    const std::vector<double> withLevee = storedTotal("With Levee");
    ASSERT_FALSE(without.empty());
    ASSERT_FALSE(withLevee.empty());
    // The stages are the same for both plans, so the larger damage has to come from House 2, whose
    // module is assigned to the levee plan alone.
    EXPECT_GT(withLevee.back(), without.back());

    // Economics > Stage-Damage Functions: R1 and "Residential" of the levee plan, plotted and
    // tabulated.
    auto* editor = openFromMain<StageDamageDefineDialog>("DefineStageDamageCmd", "StageDamageDefine");
    ASSERT_NE(editor, nullptr);
    // A function is identified by these five levels together, so the form is checked after the
    // last one is chosen.
    editor->GetList(Level::kPlanLevel)->SelectValueByText("With Levee");
    editor->GetList(Level::kYearLevel)->SelectValueByText("2025");
    editor->GetList(Level::kStreamLevel)->SelectValueByText("Creek");
    editor->GetList(Level::kReachLevel)->SelectValueByText("R1");
    editor->GetList(Level::kCategoryLevel)->SelectValueByText("Residential");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    EXPECT_FALSE(editor->GetNameItem()->text().isEmpty());
    // The last row is compared as text, with the damage formatted to two decimals the way the cell
    // shows it.
    EXPECT_EQ(editor->GetTable()->GetCellText(static_cast<int>(withLevee.size()) - 1, 1),
              QString::asprintf("%.2lf", withLevee.back()));
    editor->FindItem<QAbstractButton>("viewPlot")->click();
    editor->FindItem<QAbstractButton>("viewReport")->click();
    settle();
    auto* plot = openWindowOf<StageDamagePlot>();
    auto* report = openWindowOf<StageDamageReport>();
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(report, nullptr);
    // The plot's points and the report's rows are both measured against the row count of the
    // stored function.
    EXPECT_EQ(plot->GetData().x().size(), withLevee.size());
    EXPECT_EQ(report->GetTable()->GetRowCount(), static_cast<int>(withLevee.size()));
    plot->IssueCommand("CloseCmd");
    report->IssueCommand("CloseCmd");
    editor->IssueCommand("CloseCmd");
    // Every window opened above has been closed by now, so the count of open children must be back
    // at zero.
    EXPECT_EQ(openChildCount, 0);
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

} // namespace
