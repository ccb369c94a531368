// What the engine writes beside the stored functions: the structure detail file, the aggregated
// damage matrices, the bad-function list, the duration, the expected annual damage by reach and
// category and the flood-zone summaries; and the store step that ends a run.

#include "StageDamageEngineInternal.h"

#include "ColumnWidth.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "PlanList.h"
#include "StageDamageHost.h"
#include "StreamList.h"
#include "StructureStatus.h"
#include "Study.h"
#include "StudyLogs.h"
#include "Timer.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

// Tells a real number from -901, the value used for "no value". The comparison has a tolerance of
// 1e-7, so -901.0 counts as unset and -900.9 as set; a NaN fails the comparison and counts as
// unset too.
bool isSet(double value) { return std::fabs(value + 901.0) >= 1e-7; }

// Writes a number with at most the given count of significant digits and without trailing zeros:
// with 8 digits, 0.5 gives "0.5" and 0.002 gives "0.002". Very small or large values change to
// exponent form, as 0.00001 does to "1e-05".
std::string general(double value, int digits)
{
    std::ostringstream s;
    s.precision(digits);
    s << value;
    return s.str();
}

// Makes one cell of the tab-separated detail file, its closing tab included, so the caller adds
// none. Empty text gives an empty cell without quotes. Line breaks would split the row, so a line
// feed becomes '|' and a carriage return is dropped: "a", CR, LF, "b" comes out as "a|b" in
// quotes.
std::string quotedField(const std::string& text)
{
    if (text.empty()) return "\t";
    std::string t = text;
    for (char& c : t)
        if (c == '\n') c = '|';
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    return "\"" + t + "\"\t";
}

}  // namespace

// ---- Structure detail file --------------------------------------------------------------------

void StageDamageEngine::writeDetailHeaders()
{
    std::ostream& o = out(kStructDetail);
    const auto p = static_cast<int>(m_studyProbabilities.size());
    const char* shortNames[] = {"Struc_Name", "Stream_Name", "", "Station", "Bank", "Year", "Cat_Name", "Occ_Name",
                                "Street", "City", "State", "Zip", "North", "East", "Zone", "Mod_Name",
                                "Struc_Val\t\t", "Cont_Val\t\t\t\t", "Other_Val\t\t\t\t\t", "Num_Struct", "1F_Stage",
                                "Grnd_Stage", "Found_Ht", "Begin_Damg\t\t\t", "SID_Rch", "SID_Reffld"};
    for (const char* name : shortNames) o << name << '\t';
    o << std::string(static_cast<std::size_t>(6 * p), '\t') << "Notes\t" << "ImageFName\t" << '\n';
    // These 36 names are the fixed columns of the file. writeStructureDetail writes its fixed
    // values in this same order, so a column added, moved or dropped here has to change there as
    // well.
    const char* longNames[] = {"Structure Name", "Stream Name", "Reach Name", "Station", "Bank", "Year In Service",
                               "Damage Category", "Occupancy Type", "Street", "City", "State", "Zip", "Northing",
                               "Easting", "Zone", "Module", "Structure Value in Database", "Structure Value",
                               "Content Value in Database", "Ratio Content / Structure Value in Database",
                               "Content Value", "Ratio Content / Structure Value", "Other Value in Database",
                               "Ratio Other / Structure Value in Database", "Other Value",
                               "Ratio Other / Structure Value", "Total Value", "Number of Structures",
                               "First Floor Elevation", "Ground Elevation", "Foundation Height",
                               "Depth at Beginning Damage", "Stage at Zero Damage", "Depth at zero damage",
                               "SID Reach Name", "SID Ref Flood Stage"};
    for (const char* name : longNames) o << name << '\t';
    // Six groups of one column per study probability. The order is the one in which
    // writeStructureDetail writes stages, depths and then the damages, total first. The count of
    // six also stands in the tab padding of the short header line and in the loop of the third
    // one.
    const char* groups[] = {"Stage at ", "Depth at ", "Total Damage at ", "Structure Damage at ", "Content Damage at ",
                            "Other Damage at "};
    for (const char* group : groups)
        for (double probability : m_studyProbabilities) o << group << general(probability, 8) << " Probability\t";
    // The third header line skips the 36 fixed columns, so its first probability stands under the
    // first "Stage at" name.
    o << '\n' << std::string(36, '\t');
    for (int g = 0; g < 6; ++g)
        for (double probability : m_studyProbabilities) o << general(probability, 8) << '\t';
    o << '\n';
}

