// The stage-damage options: the separator switches derived from the separator text and the text
// rebuilt from them, and the options window run from the computation window (a refused count,
// Cancel, OK setting the computation options in memory until the study closes).

#include "computed_study_fixture.h"

#include "CompAggregateStageDialog.h"
#include "SdOptionsConfirm.h"

#include "EconCalcParameters.h"

#include <QCheckBox>

using namespace testsupport;

namespace {

// Two table-driven tests work on plain values: separator text turned into switches and back, and
// typed text read as a count. The window tests share a fixture that hooks a callback to the modal
// options window, fills its widgets by tag and presses its buttons. They then compare what the
// computation window holds, what the open study's parameters hold and, for OK, the bytes of
// EconParm.dbf. Order matters there: the callback is set before the command that opens the window,
// and the file is read before the options run and again before the study closes.
TEST(SdSeparators, TheSwitchesComeFromTheTextAndGiveItBack)
{
    struct Case {
        const char* what;
        std::string text;
        int tab, semicolon, comma, space, other;
        char otherCharacter;
        std::string rebuilt;
    };
    // Each kind of separator is taken once and the first character left over becomes the other
    // one. In ",," the first comma sets its switch and the second is the other character, so both
    // come back. In "|\t#" the bar is kept and the # dropped. The rebuilt order is fixed whatever
    // the input order: tab, semicolon, comma, space, other.
    const std::vector<Case> cases = {
        {"a tab", "\t", 1, 0, 0, 0, 0, 0, "\t"},
        {"a tab and a letter", "\tx", 1, 0, 0, 0, 1, 'x', "\tx"},
        {"two commas", ",,", 0, 0, 1, 0, 1, ',', ",,"},
        {"every kind, out of order", " ,;\t", 1, 1, 1, 1, 0, 0, "\t;, "},
        {"a blank", " ", 0, 0, 0, 1, 0, 0, " "},
        {"none", "", 0, 0, 0, 0, 0, 0, ""},
        {"the other character first of what is left", "|\t#", 1, 0, 0, 0, 1, '|', "\t|"},
    };
    for (const Case& c : cases) {
        SdOptionValues values;
        values.separators = c.text;
        values.DeriveSeparatorSwitches();
        EXPECT_EQ(values.separatorTab, c.tab) << c.what;
        EXPECT_EQ(values.separatorSemicolon, c.semicolon) << c.what;
        EXPECT_EQ(values.separatorComma, c.comma) << c.what;
        EXPECT_EQ(values.separatorSpace, c.space) << c.what;
        EXPECT_EQ(values.separatorOther, c.other) << c.what;
        EXPECT_EQ(values.otherCharacter, c.otherCharacter) << c.what;
        values.RebuildSeparators();
        EXPECT_EQ(values.separators, c.rebuilt) << c.what;
    }
    // The "other" switch without a character adds none.
    SdOptionValues values;
    values.separatorComma = 1;
    values.separatorOther = 1;
    values.RebuildSeparators();
    EXPECT_EQ(values.separators, ",");
}

TEST(SdCounts, AWholeNumberReadsAnythingElseIsTheKitsNumberError)
{
    struct Case {
        const char* text;
        int value;        // when read
        const char* error;  // the message tag, none when read
    };
    // Blanks around the number are accepted, but anything after the digits refuses the whole
    // entry: "12 5" is neither 12 nor 125, and "2.5" is not cut to 2.
    const std::vector<Case> cases = {
        {"250", 250, nullptr},    {" 30 ", 30, nullptr},           {"100x", 0, "ExtraTextAfterInteger"},
        {"12 5", 0, "ExtraTextAfterInteger"}, {"2.5", 0, "ExtraTextAfterInteger"}, {"", 0, "NotAnInteger"},
        {"x1", 0, "NotAnInteger"},
    };
    testsupport::qtApplication();
    for (const Case& c : cases) {
        // No case expects -1, so a call that reports no error but leaves the value unset fails.
        int value = -1;
        const QString error = integerEntryError(c.text, value);
        if (!c.error) {
            EXPECT_TRUE(error.isEmpty()) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.text;
        }
    }
}

class StageDamageOptionsTest : public ComputedStudyTest {
protected:
    // Looked up through the current study on each call, so it needs an open study and follows a
    // close and reopen. The reference lets a test change the study's own values.
    EconGlobalParameters& parameters() { return *getStudy()->getEconCalcParams()->getEconParm(); }

