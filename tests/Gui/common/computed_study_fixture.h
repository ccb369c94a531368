#pragma once
// The fixture of the computation and result windows: the demo study as the console programs make
// it (once per test program, in three states: imported, with its stage-damage functions, and
// computed through the equivalent annual damage), a copy of one state opened in the program as a
// user opens it, and helpers that drive the tables of the computation windows.

#include "../study/study_window_fixture.h"

#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"

#include "Process.h"
#include "Study.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

// Runs a console program of the build in the folder given (where its numerics files go) and
// answers its exit status (-1 when it did not run to its end).
inline int runConsole(const fs::path& workFolder, const std::string& program, const std::vector<std::string>& args)
{
    const fs::path before = fs::current_path();
    fs::current_path(workFolder);
    const zebos::ProcessResult result = zebos::runProgram(fs::path(ZEB_PROGRAM_DIR) / program, args);
    fs::current_path(before);
    return result.outcome == zebos::ProcessResult::Outcome::Exited ? result.exitCode : -1;
}

// Copies a study (its folder and its study file) to the new folder path.
inline void copyStudy(const fs::path& from, const fs::path& to)
{
    fs::copy(from, to, fs::copy_options::recursive);
    fs::copy_file(from.string() + ".sty", to.string() + ".sty");
}

inline const std::vector<std::string>& demoPlans()
{
    static const std::vector<std::string> plans{"Without", "Levee"};
    return plans;
}
inline const std::vector<std::string>& demoYears()
{
    static const std::vector<std::string> years{"2025", "2075"};
    return years;
}

// Keyword texts of small studies and of additions to the demo study.
inline const char* const kPlansAndYears =
    "Plan_Name\tPlan_Desc\nWithout\tWithout-project condition\nLevee\tA levee\nYear_Name\n2025\n2075\n";
inline const char* const kOneCategory = "Cat_Name\tCat_Description\tCost_Factor\nResidential\tHomes\t1\n";
inline const char* const kExtraReach = "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\n"
                                       "Extra\tA reach without functions\tBear Creek\t15000\t16000\tBoth\t15500\n";
inline const char* const kDryRun = "Strm_Nme\tStrm_Desc\nDry Run\tA stream without reaches\n";

// Runs the step at every turn of the event loop (a computation's progress lines let it run)
// until it answers true; the timer lives as long as the object.
class WhileRunning {
public:
    explicit WhileRunning(std::function<bool()> step)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, step] {
            if (step()) m_timer.stop();
        });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// The demo study in its three states, each made by the console programs when a test first asks
// for it. The states are kept for every test program that follows, in a temporary folder of the
// build (a short path: mkstudy refuses long ones) under a key of the programs and the demo file
// they were made from (a rebuilt program makes them anew); a lock lets one test program make them
// while the others wait.
class DemoStudies {
public:
    // Imported: mkstudy and econload. Staged: and stagedmg of every plan and year. Computed: and
    // eadrun without uncertainty of every plan and year, then eqadrun of every plan. Uncertain:
    // Staged, and eadrun of Without 2075 with uncertainty (0.01 and 5).
    enum State { Imported, Staged, Computed, Uncertain };

    static fs::path at(State state)
    {
        static DemoStudies demo;
        return demo.made(state);
    }

private:
    DemoStudies()
    {
        const fs::path root = fs::temp_directory_path() / ("zebdemo-" + shortKey(ZEB_PROGRAM_DIR));
        fs::create_directories(root);
        std::string key;
        for (const fs::path& file : {fs::path(ZEB_PROGRAM_DIR) / "mkstudy", fs::path(ZEB_PROGRAM_DIR) / "econload",
                                     fs::path(ZEB_PROGRAM_DIR) / "stagedmg", fs::path(ZEB_PROGRAM_DIR) / "eadrun",
                                     fs::path(ZEB_PROGRAM_DIR) / "eqadrun", fs::path(ZEB_DEMO_FILE)}) {
            std::error_code error;
            const auto stamp = fs::last_write_time(file, error).time_since_epoch().count();
            key += std::to_string(stamp) + "-" + std::to_string(fs::file_size(file, error)) + ";";
        }
        m_folder = root / shortKey(key);
        m_lock = ::open((root / "lock").c_str(), O_RDWR | O_CREAT, 0644);
        // Kept states of older programs go.
        withLock([&] {
            for (const auto& entry : fs::directory_iterator(root))
                if (entry.is_directory() && entry.path() != m_folder) fs::remove_all(entry.path());
            fs::create_directories(m_folder);
        });
    }
    ~DemoStudies()
    {
        if (m_lock >= 0) ::close(m_lock);
    }

