// The study object base: names and texts within their fields, validation, copies.

#include "RecordingHost.h"
#include "StatusCodes.h"
#include "TextUtil.h"
#include "ZbObjectData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Pins down the behaviour of ZbObjectData and its indexed subclass: how texts are trimmed, cut or
// refused, what makes an object valid, and what survives a copy, an assignment or clear(). Setters
// return 0 or a status, and an overlong name also raises a notice, which the fixture's recording
// host captures. Several flags change as a side effect of other setters, so tests first put a flag
// into the opposite or an unusual state and then look at whether it moved.
class ObjectBase : public ::testing::Test {
protected:
    RecordingHost recording;
    // Built from recording, so it must be declared after it: members are constructed in this order
    // and destroyed in reverse.
    ScopedHost scoped{recording};
};

TEST_F(ObjectBase, ConstructionDefaults)
{
    ZbObjectData object;
    EXPECT_EQ(object.getId(), -1);
    EXPECT_EQ(object.getName(), "");
    EXPECT_EQ(object.getShortName(), "");
    EXPECT_EQ(object.getDescription(), "");
    EXPECT_EQ(object.getSortOrder(), -1);
    EXPECT_EQ(object.getSortClass(), 1);
    EXPECT_EQ(object.getNewRecord(), 1);
    EXPECT_EQ(object.getDate(), "");
    // A fresh object reports itself valid although validate() would refuse it; the flag only turns
    // 0 once a check has run.
    EXPECT_EQ(object.getValidity(), 1);
    EXPECT_EQ(object.getOutOfDate(), 1);
    EXPECT_EQ(object.getMetaData(), "");
    EXPECT_EQ(object.getMetaDataCapacity(), 100u);
}

TEST_F(ObjectBase, SetNameRules)
{
    struct Case {
        std::string text;
        int rc;
        std::string name;
        int newRecord;
        int notices;
    };
    // The flag has three outcomes: 0 after a real name, 1 after a blank one, and the 7 set
    // beforehand when the name is refused. A refused name still replaces the old one with its
    // first 32 characters.
    const std::vector<Case> cases = {
        {std::string(32, 'a'), 0, std::string(32, 'a'), 0, 0},  // exactly 32: accepted
        {std::string(33, 'b'), 27, std::string(32, 'b'), 7, 1}, // 33: refused, first 32 kept
        {"   ", 0, " ", 1, 0},                                  // blanks only: single blank
        {"", 0, " ", 1, 0},
        {" \tRiver Plan  ", 0, "River Plan", 0, 0},
        {"x", 0, "x", 0, 0},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the whole loop, so it is emptied to count the notices of one
        // case alone.
        recording.clear();
        ZbObjectData object;
        object.setNewRecord(7); // shows whether the flag was touched
        EXPECT_EQ(object.setName(c.text), c.rc) << c.text;
        EXPECT_EQ(object.getName(), c.name) << c.text;
        EXPECT_EQ(object.getNewRecord(), c.newRecord) << c.text;
        EXPECT_EQ(recording.count(RecordingHost::Kind::Notice), c.notices) << c.text;
        if (c.notices) {
            EXPECT_EQ(recording.texts(RecordingHost::Kind::Notice)[0],
                      "A character string is too long for its field");
        }
    }
}

TEST_F(ObjectBase, ShortNameKeepsTheGivenLength)
{
    struct Case {
        std::string text;
        int length;
        int rc;
        std::string shortName;
    };
    // The text is cut to the given length first, and only the result is held against the limit of
    // 32. Forty characters cut to 33 are refused with 27, the same text cut to 32 passes, and five
    // characters with length 40 pass too.
    const std::vector<Case> cases = {
        {"ninechars", 4, 0, "nine"},
        {"ninechars", 0, 0, ""},
        {"ninechars", -1, 0, "n"},     // the base keeps one character for a negative length
        {"ab", 10, 0, "ab"},
        {std::string(40, 's'), 33, 27, std::string(32, 's')},
        {std::string(40, 's'), 32, 0, std::string(32, 's')},
        {"short", 40, 0, "short"},     // a long length with a short text is fine
    };
    for (const Case& c : cases) {
        ZbObjectData object;
        EXPECT_EQ(object.setShortName(c.text, c.length), c.rc) << c.text << " " << c.length;
        EXPECT_EQ(object.getShortName(), c.shortName) << c.text << " " << c.length;
    }
    // The recorder is not cleared in this loop, so the list covers all the cases: only the text
    // cut to 33 raised a notice.
    EXPECT_EQ(recording.texts(RecordingHost::Kind::Notice),
              std::vector<std::string>{"A character string is too long for the field length."});
}

