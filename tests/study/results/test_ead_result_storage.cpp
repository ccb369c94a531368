// Stored expected-annual-damage results: a result written through its assignment manager and
// read back table by table, the memo grids as written, one record per key, and the validity
// marks that reach the equivalent results.

#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EadResultData.h"
#include "EadRunValues.h"
#include "EquivalentResultsStorage.h"
#include "MemoGridText.h"
#include "NumberConversion.h"
#include "assignment_fixture.h"
#include "function_tables.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using assigntest::StudyFixture;

// Memo grids keep 9 significant digits.
void expectNine(const std::vector<double>& got, const std::vector<double>& want, const char* what)
{
    // A failed ASSERT leaves this helper, not the calling test. It keeps the loop from reading
    // past the end of a shorter vector.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance is half a unit of the ninth digit for a number starting with 1: for 1.0 that
    // unit is 1e-8 and the tolerance 5e-9. It grows with the wanted value, and the small floors
    // keep it above zero when that value is 0.
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 5e-9 * std::max(std::fabs(want[i]), 1e-30) + 1e-300) << what << " [" << i << "]";
}

// Each value is computed from the start and not from the one before it, so rounding errors do not
// add up along the series. For example, (4, 0.5, -0.1) gives 0.5, 0.4, 0.3, 0.2.
std::vector<double> series(int n, double start, double step)
{
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = start + step * i;
    return values;
}

// A result of three damage categories with every table filled.
EADResult makeResult(double scale)
{
    // The scale changes the statistics' means, the cumulative values, the average damage and the
    // first category value; the rest is the same at any scale. Tests therefore tell two results
    // apart by the first category: 1000.125 at scale 1, 2000.25 at scale 2. The setters are
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    EADResult r;
    r.setRunParameters(1, 0.01234567, 5.4321);
    r.setVersionLabel("Version 1.4.3, January 1, 2021;  Less Simple Method  (0.250)");
    const auto mean = series(4, 1234.56789123 * scale, 1.1), sd = series(4, 12.3456789, 0.5),
               skew = series(4, -0.123456789, 0.01);
    EXPECT_EQ(r.setStatsTable(100, 4, mean.data(), sd.data(), skew.data()), 0);
    const auto p5 = series(5, 0.5, -0.1);
    const std::vector<int> integers = {1, 2, 3, 4, 5};
    const auto cumulative = series(5, 0.0, 123.456789 * scale);
    EXPECT_EQ(r.setCumulativeEadTable(5, p5.data(), integers.data(), cumulative.data()), 0);
    const auto p6 = series(6, 0.99, -0.15), q6 = series(6, 100.0, 333.333333), rq6 = series(6, 90.0, 300.0),
               s6 = series(6, 501.25, 0.75), damage = series(18, 0.0, 1000.0 / 3.0 * scale);
    // Eighteen damage values are three categories of six rows. The total column is not passed in;
    // the result adds it, so the damage it holds has four columns.
    EXPECT_EQ(r.setAverageFunctionTable(6, p6.data(), q6.data(), rq6.data(), s6.data(), 3, damage.data()), 0);
    r.setTargetStageResults(123.4567, 0.0123456, 0.0098765);
    const double events[] = {0.1, 0.02}, notExceeded[] = {0.91234, 0.54321};
    EXPECT_EQ(r.setTargetEventTable(2, events, notExceeded), 0);
    const auto conditional = series(10, 0.05, 0.0951);
    // This call takes its second axis from the complements, so the cumulative table above must
    // have been set first. Two events by five complements need the ten conditional values.
    EXPECT_EQ(r.setEventTable(2, 5, r.calcComplements().data(), conditional.data()), 0);
    const double years[] = {10, 30, 50}, risks[] = {0.1, 0.3, 0.5};
    EXPECT_EQ(r.setLongTermRiskTable(3, years, risks), 0);
    const int ids[] = {11, 12, 13};
    // At scale 1 the total the result adds is 1000.125 + 2000.25 + 3000.5 = 6000.875, the number
    // the tests look for in the stored record.
    const double byCategory[] = {1000.125 * scale, 2000.25, 3000.5};
    EXPECT_EQ(r.setEadByCategoryTable(3, ids, byCategory), 0);
    const auto da = series(4, 0.1, 0.2), db = series(4, 10.0, 5000.0 / 7.0);
    EXPECT_EQ(r.setEadDistributionTable(4, da.data(), db.data()), 0);
    // The two histograms have different lengths and their hits start at 100 and at 200, so a table
    // stored in the other's place is recognised by its size and by its first hit.
    std::vector<int> hits10(10), hits12(12);
    for (int i = 0; i < 12; ++i) {
        if (i < 10) hits10[static_cast<std::size_t>(i)] = 100 + i;
        hits12[static_cast<std::size_t>(i)] = 200 + i;
    }
    const auto v10 = series(10, 1.0, 2.5), f10 = series(10, 0.01, 0.09), v12 = series(12, 0.001, 0.002),
               f12 = series(12, 0.02, 0.07);
    EXPECT_EQ(r.setEadDistributionEx(7, 10, hits10.data(), v10.data(), f10.data()), 0);
    EXPECT_EQ(r.setAepDistributionEx(7, 12, hits12.data(), v12.data(), f12.data()), 0);
    const auto sv = series(6, 0.002, 0.001), sp = series(6, 0.1, 0.15);
    EXPECT_EQ(r.setSimulationTable(6, sv.data(), sp.data()), 0);
    const double withoutValues[] = {900.5, 1800.25, 2700.125};
    EXPECT_EQ(r.setCategoryIds(3, ids, withoutValues), 0);
    const auto mp = series(4, 0.5, -0.1), mq = series(4, 10.0, 10.0), ms = series(4, 100.0, 0.5),
               md = series(20, 1.0, 1.0 / 3.0);
    // Twenty damage values are five columns of four rows; the count of columns comes before the
    // count of rows.
    EXPECT_EQ(r.setMatrixTables(5, 4, mp.data(), mq.data(), ms.data(), md.data()), 0);
    return r;
}

