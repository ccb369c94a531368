// A damage category, an occupancy type and a structure module deleted the way their editors delete
// them, on the demo study computed at every plan and year. The computations take only the
// categories, occupancy types and modules the study holds, so such a delete changes what was
// computed from the record's structures (or, for a category, the expected annual damage that
// counted its damage): every figure tabout then shows current reads as in a copy of the study
// computed again from scratch, and the lines of tabout and of the commands it names, followed as
// printed, end at that copy's reports. The export of the study after such a delete, read into a new
// study, gives those reports too. The programs run in this process.

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"

#include "computed_studies.h"
#include "printed_roads.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace console_test;

class RecordDeleteMarks : public ComputedStudies {};

// The deletes of the records as their editors delete them.
void deleteCategoryPublic(Study& study)
{
    DamageCategoryList& categories = *study.mp_damageCategoryList;
    ASSERT_EQ(categories.seekName("Public"), 0);
    ASSERT_EQ(categories.deleteAtRecord(categories.currentRecordNo()), 0);
}

void deleteOccupancyTypeCom1(Study& study)
{
    DamageFunctionList& types = *study.mp_damageFunctionList;
    int record = -1;
    ASSERT_EQ(types.findRecordByName("COM1", record), 0);
    ASSERT_EQ(types.deleteTypeAt(record).status, 0);
}

void deleteModuleNewMod(Study& study)
{
    StructureModuleAssignManager& modules = *study.mp_structureModuleAssignedManager;
    int record = -1;
    ASSERT_EQ(modules.getModuleData()->findRecordByName("NewMod", record), 0);
    ASSERT_EQ(modules.deleteModuleAt(record).status, 0);
}

// A record deleted as its editor deletes it, on the computed study made from the text.
struct DeleteRoad {
    const char* name;
    std::function<std::string()> start;
    std::function<void(Study&)> deleteRecord;
};

// The lines of the text that begin with the words.
int linesBeginning(const std::string& text, const std::string& words)
{
    int count = 0;
    for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1))
        if (at == 0 || text[at - 1] == '\n') ++count;
    return count;
}

}  // namespace

// Each delete: tabout, right after it, shows current no figure that the copy computed again reads
// otherwise, and names computations (it ends other than 0); its lines and those of the commands it
// names, followed as printed, give the reports of that copy.
TEST_F(RecordDeleteMarks, EveryFigureShownCurrentAfterTheDeleteIsTheStudyComputedAgainAndTheLinesLeadThere)
{
    const DeleteRoad roads[] = {
        {"the damage category Public", [] { return testsupport::readAll(demoFile()); }, deleteCategoryPublic},
        {"the occupancy type COM1", [] { return testsupport::readAll(demoFile()); }, deleteOccupancyTypeCom1},
        {"the structure module NewMod", [] { return demoWithNewModule(); }, deleteModuleNewMod},
    };
    for (const DeleteRoad& road : roads) {
        SCOPED_TRACE(road.name);
        log.clear();
        computedStudy(road.start());
        if (HasFatalFailure()) return;
        withOpenStudy(m_study, road.deleteRecord);
        if (HasFatalFailure()) return;
        expectShownCurrentRightAndLinesLeadThere();
        if (HasFatalFailure()) return;
    }
}

// Each delete on the demo with NewMod: the export of the study (econload STUDY 0 FILE), read into a
// new study and computed there, gives every report of the study computed again from scratch. The
// structures of the deleted module are left out (an empty module would read back as "Base" and count
// at every plan and year); those of the deleted category or type are written with that name empty.
// econload's line counts them and names the log, which names each structure.
TEST_F(RecordDeleteMarks, TheExportAfterTheDeleteReadIntoANewStudyGivesTheStudysReports)
{
    struct Road {
        const char* name;
        void (*deleteRecord)(Study&);
        const char* clause;
        const char* logLine;
        int structures;
    };
    const Road roads[] = {
        {"the structure module NewMod", deleteModuleNewMod,
         "1 structure names a structure module the study no longer holds and counts in no plan or year: left out",
         "Not exported: the structure \"B041\" names a structure module the study no longer holds", 1},
        {"the occupancy type COM1", deleteOccupancyTypeCom1,
         "9 structures name an occupancy type or damage category the study no longer holds: written with that name "
         "empty, and count nowhere, as in the study",
         "Exported with its occupancy type empty: the structure ", 9},
        {"the damage category Public", deleteCategoryPublic,
         "6 structures name an occupancy type or damage category the study no longer holds: written with that name "
         "empty, and count nowhere, as in the study",
         "Exported with its damage category empty: the structure ", 6},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        computedStudy(demoWithNewModule());
        if (HasFatalFailure()) return;
        withOpenStudy(m_study, road.deleteRecord);
        if (HasFatalFailure()) return;

        const std::string file = (m_dir / "exported.txt").string();
        std::string exported;
        ASSERT_EQ(exportInto(m_study, file, exported), 0) << exported;
        const std::string line = lastLineBeginning(exported, "The export");
        EXPECT_NE(line.find(road.clause), std::string::npos) << exported;
        // The log the line names.
        const std::string head = "; the log ", tail = " names each and why.";
        const std::size_t from = line.find(head);
        ASSERT_NE(from, std::string::npos) << line;
        ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << line;
        const std::string logPath = line.substr(from + head.size(), line.size() - tail.size() - from - head.size());
        EXPECT_EQ(linesBeginning(testsupport::readAll(logPath), road.logLine), road.structures) << logPath;

        const std::map<std::string, std::string> right = reportsComputedAgain();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(right.empty());
        computedStudy(testsupport::readAll(file), "read back after the delete of " + std::string(road.name));
        if (HasFatalFailure()) return;
        EXPECT_EQ(program({"tabout", m_study}), 0) << printed;
        EXPECT_EQ(reportsDiffering(resultReports(m_study), right), std::vector<std::string>{});
    }
}
