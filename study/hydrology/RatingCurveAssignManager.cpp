/*
 * Ties stage-discharge functions to plan, year, stream and reach, on top of a base that does the
 * lookups, the walk over the reaches and the export loop. The check takes a plan and year by name,
 * goes through the study's reaches and leaves in the m_failed members why one did not pass. The
 * export fills a set of callbacks that read a curve, decide whether it is left out and write one
 * text record per assignment. Both read curves through getCurveData, and the check must first
 * locate an assignment, since its read takes no id.
 */
#include "RatingCurveAssignManager.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "LookupKey.h"
#include "LookupTables.h"
#include "ProfileBuildNote.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "StudySelection.h"
#include "TextUtil.h"
#include "UnsetValue.h"

#include <vector>

RatingCurveAssignManager::RatingCurveAssignManager(const std::string& folder)
    : ReachAssignManager(std::make_unique<RatingCurveData>(), std::make_unique<RatingCurveLookup>(), "RATE",
                         RatingCurveData::kTableName, "RatLook", folder)
{
}

int RatingCurveAssignManager::readCurrentObject(RatingCurve& object) { return getCurveData()->readCurrent(object); }

// Returns 1 when the reaches pass and 0 otherwise. A reach is tested in a fixed order: assignment,
// read, out-of-date build, validation; the first failure decides the result.
int RatingCurveAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    const int planId = studyIdByName(StudyList::Plan, planName);
    const int yearId = studyIdByName(StudyList::Year, yearName);
    getLookupManager()->getKey().setIds(planId, yearId, -1, -1, -1);
    // Null when there is no such manager or it has another type; a reach without a curve then
    // cannot be excused and fails.
    auto* frequencies = dynamic_cast<FreqFuncAssignManager*>(studyLinks().assignManager(AssignKind::FreqFunc));
    // Clears the results of an earlier check, so that an old message or reach id cannot be taken
    // for this one's.
    m_failedCheck.clear();
    m_failedBuilt.reset();
    m_failedUnassignedReach = -1;
    return everyStudyReachPasses([&](const DamageReach& reach) {
        const int streamId = reach.getStreamId();
        const int reachId = reach.getId();
        const std::string where = "plan " + std::string(planName) + ", year " + std::string(yearName) + ", reach " +
                                  trimmedTrailingBlanks(reach.getName());
        const int located = locateAssignmentByIds(planId, yearId, streamId, reachId, -1);
        if (located == kStatusNotFound) {
            // A reach whose frequency function gives stages needs no stage-discharge function.
            FrequencyFunction function;
            const bool stages =
                frequencies && frequencies->readAssignedByIds(function, planId, yearId, streamId, reachId, -1) == 0 &&
                function.getDataType() == FrequencyFunction::kStage;
            if (!stages) {
                m_failedCheck = "No stage-discharge function is assigned to the " + where + ".";
                // Set for a missing assignment alone; it stays -1 when the curve exists but cannot
                // be read or used.
                m_failedUnassignedReach = reachId;
            }
            return stages;
        }
        RatingCurve curve;
        // A lookup error other than not found is carried on as the read's code, so no curve is
        // read from a record that was not located.
        const int read = located != 0 ? located : getCurveData()->readCurrentCurve(curve);
        if (read != 0) {
            m_failedCheck = "The stage-discharge function of the " + where + " cannot be read: " +
                            std::string(statusCodeText(read));
            return false;
        }
        if (failsAsBuiltOutOfDate(curve, planId, yearId, reach, planName, yearName)) return false;
        // describeFault ends without a full stop, so the message adds it.
        if (const int rc = curve.validate()) {
            m_failedCheck = "The stage-discharge function \"" + trimmedTrailingBlanks(curve.getName()) + "\" of the " +
                            where + " cannot be used: " + curve.describeFault(rc) + ".";
            return false;
        }
        return true;
    }) ? 1 : 0;
}

// The callbacks hold references to locals of this method, so the steps must not outlive the call.
int RatingCurveAssignManager::writeAsciiExport(std::ostream& out, int blankFlag, char separator,
                                               const LeftOutReport& leftOut)
{
    const std::string s(1, separator);
    const std::string ss = s + s;
    const std::string tt = "\t\t";
    auto number = [blankFlag](double value) { return exportNumber(value, blankFlag != 0); };

    // Indexed by ErrorType, so the order must follow the enum: 3, triangular, gives T.
    static constexpr char kTypeLetters[] = {' ', 'N', 'L', 'T', 'U'};
    ExportSteps<RatingCurve> steps;
    steps.progressLabel = " Stage-Discharge Function ";
    steps.read = [this](int id, RatingCurve& curve) { return getCurveData()->readRatingCurveById(id, curve); };
    // A function wspget built that is out of date would come back as the user's own.
    steps.whyLeftOut = [](RatingCurve& function) { return builtOutOfDateLeftOut(function); };
    steps.writeAssignment = [&](RatingCurve& curve, const LookupKey& key, bool firstAssignment) {
        writeRecordHead(out, {"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType", "stageBase", "baseSd",
                              "baseSdl", "baseLo", "baseHi", "Desc"},
                        ss, curve.getName(), key);
        // The curve's values go out once, with its first assignment; later ones get just the
        // record head and ASSIGN.
        if (!firstAssignment) {
            out << "ASSIGN" << tt << "\n";
            return;
        }
        const int type = curve.getErrorType();
        const int global = curve.getUseGlobalError();
        // In the order of the headings stageBase to baseHi. A global curve of type 0 or 4 fills
        // the stage alone and keeps -901 in the other four.
        double globals[5] = {-901.0, -901.0, -901.0, -901.0, -901.0};
        if (global && type >= RatingCurve::kNormal && type <= RatingCurve::kTriangular)
            // The curve's type, checked above, has these global values.
            static_cast<void>(curve.getGlobalError(globals[0], globals[1], globals[2], globals[3], globals[4]));
        else if (global)
            globals[0] = curve.getGlobalStage();
        int rows = 0;
        const double *stage = nullptr, *flow = nullptr, *normal = nullptr, *logNormal = nullptr, *low = nullptr,
                     *high = nullptr;
        // The pointers refer to the curve's own columns and are null when it has no rows.
        curve.getColumns(rows, stage, flow, normal, logNormal, low, high);

        out << (type >= 0 && type <= 4 ? kTypeLetters[type] : ' ') << tt;
        if (global) {
            for (double value : globals) out << number(value) << tt;
        } else {
            // Five empty cells stand in for the global values, which keeps the description under
            // Desc.
            for (int i = 0; i < 5; ++i) out << tt;
        }
        out << trimmedTrailingBlanks(curve.getDescription()) << s << "\n";
        auto line = [&](const char* word, const double* values) {
            out << tt << word << s;
            for (int r = 0; r < rows; ++r) out << number(values ? values[r] : -901.0) << s;
            out << "\n";
        };
        line("Q", flow);
        line("S", stage);
        // Row errors are written only when no global error replaces them.
        if (!global) {
            if (type == RatingCurve::kNormal) line("SN", normal);
            if (type == RatingCurve::kLogNormal) line("SL", logNormal);
            if (type == RatingCurve::kTriangular) {
                line("STL", low);
                line("STU", high);
            }
        }
    };
    return exportFunctions(blankFlag != 0, steps, leftOut);
}