// The fixture builds a small study with one plan, year, stream and reach, a manager with its data
// and lookup tables, and a store of equivalent results tied to that manager. Tests save through
// the manager and then look at the record, the lookup or the equivalent result.
class EadStorageTest : public StudyFixture {
protected:
    void SetUp() override
    {
        // The base must be set up first, since the folder used for every table below and the study
        // items added at the end come from it.
        StudyFixture::SetUp();
        manager = std::make_unique<EadResultAssignManager>();
        manager->getDataManager()->set(folder.str(), EadResultData::kTableName);
        manager->getLookupManager()->set(folder.str(), "EadLook");
        // Folder and table name are given before the tables are created, because they decide where
        // the files go.
        ASSERT_EQ(manager->getDataManager()->create(), 0);
        ASSERT_EQ(manager->getLookupManager()->create(), 0);
        ASSERT_EQ(manager->getLookupManager()->bindKeyFieldPointers('R'), 0);
        equivalents = std::make_unique<EquivalentResultsStorage>();
        equivalents->setDirectory(folder.str());
        equivalents->buildPath();
        ASSERT_EQ(equivalents->create(), 0);
        // The manager gets a plain pointer and the fixture keeps ownership. Without this link the
        // validity marks could not reach the equivalent results.
        manager->setEquivalentResults(equivalents.get());
        links.managers[AssignKind::EadResult] = manager.get();

        plan = addPlan("Without");
        year = addYear(2020);
        stream = addStream("Main");
        reach = addReach("R1", stream);
    }
    void TearDown() override
    {
        // The links hold a plain pointer to the manager, so they are emptied before it is
        // destroyed. The base is torn down last, the reverse of the setup.
        links.managers.clear();
        equivalents.reset();
        manager.reset();
        StudyFixture::TearDown();
    }

    // The first 1 allows a new record for a key that has none; with 0 there nothing is written for
    // such a key. The result is passed by reference because saving writes its id back into it.
    int save(EADResult& result) { return manager->saveByIds(result, 1, 0, plan, year, stream, reach, -1); }

    // Deleted records stay in a table of this kind until it is packed, so the records are walked
    // and the deleted ones skipped. The walk changes the table's current record and its selected
    // tag.
    int liveRecords(DbfFileManager* table)
    {
        int n = 0;
        DATA4* d = table->getTable();
        // No tag means record order, so the count does not depend on what an index contains.
        d4tagSelect(d, nullptr);
        for (int rc = d4top(d); rc == 0 && !d4eof(d); rc = d4skip(d, 1))
            if (!d4deleted(d)) ++n;
        return n;
    }

    // The grid of a memo field of the result's record, as the table holds it.
    std::vector<double> storedGrid(const char* field, int& rows, int& columns)
    {
        // The seek uses storedId, so a test has to set it after saving and before asking for a
        // grid.
        EadResultData* data = manager->getResultData();
        EXPECT_EQ(data->seekId(storedId), 0);
        MemoGridText grid;
        // The memo text belongs to the library and goes with the current record, so it is parsed
        // at once and only the numbers are handed out. They come column after column: entry r of
        // column c is at c x rows + r.
        return grid.parse(f4memoStr(d4field(data->getTable(), field)), rows, columns);
    }

