// A damage reach stored with other stations, bank or name, added or deleted, and a structure
// stored, on the demo study computed at every plan and year. The stage-damage engine counts a
// structure in the first reach of its stream, in the stream's name order, whose bank and stations
// hold it, or in the reach it names (SID_Rch), first or last as stagedmg's SIDREACHES tells; so such
// a store can move structures between reaches. What was computed for every reach whose structures
// change goes out of date with the store, and no other reach's does; the lines of tabout and of the
// commands it names, followed as printed, give the reports of the study entered right. The programs
// run in this process.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "ListTables.h"
#include "LookupKey.h"
#include "PlanList.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureStore.h"
#include "Study.h"
#include "TextUtil.h"
#include "YearList.h"

#include "computed_studies.h"
#include "printed_roads.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace console_test;

const char* const kStream = "Bear Creek";
const char* const kReachHeader = "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\t\n";

// The demo's record line of the reach, as it stands in the demo (its line end left out).
const std::map<std::string, std::string> kDemoReaches = {
    {"Lower", "Lower\tTown center below the bridge\tBear Creek\t0\t5000\tBoth\t2500\t"},
    {"Middle", "Middle\tSuburbs between the bridge and the mill\tBear Creek\t5000\t10000\tBoth\t7500\t"},
    {"Upper", "Upper\tFarmsteads above the mill\tBear Creek\t10000\t15000\tBoth\t12500\t"},
};

// A record of the reach line alone, as a user imports it.
std::string reachRecord(const std::string& line) { return kReachHeader + line + "\n"; }

// The demo's line of the reach with the text replaced in it.
std::string reachLine(const std::string& reach, const std::string& from, const std::string& to)
{
    std::string line = kDemoReaches.at(reach);
    const std::size_t at = line.find(from);
    return at == std::string::npos ? std::string() : line.replace(at, from.size(), to);
}

// The demo with the reach's line as given: the study entered so from the start. Empty when the
// demo lacks the reach's line.
std::string demoWith(const std::string& reach, const std::string& line)
{
    std::string text = testsupport::readAll(demoFile());
    const std::size_t at = text.find("\n" + kDemoReaches.at(reach));
    if (at == std::string::npos || line.empty()) return {};
    return text.replace(at + 1, kDemoReaches.at(reach).size(), line);
}

// A reach "Annex" between the demo's Middle and Upper (stations 9000 to 11000): first of the
// stream in name order, so that it takes the structures of both there. It computes with Middle's
// frequency and stage-discharge functions, assigned at every plan and year.
std::string annexRecords()
{
    std::string text = std::string(kReachHeader) + "Annex\tAcross the mill\tBear Creek\t9000\t11000\tBoth\t10000\t\n\n";
    for (const char* plan : {"Without", "Levee"})
        for (const char* year : {"2025", "2075"}) {
            text += "Freq_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tYrs\t\tFFtype\t\tDataType\t\tUncertType\t\t"
                    "ProbMatHi\t\tDesc\t\t\nMiddle " +
                    std::string(year) + "\t\t" + plan + "\t\t" + year + "\t\tBear Creek\t\tAnnex\t\tASSIGN\t\t\n\n";
            text += "Rate_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tErrType\t\tstageBase\t\tbaseSd\t\tbaseSdl\t\t"
                    "baseLo\t\tbaseHi\t\tDesc\t\t\nMiddle rating\t\t" +
                    std::string(plan) + "\t\t" + year + "\t\tBear Creek\t\tAnnex\t\tASSIGN\t\t\n\n";
        }
    return text;
}

class ReachStructureMarks;

// A study as a user enters it: the keyword text imported into a new study, the steps a user then
// takes (none: nothing more), and every plan and year computed, the plan named (if any) with
// stagedmg's SIDREACHES 1 (the reaches structures name first), the others with the defaults.
struct Entered {
    std::string text;
    std::string steps{};  // names the steps, for the suite's copies
    std::function<void(ReachStructureMarks&)> take = nullptr;
    std::string namedReachesFirst{};
};

