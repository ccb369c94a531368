// The table page of the structure inventory editor on the demo study: loading (order, filters,
// units, Cancel), rows marked while they hold edits and stored row by row (leaving the row,
// "Update", a category change), what a stored row's cells give the structure, re-reading, the copy
// of a row under a new name and the deletion of a row.

#include "inventory_fixture.h"

#include "StatusWindows.h"
#include "StructureNameDlg.h"

#include "DamageReachList.h"
#include "StructureModuleAssignManager.h"

#include "refused_writes.h"

using namespace testsupport;

namespace {

using Col = StructureInventoryDialog::Column;

class InventoryTableTest : public InventoryTest {
protected:
    // Changes the stored structure of the name through the model (as another program would).
    static void change(const char* name, const std::function<void(Structure&)>& edit)
    {
        Structure s = stored(name);
        edit(s);
        StructureList& list = *getStudy()->mp_structureList;
        ASSERT_EQ(list.seekId(s.getId()), 0);
        ASSERT_EQ(list.replaceStructure(s), 0);
    }
};

TEST_F(InventoryTableTest, TheGridShowsTheFilteredInventoryInTheSortOrderWithTheStudysUnits)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    ASSERT_EQ(grid.GetRowCount(), 90);
    EXPECT_FALSE(w->IsNewMode());
    EXPECT_FALSE(w->IsCommandEnabled("editFirst"));
    EXPECT_EQ(w->RowName(0), "B001");
    EXPECT_EQ(grid.GetColumnTitle(Col::kStructureValue), "Structure\nValue ($1,000)");
    EXPECT_EQ(grid.GetColumnTitle(Col::kFirstFloor), "First-Floor\nStage (feet)");
    const std::vector<std::pair<int, QString>> b001 = {
        {Col::kStation, "62.5000"},      {Col::kStructureValue, "150.000"}, {Col::kContentValue, ""},
        {Col::kFirstFloor, "99.060"},     {Col::kGround, ""},                {Col::kFoundation, ""},
        {Col::kCategory, "Residential"}, {Col::kOccupancyType, "RES2"},     {Col::kModule, "Base"},
        {Col::kStream, "Bear Creek"},    {Col::kBank, "left"},              {Col::kCalculatedReach, "Lower"},
        {Col::kStreet, "100 River Road"}, {Col::kState, "OH"},              {Col::kZip, "45101"},
        {Col::kCount, "1"},              {Col::kYear, "1950"},              {Col::kUserReach, ""},
        {Col::kNotes, "False"},          {Col::kPicture, "False"},
    };
    for (const auto& [column, text] : b001) EXPECT_EQ(grid.FindCellText(0, column), text) << column;

    // By name, the filters applied: the commercial and public structures.
    w->IssueCommand("sortName");
    StructureFilters filters;
    filters.pairs = std::vector<CategoryTypePair>{{"Commercial", "COM1"}, {"Public", "PUB1"}};
    w->SetFilters(filters);
    w->IssueCommand("sortName");
    ASSERT_GT(grid.GetRowCount(), 0);
    for (int row = 0; row < grid.GetRowCount(); ++row)
        EXPECT_NE(grid.FindCellText(row, Col::kCategory), "Residential") << row;
    for (int row = 1; row < grid.GetRowCount(); ++row) EXPECT_LT(w->RowName(row - 1), w->RowName(row));
    // The other windows walk the whole inventory.
    EXPECT_EQ(getStudy()->mp_structureList->countRecords(), 90);
}

