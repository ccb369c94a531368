// The items: filter texts and their filters, the text item typed into, label items with the
// study's units, combo boxes filled lazily, and the record navigator.

#include "gui_test_support.h"

#include "Comboboxes.h"
#include "LabelItems.h"
#include "RecordNavigator.h"
#include "TextFilter.h"
#include "TextItem.h"
#include "WindowBases.h"

#include "Clipboard.h"
#include "KitFailure.h"
#include "StudyParameters.h"

#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QTimer>

using testsupport::GuiTest;

namespace {

// Checks the rules that text filters, entry items, unit labels, combo boxes and the record
// navigator keep. The filter tests run table rows through parseFilterSpec and applyFilter without
// a window. The item tests share a fixture that loads one window from its resource, look an item
// up by its tag, drive it through its own calls or simulated keys and mouse, and read back text,
// flags and counters. Filling of labels is checked after an opening of the window, so units are
// set before Open. The held-button test swaps in a timer that it fires by hand, which keeps real
// time out of the repeat counts.
TEST(FilterSpecTest, TypeSizeCodeAndDecimals)
{
    struct Case {
        const char* filterText;
        FilterType type;
        int maxLength;
        int decimals;
    } cases[] = {
        {"name:A:S1", FilterType::AnyText, 16, -1},   {"name:A:S25", FilterType::AnyText, 254, -1},
        {"name:A:S2x", FilterType::AnyText, 2, -1},   {"name:A:S23", FilterType::AnyText, 32, -1},
        {"name:A:S3", FilterType::AnyText, 32, -1},   {"name:A:S6", FilterType::AnyText, 64, -1},
        {"count:I:S1", FilterType::Integer, 10, -1},  {"count:I:S4", FilterType::Integer, 4, -1},
        {"value:N:S1", FilterType::Number, 11, -1},   {"value:N:S1.00", FilterType::Number, 11, 2},
        {"index:P:S1.000", FilterType::Decimal, 10, 3}, {"year:Y:S4", FilterType::Digits, 4, -1},
        {"year:Y", FilterType::Digits, -1, -1},       {"no colon", FilterType::None, -1, -1},
        {"kind:Q:S1", FilterType::None, -1, -1},      {"value:P:S1.", FilterType::Decimal, 10, -1},
        // The size code follows the first 'S' anywhere: "Study" hides it.
        {"Study:A:S3", FilterType::AnyText, -1, -1},
    };
    // In the expected values -1 stands for a limit that the text does not give: "year:Y" has no
    // size part, so maxLength is -1, and "value:P:S1." has a point without digits after it, so
    // decimals is -1. With "value:N:S1.00" the two digits after the point give decimals 2.
    for (const Case& c : cases) {
        const TextFilter filter = parseFilterSpec(c.filterText);
        EXPECT_EQ(filter.type, c.type) << c.filterText;
        EXPECT_EQ(filter.maxLength, c.maxLength) << c.filterText;
        EXPECT_EQ(filter.decimals, c.decimals) << c.filterText;
    }
}

// The range start to end is the part of the current text that the insertion replaces. A second
// point in "1.25" is refused at 0,0 but accepted over 1,2, where the old point goes away. The
// length in the verdict is how many characters of the insertion go in: S1 on type A allows 16, so
// "xyz" after 14 characters gives 2.
TEST(FilterSpecTest, InsertionsPassOrAreRefusedWithOrWithoutTheBeep)
{
    struct Case {
        const char* filterText;
        const char* current;
        int start;
        int end;
        const char* insert;
        bool accepted;
        bool beep;
        int length;
    } cases[] = {
        {"c:I:S1", "", 0, 0, "-", true, false, 1},
        {"c:I:S1", "-", 1, 1, "-", false, true, 0},
        {"c:I:S1", "12", 0, 0, "-", true, false, 1},
        {"c:I:S1", "", 0, 0, "1234567890", false, false, 0},
        {"c:I:S1", "", 0, 0, "a", false, true, 0},
        {"c:I:S1", "123456", 6, 6, "12ab", true, false, 4},       // only the first character is examined
        {"c:I:S1", "12345678", 8, 8, "12ab", true, false, 2},     // room for 2: the first two go in
        {"v:P:S1.00", "1.25", 4, 4, "7", false, true, 0},
        {"v:P:S1.00", "1.2", 3, 3, "7", true, false, 1},
        {"v:P:S1.00", "1.25", 0, 0, ".", false, true, 0},
        {"v:P:S1.00", "1.25", 1, 2, ".", true, false, 1},         // the point being replaced
        {"v:N:S1", "5", 1, 1, "-", false, true, 0},
        {"y:Y:S4", "2020", 4, 4, "1", false, true, 0},
        {"y:Y:S4", "", 0, 0, "12345", true, false, 4},            // cut to the room left
        {"y:Y:S4", "20", 2, 2, "x", false, true, 0},
        {"n:A:S1", "abcdefghijklmnop", 16, 16, "q", false, true, 0},
        {"n:A:S1", "abcdefghijklmn", 14, 14, "xyz", true, false, 2},
        {"n:A", "", 0, 0, "anything at all", true, false, 15},
    };
    for (const Case& c : cases) {
        const FilterVerdict verdict = applyFilter(parseFilterSpec(c.filterText), c.current, c.start, c.end, c.insert);
        // Acceptance and beep are compared separately because a refusal can be silent: the ten
        // digits put into an empty I:S1 field are refused with no beep.
        EXPECT_EQ(verdict.accepted, c.accepted) << c.filterText << " '" << c.current << "' + '" << c.insert << "'";
        EXPECT_EQ(verdict.beep, c.beep) << c.filterText << " '" << c.current << "' + '" << c.insert << "'";
        // The length is compared for accepted insertions only, so the 0 in the refused rows is a
        // filler and no promise about the verdict.
        if (c.accepted) {
            EXPECT_EQ(verdict.length, c.length) << c.filterText << " '" << c.insert << "'";
        }
    }
}

class ItemsTest : public GuiTest {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the base preparation has to be called by
        // hand, and before the window is loaded.
        GuiTest::SetUp();
        window.reset(kit::loadWindow("TestItems"));
    }
    // Owns the window; the item pointers that the tests get by tag are borrowed from it and must
    // not be deleted. As a fixture member it lives through TearDown and goes before the GuiTest
    // part is destroyed.
    std::unique_ptr<kit::Window> window;
};

