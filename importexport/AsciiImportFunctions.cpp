// Import of the function records: frequency functions (with their inflow-outflow transform),
// stage-discharge rating functions, levees and aggregated stage-damage functions. The first
// data record after a key record is the function's header; later records are its labelled rows.
// A function is stored at the next key record or at the end of the file.

#include "AsciiImport.h"

#include "AggDamgFuncAssignManager.h"
#include "CurveChecks.h"
#include "DbfFieldValue.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "RatingCurveAssignManager.h"
#include "NumberConversion.h"
#include "StatusCodes.h"
#include "TextUtil.h"
#include "UnsetValue.h"
#include "YearList.h"
#include "ead/GeotechFailureTable.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Marks a value that was not given. The row columns are filled with it before reading, and an
// empty cell inside a row is read as it, so a gap stays visible to the checks made before storing.
constexpr double kUnset = -901.0;

// The text of a status code, or its number where the text is blank.
std::string codeDescription(int code)
{
    // For a code 12 whose text is blank the result is "status 12", so a message does not end
    // without a reason.
    const std::string text = trimmedBlanks(statusCodeText(code));
    return text.empty() ? "status " + std::to_string(code) : text;
}

// Puts the row's values into a column of the capacity; returns how many were taken.
int fillColumn(std::vector<double>& column, const std::vector<double>& values)
{
    // Values beyond the column's size are dropped, and cells past n keep what they held. If a row
    // of five values is followed by a row of three with the same code, the last two of the first
    // row remain.
    const std::size_t n = std::min(column.size(), values.size());
    std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), column.begin());
    return static_cast<int>(n);
}

// The position of a code is the number that readFrequencyRow switches on and that the store uses
// to find the row's line. These codes are matched as prefixes and the first match wins. None of
// them begins with another one now; a new code that does would have to stand before the shorter
// one.
const std::vector<std::string_view> kFrequencyCodes = {"LP3",  "SYN",  "PROB",  "FLOW", "STAGE",
                                                       "UDFN", "UDFL", "UDFTL", "UDFTU", "QIN",
                                                       "QOUT", "QN",   "QL",    "QTU",  "QTL"};
// "S" is the beginning of four other codes here, which is why the rating rows are matched by whole
// code and not by prefix. The positions serve as numbers: 0 is the discharge row, 1 the stage row,
// 2 to 5 the error rows.
const std::vector<std::string_view> kRatingCodes = {"Q", "S", "SN", "SL", "STL", "STU"};
// The order must agree with the targets table in readLeveeRow, which is indexed by the position in
// this list.
const std::vector<std::string_view> kLeveeCodes = {"SE",   "SI",   "GSE",   "GPF",   "WSE",  "WHT",  "WHTN",
                                                   "WHTL", "WHTTU", "WHTTL", "WSHZ", "WSHK", "WEHT", "WESI"};
// Groups of three codes, one group per damage component, each in the order stage, damage,
// deviation. The position divided by 3 gives the component and the remainder gives the column, so
// codes can be added in whole groups only.
const std::vector<std::string_view> kStageDamageCodes = {"SStage", "S", "SN", "CStage", "C", "CN", "OStage", "O",
                                                         "ON",     "AStage", "A", "AN", "TStage", "T", "TN"};

// The input line of the last row of the code read; the header's line when none was.
int rowLine(const std::map<int, int>& lines, int code, int headerLine)
{
    // find is used because the map is constant and a lookup must not create an entry. A code that
    // had no row falls back to the header's line, so a message still points into the right record.
    const auto found = lines.find(code);
    return found != lines.end() ? found->second : headerLine;
}

}  // namespace

// ---- Shared parts -------------------------------------------------------------------------------

const std::vector<std::string_view>& AsciiImport::getRowCodes(int kind)
{
    // The result is a reference, so kinds without labelled rows share one lasting empty list.
    static const std::vector<std::string_view> none;
    switch (kind) {
    case kOccupancyType: return occupancyParameterCodes();
    case kFrequencyFunction: return kFrequencyCodes;
    case kRatingFunction: return kRatingCodes;
    case kLevee: return kLeveeCodes;
    case kStageDamageFunction: return kStageDamageCodes;
    default: return none;
    }
}

// Returns the position of the row's code in the list and fills values from the fields to its
// right. Fields before the code are passed over, and the first field that matches a code decides.
// The result is -1, with values empty, when no field holds a code.
int AsciiImport::findRowCode(const std::vector<std::string_view>& codes, bool prefix, std::vector<double>& values)
{
    values.clear();
    const int fields = fieldCount();
    std::string firstGiven;
    for (int i = 0; i < fields; ++i) {
        const std::string given = trimmedBlanks(fieldUpToNul(i, "row code"));
        if (given.empty()) continue;
        // Kept in the spelling of the input for the warning below, because the comparison itself
        // works on an upper-case copy.
        if (firstGiven.empty()) firstGiven = given;
        const std::string text = upperCased(given);
        int found = -1;
        for (std::size_t c = 0; c < codes.size() && found < 0; ++c) {
            const std::string code = upperCased(codes[c]);
            // With prefix set, "PROBABILITY" matches "PROB". Otherwise the first eight characters,
            // without surrounding blanks, must equal the code: "SN" matches "SN" but not "S", and
            // text that starts in the ninth column of the field is ignored.
            if (prefix ? text.compare(0, code.size(), code) == 0 : trimmedBlanks(text.substr(0, 8)) == code)
                found = static_cast<int>(c);
        }
        if (found < 0) continue;
        // Empty fields at the end of the line are not values, but empty fields between values are.
        // With a comma as separator, "PROB,0.9,,0.5,," gives 0.9, -901 and 0.5. A code with
        // nothing after it gives an empty list.
        int last = fields - 1;
        while (last > i && trimmedBlanks(fieldAt(last)).empty()) --last;
        for (int k = i + 1; k <= last; ++k) {
            const std::string cell = trimmedBlanks(fieldAt(k));
            const std::string_view code = codes[static_cast<std::size_t>(found)];
            double value = cell.empty() ? kUnset : readNumber(cell, code);
            // The function tables hold what the computations take: numbers within single precision.
            if (!fitsMemoTable(value)) {
                refuseNumber(code, cell, "is beyond the range of the function's tables");
                // The refused number still takes its place in the list as an unset value. Leaving
                // it out would move the later values one ordinate down and pair them with the
                // wrong partners.
                value = kUnset;
            }
            values.push_back(value);
        }
        return found;
    }
    // A line of fields without a code is no row: left out, and told (a mistyped key record above
    // all, whose section's lines would follow it out).
    if (!firstGiven.empty()) {
        // Lists the codes the current kind accepts, so that the warning shows what the line could
        // have been. A line whose fields are all blank does not get here and passes without a
        // message.
        std::string list;
        for (std::string_view code : codes) list += (list.empty() ? "" : ", ") + std::string(code);
        logWarning(m_lineNumber, "the line holds no row code of the " + getKeyword(m_currentKind, 0) +
                                     " record above it (" + list + ") and begins no key record (its first field is \"" +
                                     firstGiven + "\"); it is left out.");
    }
    // The row readers return at once on this result, so such a line changes neither their columns
    // nor their row counts.
    return -1;
}

// Replaces a current name only where the key record has the column. The function headers empty the
// names beforehand, so a column left out means an empty name there. A negative reachKeyword leaves
// the reach alone.
void AsciiImport::readCurrentNames(int kind, int planKeyword, int yearKeyword, int streamKeyword, int reachKeyword)
{
    if (hasColumn(kind, planKeyword)) m_currentPlan = readName(field(kind, planKeyword));
    // The year is cut to its own width, not passed through readName like the other names.
    if (hasColumn(kind, yearKeyword)) m_currentYear = trimmedBlanks(field(kind, yearKeyword)).substr(0, kYearNameWidth);
    if (hasColumn(kind, streamKeyword)) m_currentStream = readName(field(kind, streamKeyword));
    if (reachKeyword >= 0 && hasColumn(kind, reachKeyword)) m_currentReach = readName(field(kind, reachKeyword));
}

// Turns the current names into ids in m_currentKey, adding to the study those that it lacks and
// logging each addition. The order is plan, year, stream, reach, category; the reach needs the
// stream's name for its lookup. After a refused write the walk stops and the remaining ids keep
// their initial values, which unresolvedKeyCode then reports.
void AsciiImport::ensureCurrentNames(int recordKind, bool withReach, int lineNumber, bool withCategory)
{
    // Starts from an empty key, so an id of the previous record cannot stand in for a name that
    // fails to resolve here.
    m_currentKey = RecordKey();
    bool added = false;
    // A name whose write is refused ends the walk: the record is refused for it, and no name after
    // it is added (the code stays for the failure's text).
    static_cast<void>(takeNameWriteCode());
    m_currentKey.plan = ensurePlan(m_currentPlan, &added);
    if (added) logAddedFor(recordKind, "plan", m_currentPlan, lineNumber);
    if (m_nameWriteCode != 0) return;
    m_currentKey.year = ensureYear(m_currentYear, &added);
    if (added) {
        // The year is added as the number its text reads as: the log names it as stored.
        std::string stored;
        // Where the stored name cannot be read back, the text of the record is logged in its
        // place.
        if (mp_years->findNameById(m_currentKey.year, stored) != 0) stored = m_currentYear;
        logAddedFor(recordKind, "analysis year", trimmedBlanks(stored), lineNumber, m_currentYear);
    }
    if (m_nameWriteCode != 0) return;
    m_currentKey.stream = ensureStream(m_currentStream, &added);
    if (added) logAddedFor(recordKind, "stream", m_currentStream, lineNumber);
    if (!withReach || m_nameWriteCode != 0) return;
    m_currentKey.reach = ensureReach(m_currentStream, m_currentReach, &added);
    if (added) logAddedFor(recordKind, "damage reach", m_currentStream + ", " + m_currentReach, lineNumber);
    if (!withCategory || m_nameWriteCode != 0) return;
    m_currentKey.category = ensureCategory(m_currentCategory, &added);
    if (added) logAddedFor(recordKind, "damage category", m_currentCategory, lineNumber);
}