// Writes one row for the current structure, even when it is not computable, not in service or
// without damage: its values, stages and depths are then still shown and its damages stay 0. A
// computable of 0 means the structure can be computed. The row is built from the members that hold
// the current structure, so they must be filled before the call.
void StageDamageEngine::writeStructureDetail(int computable, int inService, int withDamage)
{
    if (!m_writeDetails || !isOutputOpen(kStructDetail)) return;
    // The record stands for its number of structures, whose damage the run adds that many times;
    // the values are taken at the category's price factor.
    const double factor = m_priceFactor * m_numberOfStructures;
    // A negative value is cut to 0 before the content and other values are worked out, because
    // both calls are given the structure value.
    double structure = structureValue(0);
    if (structure < 0.0) structure = 0.0;
    double content = 0.0, contentRatio = 0.0, other = 0.0, otherRatio = 0.0;
    contentValue(0, structure, content, contentRatio);
    otherValue(0, structure, other, otherRatio);
    // The total is summed from the unscaled values and then scaled like its parts, so it stays
    // their sum. The ratios are not scaled. With a price factor of 1.1 and 3 structures the factor
    // is 3.3, and a value of 100 is written as 330.
    double total = structure + content + other;
    structure *= factor;
    content *= factor;
    other *= factor;
    total *= factor;
    const double scaled[3] = {structure, content, other};

    // Without an aggregation found for the structure there are no profiles: the vectors below are
    // empty and the row gets no stage, depth or damage columns.
    const int profiles = m_currentAggregation && m_aggregationFound ? m_currentAggregation->getValidProfileCount() : 0;
    // The depths start as a copy of the stages vector, so both have one -901 per profile until a
    // value is known.
    std::vector<double> stages(static_cast<std::size_t>(profiles), -901.0), depths = stages;
    std::vector<std::array<double, 4>> damages(static_cast<std::size_t>(profiles), {0.0, 0.0, 0.0, 0.0});
    for (int i = 0; i < profiles; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // A profile beyond the end of m_profileStages keeps -901 as its stage, and by that its
        // depth is unset and its damage 0.
        if (k < m_profileStages.size()) stages[k] = m_profileStages[k];
        // The depth is measured from the first floor: a stage of 12.5 over a floor at 10 gives
        // 2.5. Without the test, an unset stage or floor would give a large number that looks like
        // a real depth.
        depths[k] = isSet(stages[k]) && isSet(m_firstFloor) ? stages[k] - m_firstFloor : -901.0;
        // Damage begins at the threshold itself: with a threshold of -2, a depth of -2 is computed
        // and one of -2.5 is not.
        if (computable == 0 && inService && withDamage && isSet(depths[k]) &&
            !(m_thresholdDepth > depths[k])) {
            for (int c = 0; c < 3; ++c) {
                const double percent = percentDamage(m_tables, c, depths[k], 0);
                // With direct dollar functions the result is money per structure, so it is
                // multiplied by the number of structures alone and no price factor enters.
                // Otherwise it is a percentage of the scaled value, which already holds the number
                // of structures: 25 percent of 330 gives 82.5.
                const double damage = m_directDollar ? percent * m_numberOfStructures : percent * scaled[c] * 0.01;
                // Slot 0 holds the total and slots 1 to 3 structure, content and other, the order
                // of the damage groups in the header.
                damages[k][static_cast<std::size_t>(c) + 1] = damage;
                damages[k][0] += damage;
            }
        }
    }

    static const char* const kBanks[3] = {"Left", "Right", "Both"};
    const int bank = m_structure.getBank();
    std::ostringstream row;
    // Ten significant digits instead of the stream's default six, with which 1234567 would be
    // written as 1.23457e+06.
    row.precision(10);
    row << m_structureName << '\t' << m_streamName << '\t' << m_reachName << '\t' << m_station << '\t'
        << (bank >= 0 && bank <= 2 ? kBanks[bank] : "") << '\t' << m_yearInService << '\t' << m_categoryName << '\t'
        << m_occupancyName << '\t' << m_street << '\t' << m_city << '\t' << m_state << '\t' << m_zip << '\t'
        << m_structure.northing << '\t' << m_structure.easting << '\t' << m_structure.zone << '\t' << m_moduleName
        << '\t' << m_structureValueStored << '\t' << structure << '\t' << m_contentValueStored << '\t'
        << m_contentRatioStored << '\t' << content << '\t' << contentRatio << '\t' << m_otherValueStored << '\t'
        << m_otherRatioStored << '\t' << other << '\t' << otherRatio << '\t' << total << '\t'
        << m_numberOfStructures << '\t';
    // Both branches fill the same three columns, first floor, ground and foundation, leaving empty
    // what the structure was not entered with. A differing number of tabs would shift the rest of
    // the row.
    if (m_structure.getFirstFloorFlag()) row << m_firstFloor << "\t\t\t";
    else row << '\t' << m_ground << '\t' << m_foundation << '\t';
    // The threshold depth is written twice on purpose of the layout: the header has a depth column
    // on each side of "Stage at Zero Damage". The last fixed column, the SID reference flood
    // stage, is written as -901 for each structure.
    row << m_thresholdDepth << '\t' << m_thresholdStage << '\t' << m_thresholdDepth << '\t' << m_userReachName << '\t'
        << -901 << '\t';
    for (double v : stages) row << v << '\t';
    for (double v : depths) row << v << '\t';
    // The component is the outer loop, so all profiles of the total come first, then those of
    // structure, content and other, as the header groups them.
    for (int c = 0; c < 4; ++c)
        for (const auto& d : damages) row << d[static_cast<std::size_t>(c)] << '\t';
    row << quotedField(m_metaData) << quotedField(m_imageFileName);
    out(kStructDetail) << row.str() << '\n';
}

