// Aggregated stage-damage functions: their table with five components, storing, assigning and
// removing them with their counts, the marking of dependent results, the completeness check and
// the ASCII export.

#include "AggDamgFuncAssignManager.h"
#include "structure_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <utility>

namespace {

// Takes its text by value because trimTrailingBlanks changes its argument in place; the caller's
// text stays as it was.
std::string trimmed(std::string text)
{
    trimTrailingBlanks(text);
    return text;
}

// Builds a table whose numbers can be worked out by hand. component(3, 1, 10.0) has X 100, 101,
// 102, Y 0, 10, 20, deviations 0, 0.1, 0.2, and lows and highs 1 below and above Y. A negative
// scale gives falling Y values. The one deviation array is passed for two of setTable's arguments.
UncertainPairedData component(int rows, int errorType, double scale)
{
    UncertainPairedData t;
    std::vector<double> x, y, sd, lo, hi;
    for (int r = 0; r < rows; ++r) {
        x.push_back(100.0 + r);
        y.push_back(scale * r);
        sd.push_back(0.1 * r);
        lo.push_back(scale * r - 1.0);
        hi.push_back(scale * r + 1.0);
    }
    t.setTable(rows, errorType, x.data(), y.data(), sd.data(), sd.data(), lo.data(), hi.data());
    return t;
}

// Adds a function manager with its own two tables to the economic fixture, and one plan, year,
// stream, reach and category that together form the key most tests use. The base SetUp has to run
// first, since the folder, the links and the add functions come from it.
class AggregateDamageTest : public structtest::EconomicFixture {
protected:
    void SetUp() override
    {
        EconomicFixture::SetUp();
        functions = std::make_unique<AggDamgFuncAssignManager>(folder.str());
        ASSERT_EQ(functions->getDataManager()->create(), 0);
        ASSERT_EQ(functions->getLookupManager()->create(), 0);
        ASSERT_EQ(functions->getLookupManager()->bindKeyFieldPointers('C'), 0);
        // A plain pointer: the fixture's unique_ptr stays the owner.
        links.managers[AssignKind::AggDamgFunc] = functions.get();
        plan = addPlan("Without");
        year = addYear(2020);
        stream = addStream("Creek");
        reach = addReach("R1", stream, 0.0, 5.0, 10.0);
        cat = addCategory("Residential");
    }
    void TearDown() override
    {
        // Taken out of the links before the manager is destroyed, so that no dangling pointer is
        // left there while the base class tears down.
        links.managers.erase(AssignKind::AggDamgFunc);
        functions.reset();
        EconomicFixture::TearDown();
    }
    // Returns a function in memory only; it gets its id when it is stored. Structure has Y 0, 10,
    // 20 with error type 1, total has Y 0, 20, 40 with error type 0, both in three rows. The other
    // three components stay empty.
    AggregateDamageFunction makeFunction(const char* name)
    {
        AggregateDamageFunction f;
        EXPECT_EQ(f.setName(name), 0);
        EXPECT_EQ(f.setComponentTable(AggregateDamageFunction::kStructure, component(3, 1, 10.0)), 0);
        EXPECT_EQ(f.setComponentTable(AggregateDamageFunction::kTotal, component(3, 0, 20.0)), 0);
        return f;
    }
    AggDamgFuncDataMgr& data() { return *functions->getFunctionData(); }
    // Reads the stored record afresh, so it shows what the table holds and not what a test's
    // object remembers. A function that cannot be read gives -1 for both values, which is how the
    // tests recognize a deleted one.
    std::pair<int, int> countAndValidity(int id)
    {
        AggregateDamageFunction f;
        if (data().readFunctionById(id, f) != 0) return {-1, -1};
        return {f.getNumRefs(), f.getValidity()};
    }

