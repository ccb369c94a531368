// A function computed or built for one key that the user assigned at another is their choice: a
// computation of the key it is assigned at replaces it, and the lines say so, with the key it was
// made for and how to share it again. Followed as printed, with the shares assigned again as the
// lines say, the reports are those of the study entered right. The programs run in this process
// on the README's first study.

#include "AggregateDamageFunction.h"
#include "AggDamgFuncAssignManager.h"
#include "PlanList.h"
#include "EconloadDriver.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Study.h"
#include "TextUtil.h"

#include "console_test_support.h"
#include "../importexport/mill_creek_study.h"
#include "in_process_runs.h"
#include "printed_roads.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace console_test;

using millcreek::copyStudy;
using millcreek::firstStudyFile;
using millcreek::kStream;
using millcreek::kStudy;

// The first study's text with the text replaced (once, where it first stands); empty when it lacks it.
std::string firstStudyWith(const std::string& from, const std::string& to)
{
    std::string text = testsupport::readAll(firstStudyFile());
    const std::size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
}

const std::string kFactorFrom = "Residential\tHomes and their contents\t1\n";
const std::string kFactorTo = "Residential\tHomes and their contents\t1.1\n";
// The profile set's stages at the index station of the upper reach, raised a tenth.
const std::string kProfileFrom = "6000\t106\t108.00\t108.67\t109.11";
const std::string kProfileTo = "6000\t106\t108.10\t108.77\t109.21";

// A key of the study by its names.
struct Key {
    std::string plan, year, reach, category;
};

class SharedFunctionLines : public InTempFolder {
protected:
    void SetUp() override
    {
        InTempFolder::SetUp();
        m_study = kStudy;
    }

    // The driver on its arguments, what it prints kept in printed and added to the log.
    int program(const std::vector<std::string>& command) { return runComputingLogged(command, printed, log); }
    int import(const std::string& text)
    {
        testsupport::writeFile(m_dir / "records.txt", text);
        testing::internal::CaptureStdout();
        const int rc = runDriver(runEconload, {"econload", m_study, "1", (m_dir / "records.txt").string()}, &printed);
        testing::internal::GetCapturedStdout();
        return rc;
    }
    // tabout followed as printed, and every command its lines name, until it ends 0.
    void followTabout()
    {
        std::string road;
        const int rc = followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed,
                                     m_study, {"tabout", m_study}, road);
        ASSERT_EQ(rc, 0) << road << printed;
    }

    // The study made from the text and computed as the README computes it (expected annual damage
    // without uncertainty, which the lines do not depend on, and quick), the callable's steps
    // before the computations; kept in the suite's folder under the name and copied in (made once).
    void computedStudy(const std::string& as, const std::string& text, const std::function<void()>& before = {})
    {
        const fs::path kept = s_kept[as];
        if (!kept.empty()) {
            copyStudy(kept, m_dir);
            return;
        }
        ASSERT_FALSE(text.empty());
        // A new study, not one made earlier in the folder with its reports.
        std::error_code ec;
        fs::remove_all(m_dir / m_study, ec);
        fs::remove(m_dir / (m_study + ".sty"), ec);
        ASSERT_EQ(createStudyInProcess(m_study), 0);
        ASSERT_EQ(import(text), 0) << printed;
        if (before) before();
        if (HasFatalFailure()) return;
        for (const char* plan : {"Without", "Levee"})
            for (const char* year : {"2030", "2080"}) ASSERT_EQ(program({"stagedmg", m_study, plan, year}), 0) << log;
        for (const char* plan : {"Without", "Levee"})
            for (const char* year : {"2030", "2080"})
                ASSERT_EQ(program({"eadrun", m_study, plan, year, "0"}), 0) << log;
        for (const char* plan : {"Without", "Levee"}) ASSERT_EQ(program({"eqadrun", m_study, plan}), 0) << log;
        if (s_folder.empty()) s_folder = testsupport::makeTempFolder("zebshares");
        s_kept[as] = s_folder / as;
        copyStudy(m_dir, s_folder / as);
    }
    static void TearDownTestSuite()
    {
        s_kept.clear();
        std::error_code ec;
        if (!s_folder.empty()) fs::remove_all(s_folder, ec);
        s_folder.clear();
    }

    // The name of the stage-damage function the study's export writes at the key, as a user finds
    // the function to share.
    std::string exportedAt(const Key& key)
    {
        const std::string name =
            exportedStageDamageName(m_study, m_dir / "export.txt", {key.plan, key.year, kStream, key.reach, key.category});
        EXPECT_NE(name, "") << keyText(key);
        return name;
    }
    // The function the line's step to share it again names, the step followed as printed.
    std::string shareAgain(const std::string& line)
    {
        return followShareAgain(line, m_study, [this](const std::vector<std::string>& next) { return program(next); },
                                log);
    }
    static std::string keyText(const Key& key)
    {
        return "plan " + key.plan + ", year " + key.year + ", reach " + key.reach + ", category " + key.category;
    }

    // The name of the stage-damage function assigned at the key (to check what an import stored).
    std::string functionAt(const Key& key)
    {
        std::string name;
        withOpenStudy(m_study, [&](Study& study) {
            AggregateDamageFunction function;
            ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, key.plan, key.year, kStream,
                                                                                 key.reach, key.category),
                      0);
            name = trimmedTrailingBlanks(function.getName());
        });
        return name;
    }
    // The stage-damage function of that name assigned at the key by an "SD_Name" record with ASSIGN.
    void assignStageDamage(const std::string& name, const Key& at)
    {
        ASSERT_EQ(import("SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + name + "\t\t" +
                         at.plan + "\t\t" + at.year + "\t\t" + kStream + "\t\t" + at.reach + "\t\t" + at.category +
                         "\t\tASSIGN\t\t\n"),
                  0)
            << printed;
        ASSERT_EQ(functionAt(at), name);
    }
    // The frequency function of that name assigned at the plan, year and reach by a "Freq_Name"
    // record with ASSIGN.
    void assignFrequency(const std::string& name, const Key& at)
    {
        ASSERT_EQ(import("Freq_Name\tPlan\tYear\tStream\tReach\tYrs\n" + name + "\t" + at.plan + "\t" + at.year + "\t" +
                         kStream + "\t" + at.reach + "\tASSIGN\n"),
                  0)
            << printed;
    }

    static inline fs::path s_folder;
    static inline std::map<std::string, fs::path> s_kept;
    std::string m_study;
    std::string printed;
    // What every program printed, each after its command line.
    std::string log;
};