TEST_F(ItemsTest, TypingPassesTheFilterAndMarksTheWindowModified)
{
    TextItem* count = TextItem::FromTag(window.get(), "Count");
    EXPECT_EQ(window->FindItem("Count"), count);
    window->Open();
    EXPECT_EQ(window->IsModified(), 0);
    count->setFocus();
    // Keys arrive one at a time, so each is filtered by itself: "a" is no digit and "-" does not
    // stand at the start, which gives two beeps and leaves "123".
    QTest::keyClicks(count, "12a-3");
    EXPECT_EQ(count->text(), "123");
    EXPECT_EQ(kit::beepCount(), 2);
    EXPECT_EQ(window->IsModified(), 1);
    EXPECT_DOUBLE_EQ(count->ReadNumber(), 123);

    // The flag is cleared first, since the typing above has set it and would hide whether setText
    // marks the window too.
    window->SetModified(0);
    count->setText("");  // a change by the program
    EXPECT_EQ(window->IsModified(), 0);
    // An empty field is not read as 0: ReadNumber throws, so a caller has to expect the failure
    // when nothing is entered.
    EXPECT_THROW(count->ReadNumber(), kit::Failure);

    kit::setClipboardText("45xy");
    count->paste();
    EXPECT_EQ(count->text(), "45xy");  // only a paste's first character is examined
    // The mirror of the paste above: the leading "x" is refused, and the digits behind it do not
    // save the paste, so the text stays as it was.
    kit::setClipboardText("x45");
    count->paste();
    EXPECT_EQ(count->text(), "45xy");
}

TEST_F(ItemsTest, UnitLabelsShowTheOpenStudysUnitsAndShareTheirTexts)
{
    auto* distance = LabelItem::FromTag<DistanceLabelItem>(window.get(), "Distance");
    auto* flow = LabelItem::FromTag<QLabelItem>(window.get(), "Flow");
    auto* money = LabelItem::FromTag<MonetaryLabelItem>(window.get(), "Money");
    window->Open();
    EXPECT_EQ(distance->text(), "Stage (%s)");  // no study: the title stays
    window->Close();

    auto* study = new Study();
    setStudy(study);
    struct Case {
        int units;
        const char* distance;
        const char* flow;
    } cases[] = {{1, "Stage (feet)", "Flow (cfs)"}, {0, "Stage (metres)", "Flow (cms)"}, {2, "Stage (metres)", "Flow (cms)"}};
    // Units 1 give the English texts, while 0 and 2 both give the metric ones. The window is
    // closed at the end of a pass so that the next Open comes after the change of units and fills
    // the labels anew.
    for (const Case& c : cases) {
        ASSERT_EQ(study->mp_studyParameters->setSystemUnits(c.units), 0);
        window->Open();
        EXPECT_EQ(distance->text(), c.distance);
        EXPECT_EQ(flow->text(), c.flow);
        // The template must keep its "%s" after the text has been filled. If the filled text
        // replaced it, the second row would find no place for "metres" and would still read "Stage
        // (feet)".
        EXPECT_EQ(distance->GetTemplate(), "Stage (%s)");
        window->Close();
    }
    ASSERT_EQ(study->mp_studyParameters->setMonetaryUnits("$1,000"), 0);
    window->Open();
    EXPECT_EQ(money->text(), "Damage ($1,000)");

    {
        QLabelItem other;
        // The unit texts are shared by the living QLabelItem objects and counted: the one in the
        // window and this local one make 2. When the local one goes, the count falls to 1 and the
        // texts must remain for the label still in use.
        EXPECT_EQ(QLabelItem::Units().LiveCount(), 2);
    }
    EXPECT_EQ(QLabelItem::Units().LiveCount(), 1);
    EXPECT_EQ(QLabelItem::Units().English(), "cfs");
}

