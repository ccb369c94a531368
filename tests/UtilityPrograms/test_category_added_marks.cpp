// A damage category added to the demo study computed at every plan and year: the stage-damage
// engine gives every category a function at every reach it has stages for and the expected annual
// damage a value of every category, so each result computed before the category was stored holds
// none of it. However the category comes in (econload's category records, the category editor's
// store of a new record, the structure inventory import's records) every result goes out of date
// with the store; every figure tabout then shows current reads as in a copy of the study computed
// again from scratch, and the lines of tabout and of the commands it names, followed as printed,
// end at the reports of the study entered right from the start. A store that takes the study past
// the twenty categories the computations take is made and told, and the refusals it leads to name
// the way on. The programs run in this process.

#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "ListTables.h"
#include "LookupKey.h"
#include "PlanList.h"
#include "SidImport.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureStore.h"
#include "NextSteps.h"
#include "Study.h"
#include "TextUtil.h"
#include "YearList.h"

#include "computed_studies.h"
#include "dbf_records.h"
#include "fixed_columns.h"
#include "printed_roads.h"
#include "refused_writes.h"
#include "sid_import_runs.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace console_test;
using testsupport::Columns;
using Reports = std::map<std::string, std::string>;

const char* const kFarmCategory = "Cat_Name\tCat_Description\tCost_Factor\nFarm\tFarm buildings\t1\n";

// The occupancy type FARM1 of the category Farm: the demo's RES1 (its depth-damage rows and its
// "Struct" row) under that name.
std::string farmType()
{
    std::string text = "Occ_Name\tOcc_Description\tCat_Name\tParameter\tStart_Data\t\n";
    bool first = true;
    for (const std::string& line : linesStarting(testsupport::readAll(demoFile()), "RES1\t")) {
        std::vector<std::string> fields = fieldsOf(line);
        fields[0] = "FARM1";
        if (first) {
            fields[1] = "Barn";
            fields[2] = "Farm";
            first = false;
        }
        text += tabJoined(fields) + "\n";
    }
    return text;
}

// The structure F001 of Farm in Lower: the demo's B001 with another name, category, type, station,
// bank and value. Empty where the demo lacks B001.
std::string farmStructure()
{
    const std::string demo = testsupport::readAll(demoFile());
    const std::vector<std::string> heading = linesStarting(demo, "Struc_Name\t");
    const std::vector<std::string> b001 = linesStarting(demo, "B001\t");
    if (heading.size() != 1 || b001.size() != 1) return {};
    std::vector<std::string> fields = fieldsOf(b001.front());
    fields[0] = "F001";
    fields[1] = "Barn 1";
    fields[3] = "Farm";
    fields[5] = "FARM1";
    fields[6] = "3000";
    fields[7] = "Left";
    fields[9] = "500";
    return heading.front() + "\n" + tabJoined(fields) + "\n";
}

std::string farmRecords() { return std::string(kFarmCategory) + "\n" + farmType() + "\n" + farmStructure(); }

// A structure inventory file of one barn of Farm at station 3000 in Lower, of an occupancy type of
// Farm with its three depth-damage functions; the category given by a "DC" record of its own, or
// (without it) only named by the type and the structure.
std::string barnInventory(bool categoryRecord)
{
    std::string text = categoryRecord ? Columns("DC").put(9, "Farm").put(33, "Farm buildings").line() : std::string();
    text += Columns("OC").put(9, "SIDBARN").put(25, "Farm").put(33, "S01").put(41, "C01").put(49, "O01").line();
    for (const char* code : {"S01", "C01", "O01"})
        text += Columns("DF").put(6, code).put(16, "5").line() +
                Columns("DP").put(3, "-1").put(9, "0").put(17, "2").put(25, "4").put(33, "8").line() +
                Columns("PC").put(3, "0").put(9, "10").put(17, "30").put(25, "45").put(33, "60").line();
    text += Columns("SL").put(3, "Lower").put(9, "F001").put(43, "100.5").line();
    text += Columns("SD").put(9, "F001").put(17, "Farm").put(25, "S01").put(28, "500").put(33, "C01").put(36, "-50")
                .put(41, "O01").put(49, "Barn 1").line();
    text += Columns("SO").put(65, "3000.0").line();
    return text;
}

