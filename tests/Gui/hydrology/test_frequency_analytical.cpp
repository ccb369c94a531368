// The analytical frequency editor: its checks of the statistics and of the synthetic discharges
// against their boundaries, the message each command gives for what is missing, the function it
// hands back, a graphical function opened to change its kind; and the statistics confirms.

#include "hydrology_fixture.h"

#include "FrequencyAnalyticalDialog.h"
#include "FrequencyStatisticsConfirms.h"

#include "Messages.h"

#include <QTabWidget>

using namespace testsupport;

namespace {

// Drives the analytical editor through the function editor that opens it, so a test can read what
// a save hands back through editor. Entries are written straight into the widgets, and the
// commands then run by name.
class AnalyticalEditorTest : public HydrologyWindowTest {
protected:
    // The analytical editor of the function at Without, 2025, Creek, R1 (none: a new function).
    FrequencyAnalyticalDialog* openAnalytical()
    {
        // The member is set again at each call, so a test that loops over cases always reads the
        // editor its current row went through.
        editor = openEditor();
        // Positions 0, 0, 0 are "Without", 2025 and R1. Neither table test stores anything there,
        // so their rows start from a new function.
        chooseAll(editor, 0, 0, 0);
        editor->IssueCommand("Analytical");
        FrequencyAnalyticalDialog* analytical = editor->GetAnalyticalEditor();
        EXPECT_NE(analytical, nullptr);
        // Whatever was reported while opening is dropped, so later counts hold only what the
        // test's own commands caused.
        notices.clear();
        return analytical;
    }
    // Finds a notebook page by object name. Both the "LogIII" and the "CompSynStats" page have an
    // entry tagged "RecordLength", so entries have to be looked up within a page and not in the
    // whole window.
    static QWidget* page(FrequencyAnalyticalDialog* analytical, const char* name)
    {
        return analytical->FindItem<QTabWidget>("Notebook")->findChild<QWidget*>(name);
    }
    // The result is used unchecked by the callers, so a wrong page name or tag ends in a null
    // pointer and not in a failed expectation.
    static QLineEdit* entry(FrequencyAnalyticalDialog* analytical, const char* pageName, const char* tag)
    {
        return page(analytical, pageName)->findChild<QLineEdit*>(tag);
    }
    // Clicks the radio button inside the "Type" item, so the view changes by the same path as a
    // user's click.
    static void chooseView(FrequencyAnalyticalDialog* analytical, const char* view)
    {
        analytical->FindItem("Type")->findChild<QRadioButton*>(view)->click();
    }
    // The user's entries: set, then the window marked changed as typing marks it.
    static void enterStatistics(FrequencyAnalyticalDialog* analytical, const char* mean, const char* sd, const char* skew,
                                const char* years)
    {
        chooseView(analytical, "LogIII");
        entry(analytical, "LogIII", "Mean")->setText(mean);
        entry(analytical, "LogIII", "Standard")->setText(sd);
        entry(analytical, "LogIII", "Skew")->setText(skew);
        entry(analytical, "LogIII", "RecordLength")->setText(years);
        // QLineEdit::setText does not emit textEdited, the signal of real typing, so the changed
        // mark is set by hand. It comes last, after the view and all the entries are in place.
        analytical->SetModified(1);
    }
    static void enterDischarges(FrequencyAnalyticalDialog* analytical, const char* q50, const char* q10, const char* q1,
                                const char* years)
    {
        chooseView(analytical, "CompSynStats");
        Table* table = analytical->GetSyntheticTable();
        // Column 0 shows the probabilities, from 0.50 in row 0 to 0.01 in row 2; the discharges go
        // into column 1 of the same rows.
        table->SetCellText(0, 1, q50);
        table->SetCellText(1, 1, q10);
        table->SetCellText(2, 1, q1);
        entry(analytical, "CompSynStats", "RecordLength")->setText(years);
        analytical->SetModified(1);
    }