TEST_F(ItemsTest, ComboBoxesRefillWhenStaleAndFindValuesExactly)
{
    auto* names = ComboboxPopdown::FromTag(window.get(), "Names");
    auto* plans = DescriptionCombobox::FromTag(window.get(), "Plans");
    EXPECT_EQ(names->EntryItem()->GetFilter().maxLength, 16);
    int refills = 0;
    // The box asks for its values through this callback instead of being filled beforehand. Calls
    // of another kind, or while the values are current, return at once; without that check the
    // list would be rebuilt on later lookups too.
    names->SetNotify([&refills](ComboboxBase& box, int kind) {
        if (kind != 0 || !box.IsStale()) return;
        ++refills;
        box.RemoveAllValues();
        box.AppendValue({"Without", 1, "No project"});
        box.AppendValue({"Levee", 7, "A levee at the town"});
        // Clearing the stale mark ends the refill. Left set, the next notification of kind 0 would
        // fill the box again and refills would pass 1.
        box.SetStale(0);
    });
    // Nothing has filled the box explicitly at this point, so the count of 2 shows that asking for
    // it already triggers the refill.
    EXPECT_EQ(names->GetValueCount(), 2);
    // The lookups return an index, not an id: id 7 belongs to the second value, so the answer is
    // 1. An unknown id or text gives -1, and the text comparison heeds case.
    EXPECT_EQ(names->FindValueById(7), 1);
    EXPECT_EQ(names->FindValueById(3), -1);
    EXPECT_EQ(names->FindValueByText("levee"), -1);
    EXPECT_EQ(names->FindValueByText("Levee"), 1);
    EXPECT_EQ(refills, 1);
    // Marking the box stale does not touch refills by itself; the selection that follows brings in
    // the new values before it looks for id 1.
    names->SetStale(1);
    names->SelectValueById(1);
    EXPECT_EQ(refills, 2);
    EXPECT_EQ(names->currentText(), "Without");
    // Index -1 means no selection, and the shown text becomes empty with it.
    names->SelectIndex(-1);
    EXPECT_EQ(names->currentText(), "");

    plans->AppendValue({"Without", 1, "No project"});
    // In a description box the text of a value is its description, so SetValueText changes that
    // field.
    plans->SetValueText(0, "The without-project condition");
    EXPECT_EQ(plans->ValueAt(0).description, "The without-project condition");
    // Cast tells the two kinds of box apart and answers null for the wrong one, so its result
    // needs a check before use.
    EXPECT_EQ(ComboboxPopdown::Cast(plans), nullptr);
    EXPECT_EQ(DescriptionCombobox::Cast(plans), plans);
}

TEST_F(ItemsTest, TheNavigatorClampsItsPositionToItsCount)
{
    RecordNavigator* navigator = RecordNavigator::FromTag(window.get(), "recordnavigate");
    struct Step {
        const char* action;
        int value;
        const char* shows;
    } steps[] = {
        {"start", 0, "0 of 0"}, {"count", 5, "1 of 5"}, {"position", 9, "5 of 5"}, {"position", 0, "1 of 5"},
        {"position", 5, "5 of 5"}, {"count", 3, "3 of 3"}, {"count", 0, "0 of 0"}, {"position", 2, "0 of 0"},
    };
    // The steps build on each other, so their order matters. Position 5 of 5 becomes 3 of 3 when
    // the count falls to 3, and count 0 forces position 0, where asking for position 2 changes
    // nothing. The "start" step calls neither setter and only reads the initial state.
    for (const Step& step : steps) {
        if (QString(step.action) == "count") navigator->SetCount(step.value);
        if (QString(step.action) == "position") navigator->SetPosition(step.value);
        EXPECT_EQ(navigator->PositionText(), step.shows) << step.action << " " << step.value;
        EXPECT_EQ(navigator->InsertButton()->text(), step.shows);
    }
    // On screen: first, previous, position, next, last.
    auto* row = navigator->layout();
    EXPECT_EQ(row->itemAt(0)->widget(), navigator->FirstButton());
    EXPECT_EQ(row->itemAt(2)->widget(), navigator->InsertButton());
    EXPECT_EQ(row->itemAt(4)->widget(), navigator->LastButton());
}