    template <class F>
    void withLock(F&& work)
    {
        if (m_lock >= 0) ::flock(m_lock, LOCK_EX);
        work();
        if (m_lock >= 0) ::flock(m_lock, LOCK_UN);
    }

    static std::string shortKey(const std::string& text)
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(std::hash<std::string>{}(text) & 0xffffffffu));
        return hex;
    }

    static const char* nameOf(State state)
    {
        static const char* const names[] = {"Imported", "Staged", "Computed", "Uncertain"};
        return names[state];
    }
    // The state each state is made from.
    static State basisOf(State state) { return state == Staged ? Imported : Staged; }

    fs::path made(State state)
    {
        const fs::path study = m_folder / nameOf(state);
        bool ready = false;
        withLock([&] { ready = fs::exists(study.string() + ".ready"); });
        if (ready) return study;
        if (state != Imported) made(basisOf(state));
        withLock([&] {
            if (fs::exists(study.string() + ".ready")) return;
            fs::remove_all(study);
            if (make(state, study)) writeFile(study.string() + ".ready", "");
        });
        return study;
    }

    // Makes the state with the console programs: whether every program did its work.
    bool make(State state, const fs::path& study)
    {
        const fs::path folder = m_folder;
        bool done = true;
        auto run = [&](const char* program, const std::vector<std::string>& args) {
            const int status = runConsole(folder, program, args);
            EXPECT_EQ(status, 0) << program;
            done = done && status == 0;
        };
        if (state == Imported) {
            run("mkstudy", {study.string()});
            run("econload", {study.string(), "1", ZEB_DEMO_FILE, (folder / "import.out").string()});
            return done;
        }
        fs::remove(study.string() + ".sty");
        copyStudy(m_folder / nameOf(basisOf(state)), study);
        if (state == Staged) {
            for (const std::string& plan : demoPlans())
                for (const std::string& year : demoYears()) run("stagedmg", {study.string(), plan, year});
            return done;
        }
        if (state == Uncertain) {
            run("eadrun", {study.string(), "Without", "2075", "1", "0.01", "5"});
            return done;
        }
        for (const std::string& plan : demoPlans())
            for (const std::string& year : demoYears()) run("eadrun", {study.string(), plan, year, "0", "0.01", "5"});
        for (const std::string& plan : demoPlans()) run("eqadrun", {study.string(), plan});
        return done;
    }

    fs::path m_folder;
    int m_lock = -1;
};

class ComputedStudyTest : public StudyWindowTest {
protected:
    // A copy of the demo study in the state, under the name, opened as a user opens it: its
    // folder.
    fs::path openDemo(DemoStudies::State state, const std::string& name = "BearCreek")
    {
        const fs::path study = copyDemo(state, name);
        openStudy(study);
        return study;
    }
    fs::path copyDemo(DemoStudies::State state, const std::string& name = "BearCreek")
    {
        const fs::path study = studies.path() / name;
        copyStudy(DemoStudies::at(state), study);
        return study;
    }

    // The windows but the main one and the study closed, then a fresh copy of the study at `from`
    // opened under the name: its folder.
    fs::path reopenCopy(const fs::path& from, const std::string& name)
    {
        for (kit::Window* window : kit::openWindows()) {
            if (window == main) continue;
            window->CanClose(0);
            window->Close();
        }
        closeStudy();
        const fs::path study = studies.path() / name;
        fs::remove_all(study);
        fs::remove(study.string() + ".sty");
        copyStudy(from, study);
        openStudy(study);
        return study;
    }