    // Null until openAnalytical runs. The main window keeps the editor, so the test does not
    // delete it.
    FreqFuncDialog* editor = nullptr;
};

// The entries are held as text, as typed, so a row can also give a blank or something that is not
// a number. The message is a key that messageText turns into the shown wording.
struct StatisticsCase {
    const char* mean;
    const char* sd;
    const char* skew;
    const char* years;
    const char* message;  // empty: accepted
};

// Each refused row spoils one entry of the accepted set 3, 0.2, 0, 50, so the message can only
// come from that entry. Accepted limits are tried beside refused neighbours: a mean of 7 passes
// and 7.01 does not, 10 and 1000 years pass, 9 and 1001 do not. A record length of 0 is reported
// like a blank one, while -5 is a range error.
TEST_F(AnalyticalEditorTest, TheStatisticsAreCheckedAtTheirBoundaries)
{
    const StatisticsCase cases[] = {
        {"0.0001", "0.2", "0", "50", ""},
        {"7", "0.2", "0", "50", ""},
        {"0.00009", "0.2", "0", "50", "EPFMeanRangeError"},
        {"7.01", "0.2", "0", "50", "EPFMeanRangeError"},
        {"", "0.2", "0", "50", "EPFMeanNoValueError"},
        {"3", "0", "0", "50", ""},
        {"3", "-0.1", "0", "50", "EPFStdDevRangeError"},
        {"3", "", "0", "50", "EPFStdDevNoValueError"},
        {"3", "0.2", "-9", "50", ""},
        {"3", "0.2", "9", "50", ""},
        {"3", "0.2", "9.5", "50", "EPFSkewRangeError"},
        {"3", "0.2", "x", "50", "EPFSkewNoValueError"},
        {"3", "0.2", "0", "10", ""},
        {"3", "0.2", "0", "1000", ""},
        {"3", "0.2", "0", "9", "EquivalentRecordLengthRangeError"},
        {"3", "0.2", "0", "1001", "EquivalentRecordLengthRangeError"},
        {"3", "0.2", "0", "-5", "EquivalentRecordLengthRangeError"},
        {"3", "0.2", "0", "", "SaveNoEquivValueLPIII"},
        {"3", "0.2", "0", "0", "SaveNoEquivValueLPIII"},
    };
    for (const StatisticsCase& c : cases) {
        const std::string label = std::string(c.mean) + " " + c.sd + " " + c.skew + " " + c.years;
        FrequencyAnalyticalDialog* analytical = openAnalytical();
        enterStatistics(analytical, c.mean, c.sd, c.skew, c.years);
        // The beep counter runs on across rows, so a refusal is measured as a difference from
        // here.
        const int beeps = kit::beepCount();
        analytical->IssueCommand("SaveCmd");
        if (*c.message == 0) {
            EXPECT_EQ(notices.count(), 0) << label << ": " << notices.texts().join("\n").toStdString();
            EXPECT_FALSE(analytical->IsOpen()) << label;
            // Read from the function editor after the analytical one has closed, which shows that
            // the save passed the function on.
            const FrequencyFunction* handed = editor->GetFrequencyFunction();
            // Source 1 goes with statistics typed in; the discharges test expects 2 for statistics
            // computed from discharges.
            EXPECT_EQ(handed->getStatisticsSource(), 1) << label;
            // An exact comparison of doubles: the mean has to arrive as the very value its text
            // parses to, with no rounding on the way.
            EXPECT_EQ(handed->getLogMean(), std::stod(c.mean)) << label;
            EXPECT_EQ(handed->getEquivalentRecordLength(), std::stoi(c.years)) << label;
            // Handing back only marks the form as changed; the test issues no store command.
            EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged) << label;
        } else {
            // The count must hold before records()[0] is read. A failure here ends the whole test,
            // including the rows that follow.
            ASSERT_EQ(notices.count(), 1) << label;
            EXPECT_EQ(notices.records()[0].text, messageText(c.message)) << label;
            EXPECT_EQ(notices.records()[0].buttons, QStringList({"Ok"})) << label;
            EXPECT_EQ(kit::beepCount(), beeps + 1) << label;
            EXPECT_TRUE(analytical->IsOpen()) << label;
            EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown) << label << ": nothing handed back";
        }
        // Both windows are closed so that the next row opens them afresh. After an accepted save
        // the analytical editor is already closed, yet its pointer is still used here, so this
        // relies on closing not destroying the window.
        editor->CanClose(0);
        editor->IssueCommand("fileClose");
        analytical->CanClose(0);
        analytical->Close();
    }
}