TEST_F(InventoryTableTest, CancellingTheLoadEmptiesTheGrid)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    QPointer<ProgressDialog> seen;
    WhileRunning cancel([&seen] {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* progress : top->findChildren<ProgressDialog*>())
                if (progress->isVisible()) {
                    seen = progress;
                    progress->IssueCommand("CancelButton");
                    return true;
                }
        return false;
    });
    showTable(w);
    ASSERT_TRUE(seen);
    EXPECT_EQ(w->GetTable()->GetRowCount(), 0);
    EXPECT_TRUE(seen->isVisible());
    EXPECT_EQ(seen->FindItem<QLabel>("DialogLabel")->text(), "** Table Canceled **");
    EXPECT_FALSE(w->IsModified());
    seen->IssueCommand("CloseButton");
    // The page keeps saying so once the progress window is gone.
    EXPECT_TRUE(w->FindItem<QLabel>("TableCanceled")->isVisible());
}

// The events a loading table lets through (the gauge's passes) may close its progress window or
// take the editor away. What the load does afterwards touches neither (the sanitizer build checks
// that no window is used after it was freed).
TEST_F(InventoryTableTest, AWindowThatGoesWhileTheTableLoadsIsNotTouchedAgain)
{
    // Acts once on the progress window of the load when its first pass lets events through.
    auto onProgress = [](std::function<void(ProgressDialog*)> act) {
        return std::make_unique<WhileRunning>([act] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (auto* progress : top->findChildren<ProgressDialog*>())
                    if (progress->isVisible()) {
                        act(progress);
                        return true;
                    }
            return false;
        });
    };
    {
        SCOPED_TRACE("the progress window's Close pressed");
        StructureInventoryDialog* w = openDemoEditor();
        ASSERT_NE(w, nullptr);
        QPointer<ProgressDialog> closed;
        const auto press = onProgress([&closed](ProgressDialog* progress) {
            closed = progress;
            progress->FindItem<QAbstractButton>("CloseButton")->click();
        });
        showTable(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(closed);
        // As a Cancel ends it: the grid empty, the editor unchanged and at work, and the page says
        // that the load was stopped.
        EXPECT_EQ(w->GetTable()->GetRowCount(), 0);
        EXPECT_FALSE(w->IsModified());
        EXPECT_TRUE(w->IsOpen());
        auto* canceled = w->FindItem<QLabel>("TableCanceled");
        ASSERT_NE(canceled, nullptr);
        EXPECT_TRUE(canceled->isVisible());
        EXPECT_TRUE(canceled->text().startsWith("** Table Canceled **")) << canceled->text().toStdString();
        EXPECT_TRUE(canceled->text().contains("View > Table")) << canceled->text().toStdString();
        // View > Table, as the page says, loads it again.
        w->IssueCommand("TableCmd");
        EXPECT_EQ(w->GetTable()->GetRowCount(), 90);
        EXPECT_FALSE(canceled->isVisible());
        w->IssueCommand("sortName");
        EXPECT_EQ(w->GetTable()->GetRowCount(), 90);
        w->IssueCommand("fileClose");
    }
    {
        // Opened again on its table page, the editor loads the table as it opens.
        SCOPED_TRACE("the editor deleted");
        QPointer<StructureInventoryDialog> editor(
            dynamic_cast<StructureInventoryDialog*>(main->KeptWindow("StructureInventory")));
        ASSERT_TRUE(editor);
        StructureFilters filters;
        filters.pairs = std::vector<CategoryTypePair>{{"Commercial", "COM1"}};
        editor->SetFilters(filters);
        const auto deleteEditor = onProgress([&editor](ProgressDialog*) { delete editor.data(); });
        main->IssueCommand("economicInventory");
        EXPECT_FALSE(editor);
        // The study's list is left unfiltered for the other windows, and a new editor loads it whole.
        EXPECT_EQ(getStudy()->mp_structureList->countRecords(), 90);
        StructureInventoryDialog* again = openEditor();
        ASSERT_NE(again, nullptr);
        showTable(again);
        EXPECT_EQ(again->GetTable()->GetRowCount(), 90);
    }
}

