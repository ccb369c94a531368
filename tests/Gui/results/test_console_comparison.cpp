// The windows against the console programs, on two copies of the demo study: every plan and year
// computed through the stage-damage, expected-annual-damage and equivalent-annual-damage windows
// (0.01 and 5, without uncertainty) stores what stagedmg, eadrun and eqadrun store, field by field
// but for the dates, and tabout writes the same reports byte for byte; with uncertainty the
// expected annual damage agrees within the simulation's convergence tolerance, although zebmain
// scales its uniform draws its own way.

#include "computed_study_fixture.h"

#include "CompAggregateStageDialog.h"
#include "EquivalAnnualDamgDialog.h"
#include "EvalPlansByYearDialog.h"

#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "ListWalk.h"
#include "ConsoleStatus.h"
#include "RandomDeviates.h"
#include "ead/SimulationProgress.h"
#include "xbase.h"

#include <QPlainTextEdit>

#include <cmath>
#include <map>

using namespace testsupport;

namespace {

// A table's records in their stored order, each the texts of its fields but those left out.
struct TableContents {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> records;
};

TableContents readTable(const fs::path& folder, const std::string& table, const std::set<std::string>& leftOut)
{
    TableContents contents;
    CODE4 code;
    EXPECT_EQ(code4initLow(&code, nullptr, 6200), 0);
    DATA4* data = d4open(&code, (folder / table).string().c_str());
    EXPECT_NE(data, nullptr) << (folder / table).string();
    if (data) {
        std::vector<FIELD4*> kept;
        for (short j = 1; j <= d4numFields(data); ++j) {
            FIELD4* field = d4fieldJ(data, j);
            if (leftOut.count(f4name(field))) continue;
            kept.push_back(field);
            contents.fields.push_back(f4name(field));
        }
        for (long record = 1; record <= d4recCountDo(data); ++record) {
            EXPECT_EQ(d4go(data, record), 0);
            std::vector<std::string> texts{d4deleted(data) ? "*" : " "};
            for (FIELD4* field : kept)
                texts.emplace_back(f4type(field) == 'M' ? std::string(f4memoPtr(field), f4memoLen(field)) : f4str(field));
            contents.records.push_back(std::move(texts));
        }
        EXPECT_EQ(d4close(data), 0);
    }
    EXPECT_EQ(code4initUndo(&code), 0);
    return contents;
}

std::map<std::string, std::string> taboutReports(const fs::path& study)
{
    std::map<std::string, std::string> reports;
    for (const auto& entry : fs::directory_iterator(study)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Zeb_Results_", 0) == 0) reports[name] = readAll(entry.path());
    }
    return reports;
}

class ConsoleComparisonTest : public ComputedStudyTest {
protected:
    static QString statusTextOf(ComputationStatusDialog* status)
    {
        return status ? status->FindItem<QPlainTextEdit>("Text")->toPlainText() : QString();
    }

    // Every row of a computation window, computed.
    void computeAll(kit::Window& window)
    {
        window.IssueCommand("SelectAllCmd");
        window.IssueCommand("ComputeCmd");
    }