class ReachStructureMarks : public ComputedStudies {
public:
    template <class F>
    void withStudy(F use)
    {
        withOpenStudy(m_study, use);
    }

    // The study entered so, computed with the plan it names taking named reaches first.
    void computed(const Entered& entered)
    {
        computedStudy(entered.text, entered.steps, entered.take ? std::function<void()>([&] { entered.take(*this); })
                                                                : std::function<void()>(),
                      entered.namedReachesFirst);
    }
    void computed(const std::string& text) { computed(Entered{text}); }

    // The results of the study entered right, then the callable's steps, and the reports tabout
    // writes of them.
    std::map<std::string, std::string> reportsEnteredRight(const Entered& entered,
                                                           const std::function<void()>& then = [] {})
    {
        computed(entered);
        if (HasFatalFailure()) return {};
        then();
        if (HasFatalFailure()) return {};
        EXPECT_EQ(program({"tabout", m_study}), 0) << printed;
        return resultReports(m_study);
    }
    std::map<std::string, std::string> reportsEnteredRight(const std::string& text,
                                                           const std::function<void()>& then = [] {})
    {
        return reportsEnteredRight(Entered{text}, then);
    }

    // tabout, and the commands its lines and theirs name, followed as printed until tabout ends 0;
    // then the reports that differ from those given.
    std::vector<std::string> followedReportsDiffering(const std::map<std::string, std::string>& right,
                                                      std::string& road)
    {
        EXPECT_EQ(followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed,
                                m_study, {"tabout", m_study}, road),
                  0)
            << road << printed;
        return reportsDiffering(resultReports(m_study), right);
    }

    // How each reach of the stream stands: "marked" when every stage-damage function at it and
    // every expected and equivalent annual damage computed there is marked out of date, "current"
    // when none is, else the first of each kind found.
    std::map<std::string, std::string> reachStates()
    {
        std::map<std::string, std::string> states;
        withStudy([&](Study& study) {
            AggDamgFuncAssignManager& functions = *study.mp_theAggDamageAssignedManager;
            EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
            EquivalentResultsStorage* equivalents = results.getEquivalentResults();
            const int streamId = study.mp_streamList->findIdByName(kStream);
            std::map<std::string, std::pair<std::string, std::string>> seen;  // first marked, first current
            const auto note = [&](const std::string& reach, bool current, const std::string& what) {
                std::string& first = current ? seen[reach].second : seen[reach].first;
                if (first.empty()) first = what;
            };
            for (int planId : listedIds(study.mp_planList.get()))
                for (int yearId : listedIds(study.mp_yearList.get()))
                    for (LookupKey key :
                         functions.getLookupManager()->keysBeginningWith(planId, yearId, streamId, -1)) {
                        key.fillNamesFromIds();
                        const std::string reach = trimmedTrailingBlanks(key.getReachName());
                        const std::string at = trimmedTrailingBlanks(key.getPlanName()) + " " +
                                               trimmedTrailingBlanks(key.getYearName());
                        AggDamgFuncAssignManager::FunctionMarks marks;
                        if (functions.readMarksAt(planId, yearId, streamId, key.getReachId(), key.getCategoryId(),
                                                  marks) == 0)
                            note(reach, marks.validity != 0,
                                 "the function at " + at + " " + trimmedTrailingBlanks(key.getCategoryName()));
                        EADResult result;
                        if (results.getResultByNames(result, key.getPlanName(), key.getYearName(), kStream,
                                                     key.getReachName(), "") == 0)
                            note(reach, result.validate() == 0, "the expected annual damage at " + at);
                        EquivalentResults equivalent;
                        if (equivalents && equivalents->readResults(planId, key.getReachId(), equivalent) == 0)
                            note(reach,
                                 !equivalents->isInvalid(planId, key.getReachId()) &&
                                     !equivalents->isOutOfDate(planId, key.getReachId()),
                                 "the equivalent annual damage of " + trimmedTrailingBlanks(key.getPlanName()));
                    }
            for (const auto& [reach, firsts] : seen)
                states[reach] = firsts.second.empty()  ? "marked"
                                : firsts.first.empty() ? "current"
                                                       : firsts.first + " marked, " + firsts.second + " current";
        });
        return states;
    }

    // Whether the expected annual damage of the plan, year and reach reads current.
    bool resultCurrent(const std::string& plan, const std::string& year, const std::string& reach)
    {
        return eadResultCurrent(m_study, plan, year, kStream, reach);
    }

    // The name of the function assigned at the key.
    std::string functionAt(const std::string& plan, const std::string& year, const std::string& reach,
                           const std::string& category)
    {
        return functionAssignedAt(m_study, plan, year, kStream, reach, category);
    }

    // The function the Without plan's first year holds at Middle, Residential (by the name the
    // study's export gives it, as a user finds it) shared at the Levee plan's key at Upper.
    void shareMiddleAtUpper()
    {
        const std::string shared =
            exportedStageDamageName(m_study, m_dir / "export.txt", {"Without", "2025", kStream, "Middle", "Residential"});
        ASSERT_NE(shared, "");
        shareAtUpper(shared);
    }
    // The function of the name assigned at the Levee plan's key at Upper, Residential by a user's
    // "SD_Name ... ASSIGN" record, and what that computes again.
    void shareAtUpper(const std::string& shared)
    {
        ASSERT_EQ(import("SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + shared +
                         "\t\tLevee\t\t2025\t\tBear Creek\t\tUpper\t\tResidential\t\tASSIGN\t\t\n"),
                  0)
            << printed;
        ASSERT_EQ(functionAt("Levee", "2025", "Upper", "Residential"), shared);
        for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                 {"eadrun", m_study, "Levee", "2025"}, {"eqadrun", m_study, "Levee"}})
            ASSERT_EQ(program(command), 0) << commandLine(command) << "\n" << printed;
    }

    // The reach deleted as the reach editor deletes it: the list filtered to the stream, the reach
    // made current, deleteCurrent (the question answered yes).
    void deleteReach(const std::string& name)
    {
        withStudy([&](Study& study) {
            DamageReachList& reaches = *study.mp_damageReachList;
            const int streamId = study.mp_streamList->findIdByName(kStream);
            ASSERT_EQ(reaches.setStreamFilter(streamId), 0);
            ASSERT_EQ(reaches.seekId(reaches.findIdByNameInStream(streamId, name)), 0);
            ASSERT_EQ(reaches.deleteCurrent(), 0);
        });
    }

    // The reach renamed as the reach editor renames it: the list filtered to the stream, the reach
    // made current, read, given the name and replaced.
    void renameReach(const std::string& name, const std::string& to)
    {
        withStudy([&](Study& study) {
            DamageReachList& reaches = *study.mp_damageReachList;
            const int streamId = study.mp_streamList->findIdByName(kStream);
            ASSERT_EQ(reaches.setStreamFilter(streamId), 0);
            ASSERT_EQ(reaches.seekId(reaches.findIdByNameInStream(streamId, name)), 0);
            DamageReach reach;
            ASSERT_EQ(reaches.readCurrent(reach), 0);
            ASSERT_EQ(reach.setName(to), 0);
            ASSERT_EQ(reaches.replace(reach), 0);
        });
    }

    // The structure stored with the structure value, as the inventory window stores it (its record
    // rewritten through the one store of a structure).
    void storeStructureValue(const std::string& name, double value)
    {
        withStudy([&](Study& study) {
            StructureList& structures = *study.mp_structureList;
            Structure structure;
            ASSERT_EQ(structures.seekName(name), 0);
            ASSERT_EQ(structures.readStructureAt(structures.currentRecordNo(), structure), 0);
            ASSERT_EQ(structure.setValue(Structure::kStructureValue, value), 0);
            const StoredStructure stored = storeStructure(structures, *study.mp_damageFunctionList, structure,
                                                          StructureStore{StructureWrite::Rewrite});
            ASSERT_EQ(stored.status, 0);
        });
    }

    // The structure deleted as the inventory window deletes it.
    void deleteStructure(const std::string& name)
    {
        withStudy([&](Study& study) {
            StructureList& structures = *study.mp_structureList;
            ASSERT_EQ(structures.seekName(name), 0);
            ASSERT_EQ(structures.deleteAt(structures.currentRecordNo()), 0);
        });
    }

};

