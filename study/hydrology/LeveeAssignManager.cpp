#include "LeveeAssignManager.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "LookupKey.h"
#include "LookupTables.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "StudySelection.h"
#include "TextUtil.h"
#include "UnsetValue.h"

#include <vector>

LeveeAssignManager::LeveeAssignManager(const std::string& folder)
    : ReachAssignManager(std::make_unique<LeveeData>(), std::make_unique<LeveeLookup>(), "LEVEE",
                         LeveeData::kTableName, "LevLook", folder)
{
}

int LeveeAssignManager::readCurrentObject(Levee& object) { return getLeveeData()->readCurrentLevee(object); }

int LeveeAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    const int planId = studyIdByName(StudyList::Plan, planName);
    const int yearId = studyIdByName(StudyList::Year, yearName);
    getLookupManager()->getKey().setIds(planId, yearId, -1, -1, -1);
    return everyStudyReachPasses([&](const DamageReach& reach) {
        Levee levee;
        return locateAssignmentByIds(planId, yearId, reach.getStreamId(), reach.getId(), -1) == 0 &&
               getLeveeData()->readCurrentLevee(levee) == 0 && levee.validate() == 0;
    }) ? 1 : 0;
}

int LeveeAssignManager::writeAsciiExport(std::ostream& out, int blankFlag, char separator,
                                         const LeftOutReport& leftOut)
{
    if (!tablesReady() || !getDataManager()->getTable()) return 0;
    LeveeData& data = *getLeveeData();
    const std::string s(1, separator);
    const std::string tt = "\t\t";
    auto number = [blankFlag](double value) { return exportNumber(value, blankFlag != 0); };
    auto line = [&](const char* word, int rows, const double* values) {
        out << tt << word << s;
        for (int r = 0; r < rows; ++r) out << number(values ? values[r] : -901.0) << s;
        out << "\n";
    };

    const std::vector<int> ids = storedIdsInIdOrder();
    int visited = 0;
    for (int id : ids) {
        ++visited;
        Levee levee;
        if (const int rc = data.readLeveeById(id, levee)) {
            reportUnreadable(id, rc, leftOut);
            continue;
        }
        if (const int rc = levee.validate()) {
            const std::string fault = levee.describeTableFault();
            reportLeftOut(id, levee.getName(), fault.empty() ? std::string(statusCodeText(rc)) : fault, leftOut);
            continue;
        }

        const std::vector<LookupKey> keys = keysAssigning(id);
        for (std::size_t k = 0; k < keys.size() && !blankFlag; ++k) {
            const LookupKey& key = keys[k];
            out << "\n";
            for (const char* word : {"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop", "Desc"}) out << word << tt;
            out << "\n";
            out << trimmedTrailingBlanks(levee.getName()) << tt << trimmedTrailingBlanks(key.getPlanName()) << tt
                << trimmedTrailingBlanks(key.getYearName()) << tt << trimmedTrailingBlanks(key.getStreamName()) << tt
                << trimmedTrailingBlanks(key.getReachName()) << tt;
            if (k > 0) {
                out << "ASSIGN" << tt << "\n";
                continue;
            }
            out << number(levee.getTopOfLevee()) << tt << trimmedTrailingBlanks(levee.getDescription()) << s << "\n";
            if (const int rows = levee.getInteriorExteriorRowCount(); rows > 0) {
                line("SE", rows, levee.getExteriorColumn());
                line("SI", rows, levee.getInteriorColumn());
            }
            if (const int rows = levee.getGeotechRowCount(); rows > 0) {
                line("GSE", rows, levee.getGeotechElevationColumn());
                line("GPF", rows, levee.getGeotechProbabilityColumn());
            }
            const int waveRows = levee.getWaveHeightRowCount();
            if (waveRows > 0) {
                line("WSE", waveRows, levee.getStillwaterColumn());
                line("WHT", waveRows, levee.getWaveHeightColumn());
                switch (levee.getWaveHeightErrorType()) {
                case Levee::kNormal: line("WHTN", waveRows, levee.getWaveNormalColumn()); break;
                case Levee::kLogNormal: line("WHTL", waveRows, levee.getWaveLogNormalColumn()); break;
                case Levee::kTriangular:
                    // The import reads the lows back from "WHTTU" and the highs from "WHTTL".
                    line("WHTTU", waveRows, levee.getWaveLowColumn());
                    line("WHTTL", waveRows, levee.getWaveHighColumn());
                    break;
                default: break;
                }
                const int shapeRows = levee.getWaveShapeRowCount();
                const int overtoppingRows = levee.getWaveInteriorExteriorRowCount();
                if (shapeRows > 0 && overtoppingRows > 0) {
                    line("WSHZ", shapeRows, levee.getShapeFactorColumn());
                    line("WSHK", shapeRows, levee.getOvertoppingFactorColumn());
                    line("WEHT", overtoppingRows, levee.getOvertoppingDepthColumn());
                    line("WESI", overtoppingRows, levee.getOvertoppingInteriorColumn());
                }
            }
        }
    }
    return visited;
}

void LeveeAssignManager::reportUnsetTops(const LeftOutReport& report)
{
    if (!report || !tablesReady() || !getDataManager()->getTable()) return;
    for (int id : storedIdsInIdOrder()) {
        Levee levee;
        // One that cannot be read or does not validate is not written: the export tells it.
        if (getLeveeData()->readLeveeById(id, levee) != 0 || levee.validate() != 0) continue;
        if (isMissing(levee.getTopOfLevee())) reportLeftOut(id, levee.getName(), Levee::kUnsetTopText, report);
    }
}
