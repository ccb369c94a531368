// The structure inventory import (Economics > Import Structure Inventory, run in this process as
// the window program runs it) of a file in station order on the demo study computed at every plan
// and year: its structures name Lower, and Middle in turn, far beyond their spans, so that the
// import widens both reaches over the structures of Middle and Upper, which then count in Lower
// first. Each reach is widened once, before its first structure is stored, to the span an import
// structure by structure gives it; the reach and structure records are those of that import. Every
// figure tabout then shows current reads as in a copy of the study computed again from scratch, and
// the lines of tabout and of the commands it names, followed as printed, end at that copy's
// reports. And the example of the page that describes the file (docs/structure-inventory-file.md),
// imported into the README's first study, is stored as the page says, and stagedmg counts its
// structures.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageReachList.h"
#include "SidImport.h"
#include "Structure.h"
#include "StructureList.h"
#include "Study.h"

#include "../importexport/mill_creek_study.h"
#include "computed_studies.h"
#include "dbf_records.h"
#include "fixed_columns.h"
#include "inventory_by_group.h"
#include "printed_roads.h"
#include "sid_import_runs.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace console_test;
using testsupport::Columns;
using testsupport::oneDecimal;

// An occupancy type of the demo's category Residential with its three depth-damage functions, and
// 36 new houses of it from station 2000 to 13550, two in three naming Lower and the third Middle:
// Lower is widened to 13220, Middle down to 2660 and up to 13550.
std::string inventoryInStationOrder()
{
    std::string text = Columns("OC").put(9, "SIDHOUSE").put(25, "Residential").put(33, "S01").put(41, "C01")
                           .put(49, "O01").line();
    for (const char* code : {"S01", "C01", "O01"})
        text += Columns("DF").put(6, code).put(16, "5").line() +
                Columns("DP").put(3, "-1").put(9, "0").put(17, "2").put(25, "4").put(33, "8").line() +
                Columns("PC").put(3, "0").put(9, "10").put(17, "30").put(25, "45").put(33, "60").line();
    for (int i = 0; i < 36; ++i) {
        const double station = 2000.0 + 330.0 * i;
        const std::string name = "W" + std::to_string(100 + i).substr(1);
        // The first floor a little above the ground, which rises with the stream's invert.
        const double firstFloor = 97.0 + station / 1000.0 + (i % 4) * 0.5;
        text += Columns("SL").put(3, i % 3 == 2 ? "Middle" : "Lower").put(9, name).put(43, oneDecimal(firstFloor)).line();
        text += Columns("SD").put(9, name).put(17, "Residential").put(25, "S01").put(28, std::to_string(120 + i))
                    .put(33, "C01").put(36, "-50").put(41, "O01").put(49, "Riverside " + std::to_string(i + 1)).line();
        text += Columns("SO").put(65, oneDecimal(station)).line();
    }
    return text;
}

class SidImportWidening : public SidImportRuns {};

}  // namespace

TEST_F(SidImportWidening, EachReachIsWidenedOnceToItsSpanAndNoFigureShownCurrentDiffersFromTheStudyComputedAgain)
{
    computedStudy(testsupport::readAll(demoFile()));
    if (HasFatalFailure()) return;
    const fs::path byStructure = m_dir / "by structure" / "BearCreek";
    replaceStudy(m_study, byStructure);
    const std::string text = inventoryInStationOrder();

    ASSERT_EQ(importInventory(m_study, text), 0) << importOutput;
    for (const std::string& group : testsupport::inventoryByGroup(text))
        ASSERT_EQ(importInventory(byStructure.string(), group), 0) << importOutput;
    // Left out: the date of a store, the reach a structure was counted in when it was stored, and
    // the sort key, which one run gives each new structure after its first as that one's.
    const std::set<std::string> storeDetails = {"DATE", "ID_IA_CALC", "SORT_KEY"};
    for (const std::string table : {DamageReachList::kTableName, "STRUCT"}) {
        SCOPED_TRACE(table);
        const std::vector<testsupport::DbfRecord> stored = records(m_study, table);
        EXPECT_EQ(testsupport::recordsDiffering(stored, records(byStructure, table), storeDetails),
                  std::vector<std::string>{});
        // The demo's 90 structures and the file's 36.
        if (table == "STRUCT") {
            EXPECT_EQ(stored.size(), 90u + 36u);
        }
    }
    withOpenStudy(m_study, [](Study& study) {
        DamageReach lower;
        DamageReach middle;
        ASSERT_EQ(study.mp_damageReachList->readByName("Lower", lower), 0);
        ASSERT_EQ(study.mp_damageReachList->readByName("Middle", middle), 0);
        EXPECT_DOUBLE_EQ(lower.getStation(DamageReach::kEnding), 13220.0);
        EXPECT_DOUBLE_EQ(middle.getStation(DamageReach::kBeginning), 2660.0);
        EXPECT_DOUBLE_EQ(middle.getStation(DamageReach::kEnding), 13550.0);
    });

    // The import marked what it changed.
    expectShownCurrentRightAndLinesLeadThere();
}

