// Frequency-function storage, assignment and export: functions of every kind computed, stored,
// assigned to reaches and read back equal within the stored decimals; the keyword records of the
// export; the completeness check; functions built from the profiles of a reach.

#include "FreqFuncAssignManager.h"
#include "NumericsFrame.h"
#include "WspAssignManager.h"
#include "assignment_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace assigntest;

namespace {

// Stores frequency functions through FreqFuncAssignManager in the tables of the fixture's folder
// and reads them back, to compare statistics, graph, transform and calculated curve within what
// the stored decimals can hold. The analytical and graphical helpers compute a function before it
// is stored, so the curve goes into the tables with its input. A key is plan, year, stream and
// reach, given by ids or by names, and the keys whose damage results are marked invalid are
// collected in links. SetUp creates and binds the tables and enters the manager in links before a
// test stores anything.
class FreqFuncStorageTest : public StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        eadlib::setNumericsFolder(folder.path());
        plan = addPlan("Without");
        year = addYear(2030);
        mainStream = addStream("Main");
        upper = addReach("Upper", mainStream, 0.0, 500.125, 900.0);
        lower = addReach("Lower", mainStream, 1000.0, 1500.0, 2000.0);
        manager = std::make_unique<FreqFuncAssignManager>(folder.str());
        ASSERT_EQ(manager->getDataManager()->create(), 0);
        ASSERT_EQ(manager->getLookupManager()->create(), 0);
        ASSERT_EQ(manager->getLookupManager()->bindKeyFieldPointers('R'), 0);
        // links holds a bare pointer and the fixture keeps ownership, so TearDown empties the map
        // before it resets the managers; the other order would leave a pointer to a destroyed
        // object.
        links.managers[AssignKind::FreqFunc] = manager.get();
    }
    void TearDown() override
    {
        links.managers.clear();
        wsp.reset();
        manager.reset();
        eadlib::setNumericsFolder({});
        StudyFixture::TearDown();
    }

    static FrequencyFunction analytical(const char* name)
    {
        FrequencyFunction f;
        EXPECT_EQ(f.setName(name), 0);
        EXPECT_EQ(f.setDescription("Gauge record 1950-2000"), 0);
        EXPECT_EQ(f.setFunctionType(1), 0);
        EXPECT_EQ(f.setStatistics(3.512345, 0.2512345, -0.1234), 0);
        EXPECT_EQ(f.setEquivalentRecordLength(51), 0);
        EXPECT_EQ(f.computeAnalytical(), 0);
        return f;
    }

    static FrequencyFunction graphical(const char* name, int dataType, int uncertainty)
    {
        const std::vector<double> p = {0.99, 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.002};
        FrequencyFunction f;
        EXPECT_EQ(f.setName(name), 0);
        EXPECT_EQ(f.allocateGraph(dataType, static_cast<int>(p.size())), 0);
        for (std::size_t i = 0; i < p.size(); ++i) {
            // Discharges grow by a factor of 1.6, from 1000 to about 26844, and stages by steps of
            // 1.5, from 100 to 110.5, so both keep the rule of rising values.
            const double v = dataType == 1 ? 1000.0 * std::pow(1.6, static_cast<double>(i)) : 100.0 + 1.5 * static_cast<double>(i);
            EXPECT_EQ(f.setGraphRow(static_cast<int>(i), p[i], v), 0);
        }
        int rows = 0;
        const double *gp, *gv, *gn, *gl, *gh, *glo;
        f.getGraphColumns(rows, gp, gv, gn, gl, gh, glo);
        std::vector<double> sd, lsd, hi, lo;
        for (int i = 0; i < rows; ++i) {
            sd.push_back(dataType == 1 ? 0.05 : 0.5);  // discharge errors in log units, as the routine takes them
            lsd.push_back(0.04);
            // Bounds lie around the logarithm for discharge and around the value itself for stage:
            // row 0 gets 2.9 and 3.1 in the first case, 99 and 101 in the second.
            const double centre = dataType == 1 ? std::log10(gv[i]) : gv[i];
            hi.push_back(centre + (dataType == 1 ? 0.1 : 1.0));
            lo.push_back(centre - (dataType == 1 ? 0.1 : 1.0));
        }
        f.setGraphNormalStdDevs(rows, sd.data());
        f.setGraphLogNormalStdDevs(rows, lsd.data());
        f.setGraphTriangularHighs(rows, hi.data());
        f.setGraphTriangularLows(rows, lo.data());
        f.setGraphUncertaintyType(uncertainty);
        EXPECT_EQ(f.computeGraphical(30), 0) << name;
        return f;
    }

    static void expectRelative(double a, double b, double relative, const std::string& what)
    {
        // The tolerance scales with the expected value b, so 1000 at 1e-8 may be off by 1e-5; the
        // floor of 1e-12 keeps a tolerance when b is 0, as in the deviations of a graph without
        // error.
        EXPECT_NEAR(a, b, std::max(std::fabs(b) * relative, 1e-12)) << what;
    }

    // The calculation table within the 9 significant digits of the grid; no seventh column.
    static void expectSameCalculation(const FrequencyFunction& read, const FrequencyFunction& stored)
    {
        ASSERT_EQ(read.getCalcRowCount(), stored.getCalcRowCount());
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < stored.getCalcRowCount(); ++r)
                expectRelative(read.calcColumn(c)[static_cast<std::size_t>(r)],
                               stored.calcColumn(c)[static_cast<std::size_t>(r)], 1e-8,
                               "column " + std::to_string(c) + " row " + std::to_string(r));
        // The seventh column is not stored, so it reads back as -901 even for graphical functions,
        // whose computation fills it.
        for (int r = 0; r < read.getCalcRowCount(); ++r)
            EXPECT_EQ(read.calcColumn(6)[static_cast<std::size_t>(r)], -901.0);
    }

    int plan = -1, year = -1, mainStream = -1, upper = -1, lower = -1;
    std::unique_ptr<FreqFuncAssignManager> manager;
    std::unique_ptr<WspAssignManager> wsp;
};