// A store on the computed study (as entered), the state it leaves each reach in (none: not
// looked at), and the study entered right.
struct StructureRoad {
    const char* name;
    std::function<Entered()> start;
    std::function<void(ReachStructureMarks&)> store;  // the store, as a user makes it
    std::map<std::string, std::string> states;        // how it leaves the reaches
    std::function<Entered()> right;
};

// The text with the structures' lines naming the reach in their SID_Rch column.
std::string withNamedReach(std::string text, const std::vector<std::string>& structures, const std::string& reach)
{
    for (const std::string& name : structures) {
        const std::size_t at = text.find("\n" + name + "\t");
        if (at == std::string::npos) return {};
        const std::size_t end = text.find('\n', at + 1);
        std::vector<std::string> fields;
        std::string line = text.substr(at + 1, end - at - 1);
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        // SID_Rch is the 30th column of the demo's structure records.
        if (fields.size() < 30) return {};
        fields[29] = reach;
        line.clear();
        for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
        text.replace(at + 1, end - at - 1, line);
    }
    return text;
}

// The text without the structure's line.
std::string withoutStructure(std::string text, const std::string& structure)
{
    const std::size_t at = text.find("\n" + structure + "\t");
    if (at == std::string::npos) return {};
    return text.erase(at + 1, text.find('\n', at + 1) - at);
}

