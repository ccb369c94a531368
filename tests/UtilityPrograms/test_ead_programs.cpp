// eadrun and eqadrun run as processes on a small study: usage texts, the printed lines, the
// exit status, and the results they store.

#include "analysis_study_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace {

using namespace analysis_study;

bool contains(const std::string& text, const std::string& wanted) { return text.find(wanted) != std::string::npos; }

int occurrences(const std::string& text, const std::string& wanted)
{
    int found = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + wanted.size()))
        ++found;
    return found;
}

class EadProgramsTest : public AnalysisStudyTest {
protected:
    // The study built and closed again, so that the programs open it themselves.
    void buildClosedStudy()
    {
        buildStudy();
        closeStudy();
    }
    ProgramRun eadrun(const std::string& plan, const std::string& year)
    {
        return runProgramCaught("eadrun", {kStudyName, plan, year, "0"});
    }
};

TEST_F(EadProgramsTest, UsageTextForNoArgumentOrQuestionMark)
{
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"eadrun", {}, {"eadrun for ZEB version 1.4.3", "Version 07Dec2020", "",
                         "Enter: eadrun studyName planName year compWithRisk Event Residual",
                         "\tExample: eadrun \"BearWs5s\"  \"Without\" 1999 1 0.01 5", "program stop."}},
        {"eadrun", {"?"}, {"eadrun for ZEB version 1.4.3", "Version 07Dec2020", "",
                            "Enter: eadrun studyName planName year compWithRisk Event Residual",
                            "\tExample: eadrun \"BearWs5s\"  \"Without\" 1999 1 0.01 5", "program stop."}},
        {"eqadrun", {}, {"eqadrun for ZEB version 1.4.3", "version 07Dec2020", "", "Enter: eqadrun studyName planName",
                          "\tExample: eqadrun \"BearWs5s\"  \"Without\"", "program stop."}},
        {"eqadrun", {"?"}, {"eqadrun for ZEB version 1.4.3", "version 07Dec2020", "",
                             "Enter: eqadrun studyName planName", "\tExample: eqadrun \"BearWs5s\"  \"Without\"",
                             "program stop."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with " + std::to_string(c.arguments.size()) + " arguments");
        const ProgramRun run = runProgramCaught(c.program, c.arguments);
        ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
        // The usage asked for with "?" is no failure; a command line without the study is.
        EXPECT_EQ(run.result.exitCode, c.arguments.empty() ? kStatusInvalidArgument : 0);
        EXPECT_EQ(linesOf(run.output), c.lines);
    }
    // Nothing was opened or created.
    EXPECT_FALSE(fs::exists(root / "?"));
}

TEST_F(EadProgramsTest, WrongArgumentIsAFailure)
{
    const ProgramRun run = runProgramCaught("eadrun", {kStudyName, kWithout, "2020", "yes"});
    EXPECT_EQ(run.result.exitCode, kStatusInvalidArgument);
    EXPECT_TRUE(contains(run.output, "program stop."));
}

