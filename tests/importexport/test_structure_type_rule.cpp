// The occupancy type a structure of the structure inventory import takes from its "SD" record:
// the records of a file in turn on a table of code combinations (the study's and the file's before
// them), what the first reading does for each, then which combination the second reading gives
// each structure on the table the first left. A structure the second reading refuses changes
// nothing in the first; a direct-dollar structure takes no other structure's type; a structure
// that is not direct-dollar takes the first combination of its codes.

#include "StructureTypeRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = StructureTypeStep::Kind;

struct Combination {
    std::string name;
    std::string category;
    int direct;
    std::vector<std::string> codes;
};

ImportNameRecord recordOf(const Combination& c)
{
    ImportNameRecord record;
    static_cast<void>(record.setOccupancyName(c.name));
    static_cast<void>(record.setCategoryName(c.category));
    record.setDirectDollar(c.direct);
    for (int i = 0; i < 3; ++i) static_cast<void>(record.setText(i, c.codes[static_cast<std::size_t>(i)]));
    return record;
}

struct Data {
    const char* structure;  // the "SL" name
    const char* name;       // the "SD" name
    const char* category;
    std::vector<std::string> codes;
    bool direct;
};

struct Expected {
    Kind kind;
    int index;  // AsItIs, Changed: the combination's; -1 otherwise
    // The combination as the step leaves it (AsItIs, Changed, Added): name, category, switch.
    const char* name;
    const char* category;
    int direct;
    // What the second reading gives the structure, and the name of the combination it copies out.
    StructureTypeFound found;
    const char* foundName;
};

const std::vector<std::string> kD01 = {"D01", "C01", "O01"};
const std::vector<std::string> kS01 = {"S01", "C01", "O01"};
const std::vector<std::string> kS02 = {"S02", "C01", "O01"};
const std::vector<std::string> kD02 = {"D02", "C01", "O01"};