    // Stores an equivalent result that is valid and up to date, so that a later mark on it can
    // only come from the step under test.
    void storeEquivalent()
    {
        // The work result belongs to the storage and is reused, so it is cleared before it is
        // filled.
        EquivalentResults& work = equivalents->workResult();
        work.clear();
        // Only plan and reach are set, the same pair by which the marks are asked for later.
        work.setLookupIds(plan, -1, -1, reach, -1);
        const double five[] = {1, 2, 3, 4, 5};
        // The return value is the number of quantiles taken, not a status code.
        ASSERT_EQ(work.setQuantiles(5, five), 5);
        work.stampDate();
        ASSERT_EQ(equivalents->appendResults(work), 0);
        ASSERT_EQ(equivalents->isInvalid(plan, reach), 0);
        ASSERT_EQ(equivalents->isOutOfDate(plan, reach), 0);
    }

    std::unique_ptr<EadResultAssignManager> manager;
    std::unique_ptr<EquivalentResultsStorage> equivalents;
    int plan = -1, year = -1, stream = -1, reach = -1;
    // Stays -1 until a test copies the id of a saved result into it.
    int storedId = -1;
};

TEST_F(EadStorageTest, ResultReadsBackTableByTable)
{
    EADResult written = makeResult(1.0);
    ASSERT_EQ(save(written), 0);
    // The id was assigned while saving; the object had none from makeResult.
    storedId = written.getId();
    EXPECT_GT(storedId, 0);

    EADResult read;
    ASSERT_EQ(manager->getResultByNames(read, "Without", "2020", "Main", "R1", ""), 0);
    // What the store gives: the id, a default name, the date, valid and up to date.
    EXPECT_EQ(read.getId(), storedId);
    EXPECT_FALSE(read.getTrimmedName().empty());
    EXPECT_FALSE(read.getDate().empty());
    EXPECT_EQ(read.validate(), 0);
    EXPECT_EQ(read.getOutOfDate(), 0);
    EXPECT_EQ(read.getNumRefs(), 1);
    EXPECT_EQ(read.getPlanId(), plan);
    EXPECT_EQ(read.getReachId(), reach);

    // Scalars within the decimals of their fields.
    EXPECT_EQ(read.getUseUncertainty(), 1);
    // Each tolerance is half of the last decimal the field keeps. With five decimals 0.01234567 is
    // stored as 0.01235, which is 0.0000043 off and within 0.000005; with three, 123.4567 becomes
    // 123.457, which is 0.0003 off and within 0.0005.
    EXPECT_NEAR(read.getTargetProbability(), 0.01234567, 0.5e-5);
    EXPECT_NEAR(read.getTargetDamageFraction(), 5.4321, 0.5e-3);
    EXPECT_NEAR(read.getTargetStage(), 123.4567, 0.5e-3);
    EXPECT_NEAR(read.getTargetAepMean(), 0.0123456, 0.5e-5);
    EXPECT_NEAR(read.getTargetAepMedian(), 0.0098765, 0.5e-5);
    EXPECT_EQ(read.getVersionLabel(), written.getVersionLabel());
    EXPECT_EQ(read.getStatsInterval(), 100);

    // Tables within 9 significant digits.
    EXPECT_EQ(read.getStatsCount(), 4);
    // The tables are compared with the written object and not with the input arrays, because the
    // object also holds what it computed itself: the complements, the total column and the total
    // row.
    expectNine(read.statsMean(), written.statsMean(), "mean");
    expectNine(read.statsStandardDeviation(), written.statsStandardDeviation(), "sd");
    expectNine(read.statsSkew(), written.statsSkew(), "skew");
    EXPECT_EQ(read.getCalcCount(), 5);
    expectNine(read.calcProbabilities(), written.calcProbabilities(), "calc p");
    expectNine(read.calcComplements(), written.calcComplements(), "calc 1-p");
    EXPECT_EQ(read.calcIntegers(), written.calcIntegers());
    expectNine(read.cumulativeEad(), written.cumulativeEad(), "cumulative");
    EXPECT_EQ(read.getAverageCount(), 6);
    EXPECT_EQ(read.getAverageCategoryCount(), 3);
    expectNine(read.averageProbability(), written.averageProbability(), "avg p");
    expectNine(read.averageFlow(), written.averageFlow(), "avg q");
    expectNine(read.averageRegulatedFlow(), written.averageRegulatedFlow(), "avg rq");
    expectNine(read.averageStage(), written.averageStage(), "avg s");
    expectNine(read.averageDamage(), written.averageDamage(), "avg damage");
    EXPECT_EQ(read.getEventCount(), 2);
    expectNine(read.eventProbabilities(), written.eventProbabilities(), "events");
    expectNine(read.probNotExceeded(), written.probNotExceeded(), "not exceeded");
    EXPECT_EQ(read.getConditionalCount(), 5);
    expectNine(read.conditionalValues(), written.conditionalValues(), "conditional");
    EXPECT_EQ(read.getRiskCount(), 3);
    expectNine(read.riskYears(), written.riskYears(), "risk years");
    expectNine(read.riskProbabilities(), written.riskProbabilities(), "risk p");
    EXPECT_EQ(read.getCategoryCount(), 3);
    EXPECT_EQ(read.categoryIds(), (std::vector<int>{11, 12, 13, -1}));
    expectNine(read.categoryValues(), written.categoryValues(), "by category");
    EXPECT_EQ(read.getDistributionCount(), 4);
    expectNine(read.distributionA(), written.distributionA(), "distribution a");
    expectNine(read.distributionB(), written.distributionB(), "distribution b");
    EXPECT_EQ(read.getEadHistogramCount(), 10);
    EXPECT_EQ(read.getAepHistogramCount(), 12);
    // One loop serves both histograms; the inner condition keeps it from reading the ten EAD rows
    // beyond their end. Rows are compared up to the counts, so entries behind them do not matter.
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (i < 10) {
            EXPECT_EQ(read.eadHistogramHits()[k], written.eadHistogramHits()[k]);
            EXPECT_NEAR(read.eadHistogramValues()[k], written.eadHistogramValues()[k], 1e-8);
            EXPECT_NEAR(read.eadHistogramComplements()[k], written.eadHistogramComplements()[k], 1e-8);
        }
        EXPECT_EQ(read.aepHistogramHits()[k], written.aepHistogramHits()[k]);
        EXPECT_NEAR(read.aepHistogramFrequencies()[k], written.aepHistogramFrequencies()[k], 1e-8);
    }
    EXPECT_EQ(written.getHistogramParameter(), 7);
    EXPECT_EQ(read.getHistogramParameter(), 0);  // not stored
    EXPECT_EQ(read.getAepDistributionCount(), 6);
    expectNine(read.aepDistributionValues(), written.aepDistributionValues(), "aep values");
    expectNine(read.aepDistributionComplements(), written.aepDistributionComplements(), "aep 1-p");
    EXPECT_EQ(read.getWithoutUncertaintyCount(), 3);
    EXPECT_EQ(read.withoutIds(), written.withoutIds());
    expectNine(read.withoutEad(), written.withoutEad(), "without ead");
    EXPECT_EQ(read.getMatrixRows(), 4);
    EXPECT_EQ(read.getMatrixCount(), 5);
    expectNine(read.matrixProbability(), written.matrixProbability(), "matrix p");
    expectNine(read.matrixStage(), written.matrixStage(), "matrix s");
    expectNine(read.matrixDamage(), written.matrixDamage(), "matrix damage");

    // The engine's own fields give the same result, with the fixed parameters.
    EADResult direct;
    ASSERT_EQ(manager->getResultByNamesDirect(direct, "Without", "2020", "Main", "R1", ""), 0);
    EXPECT_EQ(direct.getId(), storedId);
    expectNine(direct.averageDamage(), written.averageDamage(), "direct avg damage");
    expectNine(direct.categoryValues(), written.categoryValues(), "direct by category");
    // makeResult sets neither the record length nor the discount rate, so these are the values a
    // new result starts with.
    EXPECT_EQ(direct.getEquivalentRecordLength(), 50);
    EXPECT_NEAR(direct.getDiscountRate(), 6.0, 1e-9);
}