// This may add plans, years, streams, reaches and categories to the study. The store functions
// therefore call it after their own checks have passed, so that a refused function leaves no new
// names behind.
int AsciiImport::resolvedKeyCode(int recordKind, bool withReach, int lineNumber, bool withCategory)
{
    ensureCurrentNames(recordKind, withReach, lineNumber, withCategory);
    return unresolvedKeyCode(withReach, withCategory);
}

int AsciiImport::unresolvedKeyCode(bool withReach, bool withCategory) const
{
    const RecordKey& key = m_currentKey;
    // Ids start at 1, and the first one missing decides the code. With plan 3, year 2 and stream 0
    // the result is kStatusNoStreamIdField, whatever the reach holds. The reach and category count
    // only when the record kind uses them.
    if (key.plan < 1) return kStatusNoPlanIdField;
    if (key.year < 1) return kStatusNoYearIdField;
    if (key.stream < 1) return kStatusNoStreamIdField;
    if (withReach && key.reach < 1) return kStatusNoReachIdField;
    if (withCategory && key.category < 1) return kStatusNoCategoryIdField;
    return 0;
}

// Serves the headers that say ASSIGN: no new function is stored, an existing one is linked to the
// record's plan, year, stream, reach and, where used, category. The tests run from the cheapest to
// the one that writes: refused line, function not found, names not resolved, then the assign call
// itself. The first that fails is logged and ends the chain.
void AsciiImport::assignStoredFunction(const AssignedFunctionManager* manager, int recordKind,
                                       std::string_view failure, std::string_view what, const std::string& name,
                                       bool withReach, bool withCategory,
                                       const std::function<int(const RecordKey& key)>& assign)
{
    // The plan, year, stream, reach and category the record names are made only for a function
    // it can assign: a record refused adds nothing to the study.
    const bool stored = manager && manager->getDataManager() &&
                        manager->getDataManager()->findIdByName(trimmedBlanks(name)) > 0;
    if (m_lineRefused) {
        // A record refused on its line assigns nothing; told here, as nothing of it is pending.
        m_lineRefused = false;
        // The flag has been cleared just above, so the refusal is reported once and does not spill
        // over to the next record.
        logFailure(failure, name, kStatusInvalidArgument, m_lineNumber);
    } else if (!stored) {
        // The function is looked up by name before the names are resolved, so a misspelt function
        // name adds no plan or reach to the study.
        logFailure(failure, name, kStatusNotFound, m_lineNumber);
    } else if (ensureCurrentNames(recordKind, withReach, m_lineNumber, withCategory);
               const int unresolved = unresolvedKeyCode(withReach, withCategory)) {
        logFailure(failure, name, unresolved, m_lineNumber);
    } else if (const int rc = assign(m_currentKey)) {
        // A nonzero result of the assign callback is the failure code, passed on together with the
        // manager it came from.
        logStoreFailed(manager, failure, what, name, rc, m_lineNumber);
    } else {
        logLine(std::string(what) + " " + name + " was successfully stored.");
        // An assignment counts toward the total but not toward the count of its record kind, which
        // countStored handles for stored functions.
        ++m_storedTotal;
    }
    // The names follow the message in both cases, so the log shows where the assignment was meant
    // to go.
    logAssignment(withReach, withCategory);
}

void AsciiImport::logAssignment(bool withReach, bool withCategory)
{
    std::string line = "Plan: " + m_currentPlan + "   Year: " + m_currentYear + "     Stream: " + m_currentStream;
    if (withReach) line += "     Reach: " + m_currentReach;
    if (withCategory) line += "     Category: " + m_currentCategory;
    logLine(line);
}

// ---- Frequency functions ------------------------------------------------------------------------

void AsciiImport::resetFrequency()
{
    FrequencyRows& r = m_freq;
    r = FrequencyRows();
    // The columns must have their full size before a row is read: fillColumn takes no more values
    // than the column has cells, and an empty column would take none. The unset filling marks the
    // ordinates that no row supplies.
    for (auto* column : {&r.probabilities, &r.flows, &r.stages, &r.normal, &r.logNormal, &r.lows, &r.highs,
                         &r.inflows, &r.outflows, &r.errors, &r.transformHighs})
        column->assign(kFrequencyRows, kUnset);
}

void AsciiImport::importFrequencyRecord()
{
    if (m_previousWasKey)
        importFrequencyHeader();
    else
        readFrequencyRow();
}

// Reads the header into the work function and m_freq. The curve and data types taken here are
// provisional, as the rows that follow can replace them. A header with ASSIGN in its "Yrs" field
// links a stored function at once and waits for no rows.
void AsciiImport::importFrequencyHeader()
{
    FrequencyFunction& f = m_workFrequencyFunction;
    clearCurrentNames();
    // The function is stored when the next key record or the end of the file is reached. By then
    // m_lineNumber has moved on, so the header's line is kept for the messages.
    m_freqLine = m_lineNumber;
    const std::string name = readName(field(kFrequencyFunction, 0));
    if (hasColumn(kFrequencyFunction, 0)) {
        noteRefused(f.setName(name));
        if (m_traceLevel > 0) logLine("FreqFunc Name: " + name);
    }
    readCurrentNames(kFrequencyFunction, 1, 2, 3, 4);
    bool assignOnly = false;
    if (hasColumn(kFrequencyFunction, 5)) {
        // The field has two uses: the word ASSIGN, in either letter case, or the equivalent record
        // length as a whole number.
        const std::string years = upperCased(trimmedBlanks(field(kFrequencyFunction, 5)));
        if (years == "ASSIGN")
            assignOnly = true;
        else
            noteRefused(f.setEquivalentRecordLength(readInteger(years, getKeyword(kFrequencyFunction, 5))));
    }
    if (hasColumn(kFrequencyFunction, 6)) {
        const std::string type = upperCased(trimmedBlanks(field(kFrequencyFunction, 6)));
        // "L" announces statistics, while "S" and "ANALYTICAL" announce synthetic flows; both mean
        // an analytical curve. Other text, including an empty field, means a graphical curve.
        if (type == "L") {
            m_freq.functionType = FrequencyFunction::kAnalytical;
            m_freq.statisticsGiven = true;
        } else if (type == "S" || type == "ANALYTICAL") {
            m_freq.functionType = FrequencyFunction::kAnalytical;
            m_freq.syntheticGiven = true;
        } else {
            m_freq.functionType = FrequencyFunction::kGraphical;
        }
    }
    if (hasColumn(kFrequencyFunction, 7)) {
        const std::string type = upperCased(trimmedBlanks(field(kFrequencyFunction, 7)));
        // Anything but "Q" or "DISCHARGE_FREQUENCY" is taken as a stage curve. A later FLOW,
        // STAGE, LP3 or SYN row overrides this choice.
        const bool discharge = type == "Q" || type == "DISCHARGE_FREQUENCY";
        m_freq.stageGraph = !discharge;
        m_freq.dataType = discharge ? FrequencyFunction::kDischarge : FrequencyFunction::kStage;
    }
    if (hasColumn(kFrequencyFunction, 8))
        f.setGraphUncertaintyType(
            readInteger(trimmedBlanks(field(kFrequencyFunction, 8)).substr(0, 10), getKeyword(kFrequencyFunction, 8)));
    if (hasColumn(kFrequencyFunction, 9)) {
        // At most ten characters are read as the number, and an empty field is kept as unset
        // instead of 0.
        const std::string text = trimmedBlanks(field(kFrequencyFunction, 9)).substr(0, 10);
        f.setProbMatchHigh(text.empty() ? kUnset : readNumber(text, getKeyword(kFrequencyFunction, 9)));
    }
    if (hasColumn(kFrequencyFunction, 10)) noteRefused(f.setDescription(readDescription(field(kFrequencyFunction, 10))));
    // Records that the header promised a curve. storeFrequencyFunction complains about missing
    // rows only when this is set, so an ASSIGN header without rows passes quietly.
    m_freq.owed = !assignOnly;
    if (assignOnly && mp_frequencyManager)
        assignStoredFunction(mp_frequencyManager, kFrequencyFunction,
                             "Failure to assign the following Frequency Function Data: ", "Frequency Function", name,
                             true, false, [&](const RecordKey& key) {
                                 return mp_frequencyManager->assignByIds(name, key.plan, key.year, key.stream,
                                                                         key.reach);
                             });
}