    // The total expected annual damage of every reach of the plan and year of the open study.
    static std::map<std::string, double> reachTotals(const char* plan, const char* year)
    {
        std::map<std::string, double> totals;
        Study& study = *getStudy();
        EXPECT_EQ(study.mp_damageReachList->setStreamFilter(-1), 0);
        for (DamageReach& reach : readAllEntries<DamageReach>(*study.mp_damageReachList)) {
            EADResult result;
            const std::string name = reach.getName();
            EXPECT_EQ(study.mp_theEadResultsAssignedManager->getResultByNames(result, plan, year, reach.getStreamName(),
                                                                              name, ""),
                      0)
                << name;
            int count = 0;
            std::vector<int> ids;
            std::vector<double> values;
            result.getCategoryValues(count, ids, values);
            totals[name] = values.empty() ? -1.0 : values.back();
        }
        return totals;
    }
};

TEST_F(ConsoleComparisonTest, WithoutUncertaintyTheWindowsStoreWhatTheConsoleProgramsStore)
{
    const fs::path windows = copyDemo(DemoStudies::Imported, "Windows");
    // The same study after the console programs in the windows' table order: stagedmg of every plan
    // and year, eadrun without uncertainty (0.01 and 5), eqadrun of every plan.
    const fs::path console = copyDemo(DemoStudies::Computed, "Console");

    // The windows, every row, in table order.
    openStudy(windows);
    auto* stage = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(stage, nullptr);
    computeAll(*stage);
    EXPECT_EQ(statusTextOf(CompAggregateStageDialog::StatusWindow()).count("Calculation Successful"), 4);

    auto* ead = openFromMain<EvalPlansByYearDialog>("evalPlanAnalysisYear", "EvalPlansByYear");
    ASSERT_NE(ead, nullptr);
    Table& eadTable = *ead->GetTable();
    for (int row = 0; row < eadTable.GetRowCount(); ++row) {
        if (eadTable.FindCellText(row, EvalPlansByYearDialog::kUncertainty) == "True")
            clickCell(eadTable, row, EvalPlansByYearDialog::kUncertainty);
    }
    EXPECT_EQ(ead->FindItem<QLineEdit>("Chance")->text(), "0.01");
    EXPECT_EQ(ead->FindItem<QLineEdit>("Residual")->text(), "5");
    computeAll(*ead);
    const QString eadText = statusTextOf(EvalPlansByYearDialog::StatusWindow());
    EXPECT_EQ(eadText.count("Calculation Successful"), 4) << eadText.toStdString();
    // The without-project plan's rows run first: the other plan finds its target stage.
    const int withoutAt = eadText.indexOf("Calculating Plan: Without  - Year: 2075");
    const int leveeAt = eadText.indexOf("Calculating Plan: Levee  - Year: 2025");
    EXPECT_TRUE(withoutAt >= 0 && leveeAt > withoutAt);
    EXPECT_EQ(column(eadTable, EvalPlansByYearDialog::kUncertainty),
              (std::vector<QString>{"False", "False", "False", "False"}));

    auto* equivalent = openFromMain<EquivalAnnualDamgDialog>("evalEqualAnnual", "EquivalAnnualDamg");
    ASSERT_NE(equivalent, nullptr);
    computeAll(*equivalent);
    EXPECT_EQ(column(*equivalent->GetTable(), EquivalAnnualDamgDialog::kDone), (std::vector<QString>{"True", "True"}));
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    closeStudy();

    // Every stored field but the dates.
    for (const char* table : {"SdmgData", "SdmgLook", "EadData", "EadLook", "EquivBen", "EconPy"}) {
        const TableContents fromWindows = readTable(windows, table, {"DATE"});
        const TableContents fromConsole = readTable(console, table, {"DATE"});
        EXPECT_EQ(fromWindows.fields, fromConsole.fields) << table;
        ASSERT_EQ(fromWindows.records.size(), fromConsole.records.size()) << table;
        EXPECT_FALSE(fromWindows.records.empty()) << table;
        for (std::size_t r = 0; r < fromWindows.records.size(); ++r)
            for (std::size_t f = 0; f < fromWindows.records[r].size(); ++f)
                EXPECT_EQ(fromWindows.records[r][f], fromConsole.records[r][f])
                    << table << " record " << r + 1 << " field " << (f ? fromWindows.fields[f - 1] : "deleted");
    }

    // The reports of tabout, byte for byte.
    ASSERT_EQ(runConsole(studies.path(), "tabout", {windows.string()}), 0);
    ASSERT_EQ(runConsole(studies.path(), "tabout", {console.string()}), 0);
    const std::map<std::string, std::string> fromWindows = taboutReports(windows);
    const std::map<std::string, std::string> fromConsole = taboutReports(console);
    EXPECT_GE(fromConsole.size(), 10u);
    ASSERT_EQ(fromWindows.size(), fromConsole.size());
    for (const auto& [name, text] : fromConsole) {
        ASSERT_TRUE(fromWindows.count(name)) << name;
        EXPECT_EQ(fromWindows.at(name), text) << name;
    }
}

TEST_F(ConsoleComparisonTest, WithUncertaintyTheExpectedAnnualDamageAgreesWithinTheSimulationsTolerance)
{
    // zebmain's own settings, as its main makes them.
    eadlib::setUniformScaling(eadlib::UniformScaling::DivideBy2147483647);
    eadlib::useWindowSimulationProgress();
    struct Restore {
        ~Restore()
        {
            eadlib::setUniformScaling(eadlib::UniformScaling::TimesTwoToMinus31);
            eadlib::setSimulationProgressHandler({});
        }
    } restore;

    const fs::path windows = copyDemo(DemoStudies::Staged, "Windows");
    // The same study after eadrun of Without 2075 with uncertainty.
    const fs::path console = copyDemo(DemoStudies::Uncertain, "Console");
    openStudy(windows);
    auto* ead = openFromMain<EvalPlansByYearDialog>("evalPlanAnalysisYear", "EvalPlansByYear");
    ASSERT_NE(ead, nullptr);
    Table& table = *ead->GetTable();
    ASSERT_EQ(table.FindCellText(1, EvalPlansByYearDialog::kUncertainty), "True");
    clickCell(table, 1, EvalPlansByYearDialog::kPlan);  // Without 2075
    ead->IssueCommand("ComputeCmd");
    const QString text = statusTextOf(EvalPlansByYearDialog::StatusWindow());
    EXPECT_TRUE(text.contains("Calculation Successful")) << text.toStdString();
    EXPECT_TRUE(text.contains("Number of Simulations = "));
    EXPECT_EQ(table.FindCellText(1, EvalPlansByYearDialog::kDone), "True");
    const std::map<std::string, double> fromWindow = reachTotals("Without", "2075");
    closeStudy();

    openStudy(console);
    const std::map<std::string, double> fromConsole = reachTotals("Without", "2075");
    closeStudy();

    // The simulation stops when its confidence interval lies within 1 percent of the mean.
    const double tolerance = 0.01;
    ASSERT_EQ(fromWindow.size(), 3u);
    for (const auto& [reach, total] : fromConsole) {
        ASSERT_TRUE(fromWindow.count(reach)) << reach;
        EXPECT_GT(total, 0.0) << reach;
        EXPECT_NEAR(fromWindow.at(reach), total, tolerance * total) << reach;
    }
}

} // namespace