TEST_F(FreqFuncStorageTest, AnalyticalFromStatisticsReadsBackWithinTheStoredDecimals)
{
    FrequencyFunction f = analytical("LP3 Upper");
    // Stored by ids and read by names, so both ways have to lead to the same key.
    ASSERT_EQ(manager->storeAndAssignByIds(f, plan, year, mainStream, upper, -1), 0);
    FrequencyFunction read;
    ASSERT_EQ(manager->readAssignedByNames(read, "Without", "2030", "Main", "Upper", ""), 0);
    EXPECT_EQ(read.getFunctionType(), 1);
    EXPECT_EQ(read.getDataType(), 1);
    EXPECT_EQ(read.getEquivalentRecordLength(), 51);
    EXPECT_EQ(read.getStatisticsSource(), 1);
    // Each tolerance is half a unit of the last stored decimal: 5e-7 for six decimals, 5e-8 for
    // seven, 5e-5 for four.
    EXPECT_NEAR(read.getLogMean(), 3.512345, 5e-7);
    EXPECT_NEAR(read.getStdDev(), 0.2512345, 5e-8);
    EXPECT_NEAR(read.getSkew(), -0.1234, 5e-5);
    // Fields that were never set come back as -901 and not as 0, which would pass for a real flow
    // or probability.
    EXPECT_EQ(read.getSyntheticFlow2Yr(), -901.0);
    EXPECT_EQ(read.getProbMatchHigh(), -901.0);
    EXPECT_EQ(read.getGraphRowCount(), 0);  // no graph memo for an analytical function
    EXPECT_EQ(read.getDescription(), "Gauge record 1950-2000");
    expectSameCalculation(read, f);
    EXPECT_EQ(read.getNumRefs(), 1);
    EXPECT_EQ(read.getReachId(), upper);
    // Storing marked the key's expected-annual-damage result not valid.
    ASSERT_FALSE(links.eadInvalidations.empty());
    EXPECT_EQ(links.eadInvalidations.back(), (std::array<int, 5>{0, plan, year, mainStream, upper}));
}

