// wspget: the name-code file and the names it composes, and the program run as a process on a
// study with water surface profiles: the frequency and stage-discharge functions it stores for
// every reach, its refusals (uncoded reaches, a rating ordinate outside the curve, no usable
// codes) and its usage text.

#include "WspgetDriver.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "NextSteps.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "Stream.h"
#include "StreamList.h"
#include "Study.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspNameCodes.h"
#include "Year.h"
#include "YearList.h"
#include "Process.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::readAll;

using testsupport::writeFile;

// ---- The name-code file, read from a stream ------------------------------------------------

struct NameCase {
    const char* plan;
    const char* year;
    const char* reach;
    const char* name; // the composed name; empty when one of the three has no code
};

TEST(WspgetNameCodes, CodesArePaddedToTheLongestOfTheirKind)
{
    std::ostringstream sink;
    ProfileFunctionBuilder builder(sink);
    std::istringstream file("PLAN,Without,W\r\n"
                            "PLAN,Alt1,A1\n"
                            "  \n"
                            "YEAR,1999,99\n"
                            "REACH,Reach A,RA\n"
                            "REACH,Reach B,R\n");
    builder.readNameCodes(file);
    EXPECT_EQ(builder.getLongest(ProfileFunctionBuilder::kPlan), 2);
    EXPECT_EQ(builder.getLongest(ProfileFunctionBuilder::kYear), 2);
    EXPECT_EQ(builder.getLongest(ProfileFunctionBuilder::kReach), 2);
    EXPECT_EQ(builder.getCodeLengthSum(), 6);
    const NameCase cases[] = {
        {"Without", "1999", "Reach B", "W 99R "},
        {"ALT1", "1999", "reach a", "A199RA"},
        {"Without", "2010", "Reach A", ""},
        {"Alt 2", "1999", "Reach A", ""},
        {"Without", "1999", "Reach C", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(builder.composeFunctionName(c.plan, c.year, c.reach), c.name) << c.plan << " " << c.reach;
}

TEST(WspgetNameCodes, ALineWithoutKindRenamesTheLastEntryAndQuotesGroupSeparators)
{
    std::ostringstream sink;
    ProfileFunctionBuilder builder(sink);
    std::istringstream file("PLAN|Alt 2|A2\n"
                            "X,Other,ZZ\n"
                            "year\t'19,99'\t\"Y\"\n"
                            "reach,R1,R1,ignored\n");
    builder.readNameCodes(file);
    const auto& plans = builder.entries(ProfileFunctionBuilder::kPlan);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].name, "Other");
    EXPECT_EQ(plans[0].code, "ZZ");
    ASSERT_EQ(builder.entries(ProfileFunctionBuilder::kYear).size(), 1u);
    EXPECT_EQ(builder.entries(ProfileFunctionBuilder::kYear)[0].name, "19,99");
    EXPECT_EQ(builder.composeFunctionName("Other", "19,99", "R1"), "ZZYR1");
}

TEST(WspgetNameCodes, ALineBeforeAnyKindChangesNothing)
{
    std::ostringstream sink;
    ProfileFunctionBuilder builder(sink);
    std::istringstream file("X,Without,W\n");
    builder.readNameCodes(file);
    EXPECT_EQ(builder.getCodeLengthSum(), 0);
    EXPECT_EQ(builder.composeFunctionName("Without", "", ""), "");
}

// The code a generated name was built with: the one code of the kind that, in place of the code
// the file gives its name (or lacks), composes the name with the other codes as they are, padding
// taken again over every code of the kind; none where no code does.
TEST(WspgetNameCodes, TheCodeANameWasBuiltWithIsFoundInItsPlace)
{
    WspNameCodes codes;
    std::istringstream file("PLAN,Without,W\nPLAN,Alt1,A1\nYEAR,1999,99\nREACH,Reach A,RA\nREACH,Reach B,R\n");
    codes.read(file);
    const struct {
        WspNameCodes::Kind kind;
        const char* plan;
        const char* reach;  // year 1999
        const char* name;
        const char* code;
    } cases[] = {
        // A reach renamed: its old code, padded or not.
        {WspNameCodes::kReach, "Without", "Reach C", "W 99RC", "RC"},
        {WspNameCodes::kReach, "Without", "Reach C", "W 99R", "R"},
        // A code edited: the one it had.
        {WspNameCodes::kReach, "Without", "Reach A", "W 99RB", "RB"},
        // A plan renamed, the plan codes padded to two characters as they were.
        {WspNameCodes::kPlan, "Alt 2", "Reach A", "B 99RA", "B"},
        {WspNameCodes::kPlan, "Alt 2", "Reach A", "B299RA", "B2"},
        // A longer code pads the others: the plan's code padded to three.
        {WspNameCodes::kPlan, "Alt 2", "Reach A", "B2X99RA", "B2X"},
        // Built before "A1" padded the plan codes to two: no code alone composes it now.
        {WspNameCodes::kPlan, "Alt 2", "Reach A", "B99RA", ""},
        // The other codes do not compose it.
        {WspNameCodes::kReach, "Without", "Reach C", "A199RC", ""},
        {WspNameCodes::kReach, "Without", "Reach C", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes.codeComposing(c.kind, c.plan, "1999", c.reach, c.name), c.code);
    }
    // The codes themselves are not changed by the search.
    EXPECT_EQ(codes.compose("Without", "1999", "Reach A"), "W 99RA");
    EXPECT_EQ(codes.codeOf(WspNameCodes::kPlan, "alt1"), "A1");
    EXPECT_EQ(codes.codeOf(WspNameCodes::kPlan, "Alt 2"), "");
}