TEST_F(EadStorageTest, GridsAsWritten)
{
    EADResult written = makeResult(1.0);
    ASSERT_EQ(save(written), 0);
    storedId = written.getId();
    int rows = 0, columns = 0;
    // Three categories and the total make four rows, with the ids in the first column and the
    // values in the second. Index 3 is thus the last id and index 7 the last value.
    std::vector<double> grid = storedGrid("SIMEAD_TBL", rows, columns);
    ASSERT_EQ(rows, 4);
    ASSERT_EQ(columns, 2);
    EXPECT_EQ(grid[3], -1.0);                     // the total's id
    EXPECT_NEAR(grid[7], 6000.875, 1e-6);         // and the total
    // Eight columns: probability, flow, regulated flow and stage, then three categories and their
    // total.
    storedGrid("SIMAVG_TBL", rows, columns);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(columns, 8);
    storedGrid("AEPDISXTBL", rows, columns);
    EXPECT_EQ(rows, 12);
    EXPECT_EQ(columns, 4);
    // With twelve rows, index 12 is the first entry of the second column. The AEP hits start at
    // 200; 100 would mean the EAD hits had been stored here.
    grid = storedGrid("AEPDISXTBL", rows, columns);
    EXPECT_EQ(grid[12], 200.0);  // the AEP hits, not the EAD ones
    // The three series of probability, flow and stage and the five damage columns make eight.
    storedGrid("PROBDAMTBL", rows, columns);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 8);
    // Five rows for the five conditional values of an event, and one column more than the two
    // events.
    storedGrid("PPNONEXTBL", rows, columns);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 3);

    // A later computation without statistics leaves that grid empty.
    EADResult second = makeResult(2.0);
    // Zero rows may come with null arrays. The record already holds a grid of four rows from the
    // first save, so this checks that the old one is emptied and not left behind.
    ASSERT_EQ(second.setStatsTable(0, 0, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(save(second), 0);
    // The second save goes to the same record, so storedId still points at it.
    EXPECT_EQ(second.getId(), storedId);
    storedGrid("SIMSTATTBL", rows, columns);
    EXPECT_EQ(rows, 0);
}

TEST_F(EadStorageTest, SecondComputationKeepsOneRecordAndOneAssignment)
{
    EADResult first = makeResult(1.0);
    ASSERT_EQ(save(first), 0);
    const std::string name = first.getName();
    EADResult second = makeResult(2.0);
    ASSERT_EQ(save(second), 0);
    // Same plan, year, stream and reach, so the second result takes over the first one's id.
    // Counting the live records of both tables then shows that nothing was added beside it.
    EXPECT_EQ(second.getId(), first.getId());
    EXPECT_EQ(liveRecords(manager->getDataManager()), 1);
    EXPECT_EQ(liveRecords(manager->getLookupManager()), 1);

    EADResult read;
    ASSERT_EQ(manager->getResultByNames(read, "Without", "2020", "Main", "R1", ""), 0);
    EXPECT_EQ(read.getTrimmedName(), first.getTrimmedName());
    EXPECT_EQ(read.getNumRefs(), 1);
    // The old name and id with the new number, 1000.125 x 2 = 2000.25: the record was updated in
    // place.
    EXPECT_NEAR(read.categoryValues()[0], 2000.25, 1e-6);

    // A result of another reach is a record of its own.
    const int other = addReach("R2", stream, 10.0, 15.0, 20.0);
    EADResult third = makeResult(3.0);
    // Only the reach differs from the key above, and that is enough for a new record and a new
    // lookup entry.
    ASSERT_EQ(manager->saveByIds(third, 1, 0, plan, year, stream, other, -1), 0);
    EXPECT_NE(third.getId(), first.getId());
    EXPECT_EQ(liveRecords(manager->getDataManager()), 2);
    EXPECT_EQ(liveRecords(manager->getLookupManager()), 2);

    // Appending refused: nothing written, no failure.
    const int reach3 = addReach("R3", stream, 20.0, 25.0, 30.0);
    EADResult fourth = makeResult(4.0);
    // The return value is 0 although nothing was stored, so a caller that forbids appending cannot
    // learn from it whether a record exists; the unchanged count is what shows it.
    EXPECT_EQ(manager->saveByIds(fourth, 0, 0, plan, year, stream, reach3, -1), 0);
    EXPECT_EQ(liveRecords(manager->getDataManager()), 2);
}

// A later computation of a key written over the key's result with each of its writes refused in
// turn: told failed, the result's record, every table of it, and its lookup record are as they
// were (marks aside); told done, the key reads the new one.
TEST_F(EadStorageTest, ASecondComputationRefusedAtAnyWriteLeavesTheFirstWhole)
{
    EADResult first = makeResult(1.0);
    ASSERT_EQ(save(first), 0);
    // With an equivalent result in place, the save also has one to mark as stale.
    storeEquivalent();
    // The snapshot is taken once, before any refusal, and every failed round is compared with it.
    const testsupport::KindRecords before = testsupport::readKindRecords(*manager);
    int toldFailed = 0, toldDone = 0;
    // The first callback is empty: nothing is restored between rounds, because a failed save has
    // to leave the first result as it was and so prepares the next round by itself. The second
    // callback saves and the third judges the outcome, with n = 0 for the round in which no write
    // is refused.
    const int writes = testsupport::forEachRefusedWrite(
        [&] {},
        [&] {
            // A new object for each round, since saving changes the object it is given.
            EADResult second = makeResult(2.0);
            return save(second);
        },
        [&](int n, int rc) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
            EADResult read;
            // A failing ASSERT or a return in here ends only this round's check.
            ASSERT_EQ(manager->getResultByNames(read, "Without", "2020", "Main", "R1", ""), 0);
            if (rc != 0) {
                ++toldFailed;
                EXPECT_TRUE(testsupport::readKindRecords(*manager) == before);
                EXPECT_NEAR(read.categoryValues()[0], 1000.125, 1e-6);
                return;
            }
            ++toldDone;
            EXPECT_NEAR(read.categoryValues()[0], 2000.25, 1e-6);
        });
    EXPECT_GT(writes, 0);
    EXPECT_GT(toldFailed, 0);
    // Exactly one success is expected. A save that reported success in spite of a refused write
    // would add to this count.
    EXPECT_EQ(toldDone, 1);
}