// The text with the text of the structure's line replaced in it.
std::string withStructureLine(std::string text, const std::string& structure, const std::string& from,
                              const std::string& to)
{
    const std::size_t at = text.find("\n" + structure + "\t");
    const std::size_t in = at == std::string::npos ? at : text.find(from, at);
    if (in == std::string::npos || in > text.find('\n', at + 1)) return {};
    return text.replace(in, from.size(), to);
}

}  // namespace

// Each store: the reaches whose structures it moves (by their stations, or by the reach they name,
// under either SIDREACHES) have every computed function and result marked, the others none; tabout's
// lines followed as printed give the reports of the study entered right. A structure stored counts
// in the reach the engine places it in. Then a function of the Without plan at a reach a store marks
// shared at the Levee plan's key at a reach it does not mark: the Levee plan's result there goes
// out of date with it.
TEST_F(ReachStructureMarks, AStoreMarksEveryReachWhoseStructuresItMovesAndTheLinesFollowedGiveTheStudyEnteredRight)
{
    const std::string demo = testsupport::readAll(demoFile());
    const std::string middleInUpper = demoWith("Middle", reachLine("Middle", "\t10000\t", "\t10500\t"));
    const std::string middleInUpperRight =
        demoWith("Middle", reachLine("Middle", "\t10000\tBoth\t", "\t10500\tRight\t"));
    const std::string lowerInMiddle = demoWith("Lower", reachLine("Lower", "\t5000\t", "\t5500\t"));
    const std::string withAnnex = demo + "\n" + annexRecords();
    // A structure just below Annex's middle, which Middle holds too.
    const std::string withAnnexAndB999 =
        withAnnex + "\nStruc_Name\tStruc_Desc\tCat_Name\tStream_Name\tOcc_Name\tStation\tBank\tStruc_Val\t1F_Stage\t\n"
                    "B999\tMill house\tResidential\tBear Creek\tRES1\t9999\tRight\t150\t110.5\t\n";
    // A structure at the station where Middle ends and Upper begins.
    const std::string withB998 =
        demo + "\nStruc_Name\tStruc_Desc\tCat_Name\tStream_Name\tOcc_Name\tStation\tBank\tStruc_Val\t1F_Stage\t\n"
               "B998\tMill house\tResidential\tBear Creek\tRES1\t10000\tLeft\t150\t110.5\t\n";
    // Five houses of Lower that name Upper.
    const std::string naming = withNamedReach(demo, {"B011", "B012", "B013", "B014", "B015"}, "Upper");
    const auto importing = [](const std::string& records) {
        return [records](ReachStructureMarks& t) {
            ASSERT_FALSE(records.empty());
            ASSERT_EQ(t.import(records), 0) << t.printed;
        };
    };
    const auto renaming = [](const std::string& name, const std::string& to) {
        return [name, to](ReachStructureMarks& t) { t.renameReach(name, to); };
    };
    const auto deleting = [](const std::string& name) {
        return [name](ReachStructureMarks& t) { t.deleteReach(name); };
    };
    const auto entered = [](const std::string& text) { return [text] { return Entered{text}; }; };
    const std::map<std::string, std::string> lowerCurrent = {
        {"Lower", "current"}, {"Middle", "marked"}, {"Upper", "marked"}};
    const StructureRoad roads[] = {
        {"Middle's end moved into Upper", entered(demo),
         importing(reachRecord(reachLine("Middle", "\t10000\t", "\t10500\t"))), lowerCurrent, entered(middleInUpper)},
        {"and back", entered(middleInUpper), importing(reachRecord(kDemoReaches.at("Middle"))), lowerCurrent,
         entered(demo)},
        {"Middle's bank made the right one", entered(middleInUpper),
         importing(reachRecord(reachLine("Middle", "\t10000\tBoth\t", "\t10500\tRight\t"))), lowerCurrent,
         entered(middleInUpperRight)},
        {"Lower's end moved into Middle", entered(demo),
         importing(reachRecord(reachLine("Lower", "\t5000\t", "\t5500\t"))),
         {{"Lower", "marked"}, {"Middle", "marked"}, {"Upper", "current"}}, entered(lowerInMiddle)},
        {"a reach added first in the stream's order over Middle and Upper", entered(demo), importing(annexRecords()),
         {{"Lower", "current"}, {"Middle", "marked"}, {"Upper", "marked"}}, entered(withAnnex)},
        {"that reach deleted", entered(withAnnex), deleting("Annex"),
         {{"Lower", "current"}, {"Middle", "marked"}, {"Upper", "marked"}}, entered(demo)},
        {"Upper renamed to come first in the stream's order, over Middle's end", entered(middleInUpper),
         renaming("Upper", "AUpper"), {{"AUpper", "marked"}, {"Lower", "current"}, {"Middle", "marked"}},
         [&] { return Entered{middleInUpper, "Upper renamed AUpper", renaming("Upper", "AUpper")}; }},
        {"Upper renamed keeping its place in the stream's order", entered(middleInUpper), renaming("Upper", "Upland"),
         {{"Lower", "current"}, {"Middle", "current"}, {"Upland", "current"}},
         [&] { return Entered{middleInUpper, "Upper renamed Upland", renaming("Upper", "Upland")}; }},
        {"Annex renamed to come last in the stream's order", entered(withAnnexAndB999), renaming("Annex", "Zannex"),
         {{"Lower", "current"}, {"Middle", "marked"}, {"Upper", "marked"}, {"Zannex", "marked"}},
         [&] { return Entered{withAnnexAndB999, "Annex renamed Zannex", renaming("Annex", "Zannex")}; }},
        {"Upper deleted, which houses of Lower name, the Levee plan computed taking named reaches first",
         [&] { return Entered{naming, "", nullptr, "Levee"}; }, deleting("Upper"),
         {{"Lower", "marked"}, {"Middle", "current"}},
         [&] { return Entered{naming, "Upper deleted", deleting("Upper"), "Levee"}; }},
        {"Lower deleted, whose houses name Upper, every plan computed taking named reaches last", entered(naming),
         deleting("Lower"), {{"Middle", "current"}, {"Upper", "marked"}},
         [&] { return Entered{naming, "Lower deleted", deleting("Lower")}; }},
        {"a structure of Annex stored with another value in the inventory", entered(withAnnex),
         [](ReachStructureMarks& t) { t.storeStructureValue("B066", 210); }, {},
         entered(withStructureLine(withAnnex, "B066", "\t1985\t105\t", "\t1985\t210\t"))},
        {"that structure deleted in the inventory", entered(withAnnex),
         [](ReachStructureMarks& t) { t.deleteStructure("B066"); }, {}, entered(withoutStructure(withAnnex, "B066"))},
        {"a structure at the end Middle shares with Upper, renamed to come first, deleted in the inventory",
         [&] { return Entered{withB998, "Upper renamed Kupper", renaming("Upper", "Kupper")}; },
         [](ReachStructureMarks& t) { t.deleteStructure("B998"); }, {},
         [&] { return Entered{demo, "Upper renamed Kupper", renaming("Upper", "Kupper")}; }},
    };
    for (const StructureRoad& c : roads) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> right = reportsEnteredRight(c.right());
        if (HasFatalFailure()) return;
        computed(c.start());
        if (HasFatalFailure()) return;
        c.store(*this);
        if (HasFatalFailure()) return;
        if (!c.states.empty()) {
            EXPECT_EQ(reachStates(), c.states);
        }
        std::string road;
        EXPECT_EQ(followedReportsDiffering(right, road), std::vector<std::string>{}) << road;
    }

    SCOPED_TRACE("Lower's end moved into Middle, Middle's function shared at the Levee plan's key at Upper");
    const std::map<std::string, std::string> right =
        reportsEnteredRight(lowerInMiddle, [this] { shareMiddleAtUpper(); });
    if (HasFatalFailure()) return;
    computed(demo);
    if (HasFatalFailure()) return;
    shareMiddleAtUpper();
    if (HasFatalFailure()) return;
    ASSERT_EQ(import(reachRecord(reachLine("Lower", "\t5000\t", "\t5500\t"))), 0) << printed;
    const std::map<std::string, std::string> states = reachStates();
    EXPECT_EQ(states.at("Lower"), "marked");
    EXPECT_EQ(states.at("Middle"), "marked");
    EXPECT_FALSE(resultCurrent("Levee", "2025", "Upper"));
    EXPECT_TRUE(resultCurrent("Without", "2025", "Upper"));
    EXPECT_TRUE(resultCurrent("Levee", "2075", "Upper"));
    // The lines followed; the share, which the Levee plan's run replaces, made again as its line
    // says, by the name the step followed as printed gives; the lines followed again.
    std::string road;
    log.clear();
    static_cast<void>(followedReportsDiffering(right, road));
    const std::string replaced = lastLineBeginning(log, "Replaced the stage-damage function \"");
    ASSERT_NE(replaced.find(" of plan Levee, year 2025, reach Upper, category Residential, which the engine computed "
                            "for plan Without, year 2025, reach Middle, category Residential"),
              std::string::npos)
        << log;
    road += "the share assigned again\n";
    const std::string named = followShareAgain(
        replaced, m_study, [this](const std::vector<std::string>& next) { return program(next); }, log);
    ASSERT_NE(named, "") << log;
    shareAtUpper(named);
    if (HasFatalFailure()) return;
    EXPECT_EQ(followedReportsDiffering(right, road), std::vector<std::string>{}) << road;
}