// ---- Trace reports -----------------------------------------------------------------------------

void StageDamageEngine::writeAggregatedMatrices(std::ostream& trace, ReachAggregation& aggregation)
{
    const int n = aggregation.getElevationCount();
    const int categories = aggregation.getCategoryCount();
    // Two layouts of the same matrices. With a blank separator the columns are padded to a common
    // width and hold index, stage and damages; with another separator nothing is padded, and
    // probability and flow are written as well.
    if (m_blankSeparator) {
        ColumnWidth width;
        width.reset();
        width.setIntegerDigits(7);
        width.setSpacing(2);
        width.setDecimals(3);
        // The width is widened over the category names, the stages and the damages of every
        // component before anything is written, so all matrices of the reach share one column
        // width.
        for (int c = 0; c < categories; ++c)
            width.widenTo(static_cast<int>(aggregation.getCategoryName(c).size()));
        width.fitValues(n, aggregation.stages());
        for (int k = 0; k < ReachAggregation::kComponentCount; ++k)
            for (int c = 0; c < categories; ++c)
                for (int e = 0; e < n; ++e) width.widenForValue(aggregation.getDamage(e, c, k));
        const int w = width.getWidth();
        for (int k = 0; k < ReachAggregation::kComponentCount; ++k) {
            trace << "\n\n" << ReachAggregation::kComponentNames[k] << " Aggregated Damage Matrix." << '\n'
                  << "Stream:  " << aggregation.getStreamName() << '\n'
                  << "Reach:   " << aggregation.getReachName() << '\n';
            trace << std::right << std::setw(3) << "Idx" << std::setw(w) << "Stage";
            for (int c = 0; c < categories; ++c) trace << std::setw(w) << aggregation.getCategoryName(c);
            trace << '\n';
            // Slot 0 remembers the stage of the row above and slot c + 1 the damage of category c.
            // Starting at -1e30 keeps the first row from being marked as a decrease.
            std::vector<double> previous(static_cast<std::size_t>(categories) + 1, -1e30);
            for (int e = 0; e < n; ++e) {
                std::ostringstream row;
                row << std::fixed << std::setprecision(2) << std::right;
                const double stage = aggregation.getStage(e);
                // A '^' marks a value more than 0.0001 below the one in the row above: after
                // 12.00, a stage of 11.50 is marked, since 11.9999 is greater. A blank takes the
                // place of the mark otherwise, so the columns stay aligned.
                row << std::setw(3) << e + 1 << std::setw(w) << stage << (previous[0] - 0.0001 > stage ? '^' : ' ');
                previous[0] = stage;
                for (int c = 0; c < categories; ++c) {
                    const double d = aggregation.getDamage(e, c, k);
                    auto& p = previous[static_cast<std::size_t>(c) + 1];
                    // The width is one less than in the heading because the mark after the
                    // previous column has used one character; the last digit so falls under the
                    // last letter of the category name.
                    row << std::setw(w - 1) << d << (p - 0.0001 > d ? '^' : ' ');
                    p = d;
                }
                trace << row.str() << '\n';
            }
            trace << '\n';
        }
        return;
    }
    const char s = m_separator;
    for (int k = 0; k < ReachAggregation::kComponentCount; ++k) {
        trace << "\n\n" << ReachAggregation::kComponentNames[k] << " Aggregated Damage Matrix." << '\n'
              << "Stream:" << s << aggregation.getStreamName() << '\n'
              << "Reach:" << s << aggregation.getReachName() << '\n';
        trace << s << s << "Idx" << s << "Prob" << s << "Flow" << s << "Stage";
        for (int c = 0; c < categories; ++c) trace << s << aggregation.getCategoryName(c);
        trace << '\n';
        std::vector<double> previous(static_cast<std::size_t>(categories) + 1, -1e30);
        for (int e = 0; e < n; ++e) {
            std::ostringstream row;
            row.precision(10);
            const double stage = aggregation.getStage(e);
            // The values are not padded here, so an absent mark is an empty string and not a
            // blank. The two leading separators match those of the heading.
            row << s << s << e + 1 << s << aggregation.getProbability(e) << s << aggregation.getFlow(e) << s << stage
                << (previous[0] - 0.0001 > stage ? "^" : "");
            previous[0] = stage;
            for (int c = 0; c < categories; ++c) {
                const double d = aggregation.getDamage(e, c, k);
                auto& p = previous[static_cast<std::size_t>(c) + 1];
                row << s << d << (p - 0.0001 > d ? "^" : "");
                p = d;
            }
            trace << row.str() << '\n';
        }
        trace << '\n';
    }
}

