#pragma once
// The study windows' fixture: the main window open, a temporary folder for studies, and helpers
// that drive the study chooser and the study information window as a user would.

#include "gui_test_support.h"

#include "FileChooser.h"
#include "FileOps.h"
#include "StudyInfoConfirm.h"

#include "Process.h"
#include "StudyParameters.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>

namespace testsupport {

class StudyWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        main = dynamic_cast<MainDialog*>(kit::loadWindow("MainDialog"));
        ASSERT_NE(main, nullptr);
        main->Open();
    }

    QString at(const std::string& name) const { return QString::fromStdString((studies.path() / name).string()); }

    // Runs the command with the chooser answered: each typed name is selected and accepted in
    // turn while the chooser stays (a refused name keeps it); an empty list cancels it.
    void runWithChooser(const QString& command, const QStringList& typed)
    {
        chooserTitle.clear();
        testsupport::whenModalOf<kit::FileChooserDialog>([this, typed](kit::FileChooserDialog* dialog) {
            ASSERT_NE(dialog, nullptr) << "no chooser";
            chooserTitle = dialog->windowTitle();
            chooserReadOnly = dialog->testOption(QFileDialog::ReadOnly);
            if (typed.isEmpty()) {
                dialog->reject();
                return;
            }
            for (const QString& name : typed) {
                if (!dialog->isVisible()) break;
                testsupport::typeFileName(dialog, name);
                dialog->accept();
            }
            if (dialog->isVisible()) dialog->reject();
        });
        main->IssueCommand(command);
    }

    // Lets the posted step run the study information window modally, acting on it.
    void answerInfo(std::function<void(StudyInfoConfirm*)> act)
    {
        bool shown = false;
        testsupport::whenModalOf<StudyInfoConfirm>([&shown, act](StudyInfoConfirm* info) {
            ASSERT_NE(info, nullptr) << "no study information window";
            shown = true;
            act(info);
        });
        for (int i = 0; i < 50 && !shown; ++i) settle(10);
        EXPECT_TRUE(shown);
    }

    static void fillInfo(StudyInfoConfirm* info, const QString& name, const QString& baseYear, const QString& priceYear,
                         const QString& index)
    {
        info->FindItem<QLineEdit>("StudyName")->setText(name);
        info->FindItem<QLineEdit>("BasePriceYear")->setText(baseYear);
        info->FindItem<QLineEdit>("PriceYear")->setText(priceYear);
        info->FindItem<QLineEdit>("PriceIndex")->setText(index);
    }
    static void press(kit::Window* window, const char* button) { window->FindItem<QAbstractButton>(button)->click(); }

    // File > New Study as a user goes it: the chooser given the name in the studies' folder, the
    // study information window filled with "Creek Study", base and price year 2020 and index
    // 1.000, then OK. Answers the open study, none when it did not open.
    Study* newStudyThroughTheWindows(const std::string& name = "Creek")
    {
        runWithChooser("fileNew", {at(name)});
        answerInfo([](StudyInfoConfirm* info) {
            fillInfo(info, "Creek Study", "2020", "2020", "1.000");
            press(info, "OK");
        });
        return getStudy();
    }

    // A study made by the console programs: mkstudy, then the demo keyword file imported.
    std::filesystem::path makeDemoStudy(const std::string& name)
    {
        const std::filesystem::path study = studies.path() / name;
        const std::string bin = ZEB_PROGRAM_DIR;
        EXPECT_TRUE(zebos::runProgram(bin + "/mkstudy", {study.string()}).succeeded());
        EXPECT_TRUE(zebos::runProgram(bin + "/econload", {study.string(), "1", ZEB_DEMO_FILE,
                                                          (studies.path() / "import.out").string()})
                        .succeeded());
        return study;
    }

    QString shownFile() const { return main->FindItem<QLineEdit>("FileName")->text(); }
    QString shownTitle() const { return main->FindItem<QLineEdit>("Title")->text(); }

    MainDialog* main = nullptr;
    TempFolder studies{"zebstudies"};
    QString chooserTitle;
    bool chooserReadOnly = false;  // the last chooser offered no delete, rename or new folder
};

} // namespace testsupport