struct SyntheticCase {
    const char* q50;
    const char* q10;
    const char* q1;
    const char* years;
    const char* message;  // empty: accepted
};

// The first row is the accepted one, and each later row breaks one condition: falling discharges
// (2500 becomes 900), equal ones, a blank third discharge, a blank record length, and 9 years, one
// below the smallest accepted length.
TEST_F(AnalyticalEditorTest, TheSyntheticDischargesAreCheckedInOrder)
{
    const SyntheticCase cases[] = {
        {"1000", "2500", "5200", "40", ""},
        {"1000", "900", "2000", "40", "Analytical_Discharges_Entered_Not_Increasing"},
        // Equal discharges pass the order check; the log-Pearson computation refuses them.
        {"1000", "1000", "2000", "40", "Skew_Value_Beyond_Limit"},
        {"1000", "2000", "", "40", "SaveDischargeNoValueError"},
        {"1000", "2000", "4000", "", "SaveNoEquivValue"},
        {"1000", "2000", "4000", "9", "EquivalentRecordLengthRangeError"},
    };
    for (const SyntheticCase& c : cases) {
        const std::string label = std::string(c.q50) + " " + c.q10 + " " + c.q1 + " " + c.years;
        FrequencyAnalyticalDialog* analytical = openAnalytical();
        enterDischarges(analytical, c.q50, c.q10, c.q1, c.years);
        analytical->IssueCommand("SaveCmd");
        if (*c.message == 0) {
            EXPECT_EQ(notices.count(), 0) << label << ": " << notices.texts().join("\n").toStdString();
            const FrequencyFunction* handed = editor->GetFrequencyFunction();
            EXPECT_EQ(handed->getStatisticsSource(), 2) << label;
            // This figure and the model function below are those of the one accepted row (1000,
            // 2500, 5200, 40 years). Another accepted row would need expected values of its own.
            EXPECT_EQ(handed->getSyntheticFlow100Yr(), 5200.0) << label;
            // The statistics computed from the discharges come with the function and are shown.
            const FrequencyFunction model = syntheticFunction("model");
            EXPECT_EQ(handed->getLogMean(), model.getLogMean()) << label;
            EXPECT_EQ(handed->getSkew(), model.getSkew()) << label;
            // The computed mean is written back to the statistics page with four decimals, so it
            // is compared as formatted text and not as a number.
            EXPECT_EQ(entry(analytical, "LogIII", "Mean")->text(), QString::asprintf("%.4f", handed->getLogMean()));
        } else {
            ASSERT_EQ(notices.count(), 1) << label;
            EXPECT_EQ(notices.records()[0].text, messageText(c.message)) << label;
            EXPECT_TRUE(analytical->IsOpen()) << label;
        }
        editor->CanClose(0);
        editor->IssueCommand("fileClose");
        analytical->CanClose(0);
        analytical->Close();
    }
}

