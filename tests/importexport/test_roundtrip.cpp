// The keyword text round trip: a study holding every record kind is exported, the file imported
// into a new study and that study exported again. Both files are the same, and the objects the
// new study holds equal the first study's, as read through the model.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "AsciiExport.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "WspProbabilities.h"
#include "import_study_fixture.h"
#include "test_export_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace exporttest {
namespace {

// A key at which a function is assigned.
struct Key {
    // The stream is not part of the key because the functions here all go to Bear Creek. The
    // category is filled for stage-damage functions alone; describe also builds profile keys,
    // which leave the reach blank too.
    std::string plan, year, reach, category;
};

// Nine significant digits are enough for the test's figures and hide noise beyond them: 0.1 prints
// as "0.1" whatever its last bits are. Two values that differ only after the ninth digit count as
// equal in each comparison made on this text.
std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A null column gives the word "none" once per row instead of being read, so a column missing in
// one study shows up as a difference. Each value ends in a blank, which lets callers append the
// next label directly.
std::string column(const double* values, int rows)
{
    std::string text;
    for (int r = 0; r < rows; ++r) text += (values ? number(values[r]) : std::string("none")) + " ";
    return text;
}

// Only the error columns that belong to the table's error type are written, so the others cannot
// make two equal tables differ. Type 0 has just x and y; type 3 adds the lower and then the upper
// limits.
std::string table(const UncertainPairedData& t)
{
    const int rows = t.getNumRows();
    std::string text = "rows " + std::to_string(rows) + " type " + std::to_string(t.getErrorType()) + " x " +
                       column(t.getXValues(), rows) + "y " + column(t.getYValues(), rows);
    if (t.getErrorType() == 1) text += "sd " + column(t.getNormalStdDevs(), rows);
    if (t.getErrorType() == 2) text += "lsd " + column(t.getLogNormalStdDevs(), rows);
    if (t.getErrorType() == 3) text += "lo " + column(t.getTriangularLows(), rows) + "hi " + column(t.getTriangularHighs(), rows);
    return text;
}

// As in table, only the parameters that the type uses are written: one deviation for types 1 and
// 2, two limits for type 3, and for another type the number alone.
std::string distribution(const ErrorDistribution& d)
{
    std::string text = "type " + std::to_string(d.getType());
    if (d.getType() == 1 || d.getType() == 2) text += " sd " + number(d.getStdDev());
    if (d.getType() == 3) text += " lo " + number(d.getTriangularLow()) + " hi " + number(d.getTriangularHigh());
    return text;
}

// Takes blanks off the end only, so a name padded to a field's width compares equal to the bare
// name. Leading blanks stay and would show as a difference.
std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The fill methods build the first study and describe turns whichever study is open into text. The
// key lists belong to the fixture, not to a study: fillFunctions fills them from the first study,
// and describe uses the same keys to look the functions up in the second. A test that does not
// call fillFunctions has empty lists, and its descriptions hold no functions.
class RoundTripTest : public StudyTest {
protected:
    // Functions of every kind and storable error type, some assigned at two keys.
    void fillFunctions()
    {
        Study& s = *study;
        FreqFuncAssignManager& frequencies = *s.mp_theFreqFuncAssignedManager;
        // An analytical function given by its statistics. The mean, deviation and skew are set
        // before computeAnalytical, which works from them, and the function is stored after that.
        FrequencyFunction lp3;
        ASSERT_EQ(lp3.setName("LP3 R1"), 0);
        ASSERT_EQ(lp3.setDescription("Gauge record 1950-2000"), 0);
        ASSERT_EQ(lp3.setFunctionType(1), 0);
        ASSERT_EQ(lp3.setStatistics(3.5, 0.25, -0.1), 0);
        ASSERT_EQ(lp3.setEquivalentRecordLength(51), 0);
        lp3.setProbMatchHigh(0.01);
        ASSERT_EQ(lp3.computeAnalytical(), 0);
        storeFrequency(lp3, {"Without", "2010", "R1", ""});
        // Assigns the function already stored to a second key instead of storing a copy, so the
        // round trip covers a function shared by two plans. storeFrequency is not involved here,
        // so the key has to be added by hand.
        ASSERT_EQ(frequencies.assignByNames("LP3 R1", "Levee Plan", "2010", "Bear Creek", "R1"), 0);
        frequencyKeys.push_back({"Levee Plan", "2010", "R1", ""});

        FrequencyFunction synthetic;
        ASSERT_EQ(synthetic.setName("Synthetic R2"), 0);
        ASSERT_EQ(synthetic.setFunctionType(1), 0);
        ASSERT_EQ(synthetic.setDataType(1), 0);
        // This analytical function comes from three flows instead of statistics. When the
        // statistics source reads back as 2, describe prints the 2, 10 and 100 year flows as well
        // as the statistics.
        const double flows[] = {3000, 5800, 11000};
        ASSERT_EQ(synthetic.computeAnalytical(flows), 0);
        storeFrequency(synthetic, {"Without", "2010", "R2", ""});

        // One graph for each uncertainty kind. Data type 1 makes the values flows and 0 makes them
        // stages, and the four keys differ so that no graph takes the place of another. Only the
        // first carries an inflow-outflow transform.
        const struct {
            const char* name;
            int dataType;
            int uncertainty;
            Key key;
            bool transform;
        } graphs[] = {
            {"Graph Q normal", 1, 1, {"Without", "2030", "R1", ""}, true},
            {"Graph S triangular", 0, 3, {"Without", "2030", "R2", ""}, false},
            {"Graph Q lognormal", 1, 2, {"Levee Plan", "2030", "R1", ""}, false},
            {"Graph S order", 0, -1, {"Levee Plan", "2030", "R2", ""}, false},
        };
        for (const auto& g : graphs) {
            const std::vector<double> p = {0.99, 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.002};
            FrequencyFunction f;
            ASSERT_EQ(f.setName(g.name), 0);
            ASSERT_EQ(f.setDescription("Graphical"), 0);
            ASSERT_EQ(f.allocateGraph(g.dataType, static_cast<int>(p.size())), 0);
            std::vector<double> sd, lsd, lo, hi;
            for (std::size_t i = 0; i < p.size(); ++i) {
                // Over the eight probabilities the flows run from 1000 to 8000 and the stages from
                // 100 to 110.5, rising as the probability falls.
                const double v = g.dataType == 1 ? 1000.0 * (i + 1) : 100.0 + 1.5 * static_cast<double>(i);
                ASSERT_EQ(f.setGraphRow(static_cast<int>(i), p[i], v), 0);
                sd.push_back(g.dataType == 1 ? 0.05 : 0.5);
                lsd.push_back(0.04);
                // Limits of flows are laid off in log10 units, those of stages in the stage's own
                // units. A stage of 100 gets the limits 99 and 101; a flow of 1000 has its centre
                // at 3 and limits of 2.875 and 3.125, which are flows of about 750 and 1334.
                const double centre = g.dataType == 1 ? std::log10(v) : v;
                lo.push_back(centre - (g.dataType == 1 ? 0.125 : 1.0));
                hi.push_back(centre + (g.dataType == 1 ? 0.125 : 1.0));
            }
            const int rows = static_cast<int>(p.size());
            // The loop fills the vectors for every graph, but only those its uncertainty calls for
            // are handed over. For -1 none is, and the function goes to the store with no error
            // column from here.
            if (g.uncertainty == 1) f.setGraphNormalStdDevs(rows, sd.data());
            if (g.uncertainty == 2) f.setGraphLogNormalStdDevs(rows, lsd.data());
            if (g.uncertainty == 3) {
                f.setGraphTriangularLows(rows, lo.data());
                f.setGraphTriangularHighs(rows, hi.data());
            }
            f.setGraphUncertaintyType(g.uncertainty);
            ASSERT_EQ(f.setEquivalentRecordLength(30), 0);
            if (g.transform) {
                f.allocateTransform(3, 3);
                // Each row gives inflow, outflow, lower and upper limit. For i = 1 these are 2000,
                // 1800, 1700 and 1900, so the outflow lies between its limits and no two figures
                // of a row are equal; a column mixed up on the way would show.
                for (int i = 0; i < 3; ++i)
                    ASSERT_EQ(f.setTransformRow(i, 1000.0 * (i + 1), 900.0 * (i + 1), 850.0 * (i + 1), 950.0 * (i + 1)),
                              0);
            }
            // Runs once the graph, its uncertainty and the transform are in place, and before the
            // store. The 30 is the same record length as was set above.
            ASSERT_EQ(f.computeGraphical(30), 0) << g.name;
            storeFrequency(f, g.key);
        }

        RatingCurveAssignManager& ratings = *s.mp_theRatingCurveAssignedManager;
        const struct {
            const char* name;
            int type;
            Key key;
        } curves[] = {
            {"Rating none", 0, {"Without", "2010", "R1", ""}},
            {"Rating normal", 1, {"Without", "2010", "R2", ""}},
            {"Rating lognormal", 2, {"Without", "2030", "R1", ""}},
            {"Rating triangular", 3, {"Without", "2030", "R2", ""}},
        };
        for (const auto& c : curves) {
            RatingCurve curve;
            ASSERT_EQ(curve.setName(c.name), 0);
            ASSERT_EQ(curve.setDescription("Measured"), 0);
            ASSERT_EQ(curve.allocate(4, c.type), 0);
            for (int r = 0; r < 4; ++r) {
                const double stage = 100.0 + 2.0 * r, flow = 1000.0 * r;
                // The first error figure means something else for each type: the lower limit for
                // 3, a constant 0.02 for 2, and for the rest a deviation growing with the row,
                // from 0 to 0.75.
                const double first = c.type == 3 ? stage - 0.5 : c.type == 2 ? 0.02 : 0.25 * r;
                // Row 2 of the triangular curve has stage 104 with limits 103.5 and 104.75. The
                // distances are unequal on purpose of the check: exchanged or mirrored limits
                // would not read back the same. Only type 3 passes a second limit; the others give
                // -901.0 in its place.
                ASSERT_EQ(curve.setRowWithErrors(r, stage, flow, first, c.type == 3 ? stage + 0.75 : -901.0), 0);
            }
            ASSERT_EQ(ratings.storeAndAssignByNames(curve, c.key.plan, c.key.year, "Bear Creek", c.key.reach), 0) << c.name;
            ratingKeys.push_back(c.key);
        }

        LeveeAssignManager& levees = *s.mp_theLeveeAssignedManager;
        // Two levees cover both forms of the wave height table, with triangular limits and with a
        // deviation. The other four tables get the same rows in both.
        for (int type : {3, 1}) {
            Levee levee;
            ASSERT_EQ(levee.setName(type == 3 ? "Levee triangular" : "Levee normal"), 0);
            ASSERT_EQ(levee.setDescription("Earthen"), 0);
            levee.setTopOfLevee(type == 3 ? 105.5 : 104.0);
            // The row counts are set for all five tables before the rows are written by index. The
            // wave height table also takes its error type here, which decides how its rows are
            // read back in describe.
            ASSERT_EQ(levee.setInteriorExteriorRowCount(3), 0);
            ASSERT_EQ(levee.setGeotechRowCount(3), 0);
            ASSERT_EQ(levee.setWaveHeightRowCount(3, type), 0);
            ASSERT_EQ(levee.setWaveShapeRowCount(3), 0);
            ASSERT_EQ(levee.setWaveInteriorExteriorRowCount(3), 0);
            for (int r = 0; r < 3; ++r) {
                ASSERT_EQ(levee.setInteriorExteriorRow(r, 100.0 + 4.0 * r, 99.0 + 3.0 * r), 0);
                ASSERT_EQ(levee.setGeotechRow(r, 102.0 + r, 0.1 * (r + 1)), 0);
                // For the triangular levee, row 1 has the height 1.5 with limits 1 and 2. For the
                // other one the third figure is a constant deviation of 0.2, and there is no upper
                // limit to give.
                ASSERT_EQ(levee.setWaveHeightRowWithErrors(r, 100.0 + r, 1.0 + 0.5 * r, type == 3 ? 0.5 + 0.5 * r : 0.2,
                                                 type == 3 ? 1.5 + 0.5 * r : -901.0), 0);
                ASSERT_EQ(levee.setWaveShapeRow(r, 1.0 + r, 0.5 + 0.1 * r), 0);
                ASSERT_EQ(levee.setWaveInteriorExteriorRow(r, 0.5 * r, 98.0 + r), 0);
            }
            const Key key{"Levee Plan", "2010", type == 3 ? "R1" : "R2", ""};
            ASSERT_EQ(levees.storeAndAssignByNames(levee, key.plan, key.year, "Bear Creek", key.reach), 0);
            leveeKeys.push_back(key);
        }
        // The triangular levee now stands at two years of one plan. Its second key is added to the
        // list so that describe reads it there too.
        ASSERT_EQ(levees.assignByNames("Levee triangular", "Levee Plan", "2030", "Bear Creek", "R1"), 0);
        leveeKeys.push_back({"Levee Plan", "2030", "R1", ""});

        AggDamgFuncAssignManager& damages = *s.mp_theAggDamageAssignedManager;
        for (const char* reach : {"R1", "R2"}) {
            AggregateDamageFunction function;
            ASSERT_EQ(function.setName(std::string("SD ") + reach), 0);
            ASSERT_EQ(function.setDescription("Aggregated"), 0);
            for (int c = 0; c < 5; ++c) {
                // R2 goes without component 3, so the export and the import also meet a
                // stage-damage function in which one table was not given.
                if (c == 3 && std::string(reach) == "R2") continue;  // no car damage
                UncertainPairedData t;
                ASSERT_EQ(t.allocate(3, 1), 0);
                // The factor c + 1 makes each component's damages different, so tables that
                // changed places would be noticed. For component 2 the last row is stage 102,
                // damage 60 and deviation 3.
                for (int r = 0; r < 3; ++r) ASSERT_EQ(t.setRowWithStdDev(r, 100.0 + r, (c + 1) * 10.0 * r, 1.5 * r), 0);
                ASSERT_EQ(function.setComponentTable(c, t), 0);
            }
            const Key key{"Without", "2010", reach, "Residential"};
            ASSERT_EQ(damages.storeAndAssignByNames(function, key.plan, key.year, "Bear Creek", key.reach, key.category), 0);
            damageKeys.push_back(key);
        }
        // As with the frequency function and the levee, one stored function serves two plans. Here
        // the category is part of the assignment, so it is given in the call and in the key.
        ASSERT_EQ(damages.assignByNames("SD R1", "Levee Plan", "2010", "Bear Creek", "R1", "Residential"), 0);
        damageKeys.push_back({"Levee Plan", "2010", "R1", "Residential"});
    }