    // A study made by mkstudy from the keyword text alone, not opened: its folder.
    fs::path makeStudyFrom(const std::string& name, const std::string& keywordText)
    {
        const fs::path study = studies.path() / name;
        EXPECT_EQ(runConsole(studies.path(), "mkstudy", {study.string()}), 0);
        importInto(study, keywordText);
        return study;
    }

    // Imports the keyword text into the study (which must not be open).
    void importInto(const fs::path& study, const std::string& keywordText)
    {
        const fs::path file = studies.path() / "import.txt";
        writeFile(file, keywordText);
        EXPECT_EQ(runConsole(studies.path(), "econload",
                             {study.string(), "1", file.string(), (studies.path() / "import.out").string()}),
                  0);
    }

    void openStudy(const fs::path& study)
    {
        openStudyApply(*main, QString::fromStdString(study.string() + ".sty"));
        ASSERT_NE(getStudy(), nullptr);
    }

    // The kept window of the main window's command.
    template <class W>
    W* openFromMain(const char* command, const char* resourceTag)
    {
        EXPECT_TRUE(main->IsCommandEnabled(command)) << command;
        main->IssueCommand(command);
        auto* window = dynamic_cast<W*>(main->KeptWindow(resourceTag));
        EXPECT_NE(window, nullptr) << resourceTag;
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    // The entry of the text chosen in the window's box, as the user chooses it from its list.
    static void pick(kit::Window& window, const char* box, const QString& text)
    {
        auto* combo = window.FindItem<QComboBox>(box);
        ASSERT_NE(combo, nullptr) << box;
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << box << " " << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // A click on the cell, as the user gives it (with Ctrl, the cell joins the selection).
    static void clickCell(Table& table, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        kMainView* view = table.GetCellView();
        const QPoint at = view->CellRect(row, column).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
        settle(5);
    }

    static std::set<std::pair<int, int>> selectedCells(Table& table)
    {
        std::set<std::pair<int, int>> cells;
        for (const QModelIndex& cell : table.GetCellView()->selectionModel()->selectedIndexes())
            cells.insert({cell.row(), cell.column()});
        return cells;
    }

    static std::vector<QString> column(Table& table, int column)
    {
        std::vector<QString> texts;
        for (int row = 0; row < table.GetRowCount(); ++row) texts.push_back(table.FindCellText(row, column));
        return texts;
    }

    // The ways a computation window comes to begin an edit on a switch that no click made: the
    // window opened again after a click on row 1's plan cell, and a Tab into the table from the
    // item named. Each takes the window open on the study and answers the window then.
    template <class W>
    struct SwitchEditStart {
        const char* what;
        std::function<W*(W*)> start;
    };
    template <class W>
    static std::vector<SwitchEditStart<W>> switchEditsNoClickMade(std::function<W*()> open, int planColumn,
                                                                  const char* tabFrom)
    {
        return {
            {"a cell of row 1 clicked, the window closed and opened again",
             [open, planColumn](W* window) {
                 clickCell(*window->GetTable(), 0, planColumn);
                 window->IssueCommand("CloseCmd");
                 return open();
             }},
            {"a Tab into the table",
             [tabFrom](W* window) {
                 window->template FindItem<QWidget>(tabFrom)->setFocus();
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                 settle(5);
                 EXPECT_TRUE(window->GetTable()->IsEditing());
                 return window;
             }},
        };
    }

    // A check cell being edited shows the state its cell holds (its edit began by no click).
    static void expectEditShowsItsCell(Table& table)
    {
        if (!table.IsEditing()) return;
        const int row = table.GetEditRow();
        const int column = table.GetEditColumn();
        auto* check = qobject_cast<QAbstractButton*>(table.ResolvedEditor(row, column)->GetItem());
        ASSERT_NE(check, nullptr) << "a check cell is edited";
        EXPECT_EQ(check->isChecked(), table.FindCellText(row, column) == "True") << row << ", " << column;
    }

    // The study closes as the program's end closes it (its parameters stored, its lock given back).
    static void closeStudy() { programStudy().close(); }
};

} // namespace testsupport