TEST_F(EadStorageTest, ValidityReachesTheEquivalentResult)
{
    // Stored before the save, so that the save itself has to turn both marks from 0 to 1.
    storeEquivalent();
    EADResult result = makeResult(1.0);
    ASSERT_EQ(save(result), 0);
    // A new expected-annual-damage result makes the equivalent result stale.
    EXPECT_EQ(equivalents->isInvalid(plan, reach), 1);
    EXPECT_EQ(equivalents->isOutOfDate(plan, reach), 1);

    // The equivalent result is made valid again first; otherwise the 1 expected after the next
    // call could be left from the save above.
    ASSERT_EQ(equivalents->markPlanReach(1, plan, reach), 0);
    EXPECT_EQ(manager->setResultValidity(0, plan, year, stream, reach), 0);
    EADResult read;
    ASSERT_EQ(manager->getResultByNames(read, "Without", "2020", "Main", "R1", ""), 0);
    EXPECT_EQ(read.validate(), kStatusRecalculationRequired);
    EXPECT_EQ(equivalents->isInvalid(plan, reach), 1);
    // The check by plan and year answers 0 while the stored result is not valid, and 1 once it is.
    EXPECT_EQ(manager->checkName("Without", "2020"), 0);

    EXPECT_EQ(manager->setResultValidity(1, plan, year, stream, reach), 0);
    EXPECT_EQ(equivalents->isInvalid(plan, reach), 0);
    EXPECT_EQ(manager->checkName("Without", "2020"), 1);

    // A key without a result.
    EXPECT_EQ(manager->setResultValidity(0, plan, year, stream, reach + 100), kStatusNotFound);
    EXPECT_EQ(lastStatusCode, kStatusNotFound);

    // A reach invalidated, and the whole table.
    ASSERT_EQ(manager->getResultData()->invalidateByReach(reach), 0);
    EXPECT_EQ(equivalents->isInvalid(plan, reach), 1);
    EXPECT_EQ(manager->checkName("Without", "2020"), 0);
    // Both are made valid again, so that the last two checks depend on invalidateAll alone.
    EXPECT_EQ(manager->setResultValidity(1, plan, year, stream, reach), 0);
    ASSERT_EQ(manager->getResultData()->invalidateAll(), 0);
    EXPECT_EQ(manager->checkName("Without", "2020"), 0);
    EXPECT_EQ(equivalents->isInvalid(plan, reach), 1);
}

