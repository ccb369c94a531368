// The structure inventory editor at 1,000 and at 100,000 structures (the inventory of
// structure_inventory_bench): the grid's load, the name list's fill, a filter and the reload, one
// store of the form, one store of a grid row, and 100 keystrokes in a form item. The keystrokes
// and the single stores must cost the same at both sizes.
#include "inventory_shape.h"
#include "../tests/common/status_check.h"

#include "HostWindows.h"
#include "Messages.h"
#include "Notices.h"
#include "Resources.h"
#include "StartUp.h"
#include "StructureInventoryDialog.h"
#include "StructureNameList.h"
#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"
#include "TextItem.h"
#include "ZebResources.h"
#include "ZebWindows.h"
#include "ktableModel.h"

#include "Comboboxes.h"

#include "HostServices.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "StudyCreation.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// The program's classes and resources on the offscreen platform, notices answered at once.
class Program {
public:
    // The platform variable is set before QApplication reads it; the 0 keeps a value the caller
    // has already set. Classes, notices and host are in place before editor() loads a window.
    Program()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication keeps references to argc and argv, so they must live as long as it does:
        // static, not local to this call.
        static int argc = 1;
        static char name[] = "structure_inventory_windows_bench";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
        std::random_device rd;
        m_root = fs::temp_directory_path() / ("inventory_windows_bench_" + std::to_string(rd()));
        fs::create_directories(m_root / "config");
        useZebResources();
        kit::setConfigFolder(QString::fromStdString((m_root / "config").string()));
        registerFrameworkClasses();
        registerZebWindows();
        registerMessageFacility(kMessageFacility, "Messages");
        kit::setNoticeRunner(&m_notices);
        setHost(&m_host);
    }
    ~Program()
    {
        // The window and the study go while the application and the host still exist, and before
        // their folder is removed.
        close();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The editor on a study of that many structures (made on first use, opened again later), its
    // form showing the first structure. A study that cannot be made or opened stops the program.
    StructureInventoryDialog& editor(int structures)
    {
        // The study and its window are kept while the size stays the same; a change of size closes
        // both. All of this happens before the caller's timed loop.
        if (structures != m_open) {
            close();
            const fs::path folder = m_root / ("Inventory" + std::to_string(structures));
            // Registered before it is made or opened, because close() finds the study through
            // getStudy() and deletes it there.
            auto* study = new Study();
            setStudy(study);
            if (!fs::exists(folder)) {
                // Made in this process, as mkstudy makes a study.
                testsupport::requireSuccess(createStudyAt(*study, folder.string(), styPathOf(folder.string())), "creating the study");
                // The lists come first: each structure is built from the ids they were given.
                const inventoryshape::ListIds ids = inventoryshape::fillLists(*study->mp_streamList, *study->mp_damageReachList, *study->mp_damageCategoryList,
                                          *study->mp_damageFunctionList,
                                          *study->mp_structureModuleAssignedManager->getModuleData());
                for (int i = 0; i < structures; ++i) {
                    Structure s = inventoryshape::structure(i, ids);
                    testsupport::requireSuccess(study->mp_structureList->appendRecord(s), "appending a structure");
                }
                testsupport::requireSuccess(study->mp_structureList->flush(), "flushing the inventory");
            } else {
                testsupport::requireSuccess(study->openAt(folder.string(), folder.string() + ".sty"), "opening the study again");
            }
            m_editor = dynamic_cast<StructureInventoryDialog*>(kit::loadWindow("StructureInventory"));
            m_editor->Open();
            m_open = structures;
        }
        // The benchmark before may have left the grid shown. Each one starts from the form and
        // issues TableCmd itself if it needs the grid.
        if (m_editor->TableShown()) m_editor->IssueCommand("FormCmd");
        m_editor->CanClose(0);
        return *m_editor;
    }

private:
    // With nothing open both tests fail, so the first editor() call can come through here. The
    // zero in m_open makes the next call open a study again.
    void close()
    {
        if (m_editor) {
            m_editor->CanClose(0);
            m_editor->Close();
            delete m_editor;
            m_editor = nullptr;
        }
        if (Study* study = getStudy()) {
            // The study is opened again by a later benchmark: it must be whole on disk.
            testsupport::requireSuccess(study->close(), "closing the study");
            delete study;
            setStudy(nullptr);
        }
        m_open = 0;
    }

    // Declared first, so destroyed last: the members below go while the application still exists.
    std::unique_ptr<QApplication> m_application;
    fs::path m_root;
    // This object and m_host are registered by address, so they must live as long as any window is
    // in use.
    kit::ScriptedNotices m_notices;
    WindowHostServices m_host;
    StructureInventoryDialog* m_editor = nullptr;
    // Number of structures asked for in the open study; 0 when none is open.
    int m_open = 0;
};