TEST_F(FreqFuncStorageTest, AnalyticalFromThreeFlows)
{
    FrequencyFunction f;
    ASSERT_EQ(f.setName("Synthetic"), 0);
    ASSERT_EQ(f.setFunctionType(1), 0);
    ASSERT_EQ(f.setDataType(1), 0);
    // Quarters and halves are exact in binary and in short decimals, so the flows read back can be
    // compared for equality, unlike the derived mean.
    const double flows[] = {3000.25, 5800.5, 11000.75};
    ASSERT_EQ(f.computeAnalytical(flows), 0);
    ASSERT_EQ(manager->storeAndAssignByNames(f, "Without", "2030", "Main", "Lower"), 0);
    FrequencyFunction read;
    ASSERT_EQ(manager->readAssignedByIds(read, plan, year, mainStream, lower, -1), 0);
    EXPECT_EQ(read.getStatisticsSource(), 2);
    EXPECT_EQ(read.getSyntheticFlow2Yr(), 3000.25);
    EXPECT_EQ(read.getSyntheticFlow10Yr(), 5800.5);
    EXPECT_EQ(read.getSyntheticFlow100Yr(), 11000.75);
    EXPECT_NEAR(read.getLogMean(), f.getLogMean(), 5e-7);
    expectSameCalculation(read, f);
}

TEST_F(FreqFuncStorageTest, GraphicalOfEveryUncertaintyTypeReadsBack)
{
    struct Case {
        const char* name;
        int dataType;
        int uncertainty;
    };
    // The six functions are assigned to the same key one after another under different names, so
    // each read also shows that the latest assignment replaced the one before.
    for (const Case& c : {Case{"Order statistics", 1, -1}, Case{"No error", 1, 0}, Case{"Normal", 1, 1},
                          Case{"Log-normal", 1, 2}, Case{"Triangular", 1, 3}, Case{"Stage normal", 0, 1}}) {
        FrequencyFunction f = graphical(c.name, c.dataType, c.uncertainty);
        ASSERT_EQ(manager->storeAndAssignByIds(f, plan, year, mainStream, upper, -1), 0) << c.name;
        FrequencyFunction read;
        ASSERT_EQ(manager->readAssignedByIds(read, plan, year, mainStream, upper, -1), 0) << c.name;
        EXPECT_EQ(read.getFunctionType(), 2) << c.name;
        EXPECT_EQ(read.getDataType(), c.dataType) << c.name;
        EXPECT_EQ(read.getGraphUncertaintyType(), c.uncertainty) << c.name;
        // The unset mean is too wide for its field (asterisks): it reads back unset, not 0.
        EXPECT_EQ(read.getLogMean(), -901.0) << c.name;
        EXPECT_EQ(read.getStdDev(), -901.0) << c.name;
        ASSERT_EQ(read.getGraphRowCount(), 8) << c.name;
        int rows = 0;
        const double *p, *v, *n, *l, *h, *lo;
        const double *sp, *sv, *sn, *sl, *sh, *slo;
        read.getGraphColumns(rows, p, v, n, l, h, lo);
        f.getGraphColumns(rows, sp, sv, sn, sl, sh, slo);
        for (int r = 0; r < rows; ++r) {
            expectRelative(p[r], sp[r], 1e-8, c.name);
            expectRelative(v[r], sv[r], 1e-8, c.name);
            // A graph with uncertainty type 0 does not keep its deviations: 0.05 was set in
            // memory, 0 comes back.
            expectRelative(n[r], c.uncertainty == 0 ? 0.0 : sn[r], 1e-8, c.name);
            expectRelative(l[r], sl[r], 1e-8, c.name);
            expectRelative(h[r], sh[r], 1e-8, c.name);
            expectRelative(lo[r], slo[r], 1e-8, c.name);
        }
        SCOPED_TRACE(c.name);
        expectSameCalculation(read, f);
        // The function read back computes the same curve again.
        FrequencyFunction again(read);
        ASSERT_EQ(again.computeGraphical(30), 0) << c.name;
        for (int r = 0; r < again.getCalcRowCount(); ++r)
            expectRelative(again.calcColumn(1)[static_cast<std::size_t>(r)], f.calcColumn(1)[static_cast<std::size_t>(r)],
                           1e-5, c.name);
    }
}