// The target stage of a key's result compared as its field (10 wide, 3 decimals) holds it, and a
// result marked not valid and out of date with the plan's equivalent result for the reach.
TEST_F(EadStorageTest, TargetStageComparedAsStoredAndResultMarkedNotCurrentWithItsEquivalent)
{
    auto differs = [&](double stage) { return manager->targetStageDiffersAt(plan, year, stream, reach, stage); };
    // Without a stored result there is nothing to match, which counts as a difference.
    EXPECT_TRUE(differs(123.4567));  // no result stored
    EADResult result = makeResult(1.0);  // target stage 123.4567, stored as 123.457
    ASSERT_EQ(save(result), 0);
    storeEquivalent();
    EXPECT_FALSE(differs(123.4567));
    // Both sides are compared with three decimals: 123.4574 becomes 123.457 and matches, while
    // 123.4564 gives 123.456 and 123.4576 gives 123.458. The sign counts as well.
    EXPECT_FALSE(differs(123.4574));
    EXPECT_TRUE(differs(123.4564));
    EXPECT_TRUE(differs(123.4576));
    EXPECT_TRUE(differs(-123.457));

    EADResult read;
    ASSERT_EQ(manager->getResultByNames(read, "Without", "2020", "Main", "R1", ""), 0);
    // The result has to be valid here, or the marks read after the next call would prove nothing.
    ASSERT_EQ(read.validate(), 0);
    EXPECT_EQ(manager->markNotCurrent(plan, year, stream, reach), 0);
    ASSERT_EQ(manager->getResultByNames(read, "Without", "2020", "Main", "R1", ""), 0);
    EXPECT_EQ(read.getValidity(), 0);
    EXPECT_EQ(read.getOutOfDate(), 1);
    EXPECT_EQ(equivalents->isInvalid(plan, reach), 1);
    EXPECT_EQ(equivalents->isOutOfDate(plan, reach), 1);
    // A key without a result has nothing to mark; no failure is kept.
    lastStatusCode = 0;
    EXPECT_EQ(manager->markNotCurrent(plan, year, stream, reach + 100), kStatusNotFound);
    EXPECT_EQ(lastStatusCode, 0);
}

