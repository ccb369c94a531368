// A damage category, an occupancy type and a structure module deleted the way their editors delete
// them, on the demo study computed at every plan and year. The computations take only the
// categories, occupancy types and modules the study holds, so such a delete changes what was
// computed from the record's structures (or, for a category, the expected annual damage that
// counted its damage): every figure tabout then shows current reads as in a copy of the study
// computed again from scratch, and the lines of tabout and of the commands it names, followed as
// printed, end at that copy's reports. The programs run in this process.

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

// A record deleted as its editor deletes it, on the computed study made from the text.
struct DeleteRoad {
    const char* name;
    std::function<std::string()> start;
    std::function<void(Study&)> deleteRecord;
};

}  // namespace

// Each delete: tabout, right after it, shows current no figure that the copy computed again reads
// otherwise, and names computations (it ends other than 0); its lines and those of the commands it
// names, followed as printed, give the reports of that copy.
TEST_F(RecordDeleteMarks, EveryFigureShownCurrentAfterTheDeleteIsTheStudyComputedAgainAndTheLinesLeadThere)
{
    const DeleteRoad roads[] = {
        {"the damage category Public", [] { return testsupport::readAll(demoFile()); },
         [](Study& study) {
             DamageCategoryList& categories = *study.mp_damageCategoryList;
             ASSERT_EQ(categories.seekName("Public"), 0);
             ASSERT_EQ(categories.deleteAtRecord(categories.currentRecordNo()), 0);
         }},
        {"the occupancy type COM1", [] { return testsupport::readAll(demoFile()); },
         [](Study& study) {
             DamageFunctionList& types = *study.mp_damageFunctionList;
             int record = -1;
             ASSERT_EQ(types.findRecordByName("COM1", record), 0);
             ASSERT_EQ(types.deleteTypeAt(record).status, 0);
         }},
        {"the structure module NewMod", [] { return demoWithNewModule(); },
         [](Study& study) {
             StructureModuleAssignManager& modules = *study.mp_structureModuleAssignedManager;
             int record = -1;
             ASSERT_EQ(modules.getModuleData()->findRecordByName("NewMod", record), 0);
             ASSERT_EQ(modules.deleteModuleAt(record).status, 0);
         }},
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
