// Plans and analysis years: the without-project plan, short names, the base module for every
// plan and year, deleting a plan with its assignments, and the year's number and range.

#include "assignment_fixture.h"

using namespace assigntest;

namespace {

// Stores plans and years through the study fixture, then reads them back by id or looks at what
// the stores left in links and host. Adding a plan or year fills links.withoutPlanId and
// links.moduleAssignments, and deleting a plan may put a question to the host. Deletes and
// replaces act on the current record, so each follows a seekId. The assign helper puts a named
// object at a plan, year, stream, reach and category, giving the delete tests rows to count. The
// Years test works on Year objects alone and needs no study.
class PlanYearTest : public StudyFixture {
protected:
    Plan readPlan(int id)
    {
        Plan plan;
        EXPECT_EQ(plans->readObjectById(id, plan), 0) << id;
        return plan;
    }
    int assign(TestAssignManager& manager, const char* name, int plan, int year, int stream, int reach,
               int category = -1)
    {
        ZbObjectDataLook object;
        EXPECT_EQ(object.setName(name), 0);
        return manager.assignAtKey(object, plan, year, stream, reach, category);
    }
};

}  // namespace

TEST_F(PlanYearTest, FirstPlanBecomesTheWithoutPlan)
{
    const int first = addPlan("Base Condition");
    const int second = addPlan("Levee Plan");
    EXPECT_EQ(links.withoutPlanId, first);
    EXPECT_EQ(readPlan(first).getSortClass(), 0);
    EXPECT_EQ(readPlan(first).getName(), "Base Condition");
    EXPECT_EQ(readPlan(second).getSortClass(), 1);
}

TEST_F(PlanYearTest, MarkWithoutPlanRewritesOnlyWrongClasses)
{
    // The classes start as 0, 1 and 2, the last set by hand. Marking c must give 1, 1 and 0: a
    // gives up class 0, b already has the right one, and c takes it over.
    const int a = addPlan("A");
    const int b = addPlan("B");
    const int c = addPlan("C");
    Plan planC = readPlan(c);
    planC.setSortClass(2);
    ASSERT_EQ(plans->seekId(c), 0);
    ASSERT_EQ(plans->replaceCurrent(planC), 0);
    ASSERT_EQ(readPlan(a).getSortClass(), 0);
    ASSERT_EQ(readPlan(b).getSortClass(), 1);
    ASSERT_EQ(readPlan(c).getSortClass(), 2);

    EXPECT_EQ(plans->markWithoutPlan(c), 0);
    EXPECT_EQ(readPlan(a).getSortClass(), 1);
    EXPECT_EQ(readPlan(b).getSortClass(), 1);
    EXPECT_EQ(readPlan(c).getSortClass(), 0);
}

TEST_F(PlanYearTest, ShortNamesOfPlans)
{
    // With no short name set, append takes one from the name, and the stored form holds seven
    // characters: "Channel Widening" gives "Channel". A longer one set by hand is cut the same
    // way, "DETENTION1" to "DETENTI". The append also puts the new id in the object, which the
    // read back relies on.
    Plan fromName;
    ASSERT_EQ(fromName.setName("Channel Widening"), 0);
    ASSERT_EQ(plans->append(fromName), 0);
    EXPECT_EQ(readPlan(fromName.getId()).getShortName(), "Channel");

    Plan longShort;
    ASSERT_EQ(longShort.setName("Detention"), 0);
    ASSERT_EQ(longShort.setShortName("DETENTION1", 10), 0);
    ASSERT_EQ(plans->append(longShort), 0);
    EXPECT_EQ(readPlan(longShort.getId()).getShortName(), "DETENTI");
}

TEST_F(PlanYearTest, NewPlansAndYearsGetTheBaseModule)
{
    addManager(AssignKind::StructureModule);
    const int y1 = addYear(2010);
    const int y2 = addYear(2030);
    const int y3 = addYear(2050);
    // Years added before any plan have nothing to pair with, so the first plan has to catch up on
    // all three of them.
    EXPECT_TRUE(links.moduleAssignments.empty());  // no plan yet
    const int plan = addPlan("Without");
    using A = std::tuple<int, int, int>;
    EXPECT_EQ(links.moduleAssignments, (std::vector<A>{{1, plan, y1}, {1, plan, y2}, {1, plan, y3}}));

    links.moduleAssignments.clear();
    const int plan2 = addPlan("Alt");
    // Drops the rows made for the second plan itself, so that the comparison below sees just what
    // the new year adds: one row for each plan, in the order the plans were added.
    links.moduleAssignments.clear();
    const int y4 = addYear(2070);
    EXPECT_EQ(links.moduleAssignments, (std::vector<A>{{1, plan, y4}, {1, plan2, y4}}));
}

TEST_F(PlanYearTest, DeletingAPlanWithoutAssignmentsAsksNothing)
{
    addManager(AssignKind::FreqFunc);
    addPlan("Without");
    const int plan = addPlan("Alt");
    ASSERT_EQ(plans->seekId(plan), 0);
    EXPECT_EQ(plans->deleteCurrent(), 0);
    EXPECT_EQ(host.count(RecordingHost::Kind::Caution), 0);
    EXPECT_EQ(plans->findIdByName("Alt"), -1);
}