// Tells the bad functions on the status output, in the trace file when tracing is on, and in the
// study's own trace. The vectors run in parallel: entry i of each describes the same function, and
// each needs at least count entries. The reach list is left without a stream filter.
void StageDamageEngine::writeBadFunctionList(int count, const std::vector<int>& streamIds,
                                             const std::vector<int>& reachIds, const std::vector<int>& categoryIds,
                                             const std::vector<int>& notStored, const std::vector<int>& decreasing)
{
    Study* study = getStudy();
    std::ostringstream text;
    text << "\n\nThere are " << count << " Stage-Aggregated Damage Functions that are bad."
         << "\nThey are bad because either:"
         << "\n    (1) They cannot be stored in the database probably because there are problems in"
         << "\n        the database or;"
         << "\n    (2) The damage decreases with increasing stage and you will have to mannually edit"
         << "\n        the damage functions before computing Expected Annual Damage."
         << "\n\nThe following stream/reach/category functions are bad:\n\n";
    text << std::left << std::setw(34) << "Stream" << std::setw(34) << "Reach" << std::setw(34) << "Category" << '\n'
         << std::string(120, '-') << ' ';
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        std::string stream, reach, category;
        // An id without a record leaves the name blank.
        static_cast<void>(study->mp_streamList->findNameById(streamIds[k], stream));
        // The stream of a stored function, one the study holds.
        static_cast<void>(study->mp_damageReachList->setStreamFilter(streamIds[k]));
        // This lookup has to run while the filter of the function's own stream is set, before the
        // filter is taken off again below.
        static_cast<void>(study->mp_damageReachList->findNameById(reachIds[k], reach));
        // No stream filter, and the caller's again afterwards: filters a list always takes.
        static_cast<void>(study->mp_damageReachList->setStreamFilter(-1));
        // An id without a record leaves the name blank.
        static_cast<void>(study->mp_damageCategoryList->findNameById(categoryIds[k], category));
        // Trailing blanks are trimmed first so that padded names do not exceed the 34 characters
        // of a column. A name that is longer by itself is not cut and pushes the rest of its line
        // to the right.
        text << '\n' << std::left << std::setw(34) << trimmedTrailingBlanks(stream) << std::setw(34)
             << trimmedTrailingBlanks(reach) << std::setw(34) << trimmedTrailingBlanks(category) << std::right;
        // A function can carry both remarks. Each width is one more than its text, which leaves a
        // blank in front.
        if (notStored[k]) text << std::setw(12) << "Not Stored.";
        if (decreasing[k]) text << std::setw(18) << "Damage decreases.";
        // Every row begins with its own line break, so this extra one leaves an empty line after
        // each fifth function.
        if ((i + 1) % 5 == 0) text << '\n';
    }
    text << '\n';
    status(text.str());
    if (m_traceLevel != 0) out(kTrace) << text.str();
    study->trace(text.str());
}