// Files one labelled row into m_freq. Besides its values a row also fixes the kind of curve or of
// uncertainty, overriding what the header said, so the last row that speaks about a setting
// decides it. Nothing reaches the work function before storeFrequencyFunction runs.
void AsciiImport::readFrequencyRow()
{
    std::vector<double> values;
    const int code = findRowCode(kFrequencyCodes, true, values);
    if (code < 0) return;
    FrequencyRows& r = m_freq;
    // Keeps the line of the last row with this code, so that a fault found when storing is
    // reported where the value stands.
    r.lines[code] = m_lineNumber;
    warnValuesLeftOut(values.size(), kFrequencyRows);
    auto threeValues = [&](std::array<double, 3>& target) {
        // A missing or empty value becomes 0.0 here and not the unset mark. "LP3" followed by 3.5,
        // an empty field and 0.1 gives 3.5, 0 and 0.1.
        for (std::size_t k = 0; k < 3; ++k) target[k] = k < values.size() && values[k] != kUnset ? values[k] : 0.0;
    };
    switch (code) {
    case 0: {
        threeValues(r.statistics);
        // A statistic left empty is read as 0: told, for a skew of 0 is a curve of its own. A line
        // refused for a number is told so already.
        static const char* const kStatistics[3] = {"mean", "standard deviation", "skew"};
        std::vector<std::string> empty;
        // Tests the values as read, because r.statistics already holds 0 in the gaps and can no
        // longer tell an empty field from a given 0.
        for (std::size_t k = 0; k < 3; ++k)
            if (k >= values.size() || values[k] == kUnset) empty.push_back(kStatistics[k]);
        if (!empty.empty() && !m_lineRefused) {
            const std::string named = listed(empty);
            logWarning(m_lineNumber, "the " + std::string(kFrequencyCodes[0]) + " row of the frequency function \"" +
                                         trimmedBlanks(m_workFrequencyFunction.getName()) + "\" leaves its " + named +
                                         (empty.size() > 1 ? " empty; they are read as 0." : " empty; it is read as 0."));
        }
        r.curveLine = m_lineNumber;
        r.statisticsGiven = true;
        // Statistics describe an analytical discharge curve, so both types are set whatever the
        // header named.
        r.functionType = FrequencyFunction::kAnalytical;
        r.dataType = FrequencyFunction::kDischarge;
        break;
    }
    case 1:
        // The three synthetic flows get no warning for gaps here; an empty one is passed on as 0.
        threeValues(r.synthetic);
        r.curveLine = m_lineNumber;
        r.syntheticGiven = true;
        r.functionType = FrequencyFunction::kAnalytical;
        r.dataType = FrequencyFunction::kDischarge;
        break;
    case 2:
    case 3:
    case 4: {
        std::vector<double>& column = code == 2 ? r.probabilities : code == 3 ? r.flows : r.stages;
        // The longest of the rows sets the number of ordinates. Eight probabilities with six flows
        // give eight ordinates, the last two with unset flows, which the store then offers to the
        // function like the others.
        r.ordinates = std::max(r.ordinates, fillColumn(column, values));
        if (code == 2) {
            r.curveLine = m_lineNumber;
            noteEventsPerYear(values);
        }
        r.functionType = FrequencyFunction::kGraphical;
        r.graphical = true;
        // PROB alone leaves the header's data type standing. A FLOW or STAGE row sets both the
        // flag that picks the value column and the data type, which must agree.
        if (code == 3) {
            r.stageGraph = false;
            r.dataType = FrequencyFunction::kDischarge;
        } else if (code == 4) {
            r.stageGraph = true;
            r.dataType = FrequencyFunction::kStage;
        }
        break;
    }
    // The error rows have counts of their own and do not change the number of ordinates, which
    // comes from the PROB, FLOW and STAGE rows.
    case 5: r.normalCount = fillColumn(r.normal, values); break;
    case 6: r.logNormalCount = fillColumn(r.logNormal, values); break;
    case 7: r.triangularCount = fillColumn(r.lows, values); break;
    case 8: r.triangularCount = fillColumn(r.highs, values); break;
    default: {
        // Codes 9 to 14 belong to the inflow-outflow transform. QN, QL and QTL share the errors
        // column, as one uncertainty type is in force at a time; only the upper limits of QTU need
        // a second column.
        std::vector<double>& column = code == 9    ? r.inflows
                                      : code == 10 ? r.outflows
                                      : code == 13 ? r.transformHighs
                                                   : r.errors;
        r.transformRows = std::max(r.transformRows, fillColumn(column, values));
        // The row code names the type of uncertainty: QN gives 1, QL gives 2, and QTU or QTL gives
        // 3. Without such a row the type keeps its initial value and the store passes zeros as
        // errors when that is 0.
        if (code == 11) r.transformErrorType = 1;
        if (code == 12) r.transformErrorType = 2;
        if (code == 13 || code == 14) r.transformErrorType = 3;
        break;
    }
    }
}

void AsciiImport::noteEventsPerYear(const std::vector<double>& probabilities)
{
    // Unset cells hold -901 and so do not count. For the values 2, 1 and 0.5 the note reports two
    // values and names 2 as the first. The probabilities themselves are not changed.
    const auto atLeastOne = [](double p) { return p >= 1.0; };
    const auto first = std::find_if(probabilities.begin(), probabilities.end(), atLeastOne);
    if (first == probabilities.end()) return;
    const auto count = std::count_if(probabilities.begin(), probabilities.end(), atLeastOne);
    logNote(m_lineNumber, "the " + std::string(kFrequencyCodes[2]) + " row gives " + std::to_string(count) +
                              " value(s) of 1 or more (the first " + numconv::shortest(*first) +
                              "): they are read as events per year of a partial-duration curve, not as percent.");
}

