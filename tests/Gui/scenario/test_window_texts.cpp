// What a new user reads in the windows. A walk opens every window the main window's menus open,
// brings each editor to a loaded selection, opens the plots, tables, lists and reports their
// commands and the report choosers offer, and reads every title, label, table header, plot title
// and notice on the way: none may show a placeholder such as "%Units%" that a window was to
// replace. The walk runs on a study just made and on the computed demo study.

#include "computed_study_fixture.h"

#include "FunctionEditorDialog.h"

#include "Comboboxes.h"
#include "FileOpener.h"
#include "kColumnGroup.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>

using namespace testsupport;

namespace {

bool showsPlaceholder(const QString& text)
{
    static const QRegularExpression placeholder("%[A-Za-z]+%");
    return placeholder.match(text).hasMatch();
}

// The items of the kind the window itself shows, not those of the windows it owns.
template <class T>
QList<T*> shownItems(QWidget& window)
{
    QList<T*> own;
    for (T* item : window.findChildren<T*>())
        if (item->window() == &window && item->isVisible()) own << item;
    return own;
}

class WindowTextsTest : public ComputedStudyTest {
protected:
    void SetUp() override
    {
        ComputedStudyTest::SetUp();
        m_opener = kit::setFileOpener([](const QString&) { return true; });
        QObject::connect(&m_modals, &QTimer::timeout, [this] { closeModal(); });
    }
    void TearDown() override
    {
        kit::setFileOpener(m_opener);
        ComputedStudyTest::TearDown();
    }

    // The placeholders every text of the window shows, each with where it was read.
    void read(QWidget& window)
    {
        const QString name =
            window.objectName().isEmpty() ? QString(window.metaObject()->className()) : window.objectName();
        auto check = [&](const QString& where, const QString& text) {
            if (showsPlaceholder(text)) found.insert(name + " " + where + ": " + text);
        };
        check("title", window.windowTitle());
        for (QLabel* label : shownItems<QLabel>(window)) check("label " + label->objectName(), label->text());
        for (QAbstractButton* button : shownItems<QAbstractButton>(window))
            check("button " + button->objectName(), button->text());
        for (QGroupBox* group : shownItems<QGroupBox>(window)) check("group " + group->objectName(), group->title());
        for (QTabWidget* pages : shownItems<QTabWidget>(window))
            for (int i = 0; i < pages->count(); ++i) check("page", pages->tabText(i));
        for (QLineEdit* line : shownItems<QLineEdit>(window)) check("text " + line->objectName(), line->text());
        for (QPlainTextEdit* text : shownItems<QPlainTextEdit>(window))
            check("text " + text->objectName(), text->toPlainText());
        for (QTextEdit* text : shownItems<QTextEdit>(window)) check("text " + text->objectName(), text->toPlainText());
        for (QMenu* menu : window.findChildren<QMenu*>()) {
            if (kit::windowOf(menu) != kit::windowOf(&window)) continue;
            check("menu", menu->title());
            for (QAction* action : menu->actions()) check("menu item", action->text());
        }
        for (ktable* table : shownItems<ktable>(window)) {
            const QString where = "table " + table->objectName();
            for (int column = 0; column < table->GetColumnCount(); ++column)
                check(where + " column title", table->GetColumnTitle(column));
            if (kColumnGroup* groups = table->GetColumnGroups())
                for (int group = 0; group < groups->GetCount(); ++group)
                    if (const kColumnGroupItem* item = groups->GetItem(group); item && item->GetTitleString())
                        check(where + " group title", QString::fromUtf8(item->GetTitleString()));
            for (int row = 0; row < std::min(table->GetRowCount(), 200); ++row)
                check(where + " row title", table->GetRowTitle(row));
        }
        for (QChartView* view : shownItems<QChartView>(window)) {
            if (!view->chart()) continue;
            check("plot title", view->chart()->title());
            for (QAbstractAxis* axis : view->chart()->axes()) check("plot axis", axis->titleText());
            for (QAbstractSeries* series : view->chart()->series()) check("plot series", series->name());
        }
    }

