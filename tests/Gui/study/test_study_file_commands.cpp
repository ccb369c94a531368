// The study file commands as a new user meets them: a new study through the chooser and its
// information, the demo study opened, the information window, deleting, replacing a study, a
// refused open, quitting, and a close the disk refuses.

#include "setup_window_fixture.h"

#include "DbfFileManager.h"
#include "ListWalk.h"
#include "NumericsFrame.h"
#include "Plan.h"
#include "OpenStudy.h"
#include "PlanList.h"
#include "Process.h"
#include "StatusCodes.h"
#include "StudyLock.h"
#include "WindowTexts.h"
#include "xbase.h"

#include "killed_at_write.h"
#include "refused_writes.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using testsupport::StudyWindowTest;

namespace {

class FileCommandsTest : public StudyWindowTest {
protected:
    // A new study through the chooser, its information given and confirmed.
    void newStudy(const QString& typed, const QString& name)
    {
        runWithChooser("fileNew", {typed});
        answerInfo([name](StudyInfoConfirm* info) {
            fillInfo(info, name, "2020", "2020", "1.000");
            press(info, "OK");
        });
    }
};

TEST_F(FileCommandsTest, ANewUsersFirstRoad)
{
    // No study: its file name, title and description are empty and the study commands disabled.
    EXPECT_EQ(shownFile(), "");
    for (const char* tag : {"fileDelete", "configurationReport", "Configure", "Hydrology", "Economics", "View", "Evaluation"})
        EXPECT_FALSE(main->IsCommandEnabled(tag)) << tag;

    // fileNew: "Creek" makes Creek.sty and the folder Creek; the information window comes up
    // for the new study, refuses an empty name, then stores.
    runWithChooser("fileNew", {at("Creek")});
    EXPECT_EQ(chooserTitle, messageText("NewStudy"));
    EXPECT_FALSE(chooserReadOnly);
    EXPECT_TRUE(fs::exists(studies.path() / "Creek.sty"));
    EXPECT_TRUE(fs::is_directory(studies.path() / "Creek"));
    answerInfo([this](StudyInfoConfirm* info) {
        EXPECT_EQ(info->FindItem<QLineEdit>("StudyName")->text(), "");
        press(info, "OK");
        EXPECT_TRUE(info->IsOpen());
        EXPECT_EQ(notices.texts(), QStringList({messageText("NeedTitle")}));
        fillInfo(info, "Creek Study", "2020", "", "1.000");
        press(info, "OK");
    });
    EXPECT_EQ(shownTitle(), "Creek Study");
    EXPECT_EQ(shownFile(), at("Creek.sty"));
    EXPECT_TRUE(main->IsCommandEnabled("configurationReport"));
    EXPECT_EQ(getStudy()->mp_studyParameters->getPriceYear(), 2020);

    // configurationReport: the kept window, modeless, on the stored values.
    notices.clear();
    main->IssueCommand("configurationReport");
    auto* info = dynamic_cast<StudyInfoConfirm*>(main->KeptWindow("StudyInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsOpen());
    EXPECT_FALSE(info->IsRunningModal());
    EXPECT_EQ(info->GetTitle(), "Creek Study - Study Information");
    EXPECT_EQ(info->FindItem<QLineEdit>("StudyName")->text(), "Creek Study");
    press(info, "Cancel");

    // fileOpen of the demo study: the study commands enabled, no notice.
    const fs::path demo = makeDemoStudy("BearCreek");
    runWithChooser("fileOpen", {QString::fromStdString(demo.string() + ".sty")});
    EXPECT_EQ(chooserTitle, messageText("OpenStudy"));
    EXPECT_TRUE(chooserReadOnly);  // it opens in a study's folder: nothing there can be deleted
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    ASSERT_NE(getStudy(), nullptr);
    EXPECT_EQ(shownFile(), QString::fromStdString(demo.string() + ".sty"));
    EXPECT_EQ(shownTitle(), QString::fromStdString(getStudy()->mp_studyParameters->getStudyName()));
    for (const char* tag : {"fileDelete", "configurationReport", "Configure", "Hydrology", "Economics", "View", "Evaluation"})
        EXPECT_TRUE(main->IsCommandEnabled(tag)) << tag;
    EXPECT_EQ(lastPlanIndex, 0);

    // fileDelete: No keeps it; Yes removes the study folder and its study file.
    notices.queueAnswers({"No"});
    main->IssueCommand("fileDelete");
    EXPECT_NE(getStudy(), nullptr);
    EXPECT_TRUE(fs::exists(demo));
    EXPECT_EQ(notices.records().back().title, messageText("DeleteStudyTitle"));
    notices.queueAnswers({"Ok"});
    main->IssueCommand("fileDelete");
    EXPECT_EQ(getStudy(), nullptr);
    EXPECT_FALSE(fs::exists(demo));
    EXPECT_FALSE(fs::exists(demo.string() + ".sty"));
    EXPECT_EQ(shownFile(), "");
    EXPECT_FALSE(main->IsCommandEnabled("fileDelete"));
    EXPECT_FALSE(main->IsCommandEnabled("Configure"));
    EXPECT_TRUE(fs::exists(studies.path() / "Creek.sty"));

    // fileQuit ends it.
    QPointer<MainDialog> alive(main);
    main->IssueCommand("fileQuit");
    settle();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(FileCommandsTest, TheNumericsFilesOfAnOpenStudyLieBesideItsStudyFile)
{
    const fs::path demo = makeDemoStudy("BearCreek");
    testsupport::TempFolder startedIn("zebstart");
    testsupport::writeFile(startedIn.path() / "zeblog.txt", "a log of another run");
    testsupport::writeFile(studies.path() / "zeblog.txt", "the study's last log");
    const fs::path before = fs::current_path();
    fs::current_path(startedIn.path());
    runWithChooser("fileOpen", {QString::fromStdString(demo.string() + ".sty")});
    fs::current_path(before);
    ASSERT_NE(getStudy(), nullptr);
    EXPECT_EQ(eadlib::numericsFolder(), studies.path());
    EXPECT_TRUE(fs::exists(startedIn.path() / "zeblog.txt"));
    EXPECT_FALSE(fs::exists(studies.path() / "zeblog.txt"));
}

TEST_F(FileCommandsTest, AStudyThatCannotBeRemovedWholeSaysWhatStays)
{
    newStudy(at("Creek"), "Creek");
    fs::create_directories(studies.path() / "Creek" / "photos");
    notices.clear();
    notices.queueAnswers({"Ok"});
    main->IssueCommand("fileDelete");
    EXPECT_EQ(getStudy(), nullptr);
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.records()[1].title, messageText("NewStudy"));
    EXPECT_TRUE(notices.records()[1].text.contains(at("Creek/photos")));
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_FALSE(fs::exists(studies.path() / "Creek.sty"));
    EXPECT_FALSE(fs::exists(studies.path() / "Creek" / "study.dbf"));
    EXPECT_FALSE(main->IsCommandEnabled("fileDelete"));
}

TEST_F(FileCommandsTest, TheDeleteQuestionNamesTheStudyOrWithoutANameItsStudyFile)
{
    const struct {
        const char* what;
        const char* file;
        const char* name;  // none: the name mkstudy gives
        QString asked;
    } cases[] = {
        {"a named study", "Creek", "Creek Study", "Creek Study"},
        {"a study mkstudy made", "Bare", nullptr, "Bare.sty"},
        {"a name of blanks", "Blank", "   ", "Blank.sty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path study = studies.path() / c.file;
        ASSERT_TRUE(zebos::runProgram(std::string(ZEB_PROGRAM_DIR) + "/mkstudy", {study.string()}).succeeded());
        runWithChooser("fileOpen", {QString::fromStdString(study.string() + ".sty")});
        ASSERT_NE(getStudy(), nullptr);
        if (c.name) {
            ASSERT_EQ(getStudy()->mp_studyParameters->setStudyName(c.name), 0);
        }
        notices.clear();
        notices.queueAnswers({"No"});
        main->IssueCommand("fileDelete");
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.records()[0].text, messageText("DeleteStudyText", {c.asked, main->GetStudyFolderPath()}));
        EXPECT_TRUE(fs::exists(study.string() + ".sty"));
    }
}

TEST_F(FileCommandsTest, CancellingTheInformationOfANewStudyClosesItAndKeepsItsFiles)
{
    runWithChooser("fileNew", {at("Creek.txt")});
    answerInfo([](StudyInfoConfirm* info) { press(info, "Cancel"); });
    EXPECT_EQ(getStudy(), nullptr);
    EXPECT_TRUE(fs::exists(studies.path() / "Creek.sty"));
    EXPECT_TRUE(fs::exists(studies.path() / "Creek" / "study.dbf"));
    EXPECT_FALSE(fs::exists(studies.path() / "Creek.txt"));
    EXPECT_FALSE(main->IsCommandEnabled("fileDelete"));
    EXPECT_EQ(lastPlanIndex, -1);
}

TEST_F(FileCommandsTest, ANewStudyOverAnExistingOneAsksOnceAndNoReturnsToTheChooser)
{
    newStudy(at("Creek"), "First");
    testsupport::writeFile(studies.path() / "Creek" / "extra.txt", "kept until replaced");
    // Replacing: the chooser's one question names the study; No keeps everything and the chooser
    // stays (then it is cancelled).
    notices.clear();
    notices.queueAnswers({"No"});
    runWithChooser("fileNew", {at("Creek")});
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices.records()[0].text.contains(at("Creek")));
    EXPECT_EQ(notices.records()[0].buttons, QStringList({"Ok", "No"}));
    EXPECT_NE(getStudy(), nullptr);
    EXPECT_EQ(shownTitle(), "First");
    EXPECT_TRUE(fs::exists(studies.path() / "Creek" / "extra.txt"));

    // Yes: the old study's files go before the new one is made.
    notices.queueAnswers({"Ok"});
    runWithChooser("fileNew", {at("Creek")});
    answerInfo([](StudyInfoConfirm* info) {
        EXPECT_EQ(info->FindItem<QLineEdit>("StudyName")->text(), "");
        fillInfo(info, "Second", "2021", "2021", "1.000");
        press(info, "OK");
    });
    EXPECT_FALSE(fs::exists(studies.path() / "Creek" / "extra.txt"));
    EXPECT_EQ(shownTitle(), "Second");

    // A name with nothing before ".sty" is refused; the chooser stays.
    notices.clear();
    runWithChooser("fileNew", {at(".sty")});
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("StudyNameEmpty"));
    EXPECT_EQ(shownTitle(), "Second");
}

TEST_F(FileCommandsTest, ARefusedOpenBringsBackTheStudyOpenBeforeOrNone)
{
    newStudy(at("Creek"), "Creek");
    const fs::path older = makeDemoStudy("Older");
    testsupport::writeFile(older.string() + ".sty", "1.700");  // an older database version

    // The user declines the conversion: the study open before comes back.
    notices.clear();
    notices.setDefaultAnswer("No");
    runWithChooser("fileOpen", {QString::fromStdString(older.string() + ".sty")});
    notices.setDefaultAnswer({});
    EXPECT_GE(notices.count(), 1);
    ASSERT_NE(getStudy(), nullptr);
    EXPECT_EQ(shownTitle(), "Creek");
    EXPECT_EQ(shownFile(), at("Creek.sty"));

    // When the study open before cannot be opened again, none is open.
    fs::remove_all(studies.path() / "Creek");
    notices.setDefaultAnswer("No");
    runWithChooser("fileOpen", {QString::fromStdString(older.string() + ".sty")});
    notices.setDefaultAnswer({});
    EXPECT_EQ(getStudy(), nullptr);
    EXPECT_EQ(shownFile(), "");
    EXPECT_FALSE(main->IsCommandEnabled("fileDelete"));
}

// A study whose "Without" plan was deleted is refused with the code's text and the line that says
// why; the study open before comes back, and the refused one is left to other programs.
TEST_F(FileCommandsTest, AStudyWithoutItsWithoutPlanIsRefusedWithTheLineThatSaysSo)
{
    newStudy(at("Creek"), "Creek");
    const fs::path bare = studies.path() / "Bare";
    ASSERT_TRUE(zebos::runProgram(std::string(ZEB_PROGRAM_DIR) + "/mkstudy", {bare.string()}).succeeded());
    {
        // The "Without" plan, the study's first, deleted as another dBASE program deletes it.
        CODE4 code;
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        DATA4* plans = d4open(&code, (bare / "Plan.dbf").c_str());
        ASSERT_NE(plans, nullptr);
        ASSERT_EQ(d4go(plans, 1), 0);
        d4delete(plans);
        ASSERT_EQ(d4close(plans), 0);
        ASSERT_EQ(code4initUndo(&code), 0);
    }
    const std::string styFile = bare.string() + ".sty";

    notices.clear();
    kit::resetBeepCount();
    runWithChooser("fileOpen", {QString::fromStdString(styFile)});
    ASSERT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(notices.records()[0].title, "ZEB Error");
    EXPECT_EQ(notices.records()[0].text,
              statusCodeMessage(kStatusUnknownPlan) + "\n\nThe study has no \"Without\" plan.\n" +
                  QString::fromStdString(styFile));
    EXPECT_EQ(kit::beepCount(), 1);
    ASSERT_NE(getStudy(), nullptr);
    EXPECT_EQ(shownTitle(), "Creek");
    EXPECT_EQ(shownFile(), at("Creek.sty"));
    StudyLock after;
    EXPECT_EQ(after.acquire(styFile, StudyLock::Use::Write), 0);
}

TEST_F(FileCommandsTest, AnOpenStudyIsHeldAgainstOtherProgramsAndAStudyInUseIsRefused)
{
    const fs::path demo = makeDemoStudy("BearCreek");
    const QString styFile = QString::fromStdString(demo.string() + ".sty");

    // Another program works on the study: it is refused with the study named, nothing opens.
    {
        StudyLock other;
        ASSERT_EQ(other.acquire(styFile.toStdString(), StudyLock::Use::Read), 0);
        notices.clear();
        runWithChooser("fileOpen", {styFile});
        EXPECT_EQ(getStudy(), nullptr);
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.records()[0].title, messageText("StudyInUseTitle"));
        EXPECT_TRUE(notices.records()[0].text.contains(styFile));
        EXPECT_EQ(kit::beepCount(), 1);
    }