// The line of the text that holds the words; empty when none does.
std::string lineHolding(const std::string& text, const std::string& words)
{
    const std::size_t at = text.find(words);
    if (at == std::string::npos) return {};
    const std::size_t begin = text.rfind('\n', at) + 1;
    return text.substr(begin, text.find('\n', at) - begin);
}

// The function a line tells to assign: the quoted name after "assign", else (the line names the
// key that then holds it) none.
std::string nameToAssign(const std::string& line)
{
    const std::size_t at = line.find("then assign \"") != std::string::npos ? line.find("then assign \"")
                                                                           : line.find("again, assign \"");
    if (at == std::string::npos) return {};
    const std::size_t open = line.find('"', at);
    return line.substr(open + 1, line.find('"', open + 1) - open - 1);
}

// Two shares of computed stage-damage functions: the Without plan's function at the Levee plan's
// key of the same reach, and the function of one reach at the other reach of the same plan and
// year, each shared by the name the study's export gives it. After the category's price factor
// changed, tabout and the lines of every command it names are followed as printed, the owner's
// plan and year computed first or not: the eadrun line and stagedmg's lines name each share with
// the key it was computed for and without the export road, and with the shares assigned again as
// the lines say, by the names the programs printed, the reports are those of the study entered
// right.
TEST_F(SharedFunctionLines, AStageDamageShareIsNamedWhereItIsReplacedAndSharedAgainAsTheLinesSay)
{
    const struct Share {
        Key owner, at;
    } shares[] = {
        {{"Without", "2030", "Upper", "Residential"}, {"Levee", "2030", "Upper", "Residential"}},
        {{"Without", "2080", "Lower", "Residential"}, {"Without", "2080", "Upper", "Residential"}},
    };
    // The names shared, as the export gave them.
    std::vector<std::string> sharedNames;
    const auto shareAll = [&] {
        sharedNames.clear();
        for (const Share& share : shares) {
            sharedNames.push_back(exportedAt(share.owner));
            assignStageDamage(sharedNames.back(), share.at);
            if (HasFatalFailure()) return;
        }
        followTabout();
    };

    computedStudy("right", firstStudyWith(kFactorFrom, kFactorTo));
    if (HasFatalFailure()) return;
    shareAll();
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> entered = resultReports(m_dir / kStudy);
    ASSERT_GE(entered.size(), 5u);

    std::vector<std::string> computedNames;
    for (const bool ownerFirst : {false, true}) {
        SCOPED_TRACE(ownerFirst ? "the owner's plan and year computed first" : "tabout followed at once");
        log.clear();
        // The computed study with its shares, made for the first road and copied for the second.
        if (ownerFirst) {
            copyStudy(s_folder / "shared", m_dir);
        } else {
            computedStudy("computed", testsupport::readAll(firstStudyFile()));
            if (HasFatalFailure()) return;
            shareAll();
            if (HasFatalFailure()) return;
            computedNames = sharedNames;
            copyStudy(m_dir, s_folder / "shared");
        }
        ASSERT_EQ(import("Cat_Name\tCat_Description\tCost_Factor\n" + kFactorTo), 0) << printed;

        log.clear();
        if (ownerFirst) {
            ASSERT_EQ(program({"stagedmg", m_study, "Without", "2030"}), 0) << log;
            // The owner's key gets a function of its own, named in the line; the share stays with
            // the Levee plan.
            const std::string gave = lineHolding(printed, "Gave " + keyText(shares[0].owner) + " a new stage-damage function, \"");
            EXPECT_NE(quotedAfter(gave, "function, "), "") << printed;
            EXPECT_NE(gave.find("\": the one it held, \"" + computedNames[0] + "\", stays, unchanged, with the other key "
                                "that uses it (" + keyText(shares[0].at) + ")."),
                      std::string::npos)
                << printed;
        } else {
            ASSERT_EQ(program({"eadrun", m_study, "Levee", "2030", "0"}), 89) << log;
            const std::string step = lineHolding(printed, "The stage-damage functions of plan Levee, year 2030");
            // The owner's function is out of date and no key but the share's uses it: computed
            // again in place it keeps its name, which the line gives.
            EXPECT_NE(step.find("among them one that the engine computed for another key and that was assigned "
                                "there by you: \"" + computedNames[0] + "\" at reach Upper, category Residential, "
                                "computed for " + keyText(shares[0].owner) + ": to share it again, run stagedmg " +
                                m_study + " Without 2030 1 0 first (the function \"" + computedNames[0] + "\" of " +
                                keyText(shares[0].owner) + " is out of date; computed again it keeps its name), then "
                                "assign \"" + computedNames[0] + "\" at " + keyText(shares[0].at) + " (an SD_Name "
                                "record"),
                      std::string::npos)
                << step;
        }
        followTabout();
        if (HasFatalFailure()) return;
        // The share within one plan and year is written over for its key by the same run: no line has
        // that key keep the function of the other.
        EXPECT_EQ(log.find("with the other key that uses it (" + keyText(shares[1].at) + ")"), std::string::npos)
            << log;
        // No export road for a share: a computed function out of date is not exported.
        EXPECT_EQ(log.find("export the study"), std::string::npos) << log;

        for (std::size_t i = 0; i < std::size(shares); ++i) {
            const Share& share = shares[i];
            SCOPED_TRACE(keyText(share.at));
            const std::string replaced = lineHolding(
                log, "Replaced the stage-damage function \"" + computedNames[i] + "\" of " + keyText(share.at) +
                         ", which the engine computed for " + keyText(share.owner) + " and which was assigned here by "
                         "you: this key now holds the damage computed from the structures");
            ASSERT_NE(replaced, "") << log;
            // Where both keys have one stream, reach and category, the window's Take Over offers the
            // function too.
            const bool takeOver = share.at.reach == share.owner.reach;
            EXPECT_NE(replaced.find(" at " + keyText(share.at) + " (an SD_Name record that names it with plan " +
                                    share.at.plan + ", year " + share.at.year + ", stream Mill Creek, reach " +
                                    share.at.reach + ", category Residential and ASSIGN as its Desc, imported with "
                                    "econload " + m_study + " 1 FILE" +
                                    (takeOver ? ", or Take Over in Economics > Stage-Damage Functions in the window "
                                                "program)"
                                              : ")")),
                      std::string::npos)
                << replaced;
            // The step followed as printed gives the name to assign.
            const std::string named = shareAgain(replaced);
            ASSERT_NE(named, "") << replaced << "\n" << log;
            assignStageDamage(named, share.at);
            if (HasFatalFailure()) return;
        }
        followTabout();
        if (HasFatalFailure()) return;
        EXPECT_EQ(reportsDiffering(resultReports(m_dir / kStudy), entered), std::vector<std::string>{}) << log;
    }
}