    // The key is added after the assertion on the store. A failed store leaves this helper at
    // once, so describe is not sent looking for a function that was not stored.
    void storeFrequency(FrequencyFunction& f, const Key& key)
    {
        ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(f, key.plan, key.year, "Bear Creek", key.reach), 0)
            << f.getName();
        frequencyKeys.push_back(key);
    }

    // The more record kinds the round trip adds to the export fixture: a car table and car-value
    // distribution, a structure on both banks with a zone, a stage-frequency profile set.
    void fillMore()
    {
        // Needs a study that fillStudy has filled: RES1, the category, the stream and the module
        // are found by name, and a missing one fails the assertion on its call.
        Study& s = *study;
        DamageFunction type;
        ASSERT_EQ(s.mp_damageFunctionList->readByName("RES1", type), 0);
        UncertainPairedData car;
        ASSERT_EQ(car.allocate(2, 0), 0);
        ASSERT_EQ(car.setRow(0, 0.0, 10.0), 0);
        ASSERT_EQ(car.setRow(1, 2.0, 100.0), 0);
        // Component 3 is the car table. It has no errors (type 0), which makes table print it with
        // x and y only.
        ASSERT_EQ(type.setComponentTable(3, car), 0);
        ErrorDistribution carValue;
        carValue.setType(1);
        ASSERT_EQ(carValue.setStdDev(15.0), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kCarValue, carValue), 0);
        ErrorDistribution otherValue;
        // The type is set first and the figures after it. The limits 80 and 130 lie at different
        // distances from 100, so exchanged or mirrored limits would show in the text.
        otherValue.setType(3);
        ASSERT_EQ(otherValue.setTriangularBounds(80.0, 130.0), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kOtherValue, otherValue), 0);
        // Until this call the car table and both distributions exist only in the local object read
        // above; replacing the stored type puts them in the study.
        ASSERT_EQ(s.mp_damageFunctionList->replaceDamageFunction(type), 0);

        Structure barn;
        ASSERT_EQ(barn.setName("S3"), 0);
        ASSERT_EQ(barn.setDescription("Barn across the creek"), 0);
        ASSERT_EQ(barn.setCategoryByName("Residential"), 0);
        ASSERT_EQ(barn.setStreamByName("Bear Creek"), 0);
        ASSERT_EQ(barn.setOccupancyTypeByName("RES1"), 0);
        ASSERT_EQ(barn.setStation(260.0), 0);
        ASSERT_EQ(barn.setBank(2), 0);
        ASSERT_EQ(barn.setYearInPlace(1990), 0);
        ASSERT_EQ(barn.setValue(0, 40.0), 0);
        // With the flag at 0, describe starts its elevations at index 1 and leaves out index 0.
        // That is why the elevation set next is the one at index 1.
        barn.setFirstFloorFlag(0);
        ASSERT_EQ(barn.setElevation(1, 103.0), 0);
        barn.zone = 17;
        // An explicit zero has to come back as zero. describe prints the number of cars, so a
        // default put in by the import would be seen.
        barn.numberOfCars = 0;
        ASSERT_EQ(barn.setModuleByName("North"), 0);
        ASSERT_EQ(s.mp_structureList->addStructure(barn), 0);

        Wsp stages;
        ASSERT_EQ(stages.setName("Stage profiles"), 0);
        ASSERT_EQ(stages.setDescription("Stage-frequency"), 0);
        // Data type 0, three cross-sections and eight profiles. The loops below must stay within
        // these sizes.
        ASSERT_EQ(stages.allocate(0, 3, 8), 0);
        stages.setNumSections(3);
        stages.setNumProfiles(8);
        stages.probabilities().setStandardProbabilities();
        for (int section = 0; section < 3; ++section) {
            ASSERT_EQ(stages.setStation(section, 50.0 * (section + 1)), 0);
            ASSERT_EQ(stages.setInvert(section, 90.0), 0);
            // Stages rise by 1 per section and by 0.25 per profile, so each section has its own
            // row of values: the last section's run from 98 to 99.75. The flow passed is 0 because
            // describe reads flows only from sets of type 1.
            for (int profile = 0; profile < 8; ++profile)
                ASSERT_EQ(stages.setStageAndDischarge(section, profile, 96.0 + section + 0.25 * profile, 0.0), 0);
        }
        // The reach is left blank: a profile set is assigned by plan, year and stream. describe
        // finds this one under its key for Without and 2030.
        ASSERT_EQ(s.mp_theWspAssignedManager->storeAndAssignByNames(stages, "Without", "2030", "Bear Creek", ""), 0);
    }

    // The objects of the open study as text, one line per object (sorted within each kind), read
    // through the model's own reads.
    std::string describe()
    {
        Study& s = *study_();
        std::vector<std::string> lines;
        // Goes through a list from its first record and adds one line per object. Each record is
        // read into a fresh copy of the empty object, so nothing carries over from the record
        // before. The count taken at the start ends the loop even if goNext goes on returning 0 at
        // the last record.
        auto walk = [](auto& list, auto object, auto text, std::vector<std::string>& out) {
            const int count = list.getListCount();
            int index = 0;
            for (int rc = list.goFirst(); rc == 0 && index < count; rc = list.goNext(), ++index) {
                auto item = object;
                if (list.readCurrent(item) == 0) out.push_back(text(item));
            }
        };
        walk(*s.mp_planList, Plan(), [](Plan& p) { return "plan " + trimmed(p.getName()) + "|" + p.getDescription(); }, lines);
        walk(*s.mp_yearList, Year(), [](Year& y) { return "year " + std::to_string(y.getYear()); }, lines);
        walk(*s.mp_streamList, Stream(), [](Stream& x) { return "stream " + trimmed(x.getName()) + "|" + x.getDescription(); }, lines);
        EXPECT_EQ(s.mp_damageReachList->setStreamFilter(-1), 0);
        walk(*s.mp_damageReachList, DamageReach(), [](DamageReach& r) {
            return "reach " + trimmed(r.getName()) + "|" + r.getDescription() + "|" + r.getStreamName() + "|" +
                   number(r.getStation(0)) + " " + number(r.getStation(1)) + " " + number(r.getStation(2)) + "|" +
                   std::to_string(r.getBank());
        }, lines);
        walk(*s.mp_damageCategoryList, DamageCategory(), [](DamageCategory& c) {
            return "category " + trimmed(c.getName()) + "|" + c.getDescription() + "|" + number(c.getPriceFactor());
        }, lines);
        // Occupancy types are read by name and not by walking their list. A type added to the
        // study is compared only if its name is added here.
        for (const char* name : {"RES1"}) {
            DamageFunction type;
            EXPECT_EQ(s.mp_damageFunctionList->readByName(name, type), 0) << name;
            std::string text = "occupancy " + trimmed(type.getName()) + "|" + type.getDescription() + "|" +
                               type.getCategoryName() + "|direct " + std::to_string(type.getDirectDollar()) +
                               "|ratios " + number(type.getContentRatio()) + " " + number(type.getOtherRatio());
            for (int t = 0; t < 4; ++t) {
                UncertainPairedData component;
                EXPECT_EQ(type.copyComponentTable(t, component), 0);
                text += "|table " + std::to_string(t) + " " + table(component);
            }
            for (int d = 0; d < DamageFunction::kDistributionCount; ++d) {
                ErrorDistribution e;
                EXPECT_EQ(type.getErrorDistribution(d, e), 0);
                text += "|distribution " + std::to_string(d) + " " + distribution(e);
            }
            lines.push_back(text);
        }
        StructureList& structures = *s.mp_structureList;
        // A filter left by an earlier use of the list would hide structures from both the count
        // and the walk, so filters go first.
        structures.clearFilters();
        const int count = structures.countRecords();
        int index = 0;
        for (int rc = structures.goFirst(); rc == 0 && index < count; rc = structures.goNext(), ++index) {
            Structure x;
            // A record that cannot be read is passed over, but the loop header still counts it and
            // moves on, so the walk ends at the right place.
            if (structures.readCurrentStructure(x) != 0) continue;
            std::string text = "structure " + trimmed(x.getName()) + "|" + x.getDescription() + "|" + x.getCategoryName() +
                               "|" + x.getStreamName() + "|" + x.getOccupancyTypeName() + "|" + x.getModuleName() +
                               "|station " + number(x.getStation()) + "|bank " + std::to_string(x.getBank()) + "|year " +
                               std::to_string(x.getYearInPlace()) + "|ff " + std::to_string(x.getFirstFloorFlag());
            for (int k = 0; k < Structure::kValueCount; ++k) text += " v" + number(x.getValueQuiet(k));
            // Without the first floor flag, index 0 is left out of the text, and a difference in
            // that elevation alone does not fail the comparison.
            for (int e = x.getFirstFloorFlag() ? 0 : 1; e < Structure::kElevationCount; ++e) text += " e" + number(x.elevation(e));
            // The reach is compared only as set or not set, since its id is a record's number and
            // may differ between studies. The structure's date is not in the text; the round trip
            // test looks for it in the exported file.
            text += "|" + x.getStreet() + "|" + x.getCity() + "|" + x.getState() + "|" + x.getZipCode() + "|" +
                    number(x.northing) + " " + number(x.easting) + " " + number(x.zone) + "|n " +
                    std::to_string(x.numberOfStructures) + "|" + x.getMetaData() + "|reach " +
                    std::to_string(x.getUserReachId() > 0) + "|" + x.getImageFileName() + "|cars " +
                    std::to_string(x.numberOfCars) + "|" + x.getParcelNumber();
            lines.push_back(text);
        }
        for (const Key& key : {Key{"Without", "2010", "", ""}, Key{"Levee Plan", "2010", "", ""}, Key{"Without", "2030", "", ""}}) {
            Wsp set;
            // A key without a profile set is passed over without a failure. A set lost by the
            // import is still found out, because its line is then missing from the second
            // description.
            if (s.mp_theWspAssignedManager->readAssignedByNames(set, key.plan, key.year, "Bear Creek", "", "") != 0) continue;
            std::string text = "profiles at " + key.plan + " " + key.year + ": " + trimmed(set.getName()) + "|" +
                               set.getDescription() + "|" + set.getNotes() + "|type " + std::to_string(set.getDataType());
            int n = 0;
            // getProbabilities sets n, so it needs a statement of its own. Inside the call of
            // column below, the order in which the two arguments are worked out would be open and
            // n could still be 0.
            const double* p = set.probabilities().getProbabilities(n);
            text += "|p " + column(p, n);
            for (int section = 0; section < set.getNumSections(); ++section) {
                text += "|" + number(set.stationAt(section)) + " " + number(set.invertAt(section));
                for (int profile = 0; profile < set.getNumProfiles(); ++profile) {
                    double stage = 0.0, flow = 0.0;
                    if (set.getDataType() == 1)
                        EXPECT_EQ(set.getStageAndDischarge(section, profile, stage, flow), 0);
                    else
                        EXPECT_EQ(set.getStage(section, profile, stage), 0);
                    text += " " + number(stage) + (set.getDataType() == 1 ? "/" + number(flow) : std::string());
                }
            }
            lines.push_back(text);
        }
        for (const Key& key : frequencyKeys) {
            FrequencyFunction f;
            // A failed read is reported, and the loop goes on with an empty function, so one
            // failure does not hide the state of the remaining keys. The loops over the other key
            // lists work the same way.
            EXPECT_EQ(s.mp_theFreqFuncAssignedManager->readAssignedByNames(f, key.plan, key.year, "Bear Creek", key.reach, ""), 0);
            std::string text = "frequency at " + key.plan + " " + key.year + " " + key.reach + ": " + trimmed(f.getName()) +
                               "|" + f.getDescription() + "|type " + std::to_string(f.getFunctionType()) + " data " +
                               std::to_string(f.getDataType()) + " source " + std::to_string(f.getStatisticsSource()) +
                               " years " + std::to_string(f.getEquivalentRecordLength()) + " pmh " +
                               number(f.getProbMatchHigh()) + " uncertainty " + std::to_string(f.getGraphUncertaintyType());
            if (f.getFunctionType() == 1) {
                text += "|stats " + number(f.getLogMean()) + " " + number(f.getStdDev()) + " " + number(f.getSkew());
                if (f.getStatisticsSource() == 2)
                    text += "|flows " + number(f.getSyntheticFlow2Yr()) + " " + number(f.getSyntheticFlow10Yr()) + " " +
                            number(f.getSyntheticFlow100Yr());
            } else {
                int rows = 0;
                const double *p, *v, *normal, *logNormal, *high, *low;
                // The high column comes before the low one here, while RatingCurve::getColumns
                // gives low before high. All are plain pointers to double, so a mix-up would
                // compile.
                f.getGraphColumns(rows, p, v, normal, logNormal, high, low);
                text += "|p " + column(p, rows) + "|v " + column(v, rows);
                if (f.getGraphUncertaintyType() == 1) text += "|sd " + column(normal, rows);
                if (f.getGraphUncertaintyType() == 2) text += "|lsd " + column(logNormal, rows);
                if (f.getGraphUncertaintyType() == 3) text += "|lo " + column(low, rows) + "|hi " + column(high, rows);
            }
            // The transform is written for analytical functions as well as graphs. Without one the
            // row count is printed and the loop adds nothing.
            text += "|transform " + std::to_string(f.getTransformRowCount()) + " type " + std::to_string(f.getTransformErrorType());
            for (int r = 0; r < f.getTransformRowCount(); ++r) {
                double in = 0, out = 0, lo = 0, hi = 0;
                EXPECT_EQ(f.getTransformRowWithBounds(r, in, out, lo, hi), 0);
                text += " " + number(in) + "/" + number(out) + "/" + number(lo) + "/" + number(hi);
            }
            lines.push_back(text);
        }
        for (const Key& key : ratingKeys) {
            RatingCurve c;
            EXPECT_EQ(s.mp_theRatingCurveAssignedManager->readAssignedByNames(c, key.plan, key.year, "Bear Creek", key.reach, ""), 0);
            int rows = 0;
            const double *stage, *flow, *normal, *logNormal, *low, *high;
            // Low before high, the reverse of getGraphColumns above. Only the column or columns of
            // the curve's error type are then printed.
            c.getColumns(rows, stage, flow, normal, logNormal, low, high);
            std::string text = "rating at " + key.plan + " " + key.year + " " + key.reach + ": " + trimmed(c.getName()) + "|" +
                               c.getDescription() + "|type " + std::to_string(c.getErrorType()) + "|s " +
                               column(stage, rows) + "|q " + column(flow, rows);
            if (c.getErrorType() == 1) text += "|sd " + column(normal, rows);
            if (c.getErrorType() == 2) text += "|lsd " + column(logNormal, rows);
            if (c.getErrorType() == 3) text += "|lo " + column(low, rows) + "|hi " + column(high, rows);
            lines.push_back(text);
        }
        for (const Key& key : leveeKeys) {
            Levee l;
            EXPECT_EQ(s.mp_theLeveeAssignedManager->readAssignedByNames(l, key.plan, key.year, "Bear Creek", key.reach, ""), 0);
            std::string text = "levee at " + key.plan + " " + key.year + " " + key.reach + ": " + trimmed(l.getName()) + "|" +
                               l.getDescription() + "|top " + number(l.getTopOfLevee());
            for (int r = 0; r < l.getInteriorExteriorRowCount(); ++r) {
                double a = 0, b = 0;
                EXPECT_EQ(l.getInteriorExteriorRow(r, a, b), 0);
                text += " ie " + number(a) + "/" + number(b);
            }
            for (int r = 0; r < l.getGeotechRowCount(); ++r) {
                double a = 0, b = 0;
                EXPECT_EQ(l.getGeotechRow(r, a, b), 0);
                text += " g " + number(a) + "/" + number(b);
            }
            text += "|wave type " + std::to_string(l.getWaveHeightErrorType());
            for (int r = 0; r < l.getWaveHeightRowCount(); ++r) {
                // c is the lower limit or the deviation, depending on the error type. d is filled
                // only for type 3 and otherwise prints as the 0 set here, the same in both
                // studies.
                double a = 0, b = 0, c = 0, d = 0;
                if (l.getWaveHeightErrorType() == 3)
                    EXPECT_EQ(l.getWaveHeightRowWithBounds(r, a, b, c, d), 0);
                else
                    EXPECT_EQ(l.getWaveHeightRowWithStdDev(r, a, b, c), 0);
                text += " w " + number(a) + "/" + number(b) + "/" + number(c) + "/" + number(d);
            }
            for (int r = 0; r < l.getWaveShapeRowCount(); ++r) {
                double a = 0, b = 0;
                EXPECT_EQ(l.getWaveShapeRow(r, a, b), 0);
                text += " sh " + number(a) + "/" + number(b);
            }
            for (int r = 0; r < l.getWaveInteriorExteriorRowCount(); ++r) {
                double a = 0, b = 0;
                EXPECT_EQ(l.getWaveInteriorExteriorRow(r, a, b), 0);
                text += " wie " + number(a) + "/" + number(b);
            }
            lines.push_back(text);
        }
        for (const Key& key : damageKeys) {
            AggregateDamageFunction f;
            EXPECT_EQ(s.mp_theAggDamageAssignedManager->readAssignedByNames(f, key.plan, key.year, "Bear Creek", key.reach,
                                                                            key.category),
                      0);
            std::string text = "stage-damage at " + key.plan + " " + key.year + " " + key.reach + " " + key.category + ": " +
                               trimmed(f.getName()) + "|" + f.getDescription();
            // All five components are printed, also the one that R2 was not given, so a table that
            // the import made up would show.
            for (int c = 0; c < 5; ++c) text += "|" + std::to_string(c) + " " + table(*f.getComponentTable(c));
            lines.push_back(text);
        }
        // The import may store records in another order than the first study did. Sorting takes
        // that order out of the comparison, and the word each line starts with keeps the kinds
        // together.
        std::sort(lines.begin(), lines.end());
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    // describe also runs after study has been reset, when the open study belongs to an
    // ImportStudy. It therefore asks for the current study and does not use the fixture's pointer.
    Study* study_() { return getStudy(); }

    std::vector<Key> frequencyKeys, ratingKeys, leveeKeys, damageKeys;
};