TEST_F(InventoryTableTest, ARowsCellsGiveItsStructureWhatTheyHold)
{
    struct Case {
        const char* what;
        const char* name;
        std::function<void()> before;                         // the stored structure first
        std::vector<std::pair<int, QString>> typed;           // cells typed into, in turn
        std::function<void(const Structure&)> expect;         // the stored structure after
        std::vector<std::pair<int, QString>> shown;           // the row's cells after
    };
    const std::vector<Case> cases = {
        {"a first-floor stage where there was none switches to the first-floor way", "B010",
         [] {
             change("B010", [](Structure& s) {
                 s.setFirstFloorFlag(0);
                 EXPECT_EQ(s.setElevation(Structure::kFirstFloor, Structure::kUnset), 0);
                 EXPECT_EQ(s.setElevation(Structure::kGround, 101.5), 0);
                 EXPECT_EQ(s.setElevation(Structure::kFoundationHeight, 1.0), 0);
             });
         },
         {{Col::kFirstFloor, "102.75"}},
         [](const Structure& s) {
             EXPECT_EQ(s.getFirstFloorFlag(), 1);
             EXPECT_EQ(s.elevation(Structure::kFirstFloor), 102.75);
             EXPECT_EQ(s.elevation(Structure::kGround), Structure::kUnset);
             EXPECT_EQ(s.elevation(Structure::kFoundationHeight), Structure::kUnset);
         },
         {{Col::kGround, ""}}},
        {"a ground stage where there was none switches to the ground-and-foundation way", "B011",
         [] { change("B011", [](Structure& s) { EXPECT_EQ(s.setElevation(Structure::kGround, Structure::kUnset), 0); }); },
         {{Col::kGround, "98.5"}, {Col::kFoundation, "2.5"}},
         [](const Structure& s) {
             EXPECT_EQ(s.getFirstFloorFlag(), 0);
             EXPECT_EQ(s.elevation(Structure::kGround), 98.5);
             EXPECT_EQ(s.elevation(Structure::kFirstFloor), Structure::kUnset);
             EXPECT_EQ(s.elevation(Structure::kFoundationHeight), 2.5);
         },
         {{Col::kFirstFloor, ""}}},
        {"a year outside 1700 to 2200 is 1900", "B012", [] {}, {{Col::kYear, "1600"}},
         [](const Structure& s) { EXPECT_EQ(s.getYearInPlace(), 1900); }, {{Col::kYear, "1900"}}},
        {"an emptied year is 1900", "B013", [] {}, {{Col::kYear, ""}},
         [](const Structure& s) { EXPECT_EQ(s.getYearInPlace(), 1900); }, {{Col::kYear, "1900"}}},
        {"both banks become the right bank", "B014",
         [] { change("B014", [](Structure& s) { EXPECT_EQ(s.setBank(2), 0); }); }, {{Col::kStation, "1700"}},
         [](const Structure& s) {
             EXPECT_EQ(s.getBank(), 1);
             EXPECT_EQ(s.getStation(), 1700.0);
         },
         {}},
        {"emptied values are -901; an emptied street or northing keeps what is stored", "B015",
         [] { change("B015", [](Structure& s) { s.northing = 4000; }); },
         {{Col::kStructureValue, ""}, {Col::kStreet, ""}, {Col::kNorthing, ""}, {Col::kCount, ""}},
         [](const Structure& s) {
             EXPECT_EQ(s.getValue(Structure::kStructureValue), Structure::kUnset);
             EXPECT_EQ(s.getStreet(), "128 Main Street");
             EXPECT_EQ(s.northing, 4000.0);
             EXPECT_EQ(s.numberOfStructures, 1);
         },
         {{Col::kCount, "1"}}},
        {"a damage reach of the stream is the structure's", "B016", [] {}, {{Col::kUserReach, "Upper"}},
         [](const Structure& s) {
             const int upper = getStudy()->mp_damageReachList->findIdByNameInStream(s.getStreamId(), "Upper");
             EXPECT_EQ(s.getUserReachId(), upper);
         },
         {}},
    };
    openDemoInventory();
    for (const Case& c : cases) c.before();
    StructureInventoryDialog* w = openEditor();
    ASSERT_NE(w, nullptr);
    showTable(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int row = rowOf(w, c.name);
        ASSERT_GE(row, 0);
        for (const auto& [column, text] : c.typed) typeIntoCell(w, row, column, text);
        EXPECT_TRUE(w->IsRowMarked(row));
        EXPECT_EQ(w->GetTable()->GetRowTitle(row), QString(c.name) + " *");
        press(w, "Add");
        EXPECT_FALSE(w->IsRowMarked(row));
        EXPECT_EQ(w->GetTable()->GetRowTitle(row), c.name);
        c.expect(stored(c.name));
        for (const auto& [column, text] : c.shown) EXPECT_EQ(w->GetTable()->FindCellText(row, column), text) << column;
        EXPECT_FALSE(w->IsModified());
    }
}