// The Without plan's function of the upper reach shared at the Levee plan's key of the reach by
// the name the export gives it; then the owner's key left without a function (as the window's
// Delete leaves it) and the category's price factor changed. eadrun of the Levee plan's year ends
// 89 with the step, which names the owner's computation and the line of it that names the
// function it gives the key; stagedmg of the owner's plan and year prints that line. Followed as
// printed, with the name taken from that line, the reports are those of the study entered right.
TEST_F(SharedFunctionLines, AShareWhoseOwnerHoldsNoFunctionIsSharedAgainByTheNameTheOwnersRunPrints)
{
    const Key owner{"Without", "2030", "Upper", "Residential"}, at{"Levee", "2030", "Upper", "Residential"};
    const auto share = [&] {
        assignStageDamage(exportedAt(owner), at);
        if (HasFatalFailure()) return;
        followTabout();
    };
    computedStudy("right", firstStudyWith(kFactorFrom, kFactorTo));
    if (HasFatalFailure()) return;
    share();
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> entered = resultReports(m_dir / kStudy);

    computedStudy("computed", testsupport::readAll(firstStudyFile()));
    if (HasFatalFailure()) return;
    share();
    if (HasFatalFailure()) return;
    withOpenStudy(m_study, [&](Study& study) {
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->unassignByNames(owner.plan, owner.year, kStream, owner.reach,
                                                                         owner.category),
                  0);
    });
    ASSERT_EQ(import("Cat_Name\tCat_Description\tCost_Factor\n" + kFactorTo), 0) << printed;

    log.clear();
    ASSERT_EQ(program({"eadrun", m_study, "Levee", "2030", "0"}), 89) << log;
    const std::string gave = "Gave " + keyText(owner) + " a stage-damage function";
    const std::string step = lineHolding(printed, "The stage-damage functions of plan Levee, year 2030");
    EXPECT_NE(step.find("to share it again, run stagedmg " + m_study + " Without 2030 1 0 first (" + keyText(owner) +
                        " holds no stage-damage function: that computation gives it one, and it names it in its line "
                        "\"" + gave + ", ...\"), then assign that function at " + keyText(at) + " (an SD_Name record"),
              std::string::npos)
        << step;
    followTabout();
    if (HasFatalFailure()) return;
    // The owner's run named the function it gave the key.
    EXPECT_NE(lineHolding(log, gave + ", \""), "") << log;
    const std::string replaced = lineHolding(log, "Replaced the stage-damage function \"");
    ASSERT_NE(replaced, "") << log;
    const std::string named = shareAgain(replaced);
    ASSERT_NE(named, "") << log;
    EXPECT_EQ(named, quotedAfter(lastLineBeginning(log, gave), "function, ")) << log;
    assignStageDamage(named, at);
    if (HasFatalFailure()) return;
    followTabout();
    if (HasFatalFailure()) return;
    EXPECT_EQ(reportsDiffering(resultReports(m_dir / kStudy), entered), std::vector<std::string>{}) << log;
}

