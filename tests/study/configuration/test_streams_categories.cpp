// Streams and damage categories: deleting a stream with what depends on it, price factors,
// the category id array in name order, short names.

#include "assignment_fixture.h"

using namespace assigntest;

namespace {

class StreamCategoryTest : public StudyFixture {};

// Compared whole with the caution's text, so the double spaces inside it have to match the asking
// code exactly.
constexpr const char* kAskStream =
    "One or more damage reaches, structures,  or functions are assigned to this stream.  These will also be "
    "deleted.  Continue?";

}  // namespace

TEST_F(StreamCategoryTest, StreamWithNothingOnItGoesWithoutAQuestion)
{
    addManager(AssignKind::FreqFunc);
    const int stream = addStream("Dry Run");
    // deleteCurrent takes no id: it works on the record that seekId has just made current, so each
    // deletion is preceded by a seek.
    ASSERT_EQ(streams->seekId(stream), 0);
    EXPECT_EQ(streams->deleteCurrent(), 0);
    EXPECT_EQ(host.count(RecordingHost::Kind::Caution), 0);
    EXPECT_EQ(streams->findIdByName("Dry Run"), -1);
}

TEST_F(StreamCategoryTest, DeletingAStreamTakesItsReachesStructuresAndAssignments)
{
    TestAssignManager& freq = addManager(AssignKind::FreqFunc);
    TestAssignManager& profiles = addManager(AssignKind::Wsp);
    TestAssignManager& stageDamage = addManager(AssignKind::AggDamgFunc);
    const int plan = addPlan("Without");
    const int year = addYear(2010);
    const int main = addStream("Main");
    const int other = addStream("Other");
    const int upper = addReach("Upper", main);
    const int lower = addReach("Lower", main, 10, 15, 20);
    // Same reach name as on the main stream, so a deletion that went by reach name instead of
    // stream id would be caught by the checks at the end.
    const int otherReach = addReach("Lower", other);
    const int category = addCategory("Residential");
    // The structures exist here only as a count in the links object. Their deletion is read back
    // from deletedStructureStreams.
    links.streamsWithStructures[main] = 1;

    // A reach or category of -1 means the key has none, as for the profiles, which are assigned to
    // a stream alone. The name is checked with EXPECT_EQ because ASSERT_EQ returns without a value
    // and cannot be used in a lambda that returns one.
    auto assign = [&](TestAssignManager& m, const char* name, int stream, int reach, int cat = -1) {
        ZbObjectDataLook object;
        EXPECT_EQ(object.setName(name), 0);
        return m.assignAtKey(object, plan, year, stream, reach, cat);
    };
    ASSERT_EQ(assign(freq, "Upper flow", main, upper), 0);
    ASSERT_EQ(assign(freq, "Lower flow", main, lower), 0);
    ASSERT_EQ(assign(freq, "Other flow", other, otherReach), 0);
    ASSERT_EQ(assign(profiles, "Main profiles", main, -1), 0);
    ASSERT_EQ(assign(stageDamage, "Lower damage", main, lower, category), 0);

    // The order matters because both cases use the same tables. Answer 0 has to leave everything
    // in place, or the second pass would have nothing to delete; answer 1 then removes it all.
    // Swapped, the refusal would find no stream to ask about.
    struct Case {
        int answer;
        int result;
        bool streamLeft;
    } cases[] = {{0, kStatusReferenced, true}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Drops the caution and any answer left from the previous pass, so that exactly one
        // question is compared below.
        host.clear();
        host.queueAnswers({c.answer});
        ASSERT_EQ(streams->seekId(main), 0);
        EXPECT_EQ(streams->deleteCurrent(), c.result);
        EXPECT_EQ(host.texts(RecordingHost::Kind::Caution), (std::vector<std::string>{kAskStream}));
        EXPECT_EQ(streams->findIdByName("Main") == main, c.streamLeft);
        for (TestAssignManager* m : {&freq, &profiles, &stageDamage}) {
            int naming = 0;
            // Column 2 of a lookup row is the stream id and column 3 the reach id. Each match adds
            // 1: before the deletion freq has two rows naming the main stream, the other two
            // managers one each.
            for (const auto& row : lookupRecords(*m)) naming += row[2] == main;
            EXPECT_EQ(naming > 0, c.streamLeft);
        }
        DamageReach reach;
        EXPECT_EQ(reaches->readById(upper, reach) == 0, c.streamLeft);
        EXPECT_EQ(reaches->readById(lower, reach) == 0, c.streamLeft);
        // Stays empty after the refusal, so the structures are not touched before the question has
        // been answered.
        EXPECT_EQ(links.deletedStructureStreams.empty(), c.streamLeft);
    }
    // The other stream keeps its reach and its assignment.
    DamageReach reach;
    EXPECT_EQ(reaches->readById(otherReach, reach), 0);
    EXPECT_EQ(reach.getStreamId(), other);
    // Of the three flow assignments the two on the main stream are gone, which leaves the one at
    // the other stream's reach.
    ASSERT_EQ(lookupRecords(freq).size(), 1u);
    EXPECT_EQ(lookupRecords(freq)[0][3], otherReach);
    EXPECT_EQ(lookupRecords(profiles).size(), 0u);
    EXPECT_EQ(lookupRecords(stageDamage).size(), 0u);
}