// Stops the run's timer and reads it once, so all outputs report the same duration. The status
// output gets it in any case, the trace file only when tracing is on and the file is open.
void StageDamageEngine::writeDuration()
{
    m_timer->stop();
    const double seconds = m_timer->elapsed();
    // The leading :: picks the free function; without it the name would mean this method, which
    // takes no arguments.
    if (m_traceLevel > 0 && isOutputOpen(kTrace)) ::writeDuration(out(kTrace), seconds);
    Timer text;
    const std::string line = "\nDuration of Calculations: " + text.formatDuration(seconds);
    status(line);
    if (m_traceLevel > 0 && isOutputOpen(kTrace)) out(kTrace) << line << '\n';
}

// ---- Store step ------------------------------------------------------------------------------------

void StageDamageEngine::storeResults()
{
    Study* study = getStudy();
    std::vector<int> streamIds, reachIds, categoryIds, notStored, decreasing;
    int badCount = 0;
    // The table of expected annual damage needs a trace level of 5 or more and the detail option
    // together.
    const bool eadTable = m_traceLevel > 4 && m_writeDetails;
    std::ostream& ead = out(kEadTrace);
    std::vector<double> categoryTotals(static_cast<std::size_t>(m_categoryCount), 0.0);
    if (eadTable) {
        ead << "\n\n" << '\n' << "Expected Annual Damage by Reach and Category" << '\n' << "Reach";
        for (const std::string& name : m_categoryNamesInOrder) ead << '\t' << name;
        ead << "\tTotal" << '\n';
    }
    // The order of these tests decides which outcome is reported: an unreadable table comes before
    // a cancel, and both before a run without accepted structures. Only the last branch stores
    // functions.
    if (m_damagedTable) {
        status("\nA table of the study could not be read.  Results not stored");
        m_resultCode = kDamagedTable;
    } else if (m_cancel) {
        status("\nCalculations canceled by user.  Results not stored");
        // A canceled run ends with 0, so it is not reported as a failure. The flood-zone summary
        // still shows the counts gathered until then.
        m_resultCode = 0;
        if (eadTable) writeFloodZoneSummary();
    } else if (m_status->noneAcceptedForBadData()) {
        // Nothing of the plan and year could be computed: no function is stored, and those of an
        // earlier run stay marked out of date.
        m_status->writeNote(out(kTrace), m_traceLevel);
        const std::string line = noneAcceptedLine();
        status(line);
        if (m_traceLevel != 0) out(kTrace) << line << '\n';
        m_resultCode = kNoneAcceptedForBadData;
        if (eadTable) writeFloodZoneSummary();
    } else {
        m_status->writeNote(out(kTrace), m_traceLevel);
        writeStructuresLostLine();
        status("\nCalculations complete. \nStore Results in DataBase.");
        // No stream filter, and the caller's again afterwards: filters a list always takes.
        static_cast<void>(study->mp_damageReachList->setStreamFilter(-1));
        for (int a = 0; a < m_aggregations->count(); ++a) {
            m_aggregations->setCurrent(a);
            ReachAggregation& aggregation = *m_aggregations->current();
            m_currentAggregation = &aggregation;
            // This comes before the skip below, so a reach without elevations still gets its
            // headings in the trace, but no stored function and no row in the damage table.
            if (m_traceLevel != 0) writeAggregatedMatrices(out(kTrace), aggregation);
            status("\n\tStore reach " + aggregation.getReachName());
            if (aggregation.getElevationCount() < 1) continue;
            // A function not stored is found by findBadFunctions below and told with the bad ones.
            static_cast<void>(aggregation.storeFunctions(out(kTrace), m_traceLevel, m_planName, m_yearName));
            // Has to follow storeFunctions, since it also looks for what was not stored. The count
            // and the vectors are passed on from reach to reach, so the list written after the
            // loop covers the whole run.
            aggregation.findBadFunctions(badCount, streamIds, reachIds, categoryIds, notStored, decreasing);
            if (eadTable) {
                double reachTotal = 0.0;
                ead << aggregation.getReachName();
                for (int c = 0; c < m_categoryCount; ++c) {
                    const double value = aggregation.getEadSum(c);
                    ead << '\t' << value;
                    reachTotal += value;
                    // The same value goes into the row's total and its category's total, so the
                    // grand total below, summed over the categories, also covers all reach totals.
                    categoryTotals[static_cast<std::size_t>(c)] += value;
                }
                ead << '\t' << reachTotal << '\n';
            }
        }
        if (eadTable) {
            double grand = 0.0;
            ead << "Total";
            for (double value : categoryTotals) {
                ead << '\t' << value;
                grand += value;
            }
            ead << '\t' << grand << '\n';
            writeFloodZoneSummary();
        }
        if (badCount > 0) {
            writeBadFunctionList(badCount, streamIds, reachIds, categoryIds, notStored, decreasing);
            // The result code is the number of bad functions: 3 bad ones give 3. With none, the
            // code keeps the value it had before.
            m_resultCode = m_badFunctionCount = badCount;
        }
        // Damage that could not be added to its reach's functions makes the run a failure.
        if (m_addDamageFailure != 0 && m_resultCode == 0) {
            // Reached only while the result code is still 0, so a count of bad functions is not
            // overwritten by this failure, and the message is then left out as well.
            status("\nDamage of a structure could not be added to its reach's functions, result code: " +
                   std::to_string(m_addDamageFailure));
            m_resultCode = m_addDamageFailure;
        }
    }
    // No stream filter, and the caller's again afterwards: filters a list always takes.
    static_cast<void>(study->mp_damageReachList->setStreamFilter(-1));
    // The table's own order, which it has.
    static_cast<void>(study->mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));
}

