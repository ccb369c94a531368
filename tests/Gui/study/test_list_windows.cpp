// The input list windows, the assignment reports and the study status report on the demo study
// (made by the console programs): each window shows exactly the cells of its report object or of
// its list walk; the placeholders and formats of the walked lists; and each window's message on
// a study that has nothing to list.

#include "setup_window_fixture.h"

#include "AssignmentReportDialogs.h"
#include "InputListReports.h"
#include "RecordEditorDialog.h"
#include "StudyStatusDialog.h"
#include "Table.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "ReportBuilders.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StudyStatusReport.h"
#include "TextUtil.h"
#include "WspAssignManager.h"
#include "Year.h"
#include "YearList.h"

#include <functional>

using testsupport::StudyWindowTest;

namespace {

using Cells = std::vector<std::vector<std::string>>;

// The tests here follow one pattern: put a study in place, change its records if the case needs
// it, open a list entry, then compare the table's text. A change has to reach the study's lists
// before the entry is opened, so each test stores first and shows afterwards.
class ListWindowsTest : public StudyWindowTest {
protected:
    // This has to return void because it uses ASSERT_NE, and a failure there ends only this
    // helper, not the test that called it.
    void openDemo()
    {
        const std::filesystem::path demo = makeDemoStudy("BearCreek");
        openStudyApply(*main, QString::fromStdString(demo.string() + ".sty"));
        ASSERT_NE(getStudy(), nullptr);
        // Whatever was noted while the study opened is dropped, so a later count of notices
        // concerns only the windows the test itself opens.
        notices.clear();
    }

    // The window of the entry opened over the main window, none when it did not open.
    ReportDialog* show(const QString& dictionary, const QString& entry)
    {
        // The new window is found by difference: the first one that is open afterwards and was not
        // in this snapshot. A window that was already open is therefore never returned, and a test
        // that wants the same entry twice closes the first window in between. A new window of
        // another type also gives null, through the cast.
        const QList<kit::Window*> before = kit::openWindows();
        openReportEntry(*main, dictionary, entry);
        settle();
        for (kit::Window* window : kit::openWindows())
            if (!before.contains(window)) return dynamic_cast<ReportDialog*>(window);
        return nullptr;
    }

    // The table's cells of the first columns.
    static Cells cells(const Table& table, int columns)
    {
        Cells rows;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c) row.push_back(table.GetCellText(r, c).toStdString());
            rows.push_back(row);
        }
        return rows;
    }
    static Cells reportCells(QueryObject* report)
    {
        // EXPECT_NE records the failure and goes on, so the null test on the return is still
        // needed. The empty result of a null report then stops the caller that asserts it is not
        // empty.
        EXPECT_NE(report, nullptr);
        return report ? readReport(*report) : Cells{};
    }
    static std::string cell(const ReportDialog* window, int row, int column)
    {
        return window->GetTable()->GetCellText(row, column).toStdString();
    }
    static QString title(const ReportDialog* window, int column) { return window->GetTable()->GetColumnTitle(column); }

    // The study is looked up at each call, so the reference follows whichever study is current.
    Study& study() { return *getStudy(); }
};