// ---- The program ---------------------------------------------------------------------------

struct ProgramRun {
    zebos::ProcessResult result;
    std::string output;
};

// Runs wspget with the arguments in the working folder, its standard output caught in a file.
ProgramRun runWspget(const std::vector<std::string>& args, const fs::path& outputFile)
{
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int file = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(file, 1);
    ::close(file);
    ProgramRun run;
    run.result = zebos::runProgram(fs::path(ZEB_PROGRAM_DIR) / "wspget", args);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    run.output = readAll(outputFile);
    return run;
}

class WspgetProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::makeTempFolder("zebwspget");
        ASSERT_FALSE(root.empty());
        previousFolder = fs::current_path();
        fs::current_path(root);
        previousHost = setHost(&host);
        setProgramFolder(ZEB_PROGRAM_DIR);
    }
    void TearDown() override
    {
        closeStudy();
        setProgramFolder("");
        setHost(previousHost);
        std::error_code ec;
        fs::current_path(previousFolder, ec);
        fs::remove_all(root, ec);
    }

    void openStudy()
    {
        study = std::make_unique<Study>();
        setStudy(study.get());
        testing::internal::CaptureStdout();
        const int rc = study->openAt((root / "Creek").string(), (root / "Creek.sty").string());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0);
    }
    void closeStudy()
    {
        if (!study) return;
        testing::internal::CaptureStdout();
        ASSERT_EQ(study->close(), 0);
        testing::internal::GetCapturedStdout();
        setStudy(nullptr);
        study.reset();
    }

    // A discharge profile set (or stage set) at the year: sections at 100, 200 and 300 with
    // inverts 90, 92 and 94, stages 100 + 2 s + p and discharges 1000 (p + 1).
    void assignProfiles(const std::string& year, int dataType, const std::string& name,
                        const std::string& plan = "Without")
    {
        Wsp set;
        ASSERT_EQ(set.setName(name), 0);
        ASSERT_EQ(set.allocate(dataType, 3, 8), 0);
        set.setNumSections(3);
        set.setNumProfiles(8);
        for (int s = 0; s < 3; ++s) {
            ASSERT_EQ(set.setStation(s, 100.0 * (s + 1)), 0);
            ASSERT_EQ(set.setInvert(s, 90.0 + 2 * s), 0);
            for (int p = 0; p < 8; ++p)
                ASSERT_EQ(set.setStageAndDischarge(s, p, 100.0 + 2 * s + p, 1000.0 * (p + 1)), 0);
        }
        ASSERT_EQ(study->mp_theWspAssignedManager->saveByNames(set, 1, 0, plan, year, "Creek", "", ""), 0);
    }

    void addReach(const std::string& name, double beginning, double index, double ending,
                  const std::string& stream = "Creek")
    {
        DamageReach reach;
        ASSERT_EQ(reach.setName(name), 0);
        ASSERT_EQ(reach.setStreamByName(stream), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kBeginning, beginning), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kIndex, index), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kEnding, ending), 0);
        ASSERT_EQ(study->mp_damageReachList->append(reach), 0);
    }

    // The study "Creek" beside the working folder: stream Creek, years 1999 and 2010, reaches
    // R1 (index 150) and R2 (index 250), discharge profiles at 1999 and stage profiles at 2010.
    void makeStudy(bool thirdReach = false)
    {
        study = std::make_unique<Study>();
        setStudy(study.get());
        testing::internal::CaptureStdout();
        const int rc = study->createAt((root / "Creek").string(), (root / "Creek.sty").string());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0) << "the study could not be created (is mkstudy built?)";
        Stream stream;
        ASSERT_EQ(stream.setName("Creek"), 0);
        ASSERT_EQ(study->mp_streamList->append(stream), 0);
        for (int number : {1999, 2010}) {
            Year year(number);
            ASSERT_EQ(study->mp_yearList->append(year), 0);
        }
        addReach("R1", 100.0, 150.0, 200.0);
        addReach("R2", 200.0, 250.0, 300.0);
        if (thirdReach) addReach("R3", 250.0, 280.0, 300.0);
        assignProfiles("1999", 1, "Q1999");
        assignProfiles("2010", 0, "S2010");
        closeStudy();
    }

    static constexpr const char* kCodes = "PLAN,Without,W\nYEAR,1999,99\nYEAR,2010,10\nREACH,R1,R1\nREACH,R2,R2\n";

    // The study with a plan Levee that has discharge profiles at 1999 too.
    void makeStudyWithLevee()
    {
        makeStudy();
        openStudy();
        Plan levee;
        ASSERT_EQ(levee.setName("Levee"), 0);
        ASSERT_EQ(study->mp_planList->append(levee), 0);
        assignProfiles("1999", 1, "QL1999", "Levee");
        closeStudy();
    }

    // The study with a plan Levee whose discharge profiles at 1999 wspget built its functions from,
    // with nameCodes.txt giving the codes of kCodes and those the lines after it add.
    void builtAtLevee(const std::string& moreCodes)
    {
        makeStudyWithLevee();
        if (HasFatalFailure()) return;
        writeFile(root / "nameCodes.txt", std::string(kCodes) + moreCodes);
        const ProgramRun built = run({"Creek", "Levee", "1999"});
        ASSERT_TRUE(built.result.succeeded()) << built.output;
    }

    ProgramRun run(const std::vector<std::string>& args) { return runWspget(args, root / "wspget.out"); }

    bool readFrequency(const std::string& year, const std::string& reach, FrequencyFunction& function)
    {
        return study->mp_theFreqFuncAssignedManager->readAssignedByNames(function, "Without", year, "Creek", reach,
                                                                         "") == 0;
    }
    bool readRating(const std::string& year, const std::string& reach, RatingCurve& curve)
    {
        return study->mp_theRatingCurveAssignedManager->readAssignedByNames(curve, "Without", year, "Creek", reach,
                                                                            "") == 0;
    }

    RecordingHost host;
    HostServices* previousHost = nullptr;
    fs::path root;
    fs::path previousFolder;
    std::unique_ptr<Study> study;
};