// Builds the error line for a run in which nothing was accepted. With 4 of 4 bad it says "all 4
// structures were rejected for bad data"; with 1 of 5 it says "1 of the 5 structures was rejected
// for bad data" and names the grounds for the others. The reasons follow in parentheses.
std::string StageDamageEngine::noneAcceptedLine() const
{
    const int counted = m_status->countedStructures();
    const int bad = m_status->badDataStructures();
    // Those not rejected for bad data were rejected as too new or out of the floodplain.
    const std::string which =
        bad == counted ? (counted == 1 ? std::string("the one structure was") :
                                         "all " + std::to_string(counted) + " structures were") +
                             " rejected for bad data"
                       : "no structure was accepted: " + std::to_string(bad) + " of the " + std::to_string(counted) +
                             (bad == 1 ? " structures was" : " structures were") +
                             " rejected for bad data, the others as too new or out of the floodplain";
    std::string line = "\nError, " + which + " (" + m_status->rejectionsByReason() +
                       "); no stage-damage function was stored.";
    // The error file lists the structures only above trace level 0.
    line += m_traceLevel != 0 ? " The file ZEB_SdErrors.txt lists them."
                              : " Set the trace level above 0 to have them listed in ZEB_SdErrors.txt.";
    return line;
}

// Warns of categories and occupancy types whose structures were all lost to bad data, while others
// could be computed. It writes nothing when there are none. storeResults calls it before storing,
// so the warning stands ahead of the store messages.
void StageDamageEngine::writeStructuresLostLine()
{
    const std::vector<std::string> categories = m_status->categoriesWithoutStructures();
    const std::vector<std::string> types = m_status->occupancyTypesWithoutStructures();
    if (categories.empty() && types.empty()) return;
    // "the damage category A", "the occupancy types B, C".
    const auto named = [](const char* one, const char* many, const std::vector<std::string>& names) {
        std::string text = std::string("the ") + (names.size() == 1 ? one : many) + " ";
        for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
        return text;
    };
    std::string which;
    if (!categories.empty()) which = named("damage category", "damage categories", categories);
    // The " and " is added only when categories were named before: category A with types B and C
    // gives "the damage category A and the occupancy types B, C".
    if (!types.empty()) which += (which.empty() ? "" : " and ") + named("occupancy type", "occupancy types", types);
    std::string line = "\nWarning, " + which +
                       " lost every structure to bad data: the stored stage-damage functions hold no damage of "
                       "theirs.";
    line += m_traceLevel != 0 ? " The file ZEB_SdErrors.txt lists the structures."
                              : " Set the trace level above 0 to have the structures listed in ZEB_SdErrors.txt.";
    status(line);
    if (m_traceLevel != 0) out(kTrace) << line << '\n';
    getStudy()->trace(line);
}

