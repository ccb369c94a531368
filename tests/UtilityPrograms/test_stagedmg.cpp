// stagedmg in this process on the demo study with four times its structures (360): the structures
// shared among several threads give every file of the study folder and every printed line that
// one thread gives, byte for byte; a plan and year of which no structure was accepted and one or
// more were rejected for bad data fails, counts the rejections by reason, stores no function as
// valid and leaves eadrun nothing to compute, while structures rejected only as too new are no
// failure; a damage category or occupancy type that lost every structure to bad data is named;
// switches the study cannot record compute nothing, and a run that stops before computing says that
// those it stored stay.

#include "ComputationDrivers.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "EconloadDriver.h"
#include "AggDamgFuncAssignManager.h"
#include "NextSteps.h"
#include "RecordingHost.h"
#include "StageDamageEngine.h"
#include "StagedmgDriver.h"
#include "StatusCodes.h"
#include "Study.h"
#include "UncertainPairedData.h"
#include "WspgetDriver.h"
#include "console_test_support.h"
#include "in_process_runs.h"
#include "refused_writes.h"
#include "rejected_structures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace console_test;

constexpr int kCopies = 4;
constexpr int kStructures = 90 * kCopies;

// The demo file with every structure there kCopies times, the copies named "B001-1" and so on.
std::string demoWithCopiedStructures()
{
    std::istringstream in(testsupport::readAll(demoFile()));
    std::string text;
    bool structures = false;
    for (std::string line; std::getline(in, line);) {
        text += line + "\n";
        if (line.rfind("Struc_Name", 0) == 0) structures = true;
        else if (line.rfind("WSP_Name", 0) == 0) structures = false;
        else if (structures)
            for (int copy = 1; copy < kCopies; ++copy)
                text += line.substr(0, line.find('\t')) + "-" + std::to_string(copy) + line.substr(line.find('\t')) + "\n";
    }
    return text;
}

// The printed lines without the progress lines, whose number follows the time the structures
// take; the structure numbers they showed go into shown.
std::string withoutProgressLines(const std::string& printed, std::vector<int>& shown)
{
    std::istringstream in(printed);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        int number = 0, total = 0;
        if (std::sscanf(line.c_str(), "Structure %d of %d.", &number, &total) == 2) shown.push_back(number);
        else kept += line + "\n";
    }
    return kept;
}

class StagedmgRuns : public ::testing::Test {
protected:
    // The study imported once for the suite; each run works on a copy of it.
    static void SetUpTestSuite()
    {
        s_root = testsupport::makeTempFolder("zebstagedmg");
        const std::string study = (s_root / "BearCreek").string();
        testsupport::writeFile(s_root / "study.txt", demoWithCopiedStructures());
        s_ready = createStudyInProcess(study) == 0;
        s_ready = s_ready && runDriver(runEconload, {"econload", study, "1", (s_root / "study.txt").string()}) == 0;
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_root, ec);
    }
    void SetUp() override { ASSERT_TRUE(s_ready) << "the study could not be imported"; }

    // A copy of the imported study in a folder of the name, changed in the model as given: the
    // copy's folder (the study is closed again).
    fs::path copy(const std::string& name, const std::function<void(Study&)>& change)
    {
        const fs::path root = m_folders.path() / name;
        fs::create_directories(root);
        fs::copy(s_root / "BearCreek", root / "BearCreek", fs::copy_options::recursive);
        fs::copy_file(s_root / "BearCreek.sty", root / "BearCreek.sty");
        RecordingHost host;
        ScopedHost scoped(host);
        testing::internal::CaptureStdout();
        Study study;
        setStudy(&study);
        EXPECT_EQ(study.openAt((root / "BearCreek").string(), (root / "BearCreek.sty").string()), 0);
        change(study);
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
        testing::internal::GetCapturedStdout();
        return root;
    }

    // stagedmg on the study of the root for Without 2025 with that many threads: its exit status,
    // what it printed into printed.
    static int stagedmg(const fs::path& root, int workers, std::string& printed)
    {
        const fs::path kept = fs::current_path();
        fs::current_path(root);
        const Argv argv{"stagedmg", (root / "BearCreek").string(), "Without", "2025"};
        std::ostringstream out;
        const int rc = runStagedmgProgram(argv.argc(), argv.argv(), out, workers);
        fs::current_path(kept);
        printed = out.str();
        return rc;
    }

    static inline fs::path s_root;
    static inline bool s_ready = false;
    testsupport::TempFolder m_folders{"zebstagedmg"};
};