// Built at the first benchmark's request, then shared, since a process can have only one
// QApplication.
Program& program()
{
    static Program* shared = new Program();
    return *shared;
}

int size(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_GridLoad(benchmark::State& state)
{
    StructureInventoryDialog& w = program().editor(size(state));
    w.IssueCommand("TableCmd");
    for (auto _ : state) w.LoadTable();
    state.counters["rows"] = w.GetTable()->GetRowCount();
    // The rate multiplies the rows by the iterations and divides by the measured time: 1,000 rows
    // in one pass of 50 ms give 20,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(w.GetTable()->GetRowCount(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GridLoad)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NameListFill(benchmark::State& state)
{
    StructureInventoryDialog& w = program().editor(size(state));
    for (auto _ : state) w.LoadNameList();
    state.counters["names"] = w.GetNameList()->count();
}
BENCHMARK(BM_NameListFill)->Arg(1000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FilterAndReload(benchmark::State& state)
{
    StructureInventoryDialog& w = program().editor(size(state));
    w.IssueCommand("TableCmd");
    StructureFilters filters;
    filters.pairs = std::vector<CategoryTypePair>{{"Category 2", "Type 2"}, {"Category 3", "Type 3"}};
    filters.modules = QStringList{"Module 1"};
    int rows = 0;
    // Clearing the filter is timed too, so that each pass starts without one and the next
    // benchmark finds none. The rows are counted before that, so the number is that of the
    // filtered grid.
    for (auto _ : state) {
        w.SetFilters(filters);
        w.LoadTable();
        rows = w.GetTable()->GetRowCount();
        w.SetFilters({});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FilterAndReload)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The list choices and figures are set once, before the loop. Each round then gives the form a new
// name, Added 1 to Added 20, and only the Add command is timed.
void BM_FormStore(benchmark::State& state)
{
    StructureInventoryDialog& w = program().editor(size(state));
    w.IssueCommand("editInsertRecord");
    auto choose = [](DescriptionCombobox* box, const char* entry) { box->SelectIndex(box->FindValueByText(entry)); };
    choose(w.GetCategoryList(), "Category 1");
    choose(w.GetOccupancyTypeList(), "Type 1");
    choose(w.GetStreamList(), "Stream 1");
    choose(w.GetModuleList(), "Module 1");
    w.FindItem<QLineEdit>("StationID")->setText("1234.5");
    w.FindItem<QLineEdit>("StructureValue")->setText("150");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.GetNameList()->setEditText(QString("Added %1").arg(++n));
        w.SetModified(1);
        state.ResumeTiming();
        w.IssueCommand("Add");
    }
    state.counters["stored"] = n;
}
BENCHMARK(BM_FormStore)->Arg(1000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RowStore(benchmark::State& state)
{
    StructureInventoryDialog& w = program().editor(size(state));
    w.IssueCommand("TableCmd");
    Table& grid = *w.GetTable();
    const int row = grid.GetRowCount() / 2;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(row, StructureInventoryDialog::kCity));
        // The number makes the text differ from the last round's, so each store has a changed cell
        // to write.
        grid.SetCellText(row, StructureInventoryDialog::kCity, QString("Town %1").arg(++n));
        w.SetModified(1);
        state.ResumeTiming();
        w.SaveRow(row);
    }
    state.counters["marked"] = static_cast<double>(w.MarkedRows().size());
}
BENCHMARK(BM_RowStore)->Arg(1000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_HundredKeystrokes(benchmark::State& state)
{
    StructureInventoryDialog& w = program().editor(size(state));
    w.IssueCommand("editFirst");
    auto* station = w.FindItem<QLineEdit>("StationID");
    for (auto _ : state) {
        // Ten clearings belong to the timed work as well, one before each run of the digits 0 to
        // 9.
        for (int k = 0; k < 100; ++k) {
            // The item takes ten digits at the most.
            if (k % 10 == 0) station->clear();
            // keyClick sends the press and the release straight to the item, so the handling is
            // finished when it returns.
            QTest::keyClick(station, static_cast<char>('0' + k % 10));
        }
    }
    // The 100 must match the inner loop: the library multiplies it by the iterations, 500
    // keystrokes for five.
    state.counters["keystrokes/s"] = benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HundredKeystrokes)->Arg(1000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

// Outside the unnamed namespace, because the macro defines main.
BENCHMARK_MAIN();
