// The conversion status window, the percent gauge and the progress window, and the error
// distribution confirm.

#include "gui_test_support.h"

#include "ResultWindowBases.h"
#include "StatusWindows.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using testsupport::GuiTest;

namespace {

// Checks the windows that report on long work and two confirm windows that hand values back.
// Status texts and percents go in through free functions that find the current window or running
// computation themselves, so the tests cover the state before, during and after it exists. A modal
// window is driven by a callback registered before RunModal, and its results are read from its
// fields afterwards. The lock count and the export cancel flag are shared outside the windows, so
// opening and closing must keep them right. Where a window deletes itself, settle comes before the
// check that it has gone.
class StatusWindowsTest : public GuiTest {};

TEST_F(StatusWindowsTest, TheConversionStatusWindowOpensAtTheFirstLineAndCountsIntoTheLock)
{
    auto* main = dynamic_cast<MainDialog*>(kit::loadWindow("MainDialog"));
    main->Open();
    QApplication::setActiveWindow(main);
    // The main window has to be active before the first message, because the count checked below
    // depends on where the focus is when the status window opens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    main->FindItem("FileName")->setFocus();
    ::conversionStatusPercent(10.0f);  // no window: nothing
    // A percent alone makes no window; the first message does that.
    EXPECT_EQ(conversionStatusWindow(), nullptr);

    ::conversionStatusMessage("ZEB Study Conversion start...");
    ConversionStatusDialog* window = conversionStatusWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpen());
    // A message is written with a line break in front, so the text begins with an empty line.
    EXPECT_EQ(window->FindItem<QPlainTextEdit>("Text")->toPlainText(), "\nZEB Study Conversion start...");
    EXPECT_TRUE(window->FindItem("Cancel")->isHidden());
    EXPECT_TRUE(window->FindItem("Calculation")->isHidden());
    EXPECT_EQ(window->FindItem<QLineEdit>("Percent")->text(), " ");
    ::conversionStatusPercent(37.4f);
    // The percent is shown without decimals, 37.4 as "37". Until the first percent arrives the
    // field holds a single space, not an empty text.
    EXPECT_EQ(window->FindItem<QLineEdit>("Percent")->text(), "37");
    ::conversionStatusMessage(QString(300, 'x').toStdString());
    // The leading line break makes field 0 empty and the first message field 1, so section 2 is
    // the long message. Of its 300 characters 256 are kept.
    EXPECT_EQ(window->FindItem<QPlainTextEdit>("Text")->toPlainText().section('\n', 2), QString(256, 'x'));

    // Kept for the comparisons below: closing must give back exactly the one count that opening
    // took, or the main window's commands would stay disabled.
    const int lockedCount = openChildCount;
    EXPECT_EQ(lockedCount, 1);  // counted in with the main window, which has the focus
    EXPECT_FALSE(main->IsCommandEnabled("fileOpen"));
    window->IssueCommand("CloseCmd");
    settle();
    EXPECT_EQ(conversionStatusWindow(), nullptr);
    EXPECT_EQ(openChildCount, lockedCount > 0 ? lockedCount - 1 : 0);
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ::conversionStatusMessage("again");
    ASSERT_NE(conversionStatusWindow(), nullptr);
    // Only the new message is there, so the second window starts empty and carries nothing over
    // from the closed one.
    EXPECT_EQ(conversionStatusWindow()->FindItem<QPlainTextEdit>("Text")->toPlainText(), "\nagain");
    EXPECT_EQ(openChildCount, lockedCount);
    // The close box releases the lock as "CloseCmd" does.
    conversionStatusWindow()->close();
    settle();
    EXPECT_EQ(conversionStatusWindow(), nullptr);
    EXPECT_EQ(openChildCount, lockedCount > 0 ? lockedCount - 1 : 0);
    EXPECT_TRUE(main->IsCommandEnabled("fileOpen"));
}