class CategoryAddedMarks : public SidImportRuns {
public:
    int run(const std::vector<std::string>& command)
    {
        const int rc = program(command);
        EXPECT_EQ(rc, 0) << commandLine(command) << "\n" << printed;
        return rc;
    }
    void imported(const std::string& records) { ASSERT_EQ(import(records), 0) << printed; }

    // The structure inventory file imported into the study's stream, as Economics > Import
    // Structure Inventory runs it (it must end 0).
    void importedInventory(const std::string& text) { EXPECT_EQ(importInventory(m_study, text), 0) << importOutput; }

    // Farm stored as the category editor stores a new record: Insert adds the blank new record, Add
    // takes it out and appends the category typed.
    void storeFarmAsTheEditorDoes()
    {
        withOpenStudy(m_study, [](Study& study) {
            DamageCategoryList& categories = *study.mp_damageCategoryList;
            ASSERT_EQ(categories.addBlankRecord(), 0);
            ASSERT_EQ(categories.deleteNewRecord(), 0);
            DamageCategory farm;
            ASSERT_EQ(farm.setName("Farm"), 0);
            ASSERT_EQ(farm.setDescription("Farm buildings"), 0);
            ASSERT_EQ(farm.setPriceFactor(1.0), 0);
            static_cast<void>(farm.setShortName("Farm", -1));
            farm.setNewRecord(0);
            ASSERT_EQ(categories.append(farm), 0);
        });
    }

    // F001 stored as the inventory window stores a new structure: B001 shown, its fields typed over.
    void storeF001AsTheInventoryDoes()
    {
        withOpenStudy(m_study, [](Study& study) {
            StructureList& structures = *study.mp_structureList;
            Structure structure;
            ASSERT_EQ(structures.seekName("B001"), 0);
            ASSERT_EQ(structures.readStructureAt(structures.currentRecordNo(), structure), 0);
            structure.setId(-1);
            ASSERT_EQ(structure.setName("F001"), 0);
            ASSERT_EQ(structure.setDescription("Barn 1"), 0);
            ASSERT_EQ(structure.setCategoryByName("Farm"), 0);
            ASSERT_EQ(structure.setOccupancyTypeByName("FARM1"), 0);
            ASSERT_EQ(structure.setStation(3000), 0);
            ASSERT_EQ(structure.setBank(0), 0);
            ASSERT_EQ(structure.setValue(Structure::kStructureValue, 500), 0);
            const StoredStructure stored = storeStructure(structures, *study.mp_damageFunctionList, structure,
                                                          StructureStore{StructureWrite::Append});
            ASSERT_EQ(stored.status, 0);
        });
    }

    // The reports tabout writes of the demo entered with the steps taken before its computation.
    Reports reportsEnteredRight(const std::string& steps, const std::function<void()>& take)
    {
        computedStudy(testsupport::readAll(demoFile()), steps, take);
        if (HasFatalFailure()) return {};
        EXPECT_EQ(program({"tabout", m_study}), 0) << printed;
        return resultReports(m_study);
    }

    // Every stored expected and equivalent annual damage result that reads current.
    std::vector<std::string> currentResults()
    {
        std::vector<std::string> current;
        withOpenStudy(m_study, [&](Study& study) {
            EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
            EquivalentResultsStorage& equivalents = *results.getEquivalentResults();
            for (int planId : listedIds(study.mp_planList.get()))
                for (int yearId : listedIds(study.mp_yearList.get()))
                    for (LookupKey key : results.getLookupManager()->keysBeginningWith(planId, yearId, -1, -1)) {
                        key.fillNamesFromIds();
                        const std::string name = trimmedTrailingBlanks(key.getPlanName()) + " " +
                                                 trimmedTrailingBlanks(key.getYearName()) + " " +
                                                 trimmedTrailingBlanks(key.getReachName());
                        EADResult result;
                        if (results.getResultByNames(result, key.getPlanName(), key.getYearName(),
                                                     key.getStreamName(), key.getReachName(), "") == 0 &&
                            result.validate() == 0)
                            current.push_back(name);
                        if (yearId == listedIds(study.mp_yearList.get()).front() &&
                            equivalents.seekPlanReach(planId, key.getReachId()) == 0 &&
                            !equivalents.isInvalid(planId, key.getReachId()) &&
                            !equivalents.isOutOfDate(planId, key.getReachId()))
                            current.push_back("equivalent " + trimmedTrailingBlanks(key.getPlanName()) + " " +
                                              trimmedTrailingBlanks(key.getReachName()));
                    }
        });
        return current;
    }
};

