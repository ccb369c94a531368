/*
 * Ties frequency functions to plan, year, stream and damage reach, checks that a plan and year can
 * be computed, and writes the functions as keyword records. The check walks the damage reaches,
 * locates the assignment of each, reads the function and validates it, and stops at the first
 * failure, which it keeps in the m_failed members. The export supplies callbacks for reading,
 * leaving out and writing one function, and leaves the walk over functions and assignments to
 * exportFunctions.
 */
#include "FreqFuncAssignManager.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "LookupKey.h"
#include "LookupTables.h"
#include "ProfileBuildNote.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"
#include "UnsetValue.h"

#include <vector>

// The data manager handed over here has to be a FrequencyFunctionData, because getFunctionData
// casts to that type without a check.
FreqFuncAssignManager::FreqFuncAssignManager(const std::string& folder)
    : ReachAssignManager(std::make_unique<FrequencyFunctionData>(), std::make_unique<FrequencyFunctionLookup>(), "PROB",
                         FrequencyFunctionData::kTableName, "ProbLook", folder)
{
}

int FreqFuncAssignManager::readCurrentObject(FrequencyFunction& object)
{
    return getFunctionData()->readCurrentFunction(object);
}

int FreqFuncAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    const int planId = studyIdByName(StudyList::Plan, planName);
    const int yearId = studyIdByName(StudyList::Year, yearName);
    DamageReachList* reaches = studyLinks().reachList();
    if (!reaches) return 1;
    // Reading reaches by id below uses the same shared list, so its position is saved here and
    // taken back after the loop. For that reason a failing reach leaves the loop with break and
    // not with return.
    reaches->savePosition();
    std::vector<int> reachIds;
    // The ids are copied out first, so that the loop does not walk the list's records while it
    // reads from that list.
    for (const ZbObjectDataIndexed& entry : reaches->getRecordList(DbfFileZbDataManager::kOrderId))
        reachIds.push_back(entry.getId());
    int answer = 1;
    // What an earlier check left is wiped, so that after this point the failure members speak of
    // this run alone; -1 means that no reach lacks an assignment. A study without reaches passes
    // with 1.
    m_failedCheck.clear();
    m_failedBuilt.reset();
    m_failedUnassignedReach = -1;
    for (int reachId : reachIds) {
        DamageReach reach;
        if (const int rc = reaches->readById(reachId, reach)) {
            m_failedCheck = "The damage reach " + std::to_string(reachId) + " cannot be read: " +
                            std::string(statusCodeText(rc));
            answer = 0;
            break;
        }
        const std::string where = "plan " + std::string(planName) + ", year " + std::string(yearName) + ", reach " +
                                  trimmedTrailingBlanks(reach.getName());
        FrequencyFunction function;
        // Locating comes before reading: readCurrentFunction takes no key and reads the record
        // that was located. Only this branch sets m_failedUnassignedReach, which tells a missing
        // assignment from a function that is there but unfit.
        if (locateAssignmentByIds(planId, yearId, reach.getStreamId(), reachId, -1) != 0) {
            m_failedCheck = "No frequency function is assigned to the " + where + ".";
            m_failedUnassignedReach = reachId;
            answer = 0;
            break;
        }
        if (const int rc = getFunctionData()->readCurrentFunction(function)) {
            m_failedCheck = "The frequency function of the " + where + " cannot be read: " +
                            std::string(statusCodeText(rc));
            answer = 0;
            break;
        }
        // Asked before the validation, so a function that is out of date is reported as such even
        // if it would also fail to validate. Unlike its neighbours, this branch composes no text
        // here.
        if (failsAsBuiltOutOfDate(function, planId, yearId, reach, planName, yearName)) {
            answer = 0;
            break;
        }
        // The validation takes an analytical function of one year's record, from which the numerics
        // draw no curve either: it fails the check as one without a record length does.
        int rc = function.validate();
        if (rc == 0 && !function.describeRecordLengthFault().empty()) rc = failWith(kStatusRecordIncomplete);
        if (rc != 0) {
            // describeFault gets the code because several faults share one; it looks into the
            // function again to name the row or the record length behind it.
            m_failedCheck = "The frequency function \"" + trimmedTrailingBlanks(function.getName()) + "\" of the " +
                            where + " cannot be computed: " + function.describeFault(rc) + ".";
            answer = 0;
            break;
        }
    }
    // The position saved above is taken back.
    static_cast<void>(reaches->restorePosition());
    return answer;
}

