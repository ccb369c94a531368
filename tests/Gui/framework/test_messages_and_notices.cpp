// The message facility and the host services' window body: every notice and question reaches
// the kit's notice runner with its title, buttons and placement.

#include "gui_test_support.h"

#include "KitFailure.h"

using testsupport::BoxExit;
using testsupport::GuiTest;
using testsupport::leaveMessageBox;

namespace {

// Checks how message texts are found and filled, and what notices and questions show and answer.
// The formatting tests need no window. The others build on GuiTest, whose notice runner records
// what is shown and hands back answers queued beforehand, so a question returns without a user. A
// test therefore queues its answer first, makes the call, then reads the record, and clears the
// records where it counts them anew. One test puts a real message box runner in place to check the
// keys and the close box.
TEST(MessageFormatTest, DirectivesTakeTheArgumentsInOrder)
{
    struct Case {
        const char* format;
        MessageArgs args;
        const char* text;
    };
    // Rows worth knowing: "%lf" prints six decimals, "%5s" pads on the left to five characters,
    // and a directive without an argument stays in the text as it is.
    const Case cases[] = {
        {"\"%s\" is not a year.", {"1699"}, "\"1699\" is not a year."},
        {"%d of %d", {3, 7}, "3 of 7"},
        {"index %.3f", {1.0}, "index 1.000"},
        {"%lf", {2.5}, "2.500000"},
        {"100%% done", {}, "100% done"},
        {"%5s|", {"ab"}, "   ab|"},
        {"no argument: %s", {}, "no argument: %s"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMessage(c.format, c.args), c.text) << c.format;
}

class MessagesTest : public GuiTest {};

TEST_F(MessagesTest, AMissingTagIsNoneAndAnUnregisteredFacilityFails)
{
    // The argument takes the place of the directive in the stored text. Below, an unknown tag
    // gives an empty optional, while an unknown facility throws, so callers have to handle the two
    // differently.
    EXPECT_EQ(getMessage(kMessageFacility, "BadYear", {"1699"}).value(), "\"1699\" is not a year from 1700 to 2200.");
    EXPECT_FALSE(getMessage(kMessageFacility, "NoSuchMessage").has_value());
    EXPECT_FALSE(getMessageText(kMessageFacility, "NoSuchMessage").has_value());
    // Written as try and catch so that the text of the failure can be compared; FAIL covers the
    // case where nothing is thrown.
    try {
        getMessage("NoSuchFacility", "BadYear");
        FAIL() << "an unregistered facility raised nothing";
    } catch (const kit::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Could not find the resource in the facility");
    }
}

class HostWindowsTest : public GuiTest {};

TEST_F(HostWindowsTest, NoticesAndQuestionsGoThroughTheRunnerWithTheirTitlesAndButtons)
{
    ::showNotice("The table could not be opened.");
    ::showNoticeOverMain("The study file is damaged.");
    // An ASSERT, because the lines below index two records and must not run with fewer.
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.records()[0].title, "ZEB Notice");
    EXPECT_EQ(notices.records()[0].buttons, QStringList({"Ok"}));
    EXPECT_EQ(notices.records()[0].placement, kit::Notice::Placement::OverParent);
    EXPECT_EQ(notices.records()[1].placement, kit::Notice::Placement::OnScreen);

    // showCaution: 1 for Yes, 0 for No or for closing the question otherwise.
    struct Case {
        QString answer;
        int result;
    } cases[] = {{"Ok", 1}, {"No", 0}, {"Close", 0}};
    // "Close" is not among the two buttons offered. It stands for leaving the question another way
    // and must count as 0, like "No".
    for (const Case& c : cases) {
        notices.clear();
        notices.queueAnswers({c.answer});
        EXPECT_EQ(::showCaution("Convert the study?"), c.result) << c.answer.toStdString();
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.records()[0].title, "ZEB Caution");
        EXPECT_EQ(notices.records()[0].buttons, QStringList({"Ok", "No"}));
    }
}

TEST_F(HostWindowsTest, AnswerNamesOfTheChoiceBoxes)
{
    struct Case {
        int cancel;
        int yesNo;
        QStringList buttons;
    } cases[] = {
        {0, 0, {"Ok"}}, {1, 0, {"Ok", "Cancel"}}, {0, 1, {"Ok", "No"}}, {1, 1, {"Ok", "No", "Cancel"}},
    };
    for (const Case& c : cases) {
        notices.clear();
        // No answer is queued here, and the result is "Ok" in all four combinations. What differs
        // is the row of buttons, where "No" comes before "Cancel" when both are asked for.
        EXPECT_EQ(askUser(nullptr, "ChangesLost", c.cancel, c.yesNo), "Ok");
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.records()[0].buttons, c.buttons);
    }
    notices.clear();
    notices.queueAnswers({"CANCEL"});
    // This question spells its answer "CANCEL" in capitals, unlike the "Cancel" of the boxes
    // above, so code comparing the answer has to use that spelling.
    EXPECT_EQ(askAllUses(nullptr, "Change every use?"), "CANCEL");
    EXPECT_EQ(notices.records()[0].buttons, QStringList({"AllUses", "ThisUseOnly", "CANCEL"}));
    notices.queueAnswers({"No"});
    EXPECT_EQ(askQuestion(nullptr, "Title", "Go on?"), 0);
    // The records were not cleared after the previous question, so the one wanted is the last, not
    // the first.
    EXPECT_EQ(notices.records().back().placement, kit::Notice::Placement::OnScreen);
}

// Shown in its box, the question answers Escape and the close box as its Cancel does, and Return
// keeps a change to this use; never to every use.
TEST_F(HostWindowsTest, TheAllUsesQuestionIsLeftAsCancelAndReturnAnswersThisUseOnly)
{
    kit::MessageBoxRunner shown;
    // Replaces the recording runner for this test only. It is declared after the runner it refers
    // to, so it is destroyed first and the runner is still alive when the replacement ends.
    kit::ScopedNoticeRunner scoped(shown);
    const struct {
        BoxExit exit;
        const char* answer;
    } cases[] = {{BoxExit::Escape, "CANCEL"}, {BoxExit::CloseBox, "CANCEL"}, {BoxExit::Return, "ThisUseOnly"}};
    for (const auto& c : cases) {
        // The exit is arranged before the question is asked, because askAllUses returns only once
        // its box has been left.
        leaveMessageBox(c.exit);
        EXPECT_EQ(askAllUses(nullptr, "Change every use?").toStdString(), c.answer) << static_cast<int>(c.exit);
    }
}

TEST_F(HostWindowsTest, StatusAndCancelCallsAnswerNothingWithoutTheirWindows)
{
    // An answer of 0 tells the caller that no status window took the line. The call is harmless
    // without a window and, as the count below shows, raises no notice either.
    EXPECT_EQ(::importStatusAppend("line"), 0);
    EXPECT_EQ(::exportStatusAppend("line"), 0);
    EXPECT_FALSE(::cancelRequested());
    ::progressLine("\nReach 1");
    EXPECT_EQ(notices.count(), 0);
}

} // namespace