TEST_F(WspgetProgram, NoArgumentOrAQuestionMarkPrintsTheUsage)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"?"}}) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited);
        // The usage asked for with "?" is no failure; a command line without the study is.
        EXPECT_EQ(r.result.exitCode, args.empty() ? 27 : 0);
        EXPECT_NE(r.output.find("wspget for ZEB version 1.4.3\nversion 07Dec2020 \n"), std::string::npos);
        EXPECT_NE(r.output.find("\nEnter: wspget studyName planName year\n"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("program stop.\n"), std::string::npos);
    }
}

TEST_F(WspgetProgram, StoresAFrequencyFunctionAndARatingCurveForEveryReachNamedByTheCodes)
{
    makeStudy();
    writeFile(root / "nameCodes.txt", kCodes);
    const ProgramRun r = run({"Creek", "Without", "1999"});
    EXPECT_TRUE(r.result.succeeded()) << r.result.describe() << "\n" << r.output;
    EXPECT_NE(r.output.find("Sum of Max chars:\t5\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Reach number: \t1\tReach Name: \tR2\tStream: \tCreek\n"), std::string::npos);

    openStudy();
    for (const auto& [reach, stageBase] : {std::pair<std::string, double>{"R1", 101.0}, {"R2", 103.0}}) {
        FrequencyFunction function;
        ASSERT_TRUE(readFrequency("1999", reach, function)) << reach;
        EXPECT_EQ(function.getName(), "W99" + reach);
        EXPECT_EQ(function.getFunctionType(), FrequencyFunction::kGraphical);
        EXPECT_EQ(function.getDataType(), FrequencyFunction::kDischarge);
        EXPECT_EQ(function.getEquivalentRecordLength(), 50);
        ASSERT_EQ(function.getGraphRowCount(), 8);
        double probability = 0.0, value = 0.0;
        ASSERT_EQ(function.getGraphRow(7, probability, value), 0);
        EXPECT_DOUBLE_EQ(probability, 0.002);
        EXPECT_DOUBLE_EQ(value, 8000.0);

        RatingCurve curve;
        ASSERT_TRUE(readRating("1999", reach, curve)) << reach;
        EXPECT_EQ(curve.getName(), "W99" + reach);
        ASSERT_EQ(curve.getRowCount(), 9);
        double stage = 0.0, flow = 0.0;
        ASSERT_EQ(curve.getRow(0, stage, flow), 0);
        EXPECT_DOUBLE_EQ(stage, stageBase - 10.0); // the invert at the index station
        EXPECT_DOUBLE_EQ(flow, 0.0);
        ASSERT_EQ(curve.getRow(8, stage, flow), 0);
        EXPECT_DOUBLE_EQ(stage, stageBase + 7.0);
        EXPECT_DOUBLE_EQ(flow, 8000.0);
        EXPECT_EQ(curve.getUseGlobalError(), 1);
        EXPECT_EQ(curve.getErrorType(), RatingCurve::kNormal);
        EXPECT_DOUBLE_EQ(curve.getGlobalStage(), stageBase + 6.0); // row 7
        EXPECT_DOUBLE_EQ(curve.getGlobalNormal(), 0.5);
    }
    // Every reach has valid functions of both kinds for the plan and year, as the damage
    // computation requires.
    EXPECT_EQ(study->mp_theFreqFuncAssignedManager->checkName("Without", "1999"), 1);
    EXPECT_EQ(study->mp_theRatingCurveAssignedManager->checkName("Without", "1999"), 1);
}