// Writes the number of structures by flood zone and category, one table per reach and then one for
// all reaches. Reaches are read by index, so the current aggregation stays as it is. The rows run
// to kZoneCount inclusive: the last one counts what lies above the listed zones.
void StageDamageEngine::writeFloodZoneSummary()
{
    std::ostream& o = out(kEadTrace);
    const int categories = m_categoryCount;
    // Indexed by zone, then category, with one row more than kZoneCount for the "Above" row.
    std::vector<std::vector<int>> grand(ReachAggregation::kZoneCount + 1, std::vector<int>(static_cast<std::size_t>(categories), 0));
    auto heading = [&]() {
        o << "Probability";
        for (const std::string& name : m_categoryNamesInOrder) o << '\t' << name;
        o << "\tTotal" << '\n';
    };
    auto label = [&](int zone) {
        // kZoneProbabilities is read only below kZoneCount; the extra row has no probability and
        // gets a word instead.
        if (zone < ReachAggregation::kZoneCount) o << ReachAggregation::kZoneProbabilities[zone] << '\t';
        else o << "Above\t";
    };
    for (int a = 0; a < m_aggregations->count(); ++a) {
        ReachAggregation& aggregation = m_aggregations->at(a);
        o << "\nFlood Zone Summary, Reach: " << aggregation.getReachName() << '\n';
        heading();
        std::vector<int> columns(static_cast<std::size_t>(categories), 0);
        int reachTotal = 0;
        for (int z = 0; z <= ReachAggregation::kZoneCount; ++z) {
            label(z);
            int rowTotal = 0;
            for (int c = 0; c < categories; ++c) {
                const int n = aggregation.getZoneCount(z, c);
                o << n << '\t';
                rowTotal += n;
                columns[static_cast<std::size_t>(c)] += n;
                // Gathered while the reaches are written, because the closing table reads nothing
                // but these sums.
                grand[static_cast<std::size_t>(z)][static_cast<std::size_t>(c)] += n;
            }
            // The corner total is summed from the row totals and equals the sum of the columns:
            // rows of 2, 3 and 1, 0 give row totals 5 and 1, columns 3 and 3, and 6 in the corner.
            reachTotal += rowTotal;
            o << rowTotal << '\n';
        }
        o << "Total\t";
        for (int n : columns) o << n << '\t';
        o << reachTotal << '\t' << '\n';
    }
    o << "\nGrand Total for All Reaches" << '\n';
    heading();
    // New sums for the closing table, since those of a reach end with its pass of the loop.
    // Without any reach this table is still written, filled with zeros.
    std::vector<int> columns(static_cast<std::size_t>(categories), 0);
    int total = 0;
    for (int z = 0; z <= ReachAggregation::kZoneCount; ++z) {
        label(z);
        int rowTotal = 0;
        for (int c = 0; c < categories; ++c) {
            const int n = grand[static_cast<std::size_t>(z)][static_cast<std::size_t>(c)];
            o << n << '\t';
            rowTotal += n;
            columns[static_cast<std::size_t>(c)] += n;
        }
        total += rowTotal;
        o << rowTotal << '\t' << '\n';
    }
    o << "Total\t";
    for (int n : columns) o << n << '\t';
    o << total << '\n';
}