TEST_F(AnalyticalEditorTest, EachCommandTellsWhatIsMissingInItsOwnWords)
{
    // The last three fields are message keys for three situations: statistics without a record
    // length, discharges with a gap, and complete discharges without a record length.
    struct Missing {
        const char* command;
        const char* statisticsYears;  // none: the command says nothing
        const char* discharge;
        const char* syntheticYears;
    };
    const Missing table[] = {
        {"PlotButton", "PlotNoEquivValueLPIII", "PlotDischargeNoValueError", "PlotNoEquivValue"},
        {"TabulateButton", "TabulateNoEquivValueLPIII", "TabulateDischargeNoValueError", "TabulateNoEquivValue"},
        {"ComputedStatistics", nullptr, "ComputedStatisticsNoDischargeValue", "ComputedStatisticsNoEquivValue"},
    };
    // One window serves all nine situations, since none of these commands is expected to close it.
    FrequencyAnalyticalDialog* analytical = openAnalytical();
    for (const Missing& m : table) {
        enterStatistics(analytical, "3", "0.2", "0", "");
        // Cleared after the entries are made, so the comparison of the whole list below sees the
        // command's own notices and would catch a second one.
        notices.clear();
        analytical->IssueCommand(m.command);
        EXPECT_EQ(notices.texts(), m.statisticsYears ? QStringList({messageText(m.statisticsYears)}) : QStringList())
            << m.command;
        // Only the middle discharge is blank and the record length is valid, so the missing
        // discharge is the one thing to report.
        enterDischarges(analytical, "1000", "", "3000", "40");
        notices.clear();
        analytical->IssueCommand(m.command);
        EXPECT_EQ(notices.texts(), QStringList({messageText(m.discharge)})) << m.command;
        enterDischarges(analytical, "1000", "2000", "3000", "");
        notices.clear();
        analytical->IssueCommand(m.command);
        EXPECT_EQ(notices.texts(), QStringList({messageText(m.syntheticYears)})) << m.command;
    }
    // Counted after the loop: a plot or table window opened in spite of the missing value would
    // raise the number above three.
    EXPECT_EQ(kit::openWindows().size(), 3) << "main window, editor and analytical editor only";
}

TEST_F(AnalyticalEditorTest, ANewFunctionOpensOnItsDischargesAndAGraphicalOneShowsEmptyEntries)
{
    FrequencyAnalyticalDialog* analytical = openAnalytical();
    // With no function stored at the key, the discharge view comes first, with a record length of
    // 50 already filled in.
    EXPECT_EQ(analytical->GetView(), FrequencyAnalyticalDialog::kSyntheticView);
    EXPECT_EQ(analytical->GetSyntheticTable()->GetCellText(0, 0), "0.50");
    EXPECT_EQ(analytical->GetSyntheticTable()->GetCellText(2, 0), "0.01");
    EXPECT_EQ(analytical->GetSyntheticTable()->GetCellText(0, 1), "");
    EXPECT_EQ(entry(analytical, "CompSynStats", "RecordLength")->text(), "50");
    // The unit in the title follows the study's unit system, which the fixture's SetUp sets to
    // English.
    EXPECT_EQ(analytical->GetSyntheticTable()->GetColumnTitle(1), "Discharge\n(cfs)");
    EXPECT_FALSE(analytical->IsCommandEnabled("TransformButton"));
    EXPECT_FALSE(analytical->IsCommandEnabled("SaveCmd"));
    analytical->CanClose(0);
    analytical->Close();

    // Stored through the model while the function editor stays open; choosing reach position 1,
    // which is R2, then brings it into the form.
    store(graphicalFunction("Graphical one"), "Without", "2025", "R2");
    choose(editor, FunctionEditorDialog::kReachLevel, 1);
    notices.clear();
    editor->IssueCommand("Analytical");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    // The pointer from the first opening is used again, which relies on the editor reusing the
    // same analytical window. A graphical function has no statistics, so the entries must be
    // blank, not zero.
    for (const char* tag : {"Mean", "Standard", "Skew"}) EXPECT_EQ(entry(analytical, "LogIII", tag)->text(), "") << tag;
    EXPECT_EQ(analytical->GetSyntheticTable()->GetCellText(0, 1), "");
    // The record length does not depend on the kind of function, so the 30 years of the graphical
    // one carry over.
    EXPECT_EQ(entry(analytical, "LogIII", "RecordLength")->text(), "30");

    // Given statistics, it becomes analytical.
    enterStatistics(analytical, "3", "0.2", "0", "30");
    analytical->IssueCommand("SaveCmd");
    // The kind changes in the function handed back; the stored one at R2 is not looked at here.
    EXPECT_EQ(editor->GetFrequencyFunction()->getFunctionType(), FrequencyFunction::kAnalytical);
    EXPECT_TRUE(editor->AnalyticalChosen());
}