// The Levee plan's function of the upper reach shared at the Without plan's key of the reach, then
// the Levee plan deleted (as the window's Configure > Plans deletes it, with its assignments) and
// the category's price factor changed: the lines that name the share say the study no longer holds
// the key it was computed for, name no command for it and nothing to share; followed as printed,
// they give the reports of the study entered right without the Levee plan.
TEST_F(SharedFunctionLines, AShareComputedForADeletedPlanIsNamedSoAndGivesNoCommand)
{
    const Key owner{"Levee", "2030", "Upper", "Residential"}, at{"Without", "2030", "Upper", "Residential"};
    const auto deleteLevee = [&] {
        withOpenStudy(m_study, [](Study& study) {
            ASSERT_EQ(study.mp_planList->seekName("Levee"), 0);
            ASSERT_EQ(study.mp_planList->deleteCurrent(), 0);
        });
    };
    computedStudy("right", firstStudyWith(kFactorFrom, kFactorTo));
    if (HasFatalFailure()) return;
    deleteLevee();
    if (HasFatalFailure()) return;
    followTabout();
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> entered = resultReports(m_dir / kStudy);

    computedStudy("computed", testsupport::readAll(firstStudyFile()));
    if (HasFatalFailure()) return;
    const std::string shared = exportedAt(owner);
    assignStageDamage(shared, at);
    if (HasFatalFailure()) return;
    deleteLevee();
    if (HasFatalFailure()) return;
    ASSERT_EQ(import("Cat_Name\tCat_Description\tCost_Factor\n" + kFactorTo), 0) << printed;

    log.clear();
    followTabout();
    if (HasFatalFailure()) return;
    const std::string gone = "\"" + shared + "\" at reach Upper, category Residential, computed for a key the study no "
                             "longer holds (its plan was deleted; year 2030, reach Upper, category Residential): there "
                             "is nothing to share again";
    const std::string step = lineHolding(log, "The stage-damage functions of plan Without, year 2030");
    EXPECT_NE(step.find(gone), std::string::npos) << log;
    const std::string replaced = lineHolding(log, "Replaced the stage-damage function \"" + shared + "\" of " +
                                                      keyText(at) + ", which the engine computed for a key the study "
                                                      "no longer holds (its plan was deleted; year 2030, reach Upper, "
                                                      "category Residential) and which was assigned here by you");
    EXPECT_NE(replaced.find("; there is nothing to share again."), std::string::npos) << log;
    // No command with the plan's empty name.
    EXPECT_EQ(log.find("stagedmg " + m_study + " \"\""), std::string::npos) << log;
    for (const std::string& line : {step, replaced})
        EXPECT_EQ(commandsNamed(line.substr(line.find(shared)), m_study), std::vector<std::vector<std::string>>{})
            << line;
    EXPECT_EQ(reportsDiffering(resultReports(m_dir / kStudy), entered), std::vector<std::string>{}) << log;
}