// Builds the work function from the header and the rows, checks it, resolves its names, computes
// the curve and saves it. A refused line, absent curve rows, a negative or missing deviation,
// reversed limits or an unresolved name stop the storing. A curve that cannot be computed does
// not: it gets a warning and is saved. The exits clear both the work function and m_freq, as the
// next record fills the same objects.
void AsciiImport::storeFrequencyFunction()
{
    FrequencyRows& r = m_freq;
    FrequencyFunction& f = m_workFrequencyFunction;
    const std::string name = trimmedBlanks(f.getName());
    // A refused header is told even when no row followed it.
    if (refusedPending({kFrequencyFunction}, "Frequency Curve", name, m_freqLine)) {
        // Both halves of the pending function go together. Rows left in m_freq would otherwise
        // join the next header's curve.
        f.clear();
        resetFrequency();
        return;
    }
    // The type named in the header gives no curve: its statistics, flows or ordinates are the rows.
    if (r.ordinates == 0 && r.lines.count(0) == 0 && r.lines.count(1) == 0) {
        // Reached when no LP3, SYN, PROB, FLOW or STAGE row gave anything to build from. Error or
        // transform rows alone do not make a curve.
        if (r.owed) {
            logWarning(m_freqLine, "the frequency function \"" + name +
                                       "\" gives neither statistics (LP3), synthetic flows (SYN) nor ordinates "
                                       "(PROB); nothing is stored.");
            logFailure("Failure to store the following Frequency Curve: ", name, kStatusRecordIncomplete, m_freqLine);
        }
        f.clear();
        resetFrequency();
        return;
    }
    // That its curve cannot be computed is told once, at the row the curve comes from, with the
    // first reason: an ordinate the function did not take, or the computation's failure.
    const int curveLine = r.curveLine > 0 ? r.curveLine : m_freqLine;
    // The curve can be computed twice below, once from the synthetic flows and once before saving,
    // and several ordinates can fail. The flag lets the first reason through and silences the
    // repeats.
    bool toldNotComputed = false;
    auto notComputed = [&](const std::string& why, int line = 0) {
        if (toldNotComputed) return;
        toldNotComputed = true;
        // A line of 0 stands for the row the curve came from. The caller names another line when
        // the cause lies elsewhere, as with the record length in the header.
        logWarning(line > 0 ? line : curveLine, "the frequency function \"" + name + "\" cannot be computed: " + why +
                                  "; it is stored as it stands.");
    };
    auto curveNotComputed = [&](int code) {
        if (code == 0) return;
        // The confidence limits of an analytical curve need a record of two years or more; told at
        // the header, which gives it.
        if (const std::string fault = f.describeRecordLengthFault();
            code == FrequencyFunction::kCurveNotComputed && !fault.empty())
            notComputed(fault, m_freqLine);
        else
            notComputed(codeDescription(code));
    };
    if (r.functionType == FrequencyFunction::kAnalytical || r.functionType == FrequencyFunction::kGraphical)
        noteRefused(f.setFunctionType(r.functionType));
    noteRefused(f.setDataType(r.dataType));
    // Statistics win over synthetic flows when the function has both. The source set here, 1 or 2,
    // decides below what the final computation starts from.
    if (r.statisticsGiven) {
        noteRefused(f.setStatisticsArray(r.statistics.data()));
        f.setStatisticsSource(1);
    } else if (r.syntheticGiven) {
        curveNotComputed(f.computeAnalytical(r.synthetic.data()));
        f.setStatisticsSource(2);
    }
    if (r.functionType == FrequencyFunction::kGraphical && r.ordinates > 0) {
        // The graph must have its rows before setGraphRow can fill them by index.
        noteRefused(f.allocateGraph(r.stageGraph ? FrequencyFunction::kStage : FrequencyFunction::kDischarge, r.ordinates));
        for (int i = 0; i < r.ordinates; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const double value = r.stageGraph ? r.stages[k] : r.flows[k];
            // A row that is not taken does not end the loop, so the later ordinates are still set.
            // The message counts ordinates from 1, while the index starts at 0.
            if (const int rc = f.setGraphRow(i, r.probabilities[k], value))
                notComputed("its ordinate " + std::to_string(i + 1) + " (probability " +
                            numconv::shortest(r.probabilities[k]) + ", value " + numconv::shortest(value) +
                            ") was not taken (" + codeDescription(rc) + ")");
        }
        // The type comes from the header's "UncertType" field. Error rows that belong to another
        // type have been read but are not passed on: with type 1, the UDFL, UDFTL and UDFTU values
        // stay unused.
        switch (f.getGraphUncertaintyType()) {
        case 1: f.setGraphNormalStdDevs(r.normalCount, r.normal.data()); break;
        case 2: f.setGraphLogNormalStdDevs(r.logNormalCount, r.logNormal.data()); break;
        case 3:
            f.setGraphTriangularLows(r.triangularCount, r.lows.data());
            f.setGraphTriangularHighs(r.triangularCount, r.highs.data());
            break;
        default: break;
        }
    }
    if (r.transformRows > 0) {
        // The error type is given with the row count, before the rows, and the loop then passes
        // the values that fit it: none for 0, one deviation for 1 and 2, lower and upper limit for
        // 3.
        f.allocateTransform(r.transformRows, r.transformErrorType);
        for (int i = 0; i < r.transformRows; ++i) {
            const auto k = static_cast<std::size_t>(i);
            switch (r.transformErrorType) {
            case 0: noteRefused(f.setTransformRow(i, r.inflows[k], r.outflows[k], 0.0, 0.0)); break;
            case 1:
            case 2: noteRefused(f.setTransformRow(i, r.inflows[k], r.outflows[k], r.errors[k], 0.0)); break;
            // For type 3 the errors column holds the lower limits of QTL and transformHighs the
            // upper limits of QTU.
            case 3: noteRefused(f.setTransformRow(i, r.inflows[k], r.outflows[k], r.errors[k], r.transformHighs[k])); break;
            default: break;
            }
        }
    }
    // A deviation or limit the uncertainty needs in every row, and one not given (the code of
    // the row that lacks it): the graph's, then the inflow-outflow transform's.
    int unsetRow = f.firstGraphRowWithoutError(), unsetCode = -1;
    if (unsetRow >= 0) {
        const int type = f.getGraphUncertaintyType();
        // Finds the row code to name in the warning. For triangular limits with the low missing it
        // is 7, "UDFTL"; when the low is there, the high must be the gap and it is 8, "UDFTU". A
        // logarithmic deviation gives 6 and the remaining types 5.
        unsetCode = type == 2 ? 6 : type == 3 ? (isMissing(r.lows[static_cast<std::size_t>(unsetRow)]) ? 7 : 8) : 5;
    } else if ((unsetRow = f.firstTransformRowWithoutError()) >= 0) {
        // Looked at only when the graph has no gap. The same choice is made for the transform: 11
        // or 12 for a deviation, 14 when the lower limit is missing and 13 otherwise.
        const int type = r.transformErrorType;
        unsetCode = type == 1 ? 11 : type == 2 ? 12 : isMissing(r.errors[static_cast<std::size_t>(unsetRow)]) ? 14 : 13;
    }
    const bool graphical = f.getFunctionType() == FrequencyFunction::kGraphical;
    const int graphType = f.getGraphUncertaintyType();
    // The triangular limits of two row codes: "UDFTL" and "UDFTU" of the graph, "QTL" and "QTU" of
    // the transform.
    auto limitsReversed = [&](const std::vector<double>& lows, int lowCode, const std::vector<double>& highs,
                              int highCode, int rows) {
        // The helper writes the warning itself and returns whether it found reversed limits. It is
        // therefore called from the last branch of the check below, after the other faults have
        // been ruled out, so that one fault gives one warning.
        return warnReversedLimits("frequency function", name,
                                  {lows, kFrequencyCodes[static_cast<std::size_t>(lowCode)],
                                   rowLine(r.lines, lowCode, m_freqLine), highs,
                                   kFrequencyCodes[static_cast<std::size_t>(highCode)],
                                   rowLine(r.lines, highCode, m_freqLine), rows});
    };
    const int spreads = f.checkSpreads();
    // The first fault is told at its line; the function is stored without one.
    int refusal = spreads;
    if (spreads != 0) {
        // The row of the deviation below 0: the statistics', the graph's, or the transform's.
        int code = r.transformErrorType == 2 ? 12 : 11;
        // Searches for the source of the negative deviation in the order statistics, graph,
        // transform. The transform's code is the starting value and stays when neither of the
        // others holds a negative one.
        if (f.getFunctionType() == FrequencyFunction::kAnalytical && isNegativeSpread(f.getStdDev()))
            code = 0;
        else if (graphical && (graphType == 1 || graphType == 4) && firstNegativeSpreadRow(r.normal, r.ordinates) >= 0)
            code = 5;
        else if (graphical && graphType == 2 && firstNegativeSpreadRow(r.logNormal, r.ordinates) >= 0)
            code = 6;
        // Code 0 stands for the statistics, whose line is the one the curve came from.
        warnNegativeSpread("frequency function", name, code == 0 ? curveLine : rowLine(r.lines, code, m_freqLine));
    } else if (unsetRow >= 0) {
        warnUnsetError("frequency function", name, kFrequencyCodes[static_cast<std::size_t>(unsetCode)], unsetRow,
                       rowLine(r.lines, unsetCode, m_freqLine));
        // A gap in the errors has no status from checkSpreads, so the refusal is set here.
        refusal = kStatusRecordIncomplete;
    } else if ((graphical && graphType == 3 && limitsReversed(r.lows, 7, r.highs, 8, r.ordinates)) ||
               (r.transformErrorType == 3 && limitsReversed(r.errors, 14, r.transformHighs, 13, r.transformRows))) {
        refusal = kStatusTriangularMaxBelowMin;
    }
    // Comes last among the checks because it can add names to the study. A function refused for
    // its own values does not reach it.
    if (refusal == 0) refusal = resolvedKeyCode(kFrequencyFunction, true, m_freqLine);
    if (refusal != 0) {
        // The specific warning has been written where the fault was found; this line adds the
        // status and the header's line. It is also the one message for a name that could not be
        // resolved.
        logFailure("Failure to store the following Frequency Curve: ", name, refusal, m_freqLine);
        f.clear();
        resetFrequency();
        checkCancel();
        return;
    }
    int rc = 0;
    if (mp_frequencyManager) {
        mp_frequencyManager->setFunctionName(name);
        // The computation is repeated now that the checks have passed: from the synthetic flows
        // when they are the source, else with a null pointer, where the function holds the
        // statistics set above. Other combinations are computed as graphical curves with the
        // record length. A failure is told but does not stop the save.
        if (f.getFunctionType() == FrequencyFunction::kAnalytical && f.getDataType() == FrequencyFunction::kDischarge)
            curveNotComputed(f.computeAnalytical(f.getStatisticsSource() == 2 ? r.synthetic.data() : nullptr));
        else
            curveNotComputed(f.computeGraphical(f.getEquivalentRecordLength()));
        const RecordKey& key = m_currentKey;
        rc = mp_frequencyManager->saveByIds(f, 1, 0, key.plan, key.year, key.stream, key.reach, -1);
    }
    if (rc != 0) {
        logStoreFailed(mp_frequencyManager, "Failure to store the following Frequency Curve: ", "Frequency Curve",
                       name, rc, m_freqLine);
    } else {
        logLine("Frequency Curve " + name + " was successfully stored.");
        countStored(kCountFrequencyFunctions);
    }
    // Done after success and failure alike, so the next header starts with no rows and no graph
    // from this function.
    f.clear();
    resetFrequency();
    checkCancel();
}

// ---- Rating functions ---------------------------------------------------------------------------

void AsciiImport::resetRating()
{
    m_rating = RatingRows();
    // Sized in full for the same reason as the frequency columns: fillColumn writes into existing
    // cells and does not extend the column.
    for (auto* column : {&m_rating.stages, &m_rating.flows, &m_rating.errors, &m_rating.highs})
        column->assign(kRatingRows, kUnset);
}

void AsciiImport::importRatingRecord()
{
    if (m_previousWasKey)
        importRatingHeader();
    else
        readRatingRow();
}