TEST_F(WspgetProgram, OneRunPerYearAndTheOptionalArguments)
{
    makeStudy();
    writeFile(root / "nameCodes.txt", kCodes);
    const ProgramRun first = run({"Creek", "Without", "1999", "60", "5", "0.3"});
    EXPECT_TRUE(first.result.succeeded()) << first.output;
    EXPECT_NE(first.output.find("Equiv Rec Len(yrs):60\nOrd of Rating Curv:5\nErr at Ord in RC  :0.3\n"),
              std::string::npos)
        << first.output;
    // Stage profiles at 2010: frequency functions of stage, no rating curves.
    const ProgramRun second = run({"Creek", "Without", "2010"});
    EXPECT_TRUE(second.result.succeeded()) << second.output;

    openStudy();
    FrequencyFunction function;
    ASSERT_TRUE(readFrequency("1999", "R1", function));
    EXPECT_EQ(function.getEquivalentRecordLength(), 60);
    RatingCurve curve;
    ASSERT_TRUE(readRating("1999", "R1", curve));
    EXPECT_DOUBLE_EQ(curve.getGlobalStage(), 105.0); // row 5
    EXPECT_DOUBLE_EQ(curve.getGlobalNormal(), 0.3);

    for (const char* reach : {"R1", "R2"}) {
        FrequencyFunction stages;
        ASSERT_TRUE(readFrequency("2010", reach, stages)) << reach;
        EXPECT_EQ(stages.getName(), std::string("W10") + reach);
        EXPECT_EQ(stages.getDataType(), FrequencyFunction::kStage);
        RatingCurve none;
        EXPECT_FALSE(readRating("2010", reach, none)) << reach;
    }
}

TEST_F(WspgetProgram, ReachesWithoutACodeAreSkippedWithAMessage)
{
    makeStudy(true);
    writeFile(root / "nameCodes.txt", kCodes);
    const ProgramRun r = run({"Creek", "Without", "1999"});
    EXPECT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited);
    EXPECT_NE(r.result.exitCode, 0);
    EXPECT_NE(r.output.find("Error, no code name for plan Without, year 1999 or reach R3 in nameCodes.txt"),
              std::string::npos)
        << r.output;

    openStudy();
    FrequencyFunction function;
    RatingCurve curve;
    EXPECT_FALSE(readFrequency("1999", "R3", function));
    EXPECT_FALSE(readRating("1999", "R3", curve));
    for (const char* reach : {"R1", "R2"}) {
        EXPECT_TRUE(readFrequency("1999", reach, function)) << reach;
        EXPECT_TRUE(readRating("1999", reach, curve)) << reach;
    }
}

TEST_F(WspgetProgram, ARatingOrdinateOutsideTheCurveIsRefused)
{
    makeStudy();
    writeFile(root / "nameCodes.txt", kCodes);
    for (const char* ordinate : {"9", "-1"}) {
        const ProgramRun r = run({"Creek", "Without", "1999", "50", ordinate});
        EXPECT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_NE(r.result.exitCode, 0) << ordinate;
        EXPECT_NE(r.output.find("Error, ordinate " + std::string(ordinate) +
                                " of the rating curve is outside its rows 0 to 8;  the rating curve of reach R1 "
                                "is not stored."),
                  std::string::npos)
            << r.output;
    }
    openStudy();
    FrequencyFunction function;
    RatingCurve curve;
    EXPECT_TRUE(readFrequency("1999", "R1", function));
    EXPECT_FALSE(readRating("1999", "R1", curve));
}

TEST_F(WspgetProgram, ARecordLengthBelowTwoOrANegativeOrNonFiniteErrorIsRefusedWithTheUsage)
{
    makeStudy();
    writeFile(root / "nameCodes.txt", kCodes);
    struct Case {
        std::vector<std::string> optional;  // EquivRecLen, OrdRating, ErrOrdRating
        const char* message;
    };
    const Case cases[] = {
        {{"1"}, "Argument 4 (EquivRecLen) must be 2 years or more: \"1\""},
        {{"-5"}, "Argument 4 (EquivRecLen) must be 2 years or more: \"-5\""},
        {{"50", "7", "-1"}, "Argument 6 (ErrOrdRating) must not be negative: \"-1\""},
        {{"50", "7", "nan"}, "Argument 6 (ErrOrdRating) is not a number: \"nan\""},
        {{"50", "7", "inf"}, "Argument 6 (ErrOrdRating) is not a number: \"inf\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"Creek", "Without", "1999"};
        args.insert(args.end(), c.optional.begin(), c.optional.end());
        const ProgramRun r = run(args);
        EXPECT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_NE(r.result.exitCode, 0) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("\nEnter: wspget studyName planName year\n"), std::string::npos) << r.output;
    }
    // Nothing was built with them.
    openStudy();
    FrequencyFunction function;
    EXPECT_FALSE(readFrequency("1999", "R1", function));
}

TEST_F(WspgetProgram, NameCodesAreFoundBesideTheStudyFileWhenNotInTheWorkingFolder)
{
    makeStudy();
    writeFile(root / "nameCodes.txt", kCodes);
    fs::create_directory(root / "elsewhere");
    fs::current_path(root / "elsewhere");
    const ProgramRun r = run({(root / "Creek").string(), "Without", "1999"});
    EXPECT_TRUE(r.result.succeeded()) << r.output;
    fs::current_path(root);
    openStudy();
    FrequencyFunction function;
    EXPECT_TRUE(readFrequency("1999", "R2", function));
}