    // Open in the window program, the study refuses a console program, writer or reader alike.
    runWithChooser("fileOpen", {styFile});
    ASSERT_NE(getStudy(), nullptr);
    const std::string bin = ZEB_PROGRAM_DIR;
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{bin + "/tabout", demo.string()}, std::vector<std::string>{bin + "/stagedmg", demo.string()}}) {
        const zebos::ProcessResult result = zebos::runProgram(run.front(), {run.begin() + 1, run.end()});
        EXPECT_EQ(result.outcome, zebos::ProcessResult::Outcome::Exited) << run.front();
        EXPECT_NE(result.exitCode, 0) << run.front();
    }

    // A study held by a console program cannot be replaced by a new study of its name either.
    fs::path held = studies.path() / "Held";
    makeDemoStudy("Held");
    {
        StudyLock other;
        ASSERT_EQ(other.acquire(held.string() + ".sty", StudyLock::Use::Read), 0);
        notices.clear();
        notices.queueAnswers({"Ok"});
        runWithChooser("fileNew", {at("Held")});
        EXPECT_EQ(getStudy(), nullptr);
        EXPECT_TRUE(fs::exists(held / "study.dbf"));
    }

    // Opening another study gives the first one back to other programs.
    runWithChooser("fileOpen", {QString::fromStdString(held.string() + ".sty")});
    ASSERT_NE(getStudy(), nullptr);
    StudyLock after;
    EXPECT_EQ(after.acquire(demo.string() + ".sty", StudyLock::Use::Write), 0);
}