int FreqFuncAssignManager::writeAsciiExport(std::ostream& out, int fixedColumns, char separator,
                                            const LeftOutReport& leftOut)
{
    const std::string s(1, separator);
    // Head fields are parted by two separators, which leaves an empty column between them; the
    // values within a data line are parted by one.
    const std::string ss = s + s;
    auto number = [fixedColumns](double value) { return exportNumber(value, fixedColumns != 0); };

    ExportSteps<FrequencyFunction> steps;
    steps.progressLabel = " Probability Function ";
    // The functions counted are those read.
    steps.countsUnreadable = false;
    steps.read = [this](int id, FrequencyFunction& function) {
        return getFunctionData()->readFrequencyFunctionById(id, function);
    };
    // A function wspget built that is out of date would come back as the user's own.
    steps.whyLeftOut = [](FrequencyFunction& function) { return builtOutOfDateLeftOut(function); };
    // The callback holds references to this method's locals (the separators, the number format and
    // the stream), so it may run only while this call is active, as it does inside exportFunctions
    // below.
    steps.writeAssignment = [&](FrequencyFunction& function, const LookupKey& key, bool firstAssignment) {
        writeRecordHead(out, {"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType", "UncertType",
                              "ProbMatHi", "Desc"},
                        ss, function.getName(), key);
        if (!firstAssignment) {
            out << "ASSIGN" << "\t\t";
            return;
        }
        // The first letter tells the kind and decides which data block follows: L for statistics,
        // S for synthetic flows, G for a graph. The second tells the quantity, Q for discharge and
        // S for stage, so S has a different meaning in each place. An analytical function whose
        // statistics source is neither 1 nor 2 keeps U and U and gets no data block.
        char typeLetter = 'U', dataLetter = 'U';
        if (function.getFunctionType() == FrequencyFunction::kAnalytical && function.getStatisticsSource() == 1) {
            typeLetter = 'L';
            dataLetter = 'Q';
        } else if (function.getFunctionType() == FrequencyFunction::kAnalytical && function.getStatisticsSource() == 2) {
            typeLetter = 'S';
            dataLetter = 'Q';
        } else if (function.getFunctionType() == FrequencyFunction::kGraphical && function.getDataType() == 1) {
            typeLetter = 'G';
            dataLetter = 'Q';
        } else if (function.getFunctionType() == FrequencyFunction::kGraphical && function.getDataType() == 0) {
            typeLetter = 'G';
            dataLetter = 'S';
        }
        out << function.getEquivalentRecordLength() << ss << typeLetter << ss << dataLetter << ss
            << function.getGraphUncertaintyType() << ss
            << (isMissing(function.getProbMatchHigh()) ? std::string() : number(function.getProbMatchHigh())) << ss
            << trimmedTrailingBlanks(function.getDescription()) << s << "\n";
        if (typeLetter == 'L') {
            out << ss << "LP3" << s << number(function.getLogMean()) << s << number(function.getStdDev()) << s
                << number(function.getSkew()) << s << "\n";
        } else if (typeLetter == 'S') {
            out << ss << "SYN" << s << number(function.getSyntheticFlow2Yr()) << s
                << number(function.getSyntheticFlow10Yr()) << s << number(function.getSyntheticFlow100Yr()) << s
                << "\n";
        } else if (typeLetter == 'G') {
            int rows = 0;
            const double *p = nullptr, *v = nullptr, *normal = nullptr, *logNormal = nullptr, *highs = nullptr,
                         *lows = nullptr;
            function.getGraphColumns(rows, p, v, normal, logNormal, highs, lows);
            // Writes a keyword and one value per row but does not end the line; the callers do. A
            // column that is not allocated comes as a null pointer and is written as -901 in each
            // row, so the number of values still matches the PROB line.
            auto line = [&](const char* word, const double* values, bool zeros) {
                out << ss << word << s;
                for (int r = 0; r < rows; ++r)
                    out << (zeros ? std::string("0") : number(values ? values[r] : -901.0)) << s;
            };
            line("PROB", p, false);
            out << "\n";
            line(function.getDataType() == 0 ? "STAGE" : "FLOW", v, false);
            out << "\n";
            // A negative type means that the error comes from the record length by order
            // statistics, so there are no error values to write.
            const int uncertainty = function.getGraphUncertaintyType();
            if (uncertainty >= 0) {
                switch (uncertainty) {
                case 0:
                    line("UDFN", nullptr, true);
                    break;
                case 1:
                    line("UDFN", normal, false);
                    break;
                case 2:
                    line("UDFL", logNormal, false);
                    break;
                // The triangular error takes two lines, lows before highs, with a line end of its
                // own between them.
                case 3:
                    line("UDFTL", lows, false);
                    out << "\n";
                    line("UDFTU", highs, false);
                    break;
                default:
                    break;
                }
                out << "\n";
            }
        }
        const int transformRows = function.getTransformRowCount();
        if (transformRows > 0) {
            const int type = function.getTransformErrorType();
            std::vector<double> inflows(static_cast<std::size_t>(transformRows), 0.0);
            std::vector<double> outflows = inflows, first = inflows, second = inflows;
            for (int r = 0; r < transformRows; ++r) {
                const auto i = static_cast<std::size_t>(r);
                // Each row getter refuses the error types it is not made for, so the call has to
                // follow the type. The getter with bounds returns low, then high; passing second
                // before first puts the highs in first, which is why QTU is written from first and
                // QTL from second.
                if (type == 0)
                    // Every row of the transform is read within its count.
                    static_cast<void>(function.getTransformRow(r, inflows[i], outflows[i]));
                else if (type == 1 || type == 2)
                    static_cast<void>(function.getTransformRowWithStdDev(r, inflows[i], outflows[i], first[i]));
                else if (type == 3)
                    static_cast<void>(
                        function.getTransformRowWithBounds(r, inflows[i], outflows[i], second[i], first[i]));
            }
            // Unlike the graph's lambda of the same name, this one ends its line itself.
            auto line = [&](const char* word, const std::vector<double>& values) {
                out << "\t\t" << word << s;
                for (double value : values) out << number(value) << s;
                out << "\n";
            };
            line("Qin", inflows);
            line("Qout", outflows);
            if (type == 1) line("QN", first);
            if (type == 2) line("QL", first);
            if (type == 3) {
                line("QTU", first);
                line("QTL", second);
            }
        }
    };
    // The fixed-column flag is passed as writesNothing on purpose: with fixed columns no
    // frequency-function record is written, and the functions are only read and counted (the
    // export's log tells the omission).
    return exportFunctions(fixedColumns != 0, steps, leftOut);
}