TEST_F(EadProgramsTest, ExpectedThenEquivalentDamageForEveryPlanAndYear)
{
    buildClosedStudy();
    for (const std::string& plan : {kWithout, kPlan}) {
        for (int year : kYears) {
            SCOPED_TRACE(plan + " " + std::to_string(year));
            const ProgramRun run = eadrun(plan, std::to_string(year));
            ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
            EXPECT_EQ(run.result.exitCode, 0) << run.output;
            const std::vector<std::string> lines = linesOf(run.output);
            ASSERT_GE(lines.size(), 4u);
            EXPECT_EQ(lines[0], "eadrun for ZEB version 1.4.3");
            EXPECT_EQ(lines[1], "Version 07Dec2020");
            // Names are printed as they stand, never taken as a format.
            EXPECT_TRUE(contains(run.output, "\nPlan:  " + plan + "\nYear:  " + std::to_string(year) + "\n"));
            EXPECT_TRUE(contains(run.output, "\nBegin computing expected damage for plan " + plan + ",   year " +
                                                 std::to_string(year) + ",   stream Main Creek,     reach Upper %d%% \n"));
            EXPECT_TRUE(contains(run.output, "\nCalculation successful\n"));
            EXPECT_FALSE(contains(run.output, "Error"));
        }
    }
    for (const std::string& plan : {kWithout, kPlan}) {
        SCOPED_TRACE(plan);
        const ProgramRun run = runProgramCaught("eqadrun", {kStudyName, plan});
        ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_EQ(run.result.exitCode, 0) << run.output;
        const std::vector<std::string> lines = linesOf(run.output);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "eqadrun for ZEB version 1.4.3");
        EXPECT_EQ(lines[1], "version 07Dec2020");
        EXPECT_TRUE(contains(run.output, "\n\nThe Duration before study open  is: "));
        EXPECT_TRUE(contains(run.output, "\n\nThe Duration after study open is: "));
        EXPECT_TRUE(contains(run.output, "     Plan: " + plan + "\n"));
        EXPECT_TRUE(contains(run.output, "Record written to database"));
        EXPECT_FALSE(contains(run.output, "Failure to write"));
    }

    // The results are stored, assigned and valid.
    ASSERT_EQ(openStudy(), 0);
    const double reference = referenceEad(0) + referenceEad(1);
    for (int p = 0; p < 2; ++p) {
        const std::string& plan = p == 0 ? kWithout : kPlan;
        const int planId = study->mp_planList->findIdByName(plan);
        for (int r = 0; r < 2; ++r) {
            const std::string& reach = kReaches[static_cast<std::size_t>(r)];
            std::vector<double> totals;
            for (int y = 0; y < 2; ++y) {
                EADResult result;
                ASSERT_EQ(study->mp_theEadResultsAssignedManager->getResultByNames(
                              result, plan, std::to_string(kYears[static_cast<std::size_t>(y)]), kStream, reach, ""),
                          0);
                EXPECT_EQ(result.validate(), 0);
                const double expected = damageFactor(p, y, r) * reference;
                EXPECT_NEAR(result.categoryValues()[2], expected, 0.005 * expected) << plan << " " << reach;
                totals.push_back(result.categoryValues()[2]);
            }
            const int reachId = study->mp_damageReachList->findIdByName(reach);
            EXPECT_EQ(study->mp_equivalentResults->isInvalid(planId, reachId), 0);
            EquivalentResults equivalent;
            ASSERT_EQ(study->mp_equivalentResults->readResults(planId, reachId, equivalent), 0);
            double sum = 0.0;
            for (double v : equivalent.categoryValues()) sum += v;
            const double expected = handEquivalent(kYears, totals, kProjectLife, kDiscountRate);
            EXPECT_NEAR(sum, expected, 1e-6 * expected);
        }
    }
}

TEST_F(EadProgramsTest, FailedComputationIsPrintedAndIsTheExitStatus)
{
    // No damage reaches: every computation of the plan and year is refused with 24.
    ASSERT_EQ(openStudy(), 0);
    Year year;
    ASSERT_EQ(year.setYear(2020), 0);
    ASSERT_EQ(study->mp_yearList->append(year), 0);
    closeStudy();
    ProgramRun run = eadrun(kWithout, "2020");
    EXPECT_EQ(run.result.exitCode, kStatusFunctionSetIncomplete);
    EXPECT_TRUE(contains(run.output, "\n\nError, failure to calculate EAD\nException: 24\nProblem:   " +
                                         std::string(statusCodeText(kStatusFunctionSetIncomplete)) + "\n"));
    EXPECT_FALSE(contains(run.output, "Calculation successful"));

    // A plan other than Without before the Without plan's results exist.
    buildClosedStudy();
    run = eadrun(kPlan, "2020");
    EXPECT_NE(run.result.exitCode, 0);
    EXPECT_TRUE(contains(run.output, "\nError in Calculation, result code: "));
    EXPECT_TRUE(contains(run.output, "\n\nError, failure to calculate EAD\nException: " +
                                         std::to_string(run.result.exitCode) + "\n"));
    EXPECT_TRUE(contains(readFile(studyFolder / "Zeb_Trace.txt"), "Error, failure to calculate EAD"));

    // Equivalent annual damage without the Without plan's results.
    const ProgramRun equivalent = runProgramCaught("eqadrun", {kStudyName, kPlan});
    EXPECT_EQ(equivalent.result.exitCode, kStatusWithoutPlanIncomplete);
    EXPECT_TRUE(contains(equivalent.output, "\nError, The without plan data set is not complete.\n\tPlan: Without\n"));
}