TEST_F(EadStorageTest, ConvertedResultKeepsItsDateAndValidity)
{
    EADResult old = makeResult(1.0);
    // This result is appended through the data table and not through saveByIds, so its key ids
    // have to be set on the object itself.
    old.setLookupIds(plan, year, stream, reach, -1);
    ASSERT_EQ(old.setDate("1999-06-30 12:00:00"), 0);
    // The result has a date but is marked not valid, so the recalculation status read back below
    // must come from the stored mark.
    old.setValidity(0);
    EadResultData& data = *manager->getResultData();
    // The 1 keeps the date and validity the result came with; the 0 passed for the second result
    // lets the store give its own date.
    ASSERT_EQ(data.appendResultKeepingDate(old, 1), 0);
    EADResult read;
    // Two steps in this order: the lookup by id moves to the record, then the tables are read from
    // the record the table stands on.
    ASSERT_EQ(data.readLookObjectById(old.getId(), read), 0);
    ASSERT_EQ(data.readResultAtCurrent(read), 0);
    EXPECT_EQ(read.getDate(), "1999-06-30 12:00:00");
    EXPECT_EQ(read.validate(), kStatusRecalculationRequired);
    EXPECT_NEAR(read.categoryValues()[3], 6000.875, 1e-6);

    EADResult fresh = makeResult(1.0);
    ASSERT_EQ(fresh.setDate("1999-06-30 12:00:00"), 0);
    ASSERT_EQ(data.appendResultKeepingDate(fresh, 0), 0);
    ASSERT_EQ(data.readLookObjectById(fresh.getId(), read), 0);
    EXPECT_NE(read.getDate(), "1999-06-30 12:00:00");  // dated by the store
    EXPECT_NE(fresh.getId(), old.getId());
}

TEST_F(EadStorageTest, PlanResultsShareTheirUncertainty)
{
    const int year2 = addYear(2050);
    EADResult a = makeResult(1.0);
    ASSERT_EQ(save(a), 0);
    // The plan has two years but a result for one, and a missing result gives -1, the same answer
    // as mixed settings below.
    EXPECT_EQ(manager->checkPlanResults("Without"), -1);  // 2050 has no result
    EADResult b = makeResult(1.0);
    ASSERT_EQ(manager->saveByIds(b, 1, 0, plan, year2, stream, reach, -1), 0);
    EXPECT_EQ(manager->checkPlanResults("Without"), 1);
    EADResult c = makeResult(1.0);
    // The save below goes to the key of the second result and replaces it. The year 2020 then has
    // uncertainty and 2050 has none, so the plan's results no longer agree.
    c.setRunParameters(0, 0.01, 5.0);
    ASSERT_EQ(manager->saveByIds(c, 1, 0, plan, year2, stream, reach, -1), 0);
    EXPECT_EQ(manager->checkPlanResults("Without"), -1);  // computed with and without uncertainty
}