TEST_F(StreamCategoryTest, EffectivePriceFactor)
{
    // A factor of -901.0 gives way to the study's price index, and if that is -901.0 too the
    // result is 1.0. The third case shows that an index a hair away from -901.0 still counts as
    // such, so a plain equality test would not do. A factor of 0.0 is a real value: it yields 0.0
    // and not the index of 1.25.
    struct Case {
        double factor;
        double priceIndex;
        double effective;
    } cases[] = {
        {-901.0, 1.25, 1.25},
        {-901.0, -901.0, 1.0},
        {-901.0, -901.00000001, 1.0},
        {0.0, 1.25, 0.0},
        {0.8, -901.0, 0.8},
    };
    for (const Case& c : cases) {
        links.studyPriceIndex = c.priceIndex;
        DamageCategory category;
        ASSERT_EQ(category.setPriceFactor(c.factor), 0);
        EXPECT_DOUBLE_EQ(category.getEffectivePriceFactor(), c.effective) << c.factor << " " << c.priceIndex;
    }
}

TEST_F(StreamCategoryTest, CategoriesStoredWithFactorAndListedByName)
{
    const int b = addCategory("b", 1.5);
    const int a = addCategory("A");
    const int c = addCategory("c", 0.0);
    // The ids follow the names A, b, c and not the order of adding, in which b came first. A -1
    // closes the array, so its size is one more than the number of categories.
    EXPECT_EQ(categories->getIdArray(), (std::vector<int>{a, b, c, -1}));

    DamageCategory read;
    // Finds the category stored as "b": the lookup by name ignores case.
    ASSERT_EQ(categories->readByName("B", read), 0);
    EXPECT_DOUBLE_EQ(read.getPriceFactor(), 1.5);
    ASSERT_EQ(categories->readById(a, read), 0);
    // A category added without a factor reads back as -901.0, the value that lets the study's
    // index take over.
    EXPECT_DOUBLE_EQ(read.getPriceFactor(), -901.0);
    EXPECT_EQ(categories->readById(99, read), kStatusNotFound);
}

TEST_F(StreamCategoryTest, ShortNamesOfStreamsAndCategories)
{
    Stream stream;
    ASSERT_EQ(stream.setName("Muddy Creek"), 0);
    ASSERT_EQ(stream.setShortName("Muddy", 5), 0);
    ASSERT_EQ(streams->append(stream), 0);
    Stream readStream;
    ASSERT_EQ(streams->readObjectById(stream.getId(), readStream), 0);
    // The short name set before storing does not come back: a stream read from the table has an
    // empty one, unlike the category below.
    EXPECT_EQ(readStream.getShortName(), "");

    DamageCategory category;
    ASSERT_EQ(category.setName("Commercial"), 0);
    ASSERT_EQ(category.setShortName("Commer", 6), 0);
    ASSERT_EQ(categories->append(category), 0);
    DamageCategory readCategory;
    ASSERT_EQ(categories->readById(category.getId(), readCategory), 0);
    // Six letters went in and the first five come back.
    EXPECT_EQ(readCategory.getShortName(), "Comme");
}

TEST_F(StreamCategoryTest, TheCategoryEditorsBlankNewRecordComesAndGoes)
{
    addCategory("Residential");
    ASSERT_EQ(categories->addBlankRecord(), 0);
    EXPECT_EQ(categories->getRecordCount(), 2);
    ZbObjectData blank;
    // Records are numbered from 1, so the blank one added after "Residential" is number 2. Its
    // new-record flag tells it from a stored category.
    ASSERT_EQ(categories->readObjectAt(2, blank), 0);
    EXPECT_EQ(blank.getNewRecord(), 1);
    // A nameless category is still refused.
    DamageCategory nameless;
    EXPECT_NE(categories->append(nameless), 0);
    EXPECT_EQ(categories->deleteNewRecord(), 0);
    // Two records less the blank one. The count also shows that the refused append left no record
    // behind.
    EXPECT_EQ(categories->getRecordCount(), 1);
}