// Reads the names, the error type and the optional global error of the rating. The word ASSIGN in
// the "ErrType" field links a stored rating at once; otherwise the rows that follow supply the
// stages and discharges.
void AsciiImport::importRatingHeader()
{
    RatingCurve& curve = m_workRatingCurve;
    clearCurrentNames();
    m_ratingLine = m_lineNumber;
    const std::string name = readName(field(kRatingFunction, 0));
    if (hasColumn(kRatingFunction, 0)) {
        noteRefused(curve.setName(name));
        if (m_traceLevel > 0) logLine("Rating Curve Name: " + name);
    }
    readCurrentNames(kRatingFunction, 1, 2, 3, 4);
    bool assignOnly = false;
    if (hasColumn(kRatingFunction, 5)) {
        const std::string type = upperCased(trimmedBlanks(field(kRatingFunction, 5)));
        if (type == "ASSIGN") {
            assignOnly = true;
        } else {
            // Set to 0 first, so that text which matches none of the words means no uncertainty.
            // "N" and "NORMAL" give 1, "L" and "LOGNORMAL" 2, "T" and "TRIANGULAR" 3. Later SN,
            // SL, STL and STU rows can still change it.
            m_rating.errorType = 0;
            if (type == "N" || type == "NORMAL") m_rating.errorType = 1;
            if (type == "L" || type == "LOGNORMAL") m_rating.errorType = 2;
            if (type == "T" || type == "TRIANGULAR") m_rating.errorType = 3;
            if (type == "U" || type == "UNIFORM")
                logWarning(m_lineNumber, "the error type \"" + type + "\" of the rating curve \"" + name +
                                             "\" is uniform, which is not available; the curve is read without "
                                             "uncertainty.");
        }
    }
    // Returns whether the field holds text. Without the column the target keeps its value; with an
    // empty field it becomes unset.
    auto value = [&](int keyword, double& target) {
        if (!hasColumn(kRatingFunction, keyword)) return false;
        const std::string text = trimmedBlanks(field(kRatingFunction, keyword));
        target = text.empty() ? kUnset : readNumber(text, getKeyword(kRatingFunction, keyword));
        return !text.empty();
    };
    // A base stage is what switches the global error on. The four values below are read in any
    // case, but the store passes them to the curve only when this flag is set.
    if (hasColumn(kRatingFunction, 6)) m_rating.baseGiven = value(6, m_rating.baseStage);
    value(7, m_rating.baseSd);
    value(8, m_rating.baseSdl);
    value(9, m_rating.baseLo);
    value(10, m_rating.baseHi);
    if (hasColumn(kRatingFunction, 11)) noteRefused(curve.setDescription(readDescription(field(kRatingFunction, 11))));
    if (assignOnly && mp_ratingManager)
        assignStoredFunction(mp_ratingManager, kRatingFunction, "Failure to assign the following Rating Curve Data: ",
                             "Rating Curve", name, true, false, [&](const RecordKey& key) {
                                 return mp_ratingManager->assignByIds(name, key.plan, key.year, key.stream, key.reach);
                             });
}

// Files one row of the rating by its code. Discharge and stage have columns of their own, and the
// error codes also set the error type, whatever the header gave.
void AsciiImport::readRatingRow()
{
    std::vector<double> values;
    const int code = findRowCode(kRatingCodes, false, values);
    if (code < 0) return;
    warnValuesLeftOut(values.size(), kRatingRows);
    RatingRows& r = m_rating;
    r.lines[code] = m_lineNumber;
    // SN, SL and STL share the errors column because they exclude one another: a deviation or the
    // lower limit. STU, code 5, fills the upper limits.
    std::vector<double>& column = code == 0 ? r.flows : code == 1 ? r.stages : code == 5 ? r.highs : r.errors;
    // The longest row sets the count. Five stages with four discharges give five rows, and the
    // fifth is then refused for its missing discharge.
    r.rows = std::max(r.rows, fillColumn(column, values));
    if (code == 2) r.errorType = 1;
    if (code == 3) r.errorType = 2;
    if (code == 4 || code == 5) r.errorType = 3;
}

// Builds the curve, applies a global error if there is one, and then looks for the first fault in
// a fixed order: missing stage or discharge, negative deviation, missing error value, reversed
// limits, values that do not rise, stage outside its limits. One fault is reported and the curve
// refused. Names are resolved only for a curve that passed.
void AsciiImport::storeRatingFunction()
{
    RatingRows& r = m_rating;
    RatingCurve& curve = m_workRatingCurve;
    const std::string name = trimmedBlanks(curve.getName());
    // A refused header is told even when no row followed it.
    if (refusedPending({kRatingFunction}, "Rating Curve", name, m_ratingLine)) {
        curve.clear();
        resetRating();
        return;
    }
    // A header on its own, such as one that says ASSIGN, has nothing to store and leaves without a
    // message.
    if (r.rows == 0) return;
    noteRefused(curve.allocate(r.rows, r.errorType));
    for (int i = 0; i < r.rows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The row gets both error columns whatever the type is; cells that no row supplied are
        // passed as unset.
        noteRefused(curve.setRowWithErrors(i, r.stages[k], r.flows[k], r.errors[k], r.highs[k]));
    }
    if (r.baseGiven) {
        // The rows must be in the curve before the global error is applied to them, and its
        // parameters must be set before that call.
        noteRefused(curve.setAll(r.errorType, r.baseStage, r.baseSd, r.baseSdl, r.baseLo, r.baseHi));
        noteRefused(curve.applyGlobalError(), "the global error could not be applied to the rating");
    }
    // The triangular limits: of the global error ("baseLo" and "baseHi" of the header) when one is
    // given, else of the rows ("STL" and "STU").
    auto limitsReversed = [&] {
        if (r.errorType != RatingCurve::kTriangular) return false;
        if (r.baseGiven) {
            // The helper compares two columns, so the single pair of the header is wrapped as two
            // columns of one row.
            const std::vector<double> low{r.baseLo}, high{r.baseHi};
            return warnReversedLimits("rating curve", name,
                                      {low, getKeyword(kRatingFunction, 9), m_ratingLine, high,
                                       getKeyword(kRatingFunction, 10), m_ratingLine, 1},
                                      "its global error");
        }
        return warnReversedLimits("rating curve", name,
                                  {r.errors, kRatingCodes[4], rowLine(r.lines, 4, m_ratingLine), r.highs,
                                   kRatingCodes[5], rowLine(r.lines, 5, m_ratingLine), r.rows});
    };
    // The three results are taken beforehand and weighed in the chain below, where the order of
    // the branches decides which fault is told.
    const int spreads = curve.checkSpreads();
    const int unsetRow = curve.firstRowWithoutError();
    bool stageNotRising = false;
    // stageNotRising tells which of the two columns failed, so that the warning can point to the
    // line of the S row or of the Q row.
    const int notRising = curve.firstRowNotRising(&stageNotRising);
    // The first fault is told at its line; the curve is stored without one.
    int refusal = 0;
    // Gaps are tested first. A missing value is held as -901, and a later test for rising values
    // could describe it as a fall, which would mislead whoever corrects the input.
    if (const int row = firstUnsetRow(r.flows, r.stages, r.rows); row >= 0) {
        // Every row needs its discharge ("Q") and its stage ("S").
        const int code = isMissing(r.stages[static_cast<std::size_t>(row)]) ? 1 : 0;
        warnUnsetError("rating curve", name, kRatingCodes[static_cast<std::size_t>(code)], row,
                       rowLine(r.lines, code, m_ratingLine), "every row needs a stage and a discharge");
        refusal = kStatusRecordIncomplete;
    } else if (spreads != 0) {
        // A global error's deviation is in the header; the rows' in "SN" or "SL".
        const int code = r.errorType == RatingCurve::kNormal ? 2 : 3;
        // With a global error the deviation stands in the header, so the warning points there even
        // when the rows gave deviations too.
        warnNegativeSpread("rating curve", name, r.baseGiven ? m_ratingLine : rowLine(r.lines, code, m_ratingLine));
        refusal = spreads;
    } else if (unsetRow >= 0) {
        // The row code that lacks the value: "SN", "SL", "STL" or "STU".
        const int code = r.errorType == RatingCurve::kNormal      ? 2
                         : r.errorType == RatingCurve::kLogNormal ? 3
                         : isMissing(r.errors[static_cast<std::size_t>(unsetRow)]) ? 4
                                                                                    : 5;
        // For triangular errors the lower limit is looked at first: if it is missing the code is
        // 4, "STL", else 5, "STU".
        warnUnsetError("rating curve", name, kRatingCodes[static_cast<std::size_t>(code)], unsetRow,
                       rowLine(r.lines, code, m_ratingLine));
        refusal = kStatusRecordIncomplete;
    } else if (limitsReversed()) {
        refusal = kStatusTriangularMaxBelowMin;
    } else if (notRising >= 0) {
        // Refused, not stored with a warning: the key keeps the rating it had. The stage ("S") or
        // the discharge ("Q") that does not rise.
        const int code = stageNotRising ? 1 : 0;
        logWarning(rowLine(r.lines, code, m_ratingLine),
                   "the rating curve \"" + name + "\" cannot be used: " + curve.describeRowNotRising(notRising) + " (" +
                       std::string(kRatingCodes[static_cast<std::size_t>(code)]) + "); it is refused.");
        refusal = kStatusInvalidRecord;
    } else if (const int outside = curve.firstRowOutsideLimits(); outside >= 0) {
        // The numerics would take a stage ("S") outside its own limits ("STL" and "STU") as it stands.
        const std::string codes =
            std::string(kRatingCodes[1]) + ", " + std::string(kRatingCodes[4]) + " and " + std::string(kRatingCodes[5]);
        // The warning points to the STL row, although the fault can lie in any of the three rows
        // it names.
        logWarning(rowLine(r.lines, 4, m_ratingLine), "the rating curve \"" + name + "\" cannot be used: " +
                                                          curve.describeRowOutsideLimits(outside) + " (" + codes +
                                                          "); it is refused.");
        refusal = kStatusTriangularModeOutside;
    }
    // As for the frequency functions, names are added to the study only when the curve itself has
    // no fault.
    if (refusal == 0) refusal = resolvedKeyCode(kRatingFunction, true, m_ratingLine);
    if (refusal != 0) {
        logFailure("Failure to store the following Rating Curve: ", name, refusal, m_ratingLine);
        curve.clear();
        resetRating();
        return;
    }
    int rc = 0;
    if (mp_ratingManager) {
        // The manager is given the function's name before the save, which itself receives the
        // curve and the ids of the key.
        mp_ratingManager->setFunctionName(name);
        const RecordKey& key = m_currentKey;
        rc = mp_ratingManager->saveByIds(curve, 1, 0, key.plan, key.year, key.stream, key.reach, -1);
    }
    if (rc != 0) {
        logStoreFailed(mp_ratingManager, "Failure to store the following Rating Curve: ", "Rating Curve", name, rc,
                       m_ratingLine);
    } else {
        logLine("Rating Curve " + name + " was successfully stored.");
        countStored(kCountRatingFunctions);
    }
    curve.clear();
    resetRating();
    checkCancel();
}

