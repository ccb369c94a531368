/*
 * Checks and exports the levees assigned to the damage reaches of a study. The check goes through
 * the study's reaches, has the base class locate each reach's assignment, then reads and validates
 * the levee found there. The export gives the base class three callbacks, which read a levee by
 * its ID, say why one is left out, and write one assignment, so the walk over the assignments
 * stays in exportFunctions. Each levee written is a block of keyword lines, one line per table
 * column.
 */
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

// getLeveeData casts the base's data manager to LeveeData without a check, so the first argument
// must stay a LeveeData.
LeveeAssignManager::LeveeAssignManager(const std::string& folder)
    : ReachAssignManager(std::make_unique<LeveeData>(), std::make_unique<LeveeLookup>(), "LEVEE",
                         LeveeData::kTableName, "LevLook", folder)
{
}

int LeveeAssignManager::readCurrentObject(Levee& object) { return getLeveeData()->readCurrentLevee(object); }

// The order inside the test matters: the assignment must be located before readCurrentLevee reads
// the current record, and the && stops at the first non-zero status. One reach that fails makes
// the answer 0.
int LeveeAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    const int planId = studyIdByName(StudyList::Plan, planName);
    const int yearId = studyIdByName(StudyList::Year, yearName);
    getLookupManager()->getKey().setIds(planId, yearId, -1, -1, -1);
    return everyStudyReachPasses([&](const DamageReach& reach) {
        // A new levee for each reach, so that no value read for one reach carries over to the
        // next.
        Levee levee;
        return locateAssignmentByIds(planId, yearId, reach.getStreamId(), reach.getId(), -1) == 0 &&
               getLeveeData()->readCurrentLevee(levee) == 0 && levee.validate() == 0;
    }) ? 1 : 0;
}

int LeveeAssignManager::writeAsciiExport(std::ostream& out, int blankFlag, char separator,
                                         const LeftOutReport& leftOut, const LeftOutReport& writtenAsItStands)
{
    const std::string s(1, separator);
    const std::string tt = "\t\t";
    auto number = [blankFlag](double value) { return exportNumber(value, blankFlag != 0); };
    // A column that is not there still gives one -901 per row, so paired lines such as GSE and GPF
    // hold equally many values. A separator also follows the last value.
    auto line = [&](const char* word, int rows, const double* values) {
        out << tt << word << s;
        for (int r = 0; r < rows; ++r) out << number(values ? values[r] : -901.0) << s;
        out << "\n";
    };

    // The callbacks refer to out, s, tt and other locals, so they may run only while this call
    // lasts.
    ExportSteps<Levee> steps;
    steps.read = [this](int id, Levee& levee) { return getLeveeData()->readLeveeById(id, levee); };
    // When the geotechnical and wave-height tables are in order there is no description, and the
    // code's own text is used: a top of 12 over a last exterior stage of 10 gives 25.
    steps.whyLeftOut = [](Levee& levee) -> std::optional<std::string> {
        const int rc = levee.validate();
        if (rc == 0) return std::nullopt;
        const std::string fault = levee.describeTableFault();
        return fault.empty() ? std::string(statusCodeText(rc)) : fault;
    };
    steps.writeAssignment = [&](Levee& levee, const LookupKey& key, bool firstAssignment) {
        // A levee whose top is unset (a damaged file) is written as it stands, -901, and told: the
        // computation refuses it until its top is set.
        if (writtenAsItStands && isMissing(levee.getTopOfLevee()))
            writtenAsItStands(levee.getName(), key, Levee::kUnsetTopText);
        writeRecordHead(out, {"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop", "Desc"}, tt, levee.getName(),
                        key);
        if (!firstAssignment) {
            out << "ASSIGN" << tt << "\n";
            return;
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
            // Uniform tables and those without an error type get no error line.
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
            // These two tables go out only together: five shape rows without overtopping rows
            // write none of the four lines.
            if (shapeRows > 0 && overtoppingRows > 0) {
                line("WSHZ", shapeRows, levee.getShapeFactorColumn());
                line("WSHK", shapeRows, levee.getOvertoppingFactorColumn());
                line("WEHT", overtoppingRows, levee.getOvertoppingDepthColumn());
                line("WESI", overtoppingRows, levee.getOvertoppingInteriorColumn());
            }
        }
    };
    return exportFunctions(blankFlag != 0, steps, leftOut);
}