TEST_F(AnalyticalEditorTest, TheStatisticsConfirmsShowTheFunctionTheyAreGiven)
{
    FrequencyFunction synthetic = syntheticFunction("Synthetic");
    auto* statistics = dynamic_cast<FreqStatsAnalyticalConfirm*>(kit::loadWindow("FreqStatsAnalytical"));
    ASSERT_NE(statistics, nullptr);
    // Loaded directly and not through the main window, so the test owns this window and frees it
    // at the end.
    std::unique_ptr<kit::Window> owned(statistics);
    statistics->SetFunction(&synthetic);
    // The handler has to be in place before RunModal, which does not return until the window is
    // answered. The checks inside therefore run while the window is up.
    testsupport::whenModalOf<FreqStatsAnalyticalConfirm>([&synthetic](FreqStatsAnalyticalConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->FindItem<QRadioButton>("CompSynStats")->isChecked());
        EXPECT_FALSE(shown->FindItem<QRadioButton>("LPIII")->isEnabled());
        const QString mean = shown->FindItem<QLineEdit>("MeanLog")->text();
        EXPECT_EQ(mean, QString::asprintf("%.4lf", synthetic.getLogMean()));
        // The discharge shown is ten to the power of the mean logarithm, so it is derived here
        // from the function's own mean.
        EXPECT_EQ(shown->FindItem<QLineEdit>("Discharge")->text(), QString::asprintf("%.4lf", std::pow(10.0, synthetic.getLogMean())));
        EXPECT_EQ(shown->FindItem<QLineEdit>("EquivalentN")->text(), "40");
        EXPECT_TRUE(shown->FindItem<QLineEdit>("MeanLog")->isReadOnly());
        EXPECT_FALSE(shown->HasItem("Cancel")) << "one answer";
        shown->Answer(kit::kAnswerOk);
    });
    EXPECT_EQ(statistics->RunModal(), kit::kAnswerOk);

    FrequencyFunction three = statisticsFunction("Three");
    // The same window is run a second time with another function, so its entries and radio buttons
    // must follow the new one.
    statistics->SetFunction(&three);
    testsupport::whenModalOf<FreqStatsAnalyticalConfirm>([](FreqStatsAnalyticalConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->FindItem<QRadioButton>("LPIII")->isChecked());
        // statisticsFunction has a default mean of 3.0, and 10 to the power 3 is 1000.
        EXPECT_EQ(shown->FindItem<QLineEdit>("Discharge")->text(), "1000.0000");
        shown->Answer(kit::kAnswerOk);
    });
    statistics->RunModal();

    // A graphical function does not open it: the beep only.
    FrequencyFunction graphical = graphicalFunction("Graphical");
    statistics->SetFunction(&graphical);
    const int beeps = kit::beepCount();
    // No handler is set this time because no window should appear: RunModal must come back by
    // itself with the cancel answer.
    EXPECT_EQ(statistics->RunModal(), kit::kAnswerCancel);
    EXPECT_EQ(kit::beepCount(), beeps + 1);

    // The record length entry: a text that is not a whole number beeps and stays; 5 is taken.
    auto* entryConfirm = dynamic_cast<freqequivnConfirm*>(kit::loadWindow("freqequivn"));
    ASSERT_NE(entryConfirm, nullptr);
    std::unique_ptr<kit::Window> ownedEntry(entryConfirm);
    entryConfirm->SetFunction(&graphical);
    testsupport::whenModalOf<freqequivnConfirm>([](freqequivnConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        // The entry starts blank although the function already has a record length of 30.
        EXPECT_EQ(shown->FindItem<QLineEdit>("EquivalentN")->text(), "");
        shown->FindItem<QLineEdit>("EquivalentN")->setText("abc");
        const int before = kit::beepCount();
        // The refused answer leaves the window running, so the same handler can correct the text
        // and answer again.
        shown->Answer(kit::kAnswerOk);
        EXPECT_TRUE(shown->IsOpen());
        EXPECT_EQ(kit::beepCount(), before + 1);
        // 5 lies below the 10 years the analytical editor asks for, so that limit does not apply
        // in this window.
        shown->FindItem<QLineEdit>("EquivalentN")->setText("5");
        shown->Answer(kit::kAnswerOk);
    });
    EXPECT_EQ(entryConfirm->RunModal(), kit::kAnswerOk);
    // The accepted number is written into the function given by pointer, so that function must
    // outlive the run.
    EXPECT_EQ(graphical.getEquivalentRecordLength(), 5);
}

} // namespace
