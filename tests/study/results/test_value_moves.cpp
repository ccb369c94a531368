// Study objects whose tables are vectors move them: the object moved into is the copy it replaces,
// base part included (the name a copy pads, the assignment that trims it and clears the new-record
// mark), for construction and for assignment alike.

#include "EADResult.h"
#include "EquivalentResults.h"
#include "Levee.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// What the base part and the tables of an object say, for comparing two objects.
struct Picture {
    int id = 0;
    std::string name;
    int newRecord = 0;
    int planId = 0;
    std::vector<double> table;
    bool operator==(const Picture&) const = default;
};

void fillBase(ZbObjectDataLook& object)
{
    object.setId(7);
    static_cast<void>(object.setName("  Reach 1"));
    object.setNewRecord(1);
    object.setPlanId(3);
}

Picture baseOf(const ZbObjectDataLook& object)
{
    return {object.getId(), object.getName(), object.getNewRecord(), object.getPlanId(), {}};
}

// The results keep their category values in a vector.
template <class Results>
Picture pictureOf(const Results& results)
{
    Picture picture = baseOf(results);
    picture.table = results.categoryValues();
    return picture;
}

template <class Results>
Results filled(Results*)
{
    Results results;
    fillBase(results);
    const int ids[] = {1, 2, 4};
    const double values[] = {250.0, 125.0, 40.0};
    if constexpr (std::is_same_v<Results, EADResult>)
        static_cast<void>(results.setEadByCategoryTable(3, ids, values));
    else
        static_cast<void>(results.setCategories(3, ids, values));
    return results;
}

Levee filled(Levee*)
{
    Levee levee;
    fillBase(levee);
    static_cast<void>(levee.setInteriorExteriorRowCount(2));
    static_cast<void>(levee.setInteriorExteriorRow(0, 100.0, 95.0));
    static_cast<void>(levee.setInteriorExteriorRow(1, 104.0, 101.0));
    return levee;
}

Picture pictureOf(const Levee& levee)
{
    Picture picture = baseOf(levee);
    const double* exterior = levee.getExteriorColumn();
    const double* interior = levee.getInteriorColumn();
    for (int row = 0; row < levee.getInteriorExteriorRowCount(); ++row) {
        picture.table.push_back(exterior[row]);
        picture.table.push_back(interior[row]);
    }
    return picture;
}

template <class Object>
class ValueMoveTest : public ::testing::Test {
protected:
    static Object source() { return filled(static_cast<Object*>(nullptr)); }
    RecordingHost host;
    ScopedHost scoped{host};
};

using MovedObjects = ::testing::Types<EADResult, EquivalentResults, Levee>;
TYPED_TEST_SUITE(ValueMoveTest, MovedObjects);

TYPED_TEST(ValueMoveTest, MoveConstructionGivesTheCopy)
{
    const TypeParam original = this->source();
    const TypeParam copied(original);
    TypeParam moving = this->source();
    const TypeParam moved(std::move(moving));
    EXPECT_FALSE(pictureOf(copied).table.empty());
    EXPECT_EQ(pictureOf(moved), pictureOf(copied));
}

TYPED_TEST(ValueMoveTest, MoveAssignmentGivesTheCopy)
{
    const TypeParam original = this->source();
    TypeParam copied;
    copied = original;
    TypeParam moved;
    TypeParam moving = this->source();
    moved = std::move(moving);
    EXPECT_FALSE(pictureOf(copied).table.empty());
    EXPECT_EQ(pictureOf(moved), pictureOf(copied));
}

}  // namespace