TEST_F(ListWindowsTest, ReportWindowsShowTheCellsOfTheirReports)
{
    openDemo();
    Study& s = study();
    // Each case pairs a menu entry with a function that builds the matching report. The report is
    // built only when its case runs, after the window has opened, and lives for one pass of the
    // loop. The same manager serves two entries, told apart by kListReport and kAssignmentReport.
    struct Case {
        const char* dictionary;
        const char* entry;
        std::function<std::unique_ptr<QueryObject>()> report;
    } cases[] = {
        {"InputReports", "ListDamageReaches", [&] { return createReport(*s.mp_damageReachList, kListReport); }},
        {"InputReports", "ListWSP", [&] { return createReport(*s.mp_theWspAssignedManager, kListReport); }},
        {"InputReports", "ListFrequencyFunctions", [&] { return createReport(*s.mp_theFreqFuncAssignedManager, kListReport); }},
        {"InputReports", "ListStageDischargeFunctions",
         [&] { return createReport(*s.mp_theRatingCurveAssignedManager, kListReport); }},
        {"InputReports", "ListLevees", [&] { return createReport(*s.mp_theLeveeAssignedManager, kListReport); }},
        {"InputReports", "ListStageDamageFunctions",
         [&] { return createReport(*s.mp_theAggDamageAssignedManager, kListReport); }},
        {"AssignmentReports", "WSPAssignments", [&] { return createReport(*s.mp_theWspAssignedManager, kAssignmentReport); }},
        {"AssignmentReports", "FFAssignments",
         [&] { return createReport(*s.mp_theFreqFuncAssignedManager, kAssignmentReport); }},
        {"AssignmentReports", "StageDischargeAssignments",
         [&] { return createReport(*s.mp_theRatingCurveAssignedManager, kAssignmentReport); }},
        {"AssignmentReports", "LeveeAssignments",
         [&] { return createReport(*s.mp_theLeveeAssignedManager, kAssignmentReport); }},
        {"AssignmentReports", "StageDamageAssignments",
         [&] { return createReport(*s.mp_theAggDamageAssignedManager, kAssignmentReport); }},
        {"AssignmentReports", "StructureModuleAssignments",
         [&] { return createReport(*s.mp_structureModuleAssignedManager, kAssignmentReport); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ReportDialog* window = show(c.dictionary, c.entry);
        ASSERT_NE(window, nullptr);
        std::unique_ptr<QueryObject> report = c.report();
        const Cells expected = reportCells(report.get());
        // The emptiness check comes first because the next line takes the column count from the
        // first expected row. With a first row of six cells, columns 0 to 5 of the window are
        // compared.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(cells(*window->GetTable(), static_cast<int>(expected.front().size())), expected);
        // Closing matters beyond tidiness: LeveeAssignments is shown again after the loop, and
        // show() returns only a window that was not open before.
        window->Close();
    }
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // Reaches without a levee show "*****" for the levee and its description.
    ReportDialog* levees = show("AssignmentReports", "LeveeAssignments");
    ASSERT_NE(levees, nullptr);
    EXPECT_EQ(cell(levees, 0, 4), "*****");
    EXPECT_EQ(cell(levees, 0, 5), "*****");
    // The plan name stands on the first row and is blank on the second, although that row belongs
    // to the same plan: a repeated name is not written again.
    EXPECT_EQ(cell(levees, 0, 0), "Without");
    EXPECT_EQ(cell(levees, 1, 0), "");
}

TEST_F(ListWindowsTest, AnInvalidFunctionShowsItsNameWithAStar)
{
    openDemo();
    // A levee whose interior stages fall where the exterior ones rise fails its check.
    Levee levee;
    ASSERT_EQ(levee.setName("Bad wall"), 0);
    levee.setTopOfLevee(5.0);
    // The two rows pair 0 with 10 and 10 with 5, so the second number falls while the first rises.
    // The setters accept each row by itself and return 0; only validate() looks at the rows
    // together and refuses them.
    ASSERT_EQ(levee.setInteriorExteriorRowCount(2), 0);
    ASSERT_EQ(levee.setInteriorExteriorRow(0, 0.0, 10.0), 0);
    ASSERT_EQ(levee.setInteriorExteriorRow(1, 10.0, 5.0), 0);
    ASSERT_NE(levee.validate(), 0);
    // Storing succeeds even though the levee fails its check. The failure shows only in the
    // report, as the star before the name.
    ASSERT_EQ(study().mp_theLeveeAssignedManager->storeAndAssignByNames(levee, "Without", "2025", "Bear Creek", "Middle"), 0);
    ReportDialog* window = show("AssignmentReports", "LeveeAssignments");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(cell(window, 1, 3), "Middle");
    EXPECT_EQ(cell(window, 1, 4), "*Bad wall");
}

TEST_F(ListWindowsTest, WalkedListsSkipThePendingBlankRecordAndFormatTheirNumbers)
{
    openDemo();
    Study& s = study();
    // A plan editor in add mode holds a blank new plan: the list shows only the stored plans.
    s.mp_planList->addBlankRecord();
    ReportDialog* plans = show("InputReports", "ListPlans");
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(cells(*plans->GetTable(), 1), (Cells{{"Without"}, {"Levee"}}));
    // The blank record is taken out again before the other lists are opened, which leaves the plan
    // list as the demo made it.
    ASSERT_EQ(s.mp_planList->deleteNewRecord(), 0);

    ReportDialog* streams = show("InputReports", "StreamsReport");
    ASSERT_NE(streams, nullptr);
    EXPECT_EQ(cells(*streams->GetTable(), 1), (Cells{{"Bear Creek"}}));

    ReportDialog* categories = show("InputReports", "ListDamageCategories");
    ASSERT_NE(categories, nullptr);
    DamageCategory commercial;
    ASSERT_EQ(s.mp_damageCategoryList->readByName("Commercial", commercial), 0);
    EXPECT_EQ(cell(categories, 0, 0), "Commercial");
    // The expected text is made from the stored record, so the test fixes the format of two
    // decimals (1.5 would read "1.50") and not the demo's own number.
    EXPECT_EQ(cell(categories, 0, 2), QString::asprintf("%.2f", commercial.getEffectivePriceFactor()).toStdString());

    ReportDialog* modules = show("InputReports", "ListStructureModules");
    ASSERT_NE(modules, nullptr);
    EXPECT_EQ(cell(modules, 0, 0), "Base");
}

TEST_F(ListWindowsTest, OccupancyTypesAndStructures)
{
    openDemo();
    Study& s = study();
    // In SI units the distance titles name metres.
    ASSERT_EQ(s.mp_studyParameters->setSystemUnits(0), 0);
    ReportDialog* all = show("InputReports", "ListStructureOccupancyTypesAll");
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(title(all, 8).contains(messageText("OtherDistance"))) << title(all, 8).toStdString();
    // The placeholder must be gone from the title, not merely joined by the unit's name.
    EXPECT_FALSE(title(all, 8).contains("%Distance%"));
    DamageFunction res1;
    ASSERT_EQ(s.mp_damageFunctionList->readByName("RES1", res1), 0);
    // The row is searched by name, so the test does not depend on the list's order. When the name
    // is absent the row stays -1 and the assertion below stops the test before a cell is read with
    // it.
    int row = -1;
    for (int r = 0; r < all->GetTable()->GetRowCount(); ++r)
        if (cell(all, r, 0) == "RES1") row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(all, row, 1), res1.getCategoryName());
    // The demo's types have no "other" table.
    EXPECT_EQ(cell(all, row, 4), "NE");
    // Error type 1 is expected to read "Normal%"; for a different type the expected text is "?".
    EXPECT_EQ(cell(all, row, 2), (res1.getComponentTable(0)->getErrorType() == 1 ? "Normal%" : "?"));
    EXPECT_EQ(cell(all, row, 5), QString::asprintf("%.2f", res1.getContentRatio()).toStdString());
    const ErrorDistribution* firstFloor = res1.errorDistribution(0);
    ASSERT_NE(firstFloor, nullptr);
    EXPECT_EQ(cell(all, row, 7), "Normal");
    EXPECT_EQ(cell(all, row, 8), QString::asprintf("%.2f", firstFloor->getStdDev()).toStdString());
    EXPECT_EQ(cell(all, row, 9), "");

    ReportDialog* uncertainty = show("InputReports", "ListStructureOccupancyTypesDC");
    ASSERT_NE(uncertainty, nullptr);
    EXPECT_TRUE(title(uncertainty, 4).contains(messageText("OtherDistance")));
    // The row found in the first window is used here too, so this check also relies on both
    // windows listing the occupancy types in the same order.
    EXPECT_EQ(cell(uncertainty, row, 1), "Normal%");
    EXPECT_EQ(cell(uncertainty, row, 4), cell(all, row, 8));

    // A structure on its first-floor stage: column 7 that stage, column 8 empty.
    StructureList& structures = *s.mp_structureList;
    Structure first;
    // The structure is a local copy: the changes below reach the study only through
    // replaceStructureAt, at the same position it was read from. Replacing adds no record, so the
    // row count checked at the end is unaffected.
    ASSERT_EQ(structures.readStructureAt(1, first), 0);
    first.setFirstFloorFlag(1);
    ASSERT_EQ(first.setElevation(0, 101.25), 0);
    ASSERT_EQ(structures.replaceStructureAt(1, first), 0);
    // The cast to the concrete class is needed for GetSortOrder. A window that did not open gives
    // null here as well, so one assertion covers both cases.
    auto* list = dynamic_cast<ListStructuresAll*>(show("InputReports", "ListStructuresAll"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSortOrder(), 1);
    EXPECT_TRUE(title(list, 4).contains(QString::fromStdString(s.mp_studyParameters->getMonetaryUnits())));
    EXPECT_TRUE(title(list, 7).contains(messageText("OtherDistance")));
    // Resetting is essential: the variable still holds the row of RES1, and without the reset a
    // missing structure would pass the check below and be compared on the wrong row.
    row = -1;
    for (int r = 0; r < list->GetTable()->GetRowCount(); ++r)
        if (cell(list, r, 0) == first.getTrimmedName()) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(list, row, 7), "101.25");
    EXPECT_EQ(cell(list, row, 8), "");
    // Bank 0 reads "Left", 1 reads "Right" and any other value "Both".
    EXPECT_EQ(cell(list, row, 2), first.getBank() == 0 ? "Left" : first.getBank() == 1 ? "Right" : "Both");
    EXPECT_EQ(cell(list, row, 1), QString::asprintf("%.3f", first.getStation()).toStdString());
    EXPECT_EQ(list->GetTable()->GetRowCount(), 90);
}

// An unset number (-901) of a structure is an empty cell in every number column of the list, as
// the structure editor shows it; the numbers that are set keep their formats.
TEST_F(ListWindowsTest, AStructuresUnsetNumbersAreEmptyCells)
{
    openDemo();
    StructureList& structures = *study().mp_structureList;
    Structure shed;
    ASSERT_EQ(structures.readStructureAt(2, shed), 0);
    // With the flag off the structure is not on its first-floor stage, so column 7 shows its
    // ground stage and column 8 its foundation height, both of which are unset below.
    shed.setFirstFloorFlag(0);
    // One number stays set as a contrast: 85.5 must appear as "85.50" while the cells around it
    // are empty.
    ASSERT_EQ(shed.setValue(0, 85.5), 0);
    for (int kind : {1, 2}) ASSERT_EQ(shed.setValue(kind, Structure::kUnset), 0);
    ASSERT_EQ(shed.setStation(Structure::kUnset), 0);
    for (int elevation : {1, 2, 3}) ASSERT_EQ(shed.setElevation(elevation, Structure::kUnset), 0);
    ASSERT_EQ(structures.replaceStructureAt(2, shed), 0);
    auto* list = dynamic_cast<ListStructuresAll*>(show("InputReports", "ListStructuresAll"));
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int r = 0; r < list->GetTable()->GetRowCount(); ++r)
        if (cell(list, r, 0) == shed.getTrimmedName()) row = r;
    ASSERT_GE(row, 0);
    struct Case {
        int column;
        const char* shown;
    };
    const Case cases[] = {
        {1, ""},       // station
        {4, "85.50"},  // structure value
        {5, ""},       // content value
        {6, ""},       // other value
        {7, ""},       // ground stage
        {8, ""},       // foundation height
        {9, ""},       // zero-damage depth
    };
    // EXPECT_EQ lets the remaining columns be checked after a mismatch, and the message names the
    // column that failed.
    for (const Case& c : cases) EXPECT_EQ(cell(list, row, c.column), c.shown) << "column " << c.column;
}

