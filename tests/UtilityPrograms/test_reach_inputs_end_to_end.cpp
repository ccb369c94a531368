// A study of one reach made by mkstudy and econload and computed by stagedmg and eadrun in this
// process, on inputs that once gave a wrong damage without a word: a stage-discharge function that
// stops short of the frequency function's upper confidence limit, and a stage-damage record of
// structure rows without total rows.
//
// The study: an analytical discharge-frequency curve (log mean 3, log standard deviation 0.25, no
// skew, 40 years), a stage-discharge function without uncertainty, flat profiles of the eight
// standard events taken from it, and six structures of one occupancy type whose first floors
// and depth-damage breakpoints fall on whole feet, so that the stage-damage function stagedmg
// computes is exact at its grid stages and the damage can be integrated independently.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "ComputationDrivers.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconPyParameters.h"
#include "EconloadDriver.h"
#include "NextSteps.h"
#include "NumberConversion.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "StageDamageEngine.h"
#include "StagedmgDriver.h"
#include "StatusCodes.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "ProfileBuildNote.h"
#include "WspgetDriver.h"
#include "Study.h"
#include "UncertainPairedData.h"
#include "console_test_support.h"
#include "in_process_runs.h"
#include "killed_at_write.h"
#include "printed_commands.h"
#include "reference_ead.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace console_test;

constexpr double kLogMean = 3.0, kLogSd = 0.25;
constexpr int kRecordLength = 40;

// The stage-discharge function: the short one ends at 10,000 cfs, beyond the median curve's
// 0.0001 flow (8,514 cfs) but below its upper confidence limit there; the long one goes on to
// 20,000 cfs along the same rows.
const std::vector<double> kShortQ = {0, 100, 200, 500, 1000, 2000, 3000, 4000, 6000, 8000, 10000};
const std::vector<double> kShortS = {100, 101, 101.4, 102.2, 103, 104, 104.7, 105.3, 106.3, 107.1, 107.8};
const std::vector<double> kLongQ = [] {
    std::vector<double> q = kShortQ;
    q.push_back(20000);
    return q;
}();
const std::vector<double> kLongS = [] {
    std::vector<double> s = kShortS;
    s.push_back(110.5);
    return s;
}();

// The structures: first floor and value; the occupancy type's damage in percent of the value at
// each depth above the first floor (none below the first depth, the last held above the last).
const std::vector<std::pair<double, double>> kStructures = {{101, 100}, {102, 120}, {103, 150},
                                                            {104, 130}, {105, 110}, {106, 90}};
const std::vector<double> kDepths = {-1, 0, 1, 2, 4, 8};
const std::vector<double> kPercents = {0, 10, 25, 35, 45, 55};

std::string row(const std::vector<std::string>& fields)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "\t" : "") + fields[i];
    return text + "\n";
}

std::string numbers(const std::string& code, const std::vector<double>& values)
{
    std::string text = "\t" + code;
    for (double v : values) text += "\t" + numconv::shortest(v);
    return text + "\n";
}

// The profiles of the eight standard events: the median curve's flows and the rating's stages
// at them, the same at both cross-sections.
const std::vector<std::string> kProfileStages = {"103", "103.62", "104.06", "104.52", "104.86", "105.19", "105.6", "105.92"};

const std::vector<std::string> kProfileFlows = {"1000", "1622", "2091", "2738", "3259", "3817", "4605", "5245"};

std::string profilesText(const std::vector<std::string>& stages,
                         const std::vector<std::string>& flows = kProfileFlows)
{
    std::string text = row({"WSP_Name", "Plan", "Year", "Stream", "Type"}) +
                       row({"Brook profiles", "Without", "2055", "Brook", "DISCHARGE_FREQ"}) +
                       row({"WSP_Probability"}) +
                       row({"", "", "0.5", "0.2", "0.1", "0.04", "0.02", "0.01", "0.004", "0.002", "0.5", "0.2", "0.1",
                            "0.04", "0.02", "0.01", "0.004", "0.002"});
    std::vector<std::string> key = {"WSP_Station", "Invert"};
    for (int i = 0; i < 8; ++i) key.push_back("Stage");
    for (int i = 0; i < 8; ++i) key.push_back("Q");
    text += row(key);
    for (const char* station : {"0", "4000"}) {
        std::vector<std::string> section = {station, "95"};
        section.insert(section.end(), stages.begin(), stages.end());
        section.insert(section.end(), flows.begin(), flows.end());
        text += row(section);
    }
    return text;
}