TEST(GaugeTest, ValuesTakeEffectWhenTheyPassThePercentBeforeTheCurrentOneByMoreThanTwo)
{
    // This test has no fixture, so it sees to the Qt application itself before it makes the gauge;
    // Qt widgets cannot be made without one.
    testsupport::qtApplication();
    ProgressPercentGauge gauge;
    struct Step {
        int value;
        int took;
        int shows;
    } steps[] = {{1, 0, 0}, {2, 0, 0}, {3, 1, 3}, {4, 1, 4}, {5, 0, 4}, {6, 1, 6}, {100, 1, 100}, {0, 1, 0}};
    // The order of the steps matters, since the comparison is with the percent before the current
    // one. After 3 and 4 that is 3, so 5 is only 2 away and refused, while 6 is 3 away and taken.
    // The last step shows that a fall from 100 to 0 is taken as well.
    for (const Step& step : steps) {
        EXPECT_EQ(gauge.SetPercent(step.value), step.took) << step.value;
        EXPECT_EQ(gauge.GetPercent(), step.shows) << step.value;
    }
}

TEST_F(StatusWindowsTest, TheProgressWindowTakesFractionsAndPercentsAndItsCancel)
{
    // A value below 1 is a fraction; 1.0 is 1 percent (which the gauge, at 0, takes only once it
    // passes 2), not 100.
    struct Case {
        double value;
        int shows;
    } cases[] = {{0.5, 50}, {1.0, 0}, {5.0, 5}, {100, 100}};
    for (const Case& c : cases) {
        // Each row needs a new window, as the gauge remembers its percents. In a shared one the
        // row for 1.0 would still show the 50 of the row before instead of 0.
        auto* progress = new ProgressDialog(nullptr, "Structure Inventory Table");
        progress->Open();
        EXPECT_EQ(progress->GetTitle(), "Structure Inventory Table");
        progress->SetPercent(c.value);
        EXPECT_EQ(progress->Gauge()->GetPercent(), c.shows) << c.value;
        EXPECT_EQ(progress->IsCanceled(), 0);
        // Cancel only sets a mark that the running work has to ask for; the window stays until its
        // close button is used.
        progress->FindItem<QAbstractButton>("CancelButton")->click();
        EXPECT_EQ(progress->IsCanceled(), 1);
        // The guarded pointer turns null when the window is deleted, so the check below never
        // touches a dead object. The close button brings about the deletion, and the test must not
        // delete the window itself.
        QPointer<ProgressDialog> alive(progress);
        progress->FindItem<QAbstractButton>("CloseButton")->click();
        settle();
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(StatusWindowsTest, AnErrorValueThatDoesNotReadKeepsTheWindowWithABeep)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestErrorConfirm"));
    auto* error = dynamic_cast<ErrorConfirm*>(window.get());
    ASSERT_NE(error, nullptr);
    // The fields are set before RunModal because the window fills its pages from them: type 4
    // brings up the Uniform page, with valueB in its Maximum field.
    error->type = 4;
    error->valueB = 9;
    error->valueC = 1;
    auto* pages = error->FindItem<QTabWidget>("Notebook");
    QWidget* uniform = pages->findChild<QWidget*>("Uniform");
    testsupport::whenModalOf<ErrorConfirm>([&](ErrorConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(pages->currentWidget(), uniform);
        EXPECT_EQ(uniform->findChild<QLineEdit*>("Maximum")->text(), "9");
        uniform->findChild<QLineEdit*>("Maximum")->setText("abc");
        shown->FindItem<QAbstractButton>("OK")->click();
        EXPECT_TRUE(shown->IsOpen());
        EXPECT_EQ(kit::beepCount(), 1);
        EXPECT_EQ(shown->type, 4);
        // A refused OK is not without effect: the entry that could not be read leaves valueB at
        // kUnset, while type and valueC keep their values. The old 9 is gone until a readable
        // entry is accepted.
        EXPECT_EQ(shown->valueB, ErrorConfirm::kUnset);
        EXPECT_EQ(shown->valueC, 1);
        uniform->findChild<QLineEdit*>("Maximum")->setText("12.5");
        // The second OK reads "12.5" and ends the modal run, which lets RunModal below return
        // "Ok".
        shown->FindItem<QAbstractButton>("OK")->click();
    });
    EXPECT_EQ(error->RunModal(), "Ok");
    EXPECT_EQ(error->valueB, 12.5);

    // Very small values are written with an exponent, so 1e-9 does not collapse to zero; plain
    // ones such as 0.25 get no trailing zeros.
    EXPECT_EQ(ErrorConfirm::FormatValue(1e-9), "1.000000e-09");
    EXPECT_EQ(ErrorConfirm::FormatValue(0.25), "0.25");
}

TEST_F(StatusWindowsTest, TheRenameConfirmHandsBackTheEnteredNameTrimmedToItsLength)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("RenameFunctionConfirm"));
    auto* rename = dynamic_cast<RenameFunctionConfirm*>(window.get());
    ASSERT_NE(rename, nullptr);
    rename->name = "Flow at Main St";
    rename->SetMessage("A function of this name is stored already.");
    testsupport::whenModalOf<RenameFunctionConfirm>([](RenameFunctionConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        auto* entry = shown->FindItem<QLineEdit>("Name");
        EXPECT_EQ(entry->text(), "Flow at Main St");
        // Forty characters and three spaces go in, and 35 characters come back in name, so callers
        // must expect a name shorter than what was entered.
        entry->setText(QString(40, 'x') + "   ");
        shown->FindItem<QAbstractButton>("OK")->click();
    });
    EXPECT_EQ(rename->RunModal(), "Ok");
    EXPECT_EQ(rename->name, std::string(35, 'x'));
    EXPECT_EQ(rename->FindItem<QLabel>("MessageLabel")->text(), "A function of this name is stored already.");
}