TEST_F(FreqFuncStorageTest, GraphWithoutRowsAndTransform)
{
    FrequencyFunction f;
    ASSERT_EQ(f.setName("Empty graph"), 0);
    // A graph allocated with no rows still makes the function graphical, and type 2 has to survive
    // storage although there are no rows to show it. The transform is stored independently of the
    // graph.
    ASSERT_EQ(f.allocateGraph(1, 0), 0);
    f.allocateTransform(3, 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(f.setTransformRow(i, 100.0 * (i + 1), 90.0 * (i + 1), 85.0 * (i + 1), 95.0 * (i + 1)), 0);
    ASSERT_EQ(manager->storeAndAssignByIds(f, plan, year, mainStream, lower, -1), 0);
    FrequencyFunction read;
    ASSERT_EQ(manager->readAssignedByIds(read, plan, year, mainStream, lower, -1), 0);
    EXPECT_EQ(read.getFunctionType(), 2);
    EXPECT_EQ(read.getGraphRowCount(), 0);
    ASSERT_EQ(read.getTransformRowCount(), 3);
    EXPECT_EQ(read.getTransformErrorType(), 3);
    double in = 0, out = 0, low = 0, high = 0;
    // Index 2 is the last row, built with factor 3: 300 in, 270 out, bounds 255 and 285.
    ASSERT_EQ(read.getTransformRowWithBounds(2, in, out, low, high), 0);
    EXPECT_EQ(in, 300.0);
    EXPECT_EQ(out, 270.0);
    EXPECT_EQ(low, 255.0);
    EXPECT_EQ(high, 285.0);
}

TEST_F(FreqFuncStorageTest, NamesAndAssignments)
{
    FrequencyFunction upperFunction = analytical("Upper LP3");
    ASSERT_EQ(manager->storeAndAssignByIds(upperFunction, plan, year, mainStream, upper, -1), 0);
    // A name already used by the function assigned to the other reach: 8, nothing written.
    FrequencyFunction clash = analytical("Upper LP3");
    EXPECT_EQ(manager->storeAndAssignByIds(clash, plan, year, mainStream, lower, -1), kStatusDuplicateName);
    EXPECT_EQ(lookupRecords(*manager).size(), 1u);

    ASSERT_EQ(manager->assignByNames("Upper LP3", "Without", "2030", "Main", "Lower"), 0);
    // The first member is the count of keys using the stored function: 2 once both reaches share
    // it, back to 1 when lower is unassigned. The function itself stays stored for upper.
    EXPECT_EQ(objectOf(*manager, upperFunction.getId()).first, 2);
    EXPECT_EQ(manager->unassignByNames("Without", "2030", "Main", "Lower"), 0);
    EXPECT_EQ(objectOf(*manager, upperFunction.getId()).first, 1);

    FrequencyFunction added = analytical("Added");
    // Succeeds because lower was just unassigned; the second add at the same key finds it taken.
    EXPECT_EQ(manager->addAtIds(added, plan, year, mainStream, lower), 0);
    FrequencyFunction again = analytical("Again");
    EXPECT_EQ(manager->addAtIds(again, plan, year, mainStream, lower), kStatusRecordExists);

    // A separate object with the same name: saving it at the key overwrites the stored record, so
    // the new length comes back under the id that added received.
    FrequencyFunction edited = analytical("Added");
    ASSERT_EQ(edited.setEquivalentRecordLength(77), 0);
    ASSERT_EQ(manager->saveAssignedByNames(edited, "Without", "2030", "Main", "Lower"), 0);
    FrequencyFunction read;
    ASSERT_EQ(manager->readAssignedByIds(read, plan, year, mainStream, lower, -1), 0);
    EXPECT_EQ(read.getEquivalentRecordLength(), 77);
    EXPECT_EQ(read.getId(), added.getId());
}

// Every write that changes what a key uses marks the expected annual damage of the key first, and
// that of every other key of a function it writes over: with the marks failing, nothing of it is
// written and the failure is answered. Upper and lower share the function "Shared".
TEST_F(FreqFuncStorageTest, WritesThatChangeWhatAKeyUsesMarkItsResultsFirst)
{
    FrequencyFunction shared = analytical("Shared");
    ASSERT_EQ(manager->storeAndAssignByIds(shared, plan, year, mainStream, upper, -1), 0);
    ASSERT_EQ(manager->assignByIds("Shared", plan, year, mainStream, lower), 0);
    FrequencyFunction other = analytical("Other");
    const int side = addReach("Side", mainStream, 3000.0, 3500.0, 4000.0);
    ASSERT_EQ(manager->storeAndAssignByIds(other, plan, year, mainStream, side, -1), 0);
    const std::array<int, 5> upperKey{0, plan, year, mainStream, upper}, lowerKey{0, plan, year, mainStream, lower},
        sideKey{0, plan, year, mainStream, side};
    // The shared function as an editor has it: read from the study, its length changed.
    auto edited = [&] {
        // Read anew on each call, because a case runs its write twice and an earlier case may have
        // changed the stored function.
        FrequencyFunction f;
        EXPECT_EQ(manager->readAssignedByIds(f, plan, year, mainStream, upper, -1), 0);
        EXPECT_EQ(f.setEquivalentRecordLength(77), 0);
        return f;
    };
    // Each write is a callable since it runs twice, first with the marks failing, then for real.
    // The cases build on one another: after the third, upper no longer uses Shared, and the fourth
    // moves lower to Other. The expected marks are listed in the order they are made.
    const struct {
        const char* what;
        std::function<int()> write;
        std::vector<std::array<int, 5>> marks;
    } cases[] = {
        {"the save of the kinds, over the shared function of its name",
         [&] {
             FrequencyFunction f = edited();
             return manager->saveByIds(f, 1, 0, plan, year, mainStream, upper, -1);
         },
         {upperKey, lowerKey}},
        {"the rewrite of the function assigned at the key",
         [&] {
             FrequencyFunction f = edited();
             return manager->saveAssignedByIds(f, plan, year, mainStream, upper, -1);
         },
         {upperKey, lowerKey}},
        {"a function stored for the key alone",
         [&] {
             // The name is new, so no stored function is written over, and lower, still on Shared,
             // needs no mark.
             FrequencyFunction f = analytical("Upper alone");
             return manager->storeAndAssignByIds(f, plan, year, mainStream, upper, -1);
         },
         {upperKey}},
        {"a stored function assigned by its name", [&] { return manager->assignByIds("Other", plan, year, mainStream, lower); },
         {lowerKey}},
        {"an assignment removed", [&] { return manager->unassignByIds(plan, year, mainStream, side, -1); }, {sideKey}},
    };
    // Data, memo and lookup tables are joined into one string, so a single comparison notices a
    // write to one of them. The check for empty content matters because two empty reads would
    // otherwise compare as equal.
    auto tables = [&] {
        std::string bytes;
        for (const char* file : {"ProbData.dbf", "ProbData.dbt", "ProbLook.dbf"}) {
            const std::string content = testsupport::readAll(folder.path() / file);
            EXPECT_FALSE(content.empty()) << file;
            bytes += content;
        }
        return bytes;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = tables();
        // First pass: the mark fails, and since marks come before the writes, the tables have to
        // stay byte for byte the same.
        links.eadMarkFailure = kStatusFileError;
        links.eadInvalidations.clear();
        EXPECT_EQ(c.write(), kStatusFileError);
        EXPECT_EQ(manager->getFailedMark(), kStatusFileError);
        EXPECT_EQ(links.eadInvalidations.size(), 1u) << "the first mark failed: no other is tried";
        EXPECT_TRUE(tables() == before) << "a table was written";
        links.eadMarkFailure = 0;
        links.eadInvalidations.clear();
        EXPECT_EQ(c.write(), 0);
        EXPECT_EQ(links.eadInvalidations, c.marks);
    }
}

// A save whose key lacks an id its level needs, after a save at a whole key, names no key: it is
// refused with the code of the missing id, and neither the function of its name nor the key saved
// before is written over.
TEST_F(FreqFuncStorageTest, ASaveAtAKeyWithoutAnIdItsLevelNeedsWritesNothing)
{
    FrequencyFunction stored = analytical("Stored");
    // This complete save leaves a stored function and a recent key behind, so the incomplete saves
    // below have something they could wrongly write over.
    ASSERT_EQ(manager->saveByIds(stored, 1, 0, plan, year, mainStream, upper, -1), 0);
    const std::string data = testsupport::readAll(folder.path() / "ProbData.dbf");
    const std::string lookup = testsupport::readAll(folder.path() / "ProbLook.dbf");
    const struct {
        const char* what;
        int year, stream, reach, code;
    } cases[] = {
        {"no year", -1, mainStream, upper, kStatusNoYearIdField},
        {"no stream", year, -1, upper, kStatusNoStreamIdField},
        {"no reach", year, mainStream, -1, kStatusNoReachIdField},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrequencyFunction again = analytical("Stored");
        // The length 77 differs from the stored 51, so a write over the function of that name
        // would change the table's bytes.
        ASSERT_EQ(again.setEquivalentRecordLength(77), 0);
        links.eadInvalidations.clear();
        EXPECT_EQ(manager->saveByIds(again, 1, 0, plan, c.year, c.stream, c.reach, -1), c.code);
        // No key is marked either: the refusal comes before the marking.
        EXPECT_TRUE(links.eadInvalidations.empty());
        EXPECT_TRUE(testsupport::readAll(folder.path() / "ProbData.dbf") == data);
        EXPECT_TRUE(testsupport::readAll(folder.path() / "ProbLook.dbf") == lookup);
    }
}

TEST_F(FreqFuncStorageTest, CompletenessCheck)
{
    FrequencyFunction f = analytical("Upper");
    ASSERT_EQ(manager->storeAndAssignByIds(f, plan, year, mainStream, upper, -1), 0);
    // While lower still lacks a function the answer is 0; it turns to 1 once both reaches have
    // one, and a graphical function counts as well as an analytical one.
    EXPECT_EQ(manager->checkName("Without", "2030"), 0);
    FrequencyFunction g = graphical("Lower", 1, -1);
    ASSERT_EQ(manager->storeAndAssignByIds(g, plan, year, mainStream, lower, -1), 0);
    EXPECT_EQ(manager->checkName("Without", "2030"), 1);
}

TEST_F(FreqFuncStorageTest, KeywordExport)
{
    FrequencyFunction lp3 = analytical("LP3 Both");
    ASSERT_EQ(manager->storeAndAssignByIds(lp3, plan, year, mainStream, upper, -1), 0);
    ASSERT_EQ(manager->assignByIds("LP3 Both", plan, year, mainStream, lower), 0);
    FrequencyFunction stage = graphical("Stage Graph", 0, 3);
    // Set after the computation, so the exported 0.05 is the stored setting and the calculated
    // curve does not reflect it.
    stage.setProbMatchHigh(0.05);
    ASSERT_EQ(manager->storeAndAssignByIds(stage, addPlan("Alt"), year, mainStream, upper, -1), 0);
    // An unassigned function: stored, then its only assignment removed with the lookup alone.
    FrequencyFunction loose = graphical("Loose", 1, -1);
    // The function goes into the data table and no key refers to it, so the export, which counts
    // three assignments, leaves it out.
    ASSERT_EQ(manager->getFunctionData()->appendFunction(loose), 0);

    std::ostringstream out;
    EXPECT_EQ(manager->writeAsciiExport(out, 0, '\t'), 3);
    const std::string text = out.str();
    // Each exported assignment opens with this header. The full record appears at the first key of
    // a function; its later key repeats the name and says ASSIGN in place of the data.
    const std::string header = "\nFreq_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tYrs\t\tFFtype\t\tDataType\t\t"
                               "UncertType\t\tProbMatHi\t\tDesc\t\t\n";
    EXPECT_NE(text.find(header + "LP3 Both\t\tWithout\t\t2030\t\tMain\t\tUpper\t\t51\t\tL\t\tQ\t\t-1\t\t\t\t"
                                 "Gauge record 1950-2000\t\n\t\tLP3\t3.512345\t0.2512345\t-0.1234\t\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(header + "LP3 Both\t\tWithout\t\t2030\t\tMain\t\tLower\t\tASSIGN\t\t"), std::string::npos)
        << text;
    // G and S mark a graphical stage function, 3 its triangular type. UDFTL and UDFTU list the
    // lower and upper bounds, one below and one above each stage: 99 and 101 around 100.
    EXPECT_NE(text.find("Stage Graph\t\tAlt\t\t2030\t\tMain\t\tUpper\t\t30\t\tG\t\tS\t\t3\t\t0.05\t\t\t\n"
                        "\t\tPROB\t0.99\t0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.002\t\n"
                        "\t\tSTAGE\t100\t101.5\t103\t104.5\t106\t107.5\t109\t110.5\t\n"
                        "\t\tUDFTL\t99\t100.5\t102\t103.5\t105\t106.5\t108\t109.5\t\n"
                        "\t\tUDFTU\t101\t102.5\t104\t105.5\t107\t108.5\t110\t111.5\t\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Loose"), std::string::npos);
    // The one discharge graph of this test is Loose, so a FLOW record would mean that it slipped
    // in.
    EXPECT_EQ(text.find("FLOW"), std::string::npos);

    std::ostringstream fixed;
    // With 1 as the second argument the three assignments are counted but nothing is written.
    EXPECT_EQ(manager->writeAsciiExport(fixed, 1, ' '), 3);
    EXPECT_TRUE(fixed.str().empty());
}

TEST_F(FreqFuncStorageTest, ExportOfADischargeGraphWithATransform)
{
    FrequencyFunction f = graphical("Flow Graph", 1, 0);
    f.allocateTransform(2, 1);
    ASSERT_EQ(f.setTransformRow(0, 100, 80, 5, 0), 0);
    ASSERT_EQ(f.setTransformRow(1, 200, 160, 7, 0), 0);
    ASSERT_EQ(manager->storeAndAssignByIds(f, plan, year, mainStream, upper, -1), 0);
    std::ostringstream out;
    EXPECT_EQ(manager->writeAsciiExport(out, 0, ','), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find(",,FLOW,1000,1600,"), std::string::npos) << text;
    // Type 0 is written as a row of eight zero deviations, not as the 0.05 held in memory.
    EXPECT_NE(text.find(",,UDFN,0,0,0,0,0,0,0,0,\n"), std::string::npos) << text;
    // The transform records start with two tabs even when the delimiter is a comma, while FLOW and
    // UDFN start with the delimiter.
    EXPECT_NE(text.find("\t\tQin,100,200,\n\t\tQout,80,160,\n\t\tQN,5,7,\n"), std::string::npos) << text;
}

TEST_F(FreqFuncStorageTest, FunctionsBuiltFromTheProfilesOfAReach)
{
    wsp = std::make_unique<WspAssignManager>(folder.str());
    ASSERT_EQ(wsp->getDataManager()->create(), 0);
    ASSERT_EQ(wsp->getLookupManager()->create(), 0);
    ASSERT_EQ(wsp->getLookupManager()->bindKeyFieldPointers('S'), 0);
    links.managers[AssignKind::Wsp] = wsp.get();

    Wsp set;
    ASSERT_EQ(set.setName("Main profiles"), 0);
    ASSERT_EQ(set.allocate(1, 2, 8), 0);
    set.setNumSections(2);
    set.setNumProfiles(8);
    for (int s = 0; s < 2; ++s) {
        // Stations 0 and 1000.25 put upper's index station 500.125 exactly in the middle, and the
        // second section carries 100 more in every profile, so each interpolated flow is 50 above
        // that of section 0: 1050, 3050 and 6050 for profiles 0, 2 and 5.
        ASSERT_EQ(set.setStation(s, 1000.25 * s), 0);
        ASSERT_EQ(set.setInvert(s, 90.0), 0);
        for (int p = 0; p < 8; ++p)
            ASSERT_EQ(set.setStageAndDischarge(s, p, 100.0 + p + s, 1000.0 * (p + 1) + 100.0 * s), 0);
    }
    // Assigned to the whole stream, with -1 for the reach; the reach named in the build calls
    // supplies the station.
    ASSERT_EQ(wsp->storeAndAssignByIds(set, plan, year, mainStream, -1, -1), 0);

    // The defaults 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002: profiles 0, 2 and 5.
    FrequencyFunction synthetic;
    ASSERT_EQ(synthetic.buildSyntheticFromWsp("Without", "2030", "Main", "Upper"), 0);
    EXPECT_EQ(synthetic.getFunctionType(), 1);
    EXPECT_NEAR(synthetic.getSyntheticFlow2Yr(), 1000.0 + 50.0, 1e-6);  // index station halfway
    EXPECT_NEAR(synthetic.getSyntheticFlow10Yr(), 3000.0 + 50.0, 1e-6);
    EXPECT_NEAR(synthetic.getSyntheticFlow100Yr(), 6000.0 + 50.0, 1e-6);

    FrequencyFunction graph;
    ASSERT_EQ(graph.buildGraphicalFromWsp("Without", "2030", "Main", "Upper"), 0);
    EXPECT_EQ(graph.getFunctionType(), 2);
    EXPECT_EQ(graph.getDataType(), 1);
    ASSERT_EQ(graph.getGraphRowCount(), 8);
    double p = 0, v = 0;
    ASSERT_EQ(graph.getGraphRow(7, p, v), 0);
    EXPECT_EQ(p, 0.002);
    EXPECT_NEAR(v, 8050.0, 1e-6);

    FrequencyFunction missing;
    EXPECT_EQ(missing.buildSyntheticFromWsp("Without", "2030", "Main", "Nowhere"), kStatusUnknownReach);

    // Without the 0.01 profile: 29.
    Wsp fewer = set;
    // Eight probabilities without 0.01, which the 100-year flow needs; the 0.5 and 0.1 profiles
    // alone do not make a synthetic function.
    const double seven[] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.004, 0.002, 0.001};
    WspProbabilities list;
    list.setProbabilities(8, seven);
    fewer.setProbabilities(list);
    ASSERT_EQ(fewer.setName("Fewer"), 0);
    ASSERT_EQ(wsp->storeAndAssignByIds(fewer, plan, year, mainStream, -1, -1), 0);
    FrequencyFunction none;
    EXPECT_EQ(none.buildSyntheticFromWsp("Without", "2030", "Main", "Upper"), kStatusProfileNeedsThreeEvents);
}

}  // namespace