TEST_F(RoundTripTest, EveryRecordKindExportsImportsAndExportsAgainUnchanged)
{
    // fillStudy comes first because the other two refer to its plans, streams, reaches and types
    // by name.
    fillStudy();
    fillMore();
    fillFunctions();
    chooseAllSections();
    options().setSeparators("\t");
    const fs::path first = root / "first.txt";
    {
        // The block ends the exporter's life before the study is closed and the file is imported.
        AsciiExport exporter;
        ASSERT_EQ(exporter.setOutputFile(first.string()), 0);
        ASSERT_EQ(exporter.run(), 0);
    }
    const std::string before = describe();
    // The date the study gave the structure when it stored it; the import keeps it.
    Structure corner;
    // The sort order is chosen before the seek by name, and readCurrentStructure then reads the
    // record the seek stopped at.
    ASSERT_EQ(study->mp_structureList->selectSortOrder(1), 0);
    ASSERT_EQ(study->mp_structureList->seekName("S1"), 0);
    ASSERT_EQ(study->mp_structureList->readCurrentStructure(corner), 0);
    const std::string storedDate = corner.getDate();
    ASSERT_FALSE(storedDate.empty());
    // What closing the study prints is caught and dropped, to keep it out of the test's output.
    testing::internal::CaptureStdout();
    ASSERT_EQ(study->close(), 0);
    testing::internal::GetCapturedStdout();
    // The current study pointer is cleared before the object goes, so it does not point to a
    // destroyed study when the second one is opened.
    setStudy(nullptr);
    study.reset();

    const fs::path second = root / "second.txt";
    std::string after;
    {
        importtest::ImportStudy target("Second");
        ASSERT_EQ(target.openResult(), 0);
        importtest::ImportRun run = target.runImportFile(first);
        EXPECT_EQ(run.result, 0) << run.log;
        EXPECT_EQ(run.rejected, 0) << run.log;
        EXPECT_EQ(run.warnings, 0) << run.log;

        // The second study has options of its own. Separator and sections must be chosen as for
        // the first export, or the two files would differ for that reason alone.
        EconGlobalParameters& o = target.options();
        o.setSeparators("\t");
        importtest::chooseEveryExportSection(o);
        {
            AsciiExport exporter;
            ASSERT_EQ(exporter.setOutputFile(second.string()), 0);
            ASSERT_EQ(exporter.run(), 0);
        }
        // Taken while target is still open, since describe reads the current study; the string
        // outlives the block for the comparison below.
        after = describe();

        // The study's profile probabilities hold no value twice.
        WspProbabilities& probabilities = *target.study().mp_wspProbabilities;
        // Reads the list again from its table, so the check covers what the import stored and not
        // just what is in memory.
        ASSERT_EQ(probabilities.readTable(), 0);
        int n = 0;
        const double* p = probabilities.getProbabilities(n);
        // Values are compared as text of nine digits, so two that differ only by rounding count as
        // the same probability. insert reports false for one already there.
        std::set<std::string> distinct;
        for (int k = 0; k < n; ++k) EXPECT_TRUE(distinct.insert(number(p[k])).second) << "probability " << p[k] << " twice";
    }

    const std::string firstText = readAll(first);
    const std::string secondText = readAll(second);
    // The date is looked for in the first file only. As both files must be equal, finding it here
    // also shows that the import kept it.
    EXPECT_NE(firstText.find("S1\tCorner house\t" + storedDate + "\tResidential\t"), std::string::npos);
    EXPECT_FALSE(firstText.empty());
    EXPECT_EQ(firstText, secondText);
    // Line by line, for a readable difference.
    const std::vector<std::string> a = linesOf(firstText), b = linesOf(secondText);
    // Goes only as far as the shorter file and stops at the first difference. Lines that one file
    // has beyond the other are caught by the comparison of the whole texts above.
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
        if (a[k] != b[k]) {
            ADD_FAILURE() << "first difference at line " << k + 1 << ":\n" << a[k] << "\n" << b[k];
            break;
        }
    EXPECT_EQ(before, after);
    // Two descriptions that both lack a kind would be equal, so each kind must be found in the
    // first one.
    for (const char* kind : {"plan ", "year ", "stream ", "reach ", "category ", "occupancy ", "structure ", "profiles at ",
                             "frequency at ", "rating at ", "levee at ", "stage-damage at "})
        EXPECT_NE(before.find(kind), std::string::npos) << kind;
}