TEST_F(ObjectBase, SetNamesSetsTheShortNameOnlyAfterAGoodName)
{
    ZbObjectData object;
    EXPECT_EQ(object.setNames("Levee Plan", "LevPlanX", 7), 0);
    EXPECT_EQ(object.getShortName(), "LevPlan");
    // The overlong name ends the call with 27 before the short name is reached, so "other" is
    // never stored.
    EXPECT_EQ(object.setNames(std::string(40, 'x'), "other", 5), 27);
    EXPECT_EQ(object.getShortName(), "LevPlan");
}

TEST_F(ObjectBase, DescriptionWidth)
{
    ZbObjectData object;
    EXPECT_EQ(object.setDescription(std::string(64, 'd')), 0);
    EXPECT_EQ(object.getDescription(), std::string(64, 'd'));
    // As with names, a refused description is not dropped: its first 64 characters replace the old
    // text.
    EXPECT_EQ(object.setDescription(std::string(65, 'e')), 27);
    EXPECT_EQ(object.getDescription(), std::string(64, 'e'));
    // Set to 0 to show that an empty description leaves the flag alone, whereas an empty name sets
    // it to 1.
    object.setNewRecord(0);
    EXPECT_EQ(object.setDescription(""), 0);
    EXPECT_EQ(object.getDescription(), "");
    EXPECT_EQ(object.getNewRecord(), 0); // untouched
    EXPECT_EQ(object.setDescription("  along the levee  "), 0);
    EXPECT_EQ(object.getDescription(), "along the levee");
}

TEST_F(ObjectBase, Validation)
{
    ZbObjectData object;
    EXPECT_EQ(object.validate(), kStatusRecordIncomplete); // id -1
    EXPECT_EQ(object.getValidity(), 0);

    object.setId(5);
    ASSERT_EQ(object.setName("A"), 0);
    EXPECT_EQ(object.validate(), 0);
    EXPECT_EQ(object.getValidity(), 1);

    // Setting an empty name succeeds but stores one blank, which validation then treats as no
    // name.
    ASSERT_EQ(object.setName(""), 0);
    EXPECT_EQ(object.checkValid(), kStatusRecordIncomplete); // a single blank
    ASSERT_EQ(object.setName("B"), 0);
    // Zero is refused like -1, even with a good name.
    object.setId(0);
    EXPECT_EQ(object.validateFields(), kStatusRecordIncomplete);
}

// The base validation never gives 99 in these tests, so the value shows that the override ran.
class StrictObject : public ZbObjectData {
public:
    int validate() override { return 99; }
};

TEST_F(ObjectBase, ValidateFieldsRunsTheBaseAndCheckValidTheOverride)
{
    StrictObject object;
    // Id and name satisfy the base rules, so 0 can only come from the base check and 99 only from
    // the override.
    object.setId(3);
    ASSERT_EQ(object.setName("ok"), 0);
    EXPECT_EQ(object.validateFields(), 0);
    EXPECT_EQ(object.checkValid(), 99);
}

TEST_F(ObjectBase, ClearBlanksTheName)
{
    ZbObjectData object;
    object.setId(4);
    ASSERT_EQ(object.setName("Plan"), 0);
    ASSERT_EQ(object.setShortName("P", 1), 0);
    ASSERT_EQ(object.setDate("2026-01-01"), 0);
    object.setMetaData(std::string(300, 'm'));
    // The result is not the same as a fresh object: the name is 32 blanks instead of empty, and
    // the validity flag is 0 instead of 1. The metadata buffer, grown for 300 characters, returns
    // to its starting capacity of 100.
    object.clear();
    EXPECT_EQ(object.getId(), -1);
    EXPECT_EQ(object.getName(), std::string(32, ' '));
    EXPECT_EQ(object.getShortName(), "");
    EXPECT_EQ(object.getDate(), "");
    EXPECT_EQ(object.getValidity(), 0);
    EXPECT_EQ(object.getOutOfDate(), 1);
    EXPECT_EQ(object.getNewRecord(), 1);
    EXPECT_EQ(object.getMetaData(), "");
    EXPECT_EQ(object.getMetaDataCapacity(), 100u);
}

