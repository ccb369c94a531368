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
#include "Year.h"
#include "YearList.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "PlanList.h"
#include "StreamList.h"
#include "StudyParameters.h"
#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "NextSteps.h"
#include "NumberConversion.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "StageDamageEngine.h"
#include "StagedmgDriver.h"
#include "StatusCodes.h"
#include "DamagedFiles.h"
#include "UnwrittenFiles.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "ProfileBuildNote.h"
#include "WspgetDriver.h"
#include "Study.h"
#include "TextUtil.h"
#include "UncertainPairedData.h"
#include "console_test_support.h"
#include "in_process_runs.h"
#include "function_tables.h"
#include "killed_at_write.h"
#include "printed_commands.h"
#include "printed_roads.h"
#include "reference_ead.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <regex>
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

// The profiles at the two cross-sections, the upper one's (station 4000) above the lower one's by
// `rise` feet times the event's place (1 for the 0.5 event to 8 for the 0.002 event).
std::string profilesText(const std::vector<std::string>& stages,
                         const std::vector<std::string>& flows = kProfileFlows, double rise = 0.0)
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
        for (std::size_t i = 0; i < stages.size(); ++i)
            section.push_back(std::string(station) == "0" ? stages[i]
                                                          : numconv::shortest(std::stod(stages[i]) + rise * (i + 1.0)));
        section.insert(section.end(), flows.begin(), flows.end());
        text += row(section);
    }
    return text;
}