struct CodeFileCase {
    const char* name;
    const char* file; // nullptr: no name-code file at all
    const char* line;
};

TEST_F(WspgetProgram, WithoutUsableCodesNothingIsBuilt)
{
    makeStudy();
    const CodeFileCase cases[] = {
        {"no file", nullptr, "Error, there are no code names in the file NameCodes.txt\n"},
        {"no codes", "PLAN,Without\n", "Error, there are no code names in the file NameCodes.txt\n"},
        {"too long", "PLAN,Without,ABCDEFGHIJKL\nYEAR,1999,ABCDEFGHIJKL\nREACH,R1,ABCDEFGHI\n",
         "Error, sum of characters in plan/year/reach code names 33 exceeds the maximum allowed of 32\n"},
    };
    fs::create_directory(root / "elsewhere");
    for (const CodeFileCase& c : cases) {
        fs::remove(root / "nameCodes.txt");
        if (c.file) writeFile(root / "nameCodes.txt", c.file);
        fs::current_path(root / "elsewhere");
        const ProgramRun r = runWspget({(root / "Creek").string(), "Without", "1999"}, root / "wspget.out");
        fs::current_path(root);
        EXPECT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited) << c.name;
        EXPECT_NE(r.result.exitCode, 0) << c.name;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << c.name << "\n" << r.output;
        if (!c.file) {
            // Both places are named.
            EXPECT_NE(r.output.find("Not found: " + (root / "elsewhere" / "nameCodes.txt").string()), std::string::npos)
                << r.output;
            EXPECT_NE(r.output.find("Not found: " + (root / "nameCodes.txt").string()), std::string::npos);
        }
    }
    openStudy();
    FrequencyFunction function;
    EXPECT_FALSE(readFrequency("1999", "R1", function));
}