// A reach whose computation fails (92) keeps the code's own lines, and one more names the plan,
// year and reaches that failed and the log that tells why.
TEST_F(EadProgramsTest, ReachesThatFailAreNamedWithTheLogOfTheirCause)
{
    // A record of 5 years is too short for the uncertainty of an analytical curve.
    buildStudy();
    for (const std::string& reach : kReaches) {
        FrequencyFunction shortRecord = frequencyFunction("Short " + reach);
        ASSERT_EQ(shortRecord.setEquivalentRecordLength(5), 0);
        ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(shortRecord, kWithout, "2020", kStream,
                                                                              reach),
                  0);
    }
    closeStudy();
    const ProgramRun run = runProgramCaught("eadrun", {kStudyName, kWithout, "2020", "1"});
    EXPECT_EQ(run.result.exitCode, kStatusReachErrors) << run.output;
    const std::vector<std::string> lines = linesOf(run.output);
    const auto problem = std::find(lines.begin(), lines.end(),
                                   "Problem:   " + std::string(statusCodeText(kStatusReachErrors)));
    ASSERT_NE(problem, lines.end()) << run.output;
    ASSERT_NE(problem + 1, lines.end()) << run.output;
    // The reaches in the order they were computed (the reach list's).
    EXPECT_EQ(*(problem + 1), "The computation failed for plan Without, year 2020, reaches " + kReaches[1] +
                                  " (frequency function \"Short " + kReaches[1] + "\"), " + kReaches[0] +
                                  " (frequency function \"Short " + kReaches[0] + "\"): the cause is told in " +
                                  std::string(kStudyName) + "/Zeb_WarningMsg.txt.");
    EXPECT_TRUE(contains(readFile(studyFolder / "Zeb_WarningMsg.txt"), "record length to small for algorithm"));
}

// A log-Pearson type III function whose standard deviation was read as 0 (a "0,25" the import
// read as 0) fails its reach in the numerics, with or without uncertainty: the code's lines stay,
// the line after them names the reach with its frequency function, and one more says what of the
// function the numerics cannot use. The warning-message log keeps the numerics' own lines and then
// that line; the other reach is computed.
TEST_F(EadProgramsTest, AFrequencyFunctionWithoutSpreadIsNamedWithWhatFailedItsReach)
{
    buildStudy();
    FrequencyFunction flat = frequencyFunction("Flat");
    ASSERT_EQ(flat.setStatistics(kLogMean, 0.0, kLogSkew), 0);
    ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(flat, kWithout, "2020", kStream, kReaches[1]),
              0);
    closeStudy();
    const std::string cause = "The frequency function \"Flat\" of reach Lower is a log-Pearson type III function "
                              "whose standard deviation 0 is not above 0: no frequency curve can be drawn from it. "
                              "Give it a standard deviation above 0 and compute again.";
    for (const char* risk : {"1", "0"}) {
        SCOPED_TRACE(std::string("compWithRisk ") + risk);
        const ProgramRun run = runProgramCaught("eadrun", {kStudyName, kWithout, "2020", risk});
        EXPECT_EQ(run.result.exitCode, kStatusReachErrors) << run.output;
        const std::vector<std::string> lines = linesOf(run.output);
        const auto problem = std::find(lines.begin(), lines.end(),
                                       "Problem:   " + std::string(statusCodeText(kStatusReachErrors)));
        ASSERT_NE(problem, lines.end()) << run.output;
        ASSERT_GE(lines.end() - problem, 3) << run.output;
        EXPECT_EQ(*(problem + 1), "The computation failed for plan Without, year 2020, reach Lower (frequency function "
                                  "\"Flat\"): the cause is told in " + std::string(kStudyName) +
                                      "/Zeb_WarningMsg.txt.");
        EXPECT_EQ(*(problem + 2), cause);
        EXPECT_EQ(occurrences(run.output, cause), 1) << run.output;
        const std::string log = readFile(studyFolder / "Zeb_WarningMsg.txt");
        const std::size_t numerics = log.rfind("*** error rcheck calling gencrv ***");
        const std::size_t told = log.rfind("Calculation failed for Without,   2020,   Lower\n" + cause + "\n");
        ASSERT_NE(numerics, std::string::npos) << log;
        ASSERT_NE(told, std::string::npos) << log;
        EXPECT_LT(numerics, told);
    }
    ASSERT_EQ(openStudy(), 0);
    EADResult upper;
    ASSERT_EQ(study->mp_theEadResultsAssignedManager->getResultByNames(upper, kWithout, "2020", kStream, kReaches[0], ""),
              0);
    EXPECT_EQ(upper.validate(), 0);
}