namespace {

// The records of the page's example: its one block of fixed columns (the two lines of column
// numbers above the records have no record code the import reads).
std::string pageExample()
{
    const std::string page = testsupport::readAll(fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() /
                                                  "docs" / "structure-inventory-file.md");
    const std::size_t heading = page.find("\n## An example\n");
    const std::size_t open = page.find("\n```\n", heading);
    const std::size_t close = open == std::string::npos ? open : page.find("\n```\n", open + 5);
    if (heading == std::string::npos || close == std::string::npos) return {};
    return page.substr(open + 5, close - open - 4);
}

}  // namespace

TEST_F(SidImportWidening, ThePagesExampleIsStoredAsThePageSaysAndStagedmgCountsItsStructures)
{
    const std::string example = pageExample();
    ASSERT_FALSE(example.empty());
    m_study = (m_dir / millcreek::kStudy).string();
    ASSERT_EQ(createStudyInProcess(m_study), 0);
    ASSERT_EQ(import(testsupport::readAll(millcreek::firstStudyFile())), 0) << printed;
    ASSERT_EQ(importInventory(m_study, example, millcreek::kStream), 0) << importOutput;
    EXPECT_EQ(importOutput.find("Warning"), std::string::npos) << importOutput;

    withOpenStudy(m_study, [](Study& study) {
        DamageReach reach;
        ASSERT_EQ(study.mp_damageReachList->readByName("R1", reach), 0);
        EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kBeginning), 120.0);
        EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kIndex), 150.0);
        EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kEnding), 180.0);
        StructureList& structures = *study.mp_structureList;
        structures.clearFilters();
        const struct {
            const char* name;
            double station, structureValue, contentValue;
        } stored[] = {{"S1", 120.0, 80000.0, 40000.0}, {"S2", 180.0, 50000.0, 25000.0}};
        for (const auto& expected : stored) {
            SCOPED_TRACE(expected.name);
            int recordNo = -1;
            Structure structure;
            ASSERT_EQ(structures.findRecordByName(expected.name, recordNo), 0);
            ASSERT_EQ(structures.readStructureAt(recordNo, structure), 0);
            EXPECT_EQ(structure.getOccupancyTypeName(), "RES1STORY");
            EXPECT_EQ(structure.getUserReachId(), reach.getId());
            EXPECT_DOUBLE_EQ(structure.getStation(), expected.station);
            EXPECT_DOUBLE_EQ(structure.getValue(Structure::kStructureValue), expected.structureValue);
            EXPECT_DOUBLE_EQ(structure.getValue(Structure::kContentValue), expected.contentValue);
        }
    });

    // Counted by the reach the page's structures name, and by their stations: none rejected, and
    // the function of R1 and its category holds their damage.
    for (const char* useSidReaches : {"1", "0"}) {
        SCOPED_TRACE(std::string("useSidReaches ") + useSidReaches);
        EXPECT_EQ(program({"stagedmg", m_study, "Without", "2030", "0", useSidReaches}), 0) << printed;
        EXPECT_EQ(printed.find("rejected"), std::string::npos) << printed;
        if (std::string(useSidReaches) != "1") continue;
        withOpenStudy(m_study, [](Study& study) {
            AggregateDamageFunction function;
            ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, "Without", "2030",
                                                                               millcreek::kStream, "R1", "RES"),
                      0);
            const UncertainPairedData* total = function.getComponentTable(AggregateDamageFunction::kTotal);
            ASSERT_NE(total, nullptr);
            double most = 0.0;
            for (int row = 0; row < total->getNumRows(); ++row) {
                double stage = 0.0, damage = 0.0;
                ASSERT_EQ(total->getRow(row, stage, damage), 0);
                most = std::max(most, damage);
            }
            EXPECT_GT(most, 0.0);
        });
    }
}