    std::unique_ptr<AggDamgFuncAssignManager> functions;
    int plan = -1, year = -1, stream = -1, reach = -1, cat = -1;
};

TEST_F(AggregateDamageTest, AllFiveComponentsRoundTrip)
{
    AggregateDamageFunction f;
    ASSERT_EQ(f.setName("Full"), 0);
    // The text is kept up to the line break only, and setting it makes the function count as
    // computed.
    f.setComputedDate("13 Dec 2026\r\nignored");
    std::string given;
    int computed = 0;
    f.getComputedDate(given, computed);
    EXPECT_EQ(given, "13 Dec 2026");
    EXPECT_EQ(computed, 1);
    // Each component gets its own number of rows (2 to 6) and its own scale (5 to 25), and the
    // error types run 0, 1, 2, 3, 0. Two components swapped on the way to the table or back would
    // therefore show.
    for (int c = 0; c < 5; ++c) ASSERT_EQ(f.setComponentTable(c, component(2 + c, c % 4, 5.0 * (c + 1))), 0);
    f.setLookupIds(plan, year, stream, reach, cat);
    ASSERT_EQ(data().appendFunction(f), 0);
    AggregateDamageFunction back;
    ASSERT_EQ(data().readFunctionById(f.getId(), back), 0);
    std::string date;
    int validity = 0;
    back.getComputedDate(date, validity);
    // Compared with the object's present date, because appending replaced the text set above.
    EXPECT_EQ(date, trimmed(f.getDate()));  // dated when stored
    EXPECT_EQ(validity, 1);
    EXPECT_EQ(back.getReachId(), reach);
    EXPECT_EQ(back.getCategoryId(), cat);
    AggregateDamageFunction direct;
    // Reads the same record a second way, by position instead of by id. Both results go through
    // the same comparison below.
    ASSERT_EQ(data().positionAt(data().currentRecordNo()), 0);
    ASSERT_EQ(data().readRecordDirect(direct), 0);
    for (const AggregateDamageFunction* read : {&back, &direct}) {
        for (int c = 0; c < 5; ++c) {
            const UncertainPairedData* a = f.getComponentTable(c);
            const UncertainPairedData* b = read->getComponentTable(c);
            // Has to stop the test on a mismatch: the loop below indexes both tables by the row
            // count of the first.
            ASSERT_EQ(b->getNumRows(), a->getNumRows()) << c;
            EXPECT_EQ(b->getErrorType(), a->getErrorType()) << c;
            for (int r = 0; r < a->getNumRows(); ++r) {
                EXPECT_DOUBLE_EQ(b->getXValues()[r], a->getXValues()[r]);
                EXPECT_DOUBLE_EQ(b->getYValues()[r], a->getYValues()[r]);
                EXPECT_DOUBLE_EQ(b->getTriangularHighs()[r], a->getTriangularHighs()[r]);
            }
        }
    }
}

TEST_F(AggregateDamageTest, UnnamedFunctionsEmptyComponentsAndValidation)
{
    // The counter holds the last id given out, so 41 leads to id 42. A function without a name is
    // given one made from that id, padded with zeros.
    nextIds->setNextAggDmgFuncId(41);
    AggregateDamageFunction f;
    f.setComputedDate("today");
    ASSERT_EQ(f.setComponentTable(AggregateDamageFunction::kTotal, component(2, 0, 1.0)), 0);
    ASSERT_EQ(data().appendFunction(f), 0);
    EXPECT_EQ(f.getName(), "AggDF00000000042");
    // The appended record is still the current one, so its fields can be looked at directly. The
    // content component was never set: its row count is stored as 0 and its memo as an empty text.
    DATA4* t = data().getTable();
    EXPECT_EQ(f4long(d4field(t, "NORD_CONT")), 0);
    EXPECT_STREQ(f4memoStr(d4field(t, "FU_CONT")), "");

    // An empty stored component leaves the object's component as it was.
    AggregateDamageFunction back;
    // Four rows are put in beforehand to show that reading does not clear them. For the stored
    // function's rows alone, read into a new object, as the other tests do.
    ASSERT_EQ(back.setComponentTable(AggregateDamageFunction::kContent, component(4, 1, 2.0)), 0);
    ASSERT_EQ(data().readFunctionById(f.getId(), back), 0);
    EXPECT_EQ(back.getComponentTable(AggregateDamageFunction::kContent)->getNumRows(), 4);

    AggregateDamageFunction g;
    g.setId(5);
    ASSERT_EQ(g.setName("G"), 0);
    EXPECT_EQ(g.validate(), kStatusRecalculationRequired);  // not computed comes first
    g.setComputedDate("now");
    // A scale of -1 gives Y values 0, -1, -2, which fall as the stage rises.
    ASSERT_EQ(g.setComponentTable(AggregateDamageFunction::kTotal, component(3, 0, -1.0)), 0);
    EXPECT_EQ(g.validate(), kStatusNotMonotonic);
    ASSERT_EQ(g.setComponentTable(AggregateDamageFunction::kTotal, component(3, 0, 1.0)), 0);
    EXPECT_EQ(g.validate(), 0);
}

// A function read from another study's export keeps the name that study's ids gave it: a new
// function whose id would give it that name takes the next free one, and the stored function,
// which the store would otherwise have written over, keeps its own rows.
TEST_F(AggregateDamageTest, AnUnnamedFunctionPassesOverTheNamesStoredFunctionsHold)
{
    AggregateDamageFunction imported = makeFunction("AggDF00000000042");
    ASSERT_EQ(data().appendFunction(imported), 0);
    AggregateDamageFunction alsoImported = makeFunction("AggDF00000000043");
    ASSERT_EQ(data().appendFunction(alsoImported), 0);
    // Makes sure the imported functions clash with the coming ids by name only. Their own ids are
    // lower than 42.
    ASSERT_LT(alsoImported.getId(), 41);
    nextIds->setNextAggDmgFuncId(41);

    AggregateDamageFunction computed;
    computed.setComputedDate("today");
    ASSERT_EQ(computed.setComponentTable(AggregateDamageFunction::kTotal, component(2, 0, 7.0)), 0);
    ASSERT_EQ(data().appendFunction(computed), 0);
    // From 41 the next ids are 42 and 43, whose names are both taken, so 44 is the first free one.
    // Name and id move together: the id is 44 as well, and 42 and 43 are passed over.
    EXPECT_EQ(computed.getName(), "AggDF00000000044");
    EXPECT_EQ(computed.getId(), 44);

    for (const AggregateDamageFunction* held : {&imported, &alsoImported}) {
        SCOPED_TRACE(held->getName());
        AggregateDamageFunction back;
        ASSERT_EQ(data().readAggDamageFunctionByName(held->getName(), back), 0);
        EXPECT_EQ(back.getId(), held->getId());
        const UncertainPairedData* total = back.getComponentTable(AggregateDamageFunction::kTotal);
        // Three rows are those of makeFunction. The computed function has two, so a record written
        // over would be noticed here.
        ASSERT_EQ(total->getNumRows(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_DOUBLE_EQ(total->getYValues()[r],
                             held->getComponentTable(AggregateDamageFunction::kTotal)->getYValues()[r]);
    }
    EXPECT_EQ(data().getRecordCount(), 3);
}

TEST_F(AggregateDamageTest, StoringAndAssigningMarksTheResultAndKeepsCounts)
{
    const int reach2 = addReach("R2", stream, 20.0, 25.0, 30.0);
    AggregateDamageFunction shared = makeFunction("Shared");
    ASSERT_EQ(functions->storeAndAssignByIds(shared, plan, year, stream, reach, cat), 0);
    // The mark names plan, year, stream and reach but no category: a change in one category puts
    // the result of the whole reach out of date.
    EXPECT_EQ(links.eadInvalidations.back(), (std::array<int, 5>{0, plan, year, stream, reach}));
    ASSERT_EQ(functions->assignByIds("Shared", plan, year, stream, reach2, cat), 0);
    // One reference for each key that uses the function, here the two reaches.
    EXPECT_EQ(countAndValidity(shared.getId()).first, 2);
    EXPECT_EQ(functions->assignByIds("Nothing", plan, year, stream, reach2, cat), kStatusNotFound);

    // Under the shared function's own name: 8 and nothing written.
    AggregateDamageFunction same = makeFunction("Shared");
    // The key at the second reach shares its function with the first. Writing under that name
    // would change the first reach's damage too, so the call is refused.
    EXPECT_EQ(functions->storeAndAssignByIds(same, plan, year, stream, reach2, cat), kStatusDuplicateName);
    // Under a new name: appended, the key points at it, the shared function keeps one assignment
    // and its grids.
    AggregateDamageFunction fresh = makeFunction("Fresh");
    ASSERT_EQ(fresh.setComponentTable(AggregateDamageFunction::kTotal, component(5, 0, 3.0)), 0);
    // Moves the second reach's key from one function to the other: the shared function goes from
    // two references to one, and the new one starts with one.
    ASSERT_EQ(functions->storeAndAssignByIds(fresh, plan, year, stream, reach2, cat), 0);
    EXPECT_NE(fresh.getId(), shared.getId());
    EXPECT_EQ(countAndValidity(shared.getId()).first, 1);
    AggregateDamageFunction stored;
    ASSERT_EQ(data().readFunctionById(shared.getId(), stored), 0);
    // Still the three rows from makeFunction, not the five of the new function.
    EXPECT_EQ(stored.getComponentTable(AggregateDamageFunction::kTotal)->getNumRows(), 3);
    AggregateDamageFunction assigned;
    ASSERT_EQ(functions->readAssignedByIds(assigned, plan, year, stream, reach2, cat), 0);
    EXPECT_EQ(assigned.getId(), fresh.getId());

    // Removing the only assignment of a function deletes it.
    ASSERT_EQ(functions->unassignByIds(plan, year, stream, reach2, cat), 0);
    // The -1 comes from countAndValidity failing to read the function, whose count had fallen from
    // 1 to 0. The shared function lost nothing, as the key no longer pointed at it.
    EXPECT_EQ(countAndValidity(fresh.getId()).first, -1);
    EXPECT_EQ(countAndValidity(shared.getId()).first, 1);
}

TEST_F(AggregateDamageTest, MarkingValidityAndTheCompletenessCheck)
{
    EXPECT_EQ(functions->checkName("Without", "2020"), 0);  // a reach and category without a function
    AggregateDamageFunction f = makeFunction("F");
    ASSERT_EQ(functions->storeAndAssignByIds(f, plan, year, stream, reach, cat), 0);
    EXPECT_EQ(functions->checkName("Without", "2020"), 1);
    links.eadInvalidations.clear();
    ASSERT_EQ(functions->setValidityAt(0, plan, year, stream, reach, cat), 0);
    EXPECT_EQ(countAndValidity(f.getId()).second, 0);
    EXPECT_EQ(links.eadInvalidations.size(), 1u);
    // Being assigned is not enough for the check: a function marked out of date counts as
    // incomplete, just like a missing one.
    EXPECT_EQ(functions->checkName("Without", "2020"), 0);
    EXPECT_EQ(functions->setValidityAt(0, plan, year, stream, reach + 50, cat), kStatusNotFound);

    // A structure change reaches the assigned function through the module assignment.
    const int module = addModule("Base", 0);
    ASSERT_EQ(modules->assignByIds(module, plan, year), 0);
    // Storing again makes the function valid again, so that the next change has something to mark.
    // The name is no duplicate this time, because the record that holds it is this function's own
    // and no other key uses it.
    ASSERT_EQ(functions->storeAndAssignByIds(f, plan, year, stream, reach, cat), 0);
    EXPECT_EQ(countAndValidity(f.getId()).second, 1);
    // The structure has the function's stream and category and belongs to the module assigned to
    // the same plan and year. Without that assignment nothing would link it to this key.
    addStructure("House", stream, cat, 1, module, 5.0);
    EXPECT_EQ(countAndValidity(f.getId()).second, 0);

    // Invalidating a reach.
    ASSERT_EQ(functions->storeAndAssignByIds(f, plan, year, stream, reach, cat), 0);
    ASSERT_EQ(data().invalidateByReach(reach), 0);
    EXPECT_EQ(countAndValidity(f.getId()).second, 0);
}

// A function the engine computed for a key and left with another key when the first lost its
// assignment: a mark at the first key for a change there (of every key using its function), or a
// walk over its reach or its category, marks the function with the result of the key that holds
// it; the engine's mark of the first key alone at the start of a run does not.
TEST_F(AggregateDamageTest, AMarkAtTheKeyAComputedFunctionWasMadeForReachesItWhereAnotherKeyHoldsIt)
{
    const int reach2 = addReach("R2", stream, 20.0, 25.0, 30.0);
    using Marks = AggDamgFuncAssignManager::ResultsMarked;
    // The status and the mark are listed apart because one does not tell the other. Both calls at
    // the key return kStatusNotFound, since nothing is assigned there any more, yet the first
    // still marks the function and the second does not. The walk over the category passes -1 for
    // stream and reach, so it is not limited to one of them.
    const struct {
        const char* how;
        std::function<int()> mark;
        int result;
        bool marked;
    } cases[] = {
        {"a change at the key", [&] { return functions->setValidityAt(0, plan, year, stream, reach, cat); },
         kStatusNotFound, true},
        {"the engine's mark of the key alone",
         [&] { return functions->setValidityAt(0, plan, year, stream, reach, cat, Marks::ThisKeyOnly); },
         kStatusNotFound, false},
        {"the walk over the reach", [&] { return functions->markComputedFunctionsOutOfDate(plan, year, stream, reach); },
         0, true},
        {"the walk over the category",
         [&] { return functions->markComputedFunctionsOutOfDate(plan, year, -1, -1, cat); }, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        AggregateDamageFunction f = makeFunction("Computed");
        // Noted before storing, so that the record keeps that the engine made the function for the
        // first reach's key.
        f.noteComputedByEngine();
        f.setComputedDate("now");
        ASSERT_EQ(functions->storeFunctionByIds(f, 1, 0, plan, year, stream, reach, cat), 0);
        // The second key has to be added before the first is removed. In the other order the count
        // would reach 0 and the function would be deleted.
        ASSERT_EQ(functions->assignByIds("Computed", plan, year, stream, reach2, cat), 0);
        ASSERT_EQ(functions->unassignByIds(plan, year, stream, reach, cat), 0);
        ASSERT_EQ(countAndValidity(f.getId()), std::make_pair(1, 1));
        links.eadInvalidations.clear();
        EXPECT_EQ(c.mark(), c.result);
        EXPECT_EQ(countAndValidity(f.getId()).second, c.marked ? 0 : 1);
        // The mark is expected at the second reach, which holds the function now, although the
        // call named the first.
        const std::array<int, 5> held{0, plan, year, stream, reach2};
        EXPECT_EQ(std::count(links.eadInvalidations.begin(), links.eadInvalidations.end(), held), c.marked ? 1 : 0);
        // Takes away the last assignment and with it the function, so the next pass can store one
        // under the same name.
        ASSERT_EQ(functions->unassignByIds(plan, year, stream, reach2, cat), 0);
    }
}

// The results are marked before the function: a result whose mark fails leaves the function as it
// was, so that no result is left valid over a function marked out of date. A key without a stored
// result (43, or 14 for a lookup record without its result) has none to mark.
TEST_F(AggregateDamageTest, TheResultsAreMarkedBeforeTheFunction)
{
    // Each case gives the status that marking the result returns, the status expected from
    // setValidityAt, and whether the function gets marked. The two statuses for a result that is
    // not there are turned into 0; a file error is passed on and stops the work before the
    // function.
    const struct {
        int resultMark;
        int result;
        bool functionMarked;
    } cases[] = {{0, 0, true}, {kStatusNotFound, 0, true}, {kStatusIntegrity, 0, true},
                 {kStatusFileError, kStatusFileError, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resultMark);
        AggregateDamageFunction f = makeFunction("F");
        // Storing makes the function valid again after a pass that marked it, so each case starts
        // from the same state.
        ASSERT_EQ(functions->storeAndAssignByIds(f, plan, year, stream, reach, cat), 0);
        ASSERT_EQ(countAndValidity(f.getId()).second, 1);
        links.eadInvalidations.clear();
        // Set only now because storing marks the result as well and would run into the failure. It
        // is reset right after the call for the same reason.
        links.eadMarkFailure = c.resultMark;
        EXPECT_EQ(functions->setValidityAt(0, plan, year, stream, reach, cat), c.result);
        links.eadMarkFailure = 0;
        // The mark is tried exactly once in each case, also in the one where it fails.
        EXPECT_EQ(links.eadInvalidations, (std::vector<std::array<int, 5>>{{0, plan, year, stream, reach}}));
        AggregateDamageFunction stored;
        ASSERT_EQ(data().readFunctionById(f.getId(), stored), 0);
        EXPECT_EQ(stored.getValidity(), c.functionMarked ? 0 : 1);
        // The two flags move against each other: validity 0 goes with out of date 1, and a failed
        // mark leaves them at 1 and 0.
        EXPECT_EQ(stored.getOutOfDate(), c.functionMarked ? 1 : 0);
    }
}

TEST_F(AggregateDamageTest, RewritingTheAssignedFunctionMarksEveryKeyThatUsesIt)
{
    const int reach2 = addReach("R2", stream, 20.0, 25.0, 30.0);
    // Nothing assigned yet: the function is assigned at the key.
    AggregateDamageFunction f = makeFunction("Edited");
    f.setComputedDate("now");
    ASSERT_EQ(functions->getFunctionData()->appendFunction(f), 0);
    // With no function at the key yet, saving only has to assign the one already in the table.
    ASSERT_EQ(functions->saveAssignedByIds(f, plan, year, stream, reach, cat), 0);
    ASSERT_EQ(functions->assignByIds("Edited", plan, year, stream, reach2, cat), 0);
    AggregateDamageFunction other = makeFunction("Other");
    // Stored under another plan, so its key must not turn up among the marks. Its name serves for
    // the refusal at the end.
    ASSERT_EQ(functions->storeAndAssignByIds(other, plan + 10, year, stream, reach, cat), 0);

    links.eadInvalidations.clear();
    AggregateDamageFunction edit;
    ASSERT_EQ(functions->readAssignedByIds(edit, plan, year, stream, reach, cat), 0);
    ASSERT_EQ(edit.setComponentTable(AggregateDamageFunction::kTotal, component(4, 0, 7.0)), 0);
    // Unlike storeAndAssignByIds, this rewrites the shared function in place, so both reaches get
    // the new rows and both results have to be marked.
    ASSERT_EQ(functions->saveAssignedByIds(edit, plan, year, stream, reach, cat), 0);
    auto sorted = links.eadInvalidations;
    // The order in which the keys are marked is left open. Sorting puts the first reach ahead, as
    // its id is the lower one.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::array<int, 5>>{{0, plan, year, stream, reach}, {0, plan, year, stream, reach2}}));
    AggregateDamageFunction back;
    ASSERT_EQ(functions->readAssignedByIds(back, plan, year, stream, reach2, cat), 0);
    EXPECT_EQ(back.getComponentTable(AggregateDamageFunction::kTotal)->getNumRows(), 4);

    // A name another function has: 8, nothing written.
    ASSERT_EQ(edit.setName("Other"), 0);
    // Renaming the edited function to a name held by a different record would leave two functions
    // with one name.
    EXPECT_EQ(functions->saveAssignedByIds(edit, plan, year, stream, reach, cat), kStatusDuplicateName);
}

TEST_F(AggregateDamageTest, CheckWithoutCategoriesIsComplete)
{
    DamageCategory c;
    ASSERT_EQ(categories->readById(cat, c), 0);
    int recordNo = -1;
    // Deletion goes by record number and not by id, so the id has to be turned into a number
    // first.
    ASSERT_EQ(categories->findRecordById(cat, recordNo), 0);
    ASSERT_EQ(categories->deleteRecordAt(recordNo), 0);
    // With no category there is no pair of reach and category that could lack a function. The same
    // study with its one category and no function gives 0.
    EXPECT_EQ(functions->checkName("Without", "2020"), 1);
}

TEST_F(AggregateDamageTest, AsciiExportWritesFullRecordOnceThenAssign)
{
    const int reach2 = addReach("R2", stream, 20.0, 25.0, 30.0);
    AggregateDamageFunction f = makeFunction("Export");
    ASSERT_EQ(f.setDescription("Two keys"), 0);
    // Replaces the total from makeFunction: two rows with error type 3, Y 0 and 10, lows -1 and 9,
    // highs 1 and 11.
    ASSERT_EQ(f.setComponentTable(AggregateDamageFunction::kTotal, component(2, 3, 10.0)), 0);
    ASSERT_EQ(functions->storeAndAssignByIds(f, plan, year, stream, reach, cat), 0);
    ASSERT_EQ(functions->assignByIds("Export", plan, year, stream, reach2, cat), 0);

    std::ostringstream counted;
    // With 1 as second argument the call only counts and leaves the stream empty. The answer is 1
    // although two keys use the function: functions are counted, not assignments.
    EXPECT_EQ(functions->writeAsciiExport(counted, 1, '\t'), 1);
    EXPECT_TRUE(counted.str().empty());

    std::ostringstream out;
    EXPECT_EQ(functions->writeAsciiExport(out, 0, '\t'), 1);
    const std::string text = out.str();
    const std::string header = "\nSD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n";
    // Searching backwards from position 0 can match only at the very start, so the header has to
    // open the export.
    EXPECT_EQ(text.rfind(header, 0), 0u);
    EXPECT_NE(text.find("Export\t\tWithout\t\t2020\t\tCreek\t\tR1\t\tResidential\t\tTwo keys\t\n"), std::string::npos);
    // These are the structure rows worked out from component(3, 1, 10.0): stages, damages, then
    // deviations.
    EXPECT_NE(text.find("\t\tSStage\t100\t101\t102\t\n\t\tS\t0\t10\t20\t\n\t\tSN\t0\t0.1\t0.2\t\n"), std::string::npos);
    // Triangular total: the lows, no highs.
    EXPECT_NE(text.find("\t\tTN\t-1\t9\t\n"), std::string::npos);
    // A further line of this record would begin with two tabs, so the highs 1 and 11 would be
    // found here if they were written.
    EXPECT_EQ(text.find("\t\tTN\t-1\t9\t\n\t\t"), std::string::npos);
    // The second key refers back to the function already written: ASSIGN stands where the first
    // record has its description, so the rows are not repeated.
    EXPECT_NE(text.find("R2\t\tResidential\t\tASSIGN\t\t"), std::string::npos);
}

}  // namespace