// What eadrun and the window take as the event probability and the residual: a value taken is
// read back from the stored result as given; a value refused for its decimals would be read back
// as another number, and one refused as too large cannot be stored at all. The values are typed
// (as a command line reads them) or computed (a sum a few units of the last place off).
TEST_F(EadStorageTest, EveryEventAndResidualTakenIsReadBackAsGiven)
{
    // What becomes of a value if it is stored anyway: it comes back the same, it comes back
    // rounded, or the save fails. The last kind lies outside what the computation accepts and is
    // not saved here.
    enum class Kept { AsGiven, Rounded, NotStored, OutOfRange };
    // The expected texts carry the rounded number: 0.000125 has six decimals and would be kept as
    // 0.00013. The residual 999999.9996 would round up to 1000000.000, past the largest value its
    // field holds, so it is refused for its size and not for its decimals.
    const struct Case {
        EadRunValue which;
        double value;
        Kept kept;
        std::string refusal; // empty when taken
    } cases[] = {
        {EadRunValue::Event, 0.01, Kept::AsGiven, ""},
        {EadRunValue::Event, 0.00125, Kept::AsGiven, ""},
        {EadRunValue::Event, 0.12345, Kept::AsGiven, ""},
        {EadRunValue::Event, 0.0001, Kept::AsGiven, ""},
        {EadRunValue::Event, 0.999, Kept::AsGiven, ""},
        {EadRunValue::Event, 0.1 + 0.2, Kept::AsGiven, ""},  // 0.30000000000000004
        {EadRunValue::Event, 0.000125, Kept::Rounded,
         "must have at most 5 decimals, as many as its results keep (they would keep 0.00013)"},
        {EadRunValue::Event, 0.123456, Kept::Rounded,
         "must have at most 5 decimals, as many as its results keep (they would keep 0.12346)"},
        {EadRunValue::Event, 0.00005, Kept::OutOfRange,
         "must lie within the exceedance probabilities the computation covers, 0.0001 to 0.999"},
        {EadRunValue::Event, 0.9995, Kept::OutOfRange,
         "must lie within the exceedance probabilities the computation covers, 0.0001 to 0.999"},
        {EadRunValue::Residual, 5, Kept::AsGiven, ""},
        {EadRunValue::Residual, 0, Kept::AsGiven, ""},
        {EadRunValue::Residual, 0.001, Kept::AsGiven, ""},
        {EadRunValue::Residual, 12.345, Kept::AsGiven, ""},
        {EadRunValue::Residual, 999999.999, Kept::AsGiven, ""},
        {EadRunValue::Residual, 0.1 + 0.2, Kept::AsGiven, ""},
        {EadRunValue::Residual, 3.0005, Kept::Rounded,
         "must have at most 3 decimals, as many as its results keep (they would keep 3.001)"},
        {EadRunValue::Residual, 0.0004, Kept::Rounded,
         "must have at most 3 decimals, as many as its results keep (they would keep 0.000)"},
        {EadRunValue::Residual, 999999.9996, Kept::NotStored,
         "must be below 1000000, as its results keep at most 999999.999"},
        {EadRunValue::Residual, 1000000, Kept::NotStored, "must be below 1000000, as its results keep at most 999999.999"},
        {EadRunValue::Residual, 5e9, Kept::NotStored, "must be below 1000000, as its results keep at most 999999.999"},
        {EadRunValue::Residual, -1, Kept::OutOfRange, "must not be below 0"},
    };
    for (const Case& c : cases) {
        const bool event = c.which == EadRunValue::Event;
        SCOPED_TRACE((event ? "Event " : "Residual ") + numconv::shortest(c.value));
        // The refusal is checked for every case; those out of range end here, as their limit is
        // set by the computation and not by the field.
        EXPECT_EQ(eadRunValueRefusal(c.which, c.value), c.refusal);
        if (c.kept == Kept::OutOfRange) continue;
        EADResult result = makeResult(1.0);
        // The value not under test gets an ordinary 0.01 or 5.0, so a failed save or a changed
        // number can come only from the tested one.
        result.setRunParameters(1, event ? c.value : 0.01, event ? 5.0 : c.value);
        if (c.kept == Kept::NotStored) {
            // The save is tried although the value was refused, to show that the refusal matches
            // what the store does.
            EXPECT_NE(save(result), 0);
            continue;
        }
        // All cases share one key, so each save replaces the result of the case before it.
        ASSERT_EQ(save(result), 0);
        EADResult read;
        ASSERT_EQ(manager->getResultByNames(read, "Without", "2020", "Main", "R1", ""), 0);
        int risk = 0;
        double probability = 0, residual = 0;
        read.getRunParameters(risk, probability, residual);
        const double back = event ? probability : residual;
        // The distance to the next larger double. The target 2v + 1 lies above v for every value
        // that gets here, 0 included, where 2v alone would not.
        const double ulp = std::nextafter(c.value, 2 * c.value + 1) - c.value;
        // A few units of the last place are allowed because 0.1 + 0.2 is 0.30000000000000004 and
        // comes back as 0.3. A rounded value has to be clearly different: 0.123456 returns as
        // 0.12346, 0.000004 away.
        if (c.kept == Kept::AsGiven)
            EXPECT_NEAR(back, c.value, 4 * ulp);
        else
            EXPECT_GT(std::fabs(back - c.value), 1e-9);
    }
}

} // namespace