TEST(StructureTypeRule, EachRecordTakesTheTypeTheSecondReadingGivesItAndARefusedOneChangesNone)
{
    using F = StructureTypeFound;
    const struct {
        const char* name;
        std::vector<Combination> before;
        std::vector<Data> records;
        std::vector<Expected> expected;  // one a record
    } cases[] = {
        {"a direct-dollar structure's combination of its name and codes takes its category",
         {{"S2X", "RES", 1, kD01}},
         {{"S2", "S2X", "COM", kD01, true}},
         {{Kind::Changed, 0, "S2X", "COM", 1, F::Found, "S2X"}}},
        {"one that is not direct-dollar becomes direct-dollar",
         {{"RES1", "RES", 0, {"", "", ""}}, {"S2X", "RES", 0, kD01}},
         {{"S2", "S2X", "RES", kD01, true}},
         {{Kind::Changed, 1, "S2X", "RES", 1, F::Found, "S2X"}}},
        {"a category of another letter case changes nothing",
         {{"S2X", "res", 1, kD01}},
         {{"S2", "S2X", "RES", kD01, true}},
         {{Kind::AsItIs, 0, "S2X", "res", 1, F::Found, "S2X"}}},
        {"a combination of the codes of another name that is not direct-dollar",
         {{"DOLLARLS", "RES", 0, kD01}},
         {{"S2", "S2X", "COM", kD01, true}},
         {{Kind::LeftAlone, -1, "", "", 0, F::NotDirect, "DOLLARLS"}}},
        {"the name borne by a type of the study without codes",
         {{"COM1", "Commercial", 0, {"", "", ""}}},
         {{"COM1", "COM1", "RES", kD01, true}},
         {{Kind::LeftAlone, -1, "", "", 0, F::NoDirectType, ""}}},
        {"the name borne by a direct-dollar combination of other codes",
         {{"S2X", "RES", 1, {"D01", "C01", ""}}},
         {{"S2", "S2X", "COM", kD01, true}},
         {{Kind::LeftAlone, -1, "", "", 0, F::NoDirectType, ""}}},
        {"neither the codes nor the name: a combination of both is added",
         {{"RES1STORY", "RES", 0, kS01}},
         {{"S2", "S2X", "RES", kD01, true}},
         {{Kind::Added, -1, "S2X", "RES", 1, F::Found, "S2X"}}},
        {"the codes under a direct-dollar combination of another name only: one of the name is added",
         {{"OTHER", "RES", 1, kD01}},
         {{"S2", "S2X", "RES", kD01, true}},
         {{Kind::Added, -1, "S2X", "RES", 1, F::Found, "S2X"}}},
        {"a second structure of the name and codes takes the combination the first added",
         {},
         {{"S2", "S2X", "RES", kD01, true}, {"S3", "S2X", "COM", kD01, true}},
         {{Kind::Added, -1, "S2X", "RES", 1, F::Found, "S2X"}, {Kind::Changed, 0, "S2X", "COM", 1, F::Found, "S2X"}}},
        {"a structure that is not direct-dollar takes the first combination of its codes, whatever its name",
         {{"DA", "RES", 0, kS02}, {"DB", "RES", 0, kS02}},
         {{"Q2", "Q2", "COM", kS02, false}},
         {{Kind::Changed, 0, "DA", "COM", 0, F::Found, "DA"}}},
        {"and makes a direct-dollar one of its codes a percentage one",
         {{"X", "RES", 1, kS02}},
         {{"Q2", "Q2", "RES", kS02, false}},
         {{Kind::Changed, 0, "X", "RES", 0, F::Found, "X"}}},
        // (Each code padded to three: the type stored drops the last blank.)
        {"codes without a combination name the one added",
         {},
         {{"X1", "X1", "RES", {"S1", "C1", "O1"}, false}},
         {{Kind::Added, -1, "S1 _C1 _O1 ", "RES", 0, F::Found, "S1 _C1 _O1 "}}},
        {"the file's OC type DA, a structure of other codes, and a direct-dollar one naming DA",
         {{"DA", "RES", 0, kS02}},
         {{"Q1", "Q1", "RES", kS01, false}, {"Q2", "Q2", "RES", kS02, false}, {"Q3", "DA", "RES", kD01, true}},
         {{Kind::Added, -1, "S01_C01_O01", "RES", 0, F::Found, "S01_C01_O01"},
          {Kind::AsItIs, 0, "DA", "RES", 0, F::Found, "DA"},
          {Kind::LeftAlone, -1, "", "", 0, F::NoDirectType, ""}}},
        {"a percentage structure's combination a later direct-dollar one names: the first is refused",
         {},
         {{"Q1", "Q1", "RES", kD02, false}, {"Q4", "D02_C01_O01", "COM", kD02, true}},
         {{Kind::Added, -1, "D02_C01_O01", "RES", 0, F::OnlyDirect, "D02_C01_O01"},
          {Kind::Changed, 0, "D02_C01_O01", "COM", 1, F::Found, "D02_C01_O01"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.records.size(), c.expected.size());
        ImportNameTable names;
        for (const Combination& combination : c.before) names.append(recordOf(combination));
        std::vector<StructureTypeData> data;
        for (const Data& d : c.records) {
            StructureTypeData typed;
            typed.structureName = d.structure;
            typed.dataName = d.name;
            typed.category = d.category;
            for (int i = 0; i < 3; ++i) typed.codes[i] = d.codes[static_cast<std::size_t>(i)];
            typed.direct = d.direct;
            data.push_back(typed);
        }
        // The first reading, record by record, as the import applies each step.
        for (std::size_t r = 0; r < data.size(); ++r) {
            SCOPED_TRACE(std::string("first reading of ") + c.records[r].structure);
            const Expected& expected = c.expected[r];
            const int count = names.getCount();
            const StructureTypeStep step = structureTypeStep(names, data[r]);
            EXPECT_EQ(step.kind, expected.kind);
            EXPECT_EQ(names.getCount(), count);
            if (step.kind == Kind::AsItIs || step.kind == Kind::Changed) {
                EXPECT_EQ(step.index, expected.index);
            }
            if (step.kind != Kind::LeftAlone) {
                EXPECT_EQ(step.record.getOccupancyName(), expected.name);
                EXPECT_EQ(step.record.getCategoryName(), expected.category);
                EXPECT_EQ(step.record.getDirectDollar(), expected.direct);
            }
            if (step.kind == Kind::Added) {
                EXPECT_EQ(step.record.getId(), -1);
                names.append(step.record);
            } else if (step.kind == Kind::Changed) {
                names.setCurrentIndex(step.index);
                names.replaceCurrent(step.record);
            }
        }
        // A refused structure left the combinations the study and the file had as they were.
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            bool changed = false;
            for (std::size_t r = 0; r < data.size(); ++r)
                changed = changed || (c.expected[r].kind == Kind::Changed && c.expected[r].index == static_cast<int>(i));
            if (changed) continue;
            ImportNameRecord record;
            names.setCurrentIndex(static_cast<int>(i));
            ASSERT_TRUE(names.getCurrent(record));
            EXPECT_EQ(record.getOccupancyName(), c.before[i].name) << i;
            EXPECT_EQ(record.getCategoryName(), c.before[i].category) << i;
            EXPECT_EQ(record.getDirectDollar(), c.before[i].direct) << i;
        }
        // The second reading, on the table the first left.
        for (std::size_t r = 0; r < data.size(); ++r) {
            SCOPED_TRACE(std::string("second reading of ") + c.records[r].structure);
            ImportNameRecord found;
            EXPECT_EQ(structureTypeOf(names, data[r], found), c.expected[r].found);
            EXPECT_EQ(found.getOccupancyName(), c.expected[r].foundName);
        }
    }
}

}  // namespace