// ---- Levees -------------------------------------------------------------------------------------

void AsciiImport::resetLevee()
{
    // An empty text is always taken.
    static_cast<void>(m_workLevee.setName(""));
    // The work levee, its name and the collected rows are reset together, since the levee tables
    // are rebuilt from m_levee at the next store.
    m_workLevee.clear();
    m_levee = LeveeRows();
    for (auto* column : {&m_levee.exterior, &m_levee.interior, &m_levee.geoStage, &m_levee.geoProbability,
                         &m_levee.stillwater, &m_levee.waveHeight, &m_levee.waveFirst, &m_levee.waveSecond,
                         &m_levee.shapeFactor, &m_levee.overtoppingFactor, &m_levee.overtoppingDepth,
                         &m_levee.overtoppingInterior})
        column->assign(kLeveeRows, kUnset);
}

void AsciiImport::importLeveeRecord()
{
    if (m_previousWasKey)
        importLeveeHeader();
    else
        readLeveeRow();
}

// Reads the names, the top elevation and the description. The top is what makes the levee
// storable: storeLevee passes over a record whose "ElTop" field is empty. The same field can hold
// ASSIGN, which links a stored levee instead.
void AsciiImport::importLeveeHeader()
{
    Levee& levee = m_workLevee;
    clearCurrentNames();
    m_leveeLine = m_lineNumber;
    // The header has no field for the wave height uncertainty, so it starts at none and is set by
    // the WHTN, WHTL, WHTTU or WHTTL row.
    m_levee.waveErrorType = 0;
    const std::string name = readName(field(kLevee, 0));
    if (hasColumn(kLevee, 0)) {
        noteRefused(levee.setName(name));
        if (m_traceLevel > 0) logLine("Levee Name: " + name);
    }
    readCurrentNames(kLevee, 1, 2, 3, 4);
    bool assignOnly = false;
    if (hasColumn(kLevee, 5)) {
        const std::string text = trimmedBlanks(field(kLevee, 5));
        if (upperCased(text) == "ASSIGN")
            assignOnly = true;
        else
            m_levee.top = text.empty() ? kUnset : readNumber(text, getKeyword(kLevee, 5));
    }
    if (hasColumn(kLevee, 6)) noteRefused(levee.setDescription(readDescription(field(kLevee, 6))));
    if (assignOnly && mp_leveeManager)
        assignStoredFunction(mp_leveeManager, kLevee, "Failure to assign the following Levee Data: ", "Levee", name,
                             true, false, [&](const RecordKey& key) {
                                 return mp_leveeManager->assignByIds(name, key.plan, key.year, key.stream, key.reach);
                             });
}

// Uses the code as an index to find both the column and the row count it belongs to. The two
// columns of one table share a count, so the longer row sets it and a shorter partner shows unset
// cells.
void AsciiImport::readLeveeRow()
{
    std::vector<double> values;
    const int code = findRowCode(kLeveeCodes, false, values);
    if (code < 0) return;
    warnValuesLeftOut(values.size(), kLeveeRows);
    LeveeRows& r = m_levee;
    r.lines[code] = m_lineNumber;
    struct Target {
        std::vector<double>* column;
        int* rows;
    };
    // One entry per code, in the order of kLeveeCodes. WHTN, WHTL and WHTTU all lead to waveFirst,
    // and WHTTL leads to waveSecond. A code added to that list without an entry here would read
    // past the end of this array.
    const Target targets[] = {
        {&r.exterior, &r.intExtRows},        {&r.interior, &r.intExtRows},
        {&r.geoStage, &r.geoRows},           {&r.geoProbability, &r.geoRows},
        {&r.stillwater, &r.waveRows},        {&r.waveHeight, &r.waveRows},
        {&r.waveFirst, &r.waveRows},         {&r.waveFirst, &r.waveRows},
        {&r.waveFirst, &r.waveRows},         {&r.waveSecond, &r.waveRows},
        {&r.shapeFactor, &r.shapeRows},      {&r.overtoppingFactor, &r.shapeRows},
        {&r.overtoppingDepth, &r.waveIntExtRows}, {&r.overtoppingInterior, &r.waveIntExtRows},
    };
    // The code needs no range check: findRowCode returns a position in kLeveeCodes, and negative
    // results have already left the function.
    const Target& target = targets[code];
    *target.rows = std::max(*target.rows, fillColumn(*target.column, values));
    // The last error row read decides the type. The store gives that type to the table before its
    // rows.
    if (code == 6) r.waveErrorType = Levee::kNormal;
    if (code == 7) r.waveErrorType = Levee::kLogNormal;
    if (code == 8 || code == 9) r.waveErrorType = Levee::kTriangular;
}

// Explains why the levee's tables were refused, then logs the failure. The explanation covers a
// probability out of range, a missing wave height error and a negative deviation. For reversed
// limits and an unusable failure table the caller has already written the warning, so the failure
// line alone is added.
void AsciiImport::refuseLeveeTables(const std::string& name, int code)
{
    const LeveeRows& r = m_levee;
    const Levee& levee = m_workLevee;
    if (const int row = levee.firstGeotechRowOutOfRange(); row >= 0) {
        // "GPF", the row of the probabilities.
        const double probability = r.geoProbability[static_cast<std::size_t>(row)];
        // An unset cell counts as out of range as well. It is worded as missing, so that the
        // message does not quote -901 as a probability.
        const std::string given = isMissing(probability) ? "no failure probability"
                                                         : "the failure probability " + numconv::shortest(probability);
        logWarning(rowLine(r.lines, 3, m_leveeLine),
                   "the levee \"" + name + "\" gives " + given + " for ordinate " + std::to_string(row + 1) +
                       " of GPF, which holds probabilities from 0 to 1; it is refused.");
    } else if (const int unset = levee.firstWaveHeightRowWithoutError(); unset >= 0 && code == kStatusRecordIncomplete) {
        // "WHTN", "WHTL", or of the triangular limits "WHTTU" (the lows) and "WHTTL" (the highs).
        const int type = levee.getWaveHeightErrorType();
        // For triangular limits the lower value is looked at first: if it is missing the code is
        // 8, else 9.
        const int rowCode = type == Levee::kNormal      ? 6
                            : type == Levee::kLogNormal ? 7
                            : isMissing(r.waveFirst[static_cast<std::size_t>(unset)]) ? 8
                                                                                       : 9;
        warnUnsetError("levee", name, kLeveeCodes[static_cast<std::size_t>(rowCode)], unset,
                       rowLine(r.lines, rowCode, m_leveeLine));
    } else if (code == kStatusBadDistribution) {
        // "WHTN" or "WHTL", the row of the deviations.
        warnNegativeSpread("levee", name,
                           rowLine(r.lines, levee.getWaveHeightErrorType() == Levee::kNormal ? 6 : 7, m_leveeLine));
    }
    logFailure("Failure to store the following Levee Data: ", name, code, m_leveeLine);
}