// A study made anew from the export of the computed study in which the Without plan's 2030
// function of the lower reach is shared at the upper reach: the export writes it with its rows at
// one key and an ASSIGN at the other, and the study that reads it holds one function of the
// user's own at both. stagedmg of that plan and year splits it between its own two keys: the line
// of the key given a new function names that function, as the study then holds it, and the key
// the old one went on with; the other key's line says it holds the damage computed. Followed as
// tabout prints it, the study gives the reports of the study computed from the start.
TEST_F(SharedFunctionLines, AnImportedFunctionTwoKeysOfTheRunShareIsSplitAndTheLinesNameWhatEachKeyHolds)
{
    const Key lower{"Without", "2030", "Lower", "Residential"}, upper{"Without", "2030", "Upper", "Residential"};
    computedStudy("computed", testsupport::readAll(firstStudyFile()));
    if (HasFatalFailure()) return;
    followTabout();
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> entered = resultReports(m_dir / kStudy);
    ASSERT_GE(entered.size(), 5u);
    const std::string shared = exportedAt(lower);
    assignStageDamage(shared, upper);
    if (HasFatalFailure()) return;
    ASSERT_EQ(exportedAt(lower), shared);
    const std::string exported = testsupport::readAll(m_dir / "export.txt");
    ASSERT_NE(exported.find(shared + "\t\tWithout\t\t2030\t\t" + kStream + "\t\tUpper\t\tResidential\t\tASSIGN"),
              std::string::npos)
        << exported;

    // The study made anew from the export.
    std::error_code ec;
    fs::remove_all(m_dir / m_study, ec);
    fs::remove(m_dir / (m_study + ".sty"), ec);
    ASSERT_EQ(createStudyInProcess(m_study), 0);
    ASSERT_EQ(import(exported), 0) << printed;
    ASSERT_EQ(functionAt(lower), shared);
    ASSERT_EQ(functionAt(upper), shared);

    log.clear();
    ASSERT_EQ(program({"stagedmg", m_study, "Without", "2030"}), 0) << log;
    const std::string lowerHolds = functionAt(lower), upperHolds = functionAt(upper);
    // One key holds the old function written over for it, the other a new one.
    ASSERT_NE(lowerHolds, upperHolds);
    ASSERT_TRUE(lowerHolds == shared || upperHolds == shared) << lowerHolds << ", " << upperHolds;
    const bool lowerGotNew = upperHolds == shared;
    const Key& given = lowerGotNew ? lower : upper;
    const Key& kept = lowerGotNew ? upper : lower;
    const std::string head = "Replaced the stage-damage function \"" + shared + "\" of ";
    const std::string computed = " computed from the structures (zeros where none of the category lies at the reach)";
    const std::string givenLine = lineHolding(printed, head + keyText(given) + ",");
    EXPECT_EQ(givenLine, head + keyText(given) + ", which was typed, imported or converted: that key now uses a new "
                                                 "function, \"" + functionAt(given) + "\"," + computed + ", and \"" +
                             shared + "\" now holds the damage computed for the other key of this run that used it (" +
                             keyText(kept) + ").")
        << printed;
    EXPECT_EQ(lineHolding(printed, head + keyText(kept) + ","),
              head + keyText(kept) + ", which was typed, imported or converted: it now holds the damage" + computed +
                  ".")
        << printed;
    // No line has either key keep the other's function.
    EXPECT_EQ(printed.find("stays, unchanged"), std::string::npos) << printed;

    // The results computed as the study's were: the figures of both keys are their own.
    for (const char* plan : {"Without", "Levee"})
        for (const char* year : {"2030", "2080"}) ASSERT_EQ(program({"eadrun", m_study, plan, year, "0"}), 0) << log;
    for (const char* plan : {"Without", "Levee"}) ASSERT_EQ(program({"eqadrun", m_study, plan}), 0) << log;
    ASSERT_EQ(program({"tabout", m_study}), 0) << log;
    EXPECT_EQ(reportsDiffering(resultReports(m_dir / kStudy), entered), std::vector<std::string>{}) << log;
}

