// The kept companion: made once from its resource as the class its owner needs and led by the
// owner; a tag that makes no window, or one of another class, gives an error box over the owner,
// nothing escapes, the slot stays empty and the window made by mistake is gone again.

#include "gui_test_support.h"

#include "KeptCompanion.h"
#include "ResultWindowBases.h"
#include "StatusWindows.h"

#include <QApplication>
#include <QPointer>

#include <memory>

using testsupport::GuiTest;

namespace {

class KeptCompanionTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        owner.reset(kit::loadWindow("ConversionStatus"));
    }
    // The kit windows alive now.
    static int liveWindows()
    {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            if (qobject_cast<kit::Window*>(widget)) ++count;
        return count;
    }
    std::unique_ptr<kit::Window> owner;
};

TEST_F(KeptCompanionTest, IsMadeOnceAndLedByItsOwner)
{
    RenameFunctionConfirm* kept = nullptr;
    RenameFunctionConfirm* made = keptCompanion(*owner, kept, "RenameFunctionConfirm");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(kept, made);
    EXPECT_EQ(made->GetLeader(), owner.get());
    EXPECT_EQ(made->parentWidget(), owner.get()) << "it goes with its owner";
    EXPECT_EQ(keptCompanion(*owner, kept, "RenameFunctionConfirm"), made) << "made once";
    EXPECT_EQ(notices.count(), 0);

    // A guarded slot: once the companion is gone, the next owner makes another.
    QPointer<RenameFunctionConfirm> guarded;
    RenameFunctionConfirm* first = keptCompanion(*owner, guarded, "RenameFunctionConfirm");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(guarded.data(), first);
    owner.reset(kit::loadWindow("ConversionStatus"));
    EXPECT_TRUE(guarded.isNull()) << "the companion went with its owner";
    RenameFunctionConfirm* second = keptCompanion(*owner, guarded, "RenameFunctionConfirm");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLeader(), owner.get());
}

TEST_F(KeptCompanionTest, ATagThatMakesNoWindowOfTheClassGivesAnErrorBoxAndLeavesNothing)
{
    const struct {
        const char* tag;
        QString text;
    } cases[] = {
        {"NoSuchWindow", "The window \"NoSuchWindow\" is not in the program's resources."},
        {"ConversionStatus", "The window \"ConversionStatus\" is not of the class its owner needs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        notices.clear();
        const int before = liveWindows();
        RenameFunctionConfirm* kept = nullptr;
        RenameFunctionConfirm* made = nullptr;
        EXPECT_NO_THROW(made = keptCompanion(*owner, kept, c.tag));
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(kept, nullptr);
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.records()[0].title, "ZEB Error");
        EXPECT_EQ(notices.records()[0].text, c.text);
        EXPECT_EQ(liveWindows(), before) << "the window made by mistake is gone";

        // The throwing form tells the same and leaves nothing either.
        EXPECT_THROW(loadWindowOfClass<RenameFunctionConfirm>(c.tag), kit::Failure);
        EXPECT_EQ(liveWindows(), before);
    }
}

}  // namespace