// The stores that add Farm to the computed demo, as a user makes them, and the study entered right:
// the demo with the same records (named by its steps) before it was computed.
struct CategoryRoad {
    const char* name;
    std::function<void(CategoryAddedMarks&)> store;
    std::string enteredSteps;
    std::function<void(CategoryAddedMarks&)> entered;
};

}  // namespace

// Each road: tabout, right after the stores, names computations; no figure it shows current
// differs from the copy computed again from scratch; its lines and those of the commands it names,
// followed as printed, give the reports of the study entered right.
TEST_F(CategoryAddedMarks, EveryFigureShownCurrentAfterTheCategoryIsStoredIsTheStudyComputedAgainAndTheLinesLeadThere)
{
    ASSERT_FALSE(farmStructure().empty());
    const auto withFarm = [](CategoryAddedMarks& t) { t.imported(farmRecords()); };
    const CategoryRoad roads[] = {
        {"econload of the category, its type and a structure of it", withFarm, "Farm", withFarm},
        {"econload of the category alone, then eqadrun of the Levee plan",
         [](CategoryAddedMarks& t) {
             t.imported(kFarmCategory);
             // The plan's results are out of date: eqadrun says so and names eadrun, computing nothing.
             const int rc = t.program({"eqadrun", t.m_study, "Levee"});
             EXPECT_NE(rc, 0) << t.printed;
             EXPECT_NE(rc, 6) << t.printed;
             EXPECT_NE(testsupport::printedCommand(t.printed, "eadrun", t.m_study), std::vector<std::string>{})
                 << t.printed;
         },
         "Farm alone", [](CategoryAddedMarks& t) { t.imported(kFarmCategory); }},
        {"econload of the category and its type, Without 2025 computed again, then the structure",
         [](CategoryAddedMarks& t) {
             t.imported(std::string(kFarmCategory) + "\n" + farmType());
             if (t.run({"stagedmg", t.m_study, "Without", "2025"}) != 0) return;
             if (t.run({"eadrun", t.m_study, "Without", "2025"}) != 0) return;
             t.imported(farmStructure());
         },
         "Farm", withFarm},
        {"the category editor's store of a new record, then its type and the structure by econload",
         [](CategoryAddedMarks& t) {
             t.storeFarmAsTheEditorDoes();
             if (!t.HasFatalFailure()) t.imported(farmType() + "\n" + farmStructure());
         },
         "Farm", withFarm},
        {"econload of the category and its type, then the structure inventory window's store",
         [](CategoryAddedMarks& t) {
             t.imported(std::string(kFarmCategory) + "\n" + farmType());
             if (!t.HasFatalFailure()) t.storeF001AsTheInventoryDoes();
         },
         "Farm", withFarm},
        {"the structure inventory import of a file whose category record is new",
         [](CategoryAddedMarks& t) { t.importedInventory(barnInventory(true)); }, "barn with its category record",
         [](CategoryAddedMarks& t) { t.importedInventory(barnInventory(true)); }},
        {"the structure inventory import of a file whose structure names a new category",
         [](CategoryAddedMarks& t) { t.importedInventory(barnInventory(false)); }, "barn naming its category",
         [](CategoryAddedMarks& t) { t.importedInventory(barnInventory(false)); }},
    };
    for (const CategoryRoad& road : roads) {
        SCOPED_TRACE(road.name);
        log.clear();
        const Reports right = reportsEnteredRight(road.enteredSteps, [&] { road.entered(*this); });
        if (HasFatalFailure()) return;
        computedStudy(testsupport::readAll(demoFile()));
        if (HasFatalFailure()) return;
        road.store(*this);
        if (HasFatalFailure()) return;
        expectShownCurrentRightAndLinesLeadThere();
        if (HasFatalFailure()) return;
        EXPECT_EQ(reportsDiffering(resultReports(m_study), right), std::vector<std::string>{}) << log;
    }
}