// A repeat timer the test fires itself, as the event loop would once its interval passed.
class SteppedRepeatTimer : public RepeatTimer {
public:
    // Only records the request, so no real time passes and the test can read the interval that the
    // button asked for.
    void start(int ms) override
    {
        active = true;
        interval = ms;
    }
    void setInterval(int ms) override { interval = ms; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Fires the callback only while the timer runs. A stop made during an earlier callback
    // therefore turns later calls into nothing, which the held-button test relies on.
    void elapse()
    {
        if (active && onTimeout) onTimeout();
    }

    bool active = false;
    int interval = 0;
};

TEST_F(ItemsTest, AHeldButtonRepeatsItsCommandUntilAModalWindowOpens)
{
    // The maker is in force only around FromTag, because the timers of the navigator's buttons are
    // made in that call. The empty maker afterwards takes the stepped one out again.
    setRepeatTimerMaker([] { return std::make_unique<SteppedRepeatTimer>(); });
    RecordNavigator* navigator = RecordNavigator::FromTag(window.get(), "recordnavigate");
    setRepeatTimerMaker({});
    // The cast to a reference throws std::bad_cast if the button holds another kind of timer, so
    // the test cannot go on with a real one by mistake.
    auto& repeat = dynamic_cast<SteppedRepeatTimer&>(navigator->NextButton()->Repeat());
    navigator->SetNextCommand("editNext");
    int nexts = 0;
    std::unique_ptr<kit::Window> question(kit::loadWindow("TestOkConfirm"));
    auto* confirm = dynamic_cast<kit::ConfirmWindow*>(question.get());
    window->InstallCommands({{"editNext", [&](kit::Window&) {
                                  // The third command asks a question, which takes the release.
                                  if (++nexts == 3) {
                                      // The closing of the question is arranged before RunModal,
                                      // which does not return until the question has been left;
                                      // arranged afterwards, it would come too late.
                                      testsupport::whenModal([](QWidget*) { return true; },
                                                             [](QWidget* shown) { if (shown) shown->close(); }, 2000);
                                      confirm->RunModal();
                                  }
                                  return 1;
                              }, {}}});
    window->Open();
    QTest::mousePress(navigator->NextButton(), Qt::LeftButton);
    // The first repeat comes a quarter second after the press, the next ones every hundredth.
    EXPECT_TRUE(repeat.active);
    EXPECT_EQ(repeat.interval, 250);
    EXPECT_EQ(nexts, 0);
    // The first elapse issues the first command and shortens the interval from 250 to 10. The two
    // below bring the count to 3, and the third command opens the question.
    repeat.elapse();
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(repeat.interval, 10);
    repeat.elapse();
    repeat.elapse();
    const int whenAsked = nexts;
    EXPECT_GE(whenAsked, 3);
    // Five more ticks would raise the count by five if the timer still ran. The test sends no
    // mouse release, so the stop and the raised button must come from the modal window.
    for (int tick = 0; tick < 5; ++tick) repeat.elapse();
    EXPECT_EQ(nexts, whenAsked);  // no repeat after the question
    EXPECT_FALSE(repeat.active);
    EXPECT_FALSE(navigator->NextButton()->isDown());

    // A short click issues the command once, without a repeat.
    nexts = 0;
    auto& previousRepeat = dynamic_cast<SteppedRepeatTimer&>(navigator->PreviousButton()->Repeat());
    // The previous button gets the same command, so one counter serves both halves of the test.
    navigator->SetPreviousCommand("editNext");
    QTest::mouseClick(navigator->PreviousButton(), Qt::LeftButton);
    EXPECT_FALSE(previousRepeat.active);
    // Elapsing after the click shows that the release has stopped the timer; a timer still running
    // would make nexts 2.
    previousRepeat.elapse();
    EXPECT_EQ(nexts, 1);
}

} // namespace