TEST_F(ObjectBase, DateTexts)
{
    ZbObjectData object;
    // A new object already counts as valid, so the flag is lowered first to show that setDate()
    // raises it.
    object.setValidity(0);
    EXPECT_EQ(object.setDate("2026-12-13 07:49:14   \r\nmore"), 0);
    EXPECT_EQ(object.getDate(), "2026-12-13 07:49:14");
    EXPECT_EQ(object.getValidity(), 1);
    EXPECT_EQ(object.getOutOfDate(), 0);

    // An overlong date is cut to 80 characters and still returns 0, unlike a name or description,
    // which returns 27.
    ASSERT_EQ(object.setDate(std::string(100, '9')), 0);
    EXPECT_EQ(object.getDate().size(), 80u);

    ASSERT_EQ(object.setDate(std::string("ab\xe9z", 4)), 0); // stops at a byte with a negative signed value
    EXPECT_EQ(object.getDate(), "ab");

    object.setOutOfDate(1);
    const std::string stamped = object.stampDate();
    EXPECT_FALSE(stamped.empty());
    EXPECT_EQ(object.getDate(), stamped);
    EXPECT_EQ(object.getOutOfDate(), 0);
}

TEST_F(ObjectBase, AStoreDateIsTheStampOrTheDateKeptForTheStores)
{
    ZbObjectData object;
    ASSERT_EQ(object.setDate("Tue Feb 03 09:00:00 2015"), 0);
    // Without the keep flag, storing replaces the date with a new stamp.
    EXPECT_NE(object.stampStoreDate(), "Tue Feb 03 09:00:00 2015");

    ASSERT_EQ(object.setDate("Tue Feb 03 09:00:00 2015"), 0);
    object.keepDateAtStore(true);
    // Both flags are set opposite to what a stamp leaves, so the checks below prove that a kept
    // date sets them too.
    object.setValidity(0);
    object.setOutOfDate(1);
    EXPECT_EQ(object.stampStoreDate(), "Tue Feb 03 09:00:00 2015");
    // The flags a store's date gives, as a stamp gives them.
    EXPECT_EQ(object.getValidity(), 1);
    EXPECT_EQ(object.getOutOfDate(), 0);

    // A copy keeps it, an assignment keeps the target's, clear() ends it.
    const ZbObjectData copy(object);
    EXPECT_TRUE(copy.keepsDateAtStore());
    ZbObjectData target;
    target = object;
    EXPECT_FALSE(target.keepsDateAtStore());
    object.clear();
    EXPECT_FALSE(object.keepsDateAtStore());
}

TEST_F(ObjectBase, TrimmedName)
{
    ZbObjectData object;
    ASSERT_EQ(object.setName("Main"), 0);
    ZbObjectData copy(object); // padded to 32
    EXPECT_EQ(copy.getName().size(), 32u);
    // getTrimmedName() also trims the stored name, so the padded size has to be checked before
    // this call; afterwards getName() returns the short form.
    EXPECT_EQ(copy.getTrimmedName(), "Main");
    EXPECT_EQ(copy.getName(), "Main");
}