TEST_F(PlanYearTest, DeletingAPlanRemovesItsAssignmentsEverywhere)
{
    TestAssignManager& freq = addManager(AssignKind::FreqFunc);
    TestAssignManager& stageDamage = addManager(AssignKind::AggDamgFunc);
    TestAssignManager& modules = addManager(AssignKind::StructureModule);
    TestAssignManager& levees = addManager(AssignKind::Levee);
    const int keep = addPlan("Without");
    const int plan = addPlan("Alt");
    const int year = addYear(2010);
    const int stream = addStream("Main");
    const int reach = addReach("Lower", stream);
    const int category = addCategory("Residential");

    ASSERT_EQ(assign(freq, "F1", plan, year, stream, reach), 0);
    ASSERT_EQ(assign(freq, "F2", keep, year, stream, reach), 0);
    ASSERT_EQ(assign(stageDamage, "S1", plan, year, stream, reach, category), 0);
    // A module is assigned by plan and year alone, hence -1 for stream and reach.
    ASSERT_EQ(assign(modules, "M1", plan, year, -1, -1), 0);

    // The order of the cases matters: answer 0 must leave everything in place, so that answer 1
    // then deletes from the same data.
    struct Case {
        int answer;
        int result;
        bool planLeft;
    } cases[] = {{0, kStatusReferenced, true}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Clears the caution of the case before, since the text check expects exactly one. Three
        // managers hold assignments to the plan, yet the question is asked once.
        host.clear();
        host.queueAnswers({c.answer});
        ASSERT_EQ(plans->seekId(plan), 0);
        EXPECT_EQ(plans->deleteCurrent(), c.result);
        ASSERT_EQ(host.texts(RecordingHost::Kind::Caution),
                  (std::vector<std::string>{"One or more functions or levees are assigned to this plan.  They will "
                                            "also be deleted.  Continue?"}));
        EXPECT_EQ(plans->findIdByName("Alt") == plan, c.planLeft);
        auto names = [&](TestAssignManager& m) {
            int count = 0;
            // The first column of a lookup row is the plan id, so this counts the rows naming the
            // deleted plan.
            for (const auto& row : lookupRecords(m)) count += row[0] == plan;
            return count;
        };
        const int expected = c.planLeft ? 1 : 0;
        EXPECT_EQ(names(freq), expected);
        EXPECT_EQ(names(stageDamage), expected);
        EXPECT_EQ(names(modules), expected);
        EXPECT_EQ(names(levees), 0);
        EXPECT_EQ(objectOf(freq, 1).first, c.planLeft ? 1 : -1);  // F1 goes with its last assignment
    }
    // The other plan keeps its assignment.
    EXPECT_EQ(lookupRecords(freq).size(), 1u);
    EXPECT_EQ(lookupRecords(freq)[0][0], keep);
    EXPECT_EQ(objectOf(freq, 2), (std::pair<int, std::string>{1, "F2"}));
}

TEST(Years, NumberNameAndRange)
{
    Year year(2030);
    EXPECT_EQ(year.getName(), "2030");
    EXPECT_EQ(year.getShortName(), "");
    EXPECT_EQ(year.getYearNumber(), 2030);

    Year text;
    // The number is read from the digits that lead the text, while the name keeps the whole text.
    ASSERT_EQ(text.setYearText("1999 baseline"), 0);
    EXPECT_EQ(text.getYearNumber(), 1999);
    EXPECT_EQ(text.getName(), "1999 baseline");

    // setYear takes any of these numbers and writes the name from it. The range is checked in
    // validate, with 1700 and 2200 both still valid.
    struct Case {
        int number;
        int result;
    } cases[] = {{1700, 0}, {2200, 0}, {1699, kStatusBadYearList}, {2201, kStatusBadYearList}};
    for (const Case& c : cases) {
        Year y;
        ASSERT_EQ(y.setYear(c.number), 0);
        EXPECT_EQ(y.validate(), c.result) << c.number;
        EXPECT_EQ(y.getName(), std::to_string(c.number));
    }
}

TEST_F(PlanYearTest, YearsStoredAndReadBack)
{
    const int y2030 = addYear(2030);
    const int y2010 = addYear(2010);  // a second year appended after the first keeps the first
    Year read;
    ASSERT_EQ(years->readObjectById(y2030, read), 0);
    EXPECT_EQ(read.getShortName(), "2030");
    EXPECT_EQ(read.getNewRecord(), 0);
    // The number comes from the name only when asked.
    EXPECT_EQ(read.validate(), kStatusBadYearList);
    // getYear works the number out from the name and keeps it in the object, which is why validate
    // fails before this call and passes after it. Swapping these lines would hide that.
    EXPECT_EQ(read.getYear(), 2030);
    EXPECT_EQ(read.validate(), 0);
    ASSERT_EQ(years->readObjectById(y2010, read), 0);
    EXPECT_EQ(read.getName(), "2010");
    EXPECT_EQ(years->getListCount(), 2);
}