TEST_F(WspgetProgram, AStudyThatCannotBeOpenedIsReported)
{
    // A plain file where the study folder would be: no study can be opened or made there.
    writeFile(root / "Broken", "not a folder\n");
    const ProgramRun r = run({"Broken", "Without", "1999"});
    EXPECT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited);
    EXPECT_NE(r.result.exitCode, 0);
    EXPECT_NE(r.output.find("Error opening database. Exception : "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nBroken\n"), std::string::npos);
    EXPECT_EQ(r.output.find("Study Name        :"), std::string::npos);
}

// The codes wspget takes for the study's reaches (the first entry of each reach's name, letter case
// aside) must give each reach's functions a name of its own: where two compose alike (equal codes,
// also in another letter case or once padded to the longest reach code) or two reaches of one name on
// two streams take one entry, wspget stores nothing, ends 8 and names both entries (or both
// reaches with their streams). An entry no reach takes now (a renamed reach's, a later one of the
// same name) is not compared.
TEST_F(WspgetProgram, CodesThatGiveTwoReachesOneNameAreRefusedBeforeAnythingIsStored)
{
    const std::string head = "PLAN,Without,W\nYEAR,1999,99\nYEAR,2010,10\n";
    const std::string file = (root / "nameCodes.txt").string();
    const auto alike = [&](const std::string& first, const std::string& second) {
        return "Error, \"" + first + "\" and \"" + second + "\" give the functions of both reaches one name: give one "
               "of them another code in " + file + " (it must differ, in more than letter case, from the codes the "
               "file gives the other reaches), then run wspget again; no function is stored.\n";
    };
    // The reaches of a second stream, Fen.
    enum Fen { None, F1, F1AndR1 };
    const struct Case {
        const char* what;
        std::string reaches;  // the REACH lines of nameCodes.txt
        Fen fen;
        std::string line;     // the refusal; empty: wspget builds
    } cases[] = {
        {"two reaches of one stream", "REACH,R1,Mi\nREACH,R2,Mi\n", None, alike("REACH,R1,Mi", "REACH,R2,Mi")},
        {"codes equal but for letter case", "REACH,R1,Mi\nREACH,R2,MI\n", None, alike("REACH,R1,Mi", "REACH,R2,MI")},
        {"codes equal once padded", "REACH,R1,\"Mi \"\nREACH,R2,Mi\n", None, alike("REACH,R1,'Mi '", "REACH,R2,Mi")},
        {"two reaches of two streams", "REACH,R1,Mi\nREACH,R2,R2\nREACH,F1,Mi\n", F1,
         alike("REACH,F1,Mi", "REACH,R1,Mi")},
        {"one reach name on two streams", "REACH,R1,R1\nREACH,R2,R2\nREACH,F1,F1\n", F1AndR1,
         "Error, reach R1 of stream Creek and reach R1 of stream Fen take one line of nameCodes.txt (\"REACH,R1,R1\"), "
         "which gives the functions of both one name: rename one in Configure > Damage Reaches of the window "
         "program, then run wspget again; no function is stored.\n"},
        {"an entry no reach takes now", "REACH,Old,R1\nREACH,R1,R1\nREACH,R2,R2\nREACH,r2,R1\n", None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeStudy();
        if (c.fen != None) {
            openStudy();
            Stream fen;
            ASSERT_EQ(fen.setName("Fen"), 0);
            ASSERT_EQ(study->mp_streamList->append(fen), 0);
            addReach("F1", 100.0, 150.0, 200.0, "Fen");
            if (c.fen == F1AndR1) addReach("R1", 200.0, 250.0, 300.0, "Fen");
            closeStudy();
        }
        // Built once with codes apart (Fen has no profiles): what a refused run would replace.
        writeFile(root / "nameCodes.txt", head + "REACH,R1,R1\nREACH,R2,R2\n");
        if (c.fen == None) {
            ASSERT_TRUE(run({"Creek", "Without", "1999"}).result.succeeded());
        }
        const std::map<std::string, std::string> before = testsupport::tableFiles(root / "Creek");

        writeFile(root / "nameCodes.txt", head + c.reaches);
        const ProgramRun r = run({"Creek", "Without", "1999"});
        if (c.line.empty()) {
            EXPECT_TRUE(r.result.succeeded()) << r.output;
        } else {
            EXPECT_EQ(r.result.exitCode, 8) << r.output;
            EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
            EXPECT_EQ(r.output.find("Store Frequency Function"), std::string::npos) << r.output;
            EXPECT_TRUE(testsupport::tableFiles(root / "Creek") == before);
        }
        std::error_code ec;
        fs::remove_all(root / "Creek", ec);
        fs::remove(root / "Creek.sty", ec);
    }
}

// Two plans or two years with one code are told, not refused: wspget builds the first key's
// functions, and at the second its 8 line names both entries and the line to change; done as it
// says, wspget builds there.
TEST_F(WspgetProgram, APlanOrYearWithAnothersCodeIsToldWhereTheNameIsHeld)
{
    const std::string file = (root / "nameCodes.txt").string();
    const struct Case {
        const char* what;
        std::string codes;
        std::vector<std::string> first, second;  // wspget's arguments after the study
        std::string told;                        // the 8 line's advice
        std::string from, to;                    // the line changed as told
    } cases[] = {
        {"two plans", "PLAN,Without,W\nPLAN,Levee,w\nYEAR,1999,99\nREACH,R1,R1\nREACH,R2,R2\n", {"Without", "1999"},
         {"Levee", "1999"},
         "The frequency function \"w99R1\" is not stored at plan Levee, year 1999, reach R1: the function of that name "
         "is used by plan Without, year 1999, reach R1, and wspget writes over a function other keys use only where "
         "this key uses it as wspget built it from this profile set. \"PLAN,Levee,w\" and \"PLAN,Without,W\" give the "
         "functions of both plans one name: give one of them another code in " + file + " (it must differ, in more "
         "than letter case, from the codes the file gives the other plans), then run wspget again.\n",
         "PLAN,Levee,w", "PLAN,Levee,L"},
        {"two years", "PLAN,Without,W\nPLAN,Levee,L\nYEAR,1999,99\nYEAR,2010,99\nREACH,R1,R1\nREACH,R2,R2\n",
         {"Without", "1999"}, {"Without", "2010"},
         "The frequency function \"W99R2\" is not stored at plan Without, year 2010, reach R2: the function of that "
         "name is used by plan Without, year 1999, reach R2, and wspget writes over a function other keys use only "
         "where this key uses it as wspget built it from this profile set. \"YEAR,2010,99\" and \"YEAR,1999,99\" give "
         "the functions of both years one name: give one of them another code in " + file + " (it must differ, in "
         "more than letter case, from the codes the file gives the other years), then run wspget again.\n",
         "YEAR,2010,99", "YEAR,2010,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeStudyWithLevee();
        if (HasFatalFailure()) return;
        writeFile(root / "nameCodes.txt", c.codes);
        std::vector<std::string> first = {"Creek"}, second = {"Creek"};
        first.insert(first.end(), c.first.begin(), c.first.end());
        second.insert(second.end(), c.second.begin(), c.second.end());
        const ProgramRun built = run(first);
        EXPECT_TRUE(built.result.succeeded()) << built.output;
        const ProgramRun held = run(second);
        EXPECT_EQ(held.result.exitCode, 8) << held.output;
        EXPECT_NE(held.output.find(c.told), std::string::npos) << held.output;

        std::string codes = c.codes;
        codes.replace(codes.find(c.from), c.from.size(), c.to);
        writeFile(root / "nameCodes.txt", codes);
        const ProgramRun again = run(second);
        EXPECT_TRUE(again.result.succeeded()) << again.output;
        std::error_code ec;
        fs::remove_all(root / "Creek", ec);
        fs::remove(root / "Creek.sty", ec);
    }
}

// A list entry renamed (by the id of the entry of that name) as its window renames it.
template <class Entry>
void rename(DbfFileZbDataManager& list, const std::string& from, const std::string& to)
{
    int recordNo = -1;
    ASSERT_EQ(list.findRecordByName(from, recordNo), 0);
    Entry entry;
    ASSERT_EQ(list.readObjectAt(recordNo, entry), 0);
    ASSERT_EQ(entry.setName(to), 0);
    ASSERT_EQ(list.replaceObjectAt(recordNo, entry), 0);
}

// After the plan and the stream of the profile set wspget built from were renamed, the lines that
// find a function it built out of date name the profile set by the names the study holds now, and
// the wspget command they give can run.
TEST_F(WspgetProgram, TheOutOfDateLinesNameTheProfileSetByItsCurrentNames)
{
    builtAtLevee("PLAN,Levee,L\nPLAN,Dike,D\n");
    if (HasFatalFailure()) return;

    openStudy();
    rename<Plan>(*study->mp_planList, "Levee", "Dike");
    rename<Stream>(*study->mp_streamList, "Creek", "Bear Brook");
    // The profile set stored again at its plan, year and stream: what wspget built from it is out of date.
    Wsp set;
    ASSERT_EQ(study->mp_theWspAssignedManager->readAssignedByNames(set, "Dike", "1999", "Bear Brook", "", ""), 0);
    ASSERT_EQ(study->mp_theWspAssignedManager->saveAssignedByNames(set, "Dike", "1999", "Bear Brook", ""), 0);
    const std::optional<OutOfDateBuiltFunction> outOfDate = firstOutOfDateBuiltFunction("Dike", "1999");
    ASSERT_TRUE(outOfDate.has_value());
    EXPECT_EQ(outOfDate->describe(), "The frequency function \"L99R1\" of the plan Dike, year 1999, reach R1 is out of "
                                     "date: wspget built it from the profile set of plan Dike, year 1999, stream Bear "
                                     "Brook, and a profile set was stored, assigned or removed there since.");
    const std::string step = builtFunctionStep(StepAudience::Console, "Creek", *outOfDate, "Dike", "1999");
    EXPECT_EQ(step.rfind("Run wspget Creek Dike 1999 first (", 0), 0u) << step;
    closeStudy();
    const ProgramRun again = run({"Creek", "Dike", "1999"});
    EXPECT_TRUE(again.result.succeeded()) << again.output;
}

// The count of what wspget will replace counts only what it will store: no stage-discharge
// function with a rating ordinate outside the curves; a user's own function there stays, and is not
// counted among those it replaces. At a reach without a name code the line names the code to add
// first, and counts the user's function there, which wspget replaces once the code is added.
TEST_F(WspgetProgram, TheLineCountsOnlyWhatWspgetWillStore)
{
    struct Case {
        const char* what;
        bool thirdReach;                 // R3, which the codes do not name
        std::vector<std::string> options;  // wspget's after the year
        const char* reach;               // where the user's own stage-discharge function stands
        std::string command;             // as the line names it
        bool counted;                    // the user's function among what wspget replaces
    };
    const std::string codesFirst =
        "nameCodes.txt has no code for reach R3, and wspget stores no function where a code is missing: add the line "
        "\"REACH,R3,CODE\" to " +
        (fs::current_path() / "nameCodes.txt").string() +
        " (wspget reads it from the working folder, else from beside the study file), a code of your own in place of "
        "CODE (it must differ, in more than letter case, from the codes the file gives the other reaches), the longest "
        "plan, year and reach codes together 32 characters at most. ";
    const Case cases[] = {
        {"a rating ordinate outside the curves", false, {"50", "9"}, "R1",
         "Run wspget Creek Without 1999 50 9 0.5 first (", false},
        {"a reach without a name code", true, {}, "R3", codesFirst + "Then run wspget Creek Without 1999 (", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeStudy(c.thirdReach);
        writeFile(root / "nameCodes.txt", kCodes);
        std::vector<std::string> arguments = {"Creek", "Without", "1999"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ASSERT_NE(run(arguments).result.exitCode, 0);

        openStudy();
        RatingCurve own;
        ASSERT_EQ(own.setName("Own rating"), 0);
        const std::vector<double> stages = {100, 101, 102}, flows = {0, 1000, 5000};
        ASSERT_EQ(own.allocate(3, RatingCurve::kNoError), 0);
        own.setStageColumn(stages.data());
        own.setFlowColumn(flows.data());
        ASSERT_EQ(study->mp_theRatingCurveAssignedManager->storeAndAssignByNames(own, "Without", "1999", "Creek",
                                                                                 c.reach),
                  0);
        Wsp set;
        ASSERT_EQ(study->mp_theWspAssignedManager->readAssignedByNames(set, "Without", "1999", "Creek", "", ""), 0);
        ASSERT_EQ(study->mp_theWspAssignedManager->saveAssignedByNames(set, "Without", "1999", "Creek", ""), 0);
        const std::optional<OutOfDateBuiltFunction> outOfDate = firstOutOfDateBuiltFunction("Without", "1999");
        ASSERT_TRUE(outOfDate.has_value());
        const std::string step = builtFunctionStep(StepAudience::Console, "Creek", *outOfDate, "Without", "1999");
        EXPECT_EQ(step.rfind(c.command, 0), 0u) << step;
        EXPECT_EQ(step.find("among them one that was not built by wspget (\"Own rating\")") != std::string::npos,
                  c.counted)
            << step;
        closeStudy();

        // wspget, run as the line names it, leaves the user's function where it is.
        std::vector<std::string> again = {"Creek", "Without", "1999"};
        if (!c.options.empty()) again.insert(again.end(), {"50", "9", "0.5"});
        ASSERT_NE(run(again).result.exitCode, 0);
        openStudy();
        RatingCurve kept;
        ASSERT_TRUE(readRating("1999", c.reach, kept));
        EXPECT_EQ(kept.getName(), "Own rating");
        closeStudy();
        if (c.counted) {
            // The code added as the line says: wspget replaces what the line counted.
            writeFile(root / "nameCodes.txt", std::string(kCodes) + "REACH,R3,R3\n");
            const ProgramRun added = run(again);
            EXPECT_TRUE(added.result.succeeded()) << added.output;
            EXPECT_NE(added.output.find("Replaced the stage-discharge function \"Own rating\" of plan Without, year "
                                        "1999, reach R3"),
                      std::string::npos)
                << added.output;
        }
        std::error_code ec;
        fs::remove_all(root / "Creek", ec);
        fs::remove(root / "Creek.sty", ec);
    }
}

// A plan renamed after wspget built its functions, nameCodes.txt unchanged: the line that sends the
// user to wspget names the code the file lacks first, the line to add and the file, and counts every
// function of the user's own at the keys wspget will build at (their names are not known before
// the code is); followed, wspget replaces what it counted.
TEST_F(WspgetProgram, APlanRenamedWithTheCodesUnchangedIsToldFirstAndItsTypedFunctionsCounted)
{
    builtAtLevee("PLAN,Levee,L\n");
    if (HasFatalFailure()) return;

    openStudy();
    // Typed by the user at R2, both kinds.
    FrequencyFunction ownFrequency;
    ASSERT_EQ(study->mp_theFreqFuncAssignedManager->readAssignedByNames(ownFrequency, "Levee", "1999", "Creek", "R2",
                                                                         ""),
              0);
    ASSERT_EQ(ownFrequency.setName("Typed flows"), 0);
    ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(ownFrequency, "Levee", "1999", "Creek", "R2"),
              0);
    RatingCurve ownRating;
    ASSERT_EQ(study->mp_theRatingCurveAssignedManager->readAssignedByNames(ownRating, "Levee", "1999", "Creek", "R2",
                                                                            ""),
              0);
    ASSERT_EQ(ownRating.setName("Typed rating"), 0);
    ASSERT_EQ(study->mp_theRatingCurveAssignedManager->storeAndAssignByNames(ownRating, "Levee", "1999", "Creek", "R2"),
              0);
    rename<Plan>(*study->mp_planList, "Levee", "Dike");
    Wsp set;
    ASSERT_EQ(study->mp_theWspAssignedManager->readAssignedByNames(set, "Dike", "1999", "Creek", "", ""), 0);
    ASSERT_EQ(study->mp_theWspAssignedManager->saveAssignedByNames(set, "Dike", "1999", "Creek", ""), 0);
    const std::optional<OutOfDateBuiltFunction> outOfDate = firstOutOfDateBuiltFunction("Dike", "1999");
    ASSERT_TRUE(outOfDate.has_value());
    EXPECT_EQ(outOfDate->reachName, "R1");
    const std::string file = (fs::current_path() / "nameCodes.txt").string();
    for (const StepAudience audience : {StepAudience::Console, StepAudience::Window}) {
        const std::string step = builtFunctionStep(audience, "Creek", *outOfDate, "Dike", "1999");
        EXPECT_EQ(step.rfind("nameCodes.txt has no code for plan Dike, and wspget stores no function where a code is "
                             "missing: add the line \"PLAN,Dike,CODE\" to " +
                                 file + " (wspget reads it from the working folder",
                             0),
                  0u)
            << step;
        EXPECT_NE(step.find(audience == StepAudience::Console ? ". Then run wspget Creek Dike 1999 (it reads"
                                                              : ". The console program wspget runs only while"),
                  std::string::npos)
            << step;
        EXPECT_NE(step.find("in place of the one there, among them 2 that were not built by wspget (\"Typed flows\" "
                            "first)"),
                  std::string::npos)
            << step;
    }
    closeStudy();

    // Without the code wspget stores nothing and ends 43; with it, it replaces both.
    const ProgramRun missing = run({"Creek", "Dike", "1999"});
    EXPECT_EQ(missing.result.exitCode, 43) << missing.output;
    writeFile(root / "nameCodes.txt", std::string(kCodes) + "PLAN,Levee,L\nPLAN,Dike,D\n");
    const ProgramRun added = run({"Creek", "Dike", "1999"});
    EXPECT_TRUE(added.result.succeeded()) << added.output;
    for (const char* replaced : {"Replaced the frequency function \"Typed flows\" of plan Dike, year 1999, reach R2",
                                 "Replaced the stage-discharge function \"Typed rating\" of plan Dike, year 1999, "
                                 "reach R2"})
        EXPECT_NE(added.output.find(replaced), std::string::npos) << added.output;
}

} // namespace