TEST_F(InventoryTableTest, ADamageReachIsRefusedWithoutAStreamOrOffTheStreamAndTheRowStaysMarked)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    const int row = rowOf(w, "B020");
    const std::string before = tableBytes("STRUCT.dbf");
    grid.SetCellText(row, Col::kStream, "");
    typeIntoCell(w, row, Col::kUserReach, "Upper");
    press(w, "Add");
    EXPECT_TRUE(lastNotice().startsWith("A damage reach can be chosen only for a structure on a stream")) << lastNotice().toStdString();
    EXPECT_TRUE(w->IsRowMarked(row));
    EXPECT_TRUE(w->IsModified());
    EXPECT_EQ(tableBytes("STRUCT.dbf"), before);
    // Re-read: the row shows the stored structure again.
    press(w, "CancelCmd");
    EXPECT_FALSE(w->IsRowMarked(row));
    EXPECT_EQ(grid.FindCellText(row, Col::kStream), "Bear Creek");
    EXPECT_EQ(grid.FindCellText(row, Col::kUserReach), "");
    EXPECT_FALSE(w->IsModified());
}

// A row whose store the disk refuses at any of its writes is told as not stored, keeps its edit
// and its mark, and the study keeps the structure as it was.
TEST_F(InventoryTableTest, ARowWhoseStoreTheDiskRefusesIsToldAndStaysMarked)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    const int row = rowOf(w, "B003");
    typeIntoCell(w, row, Col::kStructureValue, "222");
    ASSERT_TRUE(w->IsRowMarked(row));
    const int writes = forEachRefusedWrite(
        [&] { notices.clear(); },
        [&] {
            press(w, "Add");
            return 0;
        },
        [&](int n, int) {
            if (n == 0) {
                EXPECT_EQ(notices.count(), 0) << lastNotice().toStdString();
                EXPECT_FALSE(w->IsRowMarked(row));
                EXPECT_EQ(stored("B003").getValue(Structure::kStructureValue), 222.0);
                return;
            }
            ASSERT_EQ(notices.count(), 1) << "write " << n;
            EXPECT_TRUE(lastNotice().startsWith("The structure \"B003\" was not stored"))
                << n << ": " << lastNotice().toStdString();
            EXPECT_TRUE(w->IsRowMarked(row)) << "write " << n;
            EXPECT_EQ(grid.FindCellText(row, Col::kStructureValue), "222") << "write " << n;
            EXPECT_EQ(stored("B003").getValue(Structure::kStructureValue), 115.0) << "write " << n;
        },
        200);
    EXPECT_GT(writes, 0);
}