// However the open study goes (a new study or another one in its place, deleted, the program
// quitting), a close that fails is told and the study's lock goes back to other programs.
TEST_F(FileCommandsTest, AFailedCloseIsToldOnEveryPathAndTheLockGoesBack)
{
    const std::string bin = ZEB_PROGRAM_DIR;
    const fs::path other = studies.path() / "Other";
    ASSERT_TRUE(zebos::runProgram(bin + "/mkstudy", {other.string()}).succeeded());
    const struct {
        const char* what;
        std::function<void()> path;
    } cases[] = {
        {"a new study", [this] {
             runWithChooser("fileNew", {at("Fresh")});
             answerInfo([](StudyInfoConfirm* info) { press(info, "Cancel"); });
         }},
        {"another study", [&] { runWithChooser("fileOpen", {QString::fromStdString(other.string() + ".sty")}); }},
        {"deleting it", [this] {
             notices.queueAnswers({"Ok"});
             main->IssueCommand("fileDelete");
         }},
        // Last: the main window goes with it.
        {"quitting", [this] {
             main->IssueCommand("fileQuit");
             settle();
         }},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path study = studies.path() / ("Closing" + std::to_string(++made));
        const std::string styFile = study.string() + ".sty";
        ASSERT_TRUE(zebos::runProgram(bin + "/mkstudy", {study.string()}).succeeded());
        runWithChooser("fileOpen", {QString::fromStdString(styFile)});
        ASSERT_NE(getStudy(), nullptr);
        notices.clear();
        // The database engine gone under the study: its close cannot write its tables back.
        DbfFileManager::setEngineContext(nullptr);
        c.path();
        EXPECT_EQ(notices.texts().filter("The study could not be closed completely").size(), 1)
            << notices.texts().join("\n").toStdString();
        if (fs::exists(styFile)) {
            StudyLock after;
            EXPECT_EQ(after.acquire(styFile, StudyLock::Use::Write), 0);
        } else {
            EXPECT_FALSE(programStudy().isLocked());
        }
    }
}