TEST_F(ListWindowsTest, TheStatusReportTitlesItsYearColumns)
{
    openDemo();
    // This command and "StudyStatusReport" further down lead to the same window type, so the test
    // covers both ways to it.
    main->IssueCommand("fileStatus");
    settle();
    StudyStatusDialog* status = testsupport::openWindowOf<StudyStatusDialog>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(title(status, 2), "2025");
    EXPECT_EQ(title(status, 3), "2075");
    StudyStatusReport report;
    // The report is run before its cells are read. Four columns are compared: two leading ones and
    // one for each of the two analysis years.
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(cells(*status->GetTable(), 4), reportCells(&report));
    status->Close();

    // With one analysis year only column 2 is titled and shown.
    YearList& years = *study().mp_yearList;
    // deleteCurrent acts on the record the list stands on, so the seek must succeed first.
    // Removing 2075 leaves two leading columns and one year, which gives the count of 3 below.
    ASSERT_EQ(years.seekName("2075"), 0);
    ASSERT_EQ(years.deleteCurrent(), 0);
    main->IssueCommand("StudyStatusReport");
    settle();
    status = testsupport::openWindowOf<StudyStatusDialog>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(title(status, 2), "2025");
    EXPECT_EQ(status->GetTable()->GetColumnCount(), 3);
}