// Tests the geotechnical failure table with the check the damage computation uses and returns
// true, with a warning written, when it would be refused. A levee without such a table passes.
bool AsciiImport::warnUnusableGeotechTable(const std::string& name)
{
    const Levee& levee = m_workLevee;
    const int rows = levee.getGeotechRowCount();
    if (rows < 1) return false;
    // The table as the expected-annual-damage computation takes it, in single precision.
    std::vector<double> stages(static_cast<std::size_t>(rows)), probabilities(static_cast<std::size_t>(rows));
    // The conversion can change the verdict: stages of 100.000001 and 100.000002 differ in double
    // precision but both become 100 as float. The check must therefore see the converted values,
    // while the messages quote the given ones.
    std::vector<float> fel(stages.size()), fp(stages.size());
    for (int i = 0; i < rows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Rows within the table's count.
        static_cast<void>(levee.getGeotechRow(i, stages[k], probabilities[k]));
        fel[k] = static_cast<float>(stages[k]);
        fp[k] = static_cast<float>(probabilities[k]);
    }
    const GeotechFailureTable table = checkGeotechFailureTable(rows, fel.data(), fp.data());
    if (table.fault == GeotechFailureTable::kUsable) return false;
    // A stage and probability of the table (from 1) as given: "12 (row 2)".
    auto at = [&](const std::vector<double>& column, int point) {
        // The check counts points from 1, the columns from 0. Point 2 reads element 1 and is
        // printed as row 2.
        return numconv::shortest(column[static_cast<std::size_t>(point - 1)]) + " (row " + std::to_string(point) + ")";
    };
    const auto tolerance = [](float value) { return numconv::general(value, 6); };
    constexpr int kStageCode = 2, kProbabilityCode = 3;  // "GSE", "GPF"
    // Most faults lie in the probabilities, so the GPF row is the default; the cases that blame
    // the stages change it to GSE.
    int code = kProbabilityCode;
    std::string why;
    switch (table.fault) {
    case GeotechFailureTable::kNoFailure: why = "its geotechnical failure probabilities are all 0"; break;
    case GeotechFailureTable::kElevationsWithin:
        code = kStageCode;
        // Compares the last stage with the one at the start point, the point from which the
        // probabilities rise, and quotes both with their rows.
        why = "its last geotechnical failure stage " + at(stages, rows) + " is not at least " +
              tolerance(GeotechFailureTable::kElevationTolerance) + " above the stage " +
              at(stages, table.startPoint) + " from which its failure probabilities rise";
        break;
    case GeotechFailureTable::kProbabilitiesWithin:
        why = "its last geotechnical failure probability " + at(probabilities, rows) + " is not at least " +
              tolerance(GeotechFailureTable::kProbabilityTolerance) + " above the probability " +
              at(probabilities, table.startPoint) + " from which its failure probabilities rise";
        break;
    default: {
        // The stages alone step down there, or else the probabilities.
        const int point = table.stepDownPoint;
        // Passing the stages for both columns makes the check look at the stages alone, over the
        // points up to the step. If it stops at the same point, the stages are to blame, otherwise
        // the probabilities.
        const bool byStage = firstPointNotIncreasing(1, point + 1, fel.data(), fel.data()) == point;
        const std::vector<double>& column = byStage ? stages : probabilities;
        if (byStage) code = kStageCode;
        // For the probabilities 0.2, 0.5 and 0.4 the step is at point 2, and the text reads "fall:
        // 0.4 (row 3) after 0.5 (row 2)".
        why = std::string("its geotechnical failure ") + (byStage ? "stages" : "probabilities") + " fall: " +
              at(column, point + 1) + " after " + at(column, point);
        break;
    }
    }
    logWarning(rowLine(m_levee.lines, code, m_leveeLine),
               "the levee \"" + name + "\" cannot be used: " + why + " (" +
                   std::string(kLeveeCodes[static_cast<std::size_t>(code)]) +
                   "), a table the expected-annual-damage computation refuses; it is refused.");
    return true;
}

// Fills the levee's tables from the collected rows, checks them, resolves the names and saves.
// Whatever the outcome, the function ends with resetLevee, so the next record starts without rows
// of this one.
void AsciiImport::storeLevee()
{
    LeveeRows& r = m_levee;
    Levee& levee = m_workLevee;
    if (refusedPending({kLevee}, "Levee Data", trimmedBlanks(levee.getName()), m_leveeLine)) {
        resetLevee();
        return;
    }
    // An empty "ElTop" field is held as -901 and fails this test, so the record is dropped without
    // being stored.
    if (r.top > -900.0) {
        const std::string name = trimmedBlanks(levee.getName());
        levee.setTopOfLevee(r.top);
        if (r.intExtRows > 0) {
            // In this and the following tables the row count is set first, as the rows are then
            // filled by index. A table without rows is left as the reset made it.
            noteRefused(levee.setInteriorExteriorRowCount(r.intExtRows));
            for (int i = 0; i < r.intExtRows; ++i)
                noteRefused(levee.setInteriorExteriorRow(i, r.exterior[static_cast<std::size_t>(i)],
                                             r.interior[static_cast<std::size_t>(i)]));
        }
        if (r.geoRows > 0) {
            noteRefused(levee.setGeotechRowCount(r.geoRows));
            for (int i = 0; i < r.geoRows; ++i)
                noteRefused(levee.setGeotechRow(i, r.geoStage[static_cast<std::size_t>(i)],
                                    r.geoProbability[static_cast<std::size_t>(i)]));
        }
        if (r.waveRows > 0) {
            // The table takes the uncertainty its error rows recorded, so that their values are kept.
            noteRefused(levee.setWaveHeightRowCount(r.waveRows, r.waveErrorType));
            for (int i = 0; i < r.waveRows; ++i) {
                const auto k = static_cast<std::size_t>(i);
                // The second error value has a meaning for triangular limits alone. For the other
                // types it is passed as unset, even if a WHTTL row was read before the type
                // changed.
                const double second = r.waveErrorType == Levee::kTriangular ? r.waveSecond[k] : kUnset;
                noteRefused(levee.setWaveHeightRowWithErrors(i, r.stillwater[k], r.waveHeight[k], r.waveFirst[k], second));
            }
        }
        if (r.shapeRows > 0) {
            noteRefused(levee.setWaveShapeRowCount(r.shapeRows));
            for (int i = 0; i < r.shapeRows; ++i)
                noteRefused(levee.setWaveShapeRow(i, r.shapeFactor[static_cast<std::size_t>(i)],
                                      r.overtoppingFactor[static_cast<std::size_t>(i)]));
        }
        if (r.waveIntExtRows > 0) {
            noteRefused(levee.setWaveInteriorExteriorRowCount(r.waveIntExtRows));
            for (int i = 0; i < r.waveIntExtRows; ++i)
                noteRefused(levee.setWaveInteriorExteriorRow(i, r.overtoppingDepth[static_cast<std::size_t>(i)],
                                                 r.overtoppingInterior[static_cast<std::size_t>(i)]));
        }
        // The wave heights' triangular limits: the lower values under "WHTTU", the upper under "WHTTL".
        int tables = levee.checkTables();
        // The limits are compared only when the levee's own checks found nothing, so one fault is
        // reported and not two.
        if (tables == 0 && r.waveErrorType == Levee::kTriangular &&
            warnReversedLimits("levee", name,
                               {r.waveFirst, kLeveeCodes[8], rowLine(r.lines, 8, m_leveeLine), r.waveSecond,
                                kLeveeCodes[9], rowLine(r.lines, 9, m_leveeLine), r.waveRows}))
            tables = kStatusTriangularMaxBelowMin;
        // Refused, not stored with a warning: the key keeps the levee it had.
        if (tables == 0 && warnUnusableGeotechTable(name)) tables = kStatusInvalidRecord;
        // The refusal comes before the names are resolved, so a levee with bad tables adds no
        // plan, year, stream or reach.
        if (tables != 0) {
            refuseLeveeTables(name, tables);
            resetLevee();
            checkCancel();
            return;
        }
        if (const int unresolved = resolvedKeyCode(kLevee, true, m_leveeLine)) {
            logFailure("Failure to store the following Levee Data: ", name, unresolved, m_leveeLine);
            resetLevee();
            checkCancel();
            return;
        }
        int rc = 0;
        if (mp_leveeManager) {
            mp_leveeManager->setFunctionName(name);
            const RecordKey& key = m_currentKey;
            // The levee is saved under the ids that resolvedKeyCode has just put into
            // m_currentKey.
            rc = mp_leveeManager->saveByIds(levee, 1, 0, key.plan, key.year, key.stream, key.reach, -1);
        }
        if (rc != 0) {
            logStoreFailed(mp_leveeManager, "Failure to store the following Levee Data: ", "Levee Data", name, rc,
                           m_leveeLine);
        } else {
            logLine("Levee Data " + name + " was successfully stored.");
            countStored(kCountLevees);
            // Stored as given: a levee may be meant to survive some overtopping.
            if (const std::string below = levee.describeTopBelowCertainFailure(); !below.empty())
                logNote(m_leveeLine, "the levee \"" + name + "\": " + below + ".");
        }
        checkCancel();
    }
    resetLevee();
}

// ---- Stage-damage functions ---------------------------------------------------------------------

void AsciiImport::resetStageDamage()
{
    m_stageDamage = StageDamageRows();
    // The five components match the five groups of kStageDamageCodes. Their columns get the full
    // size here because fillColumn does not extend them.
    for (int c = 0; c < 5; ++c) {
        const auto k = static_cast<std::size_t>(c);
        m_stageDamage.stages[k].assign(kStageDamageRows, kUnset);
        m_stageDamage.damages[k].assign(kStageDamageRows, kUnset);
        m_stageDamage.deviations[k].assign(kStageDamageRows, kUnset);
    }
}