// A close the disk refuses is told in one box that names each file it could not write with the
// system's reason, and says what the study keeps: a table not written back is missing what it
// could not write; an index file alone behind loses nothing stored; a window's blank new record
// the disk would not let go stays, empty, until the next open takes it out.
TEST_F(FileCommandsTest, AFailedCloseNamesEachFileItCouldNotWriteAndWhatTheStudyKeeps)
{
    const fs::path demo = makeDemoStudy("Demo");
    const QString demoFile = QString::fromStdString(demo.string() + ".sty");
    const std::string planTable = (demo / "Plan.dbf").string();
    auto openPlans = [this] {
        main->IssueCommand("configurationDefinition");
        return dynamic_cast<RecordEditorDialog*>(main->KeptWindow("PlanDefinition"));
    };
    {
        SCOPED_TRACE("a table's write refused");
        runWithChooser("fileOpen", {demoFile});
        ASSERT_NE(getStudy(), nullptr);
        // A plan's description stored: the close writes Plan's index and header back.
        RecordEditorDialog* plans = openPlans();
        ASSERT_NE(plans, nullptr);
        testsupport::choose(plans->GetNameList(), "Levee");
        testsupport::typeDescription(plans, "A levee along the town");
        plans->IssueCommand("Add");
        plans->IssueCommand("fileClose");
        notices.clear();
        {
            const testsupport::EngineWritesRefusedFrom failing(1);
            EXPECT_EQ(programStudy().close(), kStatusFileError);
        }
        ASSERT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
        const QString told = notices.texts()[0];
        EXPECT_TRUE(told.startsWith("The study could not be closed completely; what it could not write is not in "
                                    "its tables:\n\nThe table " +
                                    QString::fromStdString(planTable) + " could not be written"))
            << told.toStdString();
        EXPECT_FALSE(told.contains("Nothing stored was lost")) << told.toStdString();
    }
    // Quitting under a file-size limit put on after Configure > Plans > New Plan: the window takes
    // its blank new plan out of Plan.dbf as the program quits. Opened again, the study holds the
    // plans stored before, with no word.
    const QString index = QString::fromStdString((demo / "Plan.mdx").string());
    const QString indexNote = "The index file " + index + " could not be written: File too large. The records of the "
                              "table " + QString::fromStdString(planTable) +
                              " are stored; its index is rebuilt from them when the table is next opened.";
    const struct {
        const char* what;
        bool atTheBlankRecord;  // the limit where the blank record begins, else 8000 bytes
        QString told;
    } quits[] = {
        // The delete's mark is written; the index file the pack makes, larger than the limit, is
        // refused, and so is the close's.
        {"the pack's index file refused", false,
         "The study was closed, but not all of its files could be written:\n\n" + indexNote +
             "\n\nNothing stored was lost: records deleted that a pack could not take out of their table stay in "
             "it, marked deleted, until its next pack."},
        // The delete's mark is refused, and again when the close tries it: the blank record stays
        // until the next open takes it out.
        {"the blank record's delete refused", true,
         "The study was closed, but not all of its files could be written:\n\n" + indexNote + "\n\nThe table " +
             QString::fromStdString(planTable) +
             " could not be written: File too large. The blank new record a window had added to that table for a "
             "new entry is still in it, with no name and nothing in it, until the window program next opens the "
             "study and takes it out.\n\nNothing stored was lost."},
    };
    for (const auto& quit : quits) {
        SCOPED_TRACE(quit.what);
        runWithChooser("fileOpen", {demoFile});
        ASSERT_NE(getStudy(), nullptr);
        RecordEditorDialog* plans = openPlans();
        ASSERT_NE(plans, nullptr);
        plans->IssueCommand("editInsertRecord");
        ASSERT_EQ(testsupport::records(*getStudy()->mp_planList), (std::vector<std::string>{"Without", "Levee", "<NEW>"}));
        // The blank record is the table's last, before the end-of-file mark.
        const rlim_t blankRecordAt = static_cast<rlim_t>(fs::file_size(demo / "Plan.dbf")) - 1 -
                                     static_cast<rlim_t>(d4recWidth(getStudy()->mp_planList->getTable()));
        notices.clear();
        {
            const testsupport::FileSizeLimit limit(quit.atTheBlankRecord ? blankRecordAt : 8000);
            ASSERT_TRUE(limit.active());
            main->IssueCommand("fileQuit");
            settle();
        }
        EXPECT_EQ(notices.texts(), QStringList{quit.told});
        main = dynamic_cast<MainDialog*>(kit::loadWindow("MainDialog"));
        ASSERT_NE(main, nullptr);
        main->Open();
        notices.clear();
        runWithChooser("fileOpen", {demoFile});
        ASSERT_NE(getStudy(), nullptr);
        EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
        EXPECT_EQ(testsupport::records(*getStudy()->mp_planList), (std::vector<std::string>{"Without", "Levee"}));
        programStudy().close();
    }
}

