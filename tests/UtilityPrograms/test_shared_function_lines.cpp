// A function computed or built for one key that the user assigned at another is their choice: a
// computation of the key it is assigned at replaces it, and the lines say so, with the key it was
// made for and how to share it again. Followed as printed, with the shares assigned again as the
// lines say, the reports are those of the study entered right. The programs run in this process
// on the README's first study.

#include "AggregateDamageFunction.h"
#include "AggDamgFuncAssignManager.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "Plan.h"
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
#include "printed_shares.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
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
    // The plans are the first study's, the second of them named `secondPlan`.
    void computedStudy(const std::string& as, const std::string& text, const std::function<void()>& before = {},
                       const std::string& secondPlan = "Levee")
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
        const std::vector<std::string> plans = {"Without", secondPlan};
        for (const std::string& plan : plans)
            for (const char* year : {"2030", "2080"}) ASSERT_EQ(program({"stagedmg", m_study, plan, year}), 0) << log;
        for (const std::string& plan : plans)
            for (const char* year : {"2030", "2080"})
                ASSERT_EQ(program({"eadrun", m_study, plan, year, "0"}), 0) << log;
        for (const std::string& plan : plans) ASSERT_EQ(program({"eqadrun", m_study, plan}), 0) << log;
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

    // What the text asks the user to do before its commands, done as printed: a line nameCodes.txt
    // lacks ("add the line \"REACH,Hagg,GHY\" to FILE (wspget reads it ...") written into that file,
    // `ownCode` in place of its code where one is given; a code it asks to change given
    // `anotherCode`; a function to assign again, by wspget's
    // "Replaced" line or by the line of a key whose function wspget built for another key,
    // assigned by the record the step names, its commands before the assignment followed first.
    // True when something was done.
    bool actOn(const std::string& text, const std::string& ownCode, const std::string& anotherCode, std::string& road,
               int depth)
    {
        bool acted = false;
        static const std::regex added(
            "add the lines? ((?:\"[^\"]*\"(?:, | and )?)+) to (\\S+?)(?: \\(wspget reads it|, which keeps)");
        for (std::sregex_iterator m(text.begin(), text.end(), added), end; m != end; ++m) {
            const std::string lines = (*m)[1], path = (*m)[2];
            static const std::regex quoted("\"([^\"]*)\"");
            for (std::sregex_iterator q(lines.begin(), lines.end(), quoted); q != end; ++q) {
                std::string line = (*q)[1];
                const std::size_t comma = line.rfind(',');
                if (!ownCode.empty()) line = line.substr(0, comma + 1) + ownCode;
                EXPECT_NE(line.substr(comma + 1), "CODE") << text;
                const std::string held = testsupport::readAll(path);
                if (held.find(line + "\n") != std::string::npos) continue;
                testsupport::writeFile(path, held + line + "\n");
                m_written.insert(line);
                road += "(" + line + " added to nameCodes.txt)\n";
                acted = true;
            }
        }
        // A code the line asks to change, given `anotherCode`: a reach's own line ("give reach Lower
        // another code in its line \"REACH,Lower,LW\" of FILE (") or, of two entries that compose
        // alike, the one this road wrote.
        const auto changeCode = [&](const std::string& line, const std::string& path) {
            EXPECT_NE(anotherCode, "") << text;
            const std::string held = testsupport::readAll(path);
            const std::size_t at = held.find(line + "\n");
            if (anotherCode.empty() || at == std::string::npos) return;
            const std::string changed = line.substr(0, line.rfind(',') + 1) + anotherCode;
            testsupport::writeFile(path, held.substr(0, at) + changed + held.substr(at + line.size()));
            road += "(" + line + " changed to " + changed + " in nameCodes.txt)\n";
            acted = true;
        };
        static const std::regex reachCode("give reach [^\"]+ another code in its line \"([^\"]+)\" of (\\S+) \\(");
        for (std::sregex_iterator m(text.begin(), text.end(), reachCode), end; m != end; ++m)
            changeCode((*m)[1], (*m)[2]);
        static const std::regex alike(
            "\"([^\"]+)\" and \"([^\"]+)\" give the functions of both \\w+ one name: give one of them another code in "
            "(\\S+) \\(");
        for (std::sregex_iterator m(text.begin(), text.end(), alike), end; m != end; ++m) {
            const std::string first = (*m)[1], second = (*m)[2];
            const bool wroteFirst = m_written.count(first) > 0, wroteSecond = m_written.count(second) > 0;
            EXPECT_TRUE(wroteFirst || wroteSecond) << text;
            if (wroteFirst || wroteSecond) changeCode(wroteFirst ? first : second, (*m)[3]);
        }
        static const std::regex assignment(
            "^(.*?)assign \"([^\"]+)\" at plan ([^,]+), year ([^,]+), reach ([^(]+?) \\(a (Freq_Name|Rate_Name) "
            "record that names it with plan [^,]+, year [^,]+, stream ([^,]+), reach");
        const std::string again = "to assign it again, ";
        for (std::size_t begin = 0; begin < text.size();) {
            const std::size_t end = std::min(text.find('\n', begin), text.size());
            const std::string line = text.substr(begin, end - begin);
            begin = end + 1;
            if (line.rfind("Replaced the ", 0) != 0 && line.find(" was built by wspget for ") == std::string::npos)
                continue;
            for (std::size_t at = line.find(again); at != std::string::npos; at = line.find(again, at + 1)) {
                const std::string step = line.substr(at + again.size());
                std::smatch m;
                if (!std::regex_search(step, m, assignment)) continue;
                for (const std::vector<std::string>& command : commandsNamed(m[1], m_study))
                    EXPECT_EQ(followActing(command, ownCode, anotherCode, road, depth + 1), 0) << commandLine(command);
                const std::string record = m[6] == "Freq_Name" ? "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\n"
                                                               : "Rate_Name\tPlan\tYear\tStream\tReach\tErrType\n";
                road += "(" + std::string(m[2]) + " assigned at " + std::string(m[3]) + " " + std::string(m[4]) + " " +
                        std::string(m[5]) + ")\n";
                EXPECT_EQ(import(record + std::string(m[2]) + "\t" + std::string(m[3]) + "\t" + std::string(m[4]) +
                                 "\t" + std::string(m[7]) + "\t" + std::string(m[5]) + "\tASSIGN\n"),
                          0)
                    << printed;
                acted = true;
            }
        }
        return acted;
    }
    // The command run as printed, what its lines ask done (actOn); where it ends other than 0, the
    // commands its lines name followed the same way, then the command run again, until it ends 0
    // (or nothing new is named or done). Every command run is added to the road.
    int followActing(const std::vector<std::string>& command, const std::string& ownCode,
                     const std::string& anotherCode, std::string& road, int depth = 0)
    {
        const auto run = [&](std::string& out) {
            road += commandLine(command) + "\n";
            const int rc = program(command);
            out = printed;
            const bool acted = actOn(out, ownCode, anotherCode, road, depth);
            printed = out;
            return std::make_pair(rc, acted);
        };
        std::string out;
        auto [rc, acted] = run(out);
        for (int again = 0; rc != 0 && again < 4 && depth < 5; ++again) {
            std::vector<std::vector<std::string>> named = commandsNamed(out, m_study);
            named.erase(std::remove(named.begin(), named.end(), command), named.end());
            if (named.empty() && !acted) break;
            for (const std::vector<std::string>& next : named)
                if (const int nextRc = followActing(next, ownCode, anotherCode, road, depth + 1); nextRc != 0)
                    return nextRc;
            std::tie(rc, acted) = run(out);
        }
        return rc;
    }

    static inline fs::path s_folder;
    static inline std::map<std::string, fs::path> s_kept;
    // The lines of nameCodes.txt a road wrote as a line asked (with the road's own code).
    std::set<std::string> m_written;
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
// user's own at both; or from the export of the study without the share and an ASSIGN of the upper
// reach's function at the lower reach (a function of the user's own stored at the upper reach, then
// assigned at the lower one). stagedmg of that plan and year splits it between its own two keys:
// the line of the key given a new function names that function, as the study then holds it, the
// key the old one went on with, and the ASSIGN that shares again the function of the key it was
// stored at, as that key holds it after the run, at the other; the other key's line says it holds
// the damage computed. With that ASSIGN taken as printed, the study gives the reports of the
// study computed with the share.
TEST_F(SharedFunctionLines, AnImportedFunctionTwoKeysOfTheRunShareIsSplitAndTheLinesNameWhatEachKeyHolds)
{
    const Key lower{"Without", "2030", "Lower", "Residential"}, upper{"Without", "2030", "Upper", "Residential"};
    const struct Case {
        const char* what;
        Key owner, at;
        bool exportOfTheShare;  // else the export without it and an ASSIGN record
    } cases[] = {
        {"the export of a share", lower, upper, true},
        {"a function stored at one key and assigned at the other", upper, lower, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        computedStudy("computed", testsupport::readAll(firstStudyFile()));
        if (HasFatalFailure()) return;
        followTabout();
        if (HasFatalFailure()) return;
        const std::string shared = exportedAt(c.owner);
        const std::string assignment = "SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + shared +
                                       "\t\tWithout\t\t2030\t\t" + kStream + "\t\t" + c.at.reach +
                                       "\t\tResidential\t\tASSIGN\t\t\n";
        std::string text = testsupport::readAll(m_dir / "export.txt") + assignment;
        // Entered right: the share assigned on the computed study.
        assignStageDamage(shared, c.at);
        if (HasFatalFailure()) return;
        followTabout();
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> entered = resultReports(m_dir / kStudy);
        ASSERT_GE(entered.size(), 5u);
        if (c.exportOfTheShare) {
            ASSERT_EQ(exportedAt(c.owner), shared);
            text = testsupport::readAll(m_dir / "export.txt");
            const std::size_t record = assignment.find('\n') + 1;
            ASSERT_NE(text.find(assignment.substr(record, assignment.size() - record - 1)), std::string::npos) << text;
        }

        // The study made anew from the text.
        std::error_code ec;
        fs::remove_all(m_dir / m_study, ec);
        fs::remove(m_dir / (m_study + ".sty"), ec);
        ASSERT_EQ(createStudyInProcess(m_study), 0);
        ASSERT_EQ(import(text), 0) << printed;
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
        const std::string ownerHolds = functionAt(c.owner);
        const std::string head = "Replaced the stage-damage function \"" + shared + "\" of ";
        const std::string computed =
            " computed from the structures (zeros where none of the category lies at the reach)";
        // Shared again, the other key takes the function the key it was stored at holds after the
        // run, as the study computed with the share holds it.
        const std::string step = "; to share it again, assign \"" + ownerHolds + "\" (the function of " +
                                 keyText(c.owner) + " after this run) at " + keyText(c.at) + " (an SD_Name record "
                                 "that names it with plan Without, year 2030, stream " + kStream + ", reach " +
                                 c.at.reach + ", category Residential and ASSIGN as its Desc, imported with econload " +
                                 m_study + " 1 FILE).";
        const std::string givenLine = lineHolding(printed, head + keyText(given) + ",");
        EXPECT_EQ(givenLine, head + keyText(given) + ", which was typed, imported or converted: that key now uses a "
                                                     "new function, \"" + functionAt(given) + "\"," + computed +
                                 ", and \"" + shared + "\" now holds the damage computed for the other key of this run "
                                 "that used it (" + keyText(kept) + ")" + step)
            << printed;
        EXPECT_EQ(lineHolding(printed, head + keyText(kept) + ","),
                  head + keyText(kept) + ", which was typed, imported or converted: it now holds the damage" +
                      computed + ".")
            << printed;
        // No line has either key keep the other's function.
        EXPECT_EQ(printed.find("stays, unchanged"), std::string::npos) << printed;

        // The share made again as printed, then the results computed as the study's were.
        ASSERT_EQ(takePrintedAssignments(printed, m_study, m_dir), 1) << printed;
        ASSERT_EQ(functionAt(c.at), ownerHolds);
        for (const char* plan : {"Without", "Levee"})
            for (const char* year : {"2030", "2080"})
                ASSERT_EQ(program({"eadrun", m_study, plan, year, "0"}), 0) << log;
        for (const char* plan : {"Without", "Levee"}) ASSERT_EQ(program({"eqadrun", m_study, plan}), 0) << log;
        ASSERT_EQ(program({"tabout", m_study}), 0) << log;
        EXPECT_EQ(reportsDiffering(resultReports(m_dir / kStudy), entered), std::vector<std::string>{}) << log;
    }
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

// The text with every `from` in it replaced by `to`.
std::string everyReplaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The profile set's row at the index station of the lower reach, its flows and stages raised: the
// functions wspget builds for the lower reach then differ from those it builds for the upper one.
const std::string kLowerRowFrom =
    "2000\t102\t104.00\t104.67\t105.11\t105.66\t106.06\t106.47\t107.00\t107.40\t1000\t1620\t2090\t2740\t3260\t3820\t4600"
    "\t5240";
const std::string kLowerRowTo =
    "2000\t102\t104.50\t105.17\t105.61\t106.16\t106.56\t106.97\t107.50\t107.90\t1200\t1940\t2500\t3290\t3910\t4580\t5520"
    "\t6290";

// A frequency function wspget built for the lower reach, shared at the upper reach of its plan and
// year or at the Without plan's key of the lower reach (built for the Levee plan); then the reach or
// the plan it was built for renamed as the window program renames it, or its code edited in
// nameCodes.txt, and the profile set changed. Followed from tabout only by what the programs print
// (a line nameCodes.txt lacks added as printed, or with a code of the user's own in place of the
// one printed; a share assigned again by the name and at the key its line gives), every road ends
// at the reports of the study entered right (the new names from the start, the share assigned,
// computed from scratch): no line says there is nothing to assign again or that wspget cannot build
// it again, and the 87 line for a missing code names the code that keeps the share.
TEST_F(SharedFunctionLines, AShareOfABuiltFunctionFollowsItsKeyThroughANewName)
{
    enum Change { RenameReach, RenamePlan, EditCodes };
    const std::string codes = "PLAN,Without,W\nPLAN,Levee,L\nYEAR,2030,30\nREACH,Lower,LO\nREACH,Upper,UP\n";
    const std::string file = (m_dir / "nameCodes.txt").string();
    const std::string read = " (wspget reads it from the working folder, else from beside the study file)";
    const struct Case {
        const char* what;
        std::string builtFor;  // the plan wspget built the lower reach's function for (year 2030)
        Key at;                // where the user shared it
        Change change;
        std::string from, to;  // the name renamed, or the code line edited
        std::string ownCode;   // in place of the code a line prints; empty: as printed
        std::string codesRight;  // nameCodes.txt of the study entered right
        std::string told;        // a line of the road says
        bool wspgetFirst = false;  // the road begins with wspget of the plan, not tabout
        std::string anotherCode = {};  // given where a line asks for another code
        // A function of the user's own (the one at the key, renamed for every use), in both studies.
        Key ownAt = {};
        std::string ownName = {};
        std::string neverAssigned = {};  // a name no line asks to assign
        // The road begins with this command (the program and its arguments after the study), then tabout.
        std::vector<std::string> firstRun = {};
    } cases[] = {
        {"the reach renamed, its code kept", "Without", {"Without", "2030", "Upper", ""}, RenameReach, "Lower",
         "Bottom", "", everyReplaced(codes, "Lower", "Bottom"),
         "nameCodes.txt has no code for reach Bottom, and wspget stores no function where a code is missing: add the "
         "line \"REACH,Bottom,LO\" to " + file + read + " to keep the names its functions have (\"W30LO\") and their "
         "shares, or a code of your own in place of LO (it must differ, in more than letter case, from the codes the "
         "file gives the other reaches), which gives them new names: the lines then name the new "
         "function to assign at reach Upper; the longest plan, year and reach codes together 32 characters at most. "},
        {"the reach renamed, a code of its own", "Without", {"Without", "2030", "Upper", ""}, RenameReach, "Lower",
         "Bottom", "BO", everyReplaced(codes, "Lower,LO", "Bottom,BO"),
         "the reach now uses the one built from its own profiles; wspget now builds \"W30BO\" for plan Without, year "
         "2030, reach Bottom in its place (the reach's code changed): to assign it again, assign \"W30BO\" at plan "
         "Without, year 2030, reach Upper (a Freq_Name record that names it with plan Without, year 2030, stream Mill "
         "Creek, reach Upper and ASSIGN as its Yrs, imported with econload MillCreek 1 FILE, or Take Over in "
         "Hydrology > Exceedance Probability Functions in the window program)."},
        {"the reach renamed, wspget run before its code is added", "Without", {"Without", "2030", "Upper", ""},
         RenameReach, "Lower", "Bottom", "", everyReplaced(codes, "Lower", "Bottom"),
         "which wspget built for plan Without, year 2030, reach Bottom and which was assigned here by you: the reach "
         "now uses the one built from its own profiles; nameCodes.txt has no code for reach Bottom, and wspget builds "
         "it again only with one: to assign it again, add the line \"REACH,Bottom,LO\" to " + file + ", which keeps "
         "the name \"W30LO\", run wspget MillCreek Without 2030, then assign \"W30LO\" at plan Without, year 2030, "
         "reach Upper (",
         true},
        {"the reach's code edited", "Without", {"Without", "2030", "Upper", ""}, EditCodes, "REACH,Lower,LO",
         "REACH,Lower,LW", "", everyReplaced(codes, "Lower,LO", "Lower,LW"),
         "it also replaces one that wspget built for another reach and that was assigned there by you: the frequency "
         "function \"W30LO\" at reach Upper, built for plan Without, year 2030, reach Lower: wspget now builds "
         "\"W30LW\" for plan Without, year 2030, reach Lower in its place (the reach's code changed): to assign it "
         "again, assign \"W30LW\" at plan Without, year 2030, reach Upper ("},
        {"the plan renamed, its code kept", "Levee", {"Without", "2030", "Lower", ""}, RenamePlan, "Levee", "Wall", "",
         everyReplaced(codes, "Levee", "Wall"),
         "add the line \"PLAN,Wall,L\" to " + file + read + " to keep the names its functions have (\"L30LO\") and "
         "their shares, or a code of your own in place of L (it must differ, in more than letter case, from the codes "
         "the file gives the other plans), which gives them new names: the lines then name the new "
         "function to assign at plan Without, year 2030, reach Lower; "},
        {"the plan renamed, a code of its own", "Levee", {"Without", "2030", "Lower", ""}, RenamePlan, "Levee", "Wall",
         "A", everyReplaced(codes, "Levee,L", "Wall,A"),
         "The frequency function \"L30LO\" of plan Without, year 2030, reach Lower was built by wspget for plan Wall, "
         "year 2030, reach Lower, which uses another function now: wspget now builds \"A30LO\" for plan Wall, year "
         "2030, reach Lower in its place (the plan's code changed): to assign it again, assign \"A30LO\" at plan "
         "Without, year 2030, reach Lower (a Freq_Name record that names it with plan Without, year 2030, stream Mill "
         "Creek, reach Lower and ASSIGN as its Yrs, imported with econload MillCreek 1 FILE, or Take Over in "
         "Hydrology > Exceedance Probability Functions in the window program), then run stagedmg MillCreek Without "
         "2030 1 0"},
        {"the plan's code edited", "Levee", {"Without", "2030", "Lower", ""}, EditCodes, "PLAN,Levee,L",
         "PLAN,Levee,A", "", everyReplaced(codes, "Levee,L", "Levee,A"),
         "The frequency function \"L30LO\" of plan Without, year 2030, reach Lower was built by wspget for plan Levee, "
         "year 2030, reach Lower: wspget now builds \"A30LO\" for plan Levee, year 2030, reach Lower in its place (the "
         "plan's code changed): to assign it again, run wspget MillCreek Levee 2030 first (\"A30LO\" is not built "
         "yet), then assign \"A30LO\" at plan Without, year 2030, reach Lower ("},
        // The code of its own the line asks for taken as another reach's: wspget refuses, naming both
        // entries, and stores nothing (Upper's "W30UP" is never named as the renamed reach's).
        {"the reach renamed, another reach's code as its own", "Without", {"Without", "2030", "Upper", ""},
         RenameReach, "Lower", "Bottom", "UP", everyReplaced(codes, "Lower,LO", "Bottom,BO"),
         "Error, \"REACH,Bottom,UP\" and \"REACH,Upper,UP\" give the functions of both reaches one name: give one of "
         "them another code in " + file + " (it must differ, in more than letter case, from the codes the file gives "
         "the other reaches), then run wspget again; no function is stored.", false, "BO", {}, "", "W30UP"},
        // The name the edited code composes is that of a function of the user's own: no line asks to
        // assign it; each names the keys that use it and the ways out.
        {"the reach's code edited to compose a name of the user's", "Without", {"Without", "2030", "Upper", ""},
         EditCodes, "REACH,Lower,LO", "REACH,Lower,LW", "", everyReplaced(codes, "Lower,LO", "Lower,LV"),
         "wspget would build \"W30LW\" for plan Without, year 2030, reach Lower in its place (the reach's code "
         "changed), but the function of that name is used by plan ", false, "LV", {"Levee", "2080", "Lower", ""},
         "W30LW", "W30LW"},
        {"the reach's code edited to compose a name of the user's, shared at another plan", "Without",
         {"Levee", "2030", "Lower", ""}, EditCodes, "REACH,Lower,LO", "REACH,Lower,LW", "",
         everyReplaced(codes, "Lower,LO", "Lower,LV"),
         "The frequency function \"W30LO\" of plan Levee, year 2030, reach Lower was built by wspget for plan "
         "Without, year 2030, reach Lower: wspget would build \"W30LW\" for plan Without, year 2030, reach Lower in "
         "its place (the reach's code changed), but the function of that name is used by plan ", false, "LV",
         {"Levee", "2080", "Lower", ""}, "W30LW", "W30LW", {"stagedmg", "Levee", "2030"}},
    };

    // The study of the text with nameCodes.txt, wspget's functions of the plan's 2030 and the
    // function of the reach shared at the key, computed; `as` names it in the suite's folder.
    const auto builtAndShared = [&](const std::string& as, const std::string& text, const std::string& codeText,
                                    const std::string& plan, const std::string& reach, const Key& at,
                                    const Case& c) {
        testsupport::writeFile(m_dir / "nameCodes.txt", codeText);
        computedStudy(as, text, [&] {
            ASSERT_EQ(program({"wspget", m_study, plan, "2030"}), 0) << log;
            std::string built;
            withOpenStudy(m_study, [&](Study& study) {
                FrequencyFunction function;
                ASSERT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(function, plan, "2030", kStream,
                                                                                    reach, ""),
                          0);
                built = trimmedTrailingBlanks(function.getName());
                if (c.ownName.empty()) return;
                FrequencyFunction own;
                ASSERT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(own, c.ownAt.plan, c.ownAt.year,
                                                                                    kStream, c.ownAt.reach, ""),
                          0);
                ASSERT_EQ(own.setName(c.ownName), 0);
                ASSERT_EQ(study.mp_theFreqFuncAssignedManager->saveAssignedByNames(own, c.ownAt.plan, c.ownAt.year,
                                                                                    kStream, c.ownAt.reach),
                          0);
            });
            assignFrequency(built, at);
        }, plan == "Without" ? "Levee" : plan);
    };

    const std::string first = testsupport::readAll(firstStudyFile());
    const std::string changed = everyReplaced(first, kLowerRowFrom, kLowerRowTo);
    ASSERT_NE(changed, first);
    const std::size_t profilesFrom = changed.find("WSP_Name\tDescription");
    const std::string profiles = changed.substr(profilesFrom, changed.find("WSP_Name\tPlan") - profilesFrom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entered right: the new names from the start, in the text's name fields.
        std::string right = changed;
        if (c.change == RenameReach)
            right = everyReplaced(everyReplaced(right, "\t" + c.from + "\t", "\t" + c.to + "\t"), "\n" + c.from + "\t",
                                  "\n" + c.to + "\t");
        if (c.change == RenamePlan)
            right = everyReplaced(everyReplaced(right, "\t" + c.from + "\t", "\t" + c.to + "\t"), "\n" + c.from + "\t",
                                  "\n" + c.to + "\t");
        Key at = c.at;
        const std::string plan = c.change == RenamePlan ? c.to : c.builtFor;
        if (c.change == RenameReach && at.reach == c.from) at.reach = c.to;
        log.clear();
        builtAndShared(std::string("right ") + c.what, right, c.codesRight, plan,
                       c.change == RenameReach ? c.to : std::string("Lower"), at, c);
        if (HasFatalFailure()) return;
        followTabout();
        if (HasFatalFailure()) return;
        const std::map<std::string, std::string> entered = resultReports(m_dir / kStudy);
        ASSERT_GE(entered.size(), 5u);

        // The study computed with the old names, then the change as the window program stores it,
        // or as the user edits nameCodes.txt, then the profile set stored again.
        log.clear();
        builtAndShared("old names " + c.builtFor + " shared at " + c.at.plan + " " + c.at.reach + " " + c.ownName,
                       first, codes, c.builtFor, "Lower", c.at, c);
        if (HasFatalFailure()) return;
        if (c.change == EditCodes) {
            testsupport::writeFile(m_dir / "nameCodes.txt", everyReplaced(codes, c.from, c.to));
        } else {
            withOpenStudy(m_study, [&](Study& study) {
                if (c.change == RenameReach) {
                    DamageReach reach;
                    ASSERT_EQ(study.mp_damageReachList->readByName(c.from, reach), 0);
                    ASSERT_EQ(reach.setName(c.to), 0);
                    ASSERT_EQ(study.mp_damageReachList->replace(reach), 0);
                } else {
                    int recordNo = -1;
                    ASSERT_EQ(study.mp_planList->findRecordByName(c.from, recordNo), 0);
                    Plan renamed;
                    ASSERT_EQ(study.mp_planList->readObjectAt(recordNo, renamed), 0);
                    ASSERT_EQ(renamed.setName(c.to), 0);
                    ASSERT_EQ(study.mp_planList->replaceObjectAt(recordNo, renamed), 0);
                }
            });
            // Renamed alone, nothing is out of date.
            ASSERT_EQ(program({"tabout", m_study}), 0) << log;
        }
        ASSERT_EQ(import(profiles), 0) << printed;

        log.clear();
        m_written.clear();
        std::string road;
        // Each road followed to its end, whatever an earlier step ended with.
        if (c.wspgetFirst) {
            EXPECT_EQ(followActing({"wspget", m_study, c.builtFor, "2030"}, c.ownCode, c.anotherCode, road), 0)
                << road << log;
        }
        if (!c.firstRun.empty()) {
            std::vector<std::string> command = c.firstRun;
            command.insert(command.begin() + 1, m_study);
            EXPECT_EQ(followActing(command, c.ownCode, c.anotherCode, road), 0) << road << log;
        }
        EXPECT_EQ(followActing({"tabout", m_study}, c.ownCode, c.anotherCode, road), 0) << road << log;
        // No loop: the road ends within a bound of the commands a user runs.
        std::size_t commands = 0;
        for (std::size_t line = 0; line < road.size(); line = road.find('\n', line) + 1) commands += road[line] != '(';
        EXPECT_LE(commands, 30u) << road;
        EXPECT_NE(log.find(c.told), std::string::npos) << log;
        if (!c.neverAssigned.empty()) {
            EXPECT_EQ(log.find("assign \"" + c.neverAssigned + "\""), std::string::npos) << log;
        }
        EXPECT_EQ(log.find("nothing to assign again"), std::string::npos) << log;
        EXPECT_EQ(log.find("wspget cannot build"), std::string::npos) << log;
        // A line for a missing code does not ask to assign the old function again.
        const std::string missing = lineHolding(log, " has no code for ");
        EXPECT_EQ(missing.find("to assign it again, assign \""), std::string::npos) << missing;
        EXPECT_EQ(reportsDiffering(resultReports(m_dir / kStudy), entered), std::vector<std::string>{})
            << road << log;
    }
}

}  // namespace