// Stores that add no category mark nothing: the demo's own category stored again as it stands, the
// category editor's blank new record (Insert) added and taken out again, a blank record given to
// the list's store of a new category, and a category's description changed.
TEST_F(CategoryAddedMarks, AStoreThatAddsNoCategoryMarksNothing)
{
    const struct {
        const char* name;
        std::function<void(CategoryAddedMarks&)> store;
    } stores[] = {
        {"econload of the demo's line of Public",
         [](CategoryAddedMarks& t) {
             t.imported("Cat_Name\tCat_Description\tCost_Factor\nPublic\tSchools, fire station, town hall\t1\n");
         }},
        {"the category editor's blank new record, added and taken out",
         [](CategoryAddedMarks& t) {
             withOpenStudy(t.m_study, [](Study& study) {
                 ASSERT_EQ(study.mp_damageCategoryList->addBlankRecord(), 0);
                 ASSERT_EQ(study.mp_damageCategoryList->deleteNewRecord(), 0);
             });
         }},
        {"a blank new record given to the list's own store, and taken out",
         [](CategoryAddedMarks& t) {
             withOpenStudy(t.m_study, [](Study& study) {
                 DamageCategory blank;
                 ASSERT_EQ(blank.setName(" "), 0);
                 blank.setId(0);
                 blank.setNewRecord(1);
                 ASSERT_EQ(study.mp_damageCategoryList->append(blank), 0);
                 ASSERT_EQ(study.mp_damageCategoryList->deleteNewRecord(), 0);
             });
         }},
        {"Public's description changed in the category editor",
         [](CategoryAddedMarks& t) {
             withOpenStudy(t.m_study, [](Study& study) {
                 DamageCategoryList& categories = *study.mp_damageCategoryList;
                 DamageCategory pub;
                 ASSERT_EQ(categories.readByName("Public", pub), 0);
                 ASSERT_EQ(pub.setDescription("Schools and halls"), 0);
                 ASSERT_EQ(categories.replace(pub), 0);
             });
         }},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.name);
        computedStudy(testsupport::readAll(demoFile()));
        if (HasFatalFailure()) return;
        const std::vector<std::string> before = currentResults();
        // The demo's 12 results and 6 equivalent ones.
        EXPECT_EQ(before.size(), 18u);
        store.store(*this);
        if (HasFatalFailure()) return;
        EXPECT_EQ(currentResults(), before);
        EXPECT_EQ(program({"tabout", m_study}), 0) << printed;
    }
}

// The new category stored with each write refused in turn: a store told refused holds the
// category nowhere, in the open study's list or on disk, and every table but the results' flags reads
// as before (all of them when the first mark is refused); a store that holds it marked every
// result first.
TEST_F(CategoryAddedMarks, AStoreRefusedAtAnyWriteChangesNothingButMarksAndAStoreMadeMarkedEveryResult)
{
    computedStudy(testsupport::readAll(demoFile()));
    if (HasFatalFailure()) return;
    const fs::path kept = m_dir / "kept" / "BearCreek";
    replaceStudy(m_study, kept);
    const auto tables = [this] {
        std::map<std::string, std::vector<testsupport::DbfRecord>> records;
        for (const fs::directory_entry& file : fs::directory_iterator(m_study))
            if (file.path().extension() == ".dbf")
                records[file.path().filename().string()] = testsupport::tableRecords(file.path());
        return records;
    };
    // The study opened and closed without a store.
    withOpenStudy(m_study, [](Study&) {});
    const auto before = tables();
    const std::set<std::string> resultTables = {"EadData.dbf", "EquivBen.dbf"};
    const std::set<std::string> flags = {"FL_VALID", "FL_OUTDATD", "VALIDITY"};
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " refused");
        replaceStudy(kept, m_study);
        int code = 0;
        bool reached = false;
        // What the open study's list holds after the store, read before it closes.
        int heldInMemory = -1;
        int countInMemory = -1;
        int countBefore = -1;
        withOpenStudy(m_study, [&](Study& study) {
            DamageCategoryList& categories = *study.mp_damageCategoryList;
            countBefore = categories.getRecordCount();
            DamageCategory farm;
            ASSERT_EQ(farm.setName("Farm"), 0);
            ASSERT_EQ(farm.setPriceFactor(1.0), 0);
            {
                const testsupport::RefusedEngineWrite refused(n);
                code = categories.append(farm);
                reached = refused.reached();
            }
            heldInMemory = categories.findIdByName("Farm");
            countInMemory = categories.getRecordCount();
        });
        bool held = false;
        withOpenStudy(m_study, [&](Study& study) { held = study.mp_damageCategoryList->findIdByName("Farm") > 0; });
        if (code != 0) {
            EXPECT_FALSE(held);
            EXPECT_EQ(heldInMemory, -1);
            EXPECT_EQ(countInMemory, countBefore);
            const auto after = tables();
            for (const auto& [table, records] : before) {
                SCOPED_TRACE(table);
                const bool flagsMayDiffer = n > 1 && resultTables.count(table) != 0;
                EXPECT_EQ(testsupport::recordsDiffering(after.at(table), records,
                                                        flagsMayDiffer ? flags : std::set<std::string>{}),
                          std::vector<std::string>{});
            }
        } else {
            EXPECT_TRUE(held);
            EXPECT_EQ(currentResults(), std::vector<std::string>{});
        }
        if (!reached) break;
    }
    // The demo's 12 results and 6 equivalent ones take a mark each before the category's record.
    EXPECT_GT(n, 18);
}