    // Runs the options window from the computation window and acts on it.
    void runOptions(CompAggregateStageDialog& window, std::function<void(SdOptionsConfirm*)> act)
    {
        // Without this flag a window that never opened would pass unnoticed, since the checks in
        // act would not run.
        bool acted = false;
        // Set before the command, because the modal window holds up IssueCommand until it closes.
        // The act must therefore end by closing it.
        whenModalOf<SdOptionsConfirm>([&](SdOptionsConfirm* options) {
            ASSERT_NE(options, nullptr) << "no options window";
            acted = true;
            act(options);
        });
        window.IssueCommand("SdOptions");
        EXPECT_TRUE(acted);
    }
    static void type(SdOptionsConfirm* options, const char* tag, const QString& text)
    {
        options->FindItem<QLineEdit>(tag)->setText(text);
    }
};

TEST_F(StageDamageOptionsTest, ARefusedCountKeepsTheWindowOpenAndCancelChangesNothing)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    auto* window = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(window, nullptr);
    const int simulations = parameters().getEconSdNumSim();
    EXPECT_EQ(window->GetOptionValues().numSimulations, simulations);
    runOptions(*window, [&](SdOptionsConfirm* options) {
        EXPECT_EQ(options->FindItem<QLineEdit>("NuSimulation")->text(), QString::number(simulations));
        type(options, "NuSimulation", "100x");
        // A valid entry beside the refused one, to show that nothing is taken over when one field
        // fails.
        type(options, "TraceLevel", "7");
        press(options, "OK");
        EXPECT_TRUE(options->IsOpen());
        EXPECT_EQ(notices.texts(), QStringList({"Extra text after integer."}));
        EXPECT_EQ(kit::beepCount(), 1);
        // The refused OK left the window open, so Cancel is what ends the modal run.
        press(options, "Cancel");
    });
    EXPECT_EQ(parameters().getEconSdNumSim(), simulations);
    EXPECT_NE(parameters().getEconTraceLevel(), 7);
    EXPECT_EQ(window->GetOptionValues().numSimulations, simulations);
}

TEST_F(StageDamageOptionsTest, OkSetsTheComputationOptionsInMemoryAndTheStudysCloseStoresThem)
{
    const fs::path study = openDemo(DemoStudies::Imported);
    auto* window = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(window, nullptr);
    parameters().setSeparators("\tx");
    // The separators changed while this window was open, so it is opened afresh for the options to
    // start from "\tx".
    window->Close();
    window = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    const std::string stored = readAll(study / "EconParm.dbf");
    runOptions(*window, [&](SdOptionsConfirm* options) {
        // The separator text opens as its switches and the other character.
        EXPECT_TRUE(options->FindItem<QCheckBox>("Separator_tab")->isChecked());
        EXPECT_TRUE(options->FindItem<QCheckBox>("Separator_other")->isChecked());
        EXPECT_FALSE(options->FindItem<QCheckBox>("Separator_comma")->isChecked());
        EXPECT_EQ(options->FindItem<QLineEdit>("OtherCharacter")->text(), "x");
        type(options, "NuSimulation", "250");
        type(options, "MinNumIntervals", "15");
        type(options, "MaxNumIntervals", "40");
        type(options, "TraceLevel", "2");
        options->FindItem<QCheckBox>("WriteStructDetails")->setChecked(true);
        options->FindItem<QCheckBox>("Separator_comma")->setChecked(true);
        type(options, "OtherCharacter", " ");  // a blank is no character
        press(options, "OK");
        EXPECT_FALSE(options->IsOpen());
    });
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(parameters().getEconSdNumSim(), 250);
    EXPECT_EQ(parameters().getMinSdOrds(), 15);
    EXPECT_EQ(parameters().getMaxSdOrds(), 40);
    EXPECT_EQ(parameters().getEconTraceLevel(), 2);
    EXPECT_EQ(parameters().getEconStrucDetails(), 1);
    // Tab was on from the start and comma was ticked. The other switch is still on, but its
    // character is blank, so the x goes and nothing replaces it.
    EXPECT_EQ(parameters().getSeparators(), "\t,");
    // The window does not write the parameter record; the study's close does.
    EXPECT_EQ(readAll(study / "EconParm.dbf"), stored);
    closeStudy();
    openStudy(study);
    // These values now come from the reopened study, so 250 must have been stored by the close.
    EXPECT_EQ(parameters().getEconSdNumSim(), 250);
    EXPECT_EQ(parameters().getMaxSdOrds(), 40);
    // A study read back keeps the first separator character.
    EXPECT_EQ(parameters().getSeparators(), "\t");
}

} // namespace