TEST_F(ObjectBase, CopyKeepsEverythingAssignmentKeepsTargetsShortNameDateAndFlags)
{
    ZbObjectData filled;
    filled.setId(12);
    ASSERT_EQ(filled.setName("Upper Reach"), 0);
    ASSERT_EQ(filled.setShortName("UpR", 3), 0);
    ASSERT_EQ(filled.setDescription("upstream of the bridge"), 0);
    filled.setSortOrder(4);
    filled.setSortClass(0);
    ASSERT_EQ(filled.setDate("2026-12-13"), 0);
    // Has to follow setDate(), which resets this flag to 0.
    filled.setOutOfDate(1);
    filled.setMetaData("meta");

    const ZbObjectData copy(filled);
    EXPECT_EQ(copy.getId(), 12);
    EXPECT_EQ(copy.getName(), padded("Upper Reach", 33));
    EXPECT_EQ(copy.getShortName(), "UpR");
    EXPECT_EQ(copy.getDescription(), "upstream of the bridge");
    EXPECT_EQ(copy.getSortOrder(), 4);
    EXPECT_EQ(copy.getSortClass(), 0);
    EXPECT_EQ(copy.getDate(), "2026-12-13");
    EXPECT_EQ(copy.getOutOfDate(), 1);
    EXPECT_EQ(copy.getMetaData(), "meta");

    // Assigning a blank object over a filled one: the short name, date and flags stay.
    ZbObjectData target(filled);
    // Assignment passes the name through setName(), so the blank object's empty name arrives as
    // one blank and marks the record as new.
    target = ZbObjectData();
    EXPECT_EQ(target.getId(), -1);
    EXPECT_EQ(target.getName(), " ");
    EXPECT_EQ(target.getNewRecord(), 1);
    EXPECT_EQ(target.getDescription(), "");
    EXPECT_EQ(target.getSortOrder(), -1);
    EXPECT_EQ(target.getSortClass(), 1);
    EXPECT_EQ(target.getShortName(), "UpR");
    EXPECT_EQ(target.getDate(), "2026-12-13");
    EXPECT_EQ(target.getOutOfDate(), 1);
    EXPECT_EQ(target.getMetaData(), "");

    ZbObjectData named;
    named = filled;
    EXPECT_EQ(named.getName(), "Upper Reach"); // trimmed through setName
    EXPECT_EQ(named.getNewRecord(), 0);
}

TEST_F(ObjectBase, MetaDataBufferGrowth)
{
    ZbObjectData object;
    object.setMetaData(std::string(150, 'm'));
    // When the text does not fit, the new capacity is its length plus 2: 150 gives 152, and 100
    // gives 102 below.
    EXPECT_EQ(object.getMetaDataCapacity(), 152u);
    EXPECT_EQ(object.getMetaData().size(), 150u);
    object.setMetaData("");
    EXPECT_GE(object.getMetaDataCapacity(), 100u);
    EXPECT_EQ(object.getMetaData(), "");
    object.setMetaData(std::string(99, 'x')); // fits in 100 with its terminator
    // The buffer does not shrink for a shorter text; the 152 from the first call remains.
    EXPECT_EQ(object.getMetaDataCapacity(), 152u);

    ZbObjectData small;
    small.setMetaData(std::string(99, 'y'));
    EXPECT_EQ(small.getMetaDataCapacity(), 100u);
    // One character more than fits: 100 plus the terminator needs 101, so the buffer grows.
    small.setMetaData(std::string(100, 'y'));
    EXPECT_EQ(small.getMetaDataCapacity(), 102u);
}

TEST_F(ObjectBase, IndexedObjectsKeepRecordAndPosition)
{
    auto entries = std::make_unique<ZbObjectDataIndexed[]>(3);
    EXPECT_EQ(entries[1].getRecordNo(), -1);
    EXPECT_EQ(entries[1].getListPosition(), -1);
    entries[1].setRecordNo(17);
    entries[1].setListPosition(2);
    ASSERT_EQ(entries[1].setName("Reach 2"), 0);
    ZbObjectDataIndexed copy(entries[1]);
    EXPECT_EQ(copy.getRecordNo(), 17);
    EXPECT_EQ(copy.getListPosition(), 2);
    // Calling through a base pointer shows that clear() is virtual; a base-only version would
    // leave 17 and 2 in place.
    ZbObjectData* asBase = &copy;
    asBase->clear(); // the override clears both
    EXPECT_EQ(copy.getRecordNo(), -1);
    EXPECT_EQ(copy.getListPosition(), -1);
    EXPECT_EQ(copy.getName(), std::string(32, ' '));
}

} // namespace