// The close takes out a blank new record an editor left in its table. Refused at any write of the
// close, or killed at any, the plans table holds the plans stored before, with the blank record or
// without it, whole: the close's box says the blank record stays exactly where it does, and the
// window program's next open takes it out.
TEST_F(FileCommandsTest, ABlankRecordTheCloseTakesOutIsGoneOrStaysWholeAtEveryWrite)
{
    const fs::path demo = makeDemoStudy("Blank");
    const fs::path pristine = studies.path() / "BlankAsMade";
    fs::copy(demo, pristine, fs::copy_options::recursive);
    const std::string sty = demo.string() + ".sty";
    const auto restore = [&] {
        fs::remove_all(demo);
        fs::copy(pristine, demo, fs::copy_options::recursive);
    };
    // The study open as the window program opens it, with the blank new plan Configure > Plans >
    // New Plan adds.
    const auto openWithBlank = [&] {
        if (programStudy().lock(sty) != 0 || programStudy().make().openAt(demo.string(), sty) != 0) return false;
        return getStudy()->mp_planList->addBlankRecord() == 0;
    };
    const std::vector<std::string> stored = {"Without", "Levee"};
    const std::vector<std::string> withBlank = {"Without", "Levee", "<NEW>"};
    // The plans the list walks (a record marked deleted is none of them), in record order.
    const auto livePlans = [] {
        std::vector<std::string> names;
        PlanList& plans = *getStudy()->mp_planList;
        static_cast<void>(plans.setOrder(-1));
        for (Plan& plan : readAllEntries<Plan>(plans))
            names.push_back(plan.getNewRecord() != 0 ? "<NEW>" : plan.getTrimmedName());
        return names;
    };
    // The plans as the next open finds them, the blank one where the close's box said it stays
    // (where a box was shown); then the window program's open takes it out.
    const auto reopened = [&](int n, std::optional<bool> toldStays) {
        SCOPED_TRACE("write " + std::to_string(n));
        ASSERT_EQ(programStudy().lock(sty), 0);
        ASSERT_EQ(programStudy().make().openAt(demo.string(), sty), 0);
        const std::vector<std::string> found = livePlans();
        EXPECT_TRUE(found == stored || found == withBlank) << testing::PrintToString(found);
        if (toldStays) {
            EXPECT_EQ(found == withBlank, *toldStays) << testing::PrintToString(found);
        }
        EXPECT_TRUE(programStudy().takeOutBlankRecords().empty());
        EXPECT_EQ(livePlans(), stored);
        notices.clear();
        programStudy().close();
        EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    };
    const int refused = testsupport::forEachRefusedWrite(
        [&] {
            restore();
            ASSERT_TRUE(openWithBlank());
            notices.clear();
        },
        [&] { return programStudy().close(); },
        [&](int n, int) { reopened(n, notices.texts().join("\n").contains("The blank new record")); }, 400, ENOSPC);
    EXPECT_GT(refused, 0);

    int round = 0;
    const int killed = testsupport::forEachKillPoint(
        [&] {
            restore();
            ++round;
        },
        [&] {
            // The count starts at the close, not at the opening of the study.
            xb::writesUntilKilled = 0;
            if (!openWithBlank()) return false;
            xb::writesUntilKilled = round;
            return programStudy().close() == 0;
        },
        [&](int n) { reopened(n, std::nullopt); }, 400);
    EXPECT_GT(killed, 0);
}