    // Reads every window that shows, and every notice given so far.
    void readShown()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) read(*window);
        for (const auto& notice : notices.records())
            for (const QString& text : {notice.title, notice.text})
                if (showsPlaceholder(text)) found.insert("notice: " + text);
    }

    // A modal window that came up is read and closed, as a user who only looks closes it.
    void closeModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        read(*modal);
        if (auto* window = qobject_cast<kit::Window*>(modal)) {
            // Its close box; a window that keeps itself open then by its own buttons.
            window->CanClose(0);
            window->close();
            for (const char* command : {"CancelCmd", "CloseCmd"})
                if (window->isVisible() && window->HasCommand(command)) window->IssueCommand(command);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    // Runs the command of the window, reads what it shows, walks the windows it opened (to the
    // depth given) and closes them.
    void showAndRead(kit::Window& window, const QString& command, int depth)
    {
        if (!window.HasCommand(command) || !window.IsCommandEnabled(command)) return;
        const QList<kit::Window*> before = kit::openWindows();
        window.IssueCommand(command);
        settle(10);
        readShown();
        for (kit::Window* opened : kit::openWindows())
            if (!before.contains(opened)) {
                if (depth > 0) walkWindow(*opened, depth - 1);
                opened->CanClose(0);
                opened->Close();
            }
        settle(10);
    }

    // Brings a window to the states a user meets in it and opens what its commands show: plots,
    // tables, lists, reports and the companion windows.
    void walkWindow(kit::Window& window, int depth)
    {
        if (auto* editor = qobject_cast<FunctionEditorDialog*>(&window)) {
            for (int level = 0; level < FunctionEditorDialog::kLevelCount; ++level)
                if (ComboboxBase* list = editor->GetList(static_cast<FunctionEditorDialog::Level>(level));
                    list && list->GetValueCount() > 0)
                    list->SelectIndex(0);
            settle(10);
            readShown();
        }
        static const char* const showing[] = {
            "viewPlot", "Plot", "PlotButton", "viewReport", "Tabulate", "TabulateButton", "viewList", "viewAll",
            "viewAssignments", "TableCmd", "Table", "PlotReport", "PlotCmd", "TabCmd", "Analytical", "Graphical",
            "FunctionStats", "TransformButton", "GeotechCmd", "ExtInt", "Wave", "PlotHeightCmd", "ReportHeightCmd",
            "PlotFactorCmd", "ReportFactorCmd", "PlotInteriorCmd", "ReportInteriorCmd", "EditProbabilities",
            "NotesCmd", "editFirst", "StructureFunction", "ContentFunction", "OtherDamageFunction", "FirstFloor",
            "StructureFilter"};
        for (const char* command : showing) showAndRead(window, command, depth);
        // The report choosers: every report they offer, on the first entry of each list.
        if (window.HasCommand("DisplayReport"))
            for (QRadioButton* choice : window.findChildren<QRadioButton*>()) {
                if (!choice->isEnabled()) continue;
                choice->click();
                for (QComboBox* list : shownItems<QComboBox>(window))
                    if (list->isEnabled() && list->count() > 0 && list->currentIndex() < 0) {
                        list->setCurrentIndex(0);
                        emit list->activated(0);
                    }
                showAndRead(window, "DisplayReport", depth);
            }
    }

    // Every command of the main window's menus that opens windows, each window walked.
    void walkTheMenus()
    {
        m_modals.start(10);
        // The study's own file commands and the clipboard open no window of the study; the help
        // commands are the program's, installed by its start-up.
        const QStringList left = {"fileNew", "fileOpen",  "fileDelete", "fileQuit",   "Cut",
                                  "Copy",    "Paste",     "helpAbout",  "helpContents", "helpSearch",
                                  "helpUsing"};
        QList<QAction*> commands;
        // The main window's own menus (the windows it leads hold theirs).
        for (QMenu* menu : main->Form()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && !action->menu() && !left.contains(action->objectName()))
                    commands << action;
        ASSERT_GT(commands.size(), 30);
        readShown();
        for (QAction* action : commands) {
            main->UpdateCommandStates();
            if (!action->isEnabled()) continue;
            SCOPED_TRACE(action->objectName().toStdString());
            main->IssueCommand(action->objectName());
            settle(10);
            readShown();
            for (kit::Window* window : kit::openWindows())
                if (window != main) walkWindow(*window, 2);
            for (kit::Window* window : kit::openWindows())
                if (window != main) {
                    window->CanClose(0);
                    window->Close();
                }
            settle(10);
        }
        m_modals.stop();
    }

    std::set<QString> found;

private:
    QTimer m_modals;
    kit::FileOpener m_opener;
};

TEST_F(WindowTextsTest, NoWindowShowsAPlaceholderOnAStudyJustMadeOrOnTheDemo)
{
    const fs::path fresh = studies.path() / "Fresh";
    ASSERT_EQ(runConsole(studies.path(), "mkstudy", {fresh.string()}), 0);
    for (const fs::path& study : {fresh, copyDemo(DemoStudies::Computed)}) {
        SCOPED_TRACE(study.filename().string());
        openStudy(study);
        found.clear();
        notices.clear();
        walkTheMenus();
        EXPECT_TRUE(found.empty()) << QStringList(found.begin(), found.end()).join("\n").toStdString();
        closeStudy();
    }
}

} // namespace
