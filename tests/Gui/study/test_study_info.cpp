// The study information window: the blank form of a new study, the stored values, the checks of
// OK and what is stored; and the trial form that no command opens.

#include "study_window_fixture.h"

#include "ClassRegistry.h"

#include "paste_routes.h"
#include "refused_writes.h"

#include <cerrno>

#include <QLabel>

using testsupport::StudyWindowTest;

namespace {

// Drives the study information window from outside: each test starts with a study just created on
// disk and the window loaded but not yet open. A test picks new or stored mode with SetNewStudy,
// calls Open, fills the fields, and calls CanClose(1) for OK, where 1 means accepted and 0
// refused. Results are then read from the study's parameters and from the recorded notices.
// SetNewStudy comes before Open in these tests, because the mode decides whether the form starts
// blank or with stored values.
class StudyInfoTest : public StudyWindowTest {
protected:
    void SetUp() override
    {
        StudyWindowTest::SetUp();
        auto* made = new Study();
        // Installed before its files are made, so getStudy() and parameters() reach this object
        // from here on.
        setStudy(made);
        const std::string folder = (studies.path() / "Creek").string();
        ASSERT_EQ(made->createAt(folder, folder + ".sty"), 0);
        // A window of another class gives null from the cast, and the fatal check below then keeps
        // the test body from running.
        info.reset(dynamic_cast<StudyInfoConfirm*>(kit::loadWindow("StudyInfo")));
        ASSERT_NE(info, nullptr);
    }
    // Looks the study up on every call, so it follows a study replaced in mid-test. It must not be
    // called while no study is set, and a reference taken from it ends with that study.
    StudyParameters& parameters() { return *getStudy()->mp_studyParameters; }
    std::unique_ptr<StudyInfoConfirm> info;
};

TEST_F(StudyInfoTest, ANewStudyShowsABlankFormWithTheDefaults)
{
    info->SetNewStudy(1);
    info->Open();
    EXPECT_EQ(info->FindItem<QLineEdit>("StudyName")->text(), "");
    EXPECT_EQ(info->FindItem<QLineEdit>("PriceYear")->text(), "");
    EXPECT_EQ(info->FindItem<QLineEdit>("PriceIndex")->text(), "1.000");
    EXPECT_EQ(info->FindItem<QComboBox>("MonetaryUnits")->currentIndex(), 1);
    EXPECT_TRUE(info->FindItem<QRadioButton>("EnglishToggle")->isChecked());
}

// A paste with nothing on the clipboard does nothing in the study notes, by Ctrl+V, Shift+Insert
// and the middle click (where the platform has a selection); text still pastes and is stored.
TEST_F(StudyInfoTest, StudyNotesPasteNothingFromAnEmptyClipboardAndTextAsBefore)
{
    info->SetNewStudy(1);
    info->Open();
    // OK refuses a form without a title or base year, so valid entries go in before the notes are
    // tried.
    fillInfo(info.get(), "Creek", "2020", "2020", "1.000");
    const QString pasted = testsupport::expectPasteRoutes(info->FindItem<QPlainTextEdit>("StudyNotes"));
    EXPECT_TRUE(pasted.startsWith("From the survey, pasted")) << pasted.toStdString();
    // The returned text serves twice: its opening words are checked above, and the whole of it
    // must equal what OK stores.
    EXPECT_EQ(info->CanClose(1), 1);
    EXPECT_EQ(parameters().getStudyNotes(), pasted.toStdString());
}

TEST_F(StudyInfoTest, OkRefusesTheFirstBadEntryAndStoresNothing)
{
    // One refused form and the notice it must give, written as a tag with an optional argument
    // after the colon. The rows fix the order of the checks: in the first all three entries are
    // bad, yet only the title is reported; in the second the base year is. A title of spaces
    // counts as empty.
    struct Case {
        const char* name;
        const char* baseYear;
        const char* priceYear;
        const char* message;
    } cases[] = {
        {"", "1699", "1699", "NeedTitle"},
        {"Creek", "1699", "2020", "BadYear:1699"},
        {"Creek", "2020", "2201", "BadYear:2201"},
        {"Creek", "", "2020", "BadYear:"},
        {"  ", "2020", "2020", "NeedTitle"},
    };
    info->SetNewStudy(1);
    info->Open();
    for (const auto& c : cases) {
        // Notices and beeps add up across rows, so both are reset for the counts of exactly one
        // below.
        notices.clear();
        kit::resetBeepCount();
        fillInfo(info.get(), c.name, c.baseYear, c.priceYear, "1.000");
        EXPECT_EQ(info->CanClose(1), 0) << c.message;
        // "BadYear:1699" splits into "BadYear" and "1699"; "NeedTitle" has no colon and gives an
        // empty argument.
        const QString tag = QString(c.message).section(':', 0, 0);
        const QString argument = QString(c.message).section(':', 1);
        ASSERT_EQ(notices.count(), 1) << c.message;
        EXPECT_EQ(notices.records()[0].text, messageText(tag, {argument})) << c.message;
        EXPECT_EQ(notices.records()[0].buttons, QStringList({"Ok"}));
        EXPECT_EQ(kit::beepCount(), 1);
        EXPECT_EQ(parameters().getStudyName(), "") << c.message;
    }
}

TEST_F(StudyInfoTest, OkStoresTheEntriesAnEmptyPriceYearTakesTheBaseYear)
{
    info->SetNewStudy(1);
    info->Open();
    // Three entries are changed on the way in: the trailing spaces of the name are dropped, the
    // empty price year becomes 2015, and the unreadable index becomes 1.0.
    fillInfo(info.get(), "Bear Creek  ", "2015", "", "abc");
    info->FindItem<QLineEdit>("StudyDescription")->setText("Levee study of the town reach");
    info->FindItem<QPlainTextEdit>("StudyNotes")->setPlainText("Structures from the 2014 survey.");
    // Chosen by position but stored as the entry's text, so reordering the list changes the value
    // expected below.
    info->FindItem<QComboBox>("MonetaryUnits")->setCurrentIndex(2);
    info->FindItem<QRadioButton>("SIToggle")->setChecked(true);
    EXPECT_EQ(info->CanClose(1), 1);
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(parameters().getStudyName(), "Bear Creek");
    EXPECT_EQ(parameters().getStudyDescription(), "Levee study of the town reach");
    EXPECT_EQ(parameters().getStudyNotes(), "Structures from the 2014 survey.");
    EXPECT_EQ(parameters().getBasePriceYear(), 2015);
    EXPECT_EQ(parameters().getPriceYear(), 2015);
    EXPECT_DOUBLE_EQ(parameters().getPriceIndex(), 1.0);  // "abc" does not read
    EXPECT_EQ(parameters().getMonetaryUnits(), "$1,000,000");
    EXPECT_EQ(parameters().getSystemUnits(), 0);

    // Stored: read back from the table by a fresh study object.
    const std::string folder = (studies.path() / "Creek").string();
    delete getStudy();
    // Clears the pointer to the deleted study until the new one is installed.
    setStudy(nullptr);
    auto* reopened = new Study();
    setStudy(reopened);
    ASSERT_EQ(reopened->openAt(folder, folder + ".sty"), 0);
    EXPECT_EQ(parameters().getStudyName(), "Bear Creek");
    info->SetNewStudy(0);
    info->Open();
    EXPECT_EQ(info->FindItem<QLineEdit>("StudyName")->text(), "Bear Creek");
    EXPECT_EQ(info->FindItem<QLineEdit>("PriceYear")->text(), "2015");
    EXPECT_EQ(info->FindItem<QLineEdit>("PriceIndex")->text(), "1.000");
    EXPECT_TRUE(info->FindItem<QRadioButton>("SIToggle")->isChecked());
    EXPECT_EQ(info->FindItem<QComboBox>("MonetaryUnits")->currentText(), "$1,000,000");
}

// The form is stored as one record: with its write refused the window says the information was
// not stored and the study keeps every value it held, in memory as in its table.
TEST_F(StudyInfoTest, OkWithTheRecordsWriteRefusedKeepsEveryValueTheStudyHeld)
{
    // The held name and index differ from the entries filled in below, so a value that slipped
    // through would show.
    ASSERT_EQ(parameters().setStudyName("Creek"), 0);
    ASSERT_EQ(parameters().setPriceIndex(1.25), 0);
    info->SetNewStudy(0);
    info->Open();
    fillInfo(info.get(), "Bear Creek", "2015", "2016", "2.000");
    info->FindItem<QLineEdit>("StudyDescription")->setText("Levee study of the town reach");
    info->FindItem<QRadioButton>("SIToggle")->setChecked(true);
    // Joins the watched values into one string, so a single comparison covers them all. A further
    // field is watched only once it is added here.
    const auto held = [this] {
        const StudyParameters& p = parameters();
        return p.getStudyName() + "|" + p.getStudyDescription() + "|" + std::to_string(p.getPriceYear()) + "|" +
               std::to_string(p.getBasePriceYear()) + "|" + std::to_string(p.getPriceIndex()) + "|" +
               std::to_string(p.getSystemUnits());
    };
    const std::string before = held();
    // A full disk, then a file-size limit: the box gives the system's reason.
    for (const char* reason : {"No space left on device", "File too large"}) {
        SCOPED_TRACE(reason);
        notices.clear();
        // The first letter picks the failure: 'N' for the full disk, otherwise the size limit.
        // Each guard lives in its own block, so it is gone before the table is read back.
        if (reason[0] == 'N') {
            const testsupport::RefusedEngineWrite refused(1, ENOSPC);
            EXPECT_EQ(info->CanClose(1), 0);
            // Shows that a write was really tried, so the 0 above does not come from a refused
            // entry.
            EXPECT_TRUE(refused.reached());
        } else {
            const testsupport::FileSizeLimit limit(0);
            ASSERT_TRUE(limit.active());
            EXPECT_EQ(info->CanClose(1), 0);
        }
        ASSERT_GE(notices.count(), 1);
        const QString text = notices.records().back().text;
        EXPECT_TRUE(text.startsWith("The study information was not stored.\n\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString("study.dbf could not be written: ") + reason)) << text.toStdString();
        // Memory is compared first, because readRecord then loads the table's values over it for
        // the second comparison.
        EXPECT_EQ(held(), before);
        ASSERT_EQ(parameters().readRecord(), 0);
        EXPECT_EQ(held(), before) << "the table";
    }

    // Stored once the disk takes it.
    EXPECT_EQ(info->CanClose(1), 1);
    EXPECT_EQ(parameters().getStudyName(), "Bear Creek");
    EXPECT_DOUBLE_EQ(parameters().getPriceIndex(), 2.0);
}

TEST_F(StudyInfoTest, AStoredUnitThatNoEntryHoldsIsShownAndKept)
{
    ASSERT_EQ(parameters().setMonetaryUnits("CHF 1,000"), 0);
    // Needed because OK refuses an empty title.
    ASSERT_EQ(parameters().setStudyName("Creek"), 0);
    info->SetNewStudy(0);
    info->Open();
    EXPECT_EQ(info->FindItem<QComboBox>("MonetaryUnits")->currentText(), "CHF 1,000");
    EXPECT_EQ(info->CanClose(1), 1);
    EXPECT_EQ(parameters().getMonetaryUnits(), "CHF 1,000");
    // The list is checked after a new Open, since the added entry has to go when the form is
    // loaded again.
    info->Close();
    // A later study with a listed unit does not keep the added entry.
    ASSERT_EQ(parameters().setMonetaryUnits("$1"), 0);
    info->Open();
    EXPECT_EQ(info->FindItem<QComboBox>("MonetaryUnits")->findText("CHF 1,000"), -1);
    EXPECT_EQ(info->FindItem<QComboBox>("MonetaryUnits")->currentText(), "$1");
}

TEST_F(StudyInfoTest, TheTrialFormShowsItsTextsWithOkAloneAndStoresNothing)
{
    ASSERT_EQ(parameters().setStudyName("Creek"), 0);
    std::unique_ptr<kit::Window> loaded(kit::loadWindow("StudyConfigReport"));
    auto* report = qobject_cast<StudyConfigReport*>(loaded.get());
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(kit::isKindOf(report, "OkConfirm"));
    EXPECT_FALSE(report->HasItem<QAbstractButton>("Cancel"));
    report->Open();
    // The study is named "Creek", so "Testing" in the name field shows that the form does not read
    // the study.
    for (const char* tag : {"StudyName", "MonetaryUnits", "StudyDescription", "BasePriceYear", "PriceYear", "PriceIndex"})
        EXPECT_EQ(report->FindItem<QLineEdit>(tag)->text(), "Testing") << tag;
    EXPECT_EQ(report->FindItem<QPlainTextEdit>("StudyNotes")->toPlainText(), "Testing");
    EXPECT_EQ(report->FindItem<QLabel>("SystemUnits")->text(), "English");
    // Its fields take no typing and are drawn as the main window's study fields are: as text on
    // the window's own colour, without the frame of a field one types into.
    const QColor window = report->palette().color(QPalette::Window);
    for (const char* tag : {"StudyName", "MonetaryUnits", "StudyDescription", "BasePriceYear", "PriceYear", "PriceIndex"}) {
        auto* field = report->FindItem<QLineEdit>(tag);
        EXPECT_TRUE(field->isReadOnly()) << tag;
        EXPECT_FALSE(field->hasFrame()) << tag;
        EXPECT_EQ(field->palette().color(QPalette::Base), window) << tag;
    }
    auto* notes = report->FindItem<QPlainTextEdit>("StudyNotes");
    EXPECT_TRUE(notes->isReadOnly());
    EXPECT_EQ(notes->frameShape(), QFrame::NoFrame);
    // A plain text edit paints its text on the viewport, so the colour is checked there.
    EXPECT_EQ(notes->viewport()->palette().color(QPalette::Base), window);
    EXPECT_EQ(report->IsModified(), 0);
    // Answers as the OK button would, so the closing itself is covered as well as the check before
    // it.
    report->Answer(kit::kAnswerOk);
    EXPECT_FALSE(report->IsOpen());
    EXPECT_EQ(parameters().getStudyName(), "Creek");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

} // namespace