namespace {

// The lines of the text, the empty ones left out.
std::vector<std::string> filledLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// How many categories a limit line asks to delete: its words after "delete " ("one of them",
// "2 of them"); 0 where it names none.
int categoriesToDelete(const std::string& line)
{
    const std::size_t at = line.find("delete ");
    if (at == std::string::npos) return 0;
    const std::string count = line.substr(at + 7, line.find(' ', at + 7) - at - 7);
    if (count == "one") return 1;
    return std::atoi(count.c_str());
}

}  // namespace

// Stores that take the computed demo past the twenty damage categories its computations take, as a
// user makes them: each is stored and told with the study's count, the limit and where a category
// is deleted (econload still ends 0), every result goes out of date, and the lines followed from
// tabout end where stagedmg refuses the study (as it refuses a copy that holds them before anything
// is computed again), naming the same count, limit and way on. That way taken (the categories it
// names deleted in the category list, as Economics > Damage Categories deletes them), the lines
// followed from tabout end at reports computed whole.
TEST_F(CategoryAddedMarks, AStorePastTwentyCategoriesIsToldAndTheRefusalItLeadsToNamesTheWayOn)
{
    const std::string heading = "Cat_Name\tCat_Description\tCost_Factor\n";
    std::string seventeen = heading, eighteen = heading, nineteen;
    for (int i = 4; i <= 20; ++i) seventeen += "Extra " + std::to_string(i) + "\tA category without structures\t1\n";
    for (int i = 1; i <= 19; ++i) {
        const std::string name = (i < 10 ? "K0" : "K") + std::to_string(i);
        if (i <= 18) eighteen += name + "\tk\t1\n";
        nineteen += Columns("DC").put(9, name).put(33, "k").line();
    }
    const struct {
        const char* name;
        std::string addedToTheDemo;  // the records of the computed study beside the demo's
        // The store; it answers the text that tells it: what econload printed, or the import's output file.
        std::function<std::string(CategoryAddedMarks&)> store;
        int count;             // the study's categories after the store
        bool consoleWords;     // the store tells it in the console's words, as stagedmg does
        std::vector<std::string> deleted;  // the categories the way on is taken with
    } roads[] = {
        {"econload of a twenty-first category on the demo of twenty", seventeen,
         [](CategoryAddedMarks& t) {
             t.imported(kFarmCategory);
             return t.printed;
         },
         21, true, {"Farm"}},
        {"econload of eighteen categories on the demo of three", "",
         [&](CategoryAddedMarks& t) {
             t.imported(eighteen);
             return t.printed;
         },
         21, true, {"K18"}},
        {"the structure inventory import of nineteen category records on the demo of three", "",
         [&](CategoryAddedMarks& t) {
             t.importedInventory(nineteen);
             return testsupport::readAll(fs::path(t.m_study) / SidImport::kDefaultOutputName);
         },
         22, false, {"K19", "K18"}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        log.clear();
        const std::string added = road.addedToTheDemo.empty() ? std::string() : "\n" + road.addedToTheDemo;
        computedStudy(testsupport::readAll(demoFile()) + added);
        if (HasFatalFailure()) return;
        const std::vector<std::string> told = filledLines(road.store(*this));
        if (HasFatalFailure()) return;
        // The store's own last line.
        ASSERT_FALSE(told.empty());
        const std::string stored = told.back();
        const std::string count = std::to_string(road.count) + " damage categories";
        EXPECT_NE(stored.find("The study has " + count), std::string::npos) << stored;
        EXPECT_NE(stored.find("at most 20"), std::string::npos) << stored;
        EXPECT_NE(stored.find("Economics > Damage Categories"), std::string::npos) << stored;
        EXPECT_EQ(categoriesToDelete(stored), road.count - 20) << stored;
        EXPECT_EQ(currentResults(), std::vector<std::string>{});

        const fs::path copy = m_dir / "copy" / "BearCreek";
        replaceStudy(m_study, copy);
        std::string refusedLines;
        const int refused = runComputing({"stagedmg", copy.string(), "Without", "2025"}, refusedLines);
        EXPECT_EQ(refused, 23) << refusedLines;
        EXPECT_NE(refusedLines.find("more than 20"), std::string::npos) << refusedLines;

        std::string followed;
        EXPECT_EQ(followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed,
                                m_study, {"tabout", m_study}, followed),
                  23)
            << followed << log;
        const std::string refusal = lastLineBeginning(printed, "The study has " + count);
        EXPECT_NE(refusal.find("at most 20"), std::string::npos) << printed;
        EXPECT_NE(refusal.find("in the window program's Economics > Damage Categories"), std::string::npos)
            << printed;
        if (road.consoleWords) {
            EXPECT_EQ(refusal, stored);
        }
        const std::vector<std::string> roadRun = filledLines(followed);
        ASSERT_FALSE(roadRun.empty());
        const std::vector<std::string> stagedmg = testsupport::printedCommand(roadRun.back(), "stagedmg", m_study);
        ASSERT_FALSE(stagedmg.empty()) << followed;

        // The way on, as the refusal names it: as many categories deleted as it asks.
        const int deleting = categoriesToDelete(refusal);
        ASSERT_EQ(deleting, static_cast<int>(road.deleted.size())) << refusal;
        withOpenStudy(m_study, [&](Study& study) {
            DamageCategoryList& categories = *study.mp_damageCategoryList;
            for (const std::string& name : road.deleted) {
                int record = -1;
                ASSERT_EQ(categories.findRecordByName(name, record), 0) << name;
                ASSERT_EQ(categories.deleteAtRecord(record), 0) << name;
            }
            // The categories deleted count no more, packed or not.
            EXPECT_EQ(categoryLimitStep(StepAudience::Console), "");
        });
        if (HasFatalFailure()) return;
        EXPECT_EQ(program(stagedmg), 0) << printed;
        std::string computed;
        EXPECT_EQ(followPrinted([this](const std::vector<std::string>& next) { return program(next); }, printed,
                                m_study, {"tabout", m_study}, computed),
                  0)
            << computed << log;
    }
}