TEST_F(ListWindowsTest, AStudyWithNothingToListSaysSoAndOpensNoWindow)
{
    // The new study is made the current one before its files are created, and the entries below
    // then work on it.
    auto* made = new Study();
    setStudy(made);
    const std::string folder = (studies.path() / "Empty").string();
    ASSERT_EQ(made->createAt(folder, folder + ".sty"), 0);
    // The messages belong to the entry and not to the table behind it: the levee manager's list
    // and its assignment report, for example, each have their own.
    struct Case {
        const char* dictionary;
        const char* entry;
        const char* message;
    } cases[] = {
        {"InputReports", "StreamsReport", "ListStreamsError"},
        {"InputReports", "ListDamageReaches", "ListDamageReachesError"},
        {"InputReports", "ListWSP", "ListWaterSurfaceProfilesError"},
        {"InputReports", "ListFrequencyFunctions", "ListExceedanceProbabilityFunctionsError"},
        {"InputReports", "ListStageDischargeFunctions", "ListStageDischargeFunctionsError"},
        {"InputReports", "ListLevees", "ListLeveesError"},
        {"InputReports", "ListStageDamageFunctions", "ListStageDamageFunctionsError"},
        {"AssignmentReports", "WSPAssignments", "WSPAssignmentReportError"},
        {"AssignmentReports", "FFAssignments", "EPAssignmentReportError"},
        {"AssignmentReports", "StageDischargeAssignments", "RCAssignmentReportError"},
        {"AssignmentReports", "LeveeAssignments", "LVAssignmentReportError"},
        {"AssignmentReports", "StageDamageAssignments", "SDAssignmentReportError"},
        {"AssignmentReports", "StructureModuleAssignments", "SMAssignmentReportError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Notices and beeps are reset for each case, so the exact comparison below proves one
        // message and one beep per entry, not a running total.
        notices.clear();
        kit::resetBeepCount();
        EXPECT_EQ(show(c.dictionary, c.entry), nullptr);
        EXPECT_EQ(notices.texts(), QStringList{messageText(c.message)});
        EXPECT_EQ(kit::beepCount(), 1);
    }
    // Without any plan record the plan list says so too.
    PlanList& plans = *getStudy()->mp_planList;
    // A new study already has a plan record, which is why ListPlans is not among the cases above:
    // the record at position 1 must go before the list is empty.
    ASSERT_EQ(plans.deleteRecordAt(1), 0);
    notices.clear();
    EXPECT_EQ(show("InputReports", "ListPlans"), nullptr);
    EXPECT_EQ(notices.texts(), QStringList{messageText("ListPlansError")});
    // Empty lists that have no message open empty.
    ReportDialog* categories = show("InputReports", "ListDamageCategories");
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->GetTable()->GetRowCount(), 0);
}

} // namespace