// The analytical discharge-frequency function, named, at the plan, year 2055 and reach of the stream.
std::string frequencyText(const std::string& logMean, const std::string& name = "Meadows flows",
                          const std::string& plan = "Without", const std::string& stream = "Brook",
                          const std::string& reach = "Meadows")
{
    return row({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType"}) +
           row({name, plan, "2055", stream, reach, std::to_string(kRecordLength), "L", "Q"}) +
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

// The stage-discharge function, named, at the plan, year 2055 and reach of the stream.
std::string ratingText(const std::vector<double>& q, const std::vector<double>& s,
                       const std::string& name = "Meadows rating", const std::string& plan = "Without",
                       const std::string& stream = "Brook", const std::string& reach = "Meadows")
{
    return row({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
           row({name, plan, "2055", stream, reach, ""}) + numbers("Q", q) + numbers("S", s);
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
    // The programs for another plan or year.
    int eadrunOf(const std::string& plan, const std::string& year)
    {
        return run(runEadProgram, {"eadrun", m_study, plan, year, "0"});
    }
    int stagedmgOf(const std::string& plan, const std::string& year)
    {
        return run(runStagedmgProgram, {"stagedmg", m_study, plan, year, "0"});
    }
    int wspgetOf(const std::string& plan, const std::string& year)
    {
        return run(runWspget, {"wspget", m_study, plan, year});
    }
    int eqadrun(const std::string& plan) { return run(runEqadProgram, {"eqadrun", m_study, plan}); }
    // A driver on its arguments, what it prints kept in printed; quiet on standard output, where
    // the study's open and close and the import's progress go.
    int run(int (*driver)(int, const char* const*, std::ostream&), const std::vector<std::string>& arguments)
    {
        testing::internal::CaptureStdout();
        const int rc = runDriver(driver, arguments, &printed);
        testing::internal::GetCapturedStdout();
        return rc;
    }

    // The frequency function assigned at the plan, year 2055, reach Meadows of the open study: 0 or
    // the read's code.
    static int readFrequencyAt(Study& study, FrequencyFunction& function, const char* plan)
    {
        return study.mp_theFreqFuncAssignedManager->readAssignedByNames(function, plan, "2055", "Brook", "Meadows", "");
    }

    // The study opened for the callable, which reads it or stores into it.
    template <class F>
    void withStudy(F read)
    {
        withOpenStudy(m_study, read);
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
    double storedDamage(const std::string& plan = "Without", const std::string& year = "2055")
    {
        double damage = -1.0;
        withStudy([&](Study& study) {
            EADResult result;
            if (study.mp_theEadResultsAssignedManager->getResultByNames(result, plan, year, "Brook", "Meadows", "") ==
                0)
                damage = result.categoryValues().back();
        });
        return damage;
    }

    // The frequency function of the Without plan read and stored again for all its uses, as the
    // editor stores it: it is then the user's own.
    void storeFrequencyAgainAsTheUser()
    {
        withStudy([&](Study& study) {
            FrequencyFunction function;
            ASSERT_EQ(readFrequencyAt(study, function, "Without"), 0);
            ASSERT_EQ(study.mp_theFreqFuncAssignedManager->saveAssignedByNames(function, "Without", "2055", "Brook",
                                                                                "Meadows"),
                      0);
        });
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
    storeFrequencyAgainAsTheUser();
    ASSERT_EQ(import(profilesText(wrongStages)), 0) << printed;
    EXPECT_EQ(eadrun(), kStatusRatingCurveErrors) << printed;
    EXPECT_EQ(printed.find("The frequency function"), std::string::npos) << printed;
    withStudy([&](Study& study) {
        FrequencyFunction function;
        ASSERT_EQ(readFrequencyAt(study, function, "Without"), 0);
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
                ASSERT_EQ(readFrequencyAt(study, frequency, "Without"), 0);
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

// Every occurrence of `from` in the text replaced by `to`.
std::string replacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A price factor the stage-damage engine multiplied every value by, changed after stagedmg: the
// category's own factor by the import's category record, the study's price index for a category
// without a factor of its own. eadrun then refuses the functions computed with the old factor and
// names stagedmg; followed, the damage is that of the study computed with the new factor from the
// start. A store that keeps the factor (a description, the same index) marks nothing.
TEST_F(ReachInputsEndToEnd, APriceFactorChangedAfterStagedmgMakesEadrunAskForStagedmgAgain)
{
    const std::string base = studyText() + ratingText(kLongQ, kLongS) + structuresText();
    const auto category = [](const std::string& description, const std::string& factor) {
        return row({"Cat_Name", "Cat_Description", "Cost_Factor"}) + row({"Residential", description, factor});
    };
    const auto importing = [this](const std::string& text) {
        return [this, text] { ASSERT_EQ(import(text), 0) << printed; };
    };
    const auto priceIndex = [this](double index) {
        return [this, index] {
            withStudy([&](Study& study) { ASSERT_EQ(study.mp_studyParameters->storePriceIndex(index), 0); });
        };
    };
    const struct {
        const char* what;
        std::function<void()> setUp;   // before stagedmg
        std::function<void()> keep;    // a store that changes no factor
        std::function<void()> change;  // the factor 1 becomes 2
    } cases[] = {
        {"the category's own factor", [] {}, importing(category("Homes", "1")), importing(category("Homes", "2"))},
        {"the price index of a category without a factor of its own", importing(category("Homes", "")),
         priceIndex(1.0), priceIndex(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The study computed with the new factor from the start.
        ASSERT_EQ(makeStudy(base), 0) << printed;
        c.setUp();
        c.change();
        ASSERT_EQ(stagedmg(), 0) << printed;
        ASSERT_EQ(eadrun(), 0) << printed;
        const double right = storedDamage();
        removeStudy();

        ASSERT_EQ(makeStudy(base), 0) << printed;
        c.setUp();
        ASSERT_EQ(stagedmg(), 0) << printed;
        ASSERT_EQ(eadrun(), 0) << printed;
        EXPECT_NEAR(2.0 * storedDamage(), right, 1e-6 * right);
        c.keep();
        EXPECT_EQ(eadrun(), 0) << printed;
        c.change();
        EXPECT_EQ(eadrun(), kStatusStageDamageErrors) << printed;
        EXPECT_NE(printed.find("are missing or out of date: run " +
                               commandLine({"stagedmg", m_study, "Without", "2055"})),
                  std::string::npos)
            << printed;
        ASSERT_EQ(stagedmg(), 0) << printed;
        ASSERT_EQ(eadrun(), 0) << printed;
        EXPECT_DOUBLE_EQ(storedDamage(), right);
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
    // The line names the key's new function.
    const std::string head = "Replaced the stage-damage function \"Typed homes\" of plan Without, year 2055, reach "
                             "Meadows, category Residential, which was typed, imported or converted: that key now uses "
                             "a new function, \"";
    const std::size_t at = printed.find(head);
    ASSERT_NE(at, std::string::npos) << printed;
    const std::string newName = printed.substr(at + head.size(), printed.find('"', at + head.size()) - at - head.size());
    EXPECT_EQ(printed.substr(at, printed.find('\n', at) + 1 - at),
              head + newName + "\", computed from the structures (zeros where none of the category lies at the "
                               "reach), and \"Typed homes\" stays, unchanged, with the other key that uses it (plan "
                               "Levee, year 2055, reach Meadows, category Residential).\n")
        << printed;
    withStudy([&](Study& study) {
        AggregateDamageFunction computed, kept;
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(computed, "Without", "2055", "Brook",
                                                                             "Meadows", "Residential"),
                  0);
        EXPECT_TRUE(computed.isComputedByEngine());
        EXPECT_EQ(trimmedTrailingBlanks(computed.getName()), newName);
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

// The study of two analysis years, 2055 and the future year, the future year's flows larger (a log
// mean of 3.2), so that the equivalent annual damage depends on when it comes.
std::string twoYearStudy(const std::string& future)
{
    const std::string functions =
        profilesText(kProfileStages) + frequencyText(numconv::shortest(kLogMean)) + ratingText(kLongQ, kLongS);
    std::string later = replacedAll(profilesText(kProfileStages) + frequencyText("3.2") + ratingText(kLongQ, kLongS),
                                    "2055", future);
    for (const char* name : {"Brook profiles", "Meadows flows", "Meadows rating"})
        later = replacedAll(later, name, std::string(name) + " " + future);
    return configurationText() + row({"Year_Name"}) + row({future}) + functions + later + structuresText();
}

// An analysis year given another value, or removed, after the equivalent annual damage was
// computed over the years: the equivalent result is marked, and for another value the functions
// stagedmg computed for that year too, so that eqadrun names what to run (and, with one year left,
// says why it cannot compute); followed, the equivalent annual damage is that of the study entered
// with the new year from the start. A year stored again with its value marks nothing.
TEST_F(ReachInputsEndToEnd, AnAnalysisYearGivenAnotherValueOrRemovedMarksWhatWasComputedOverTheYears)
{
    const auto computeAll = [this](const std::string& future) {
        for (const std::string& year : {std::string("2055"), future}) {
            ASSERT_EQ(stagedmgOf("Without", year), 0) << printed;
            ASSERT_EQ(eadrunOf("Without", year), 0) << printed;
        }
        ASSERT_EQ(eqadrun("Without"), 0) << printed;
    };
    struct Equivalent {
        std::vector<double> values;
        bool invalid = true;
    };
    const auto storedEquivalent = [this] {
        Equivalent stored;
        withStudy([&](Study& study) {
            EquivalentResultsStorage& equivalents = *study.mp_theEadResultsAssignedManager->getEquivalentResults();
            const int plan = study.mp_planList->findIdByName("Without");
            const int reach = study.mp_damageReachList->findIdByNameInStream(
                study.mp_streamList->findIdByName("Brook"), "Meadows");
            EquivalentResults result;
            if (equivalents.readResults(plan, reach, result) == 0) stored.values = result.categoryValues();
            stored.invalid = equivalents.isInvalid(plan, reach) != 0 || equivalents.isOutOfDate(plan, reach) != 0;
        });
        return stored;
    };
    // The year's record rewritten with the value: 0.
    const auto storeYear = [this](const std::string& year, int value, const std::string& description) {
        withStudy([&](Study& study) {
            YearList& years = *study.mp_yearList;
            ASSERT_EQ(years.seekName(year), 0);
            Year stored;
            ASSERT_EQ(years.readCurrent(stored), 0);
            ASSERT_EQ(stored.setYear(value), 0);
            ASSERT_EQ(stored.setDescription(description), 0);
            ASSERT_EQ(years.replaceCurrent(stored), 0);
        });
    };

    ASSERT_EQ(makeStudy(twoYearStudy("2085")), 0) << printed;
    computeAll("2085");
    const Equivalent right = storedEquivalent();
    ASSERT_FALSE(right.invalid);
    ASSERT_FALSE(right.values.empty());
    removeStudy();

    ASSERT_EQ(makeStudy(twoYearStudy("2075")), 0) << printed;
    computeAll("2075");
    ASSERT_NE(storedEquivalent().values, right.values);
    storeYear("2075", 2075, "The future year");
    EXPECT_FALSE(storedEquivalent().invalid);
    storeYear("2075", 2085, "");
    EXPECT_TRUE(storedEquivalent().invalid);
    EXPECT_EQ(eqadrun("Without"), kStatusWithoutPlanIncomplete) << printed;
    EXPECT_NE(printed.find("run " + commandLine({"eadrun", m_study, "Without", "2085"})), std::string::npos)
        << printed;
    EXPECT_EQ(eadrunOf("Without", "2085"), kStatusStageDamageErrors) << printed;
    EXPECT_NE(printed.find("run " + commandLine({"stagedmg", m_study, "Without", "2085"})), std::string::npos)
        << printed;
    ASSERT_EQ(stagedmgOf("Without", "2085"), 0) << printed;
    ASSERT_EQ(eadrunOf("Without", "2085"), 0) << printed;
    ASSERT_EQ(eqadrun("Without"), 0) << printed;
    const Equivalent followed = storedEquivalent();
    EXPECT_FALSE(followed.invalid);
    EXPECT_EQ(followed.values, right.values);

    // The future year removed: the equivalent result stays, marked, and eqadrun says why it cannot
    // compute one.
    withStudy([&](Study& study) {
        ASSERT_EQ(study.mp_yearList->seekName("2085"), 0);
        ASSERT_EQ(study.mp_yearList->deleteCurrent(), 0);
    });
    EXPECT_TRUE(storedEquivalent().invalid);
    EXPECT_EQ(storedEquivalent().values, right.values);
    EXPECT_EQ(eqadrun("Without"), kStatusFunctionSetIncomplete) << printed;
    EXPECT_NE(printed.find("The study has one analysis year, 2055, and equivalent annual damage is discounted "
                           "between a base year and a future year: add the future year"),
              std::string::npos)
        << printed;
}

// The export of a study whose profile set was corrected after wspget: the functions wspget built
// from the old profiles, marked out of date, are left out, named in the export's log and counted
// in its last line, so that a study made from the file cannot compute with them until it is given
// functions; a stage-damage function the user typed, marked by a structure stored later, is
// written as it stands, told so, and reads back whole.
TEST_F(ReachInputsEndToEnd, TheExportLeavesOutWhatWspgetBuiltOutOfDateAndWritesTheUsersOwnStageDamageFunction)
{
    writeNameCodes();
    ASSERT_EQ(makeStudy(configurationText() + profilesText(wrongProfileStages()) + structuresText()), 0) << printed;
    ASSERT_EQ(wspget(), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    ASSERT_EQ(import(typedStageDamage("Meadows homes", "Residential")), 0) << printed;
    const StoredTotal typed = storedTotal();
    const std::string firstStructure = "H1\tResidential\tBrook\tRES\t500\t100\t";
    ASSERT_NE(structuresText().find(firstStructure), std::string::npos);
    ASSERT_EQ(import(replacedAll(structuresText(), firstStructure, "H1\tResidential\tBrook\tRES\t500\t110\t")), 0)
        << printed;
    ASSERT_EQ(import(profilesText(kProfileStages)), 0) << printed;

    const fs::path exported = m_dir / "exported.txt";
    ASSERT_EQ(run(runEconload, {"econload", m_study, "0", exported.string()}), 0) << printed;
    const std::string closing = "The export left out 2 record(s) and wrote 1 record(s) of stage-damage functions of "
                                "your own marked out of date; the log ";
    const std::size_t at = printed.find(closing);
    ASSERT_NE(at, std::string::npos) << printed;
    const std::size_t logAt = at + closing.size();
    const std::string log = testsupport::readAll(printed.substr(logAt, printed.find(" names each", logAt) - logAt));
    for (const char* kind : {"frequency function", "stage-discharge function"})
        EXPECT_NE(log.find("Not exported: the " + std::string(kind) +
                           " \"W55M\" of plan Without, year 2055, stream Brook, reach Meadows: it is out of date: "
                           "wspget built it from a profile set that was stored, assigned or removed since"),
                  std::string::npos)
            << log;
    EXPECT_NE(log.find("Exported as it stands: the stage-damage function \"Meadows homes\" of plan Without, year 2055, "
                       "stream Brook, reach Meadows, category Residential: it is marked out of date"),
              std::string::npos)
        << log;
    const std::string text = testsupport::readAll(exported);
    EXPECT_EQ(text.find("W55M"), std::string::npos);

    // A study made from the file.
    m_study = (m_dir / "Copy").string();
    ASSERT_EQ(createStudyInProcess(m_study), 0);
    ASSERT_EQ(run(runEconload, {"econload", m_study, "1", exported.string()}), 0) << printed;
    EXPECT_EQ(eadrun(), kStatusProbabilityFunctionErrors) << printed;
    EXPECT_EQ(printed.find("Calculation successful"), std::string::npos) << printed;
    const StoredTotal readBack = storedTotal();
    EXPECT_EQ(readBack.stages, typed.stages);
    EXPECT_EQ(readBack.damages, typed.damages);
}

// The study with a second plan, Levee, without functions of its own.
std::string withLeveePlan(const std::string& text) { return text + row({"Plan_Name"}) + row({"Levee"}); }

// The profiles of the Levee plan, as the Without plan's.
std::string leveeProfilesText(const std::vector<std::string>& stages,
                              const std::vector<std::string>& flows = kProfileFlows)
{
    return replacedAll(replacedAll(profilesText(stages, flows), "Without", "Levee"), "Brook profiles",
                       "Levee profiles");
}

// The functions of the name wspget built, frequency and stage-discharge functions, assigned at the
// plan, year 2055 and reach Meadows by ASSIGN records.
std::string shareAt(const std::string& function, const std::string& plan)
{
    return row({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs"}) +
           row({function, plan, "2055", "Brook", "Meadows", "ASSIGN"}) +
           row({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
           row({function, plan, "2055", "Brook", "Meadows", "ASSIGN"});
}

// The function wspget built for the Without plan shared with the Levee plan.
std::string shareWithLevee(const std::string& function) { return shareAt(function, "Levee"); }

// A function wspget built for the Without plan and the user shared with the Levee plan, the
// Without profile set then corrected: eadrun of the Levee plan names wspget for the Without plan,
// whose run writes the new functions over the shared ones for every key and names the Levee key;
// every command the lines name, followed, ends with eadrun 0 for both plans and the damage of the
// study entered right. wspget either never ran for the Levee plan, or built its functions before the
// user shared.
TEST_F(ReachInputsEndToEnd, AFunctionWspgetBuiltThatAnotherPlanSharesIsBuiltAgainForEveryKey)
{
    testsupport::writeFile(m_dir / "nameCodes.txt", "PLAN,Without,W\nPLAN,Levee,L\nYEAR,2055,55\nREACH,Meadows,M\n");
    for (const bool wspgetForLevee : {false, true}) {
        SCOPED_TRACE(wspgetForLevee ? "the Levee plan's functions built by wspget, then shared over"
                                    : "wspget not run for the Levee plan");
        const auto study = [&](const std::vector<std::string>& withoutStages) {
            ASSERT_EQ(makeStudy(withLeveePlan(configurationText()) + profilesText(withoutStages) +
                                leveeProfilesText(kProfileStages) + structuresText()),
                      0)
                << printed;
            ASSERT_EQ(wspgetOf("Without", "2055"), 0) << printed;
            if (wspgetForLevee) {
                ASSERT_EQ(wspgetOf("Levee", "2055"), 0) << printed;
            }
            ASSERT_EQ(import(shareWithLevee("W55M")), 0) << printed;
            for (const char* plan : {"Without", "Levee"}) ASSERT_EQ(stagedmgOf(plan, "2055"), 0) << printed;
            for (const char* plan : {"Without", "Levee"}) ASSERT_EQ(eadrunOf(plan, "2055"), 0) << printed;
        };
        study(kProfileStages);
        const double rightWithout = storedDamage("Without"), rightLevee = storedDamage("Levee");
        removeStudy();

        study(wrongProfileStages());
        ASSERT_NE(storedDamage("Levee"), rightLevee);
        ASSERT_EQ(import(profilesText(kProfileStages)), 0) << printed;
        EXPECT_EQ(eadrunOf("Levee", "2055"), kStatusProbabilityFunctionErrors) << printed;
        EXPECT_NE(printed.find("Run " + commandLine({"wspget", m_study, "Without", "2055"}) + " first"),
                  std::string::npos)
            << printed;
        ASSERT_EQ(wspgetOf("Without", "2055"), 0) << printed;
        for (const char* kind : {"frequency function", "stage-discharge function"})
            EXPECT_NE(printed.find("Rebuilt the " + std::string(kind) +
                                   " \"W55M\" of plan Without, year 2055, reach Meadows in place, as wspget built it "
                                   "there from this profile set: it is also used by plan Levee, year 2055, reach "
                                   "Meadows, whose expected annual damage and computed stage-damage functions are "
                                   "now out of date.\n"),
                      std::string::npos)
                << printed;
        // The lines that follow, in order.
        EXPECT_EQ(eadrunOf("Levee", "2055"), kStatusStageDamageErrors) << printed;
        EXPECT_NE(printed.find("run " + commandLine({"stagedmg", m_study, "Levee", "2055"})), std::string::npos)
            << printed;
        ASSERT_EQ(stagedmgOf("Levee", "2055"), 0) << printed;
        EXPECT_EQ(eadrunOf("Levee", "2055"), kStatusNotFound) << printed;
        EXPECT_NE(printed.find("run " + commandLine({"eadrun", m_study, "Without", "2055"})), std::string::npos)
            << printed;
        EXPECT_EQ(eadrunOf("Without", "2055"), kStatusStageDamageErrors) << printed;
        ASSERT_EQ(stagedmgOf("Without", "2055"), 0) << printed;
        ASSERT_EQ(eadrunOf("Without", "2055"), 0) << printed;
        ASSERT_EQ(eadrunOf("Levee", "2055"), 0) << printed;
        EXPECT_DOUBLE_EQ(storedDamage("Without"), rightWithout);
        EXPECT_DOUBLE_EQ(storedDamage("Levee"), rightLevee);
        removeStudy();
    }
}

// A shared function wspget did not build at the key is never written over: where the Without key
// uses the user's own function that the Levee plan shares, wspget stores none there and says which
// function and keys hold the name and what the user can do; where the Without key moved on to a
// function of the user's and the Levee plan still shares the one wspget built, the line that sends
// the user on names that instead of a wspget run that could not store it.
TEST_F(ReachInputsEndToEnd, ASharedFunctionWspgetDidNotBuildAtTheKeyIsNotWrittenOverAndTheLinesSaySo)
{
    testsupport::writeFile(m_dir / "nameCodes.txt", "PLAN,Without,W\nPLAN,Levee,L\nYEAR,2055,55\nREACH,Meadows,M\n");
    const auto computed = [this] {
        ASSERT_EQ(makeStudy(withLeveePlan(configurationText()) + profilesText(wrongProfileStages()) +
                            leveeProfilesText(kProfileStages) + structuresText()),
                  0)
            << printed;
        ASSERT_EQ(wspgetOf("Without", "2055"), 0) << printed;
    };

    // The frequency function stored again by the user: their own, then shared. The line that sends
    // the user to wspget for the stage-discharge function it built does not count it among what
    // wspget replaces, and says beforehand what wspget says when it leaves it.
    computed();
    storeFrequencyAgainAsTheUser();
    ASSERT_EQ(import(shareWithLevee("W55M")), 0) << printed;
    ASSERT_EQ(import(profilesText(kProfileStages)), 0) << printed;
    const std::string advice = "give plan Levee, year 2055, reach Meadows a function of its own (one stored there "
                               "under another name) or another stored function (an ASSIGN record through " +
                               commandLine({"econload", m_study, "1", "FILE"}) +
                               ", or Take Over in the window program), then run wspget again; or store a frequency "
                               "function of your own at plan Without, year 2055, reach Meadows and leave it out of "
                               "wspget; or give reach Meadows another code in its line \"REACH,Meadows,M\" of " +
                               (m_dir / "nameCodes.txt").string() +
                               " (it must differ, in more than letter case, from the codes the file gives the other "
                               "reaches), then run wspget again";
    EXPECT_EQ(eadrunOf("Without", "2055"), kStatusRatingCurveErrors) << printed;
    EXPECT_NE(printed.find("in place of the one there; it leaves the frequency function \"W55M\" of plan Without, "
                           "year 2055, reach Meadows, one of your own that holds the name wspget gives it there while "
                           "plan Levee, year 2055, reach Meadows also uses it, and ends with status 8, for wspget "
                           "writes over a function other keys use only where it built it there from this profile "
                           "set: " + advice + "), then run "),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("not built by wspget"), std::string::npos) << printed;
    EXPECT_EQ(wspgetOf("Without", "2055"), kStatusDuplicateName) << printed;
    std::string told = advice;
    told.front() = 'G';
    EXPECT_NE(printed.find(told + "."), std::string::npos) << printed;
    EXPECT_NE(printed.find("The frequency function \"W55M\" is not stored at plan Without, year 2055, reach Meadows: "
                           "the function of that name is used by plan Levee, year 2055, reach Meadows, and wspget "
                           "writes over a function other keys use only where this key uses it as wspget built it "
                           "from this profile set. Give plan Levee, year 2055, reach Meadows a function of its own"),
              std::string::npos)
        << printed;
    // With a code for the Levee plan that differs from the Without plan's only in letter case, the
    // name is the Levee key's own too: the line that sends the user to wspget names both entries
    // and the one to change, as wspget's own line does.
    testsupport::writeFile(m_dir / "nameCodes.txt", "PLAN,Without,W\nPLAN,Levee,w\nYEAR,2055,55\nREACH,Meadows,M\n");
    ASSERT_EQ(import(profilesText(wrongProfileStages())), 0) << printed;
    EXPECT_EQ(eadrunOf("Without", "2055"), kStatusRatingCurveErrors) << printed;
    const std::string alike = "\"PLAN,Without,W\" and \"PLAN,Levee,w\" give the functions of both plans one name: give "
                              "one of them another code in " +
                              (m_dir / "nameCodes.txt").string() +
                              " (it must differ, in more than letter case, from the codes the file gives the other "
                              "plans), then run wspget again";
    EXPECT_NE(printed.find("from this profile set: " + alike + "), then run "), std::string::npos) << printed;
    EXPECT_EQ(wspgetOf("Without", "2055"), kStatusDuplicateName) << printed;
    EXPECT_NE(printed.find("from this profile set. " + alike + "."), std::string::npos) << printed;
    withStudy([&](Study& study) {
        FrequencyFunction function;
        ASSERT_EQ(readFrequencyAt(study, function, "Levee"), 0);
        EXPECT_EQ(function.getMetaData(), "");
    });
    removeStudy();

    // The Without key given a function of the user's own under another name: the one wspget built
    // stays with the Levee plan alone.
    computed();
    ASSERT_EQ(import(shareWithLevee("W55M")), 0) << printed;
    withStudy([&](Study& study) {
        FrequencyFunction function;
        ASSERT_EQ(readFrequencyAt(study, function, "Without"), 0);
        ASSERT_EQ(function.setName("Without flows"), 0);
        ASSERT_EQ(study.mp_theFreqFuncAssignedManager->storeAndAssignByNames(function, "Without", "2055", "Brook",
                                                                              "Meadows"),
                  0);
    });
    ASSERT_EQ(import(profilesText(kProfileStages)), 0) << printed;
    EXPECT_EQ(eadrunOf("Levee", "2055"), kStatusProbabilityFunctionErrors) << printed;
    EXPECT_NE(printed.find("wspget cannot build \"W55M\" again: plan Without, year 2055, reach Meadows, which it was "
                           "built for, uses another function now, and a new one would need the name \"W55M\" that "
                           "plan Levee, year 2055, reach Meadows still uses. Give plan Levee, year 2055, reach "
                           "Meadows a frequency function of its own"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("Run " + commandLine({"wspget", m_study, "Without", "2055"})), std::string::npos)
        << printed;
    removeStudy();

    // A function of the user's own under another name that the Levee plan shares: wspget replaces it
    // at the Without key (it stays with the Levee plan), and the line counts it.
    computed();
    withStudy([&](Study& study) {
        FrequencyFunction function;
        ASSERT_EQ(readFrequencyAt(study, function, "Without"), 0);
        ASSERT_EQ(function.setName("Shared flows"), 0);
        ASSERT_EQ(study.mp_theFreqFuncAssignedManager->storeAndAssignByNames(function, "Without", "2055", "Brook",
                                                                              "Meadows"),
                  0);
    });
    ASSERT_EQ(import(row({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs"}) +
                     row({"Shared flows", "Levee", "2055", "Brook", "Meadows", "ASSIGN"})),
              0)
        << printed;
    ASSERT_EQ(import(profilesText(kProfileStages)), 0) << printed;
    EXPECT_EQ(eadrunOf("Without", "2055"), kStatusRatingCurveErrors) << printed;
    EXPECT_NE(printed.find("in place of the one there, among them one that was not built by wspget (\"Shared "
                           "flows\"): to keep one,"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("it leaves"), std::string::npos) << printed;
    EXPECT_EQ(wspgetOf("Without", "2055"), 0) << printed;
    withStudy([&](Study& study) {
        FrequencyFunction function;
        ASSERT_EQ(readFrequencyAt(study, function, "Levee"), 0);
        EXPECT_EQ(trimmedTrailingBlanks(function.getName()), "Shared flows");
    });
}

// A second stream, Beck, with its reach Glen (where wspget builds "W55G" from the Without plan's
// profile set of Beck) or without it.
std::string beckStream(bool withGlen)
{
    return row({"Strm_Nme"}) + row({"Beck"}) +
           (withGlen ? row({"Rch_Name", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
                           row({"Glen", "Beck", "0", "4000", "Both", "2000"})
                     : std::string());
}

// The Without plan's profile set of Beck.
std::string beckProfiles(const std::vector<std::string>& stages)
{
    return replacedAll(profilesText(stages), "Brook", "Beck");
}

// A function wspget built for reach Glen and the user assigned at reach Meadows of the same plan and
// year or of the Levee plan; Glen then deleted, the study computed, and the profile set the function
// was built from stored again.
// Followed only by what the programs print from tabout on (a function of the user's own stored
// where a line asks for one, by the names it prints), the road ends, without a loop, at the reports
// of the study entered right: the lines name the reach the study no longer holds by its stream and
// index station, never ask to assign the function again, nor give the index station of Meadows as
// the cause. wspget of the key's plan and year builds at Meadows where the plan has profiles of
// Brook; where it has none, the user's own functions take the function's place. A note as an older
// wspget wrote it, without its reach, is told as before, and no line asks to assign it again either.
TEST_F(ReachInputsEndToEnd, AFunctionWspgetBuiltForAReachSinceDeletedIsNamedSoAndTheRoadEnds)
{
    testsupport::writeFile(m_dir / "nameCodes.txt",
                           "PLAN,Without,W\nPLAN,Levee,L\nYEAR,2055,55\nREACH,Meadows,M\nREACH,Glen,G\n");
    std::string log;
    const auto program = [this, &log](const std::vector<std::string>& command) {
        return runComputingLogged(command, printed, log);
    };
    const auto computeBothPlans = [&] {
        for (const char* plan : {"Without", "Levee"})
            for (const char* year : {"2055", "2080"})
                for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                         {"stagedmg", m_study, plan, year, "0"}, {"eadrun", m_study, plan, year, "0"}})
                    ASSERT_EQ(program(command), 0) << log;
        for (const char* plan : {"Without", "Levee"}) ASSERT_EQ(program({"eqadrun", m_study, plan}), 0) << log;
    };
    // The study's text: with or without Glen, Beck's profiles, and the Levee plan's profiles of Brook,
    // whose flows rise from one profile to the next where wspget builds from them (else they fall,
    // which gives the structures their stages but wspget no function, and the functions of the
    // user's own at the Levee plan's Meadows in the study entered right); the future year 2080 with
    // profiles and functions of the user's own at each plan's Meadows.
    const auto studyWith = [](bool glen, const std::vector<std::string>& beckStages, bool leveeBuilds) {
        const std::vector<std::string> fallingFlows(kProfileFlows.rbegin(), kProfileFlows.rend());
        std::string text = withLeveePlan(configurationText()) + row({"Year_Name"}) + row({"2080"}) + beckStream(glen) +
                           profilesText(kProfileStages) + beckProfiles(beckStages) +
                           leveeProfilesText(kProfileStages, leveeBuilds ? kProfileFlows : fallingFlows) +
                           structuresText();
        for (const std::string plan : {"Without", "Levee"})
            text += replacedAll(replacedAll(replacedAll(leveeProfilesText(kProfileStages), "Levee profiles",
                                                        plan + " profiles 2080"),
                                            "Levee", plan) +
                                    frequencyText("3.2", plan + " flows", plan) +
                                    ratingText(kLongQ, kLongS, plan + " rating", plan),
                                "2055", "2080");
        return text;
    };
    // A function of the user's own, with its own rows, where a line asks for one: the kind, the key
    // and the record as the line names them.
    const std::regex ownStep("builds no (frequency function|stage-discharge function) at reach (\\S+) \\(stream "
                             "(\\S+) has no profile set of plan ([^,]+), year (\\S+), or its profiles give none at "
                             "the reach\\): store a \\1 of your own at reach \\2 for plan \\4, year \\5 \\(a "
                             "(Freq_Name|Rate_Name) record with its own rows");
    const auto ownFunction = [](const std::smatch& step) {
        return step[6] == "Freq_Name" ? frequencyText(numconv::shortest(kLogMean), "Own flows", step[4], step[3], step[2])
                                      : ratingText(kLongQ, kLongS, "Own rating", step[4], step[3], step[2]);
    };

    // The studies entered right: no Glen, Beck's profiles as they are stored at the end.
    std::map<bool, std::map<std::string, std::string>> entered;
    for (const bool leveeBuilds : {true, false}) {
        std::string text = studyWith(false, kProfileStages, leveeBuilds);
        if (!leveeBuilds)
            text += frequencyText(numconv::shortest(kLogMean), "Own flows", "Levee") +
                    ratingText(kLongQ, kLongS, "Own rating", "Levee");
        ASSERT_EQ(makeStudy(text), 0) << printed;
        ASSERT_EQ(wspgetOf("Without", "2055"), 0) << printed;
        if (leveeBuilds) {
            ASSERT_EQ(wspgetOf("Levee", "2055"), 0) << printed;
        }
        computeBothPlans();
        if (HasFatalFailure()) return;
        std::string road;
        ASSERT_EQ(followPrinted(program, printed, m_study, {"tabout", m_study}, road), 0) << road << log;
        entered[leveeBuilds] = resultReports(m_dir / "Brook");
        removeStudy();
    }

    const std::string gone = "a reach the study no longer holds (the reach of stream Beck at index station 2000 was "
                             "deleted)";
    const struct {
        const char* what;
        const char* sharedAt;  // the plan whose Meadows the user assigned W55G at
        bool leveeBuilds;      // wspget of the Levee plan builds at Meadows
        bool olderNote;
        std::string told;      // what the lines tell of it
    } cases[] = {
        {"at the same plan and year", "Without", true, false,
         "wspget of plan Without, year 2055 builds a frequency function of its own at reach Meadows in its place. Run " +
             commandLine({"wspget", m_study, "Without", "2055"}) + " first"},
        {"at another plan, whose wspget builds at the reach", "Levee", true, false,
         "wspget of plan Levee, year 2055 builds a frequency function of its own at reach Meadows in its place. Run " +
             commandLine({"wspget", m_study, "Levee", "2055"}) + " first"},
        {"at another plan, whose wspget builds nothing at the reach", "Levee", false, false,
         "store a frequency function of your own at reach Meadows for plan Levee, year 2055 (a Freq_Name record with "
         "its own rows through " + commandLine({"econload", m_study, "1", "FILE"}) +
             ", or Hydrology > Exceedance Probability Functions in the window program) or take over another function "
             "of stream Brook there (Take Over in Hydrology > Exceedance Probability Functions in the window "
             "program), then run " + commandLine({"stagedmg", m_study, "Levee", "2055", "0", "0"})},
        {"with the note of an older wspget, at the same plan and year", "Without", true, true,
         "the frequency function \"W55G\" at reach Meadows, built for plan Without, year 2055, stream Beck: no wspget "
         "run builds it again (plan Without, year 2055, stream Beck, which it was built for, uses it no more), and "
         "there is nothing to assign again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ASSERT_EQ(makeStudy(studyWith(true, wrongProfileStages(), c.leveeBuilds)), 0) << printed;
        ASSERT_EQ(wspgetOf("Without", "2055"), 0) << printed;
        // Beck has no profile set of the Levee plan: wspget builds nothing at Glen (43).
        if (c.leveeBuilds) {
            ASSERT_EQ(wspgetOf("Levee", "2055"), kStatusNotFound) << printed;
        }
        if (c.olderNote) {
            // The note as an older wspget wrote it, without the reach and its index station.
            withStudy([&](Study& study) {
                const auto older = [](ZbObjectData& function) {
                    std::optional<ProfileBuildNote> note = ProfileBuildNote::parse(function.getMetaData());
                    ASSERT_TRUE(note.has_value());
                    note->reachId = -1;
                    note->indexStation.reset();
                    function.setMetaData(note->text());
                };
                FrequencyFunction frequency;
                ASSERT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, "Without", "2055",
                                                                                    "Beck", "Glen", ""),
                          0);
                older(frequency);
                ASSERT_EQ(study.mp_theFreqFuncAssignedManager->storeAndAssignBuiltFromProfiles(frequency, "Without",
                                                                                                "2055", "Beck", "Glen"),
                          0);
                RatingCurve rating;
                ASSERT_EQ(study.mp_theRatingCurveAssignedManager->readAssignedByNames(rating, "Without", "2055", "Beck",
                                                                                       "Glen", ""),
                          0);
                older(rating);
                ASSERT_EQ(study.mp_theRatingCurveAssignedManager->storeAndAssignBuiltFromProfiles(rating, "Without",
                                                                                                   "2055", "Beck",
                                                                                                   "Glen"),
                          0);
            });
        }
        ASSERT_EQ(import(shareAt("W55G", c.sharedAt)), 0) << printed;
        // Glen deleted as the reach editor deletes it; every plan and year computed; then Beck's
        // profile set stored again.
        withStudy([&](Study& study) {
            DamageReachList& reaches = *study.mp_damageReachList;
            const int beck = study.mp_streamList->findIdByName("Beck");
            ASSERT_EQ(reaches.setStreamFilter(beck), 0);
            ASSERT_EQ(reaches.seekId(reaches.findIdByNameInStream(beck, "Glen")), 0);
            ASSERT_EQ(reaches.deleteCurrent(), 0);
        });
        computeBothPlans();
        if (HasFatalFailure()) return;
        ASSERT_EQ(import(beckProfiles(kProfileStages)), 0) << printed;

        if (!c.olderNote) {
            // The export leaves it out and says why.
            ASSERT_EQ(run(runEconload, {"econload", m_study, "0", (m_dir / "exported.txt").string()}), 0) << printed;
            const std::string exportLog = testsupport::readAll(m_dir / "Brook" / "ZEB_impExpEcon_diagnostics.out");
            EXPECT_NE(exportLog.find("Not exported: the frequency function \"W55G\" of plan " + std::string(c.sharedAt) +
                                     ", year 2055, stream Brook, reach Meadows: it is out of date: wspget built it "
                                     "for " + gone),
                      std::string::npos)
                << exportLog;
        }

        // tabout followed as printed: no command runs more than once, and once again after the steps
        // it named.
        std::string road;
        const auto followTabout = [&] {
            std::string part;
            const int rc = followPrinted(program, printed, m_study, {"tabout", m_study}, part);
            std::map<std::string, int> runs;
            for (std::size_t at = 0; at < part.size(); at = part.find('\n', at) + 1)
                ++runs[part.substr(at, part.find('\n', at) - at)];
            for (const auto& [command, count] : runs) EXPECT_LE(count, 2) << command << "\n" << part;
            road += part;
            return rc;
        };
        int rc = followTabout();
        for (int own = 0; rc != 0 && own < 3; ++own) {
            std::smatch step;
            ASSERT_TRUE(std::regex_search(printed, step, ownStep)) << road << log;
            ASSERT_EQ(import(ownFunction(step)), 0) << printed;
            rc = followTabout();
        }
        ASSERT_EQ(rc, 0) << road << log;
        EXPECT_NE(log.find(c.told), std::string::npos) << log;
        if (!c.olderNote) {
            EXPECT_NE(log.find("The frequency function \"W55G\" of the plan " + std::string(c.sharedAt) +
                               ", year 2055, reach Meadows is out of date: wspget built it for " + gone +
                               " from the profile set of plan Without, year 2055, stream Beck, and a profile set was "
                               "stored, assigned or removed there since."),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find("No wspget run builds \"W55G\" again: it was built for " + gone + "."),
                      std::string::npos)
                << log;
        }
        // wspget's line for what it replaced, where it ran.
        if (c.leveeBuilds && !c.olderNote) {
            for (const char* kind : {"frequency function", "stage-discharge function"}) {
                EXPECT_NE(log.find("Replaced the " + std::string(kind) + " \"W55G\" of plan " + c.sharedAt +
                                   ", year 2055, reach Meadows, which wspget built for plan Without, year 2055, " +
                                   gone + " and which was assigned here by you: the reach now uses the one built from "
                                   "its own profiles; no wspget run builds it again, and there is nothing to assign "
                                   "again.\n"),
                          std::string::npos)
                    << log;
            }
        }
        EXPECT_EQ(log.find("assign it again"), std::string::npos) << log;
        EXPECT_EQ(log.find("index station of reach Meadows"), std::string::npos) << log;
        EXPECT_EQ(reportsDiffering(resultReports(m_dir / "Brook"), entered[c.leveeBuilds]),
                  std::vector<std::string>{})
            << road << log;
        removeStudy();
    }
}

// The reach of the study whose index station is 3000 in place of 2000.
std::string movedIndexStation()
{
    return row({"Rch_Name", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
           row({"Meadows", "Brook", "0", "4000", "Both", "3000"});
}

// Profiles that rise from the lower cross-section to the upper, the more the rarer the event:
// wspget builds other functions at another index station.
std::string risingProfiles() { return profilesText(kProfileStages, kProfileFlows, 0.5); }

// The index station of the reach moved after wspget built its functions from the profiles there,
// by a Rch_Name record or by the reach editor's store: the reach store marks them, eadrun names
// wspget and says the index station moved (from, to), as the export's log does of what it leaves
// out, and following the lines gives the damage of the study entered with the new station from
// the start.
TEST_F(ReachInputsEndToEnd, AnIndexStationMovedAfterWspgetSendsTheUserToWspget)
{
    writeNameCodes();
    ASSERT_EQ(makeStudy(configurationText() + movedIndexStation() + risingProfiles() + structuresText()), 0)
        << printed;
    ASSERT_EQ(wspget(), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    const double right = storedDamage();
    removeStudy();

    const std::string moved = "The frequency function \"W55M\" of the plan Without, year 2055, reach Meadows is out "
                              "of date: wspget built it from the profile set of plan Without, year 2055, stream "
                              "Brook, and the index station of reach Meadows moved from 2000 to 3000 since.";
    for (const bool byImport : {true, false}) {
        SCOPED_TRACE(byImport ? "a Rch_Name record" : "the reach editor's store");
        ASSERT_EQ(makeStudy(configurationText() + risingProfiles() + structuresText()), 0) << printed;
        ASSERT_EQ(wspget(), 0) << printed;
        ASSERT_EQ(stagedmg(), 0) << printed;
        ASSERT_EQ(eadrun(), 0) << printed;
        // The structures' first floors follow the profiles to the index station, so that the damage
        // moves far less than the stages do; it moves all the same.
        ASSERT_GT(std::abs(storedDamage() - right), 1e-4 * right);
        if (byImport) {
            ASSERT_EQ(import(movedIndexStation()), 0) << printed;
        } else {
            withStudy([&](Study& study) {
                DamageReach reach;
                ASSERT_EQ(study.mp_damageReachList->readByName("Meadows", reach), 0);
                ASSERT_EQ(reach.setStation(DamageReach::kIndex, 3000.0), 0);
                ASSERT_EQ(study.mp_damageReachList->replace(reach), 0);
            });
        }
        EXPECT_EQ(eadrun(), kStatusProbabilityFunctionErrors) << printed;
        EXPECT_NE(printed.find(moved), std::string::npos) << printed;
        EXPECT_EQ(printed.find("a profile set was stored"), std::string::npos) << printed;
        EXPECT_NE(printed.find("Run " + commandLine({"wspget", m_study, "Without", "2055"}) + " first"),
                  std::string::npos)
            << printed;

        const fs::path exported = m_dir / "exported.txt";
        ASSERT_EQ(run(runEconload, {"econload", m_study, "0", exported.string()}), 0) << printed;
        const std::string log = testsupport::readAll(m_dir / "Brook" / "ZEB_impExpEcon_diagnostics.out");
        for (const char* kind : {"frequency function", "stage-discharge function"})
            EXPECT_NE(log.find("Not exported: the " + std::string(kind) +
                               " \"W55M\" of plan Without, year 2055, stream Brook, reach Meadows: it is out of date: "
                               "wspget built it at the index station 2000 of reach Meadows, which moved to 3000 since"),
                      std::string::npos)
                << log;

        ASSERT_EQ(wspget(), 0) << printed;
        EXPECT_EQ(eadrun(), kStatusStageDamageErrors) << printed;
        ASSERT_EQ(stagedmg(), 0) << printed;
        ASSERT_EQ(eadrun(), 0) << printed;
        EXPECT_DOUBLE_EQ(storedDamage(), right);
        removeStudy();
    }
}

// The reach's index station stored as 3000, refused at each of the store's writes and killed at
// each: a store told refused leaves the reach table as it was, and whenever the reach holds the new
// station, no function computed or built over the old one is shown current.
TEST_F(ReachInputsEndToEnd, AReachStoreRefusedOrKilledAtAnyWriteLeavesNothingCurrentOverAChangedReach)
{
    writeNameCodes();
    ASSERT_EQ(makeStudy(configurationText() + risingProfiles() + structuresText()), 0) << printed;
    ASSERT_EQ(wspget(), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    ASSERT_EQ(eadrun(), 0) << printed;
    const fs::path kept = m_dir / "kept";
    fs::create_directories(kept);
    fs::copy(m_dir / "Brook", kept / "Brook", fs::copy_options::recursive);
    fs::copy_file(m_dir / "Brook.sty", kept / "Brook.sty");
    const auto restore = [&] {
        removeStudy();
        fs::copy(kept / "Brook", m_dir / "Brook", fs::copy_options::recursive);
        fs::copy_file(kept / "Brook.sty", m_dir / "Brook.sty");
    };
    // The store, on the study opened for it: its code (the study's close after it is not the
    // store's).
    const auto storeStation = [this] {
        RecordingHost host;
        ScopedHost scoped(host);
        Study study;
        setStudy(&study);
        int rc = study.openAt(m_study, m_study + ".sty");
        DamageReach reach;
        if (rc == 0) rc = study.mp_damageReachList->readByName("Meadows", reach);
        if (rc == 0) rc = reach.setStation(DamageReach::kIndex, 3000.0);
        if (rc == 0) rc = study.mp_damageReachList->replace(reach);
        static_cast<void>(study.close());
        setStudy(nullptr);
        return rc;
    };
    // What the study holds after the store, read aside (a failure inside withStudy is not printed).
    struct Held {
        std::vector<testsupport::WholeRecord> reaches;
        bool moved = false;
        bool frequencyOutOfDate = false, ratingOutOfDate = false;
        long stageDamageValidity = -1;
        int resultsCurrent = -1;
    };
    const auto held = [this] {
        Held h;
        withStudy([&](Study& study) {
            h.reaches = testsupport::readWholeRecords(*study.mp_damageReachList);
            DamageReach reach;
            if (study.mp_damageReachList->readByName("Meadows", reach) != 0) return;
            h.moved = reach.getStation(DamageReach::kIndex) == 3000.0;
            FrequencyFunction frequency;
            RatingCurve rating;
            h.frequencyOutOfDate = readFrequencyAt(study, frequency, "Without") == 0 &&
                                   outOfDateBuildNote(frequency).has_value();
            h.ratingOutOfDate = study.mp_theRatingCurveAssignedManager->readAssignedByNames(
                                    rating, "Without", "2055", "Brook", "Meadows", "") == 0 &&
                                outOfDateBuildNote(rating).has_value();
            AggDamgFuncAssignManager::FunctionMarks marks;
            if (study.mp_theAggDamageAssignedManager->readMarksAt(
                    study.mp_planList->findIdByName("Without"), study.mp_yearList->findIdByName("2055"),
                    reach.getStreamId(), reach.getId(), study.mp_damageCategoryList->findIdByName("Residential"),
                    marks) == 0)
                h.stageDamageValidity = marks.validity;
            h.resultsCurrent = study.mp_theEadResultsAssignedManager->checkName("Without", "2055");
        });
        return h;
    };
    // Whenever the reach holds the new station, nothing built or computed over the old one is current.
    const auto expectNothingCurrentOverTheMove = [](const Held& h) {
        if (!h.moved) return;
        EXPECT_TRUE(h.frequencyOutOfDate);
        EXPECT_TRUE(h.ratingOutOfDate);
        EXPECT_EQ(h.stageDamageValidity, 0);
        EXPECT_EQ(h.resultsCurrent, 0);
    };
    const std::vector<testsupport::WholeRecord> reachesBefore = held().reaches;

    const int writes = testsupport::forEachRefusedWrite(restore, storeStation, [&](int n, int code) {
        SCOPED_TRACE("write " + std::to_string(n) + " refused, told " + std::to_string(code));
        const Held h = held();
        if (code == 0)
            EXPECT_TRUE(h.moved);
        else
            EXPECT_EQ(h.reaches, reachesBefore);
        expectNothingCurrentOverTheMove(h);
    });
    EXPECT_GT(writes, 0);

    int killedMoved = 0;
    const int killed = testsupport::forEachKillPoint(restore, [&] { return storeStation() == 0; }, [&](int n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        const Held h = held();
        killedMoved += h.moved ? 1 : 0;
        expectNothingCurrentOverTheMove(h);
    });
    EXPECT_GT(killed, 0);
    EXPECT_GT(killedMoved, 0);
}

// A link at the name of a text file a program writes in the study folder (a trace, a log, the
// warnings, a numerics file) is not written through: the file outside is as it was, the link stays,
// and the run names it among the files it could not write and fails as for them.
TEST_F(ReachInputsEndToEnd, ALinkAtTheNameOfAFileAProgramWritesIsLeftAsFoundAndNamed)
{
    ASSERT_EQ(makeStudy(studyText() + ratingText(kLongQ, kLongS) + structuresText()), 0) << printed;
    ASSERT_EQ(stagedmg(), 0) << printed;
    const fs::path folder = m_dir / "Brook";
    const fs::path outside = m_dir / "outside";
    fs::create_directories(outside);
    struct Case {
        const char* program;
        const char* file;
    };
    // The iteration file of a reach with uncertainty is the analysis tests' (this study has none),
    // and eqadrun on one analysis year stops before its numerics.
    const Case cases[] = {
        {"stagedmg", "Zeb_Trace.txt"},    {"stagedmg", "Zeb_Results.txt"},  {"stagedmg", "zeblog.txt"},
        {"stagedmg", "ZEB_SDmg.txt"},     {"stagedmg", "ZEB_SdErrors.txt"}, {"stagedmg", "ZEB_StrucDetail.txt"},
        {"stagedmg", "ZEB_EadTrace.txt"}, {"eadrun", "Zeb_Trace.txt"},      {"eadrun", "Zeb_WarningMsg.txt"},
        {"eadrun", "OrderStats.txt"},     {"eadrun", "zeblog.txt"},         {"eadrun", "warn.txt"},
        {"eqadrun", "Zeb_Trace.txt"},
    };
    for (const Case& c : cases) {
        const std::string program = c.program;
        SCOPED_TRACE(program + ", " + c.file);
        const fs::path link = folder / c.file;
        const fs::path target = outside / c.file;
        fs::remove(link);
        testsupport::writeFile(target, "outside\n");
        fs::create_symlink(target, link);
        zebos::clearUnwrittenFiles();
        clearDamagedFiles();
        const int rc = program == "stagedmg" ? stagedmg() : program == "eadrun" ? eadrun() : eqadrun("Without");
        EXPECT_EQ(rc, kStatusFileError) << printed;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(testsupport::readAll(target), "outside\n");
        EXPECT_NE(printed.find("The file " + link.string() +
                               " could not be written: a link, another user's file or something that is not a "
                               "plain file stands at that name and was left as found; remove it (or move it "
                               "elsewhere) and run again.\n"),
                  std::string::npos)
            << printed;
        fs::remove(link);
    }
    // Nothing else was made outside the study.
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(outside)) made.push_back(entry.path().filename().string());
    EXPECT_EQ(made.size(), 10u);
    zebos::clearUnwrittenFiles();
    clearDamagedFiles();
}

}  // namespace