TEST_F(StatusWindowsTest, TheExportStatusWindowTakesLinesAndItsCancelUntilItOpensAgain)
{
    auto* window = dynamic_cast<ExportStatusDialog*>(kit::loadWindow("ExportStatus"));
    ASSERT_NE(window, nullptr);
    // Makes this window the one that exportStatusAppend writes to; the function takes no window
    // itself and answers 1 when the line was taken.
    setExportStatusWindow(window);
    window->Open();
    EXPECT_EQ(::exportStatusAppend("Exporting File - out.txt\n"), 1);
    EXPECT_EQ(window->FindItem<QPlainTextEdit>("Text")->toPlainText(), "Exporting File - out.txt\n");
    window->FindItem<QAbstractButton>("Cancel")->click();
    EXPECT_EQ(exportCancelFlag, 1);
    // Opening again starts a new export: it clears both the cancel flag and the old text. Without
    // the reset, a cancel from the last run would end the next one at once.
    window->Open();
    EXPECT_EQ(exportCancelFlag, 0);
    EXPECT_EQ(window->FindItem<QPlainTextEdit>("Text")->toPlainText(), "");
    // Deleting the window must also end its registration, or the append below would write through
    // a dangling pointer instead of answering 0.
    delete window;
    EXPECT_EQ(::exportStatusAppend("after"), 0);
}

} // namespace

namespace {

struct RecordedStatus : ComputationStatus {
    // Stores a copy of the text, since a string_view does not own its characters and they may be
    // gone after the call.
    void progressLine(std::string_view text) override { lines.emplace_back(text); }
    bool cancelRequested() override { return cancel; }
    std::vector<std::string> lines;
    bool cancel = false;
};

TEST_F(StatusWindowsTest, ProgressLinesAndTheCancelQueryReachTheRunningComputationOnly)
{
    RecordedStatus status;
    ::progressLine("\nbefore any run");
    EXPECT_FALSE(::cancelRequested());
    {
        // Registers the status for this block only. The status is declared outside the block, so
        // it outlives the registration.
        ScopedRunningComputation run(status);
        ::progressLine("\nduring the run");
        EXPECT_FALSE(::cancelRequested());
        status.cancel = true;
        EXPECT_TRUE(::cancelRequested());
    }
    ::progressLine("\nafter the run");
    // The cancel member is still true here, so the answer false shows that the query no longer
    // reaches the status once the run is over.
    EXPECT_FALSE(::cancelRequested());
    EXPECT_EQ(status.lines, std::vector<std::string>({"\nduring the run"}));
}

} // namespace