TEST_F(InventoryTableTest, LeavingARowStoresItAndACategoryChangeIsStoredAtOnce)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    typeIntoCell(w, 2, Col::kStructureValue, "222");
    EXPECT_TRUE(w->IsRowMarked(2));
    EXPECT_EQ(stored("B003").getValue(Structure::kStructureValue), 115.0);
    // The selection moves to another row.
    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(5, 1));
    settle();
    EXPECT_FALSE(w->IsRowMarked(2));
    EXPECT_EQ(stored("B003").getValue(Structure::kStructureValue), 222.0);
    EXPECT_FALSE(w->IsModified());

    // A residential structure of RES1 becomes commercial: the first commercial type, stored at once.
    const int row = rowOf(w, "B002");
    chooseInCell(w, row, Col::kCategory, "Commercial");
    EXPECT_EQ(grid.FindCellText(row, Col::kOccupancyType), "COM1");
    EXPECT_FALSE(w->IsRowMarked(row));
    EXPECT_EQ(stored("B002").getCategoryName(), "Commercial");
    EXPECT_EQ(Structure(stored("B002")).getOccupancyTypeName(), "COM1");
}

TEST_F(InventoryTableTest, ACopyNeedsAFreeNameAndDeletingARowKeepsTheMarksOfTheOthers)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(0, 0));
    // A taken name is refused by the name window; then the user gives up.
    whenModalOf<StructureNameDlg>([this](StructureNameDlg* name) {
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(name->IsCommandEnabled("OKCmd"));
        typeInto(name->GetNameItem(), "b090");
        name->IssueCommand("OKCmd");
        EXPECT_EQ(lastNotice(), "Structure name b090 is not unique.");
        EXPECT_TRUE(name->isVisible());
        name->IssueCommand("CancelCmd");
    });
    w->IssueCommand("editInsertRecord");
    EXPECT_EQ(grid.GetRowCount(), 90);
    EXPECT_EQ(structureCount(), 90);
    whenModalOf<StructureNameDlg>([](StructureNameDlg* name) {
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->GetNameItem()->text().isEmpty());
        typeInto(name->GetNameItem(), "B001 again");
        name->IssueCommand("OKCmd");
    });
    w->IssueCommand("editInsertRecord");
    ASSERT_EQ(grid.GetRowCount(), 91);
    const Structure copy = stored("B001 again");
    const Structure source = stored("B001");
    EXPECT_EQ(copy.getStation(), source.getStation());
    EXPECT_EQ(copy.getValue(Structure::kStructureValue), source.getValue(Structure::kStructureValue));
    EXPECT_EQ(copy.getOccupancyTypeId(), source.getOccupancyTypeId());
    EXPECT_EQ(copy.getStreet(), source.getStreet());
    EXPECT_EQ(grid.FindCellText(90, Col::kStreet), "100 River Road");

    // Two rows that could not be stored stay marked around a deleted one, and keep their marks.
    for (int row : {3, 5}) {
        grid.SetCellText(row, Col::kStream, "");
        typeIntoCell(w, row, Col::kUserReach, "Upper");
    }
    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(4, 0));
    settle();
    ASSERT_TRUE(w->IsRowMarked(3));
    ASSERT_TRUE(w->IsRowMarked(5));
    notices.queueAnswers({kit::kAnswerOk});
    w->IssueCommand("editDeleteRecord");
    EXPECT_EQ(notices.records().back().text, "Delete structure B005?");
    EXPECT_EQ(grid.GetRowCount(), 90);
    EXPECT_EQ(w->MarkedRows(), (std::set<int>{3, 4}));
    EXPECT_EQ(grid.GetRowTitle(3), "B004 *");
    EXPECT_EQ(grid.GetRowTitle(4), "B006 *");
    EXPECT_TRUE(w->IsModified());
}

TEST_F(InventoryTableTest, CopyingFromAnEmptyGridSaysSo)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    StructureFilters nothing;
    nothing.pairs = std::vector<CategoryTypePair>{{"Public", "Direct"}};
    w->SetFilters(nothing);
    showTable(w);
    ASSERT_EQ(w->GetTable()->GetRowCount(), 0);
    kit::resetBeepCount();
    w->IssueCommand("editInsertRecord");
    EXPECT_EQ(lastNotice(), "The table has no row to copy. Add the first structure on the Form page.");
    EXPECT_EQ(kit::beepCount(), 1);
}

} // namespace