std::string frequencyText(const std::string& logMean)
{
    return row({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType"}) +
           row({"Meadows flows", "Without", "2055", "Brook", "Meadows", std::to_string(kRecordLength), "L", "Q"}) +
           row({"", "LP3", logMean, numconv::shortest(kLogSd), "0"});
}

// The plan, year, stream, reach and damage categories of the study.
std::string configurationText(bool roads = false)
{
    return row({"Plan_Name", "Plan_Desc"}) + row({"Without", "Without-project condition"}) + row({"Year_Name"}) +
           row({"2055"}) + row({"Strm_Nme"}) + row({"Brook"}) +
           row({"Rch_Name", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
           row({"Meadows", "Brook", "0", "4000", "Both", "2000"}) + row({"Cat_Name", "Cost_Factor"}) +
           row({"Residential", "1"}) + (roads ? row({"Roads", "1"}) : std::string());
}

// The study's keyword text without its stage-discharge function and without structures.
std::string studyText()
{
    return configurationText() + profilesText(kProfileStages) + frequencyText(numconv::shortest(kLogMean));
}

std::string ratingText(const std::vector<double>& q, const std::vector<double>& s)
{
    return row({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
           row({"Meadows rating", "Without", "2055", "Brook", "Meadows", ""}) + numbers("Q", q) + numbers("S", s);
}

std::string structuresText()
{
    std::string text = row({"Occ_Name", "Cat_Name", "Parameter", "Start_Data"});
    text += "RES\tResidential" + numbers("Stage", kDepths) + "RES\t" + numbers("S", kPercents);
    text += row({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "1F_Stage"});
    for (std::size_t i = 0; i < kStructures.size(); ++i)
        text += row({"H" + std::to_string(i + 1), "Residential", "Brook", "RES", std::to_string(500 + 500 * i),
                     numconv::shortest(kStructures[i].second), numconv::shortest(kStructures[i].first)});
    return text;
}

// The damage of every structure at a stage, summed: the stage-damage function the structures
// make, read on whole feet (where all its breakpoints lie).
void structureDamage(std::vector<double>& stages, std::vector<double>& damages)
{
    for (double stage = 95.0; stage <= 120.0; stage += 1.0) {
        double sum = 0.0;
        for (const auto& [firstFloor, value] : kStructures)
            if (stage - firstFloor >= kDepths.front())
                sum += value * testsupport::interpolateHeld(kDepths, kPercents, stage - firstFloor) / 100.0;
        stages.push_back(stage);
        damages.push_back(sum);
    }
}

// A stage-damage record of the reach's category as a user types it: the total damage the
// structures make, without uncertainty.
std::string typedStageDamage(const std::string& name, const std::string& category)
{
    std::vector<double> stages, totals;
    structureDamage(stages, totals);
    const std::vector<double> zeros(stages.size(), 0.0);
    return row({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category"}) +
           row({name, "Without", "2055", "Brook", "Meadows", category}) + numbers("TStage", stages) +
           numbers("T", totals) + numbers("TN", zeros);
}

// The expected annual damage of the functions as given, integrated independently.
double referenceDamage(const std::vector<double>& ratingQ, const std::vector<double>& ratingS)
{
    std::vector<double> stages, damages;
    structureDamage(stages, damages);
    return testsupport::referenceAnnualDamage(kLogMean, kLogSd, kRecordLength, ratingQ, ratingS, stages, damages);
}

// Profiles pasted wrong: steeper stages at the same flows.
std::vector<std::string> wrongProfileStages()
{
    std::vector<std::string> stages;
    for (const std::string& stage : kProfileStages)
        stages.push_back(numconv::shortest(103.0 + 1.5 * (std::stod(stage) - 103.0)));
    return stages;
}

class ReachInputsEndToEnd : public InTempFolder {
protected:
    // The study made and the text imported: econload's status.
    int makeStudy(const std::string& text)
    {
        m_study = (m_dir / "Brook").string();
        testsupport::writeFile(m_dir / "study.txt", text);
        EXPECT_EQ(createStudyInProcess(m_study), 0);
        return run(runEconload, {"econload", m_study, "1", (m_dir / "study.txt").string()});
    }
    int stagedmg() { return run(runStagedmgProgram, {"stagedmg", m_study, "Without", "2055", "0"}); }
    int wspget() { return run(runWspget, {"wspget", m_study, "Without", "2055"}); }
    int import(const std::string& text)
    {
        testsupport::writeFile(m_dir / "after.txt", text);
        return run(runEconload, {"econload", m_study, "1", (m_dir / "after.txt").string()});
    }
    // The name codes wspget reads, in the working folder.
    void writeNameCodes()
    {
        testsupport::writeFile(m_dir / "nameCodes.txt", "PLAN,Without,W\nYEAR,2055,55\nREACH,Meadows,M\n");
    }
    void removeStudy()
    {
        fs::remove_all(m_dir / "Brook");
        fs::remove(m_dir / "Brook.sty");
    }
    int eadrun() { return run(runEadProgram, {"eadrun", m_study, "Without", "2055", "0"}); }
    // The command of the program that what was printed last names, run as printed.
    int follow(const std::string& program)
    {
        const std::vector<std::string> command = testsupport::printedCommand(printed, program, m_study);
        EXPECT_FALSE(command.empty()) << program << " in\n" << printed;
        if (command.empty()) return -1;
        if (program == "wspget") return run(runWspget, command);
        if (program == "stagedmg") return run(runStagedmgProgram, command);
        return run(runEadProgram, command);
    }
    // A driver on its arguments, what it prints kept in printed; quiet on standard output, where
    // the study's open and close and the import's progress go.
    int run(int (*driver)(int, const char* const*, std::ostream&), const std::vector<std::string>& arguments)
    {
        testing::internal::CaptureStdout();
        const int rc = runDriver(driver, arguments, &printed);
        testing::internal::GetCapturedStdout();
        return rc;
    }

    // The study opened for the callable, which reads it or stores into it.
    template <class F>
    void withStudy(F read)
    {
        RecordingHost host;
        ScopedHost scoped(host);
        testing::internal::CaptureStdout();
        Study study;
        setStudy(&study);
        EXPECT_EQ(study.openAt(m_study, m_study + ".sty"), 0);
        read(study);
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
        testing::internal::GetCapturedStdout();
    }
    // The stored total damage of the reach: its stages and damages.
    struct StoredTotal {
        std::vector<double> stages, damages;
    };
    StoredTotal storedTotal()
    {
        StoredTotal stored;
        withStudy([&](Study& study) {
            AggregateDamageFunction function;
            ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, "Without", "2055", "Brook",
                                                                                 "Meadows", "Residential"),
                      0);
            const UncertainPairedData& total = *function.getComponentTable(AggregateDamageFunction::kTotal);
            stored.stages.assign(total.getXValues(), total.getXValues() + total.getNumRows());
            stored.damages.assign(total.getYValues(), total.getYValues() + total.getNumRows());
        });
        return stored;
    }
    // The reach's expected annual damage without uncertainty (-1 when none is stored).
    double storedDamage()
    {
        double damage = -1.0;
        withStudy([&](Study& study) {
            EADResult result;
            if (study.mp_theEadResultsAssignedManager->getResultByNames(result, "Without", "2055", "Brook", "Meadows",
                                                                        "") == 0)
                damage = result.categoryValues().back();
        });
        return damage;
    }

    std::string m_study;
    std::string printed;
};

// A rating that stops short of the upper confidence limit's flow gives the stage range of the
// reach at its ends, its last stage held beyond its last flow as the damage computation holds it,
// and stagedmg says so; the profiles of the eight events, which cover far less than the flows of
// the frequency function, do not give the range. The damage is that of the same study with a
// rating that reaches past the flows, and both agree with the independent integration.
TEST_F(ReachInputsEndToEnd, ARatingThatStopsShortOfTheFlowsGivesTheRangeHeldAtItsEnd)
{
    struct Case {
        const char* what;
        const std::vector<double>& q;
        const std::vector<double>& s;
        bool told;
    };
    const Case cases[] = {{"the rating reaching past the flows", kLongQ, kLongS, false},
                          {"the rating stopping short", kShortQ, kShortS, true}};
    std::vector<double> firstStages, damages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(makeStudy(studyText() + ratingText(c.q, c.s) + structuresText()), 0) << printed;
        ASSERT_EQ(stagedmg(), 0) << printed;
        const std::string line = "The frequency function of reach Meadows reaches up to the flow ";
        const std::string trace = testsupport::readAll(m_dir / "Brook" / "ZEB_SDmg.txt");
        EXPECT_EQ(printed.find(line) != std::string::npos, c.told) << printed;
        EXPECT_EQ(trace.find(line) != std::string::npos, c.told) << trace;
        if (c.told) {
            EXPECT_NE(printed.find(", above the last flow 10000 of its stage-discharge function: the stage range "
                                   "holds the function's end stage beyond it.\n"),
                      std::string::npos)
                << printed;
        }

        const std::vector<double> stages = storedTotal().stages;
        ASSERT_GE(stages.size(), 2u);
        // Below the profiles' lowest stage (103, the 0.5 event): the rating at the 0.999 flow of
        // the lower confidence limit, near 101.
        EXPECT_LT(stages.front(), 101.5);
        // Above the profiles' highest stage (105.92, the 0.002 event): the upper confidence limit's
        // 0.0001 flow lies beyond 10,000 cfs, where both ratings reach 107.8.
        EXPECT_GE(stages.back(), kShortS.back() - 1e-9);
        firstStages.push_back(stages.front());

        ASSERT_EQ(eadrun(), 0) << printed;
        const double expected = referenceDamage(c.q, c.s);
        const double damage = storedDamage();
        EXPECT_NEAR(damage, expected, 0.005 * expected);
        damages.push_back(damage);
        fs::remove_all(m_dir / "Brook");
        fs::remove(m_dir / "Brook.sty");
    }
    // The low end comes from the same rows of both ratings.
    EXPECT_DOUBLE_EQ(firstStages[0], firstStages[1]);
    // The median curve's flows lie within both ratings.
    EXPECT_NEAR(damages[1], damages[0], 1e-3 * damages[0]);
}

// The total damage matrix of the reach that stagedmg writes into its trace, with the probability
// and flow of every grid stage; empty when the trace holds none.
std::string totalDamageMatrix(const std::string& trace)
{
    const std::size_t start = trace.find("Total Aggregated Damage Matrix.");
    if (start == std::string::npos) return {};
    return trace.substr(start, trace.find("\n\n", start) - start);
}

// A stage-discharge function whose flows fall, stored before the import refused such a function
// (or converted from an older study), is used for nothing: stagedmg takes the reach as one
// without, its stage range from the profiles and its grid's probabilities and flows unset, as
// the same study without a stage-discharge function gives them, and says so in one line naming
// the reach, the function and why.
TEST_F(ReachInputsEndToEnd, AStoredRatingThatDoesNotValidateIsUsedForNothing)
{
    std::vector<double> fallingQ = kLongQ;
    std::swap(fallingQ[5], fallingQ[6]);
    const std::string line = "The stage-discharge function \"Meadows rating\" of reach Meadows cannot be used: its "
                             "flow 2000 of row 7 is not above the flow 3000 of row 6, and its flows must rise from "
                             "row to row; the reach is taken as one without a stage-discharge function.\n";
    struct Computed {
        StoredTotal total;
        std::string matrix;
    };
    const auto computed = [&]() {
        return Computed{storedTotal(), totalDamageMatrix(testsupport::readAll(m_dir / "Brook" / "ZEB_SDmg.txt"))};
    };

    ASSERT_EQ(makeStudy(studyText() + structuresText()), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    const Computed without = computed();
    ASSERT_NE(without.matrix.find("Prob"), std::string::npos) << without.matrix;
    fs::remove_all(m_dir / "Brook");
    fs::remove(m_dir / "Brook.sty");

    ASSERT_EQ(makeStudy(studyText() + structuresText()), 0) << printed;
    withStudy([&](Study& study) {
        RatingCurve rating;
        ASSERT_EQ(rating.setName("Meadows rating"), 0);
        ASSERT_EQ(rating.allocate(static_cast<int>(fallingQ.size()), RatingCurve::kNoError), 0);
        rating.setStageColumn(kLongS.data());
        rating.setFlowColumn(fallingQ.data());
        ASSERT_EQ(study.mp_theRatingCurveAssignedManager->storeAndAssignByNames(rating, "Without", "2055", "Brook",
                                                                                 "Meadows"),
                  0);
    });
    ASSERT_EQ(stagedmg(), 0) << printed;
    const std::string trace = testsupport::readAll(m_dir / "Brook" / "ZEB_SDmg.txt");
    // Told once, in what stagedmg prints and in its trace.
    for (const std::string& text : {printed, trace}) {
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_EQ(text.find(line), text.rfind(line)) << text;
    }
    const Computed with = computed();
    EXPECT_EQ(with.total.stages, without.total.stages);
    EXPECT_EQ(with.total.damages, without.total.damages);
    EXPECT_EQ(with.matrix, without.matrix);
}

// A stage-damage record of structure rows without total rows is stored as the import reads it,
// but eadrun, which computes with the total damage, refuses it and names it; the same record
// with its total rows gives the damage of the independent integration.
TEST_F(ReachInputsEndToEnd, AStageDamageRecordWithoutTotalRowsIsRefusedByEadrun)
{
    std::vector<double> stages, totals;
    structureDamage(stages, totals);
    const std::string key = row({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category"}) +
                            row({"Meadows damage", "Without", "2055", "Brook", "Meadows", "Residential"});
    const std::vector<double> zeros(stages.size(), 0.0);
    const std::string structureRows = numbers("SStage", stages) + numbers("S", totals) + numbers("SN", zeros);
    const std::string totalRows = numbers("TStage", stages) + numbers("T", totals) + numbers("TN", zeros);

    ASSERT_EQ(makeStudy(studyText() + ratingText(kLongQ, kLongS) + key + structureRows), 0) << printed;
    EXPECT_EQ(eadrun(), kStatusStageDamageErrors) << printed;
    EXPECT_NE(printed.find("The stage-damage function \"Meadows damage\" of the plan Without, year 2055, reach "
                           "Meadows, category Residential cannot be used: it has no total damage rows"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("Calculation successful"), std::string::npos) << printed;
    EXPECT_EQ(storedDamage(), -1.0);

    fs::remove_all(m_dir / "Brook");
    fs::remove(m_dir / "Brook.sty");
    ASSERT_EQ(makeStudy(studyText() + ratingText(kLongQ, kLongS) + key + structureRows + totalRows), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    const double expected = referenceDamage(kLongQ, kLongS);
    EXPECT_NEAR(storedDamage(), expected, 0.005 * expected);
}

// An input of the stage-damage functions stored after stagedmg computed them: eadrun refuses the
// functions as out of date and names the stagedmg command to run; after stagedmg, it gives the
// damage of the same study computed in order. A stage-damage function typed by the user is not
// marked by a rating stored again, and eadrun computes from it.
TEST_F(ReachInputsEndToEnd, AnInputStoredAfterStagedmgMakesEadrunAskForStagedmgAgain)
{
    const std::vector<double> metres = [] {
        std::vector<double> s;
        for (double feet : kLongS) s.push_back(feet * 0.3048);
        return s;
    }();
    const std::vector<std::string> steeper = wrongProfileStages();
    const std::string levee = row({"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop"}) +
                              row({"Meadows levee", "Without", "2055", "Brook", "Meadows", "104.5"});
    const struct {
        const char* input;
        std::string before;  // the study as stagedmg computed it
        std::string after;   // what is stored after stagedmg
    } cases[] = {
        {"a rating typed in metres, then in feet", studyText() + ratingText(kLongQ, metres),
         ratingText(kLongQ, kLongS)},
        {"a frequency function's mean typed 2.5, then 3", studyText() + frequencyText("2.5") +
         ratingText(kLongQ, kLongS), frequencyText("3")},
        {"a levee added", studyText() + ratingText(kLongQ, kLongS), levee},
        {"steeper profiles", studyText() + ratingText(kLongQ, kLongS), profilesText(steeper)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // The same study computed in order.
        ASSERT_EQ(makeStudy(c.before + c.after + structuresText()), 0) << printed;
        ASSERT_EQ(stagedmg(), 0) << printed;
        ASSERT_EQ(eadrun(), 0) << printed;
        const double inOrder = storedDamage();
        ASSERT_GT(inOrder, 0.0);
        fs::remove_all(m_dir / "Brook");
        fs::remove(m_dir / "Brook.sty");

        ASSERT_EQ(makeStudy(c.before + structuresText()), 0) << printed;
        ASSERT_EQ(stagedmg(), 0) << printed;
        testsupport::writeFile(m_dir / "after.txt", c.after);
        ASSERT_EQ(run(runEconload, {"econload", m_study, "1", (m_dir / "after.txt").string()}), 0) << printed;
        EXPECT_EQ(eadrun(), kStatusStageDamageErrors) << printed;
        EXPECT_NE(printed.find("are missing or out of date: run stagedmg "), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Calculation successful"), std::string::npos) << printed;
        ASSERT_EQ(stagedmg(), 0) << printed;
        ASSERT_EQ(eadrun(), 0) << printed;
        EXPECT_DOUBLE_EQ(storedDamage(), inOrder);
        fs::remove_all(m_dir / "Brook");
        fs::remove(m_dir / "Brook.sty");
    }

    // The user's own function stays in use.
    const std::string typed = typedStageDamage("Meadows damage", "Residential");
    ASSERT_EQ(makeStudy(studyText() + ratingText(kLongQ, metres) + typed), 0) << printed;
    testsupport::writeFile(m_dir / "after.txt", ratingText(kLongQ, kLongS));
    ASSERT_EQ(run(runEconload, {"econload", m_study, "1", (m_dir / "after.txt").string()}), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    const double expected = referenceDamage(kLongQ, kLongS);
    EXPECT_NEAR(storedDamage(), expected, 0.005 * expected);
}

// Profiles corrected after wspget built the frequency and stage-discharge functions from them:
// eadrun and stagedmg refuse the functions wspget built as out of date and name the wspget
// command, with the user's own function it will replace, then stagedmg; following each line's
// command, in order, gives the damage of the study entered right from the start.
TEST_F(ReachInputsEndToEnd, ProfilesCorrectedAfterWspgetSendTheUserToWspgetAndThenStagedmg)
{
    writeNameCodes();
    const std::vector<std::string> wrongStages = wrongProfileStages();

    // The study entered right from the start.
    ASSERT_EQ(makeStudy(configurationText() + profilesText(kProfileStages) + structuresText()), 0) << printed;
    ASSERT_EQ(wspget(), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    const double right = storedDamage();
    ASSERT_GT(right, 0.0);
    removeStudy();

    // The profiles pasted wrong, computed, then a stage-discharge function of the user's own.
    ASSERT_EQ(makeStudy(configurationText() + profilesText(wrongStages) + structuresText()), 0)
        << printed;
    ASSERT_EQ(wspget(), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    ASSERT_GT(std::abs(storedDamage() - right), 0.01 * right);
    ASSERT_EQ(import(ratingText(kLongQ, kLongS)), 0) << printed;

    // The right profiles imported under the same name.
    ASSERT_EQ(import(profilesText(kProfileStages)), 0) << printed;
    const std::string outOfDate = "The frequency function \"W55M\" of the plan Without, year 2055, reach Meadows is "
                                  "out of date: wspget built it from the profile set of plan Without, year 2055, "
                                  "stream Brook, and a profile set was stored, assigned or removed there since.";
    // The study was computed without uncertainty: the stagedmg the lines name computes so again.
    const std::string keep = "to keep one, export the study with " + commandLine({"econload", m_study, "0", "FILE"}) +
                             " beforehand, and afterwards import again with " +
                             commandLine({"econload", m_study, "1", "FILE"}) +
                             " only that function's records cut from the export (its key record line, its header "
                             "line and its row lines), for an import of the whole file makes every function in it "
                             "your own";
    const std::string step = "Run " + commandLine({"wspget", m_study, "Without", "2055"}) +
                             " first (it reads nameCodes.txt from the working folder or from beside the study file, "
                             "and stores a frequency function, and a stage-discharge function where the profiles "
                             "hold discharges, at every reach of plan Without, year 2055 whose stream has a profile "
                             "set, in place of the one there, among them one that was not built by wspget (\"Meadows "
                             "rating\"): " + keep + "), then run " +
                             commandLine({"stagedmg", m_study, "Without", "2055", "0", "0"}) + ".";
    const StoredTotal before = storedTotal();
    EXPECT_EQ(eadrun(), kStatusProbabilityFunctionErrors) << printed;
    EXPECT_NE(printed.find(outOfDate), std::string::npos) << printed;
    EXPECT_NE(printed.find(step), std::string::npos) << printed;
    EXPECT_EQ(stagedmg(), StageDamageCodes::kBuiltFunctionOutOfDate) << printed;
    EXPECT_NE(printed.find(outOfDate), std::string::npos) << printed;
    EXPECT_NE(printed.find(step), std::string::npos) << printed;
    // stagedmg stored nothing.
    EXPECT_EQ(storedTotal().damages, before.damages);

    // Every command the lines name, in order, as printed.
    ASSERT_EQ(follow("wspget"), 0) << printed;
    EXPECT_NE(printed.find("Replaced the stage-discharge function \"Meadows rating\" of plan Without, year 2055, "
                           "reach Meadows, which wspget had not built"),
              std::string::npos)
        << printed;
    EXPECT_EQ(eadrun(), kStatusStageDamageErrors) << printed;
    EXPECT_NE(printed.find("are missing or out of date: run " +
                           commandLine({"stagedmg", m_study, "Without", "2055", "0", "0"}) + " first."),
              std::string::npos)
        << printed;
    ASSERT_EQ(follow("stagedmg"), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    EXPECT_DOUBLE_EQ(storedDamage(), right);

    // A function wspget built and the user stored again is the user's own: a profile set stored
    // later does not mark it.
    withStudy([&](Study& study) {
        FrequencyFunction function;
        ASSERT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(function, "Without", "2055", "Brook",
                                                                            "Meadows", ""),
                  0);
        ASSERT_EQ(study.mp_theFreqFuncAssignedManager->saveAssignedByNames(function, "Without", "2055", "Brook",
                                                                            "Meadows"),
                  0);
    });
    ASSERT_EQ(import(profilesText(wrongStages)), 0) << printed;
    EXPECT_EQ(eadrun(), kStatusRatingCurveErrors) << printed;
    EXPECT_EQ(printed.find("The frequency function"), std::string::npos) << printed;
    withStudy([&](Study& study) {
        FrequencyFunction function;
        ASSERT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(function, "Without", "2055", "Brook",
                                                                            "Meadows", ""),
                  0);
        EXPECT_EQ(function.getMetaData(), "");
        // The profile set removed: wspget builds nothing at the reach any more.
        ASSERT_EQ(study.mp_theWspAssignedManager->unassignByNames("Without", "2055", "Brook", ""), 0);
    });
    EXPECT_EQ(eadrun(), kStatusRatingCurveErrors) << printed;
    EXPECT_NE(printed.find("The profile set of plan Without, year 2055, stream Brook gives no stage-discharge function "
                           "at reach Meadows any more (none is assigned there, or its profiles give none at the "
                           "reach): store a stage-discharge function of your own at reach Meadows for plan Without, "
                           "year 2055 (a Rate_Name record through " +
                           commandLine({"econload", m_study, "1", "FILE"}) +
                           ", or Hydrology > Stage-Discharge Functions in the window program), then run " +
                           commandLine({"stagedmg", m_study, "Without", "2055", "0", "0"}) + "."),
              std::string::npos)
        << printed;
}

// The right profiles stored over those wspget built its functions from, the store ended by a kill
// at each of its writes: the functions are marked before the profile set is written, so the study
// never holds the new profiles under a function built from the old ones shown current.
TEST_F(ReachInputsEndToEnd, AProfileStoreKilledAtAnyWriteLeavesNoBuiltFunctionCurrentOverTheNewProfiles)
{
    writeNameCodes();
    const std::vector<std::string> wrongStages = wrongProfileStages();
    ASSERT_EQ(makeStudy(configurationText() + profilesText(wrongStages) + structuresText()), 0) << printed;
    ASSERT_EQ(wspget(), 0) << printed;
    const fs::path kept = m_dir / "kept";
    fs::create_directories(kept);
    fs::copy(m_dir / "Brook", kept / "Brook", fs::copy_options::recursive);
    fs::copy_file(m_dir / "Brook.sty", kept / "Brook.sty");
    testsupport::writeFile(m_dir / "after.txt", profilesText(kProfileStages));
    const std::string file = (m_dir / "after.txt").string();

    int newProfiles = 0;
    const int writes = testsupport::forEachKillPoint(
        [&] {
            removeStudy();
            fs::copy(kept / "Brook", m_dir / "Brook", fs::copy_options::recursive);
            fs::copy_file(kept / "Brook.sty", m_dir / "Brook.sty");
        },
        [&] {
            // The child's output is nobody's.
            const int none = ::open("/dev/null", O_WRONLY);
            if (none >= 0) ::dup2(none, STDOUT_FILENO);
            return runDriver(runEconload, {"econload", m_study, "1", file}) == 0;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            withStudy([&](Study& study) {
                Wsp set;
                ASSERT_EQ(study.mp_theWspAssignedManager->readAssignedByNames(set, "Without", "2055", "Brook", "", ""),
                          0);
                double last = 0.0, flow = 0.0;
                ASSERT_EQ(set.getStageAndDischarge(0, 7, last, flow), 0);
                if (std::abs(last - std::stod(kProfileStages.back())) > 1e-9) return;
                ++newProfiles;
                FrequencyFunction frequency;
                RatingCurve rating;
                ASSERT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, "Without", "2055",
                                                                                    "Brook", "Meadows", ""),
                          0);
                ASSERT_EQ(study.mp_theRatingCurveAssignedManager->readAssignedByNames(rating, "Without", "2055",
                                                                                       "Brook", "Meadows", ""),
                          0);
                EXPECT_TRUE(outOfDateBuildNote(frequency).has_value());
                EXPECT_TRUE(outOfDateBuildNote(rating).has_value());
            });
        });
    EXPECT_GT(writes, 0);
    EXPECT_GT(newProfiles, 0);
}

// stagedmg replaces the stage-damage function of every reach and category, those the user typed
// or imported among them, and names each of those; eadrun's line that sends the user to stagedmg
// says so beforehand.
TEST_F(ReachInputsEndToEnd, StagedmgNamesEveryFunctionOfTheUsersItReplaces)
{
    const std::string imported = typedStageDamage("Meadows roads", "Roads");
    const std::string text = configurationText(true) + profilesText(kProfileStages) +
                             frequencyText(numconv::shortest(kLogMean)) + ratingText(kLongQ, kLongS) +
                             structuresText();
    ASSERT_EQ(makeStudy(text), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    const StoredTotal computed = storedTotal();

    // One typed in the window program's editor, one imported.
    withStudy([&](Study& study) {
        AggregateDamageFunction function;
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, "Without", "2055", "Brook",
                                                                             "Meadows", "Residential"),
                  0);
        ASSERT_EQ(function.setName("Typed homes"), 0);
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->saveAssignedByNames(function, "Without", "2055", "Brook",
                                                                             "Meadows", "Residential"),
                  0);
    });
    ASSERT_EQ(import(imported + ratingText(kLongQ, kLongS)), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    for (const char* line :
         {"Replaced the stage-damage function \"Typed homes\" of plan Without, year 2055, reach Meadows, category "
          "Residential, which was typed, imported or converted: it now holds the damage computed from the structures "
          "(zeros where none of the category lies at the reach).\n",
          "Replaced the stage-damage function \"Meadows roads\" of plan Without, year 2055, reach Meadows, category "
          "Roads, which was typed, imported or converted: it now holds the damage computed from the structures "
          "(zeros where none of the category lies at the reach).\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << printed;
    // The study after: the engine's functions at both keys, the roads at zero.
    EXPECT_EQ(storedTotal().stages, computed.stages);
    withStudy([&](Study& study) {
        AggregateDamageFunction roads;
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(roads, "Without", "2055", "Brook",
                                                                             "Meadows", "Roads"),
                  0);
        EXPECT_TRUE(roads.isComputedByEngine());
        const UncertainPairedData& total = *roads.getComponentTable(AggregateDamageFunction::kTotal);
        for (int i = 0; i < total.getNumRows(); ++i) EXPECT_EQ(total.getYValues()[i], 0.0);
    });

    // The imported one again, and a rating stored: the computed function is out of date, and the
    // line that sends the user to stagedmg names what it replaces.
    ASSERT_EQ(import(imported + ratingText(kLongQ, kLongS)), 0) << printed;
    EXPECT_EQ(eadrun(), kStatusStageDamageErrors) << printed;
    EXPECT_NE(printed.find("of the plan Without, year 2055, reach Meadows, category Residential is out of date: a "
                           "structure or an input it depends on changed since it was stored or computed (it is the "
                           "one stage-damage function of plan Without, year 2055 out of date)."),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("The stage-damage functions of plan Without, year 2055 are missing or out of date: run " +
                           commandLine({"stagedmg", m_study, "Without", "2055", "0", "0"}) +
                           " first; it replaces the stage-damage function of every damage reach and category of "
                           "plan Without, year 2055, among them one that was typed, imported or converted and not "
                           "computed (\"Meadows roads\"): to keep one, export the study with " +
                           commandLine({"econload", m_study, "0", "FILE"}) +
                           " beforehand, and afterwards import again with " +
                           commandLine({"econload", m_study, "1", "FILE"}) +
                           " only that function's records cut from the export (its key record line, its header line "
                           "and its row lines), for an import of the whole file makes every function in it your "
                           "own."),
              std::string::npos)
        << printed;
}

// wspget names a function of the user's it replaces.
TEST_F(ReachInputsEndToEnd, WspgetNamesAFunctionOfTheUsersItReplaces)
{
    writeNameCodes();
    ASSERT_EQ(makeStudy(studyText()), 0) << printed;
    ASSERT_EQ(wspget(), 0) << printed;
    EXPECT_NE(printed.find("Replaced the frequency function \"Meadows flows\" of plan Without, year 2055, reach "
                           "Meadows, which wspget had not built: the reach now uses the one built from the "
                           "profiles.\n"),
              std::string::npos)
        << printed;
    // What wspget itself built is not told again.
    ASSERT_EQ(wspget(), 0) << printed;
    EXPECT_EQ(printed.find("Replaced the"), std::string::npos) << printed;
}

// The line that sends the user to the stage-damage computation names it as the plan and year's
// functions were last computed: stagedmg with both switches as the study holds them (the defaults
// written out where it holds none), or the window program's computation where the reference
// flood was used, which stagedmg cannot take.
TEST_F(ReachInputsEndToEnd, TheStagedmgLineNamesTheSwitchesTheFunctionsWereComputedWith)
{
    struct Switches {
        int reachNames, referenceFlood, risk;
    };
    struct Case {
        const char* what;
        bool computed;                     // by stagedmg without uncertainty, then marked out of date
        std::optional<Switches> stored;    // the switches then stored for the plan and year, as a
                                           // window's computation stores them
        std::string action;                // after "are missing or out of date: "; STUDY stands for the study
        bool follow;                       // the command followed as printed computes as the line says
    };
    const std::string window = "compute the stage-damage functions first in the window program, Economics > Compute "
                               "Stage-Damage Functions for plan Without, year 2055, with its Use Reference Flood box "
                               "on as the study holds it (stagedmg cannot take that switch: it would compute them "
                               "without the reference flood).";
    const Case cases[] = {
        {"never computed", false, std::nullopt, "run stagedmg STUDY Without 2055 1 0 first.", true},
        {"without uncertainty", true, std::nullopt, "run stagedmg STUDY Without 2055 0 0 first.", true},
        {"with the inventory's reach names", true, Switches{1, 0, 0}, "run stagedmg STUDY Without 2055 0 1 first.",
         false},
        {"with the reference flood", true, Switches{0, 1, 0}, window, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(makeStudy(studyText() + ratingText(kLongQ, kLongS) + structuresText()), 0) << printed;
        if (c.computed) {
            ASSERT_EQ(stagedmg(), 0) << printed;
            if (c.stored) {
                withStudy([&](Study& study) {
                    ASSERT_EQ(study.getEconCalcParams()->getEconPy()->writeByNames(
                                  "Without", "2055", c.stored->reachNames, c.stored->referenceFlood, c.stored->risk),
                              0);
                });
            }
            // The rating stored again: the computed functions go out of date.
            ASSERT_EQ(import(ratingText(kLongQ, kLongS)), 0) << printed;
        }
        EXPECT_EQ(eadrun(), kStatusStageDamageErrors) << printed;
        std::string action = c.action;
        if (const std::size_t at = action.find("STUDY"); at != std::string::npos)
            action.replace(at, 5, commandLine({m_study}));
        EXPECT_NE(printed.find("The stage-damage functions of plan Without, year 2055 are missing or out of date: " +
                               action + "\n"),
                  std::string::npos)
            << printed;
        if (c.follow) {
            const std::vector<std::string> command = testsupport::printedCommand(printed, "stagedmg", m_study);
            ASSERT_EQ(command.size(), 6u) << printed;
            ASSERT_EQ(follow("stagedmg"), 0) << printed;
            int reachNames = -1, referenceFlood = -1, risk = -1, read = -1;
            withStudy([&](Study& study) {
                read = study.getEconCalcParams()->getEconPy()->readByNames("Without", "2055", reachNames,
                                                                          referenceFlood, risk);
            });
            EXPECT_EQ(read, 0);
            EXPECT_EQ(std::to_string(risk), command[4]);
            EXPECT_EQ(std::to_string(reachNames), command[5]);
            ASSERT_EQ(eadrun(), 0) << printed;
        }
        removeStudy();
    }
}

// A stage-damage function the user typed at one plan and year and shared with another: stagedmg of
// the first gives its key a computed function and leaves the typed one, rows and all, at the other
// key, and its line says so, naming that key.
TEST_F(ReachInputsEndToEnd, ATypedStageDamageFunctionSharedWithAnotherPlanStaysThereAndTheLineSaysSo)
{
    const std::string assign = row({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}) +
                               row({"Typed homes", "Levee", "2055", "Brook", "Meadows", "Residential", "ASSIGN"});
    ASSERT_EQ(makeStudy(studyText() + ratingText(kLongQ, kLongS) + structuresText() +
                        row({"Plan_Name", "Plan_Desc"}) + row({"Levee", "A levee"}) +
                        typedStageDamage("Typed homes", "Residential") + assign),
              0)
        << printed;
    StoredTotal typed;
    withStudy([&](Study& study) {
        AggregateDamageFunction function;
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, "Levee", "2055", "Brook",
                                                                             "Meadows", "Residential"),
                  0);
        ASSERT_EQ(function.getName(), "Typed homes");
        const UncertainPairedData& total = *function.getComponentTable(AggregateDamageFunction::kTotal);
        typed.stages.assign(total.getXValues(), total.getXValues() + total.getNumRows());
        typed.damages.assign(total.getYValues(), total.getYValues() + total.getNumRows());
    });

    ASSERT_EQ(stagedmg(), 0) << printed;
    EXPECT_NE(printed.find("Replaced the stage-damage function \"Typed homes\" of plan Without, year 2055, reach "
                           "Meadows, category Residential, which was typed, imported or converted: that key now uses "
                           "a function computed from the structures (zeros where none of the category lies at the "
                           "reach), and \"Typed homes\" stays, unchanged, with the other key that uses it (plan "
                           "Levee, year 2055, reach Meadows, category Residential).\n"),
              std::string::npos)
        << printed;
    withStudy([&](Study& study) {
        AggregateDamageFunction computed, kept;
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(computed, "Without", "2055", "Brook",
                                                                             "Meadows", "Residential"),
                  0);
        EXPECT_TRUE(computed.isComputedByEngine());
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(kept, "Levee", "2055", "Brook", "Meadows",
                                                                             "Residential"),
                  0);
        EXPECT_EQ(kept.getName(), "Typed homes");
        EXPECT_FALSE(kept.isComputedByEngine());
        const UncertainPairedData& total = *kept.getComponentTable(AggregateDamageFunction::kTotal);
        EXPECT_EQ(std::vector<double>(total.getXValues(), total.getXValues() + total.getNumRows()), typed.stages);
        EXPECT_EQ(std::vector<double>(total.getYValues(), total.getYValues() + total.getNumRows()), typed.damages);
    });
}

}  // namespace