// Inputs the numerics would take as they stand and turn into a plausible but wrong damage: a
// levee's failure probability above 1 or its unset top fails the reach, a stage-discharge function
// whose row lacks the deviation of its error type, whose stage lies outside its triangular limits
// or whose flows fall fails the plan and year before any reach, as does a stage-damage function whose total lacks a
// deviation or a damage, and a damage below 0 is not stored. Each is named
// with its plan, year and reach, printed once and written whole into the warning-message log, and
// nothing says "successful".
TEST_F(EadProgramsTest, InputsTheNumericsCannotUseFailNamingTheirFunctionAndReach)
{
    const std::string& reach = kReaches[1];
    // The change that stores a Residential function of the reach, its total table edited.
    auto residentialWith = [&](const char* name, double* (UncertainPairedData::*column)(), int row) {
        return [&, name, column, row](Study& s) {
            AggregateDamageFunction d = stageDamageFunction(name, 1, 1.0);
            UncertainPairedData& total = *d.getComponentTable(AggregateDamageFunction::kTotal);
            (total.*column)()[row] = -901.0;
            ASSERT_EQ(s.mp_theAggDamageAssignedManager->storeFunctionByNames(d, 1, 1, kWithout, "2020", kStream, reach,
                                                                             kCategories[1]),
                      0);
        };
    };
    struct Case {
        const char* what;
        std::function<void(Study&)> change;
        int code;
        std::string line;
        std::string absent = "Calculation successful";
    };
    const Case cases[] = {
        {"a failure probability above 1",
         [&](Study& s) {
             Levee levee;
             ASSERT_EQ(levee.setName("Geo wall"), 0);
             levee.setTopOfLevee(20.0);
             const double elevations[] = {10, 12, 14, 16, 18}, probabilities[] = {0, 0.3, 0.6, 1.0, 1.5};
             ASSERT_EQ(levee.setGeotechRowCount(5), 0);
             for (int i = 0; i < 5; ++i) ASSERT_EQ(levee.setGeotechRow(i, elevations[i], probabilities[i]), 0);
             ASSERT_EQ(s.mp_theLeveeAssignedManager->storeAndAssignByNames(levee, kWithout, "2020", kStream, reach),
                       0);
         },
         kStatusInputIncomplete,
         "\nError, the levee \"Geo wall\" of plan Without, year 2020, reach Lower cannot be used: its geotechnical "
         "failure probability 1.5 of row 5 lies outside 0 to 1.\n"},
        {"a stage-discharge row without its deviation",
         [&](Study& s) {
             RatingCurve c = ratingCurve("Rating gap");
             std::vector<double> deviations(kRatingS.size(), 0.3);
             deviations[2] = -901.0;
             ASSERT_EQ(c.allocate(static_cast<int>(kRatingS.size()), RatingCurve::kNormal), 0);
             c.setNormalColumn(deviations.data());
             ASSERT_EQ(s.mp_theRatingCurveAssignedManager->storeAndAssignByNames(c, kWithout, "2020", kStream, reach),
                       0);
         },
         kStatusRatingCurveErrors,
         "\nThe stage-discharge function \"Rating gap\" of the plan Without, year 2020, reach Lower cannot be used: "
         "its row 3 gives no standard deviation, which its error type needs in every row.\n"},
        // The numerics take a levee without a top (left only by a damaged file) for no levee.
        {"a levee whose top is unset",
         [&](Study& s) {
             Levee levee;
             ASSERT_EQ(levee.setName("No top"), 0);
             ASSERT_EQ(levee.getTopOfLevee(), -901.0);
             ASSERT_EQ(s.mp_theLeveeAssignedManager->storeAndAssignByNames(levee, kWithout, "2020", kStream, reach),
                       0);
         },
         kStatusInputIncomplete,
         "\nError, the levee \"No top\" of plan Without, year 2020, reach Lower cannot be used: its top of levee is "
         "not set.\n"},
        {"a stage-discharge row whose stage lies outside its triangular limits",
         [&](Study& s) {
             RatingCurve c = ratingCurve("Rating out");
             std::vector<double> lows, highs;
             for (double stage : kRatingS) {
                 lows.push_back(stage - 0.5);
                 highs.push_back(stage + 0.5);
             }
             // Rows 4 to 6 are given limits far below their stages.
             for (std::size_t r = 3; r < 6; ++r) {
                 lows[r] = 1.0;
                 highs[r] = 1.5;
             }
             ASSERT_EQ(c.allocate(static_cast<int>(kRatingS.size()), RatingCurve::kTriangular), 0);
             c.setLowColumn(lows.data());
             c.setHighColumn(highs.data());
             ASSERT_EQ(s.mp_theRatingCurveAssignedManager->storeAndAssignByNames(c, kWithout, "2020", kStream, reach),
                       0);
         },
         kStatusRatingCurveErrors,
         "\nThe stage-discharge function \"Rating out\" of the plan Without, year 2020, reach Lower cannot be used: "
         "its stage 11 of row 4 lies outside its triangular limits 1 to 1.5.\n"},
        // Stored before the import refused such a function (or converted): its reason in words.
        {"a stage-discharge function whose flows fall",
         [&](Study& s) {
             RatingCurve c = ratingCurve("Rating falls");
             std::vector<double> flows = kRatingQ;
             std::swap(flows[3], flows[4]);
             c.setFlowColumn(flows.data());
             ASSERT_EQ(s.mp_theRatingCurveAssignedManager->storeAndAssignByNames(c, kWithout, "2020", kStream, reach),
                       0);
         },
         kStatusRatingCurveErrors,
         "\nThe stage-discharge function \"Rating falls\" of the plan Without, year 2020, reach Lower cannot be used: "
         "its flow 2000 of row 5 is not above the flow 5000 of row 4, and its flows must rise from row to row.\n"},
        {"a damage below 0",
         [&](Study& s) {
             // Damages that rise, as a stage-damage function's must, but below 0.
             for (int k = 0; k < 2; ++k) {
                 const std::vector<double>& stages = kDamageS[static_cast<std::size_t>(k)];
                 std::vector<double> damages = kDamageD[static_cast<std::size_t>(k)];
                 for (double& v : damages) v = v / 10.0 - 800.0;
                 const std::vector<double> zeros(stages.size(), 0.0);
                 UncertainPairedData total;
                 total.setTable(static_cast<int>(stages.size()), 1, stages.data(), damages.data(), zeros.data(),
                                zeros.data(), zeros.data(), zeros.data());
                 AggregateDamageFunction d;
                 ASSERT_EQ(d.setName("Negative " + std::to_string(k)), 0);
                 ASSERT_EQ(d.setComponentTable(AggregateDamageFunction::kTotal, total), 0);
                 d.stampDate();
                 d.setValidity(1);
                 ASSERT_EQ(s.mp_theAggDamageAssignedManager->storeFunctionByNames(d, 1, 1, kWithout, "2020", kStream,
                                                                                  reach, kCategories[k]),
                           0);
             }
         },
         kStatusReachErrors,
         "\nError, the expected annual damage of plan Without, year 2020, reach Lower came out below 0 ("},
        // Computing the functions anew is no cure for a function that is there: no step is named.
        {"a stage-damage row without its deviation",
         residentialWith("Damage gap", &UncertainPairedData::getNormalStdDevs, 2),
         kStatusStageDamageErrors,
         "\nThe stage-damage function \"Damage gap\" of the plan Without, year 2020, reach Lower, category "
         "Residential cannot be used: its total damage row 3 gives no standard deviation, which its error type "
         "needs in every row.\n",
         "stagedmg"},
        // The unset damage lies below every other: the rows would rise with it.
        {"a stage-damage row without its damage", residentialWith("Damage unset", &UncertainPairedData::getYValues, 0),
         kStatusStageDamageErrors,
         "\nThe stage-damage function \"Damage unset\" of the plan Without, year 2020, reach Lower, category "
         "Residential cannot be used: its total damage row 1 gives no damage, which every row needs.\n",
         "stagedmg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeEmptyStudy();
        buildStudy();
        c.change(*study);
        closeStudy();
        const ProgramRun run = eadrun(kWithout, "2020");
        EXPECT_EQ(run.result.exitCode, c.code) << run.output;
        EXPECT_EQ(occurrences(run.output, c.line), 1) << run.output;
        EXPECT_TRUE(contains(readFile(studyFolder / "Zeb_WarningMsg.txt"), c.line));
        EXPECT_FALSE(contains(run.output, "Calculation successful")) << run.output;
        EXPECT_FALSE(contains(run.output, c.absent)) << run.output;
        ASSERT_EQ(openStudy(), 0);
        EADResult result;
        EXPECT_NE(study->mp_theEadResultsAssignedManager->getResultByNames(result, kWithout, "2020", kStream, reach, ""),
                  0);
    }
}

// Computed without uncertainty, the transformed discharges of a reach with an inflow-outflow
// function are those its stages were read at: the function at each discharge of the report. A
// reach without one shows its discharges again.
TEST_F(EadProgramsTest, TheReachSummaryShowsTheTransformedDischargesComputedWithoutUncertainty)
{
    const std::vector<double> inflow = {10, 1000, 5000, 200000}, outflow = {10, 900, 4000, 150000};
    buildStudy();
    FrequencyFunction regulated = frequencyFunction("Regulated");
    regulated.allocateTransform(static_cast<int>(inflow.size()), 0);
    for (std::size_t i = 0; i < inflow.size(); ++i)
        ASSERT_EQ(regulated.setTransformRow(static_cast<int>(i), inflow[i], outflow[i], -901.0, -901.0), 0);
    ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(regulated, kWithout, "2020", kStream,
                                                                          kReaches[1]),
              0);
    closeStudy();
    const ProgramRun run = eadrun(kWithout, "2020");
    ASSERT_EQ(run.result.exitCode, 0) << run.output;
    // The damage-reduced reports want equivalent results (62); the reach summary is written.
    const ProgramRun report = runProgramCaught("tabout", {kStudyName, kWithout, "2020"});
    ASSERT_EQ(report.result.outcome, zebos::ProcessResult::Outcome::Exited) << report.output;

    // Each reach's rows: probability, discharge, discharge transformed, stage, the damages.
    std::map<std::string, std::vector<std::vector<double>>> rowsOf;
    std::string reach;
    bool inRows = false;
    for (const std::string& line : linesOf(readFile(studyFolder / "Zeb_Results_ReachSummaryProbFunc_Without_2020.txt"))) {
        if (line.rfind("Reach: \t", 0) == 0) reach = line.substr(8);
        if (line.rfind("Exceedance Probability \tDischarge \tDischarge Transformed\t", 0) == 0) {
            inRows = true;
            continue;
        }
        if (!inRows || line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) {
            inRows = false;
            continue;
        }
        std::vector<double> values;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) values.push_back(std::stod(field));
        rowsOf[reach].push_back(values);
    }
    ASSERT_EQ(rowsOf.size(), 2u);
    for (const std::string& name : kReaches) {
        SCOPED_TRACE(name);
        const std::vector<std::vector<double>>& rows = rowsOf[name];
        ASSERT_EQ(rows.size(), 173u);
        for (const std::vector<double>& row : rows) {
            ASSERT_GE(row.size(), 4u);
            // The report writes six significant digits.
            const double expected =
                name == kReaches[1] ? testsupport::interpolateHeld(inflow, outflow, row[1]) : row[1];
            EXPECT_NEAR(row[2], expected, 2e-5 * expected) << "at " << row[0];
            if (name == kReaches[1]) {
                EXPECT_LT(row[2], row[1]) << "at " << row[0];
            }
        }
    }
}

TEST_F(EadProgramsTest, StudyThatCannotBeOpenedIsAFailure)
{
    // A study database of a version this program does not know.
    std::ofstream(sty, std::ios::binary | std::ios::trunc) << "9.999";
    const ProgramRun run = eadrun(kWithout, "2020");
    ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
    EXPECT_EQ(run.result.exitCode, kStatusUnknownDatabaseVersion);
    EXPECT_TRUE(contains(run.output, "Error opening database. Exception : 63\nProblem: " +
                                         std::string(statusCodeText(kStatusUnknownDatabaseVersion)) + "\n" +
                                         kStudyName + "\n"));

    const ProgramRun equivalent = runProgramCaught("eqadrun", {kStudyName, kWithout});
    EXPECT_EQ(equivalent.result.exitCode, kStatusUnknownDatabaseVersion);
    EXPECT_TRUE(contains(equivalent.output, "Error opening database. Exception: 63\n"));
}

} // namespace