// A file the export wrote with another separator than the tab reads back without a word, each
// line within its key record's headings: the sections that file can carry (the functions' sections
// need the tab), into a study equal to the first.
TEST_F(RoundTripTest, FileWrittenWithASemicolonReadsBackWithoutAWord)
{
    // fillFunctions is left out because the functions' sections need the tab. The key lists stay
    // empty, and the descriptions compared at the end hold no functions.
    fillStudy();
    fillMore();
    chooseAllSections();
    options().setSeparators(";");
    const fs::path first = root / "first.txt";
    {
        AsciiExport exporter;
        ASSERT_EQ(exporter.setOutputFile(first.string()), 0);
        ASSERT_EQ(exporter.run(), 0);
    }
    // Makes sure the file really has semicolons; otherwise the test would pass without trying the
    // other separator.
    ASSERT_NE(readAll(first).find("S1;Corner house;"), std::string::npos);
    const std::string before = describe();
    testing::internal::CaptureStdout();
    ASSERT_EQ(study->close(), 0);
    testing::internal::GetCapturedStdout();
    setStudy(nullptr);
    study.reset();

    importtest::ImportStudy target("Second");
    ASSERT_EQ(target.openResult(), 0);
    // The separator is set in the second study's options before the import, to match the one the
    // file was written with.
    target.options().setSeparators(";");
    const importtest::ImportRun run = target.runImportFile(first);
    EXPECT_EQ(run.result, 0) << run.log;
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.warnings, 0) << run.log;
    EXPECT_EQ(describe(), before);
}

} // namespace
} // namespace exporttest