// A study of twenty-one categories whose plan and year holds every stage-damage function (the new
// category's typed at every reach, the demo's Commercial rows of Lower): eadrun comes to the
// categories and refuses them with the count, the limit and where a category is deleted.
TEST_F(CategoryAddedMarks, EadrunRefusesAPlanAndYearOfTwentyOneCategoriesWithEveryFunctionAndNamesTheWayOn)
{
    std::string twenty = "Cat_Name\tCat_Description\tCost_Factor\n";
    for (int i = 4; i <= 20; ++i) twenty += "Extra " + std::to_string(i) + "\tA category without structures\t1\n";
    computedStudy(testsupport::readAll(demoFile()) + "\n" + twenty);
    if (HasFatalFailure()) return;
    // The demo's function of Commercial at Lower, Without 2025: its key record, its line and the
    // rows under it (each begins with two tabs).
    std::istringstream demo(testsupport::readAll(demoFile()));
    std::string heading, rows, previous;
    for (std::string text; std::getline(demo, text);) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!heading.empty() && text.rfind("\t\t", 0) != 0) break;
        if (!heading.empty()) rows += text + "\n";
        if (text.rfind("Lower Commercial\t\tWithout\t\t2025\t", 0) == 0) heading = previous + "\n";
        previous = text;
    }
    ASSERT_FALSE(rows.empty());
    std::string functions = std::string(kFarmCategory) + "\n";
    for (const char* reach : {"Lower", "Middle", "Upper"})
        functions += heading + tabJoined({std::string(reach) + " Farm", "", "Without", "", "2025", "", "Bear Creek", "",
                                          reach, "", "Farm", "", "Typed"}) +
                     "\n" + rows + "\n";
    imported(functions);
    if (HasFatalFailure()) return;

    EXPECT_EQ(program({"eadrun", m_study, "Without", "2025"}), 23) << printed;
    const std::string refusal = lastLineBeginning(printed, "The study has 21 damage categories");
    EXPECT_NE(refusal.find("at most 20"), std::string::npos) << printed;
    EXPECT_NE(refusal.find("delete one of them in the window program's Economics > Damage Categories"),
              std::string::npos)
        << printed;
}