// A frequency function wspget built for the lower reach shared at the upper reach of the same plan
// and year. After the profile set changed, tabout and the lines of every command it names are
// followed as printed: the eadrun line and wspget's lines name the share with the reach it was
// built for and how to assign it again, the line of the function rebuilt in place names no key that
// lets go of it, and with the share assigned again as the lines say, the reports are those of the
// study entered right.
TEST_F(SharedFunctionLines, AShareOfABuiltFunctionIsNamedWhereWspgetReplacesItAndAssignedAgainAsTheLinesSay)
{
    const Key owner{"Without", "2030", "Lower", ""}, at{"Without", "2030", "Upper", ""};
    std::string builtName;
    const auto builtAndShared = [&] {
        testsupport::writeFile(m_dir / "nameCodes.txt", "PLAN,Without,W\nYEAR,2030,30\nREACH,Lower,LO\nREACH,Upper,UP\n");
        ASSERT_EQ(program({"wspget", m_study, "Without", "2030"}), 0) << log;
        withOpenStudy(m_study, [&](Study& study) {
            FrequencyFunction function;
            ASSERT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(function, owner.plan, owner.year,
                                                                                kStream, owner.reach, ""),
                      0);
            builtName = trimmedTrailingBlanks(function.getName());
        });
        assignFrequency(builtName, at);
    };
    const std::string changed = firstStudyWith(kProfileFrom, kProfileTo);
    computedStudy("profiles right", changed, builtAndShared);
    if (HasFatalFailure()) return;
    followTabout();
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> entered = resultReports(m_dir / kStudy);

    log.clear();
    computedStudy("built", testsupport::readAll(firstStudyFile()), builtAndShared);
    if (HasFatalFailure()) return;
    ASSERT_EQ(builtName, "W30LO");
    // The profile set stored again with its upper stages raised.
    const std::size_t from = changed.find("WSP_Name\tDescription");
    ASSERT_EQ(import(changed.substr(from, changed.find("WSP_Name\tPlan") - from)), 0) << printed;

    log.clear();
    ASSERT_EQ(program({"eadrun", m_study, "Without", "2030", "0"}), 87) << log;
    const std::string assignAgain = "to assign it again, assign \"W30LO\" at plan Without, year 2030, reach Upper (";
    EXPECT_NE(printed.find("it also replaces one that wspget built for another reach and that was assigned there by "
                           "you: the frequency function \"W30LO\" at reach Upper, built for plan Without, year 2030, "
                           "reach Lower: " + assignAgain + "a Freq_Name record that names it with plan Without, year "
                           "2030, stream Mill Creek, reach Upper and ASSIGN as its Yrs, imported with econload " +
                           m_study + " 1 FILE"),
              std::string::npos)
        << printed;
    followTabout();
    if (HasFatalFailure()) return;
    const std::string replaced =
        lineHolding(log, "Replaced the frequency function \"W30LO\" of plan Without, year 2030, reach Upper, which "
                         "wspget built for plan Without, year 2030, reach Lower and which was assigned here by you");
    EXPECT_NE(replaced.find(assignAgain), std::string::npos) << log;
    // Rebuilt in place for the lower reach, it is used by no other key after the run.
    EXPECT_EQ(log.find("Rebuilt the frequency function"), std::string::npos) << log;

    assignFrequency(nameToAssign(replaced), at);
    if (HasFatalFailure()) return;
    followTabout();
    if (HasFatalFailure()) return;
    EXPECT_EQ(reportsDiffering(resultReports(m_dir / kStudy), entered), std::vector<std::string>{}) << log;
}

}  // namespace
