#pragma once
// The fixture of the computation and result windows: the demo study as the console programs make
// it (once per test program, in three states: imported, with its stage-damage functions, and
// computed through the equivalent annual damage), a copy of one state opened in the program as a
// user opens it, and helpers that drive the tables of the computation windows.

#include "../study/study_window_fixture.h"

#include "Table.h"
#include "TableViews.h"

#include "Process.h"
#include "Study.h"

#include <QTest>
#include <QTimer>

#include <filesystem>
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

// The demo study in its three states, each made by the console programs once per test program
// when a test first asks for it.
class DemoStudies {
public:
    enum State { Imported, Staged, Computed };

    static const fs::path& at(State state)
    {
        static DemoStudies demo;
        return demo.made(state);
    }

private:
    const fs::path& made(State state)
    {
        fs::path& path = m_paths[state];
        if (!path.empty()) return path;
        const fs::path folder = m_folder.path();
        switch (state) {
        case Imported: {
            const fs::path study = folder / "Imported";
            EXPECT_EQ(runConsole(folder, "mkstudy", {study.string()}), 0);
            EXPECT_EQ(runConsole(folder, "econload", {study.string(), "1", ZEB_DEMO_FILE, (folder / "import.out").string()}),
                      0);
            path = study;
            break;
        }
        case Staged: {
            const fs::path study = folder / "Staged";
            copyStudy(made(Imported), study);
            for (const std::string& plan : demoPlans())
                for (const std::string& year : demoYears())
                    EXPECT_EQ(runConsole(folder, "stagedmg", {study.string(), plan, year}), 0);
            path = study;
            break;
        }
        case Computed: {
            const fs::path study = folder / "Computed";
            copyStudy(made(Staged), study);
            for (const std::string& plan : demoPlans())
                for (const std::string& year : demoYears())
                    EXPECT_EQ(runConsole(folder, "eadrun", {study.string(), plan, year, "0"}), 0);
            for (const std::string& plan : demoPlans())
                EXPECT_EQ(runConsole(folder, "eqadrun", {study.string(), plan}), 0);
            path = study;
            break;
        }
        }
        return path;
    }

    TempFolder m_folder{"zebdemo"};
    fs::path m_paths[3];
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

    // The study closes as the program's end closes it (its parameters stored).
    static void closeStudy()
    {
        if (Study* study = getStudy()) {
            study->close();
            delete study;
            setStudy(nullptr);
        }
    }
};

} // namespace testsupport