void AsciiImport::importStageDamageRecord()
{
    if (m_previousWasKey)
        importStageDamageHeader();
    else
        readStageDamageRow();
}

// Reads the five names that place a stage-damage function; unlike the other functions it also
// belongs to a damage category. Its key record has no numeric field, so ASSIGN is recognised in
// the "Desc" field, and a description of just that word is taken as the instruction.
void AsciiImport::importStageDamageHeader()
{
    AggregateDamageFunction& f = m_workStageDamage;
    clearCurrentNames();
    m_stageDamageLine = m_lineNumber;
    const std::string name = readName(field(kStageDamageFunction, 0));
    if (hasColumn(kStageDamageFunction, 0)) {
        noteRefused(f.setName(name));
        if (m_traceLevel > 0) logLine("Stage-Aggregated Damage Function Name: " + name);
    }
    readCurrentNames(kStageDamageFunction, 1, 2, 3, 4);
    if (hasColumn(kStageDamageFunction, 5)) m_currentCategory = readName(field(kStageDamageFunction, 5));
    bool assignOnly = false;
    if (hasColumn(kStageDamageFunction, 6)) {
        const std::string text = field(kStageDamageFunction, 6);
        if (upperCased(trimmedBlanks(text)) == "ASSIGN")
            assignOnly = true;
        else
            noteRefused(f.setDescription(readDescription(text)));
    }
    if (assignOnly && mp_stageDamageManager)
        assignStoredFunction(mp_stageDamageManager, kStageDamageFunction,
                             "Failure to assign the following Stage-Damage Function: ", "Stage-Damage Function", name,
                             true, true, [&](const RecordKey& key) {
                                 const int rc = mp_stageDamageManager->assignByIds(name, key.plan, key.year, key.stream,
                                                                                   key.reach, key.category);
                                 // Forgotten after the call whether it succeeded or not, as the
                                 // assignment may have changed what was remembered about the
                                 // stored functions.
                                 m_markedFunctions.forget();
                                 return rc;
                             });
}

void AsciiImport::readStageDamageRow()
{
    std::vector<double> values;
    const int code = findRowCode(kStageDamageCodes, false, values);
    if (code < 0) return;
    warnValuesLeftOut(values.size(), kStageDamageRows);
    // "OStage" is code 6: 6 / 3 gives component 2 and the remainder 0 its stages. "TN" is code 14:
    // component 4 and remainder 2, the deviations.
    const auto component = static_cast<std::size_t>(code / 3);
    StageDamageRows& r = m_stageDamage;
    r.lines[code] = m_lineNumber;
    std::vector<double>& column =
        code % 3 == 0 ? r.stages[component] : code % 3 == 1 ? r.damages[component] : r.deviations[component];
    // The three columns of a component share one count, set by the longest of them. Gaps in the
    // shorter ones stay unset and are found when storing.
    r.rows[component] = std::max(r.rows[component], fillColumn(column, values));
}

void AsciiImport::warnIncompleteComponentRows(const AggregateDamageFunction& function, const std::string& name)
{
    // The total is left out of the loop because a gap in it refuses the function. The other
    // components may have gaps, and each one gets a single warning for its first such row.
    for (int c = 0; c < AggregateDamageFunction::kTotal; ++c) {
        const UncertainPairedData& table = *function.getComponentTable(c);
        const int row = table.firstRowWithoutValues();
        if (row < 0) continue;
        // The stage code of the component when the stage is missing, else its damage code. For
        // component 1 that is 3, "CStage", or 4, "C".
        const int code = 3 * c + (isMissing(table.getXValues()[row]) ? 0 : 1);
        logWarning(rowLine(m_stageDamage.lines, code, m_stageDamageLine),
                   "the stage-damage function \"" + name + "\" gives no " +
                       std::string(kStageDamageCodes[static_cast<std::size_t>(code)]) + " value for ordinate " +
                       std::to_string(row + 1) + "; it is stored, as the expected annual damage is computed from "
                       "the total damage alone.");
    }
}

// Turns the collected rows into five component tables, checks the total for gaps, the components
// for negative deviations and the total for missing deviations, in that order, and saves the
// function. The total is held to stricter rules than the others since the damage computation takes
// it alone.
void AsciiImport::storeStageDamageFunction()
{
    StageDamageRows& r = m_stageDamage;
    AggregateDamageFunction& f = m_workStageDamage;
    // A refused header is told even when no row followed it.
    if (refusedPending({kStageDamageFunction}, "Stage-Aggregated Damage Function", trimmedBlanks(f.getName()),
                       m_stageDamageLine)) {
        f.clear();
        resetStageDamage();
        return;
    }
    bool anyRows = false;
    for (int c = 0; c < 5; ++c) {
        const auto k = static_cast<std::size_t>(c);
        // A fresh table for each component. One without rows is passed on empty, which replaces
        // whatever the work function held for that component.
        UncertainPairedData table;
        table.clear();
        if (r.rows[k] > 0) {
            anyRows = true;
            // The tables are allocated with error type 1 and filled with standard deviations, the
            // one form of uncertainty these row codes offer.
            noteRefused(table.allocate(r.rows[k], 1));
            for (int i = 0; i < r.rows[k]; ++i) {
                const auto row = static_cast<std::size_t>(i);
                noteRefused(table.setRowWithStdDev(i, r.stages[k][row], r.damages[k][row], r.deviations[k][row]));
            }
        }
        noteRefused(f.setComponentTable(c, table));
    }
    // Tested after the loop, as it takes rows in a single component to count as a function. A
    // header that only assigned has none and ends here.
    if (!anyRows) return;
    const std::string name = trimmedBlanks(f.getName());
    // The computation takes the total damage with its deviations: each row needs its stage
    // ("TStage"), its damage ("T") and its deviation ("TN"). The first fault is told at its line.
    const UncertainPairedData& total = *f.getComponentTable(AggregateDamageFunction::kTotal);
    // The code of "TStage"; adding 1 gives "T" and adding 2 gives "TN".
    constexpr int kTotalCodes = 3 * AggregateDamageFunction::kTotal;
    int refusal = 0;
    if (const int row = total.firstRowWithoutValues(); row >= 0) {
        const int code = kTotalCodes + (isMissing(total.getXValues()[row]) ? 0 : 1);
        warnUnsetError("stage-damage function", name, kStageDamageCodes[static_cast<std::size_t>(code)], row,
                       rowLine(r.lines, code, m_stageDamageLine), "every row needs a stage and a damage");
        refusal = kStatusRecordIncomplete;
    } else if (const int spreads = f.checkSpreads(); spreads != 0) {
        // The deviations ("SN", "CN", "ON", "AN" or "TN") of the first component that holds one below 0.
        int component = 0;
        // Looks through the first four components and stops at the first negative deviation. If
        // none of them holds one, component 4, the total, is left as the source.
        while (component < 4 && firstNegativeSpreadRow(r.deviations[static_cast<std::size_t>(component)],
                                                       r.rows[static_cast<std::size_t>(component)]) < 0)
            ++component;
        // 3 * component + 2 is the deviation code of the component: for component 1 it is 5, "CN".
        warnNegativeSpread("stage-damage function", name, rowLine(r.lines, 3 * component + 2, m_stageDamageLine));
        refusal = spreads;
    } else if (const int unsetRow = total.firstRowWithoutError(); unsetRow >= 0) {
        const int code = kTotalCodes + 2;
        warnUnsetError("stage-damage function", name, kStageDamageCodes[static_cast<std::size_t>(code)], unsetRow,
                       rowLine(r.lines, code, m_stageDamageLine));
        refusal = kStatusRecordIncomplete;
    }
    // The last argument asks for the damage category as well, which is added to the study if it is
    // new, like the other names.
    if (refusal == 0) refusal = resolvedKeyCode(kStageDamageFunction, true, m_stageDamageLine, true);
    if (refusal != 0) {
        logFailure("Failure to store the following Stage-Aggregated Damage Function. ", name, refusal,
                   m_stageDamageLine);
        f.clear();
        resetStageDamage();
        return;
    }
    // Called after the last refusal test, because its text says that the function is stored.
    warnIncompleteComponentRows(f, name);
    int rc = 0;
    if (mp_stageDamageManager) {
        const RecordKey& key = m_currentKey;
        rc = mp_stageDamageManager->storeFunctionByIds(f, 1, 0, key.plan, key.year, key.stream, key.reach,
                                                       key.category);
        // Stage-damage functions remembered from before the save may no longer match the study, so
        // they are dropped even when the save failed.
        m_markedFunctions.forget();
    }
    if (rc != 0) {
        logStoreFailed(mp_stageDamageManager, "Failure to store the following Stage-Aggregated Damage Function. ",
                       "Stage-Aggregated Damage Function", name, rc, m_stageDamageLine);
    } else {
        logLine("Stage-Aggregated Damage Function " + name + " was successfully stored.");
        countStored(kCountStageDamageFunctions);
    }
    // The work function and the rows are emptied after both outcomes, so nothing of this function
    // is stored again at the next key record.
    f.clear();
    resetStageDamage();
    checkCancel();
}