TEST_F(FileCommandsTest, KeptWindowsWithUnsavedEditsAskBeforeTheyAreDroppedOrReplaced)
{
    newStudy(at("Creek"), "Creek");
    main->IssueCommand("configurationReport");
    auto* info = dynamic_cast<StudyInfoConfirm*>(main->KeptWindow("StudyInfo"));
    ASSERT_NE(info, nullptr);
    info->FindItem<QLineEdit>("StudyName")->setFocus();
    info->FindItem<QLineEdit>("StudyName")->end(false);
    QTest::keyClicks(info->FindItem<QLineEdit>("StudyName"), " typed");
    EXPECT_EQ(info->IsModified(), 1);

    // The command again: "ChangesLost" first; Cancel keeps what was typed.
    notices.clear();
    notices.queueAnswers({"Cancel"});
    main->IssueCommand("configurationReport");
    EXPECT_EQ(notices.texts(), QStringList({messageText("ChangesLost")}));
    EXPECT_EQ(info->FindItem<QLineEdit>("StudyName")->text(), "Creek typed");

    // fileDelete and fileOpen close the window first, asking; Cancel stops the command.
    notices.queueAnswers({"Cancel"});
    main->IssueCommand("fileDelete");
    EXPECT_NE(getStudy(), nullptr);
    EXPECT_TRUE(info->IsOpen());
    notices.queueAnswers({"Cancel"});
    main->IssueCommand("fileOpen");
    EXPECT_TRUE(info->IsOpen());

    // OK drops the edits: the window closes before the study goes.
    notices.clear();
    notices.queueAnswers({"Ok", "Ok"});
    main->IssueCommand("fileDelete");
    EXPECT_FALSE(info->IsOpen());
    EXPECT_EQ(getStudy(), nullptr);
    EXPECT_EQ(notices.count(), 2);
}

} // namespace