TEST_F(StagedmgRuns, SharedAmongThreadsTheRunWritesAndPrintsWhatOneThreadDoes)
{
    struct Case {
        const char* what;
        int traceLevel;
        int structureDetails;
        int workers;
    };
    const Case cases[] = {
        {"the options of the study", 1, 0, 8},
        // Every output but the Monte Carlo trace, whose samples are written structure by
        // structure on one thread.
        {"trace level 4 with the structure details", 4, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto options = [&c](Study& study) {
            EconGlobalParameters& parameters = *study.getEconCalcParams()->getEconParm();
            parameters.setEconTraceLevel(c.traceLevel);
            parameters.setEconStrucDetails(c.structureDetails);
            ASSERT_EQ(parameters.writeAndFlush(), 0);
        };
        const std::string name = std::to_string(c.workers) + "-" + std::to_string(c.traceLevel);
        const fs::path alone = copy(name + "a", options);
        const fs::path shared = copy(name + "s", options);
        std::string printedAlone, printedShared;
        ASSERT_EQ(stagedmg(alone, 1, printedAlone), 0) << printedAlone;
        ASSERT_EQ(stagedmg(shared, c.workers, printedShared), 0) << printedShared;
        // The progress lines of the shared run go from the first structure to the last in order.
        std::vector<int> shownAlone, shownShared;
        EXPECT_EQ(withoutProgressLines(maskedRunDetails(printedShared, shared), shownShared),
                  withoutProgressLines(maskedRunDetails(printedAlone, alone), shownAlone));
        ASSERT_GE(shownShared.size(), 2u);
        EXPECT_EQ(shownShared.front(), 1);
        EXPECT_EQ(shownShared.back(), kStructures);
        EXPECT_TRUE(std::is_sorted(shownShared.begin(), shownShared.end()));
        const Files expected = studyFolderFiles(alone / "BearCreek", alone);
        EXPECT_TRUE(expected.count("ZEB_SdErrors.txt"));
        EXPECT_TRUE(expected.count("SdmgData.dbt"));
        if (c.structureDetails) {
            EXPECT_GT(expected.at("ZEB_StrucDetail.txt").size(), 10000u);
        }
        expectSameFiles(expected, studyFolderFiles(shared / "BearCreek", shared),
                        "by " + std::to_string(c.workers) + " threads");
    }
}

TEST_F(StagedmgRuns, ARunThatAcceptedNoStructureAndFoundBadDataFailsAndTooNewStructuresAreNoFailure)
{
    struct Case {
        const char* what;
        std::function<void(Study&)> change;
        int status;
        const char* line;             // printed
        bool stored;                  // every function of Without 2025 stored and valid
        int eadrun;                   // the status of eadrun afterwards
    };
    const std::string all = std::to_string(kStructures);
    const std::string rejected = "Error, all " + all + " structures were rejected for bad data (no water surface "
                                 "profiles " + all + "); no stage-damage function was stored. The file "
                                 "ZEB_SdErrors.txt lists them.\n";
    const std::string oneBad = "Error, no structure was accepted: 1 of the " + all + " structures was rejected for "
                               "bad data, the others as too new or out of the floodplain (damage category not valid "
                               "1, too new " + std::to_string(kStructures - 1) +
                               "); no stage-damage function was stored.";
    const Case cases[] = {
        {"no profiles for the plan and year",
         [](Study& study) { testsupport::removeProfiles(study, "Without", "2025", "Bear Creek"); }, 47,
         rejected.c_str(), false, 89},
        // Every other structure too new: a damage of 0 would hide the one whose data is bad. That
        // one is too new as well, and counted once, as bad data.
        {"one structure with bad data, the others built after the analysis year",
         [](Study& study) {
             testsupport::putEveryStructureInServiceIn(study, 2100);
             testsupport::takeTheFirstStructuresCategory(study);
         },
         47, oneBad.c_str(), false, 89},
        {"every structure built after the analysis year",
         [](Study& study) { testsupport::putEveryStructureInServiceIn(study, 2100); }, 0,
         "are too new to be in service.\n", true, 0},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = copy("run" + std::to_string(++copies), c.change);
        std::string printed;
        EXPECT_EQ(stagedmg(root, 8, printed), c.status) << printed;
        EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
        // The note of the rejected structures stays.
        EXPECT_NE(printed.find("Note, " + all + " of " + all + " structures were rejected.\n"), std::string::npos);
        EXPECT_EQ(printed.find("Calculations complete.") != std::string::npos, c.stored) << printed;
        const fs::path kept = fs::current_path();
        fs::current_path(root);
        testing::internal::CaptureStdout();
        {
            RecordingHost host;
            ScopedHost scoped(host);
            Study study;
            setStudy(&study);
            EXPECT_EQ(study.openAt((root / "BearCreek").string(), (root / "BearCreek.sty").string()), 0);
            EXPECT_EQ(study.mp_theAggDamageAssignedManager->checkName("Without", "2025") == 1, c.stored);
            EXPECT_EQ(study.close(), 0);
            setStudy(nullptr);
        }
        std::string eadPrinted;
        const int eadrun =
            runDriver(runEadProgram, {"eadrun", (root / "BearCreek").string(), "Without", "2025"}, &eadPrinted);
        testing::internal::GetCapturedStdout();
        fs::current_path(kept);
        EXPECT_EQ(eadrun, c.eadrun) << eadPrinted;
    }
}

// Structures whose occupancy type cannot be used are rejected for bad data; when others are
// accepted the run stores its functions and succeeds, and the stored functions hold no damage of
// the category or type that lost every structure: the run names each.
TEST_F(StagedmgRuns, ACategoryOrOccupancyTypeThatLostEveryStructureIsNamed)
{
    // The stored occupancy type of the name with its depth-damage tables changed as given.
    const auto storedType = [](const char* name, const std::function<void(DamageFunction&)>& change) {
        return [name, change](Study& study) {
            DamageFunction type;
            ASSERT_EQ(study.mp_damageFunctionList->readByName(name, type), 0);
            change(type);
            ASSERT_EQ(study.mp_damageFunctionList->replaceDamageFunction(type), 0);
        };
    };
    struct Case {
        const char* what;
        std::function<void(Study&)> change;
        const char* named;
    };
    const Case cases[] = {
        // Residential keeps the structures of RES2.
        {"a stored structure damage row of RES1 that lost its damage at ordinate 4",
         storedType("RES1",
                    [](DamageFunction& type) {
                        UncertainPairedData table;
                        ASSERT_EQ(type.copyComponentTable(0, table), 0);
                        table.getYValues()[3] = -901.0;
                        ASSERT_EQ(type.setComponentTable(0, table), 0);
                    }),
         "the occupancy type RES1"},
        // As the import leaves a type it refused when structures of the same file name it.
        {"COM1 without depth-damage rows",
         storedType("COM1",
                    [](DamageFunction& type) {
                        UncertainPairedData empty;
                        empty.clear();
                        for (int component = 0; component < 4; ++component)
                            ASSERT_EQ(type.setComponentTable(component, empty), 0);
                    }),
         "the damage category Commercial and the occupancy type COM1"},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = copy("lost" + std::to_string(++copies), c.change);
        std::string printed;
        EXPECT_EQ(stagedmg(root, 8, printed), 0) << printed;
        const std::string line = "\nWarning, " + std::string(c.named) +
                                 " lost every structure to bad data: the stored stage-damage functions hold no "
                                 "damage of theirs.";
        EXPECT_NE(printed.find(line), std::string::npos) << printed;
        EXPECT_NE(printed.find("Calculations complete."), std::string::npos) << printed;
        EXPECT_NE(testsupport::readAll(root / "BearCreek" / "Zeb_Trace.txt").find(line), std::string::npos);
    }
    // A run that loses no category or type whole names none.
    const fs::path sound = copy("sound", [](Study&) {});
    std::string printed;
    ASSERT_EQ(stagedmg(sound, 8, printed), 0) << printed;
    EXPECT_EQ(printed.find("lost every structure"), std::string::npos) << printed;
}

// A run that stops before it computes keeps the switches it stored first, and the lines that stop
// it name the stagedmg command with them: the line after the one that stopped it says so, with the
// plan, the year and the switches the command line gave; EconPy.dbf holds them. A run that comes
// to its structures says nothing of its switches.
TEST_F(StagedmgRuns, ARunThatStopsBeforeComputingSaysTheSwitchesItStoredStay)
{
    const std::string kept = "The switches of this run, compWithRisk 0 and useSidReaches 1, were stored for plan "
                             "Without, year 2025 in the study's table EconPy.dbf before the run stopped, and stay "
                             "there: no stage-damage function was computed with them yet.";
    // What the study's other input files say, imported into it.
    const auto imported = [](const fs::path& root, const std::string& text) {
        testsupport::writeFile(root / "input.txt", text);
        std::string printed;
        ASSERT_EQ(runDriver(runEconload, {"econload", (root / "BearCreek").string(), "1", (root / "input.txt").string()},
                            &printed),
                  0)
            << printed;
    };
    // The demo's profile set of Without 2025 with one stage raised.
    const std::string demo = testsupport::readAll(demoFile());
    const std::size_t set = demo.find("WSP_Name");
    std::string profiles = demo.substr(set, demo.find("WSP_Name", set + 1) - set);
    profiles.replace(profiles.find("\t101.82\t"), 8, "\t101.92\t");
    struct Case {
        const char* what;
        std::function<void(const fs::path& root)> stop;
        int status;
        const char* stoppedBy;  // the start of the line before the switches' line
        bool namesTheRun;       // that line names the stagedmg run with the switches
    };
    const Case cases[] = {
        {"a function wspget built out of date",
         [&](const fs::path& root) {
             testsupport::writeFile(root / "nameCodes.txt", "PLAN,Without,W\nYEAR,2025,25\nREACH,Lower,LO\n"
                                                            "REACH,Middle,MI\nREACH,Upper,UP\n");
             std::string printed;
             const fs::path before = fs::current_path();
             fs::current_path(root);
             const int built = runDriver(runWspget, {"wspget", (root / "BearCreek").string(), "Without", "2025"}, &printed);
             fs::current_path(before);
             ASSERT_EQ(built, 0) << printed;
             imported(root, profiles);
         },
         StageDamageCodes::kBuiltFunctionOutOfDate, "Run wspget ", true},
        {"a reach nothing gives its stages",
         [&](const fs::path& root) {
             imported(root, "Strm_Nme\tStrm_Desc\t\nAsh Run\tNo profiles\t\n\nRch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\t"
                            "End_Sta\tBank\tIndex_Sta\t\nR9\tNo functions\tAsh Run\t0\t100\tBoth\t50\t\n");
         },
         StageDamageCodes::kNoStageRange, "Reach R9 of stream Ash Run, plan Without, year 2025: ", true},
        {"a trace that cannot be opened",
         [](const fs::path& root) {
             fs::remove(root / "BearCreek" / "ZEB_SDmg.txt");
             fs::create_directory(root / "BearCreek" / "ZEB_SDmg.txt");
         },
         kStatusFileError, "Failure To Open the Trace Output File (ZEB_SDmg.txt)", false},
        {"a run that computes", [](const fs::path&) {}, 0, nullptr, false},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = copy("stop" + std::to_string(++copies), [](Study&) {});
        c.stop(root);
        if (HasFatalFailure()) return;
        const std::string study = (root / "BearCreek").string();
        const fs::path before = fs::current_path();
        fs::current_path(root);
        std::string printed;
        const int rc = runDriver(runStagedmgProgram, {"stagedmg", study, "Without", "2025", "0", "1"}, &printed);
        fs::current_path(before);
        EXPECT_EQ(rc, c.status) << printed;
        const std::size_t at = printed.find("\n" + kept + "\n");
        if (!c.stoppedBy) {
            EXPECT_EQ(printed.find("The switches of this run"), std::string::npos) << printed;
            EXPECT_NE(printed.find("Calculations complete."), std::string::npos) << printed;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << printed;
        EXPECT_EQ(printed.find("The switches of this run", at + 2), std::string::npos) << "told once\n" << printed;
        const std::size_t line = printed.rfind('\n', at - 1) + 1;
        const std::string stoppedBy = printed.substr(line, at - line);
        EXPECT_EQ(stoppedBy.rfind(c.stoppedBy, 0), 0u) << stoppedBy;
        const std::string run = "then run " + commandLine({"stagedmg", study, "Without", "2025", "0", "1"});
        EXPECT_EQ(stoppedBy.find(run) != std::string::npos, c.namesTheRun) << stoppedBy;
        // The study holds them.
        RecordingHost host;
        ScopedHost scoped(host);
        testing::internal::CaptureStdout();
        Study opened;
        setStudy(&opened);
        EXPECT_EQ(opened.openAt(study, (root / "BearCreek.sty").string()), 0);
        int useReachName = -1, useReferenceFlood = -1, useRisk = -1;
        EXPECT_EQ(opened.getEconCalcParams()->getEconPy()->readByNames("Without", "2025", useReachName,
                                                                        useReferenceFlood, useRisk),
                  0);
        EXPECT_EQ(useReachName, 1);
        EXPECT_EQ(useRisk, 0);
        EXPECT_EQ(opened.close(), 0);
        setStudy(nullptr);
        testing::internal::GetCapturedStdout();
    }
}

// The record of the switches (EconPy.dbf), stagedmg's first write, refused: the engine does not
// run, so the study's tables are left as they were, byte for byte (no function stored, none
// marked), the run ends 13, and its lines name the table with the system's reason. A plan the
// study does not have is given no switches: it keeps its own line and status.
TEST_F(StagedmgRuns, SwitchesTheStudyDoesNotRecordComputeNothing)
{
    const struct {
        const char* plan;
        int code;
        bool refusalReached;
        std::string line;
    } cases[] = {
        {"Without", kStatusFileError, true,
         "\nThe switches of plan Without, year 2025 could not be stored in the study's table EconPy.dbf: nothing "
         "was computed or stored.\n"},
        {"Nowhere", kStatusUnknownPlan, false,
         "\nThe study has no plan Nowhere (its plans: Without, Levee): check the name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        const fs::path root = copy(c.plan, [](Study&) {});
        const fs::path folder = root / "BearCreek";
        const auto tables = [&folder] {
            std::map<std::string, std::string> files;
            for (const auto& entry : fs::directory_iterator(folder)) {
                std::string extension = entry.path().extension().string();
                std::transform(extension.begin(), extension.end(), extension.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                if (extension == ".dbf" || extension == ".dbt" || extension == ".mdx")
                    files[entry.path().filename().string()] = testsupport::readAll(entry.path());
            }
            return files;
        };
        const std::map<std::string, std::string> before = tables();
        ASSERT_TRUE(before.count("EconPy.dbf"));
        const fs::path kept = fs::current_path();
        fs::current_path(root);
        const Argv argv{"stagedmg", folder.string(), c.plan, "2025", "0", "1"};
        std::ostringstream out;
        int rc = 0;
        {
            const testsupport::RefusedEngineWrite refused(1, ENOSPC);
            rc = runStagedmgProgram(argv.argc(), argv.argv(), out, 8);
            EXPECT_EQ(refused.reached(), c.refusalReached);
        }
        fs::current_path(kept);
        const std::string printed = out.str();
        EXPECT_EQ(rc, c.code) << printed;
        EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
        if (c.refusalReached) {
            EXPECT_NE(printed.find((folder / "EconPy.dbf").string() + " could not be written: No space left on device"),
                      std::string::npos)
                << printed;
        } else {
            EXPECT_EQ(printed.find("could not be"), std::string::npos) << printed;
        }
        EXPECT_EQ(printed.find("Calculations complete."), std::string::npos) << printed;
        const std::map<std::string, std::string> after = tables();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before) {
            EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
        }
    }
}

} // namespace
