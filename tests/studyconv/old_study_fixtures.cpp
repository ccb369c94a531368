/*
 * Builds complete old studies on disk as input for conversion tests, in two different ways. For
 * the 1.602 layout, field lists and records are written table by table straight through the xbase
 * engine, and the ids typed into the records tie the tables together. For the 1.700 layout, a
 * study of the current layout is created, filled through its own classes and closed, and its
 * tables are then rewritten with fields left out or renamed. Both ways need a Study object to
 * exist, because the engine context comes from it, and both draw on the same named constants for
 * curves and damage tables. A refused engine step ends in an exception, so a half-written study is
 * not handed on as a good one.
 */
#include "old_study_fixtures.h"

#include "../common/reference_ead.h"
#include "../common/status_check.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "ErrorDistribution.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "LookupKey.h"
#include "Plan.h"
#include "PlanList.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Stream.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UncertainPairedData.h"
#include "WspAssignManager.h"
#include "DbfFileZbLookupManager.h"
#include "Year.h"
#include "YearList.h"
#include "DbfFileManager.h"
#include "xbase.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

namespace oldstudy {

// ---- Helpers ----------------------------------------------------------------------------------

namespace {

// Copies the values as they lie in memory, so three doubles give 24 bytes in the machine's own
// byte order. T must be trivially copyable. The result usually holds zero bytes, so it has to
// travel with its length and not as a C string.
template <class T>
std::string rawBytes(const std::vector<T>& values)
{
    std::string bytes(values.size() * sizeof(T), '\0');
    // An empty vector may return a null data pointer, and memcpy must not be given one even for a
    // length of 0. The empty string is then the right answer.
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Keeps six significant digits, which limits what reaches the table whatever its field width:
// 1234.567 becomes "1234.57", and 387654.32 becomes "387654" although the money fields have two
// decimals.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The one way out for a refused step, so the callers below need no return codes. The exception is
// a std::exception, which lets a wrapper turn it into a plain false.
void fail(const std::string& what) { throw std::runtime_error(what); }

// An old table of `count` records, each filled by `fill` (a study of many records is written
// without holding them all).
void writeOldTableOf(const fs::path& path, const std::vector<OldField>& fields, int count,
                     const std::function<void(int, OldRecord&)>& fill, const std::vector<OldTag>& tags)
{
    std::vector<FIELD4INFO> info;
    // The entries keep the name pointers of `fields` and copy no text, so those strings must live
    // until d4create has returned. This holds for the tag names and expressions below as well.
    for (const OldField& f : fields) info.push_back(FIELD4INFO{f.name, f.type, f.length, f.decimals, 0});
    // The engine is given no count. It reads entries until it meets one with a null name, so this
    // closing entry must stay last.
    info.push_back(FIELD4INFO{nullptr, 0, 0, 0, 0});
    std::vector<TAG4INFO> tagInfo;
    for (const OldTag& t : tags) tagInfo.push_back(TAG4INFO{t.name, t.expression, "", 0, 0});
    tagInfo.push_back(TAG4INFO{nullptr, nullptr, nullptr, 0, 0});
    CODE4* context = DbfFileManager::getEngineContext();
    if (context == nullptr) fail("no engine context: a Study must exist");
    // With no tags a null pointer is passed rather than a list holding just its closing entry, and
    // the table is made without an index. The assignment tables and the one-record tables are
    // written this way.
    DATA4* table = d4create(context, path.c_str(), info.data(), tags.empty() ? nullptr : tagInfo.data());
    if (table == nullptr) fail("cannot create " + path.string());
    OldRecord record;
    for (int i = 0; i < count; ++i) {
        // Starts each turn from an empty record, so a fill that merely adds values or leaves
        // `deleted` alone takes over nothing from the record before.
        record = OldRecord{};
        fill(i, record);
        if (d4appendStart(table, 0) != 0) fail("cannot append to " + path.string());
        // Blanks the whole record buffer first. Many records name a part of their fields, as "Shop
        // B" does without a first-floor stage, and the unnamed ones must read as blank and not as
        // the previous record's content.
        REQUIRE_SUCCESS(d4blank(table));
        // Values are assigned in list order, so when a name occurs twice the later value stands. A
        // name the table lacks is an error, which catches a misspelt field in a fixture instead of
        // dropping its value.
        for (const auto& [name, value] : record.values) {
            FIELD4* f = d4field(table, name.c_str());
            if (f == nullptr) fail(path.string() + " " + name);
            // Memos are stored with an explicit length because raw arrays contain zero bytes:
            // rawDoubles({0, 2, 4}) begins with eight of them, and a C-string assignment would
            // stop at once. Other field types take text, and the engine fits it to the field's
            // width.
            if (f4type(f) == 'M')
                REQUIRE_SUCCESS(f4memoAssignN(f, value.data(), static_cast<unsigned>(value.size())));
            else
                REQUIRE_SUCCESS(f4assign(f, value.c_str()));
        }
        if (d4append(table) != 0) fail("cannot append to " + path.string());
        // The appended record is still the current one, so the mark lands on it. It keeps its
        // place and record number in the file, and a reader has to test the mark to pass over it.
        if (record.deleted) d4delete(table);
    }
    if (d4close(table) != 0) fail("cannot close " + path.string());
}

}  // namespace

// The three element types have different widths, so the choice must suit the table: two floats
// take 8 bytes, as much as a single double. The stored damage results below use floats, the depth,
// stage and flow arrays use doubles.
std::string rawDoubles(const std::vector<double>& values) { return rawBytes(values); }
std::string rawFloats(const std::vector<float>& values) { return rawBytes(values); }
std::string rawInts(const std::vector<int>& values) { return rawBytes(values); }

void writeOldTable(const fs::path& path, const std::vector<OldField>& fields, const std::vector<OldRecord>& records,
                   const std::vector<OldTag>& tags)
{
    // Feeds the ready-made list through the same writer as the generated one, by copying record i
    // when its turn comes. An empty list gives a table with fields and no records.
    writeOldTableOf(
        path, fields, static_cast<int>(records.size()),
        [&](int i, OldRecord& r) { r = records[static_cast<std::size_t>(i)]; }, tags);
}

// Computes the expected annual damage from the same curve, rating and damage constants that the
// fixtures write, for the damages before reachFactor is applied. `category` indexes kDamageStage
// and kDamageValue without a check; it is not an old category id such as 2 or 7.
double referenceEad(int category)
{
    return testsupport::referenceAnnualDamage(kLogMean, kLogSd, kRecordLength, kRatingFlow, kRatingStage,
                                              kDamageStage[static_cast<std::size_t>(category)],
                                              kDamageValue[static_cast<std::size_t>(category)]);
}

// Sets inputs and computes nothing, so a caller that needs the curve must call computeAnalytical()
// afterwards, as populate1700 does before it stores the function. The numbers match those that
// analytical() writes into the 1.602 table: the same mean, deviation and record length with a skew
// of 0.
void setAnalyticalFlows(FrequencyFunction& f, const std::string& name)
{
    REQUIRE_SUCCESS(f.setName(name));
    REQUIRE_SUCCESS(f.setFunctionType(FrequencyFunction::kAnalytical));
    REQUIRE_SUCCESS(f.setDataType(FrequencyFunction::kDischarge));
    REQUIRE_SUCCESS(f.setStatistics(kLogMean, kLogSd, 0.0));
    f.setStatisticsSource(1);
    REQUIRE_SUCCESS(f.setEquivalentRecordLength(kRecordLength));
}

// ---- Version 1.602 ---------------------------------------------------------------------------

namespace {

// Every data table of the old layout begins with these three fields and has these two tags.
std::vector<OldField> withCommonFields(std::vector<OldField> own)
{
    // ZB_DESC is a memo here, so the descriptions take the length-carrying path in the writer. The
    // width of 10 is that of the reference into the memo file, not a limit on the text.
    std::vector<OldField> fields = {{"ZB_ID", 'N', 10, 0}, {"ZB_NAME", 'C', 32, 0}, {"ZB_DESC", 'M', 10, 0}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}
// STR pads the id on the left to ten characters, so the text keys sort like numbers and 5 comes
// before 20. UPPER gives "House A" and "HOUSE A" the same key; both records still enter the index,
// because the writer sets no uniqueness on a tag.
const std::vector<OldTag> kCommonTags = {{"ID_TAG", "STR(ZB_ID,10,0)"}, {"NAME_TAG", "UPPER(ZB_NAME)"}};

// For tables that begin with the common fields. `more` is added after id, name and description, so
// an entry in it that repeats one of those names replaces the value when the record is written.
OldRecord named(int id, const std::string& name, std::vector<std::pair<std::string, std::string>> more = {},
                bool deleted = false)
{
    OldRecord r;
    r.values = {{"ZB_ID", std::to_string(id)}, {"ZB_NAME", name}, {"ZB_DESC", name + " (old)"}};
    r.values.insert(r.values.end(), more.begin(), more.end());
    r.deleted = deleted;
    return r;
}

// For tables without the common fields, namely the one-record tables, the assignments and the
// equivalent-damage tables. Nothing is added, so a field that is not listed stays blank.
OldRecord values(std::vector<std::pair<std::string, std::string>> v, bool deleted = false)
{
    return OldRecord{std::move(v), deleted};
}

// An aggregated stage-damage function of one category: the total (and structure) table with a
// normal error of deviation 0 (no uncertainty), the damage times the factor.
OldRecord aggregated(int id, const std::string& name, int category, double factor)
{
    // `category` is an index into the damage constants, not an old id. The stages are used as they
    // are, while the damages are copied before they are multiplied, so the shared table keeps its
    // values for the next function: a damage of 40 with a factor of 0.5 is written as 20.
    const std::vector<double>& stages = kDamageStage[static_cast<std::size_t>(category)];
    std::vector<double> damage = kDamageValue[static_cast<std::size_t>(category)];
    for (double& d : damage) d *= factor;
    const std::string rows = std::to_string(stages.size());
    const std::vector<double> zero(stages.size(), 0.0);
    // The structure component has error type 0 and no error column. The total has type 1 with one
    // zero deviation per row. The content and other components are not named, so their counts and
    // memos stay blank.
    return named(id, name,
                 {{"ZEB_REF", "1"}, {"DATE", "Mon Jun 03 10:00:00 1996"}, {"VALIDITY", "1"}, {"DF_S_ROWCT", rows},
                  {"DF_S_ERRTP", "0"}, {"DF_S_DEPTH", rawDoubles(stages)}, {"DF_S_DMG", rawDoubles(damage)},
                  {"DF_T_ROWCT", rows}, {"DF_T_ERRTP", "1"}, {"DF_T_DEPTH", rawDoubles(stages)},
                  {"DF_T_DMG", rawDoubles(damage)}, {"DF_T_ERRLO", rawDoubles(zero)}});
}

// Old id of damage reach r: 0 "Lower" and 1 "Upper", then the added ones.
int oldReachId(int r) { return r == 0 ? 5 : r == 1 ? 9 : 300 + r; }

// Structure `i` of the generated inventory along "Muddy Creek" over `reaches` reaches: spread
// evenly over their stations, the categories, occupancy types and modules in turn, one in ten
// with notes, one in a hundred deleted.
class GeneratedStructures {
public:
    // `reaches` counts the two fixed reaches as well as the added ones. Stations are drawn from 0
    // up to 1000 times that count, which is the stretch the written reaches cover without a gap.
    explicit GeneratedStructures(int reaches)
        : m_reaches(reaches), m_station(0.0, 1000.0 * reaches), m_floor(9.0, 13.0), m_value(50000.0, 500000.0)
    {
    }
    void fill(int i, OldRecord& r)
    {
        // Two of three structures are residential: i = 0, 3, 6 are commercial, the others are not.
        // The same flag picks category and occupancy type together, so category 2 goes with
        // function 31 and category 7 with 32, just as DF_CAT links them in the function table.
        const bool residential = i % 3 != 0;
        // Three numbers are drawn per call from one generator, so a structure depends on how many
        // calls came before it and not on i alone. The calls must come in rising order of i, and a
        // further draw or another order of these lines changes the whole inventory.
        const double at = m_station(m_random);
        const double firstFloor = m_floor(m_random);
        const double worth = m_value(m_random);
        char name[32];
        std::snprintf(name, sizeof name, "Structure %06d", i + 1);
        // The ids start at 1000, clear of the hand-written 101 to 104. The reach follows from the
        // station: 1234.5 gives index 1 and old id 9, 2500 gives index 2 and old id 302. The min
        // keeps a station at the very end of the range in the last reach. Ground stage is the
        // first floor less the 1.5 that ST_DELTAG states.
        r.values = {{"ZB_ID", std::to_string(1000 + i)},
                    {"ZB_NAME", name},
                    {"ST_YEAR", "1985"},
                    {"ST_DAMCAT", residential ? "2" : "7"},
                    {"ST_STRM", "20"},
                    {"ST_BANK", std::to_string(1 + i % 2)},
                    {"ST_STATN", number(at)},
                    {"ST_MODULE", i % 4 == 0 ? "2" : "1"},
                    {"ST_1F_FLAG", "1"},
                    {"ST_1F_STG", number(firstFloor)},
                    {"ST_GRNDSTG", number(firstFloor - 1.5)},
                    {"ST_DELTAG", "1.5"},
                    {"ST_DMGFUN", residential ? "31" : "32"},
                    {"ST_STRVAL", number(worth)},
                    {"ST_CONVAL", number(worth / 2)},
                    {"ST_STREET", std::to_string(i + 1) + " River Road"},
                    {"ST_CITY", "Mudville"},
                    {"ST_STATE", "TEXAS"},
                    {"ST_ZIP", "77001"},
                    {"ST_NUMSTR", "1"},
                    {"ST_DRID", std::to_string(oldReachId(std::min(static_cast<int>(at / 1000.0), m_reaches - 1)))}};
        // Notes go to i = 0, 10, 20 and so on, deletion to i = 99, 199 and so on. The two never
        // meet, since a deleted index ends in 9 and a noted one in 0.
        if (i % 10 == 0) r.values.emplace_back("ST_NOTES", "surveyed in 1994");
        r.deleted = i % 100 == 99;
    }

private:
    int m_reaches;
    // The fixed seed makes a run repeatable. The generator's sequence is set by the C++ standard,
    // but the way uniform_real_distribution turns it into doubles is not, so tests should not rely
    // on exact stations or values across standard libraries.
    std::mt19937 m_random{1602};
    std::uniform_real_distribution<double> m_station, m_floor, m_value;
};

// Writes the statistics and leaves the row count and the curve's memos blank. Functions 51 and 52
// differ in id, name and description alone, so both reaches carry the same curve.
OldRecord analytical(int id, const std::string& name)
{
    return named(id, name,
                 {{"ZEB_REF", "1"}, {"FF_TYPE", "1"}, {"FF_DTYPE", "1"}, {"FF_LOGMEAN", number(kLogMean)},
                  {"FF_STDOFLM", number(kLogSd)}, {"FF_SKEW", "0"}, {"FF_SYSN", std::to_string(kRecordLength)},
                  {"FF_SOFSTAT", "1"}, {"FF_UNCERTY", "0"}});
}

}  // namespace

// Names the tables and the year file that writeStudy1602 puts into the folder. Memo and index
// files that the engine makes beside a table are not listed. A table added to the writer has to be
// added here too.
std::vector<std::string> oldFiles1602()
{
    return {"Plan.dbf",     "Stream.dbf",   "Damreach.dbf", "Damcat.dbf",   "DmgFun.dbf",   "Module.dbf",
            "Struct.dbf",   "Wspexc.dbf",   "Wspdata.dbf",  "Freqdata.dbf", "Ratdata.dbf",  "Levdata.dbf",
            "Aggdfdat.dbf", "Eaddata.dbf",  "Study.dbf",    "EconParm.dbf", "EconPy.dbf",   "EadLook.dbf",
            "LevLook.dbf",  "FreqLook.dbf", "RatLook.dbf",  "DmgLook.dbf",  "WspLook.dbf",  "ModLook.dbf",
            "Equivclc.dbf", "Equivcat.dbf", "year.txt"};
}

// The small study: two live reaches, one deleted reach and the four hand-written structures, with
// nothing generated.
void writeStudy1602(const fs::path& folder, const fs::path& sty) { writeStudy1602(folder, sty, 0, 0); }

// The tables are independent files and could be written in another order, but their ids must
// agree. Reach 5, for instance, appears in the structures and in the assignments, so a changed id
// has to be followed through every table that refers to it.
void writeStudy1602(const fs::path& folder, const fs::path& sty, int moreStructures, int moreReaches)
{
    fs::create_directories(folder);
    // The file holds the version text alone, with no line end. The unnamed stream closes at the
    // end of the statement, so the file is complete before the tables are begun.
    std::ofstream(sty, std::ios::binary) << "1.602";
    // The assignment tables below refer to a year by its number, 2000 or 2025, and not by an id. A
    // year used there should therefore also stand in this file.
    std::ofstream(folder / "year.txt") << " 2000 2025\n";

    // Lists. Old ids differ from the ones the new study hands out; deleted records and one
    // category name twice.
    writeOldTable(folder / "Plan.dbf", withCommonFields({}),
                  {named(4, kWithout), named(6, "Dropped plan", {}, true), named(8, kLeveePlan)}, kCommonTags);
    // Stream 20 is written before stream 3, so record order and id order differ. The reaches,
    // structures and stream-based assignments below refer to 20.
    writeOldTable(folder / "Stream.dbf", withCommonFields({}), {named(20, kStream), named(3, kOtherStream)},
                  kCommonTags);
    // Reaches; the added ones hold the stations 1000 r to 1000 (r + 1) downstream of "Upper".
    std::vector<OldRecord> reaches = {
        named(5, "Lower",
              {{"DR_STRM", "20"}, {"DR_BSTATN", "0"}, {"DR_ESTATN", "1000"}, {"DR_BANK", "2"}, {"DR_XSTATN", "500"},
               {"DR_OLDONLY", "77"}}),
        named(9, "Upper",
              {{"DR_STRM", "20"}, {"DR_BSTATN", "1000"}, {"DR_ESTATN", "2000"}, {"DR_BANK", "2"},
               {"DR_XSTATN", "1500"}}),
        named(10, "Gone reach", {{"DR_STRM", "20"}}, true)};
    // Two live reaches plus the added ones. The deleted "Gone reach" is not counted, although it
    // sits in the file as the third record, before the added reaches.
    const int reachCount = 2 + moreReaches;
    // For r = 2 this gives id 302, stations 2000 to 3000 and an index station of 2500, directly
    // after "Upper", which ends at 2000. GeneratedStructures divides a station by 1000 to find its
    // reach, so the reaches must stay 1000 long and without gaps.
    for (int r = 2; r < reachCount; ++r)
        reaches.push_back(named(oldReachId(r), "Reach " + std::to_string(r),
                                {{"DR_STRM", "20"}, {"DR_BSTATN", std::to_string(1000 * r)},
                                 {"DR_ESTATN", std::to_string(1000 * (r + 1))}, {"DR_BANK", "2"},
                                 {"DR_XSTATN", std::to_string(1000 * r + 500)}}));
    // DR_OLDONLY is filled for "Lower" alone and stays blank for the other reaches.
    writeOldTable(folder / "Damreach.dbf",
                  withCommonFields({{"DR_STRM", 'N', 10, 0}, {"DR_BSTATN", 'N', 12, 2}, {"DR_ESTATN", 'N', 12, 2},
                                    {"DR_BANK", 'N', 2, 0}, {"DR_XSTATN", 'N', 12, 2}, {"DR_OLDONLY", 'N', 6, 0}}),
                  reaches, kCommonTags);
    // "Residential" comes twice, as id 2 with price index 1.0 and as id 12 with 1.5. The other
    // tables refer to 2 and 7 and never to 12, so the second record can be left out without
    // breaking a reference.
    writeOldTable(folder / "Damcat.dbf", withCommonFields({{"CAT_PNDX", 'N', 10, 4}}),
                  {named(2, "Residential", {{"CAT_PNDX", "1.0"}}), named(7, "Commercial", {{"CAT_PNDX", "1.25"}}),
                   named(12, "Residential", {{"CAT_PNDX", "1.5"}})},
                  kCommonTags);

    // Occupancy types: depth-damage tables as raw arrays with their row counts and error types.
    writeOldTable(
        folder / "DmgFun.dbf",
        withCommonFields({{"DF_CAT", 'N', 10, 0},     {"DF_SVCVRAT", 'N', 10, 3}, {"DF_SVOVRAT", 'N', 10, 3},
                          {"DF_S_ROWCT", 'N', 4, 0},  {"DF_S_ERRTP", 'N', 2, 0},  {"DF_S_DEPTH", 'M', 10, 0},
                          {"DF_S_DMG", 'M', 10, 0},   {"DF_S_ERRLO", 'M', 10, 0}, {"DF_S_ERRHI", 'M', 10, 0},
                          {"DF_C_ROWCT", 'N', 4, 0},  {"DF_C_ERRTP", 'N', 2, 0},  {"DF_C_DEPTH", 'M', 10, 0},
                          {"DF_C_DMG", 'M', 10, 0},   {"DF_C_ERRLO", 'M', 10, 0}, {"DF_C_ERRHI", 'M', 10, 0},
                          {"DF_FFERRTP", 'N', 2, 0},  {"DF_FFSTDEV", 'N', 10, 3}, {"DF_SVERRTP", 'N', 2, 0},
                          {"DF_SVLO", 'N', 10, 3},    {"DF_SVUP", 'N', 10, 3}}),
        {named(31, "One story",
               {{"DF_CAT", "2"}, {"DF_SVCVRAT", "0.5"}, {"DF_SVOVRAT", "0.1"}, {"DF_S_ROWCT", "3"},
                {"DF_S_ERRTP", "1"}, {"DF_S_DEPTH", rawDoubles({0, 2, 4})}, {"DF_S_DMG", rawDoubles({0, 20, 40})},
                {"DF_S_ERRLO", rawDoubles({0, 2, 4})}, {"DF_C_ROWCT", "2"}, {"DF_C_ERRTP", "3"},
                {"DF_C_DEPTH", rawDoubles({0, 4})}, {"DF_C_DMG", rawDoubles({0, 30})},
                {"DF_C_ERRLO", rawDoubles({0, 25})}, {"DF_C_ERRHI", rawDoubles({0, 35})}, {"DF_FFERRTP", "1"},
                {"DF_FFSTDEV", "0.5"}, {"DF_SVERRTP", "3"}, {"DF_SVLO", "90"}, {"DF_SVUP", "110"}}),
         named(32, "Shop",
               {{"DF_CAT", "7"}, {"DF_SVCVRAT", "1.5"}, {"DF_S_ROWCT", "2"}, {"DF_S_ERRTP", "0"},
                {"DF_S_DEPTH", rawDoubles({0, 5})}, {"DF_S_DMG", rawDoubles({0, 50})}})},
        kCommonTags);

    // For the modules, ZEB_REF equals the number of live assignments in ModLook.dbf: "Base" is
    // assigned to plan 4 in two years, "New homes" to plan 8 in 2000, with its 2025 record
    // deleted. A change to those assignments needs a change here.
    writeOldTable(folder / "Module.dbf", withCommonFields({{"ZEB_REF", 'N', 4, 0}}),
                  {named(1, "Base", {{"ZEB_REF", "2"}}), named(2, "New homes", {{"ZEB_REF", "1"}})}, kCommonTags);

    // Structures: the second "House A" (another spelling) is left out, the deleted one is passed;
    // the generated inventory follows.
    const std::vector<OldField> structureFields = withCommonFields(
        {{"ST_YEAR", 'N', 4, 0},    {"ST_DAMCAT", 'N', 10, 0},  {"ST_STRM", 'N', 10, 0},    {"ST_BANK", 'N', 2, 0},
         {"ST_STATN", 'N', 12, 2},  {"ST_MODULE", 'N', 10, 0},  {"ST_1F_FLAG", 'N', 1, 0},  {"ST_1F_STG", 'N', 10, 2},
         {"ST_GRNDSTG", 'N', 10, 2}, {"ST_DELTAG", 'N', 8, 2},  {"ST_DELTAZ", 'N', 8, 2},   {"ST_DMGFUN", 'N', 10, 0},
         {"ST_STRVAL", 'N', 14, 2}, {"ST_CONVAL", 'N', 14, 2},  {"ST_OTHVAL", 'N', 14, 2},  {"ST_STREET", 'C', 40, 0},
         {"ST_CITY", 'C', 30, 0},   {"ST_STATE", 'C', 10, 0},   {"ST_ZIP", 'C', 12, 0},     {"ST_NORTH", 'N', 14, 2},
         {"ST_EAST", 'N', 14, 2},   {"ST_NUMSTR", 'N', 4, 0},   {"ST_NOTES", 'M', 10, 0},   {"ST_DRID", 'N', 10, 0}});
    // Stations and reaches agree: 400 lies in reach 5 (0 to 1000) and 1600 in reach 9 (1000 to
    // 2000). For "House A" the first floor of 10.5 is the ground of 9 plus 1.5. The last two
    // records name few fields, because one repeats a name in capitals and the other is deleted.
    const std::vector<OldRecord> handMade = {
        named(101, "House A",
              {{"ST_YEAR", "1985"},     {"ST_DAMCAT", "2"},        {"ST_STRM", "20"},
               {"ST_BANK", "2"},        {"ST_STATN", "400"},       {"ST_MODULE", "1"},
               {"ST_1F_FLAG", "1"},     {"ST_1F_STG", "10.5"},     {"ST_GRNDSTG", "9"},
               {"ST_DELTAG", "1.5"},    {"ST_DELTAZ", "0"},        {"ST_DMGFUN", "31"},
               {"ST_STRVAL", "150000"}, {"ST_CONVAL", "75000"},    {"ST_OTHVAL", "0"},
               {"ST_STREET", "1 River Road"}, {"ST_CITY", "Mudville"}, {"ST_STATE", "TEXAS"},
               {"ST_ZIP", "77001"},     {"ST_NORTH", "1000.5"},    {"ST_EAST", "2000.25"},
               {"ST_NUMSTR", "1"},      {"ST_NOTES", "by the river"}, {"ST_DRID", "5"}}),
        named(102, "Shop B",
              {{"ST_YEAR", "1990"}, {"ST_DAMCAT", "7"}, {"ST_STRM", "20"}, {"ST_BANK", "1"},
               {"ST_STATN", "1600"}, {"ST_MODULE", "2"}, {"ST_DMGFUN", "32"}, {"ST_STRVAL", "300000"},
               {"ST_NUMSTR", "2"}, {"ST_DRID", "9"}}),
        named(103, "HOUSE A", {{"ST_DAMCAT", "7"}, {"ST_STRVAL", "1"}}),
        named(104, "Gone house", {{"ST_DAMCAT", "2"}}, true)};
    // Takes the full count of reaches, not `moreReaches`. With the smaller number the structures
    // would be crowded into the first part of the stream and the last reaches would get none.
    GeneratedStructures generated(reachCount);
    writeOldTableOf(
        folder / "Struct.dbf", structureFields, static_cast<int>(handMade.size()) + moreStructures,
        [&](int i, OldRecord& r) {
            // Record 4, the first after the hand-written ones, becomes generated structure 0. The
            // writer asks for records in rising order, which the generator's random sequence
            // depends on.
            if (i < static_cast<int>(handMade.size()))
                r = handMade[static_cast<std::size_t>(i)];
            else
                generated.fill(i - static_cast<int>(handMade.size()), r);
        },
        kCommonTags);

    // Profiles: three probabilities, one set of two cross-sections by three profiles (the
    // profile values of a cross-section together).
    writeOldTable(folder / "Wspexc.dbf", {{"PROB", 'N', 10, 4}, {"ZEB_REF", 'N', 4, 0}},
                  {values({{"PROB", "0.5"}}), values({{"PROB", "0.2"}}, true), values({{"PROB", "0.1"}}),
                   values({{"PROB", "0.01"}})});
    // The two sections by three profiles lie section by section: 9, 10.5, 12 belong to station 400
    // and 10, 11.5, 13 to station 1600. NU_PROFILE is 3, the number of live records in Wspexc.dbf,
    // whose deleted 0.2 does not count.
    writeOldTable(folder / "Wspdata.dbf",
                  withCommonFields({{"ZEB_REF", 'N', 4, 0}, {"WSP_TYPE", 'N', 2, 0}, {"WSP_NROWS", 'N', 6, 0},
                                    {"NU_PROFILE", 'N', 4, 0}, {"WSP_NOTE", 'M', 10, 0}, {"WSP_STATN", 'M', 10, 0},
                                    {"WSP_INVERT", 'M', 10, 0}, {"WSP_STAGES", 'M', 10, 0},
                                    {"WSP_DISCH", 'M', 10, 0}}),
                  {named(41, "Existing profiles",
                         {{"ZEB_REF", "1"}, {"WSP_TYPE", "1"}, {"WSP_NROWS", "2"}, {"NU_PROFILE", "3"},
                          {"WSP_NOTE", "surveyed 1995"}, {"WSP_STATN", rawDoubles({400, 1600})},
                          {"WSP_INVERT", rawDoubles({95, 97})},
                          {"WSP_STAGES", rawDoubles({9, 10.5, 12, 10, 11.5, 13})},
                          {"WSP_DISCH", rawDoubles({1000, 2000, 3000, 1100, 2100, 3100})}})},
                  kCommonTags);

    // Frequency functions: the analytical curve at both reaches, a graphical one of raw arrays.
    writeOldTable(
        folder / "Freqdata.dbf",
        withCommonFields({{"ZEB_REF", 'N', 4, 0},     {"FF_TYPE", 'N', 2, 0},     {"FF_DTYPE", 'N', 2, 0},
                          {"FF_LOGMEAN", 'N', 12, 4}, {"FF_STDOFLM", 'N', 12, 4}, {"FF_SKEW", 'N', 12, 4},
                          {"FF_SYSN", 'N', 6, 0},     {"FF_SOFSTAT", 'N', 2, 0},  {"FF_COORD01", 'N', 12, 2},
                          {"FF_COORD10", 'N', 12, 2}, {"FF_COORD50", 'N', 12, 2}, {"FF_NROWS", 'N', 4, 0},
                          {"FF_EXCEED", 'M', 10, 0},  {"FF_DISCH", 'M', 10, 0},   {"FF_UNCERTY", 'N', 6, 0},
                          {"FF_SDUCERT", 'M', 10, 0}, {"FF_LSUCERT", 'M', 10, 0}, {"FF_UPUCERT", 'M', 10, 0},
                          {"FF_LOUCERT", 'M', 10, 0}, {"FF_TR_PDF", 'N', 2, 0},   {"FF_GRPHTAB", 'M', 10, 0},
                          {"FF_TRANSTB", 'M', 10, 0}, {"FF_CALCTAB", 'M', 10, 0}}),
        {analytical(51, "Lower flows"), analytical(52, "Upper flows"),
         named(53, "Levee flows",
               {{"ZEB_REF", "1"}, {"FF_TYPE", "2"}, {"FF_DTYPE", "1"}, {"FF_SYSN", "30"}, {"FF_UNCERTY", "-901"},
                {"FF_NROWS", "3"}, {"FF_EXCEED", rawDoubles({0.5, 0.1, 0.01})},
                {"FF_DISCH", rawDoubles({1000, 3000, 8000})}, {"FF_SDUCERT", rawDoubles({0, 0, 0})},
                {"FF_LSUCERT", rawDoubles({0.1, 0.1, 0.2})}, {"FF_UPUCERT", rawDoubles({1100, 3300, 9000})},
                {"FF_LOUCERT", rawDoubles({900, 2700, 7000})}})},
        kCommonTags);

    // Stage-discharge functions.
    const std::vector<OldField> ratingFields =
        withCommonFields({{"ZEB_REF", 'N', 4, 0},    {"RC_NROWS", 'N', 4, 0},   {"RC_STAGE", 'M', 10, 0},
                          {"RC_DISCH", 'M', 10, 0},  {"RC_OTYPE", 'N', 2, 0},   {"RC_USE_GL", 'N', 1, 0},
                          {"RC_BSTAGE", 'N', 12, 3}, {"RC_GL_LO", 'N', 12, 3},  {"RC_GL_HI", 'N', 12, 3},
                          {"RC_ERRLO", 'M', 10, 0},  {"RC_ERRHI", 'M', 10, 0}});
    // The row count comes from kRatingStage, so kRatingFlow must be as long, and `errors` must be
    // empty or hold one value per row. An empty list leaves RC_ERRLO without content, as for the
    // two ratings of type 0.
    auto rating = [](int id, const std::string& name, int type, const std::vector<double>& errors) {
        return named(id, name,
                     {{"ZEB_REF", "1"}, {"RC_NROWS", std::to_string(kRatingStage.size())},
                      {"RC_STAGE", rawDoubles(kRatingStage)}, {"RC_DISCH", rawDoubles(kRatingFlow)},
                      {"RC_OTYPE", std::to_string(type)}, {"RC_USE_GL", "0"}, {"RC_ERRLO", rawDoubles(errors)}});
    };
    writeOldTable(folder / "Ratdata.dbf", ratingFields,
                  {rating(55, "Lower rating", 0, {}), rating(56, "Upper rating", 0, {}),
                   rating(57, "Levee rating", 1, {0.1, 0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5})},
                  kCommonTags);

    // The levee: top, geotechnical failure and interior-exterior relation; no wave tables.
    writeOldTable(folder / "Levdata.dbf",
                  withCommonFields({{"ZEB_REF", 'N', 4, 0}, {"L_TOP", 'N', 10, 2}, {"L_NFROWS", 'N', 4, 0},
                                    {"L_FPROB", 'M', 10, 0}, {"L_FSTG", 'M', 10, 0}, {"L_NROWS", 'N', 4, 0},
                                    {"L_EXT", 'M', 10, 0}, {"L_INT", 'M', 10, 0}, {"L_WAVE1NR", 'N', 4, 0},
                                    {"L_WAVE2NR", 'N', 4, 0}, {"L_WAVE3NR", 'N', 4, 0}}),
                  {named(58, "Ring levee",
                         {{"ZEB_REF", "1"}, {"L_TOP", "12.5"}, {"L_NFROWS", "2"}, {"L_FPROB", rawDoubles({0, 1})},
                          {"L_FSTG", rawDoubles({10, 12.5})}, {"L_NROWS", "2"}, {"L_EXT", rawDoubles({8, 12.5})},
                          {"L_INT", rawDoubles({6, 9})}, {"L_WAVE1NR", "0"}, {"L_WAVE2NR", "0"},
                          {"L_WAVE3NR", "0"}})},
                  kCommonTags);

    // Aggregated stage-damage functions, one per reach and category (old category ids 2
    // Residential, 7 Commercial).
    std::vector<OldField> aggregatedFields =
        withCommonFields({{"ZEB_REF", 'N', 4, 0}, {"DATE", 'C', 80, 0}, {"VALIDITY", 'N', 1, 0}});
    {
        // OldField keeps the bare pointer from c_str(), so the built names need an owner that
        // outlives the write. The list is filled completely before a pointer is taken, because
        // growing the vector later could move the strings and leave earlier pointers dangling.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n;
            for (const char* c : {"S", "C", "O", "T"})
                for (const char* part : {"ROWCT", "ERRTP", "DEPTH", "DMG", "ERRLO", "ERRHI"})
                    n.push_back(std::string("DF_") + c + "_" + part);
            return n;
        }();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Each component has six parts, of which the first two, ROWCT and ERRTP, are numbers
            // and the other four are memos. Index 7 is DF_C_ERRTP, and 7 % 6 = 1 makes it numeric;
            // index 8 is DF_C_DEPTH, and 8 % 6 = 2 makes it a memo.
            const bool count = i % 6 < 2;
            aggregatedFields.push_back(
                {names[i].c_str(), count ? 'N' : 'M', static_cast<unsigned short>(count ? 4 : 10), 0});
        }
    }
    // The third argument is the index of the damage constants, where 1 serves the residential and
    // 0 the commercial functions. The old category ids 2 and 7 come in through DmgLook.dbf, which
    // ties 61 and 62 to reach 5 and 63 and 64 to reach 9.
    writeOldTable(folder / "Aggdfdat.dbf", aggregatedFields,
                  {aggregated(61, "Lower residential", 1, reachFactor(0)),
                   aggregated(62, "Lower commercial", 0, reachFactor(0)),
                   aggregated(63, "Upper residential", 1, reachFactor(1)),
                   aggregated(64, "Upper commercial", 0, reachFactor(1))},
                  kCommonTags);

    // One stored expected-annual-damage result: raw single-precision arrays and their counts.
    std::vector<OldField> resultFields = withCommonFields(
        {{"ZEB_REF", 'N', 4, 0},  {"DATE", 'C', 30, 0},    {"VALIDITY", 'N', 1, 0}, {"PTARG", 'N', 12, 6},
         {"FDMTRG", 'N', 12, 6},  {"DRATE", 'N', 12, 6},   {"STARG", 'N', 12, 4},   {"PARGMN", 'N', 12, 6},
         {"PARGMD", 'N', 12, 6},  {"NTABLE", 'M', 10, 0}});
    // These names are string literals, so the pointers stored in the field list stay valid after
    // the loop and need no owner, unlike the built names above.
    for (const char* name : {"IUNC", "ISTICS", "NSTICS", "NCALC", "NFR", "NEVENT", "NEVSTP", "NRISK", "NCAT", "NETBL",
                             "NYEARS"})
        resultFields.push_back({name, 'N', 6, 0});
    for (const char* name : {"DMEAN", "DSDEV", "DSKEW", "PCALC", "CEAD", "PROB", "QPROB", "QTPROB", "STPROB", "DPROB",
                             "PEVENT", "TARGEV", "SEVENT", "TARGYR", "TARGRK", "EAD", "CTEAD"})
        resultFields.push_back({name, 'M', 10, 0});
    // The counts state the lengths of the raw arrays: NCALC 2 goes with two values in PCALC and
    // NTABLE, NETBL 5 with five in CTEAD, which makes 20 bytes of floats. EAD holds three values
    // for an NCAT of 2, so its length is one more than the count.
    writeOldTable(folder / "Eaddata.dbf", resultFields,
                  {named(71, "Without 2000 Lower",
                         {{"ZEB_REF", "1"},
                          {"DATE", "Mon Jun 03 10:00:00 1996"},
                          {"VALIDITY", "1"},
                          {"PTARG", "0.02"},
                          {"FDMTRG", "4"},
                          {"DRATE", "7.5"},
                          {"STARG", "11.5"},
                          {"PARGMN", "0.012"},
                          {"PARGMD", "0.011"},
                          {"NTABLE", rawInts({7, 8})},
                          {"IUNC", "0"},
                          {"ISTICS", "10"},
                          {"NSTICS", "2"},
                          {"NCALC", "2"},
                          {"NFR", "2"},
                          {"NEVENT", "1"},
                          {"NEVSTP", "2"},
                          {"NRISK", "2"},
                          {"NCAT", "2"},
                          {"NETBL", "5"},
                          {"NYEARS", "25"},
                          {"DMEAN", rawFloats({30, 31})},
                          {"DSDEV", rawFloats({3, 4})},
                          {"DSKEW", rawFloats({0.5f, 0.25f})},
                          {"PCALC", rawFloats({0.5f, 0.01f})},
                          {"CEAD", rawFloats({4, 6})},
                          {"PROB", rawFloats({0.5f, 0.01f})},
                          {"QPROB", rawFloats({1000, 8000})},
                          {"QTPROB", rawFloats({1000, 8000})},
                          {"STPROB", rawFloats({8, 16})},
                          {"DPROB", rawFloats({0, 150, 5, 600})},
                          {"PEVENT", rawFloats({0.01f})},
                          {"TARGEV", rawFloats({0.9f})},
                          {"SEVENT", rawFloats({0.99f, 0.7f})},
                          {"TARGYR", rawFloats({10, 30})},
                          {"TARGRK", rawFloats({0.1f, 0.3f})},
                          {"EAD", rawFloats({12.5f, 7.5f, 99})},
                          {"CTEAD", rawFloats({10, 15, 20, 25, 30})}})},
                  kCommonTags);

    // The one-record tables.
    writeOldTable(folder / "Study.dbf",
                  {{"STY_NAME", 'C', 32, 0}, {"STY_DESC", 'C', 64, 0}, {"STY_PLIFE", 'N', 4, 0},
                   {"STY_DRATE", 'N', 10, 4}, {"STY_PYEAR", 'N', 6, 0}, {"STY_NEXTID", 'N', 10, 0}},
                  {values({{"STY_NAME", "Muddy Creek Study"}, {"STY_DESC", "A study of 1995"}, {"STY_PLIFE", "50"},
                           {"STY_DRATE", "7.625"}, {"STY_PYEAR", "1995"}, {"STY_NEXTID", "999"}})});
    writeOldTable(folder / "EconParm.dbf",
                  {{"NU_SIM", 'N', 6, 0}, {"MIN_INT", 'N', 4, 0}, {"MAX_INT", 'N', 4, 0}, {"TRACE_LEV", 'N', 2, 0}},
                  {values({{"NU_SIM", "250"}, {"MIN_INT", "15"}, {"MAX_INT", "40"}, {"TRACE_LEV", "2"}})});

    // Assignments. Field names of both old spellings; records whose plan, reach or function was
    // not converted are dropped by the conversion.
    writeOldTable(folder / "EconPy.dbf",
                  {{"PLAN", 'N', 6, 0}, {"YEAR", 'C', 6, 0}, {"USE_SID", 'N', 2, 0}, {"SID_FLOOD", 'N', 2, 0},
                   {"USE_RISK", 'N', 2, 0}},
                  {values({{"PLAN", "4"}, {"YEAR", "2000"}, {"USE_SID", "1"}, {"SID_FLOOD", "0"}, {"USE_RISK", "1"}})});
    // The first four records assign functions to live plans and reaches. The fifth names the
    // deleted plan 6, the sixth the deleted reach 10, and the last is itself deleted. Function 52
    // serves reach 9 under both plans, so one function can have several assignments.
    writeOldTable(folder / "FreqLook.dbf",
                  {{"PLAN", 'N', 6, 0}, {"YEAR", 'N', 6, 0}, {"STREAM", 'N', 6, 0}, {"REACH", 'N', 6, 0},
                   {"LOOKUP_ID", 'N', 6, 0}},
                  {values({{"PLAN", "4"}, {"YEAR", "2000"}, {"STREAM", "20"}, {"REACH", "5"}, {"LOOKUP_ID", "51"}}),
                   values({{"PLAN", "4"}, {"YEAR", "2000"}, {"STREAM", "20"}, {"REACH", "9"}, {"LOOKUP_ID", "52"}}),
                   values({{"PLAN", "8"}, {"YEAR", "2000"}, {"STREAM", "20"}, {"REACH", "5"}, {"LOOKUP_ID", "53"}}),
                   values({{"PLAN", "8"}, {"YEAR", "2000"}, {"STREAM", "20"}, {"REACH", "9"}, {"LOOKUP_ID", "52"}}),
                   values({{"PLAN", "6"}, {"YEAR", "2000"}, {"STREAM", "20"}, {"REACH", "9"}, {"LOOKUP_ID", "51"}}),
                   values({{"PLAN", "4"}, {"YEAR", "2025"}, {"STREAM", "20"}, {"REACH", "10"}, {"LOOKUP_ID", "51"}}),
                   values({{"PLAN", "4"}, {"YEAR", "2025"}, {"STREAM", "20"}, {"REACH", "5"}, {"LOOKUP_ID", "51"}},
                          true)});
    const std::vector<OldField> reachLookFields = {{"ID_PLAN", 'N', 10, 0}, {"ID_YEAR", 'N', 10, 0},
                                                   {"ID_STREAM", 'N', 10, 0}, {"ID_IMPAREA", 'N', 10, 0}};
    // Copies the four shared key fields and adds the function's own field. The name is kept as a
    // pointer, so it should be a literal.
    auto withFunction = [&](const char* name) {
        std::vector<OldField> f = reachLookFields;
        f.push_back({name, 'N', 10, 0});
        return f;
    };
    // `field` must be the name given to withFunction for the same table; with another one the
    // writer finds no such field and throws. The stream is fixed at 20, where both reaches lie.
    auto reachKey = [](int plan, int year, int reach, const char* field, int function) {
        return values({{"ID_PLAN", std::to_string(plan)}, {"ID_YEAR", std::to_string(year)}, {"ID_STREAM", "20"},
                       {"ID_IMPAREA", std::to_string(reach)}, {field, std::to_string(function)}});
    };
    writeOldTable(folder / "RatLook.dbf", withFunction("ID_RATING"),
                  {reachKey(4, 2000, 5, "ID_RATING", 55), reachKey(4, 2000, 9, "ID_RATING", 56),
                   reachKey(8, 2000, 5, "ID_RATING", 57), reachKey(8, 2000, 9, "ID_RATING", 56)});
    writeOldTable(folder / "EadLook.dbf", withFunction("ID_EADRES"), {reachKey(4, 2000, 5, "ID_EADRES", 71)});
    // Uses a further spelling of the key names, PLAN_ID and REACH_ID. The levee is assigned to
    // plan 8 at reach 5 alone, so plan 4 has no levee.
    writeOldTable(folder / "LevLook.dbf",
                  {{"PLAN_ID", 'N', 6, 0}, {"YEAR", 'N', 6, 0}, {"STREAM", 'N', 6, 0}, {"REACH_ID", 'N', 6, 0},
                   {"ID_LEVEE", 'N', 6, 0}},
                  {values({{"PLAN_ID", "8"}, {"YEAR", "2000"}, {"STREAM", "20"}, {"REACH_ID", "5"},
                           {"ID_LEVEE", "58"}})});
    {
        std::vector<OldField> fields = reachLookFields;
        fields.push_back({"ID_CATEGOR", 'N', 10, 0});
        fields.push_back({"ID_STGDAMG", 'N', 10, 0});
        // The key has the damage category besides plan, year, stream and reach. Plan "4" is the
        // default, and the four functions are assigned again under plan "8", which gives eight
        // records for four functions.
        auto key = [](int reach, int category, int function, const char* plan = "4") {
            return values({{"ID_PLAN", plan}, {"ID_YEAR", "2000"}, {"ID_STREAM", "20"},
                           {"ID_IMPAREA", std::to_string(reach)}, {"ID_CATEGOR", std::to_string(category)},
                           {"ID_STGDAMG", std::to_string(function)}});
        };
        writeOldTable(folder / "DmgLook.dbf", fields,
                      {key(5, 2, 61), key(5, 7, 62), key(9, 2, 63), key(9, 7, 64), key(5, 2, 61, "8"),
                       key(5, 7, 62, "8"), key(9, 2, 63, "8"), key(9, 7, 64, "8")});
    }
    // A profile set is assigned per stream, so this key has no reach: set 41 covers both reaches
    // on stream 20.
    writeOldTable(folder / "WspLook.dbf",
                  {{"ID_PLAN", 'N', 10, 0}, {"ID_YEAR", 'N', 10, 0}, {"ID_STREAM", 'N', 10, 0}, {"ID_WSP", 'N', 10, 0}},
                  {values({{"ID_PLAN", "4"}, {"ID_YEAR", "2000"}, {"ID_STREAM", "20"}, {"ID_WSP", "41"}})});
    // Module assignments need neither stream nor reach. The last record is deleted, which leaves
    // plan 8 with a module in 2000 and none in 2025.
    writeOldTable(folder / "ModLook.dbf", {{"PLAN", 'N', 6, 0}, {"YEAR", 'N', 6, 0}, {"MODULE_ID", 'N', 6, 0}},
                  {values({{"PLAN", "4"}, {"YEAR", "2000"}, {"MODULE_ID", "1"}}),
                   values({{"PLAN", "4"}, {"YEAR", "2025"}, {"MODULE_ID", "1"}}),
                   values({{"PLAN", "8"}, {"YEAR", "2000"}, {"MODULE_ID", "2"}}),
                   values({{"PLAN", "8"}, {"YEAR", "2025"}, {"MODULE_ID", "2"}}, true)});

    // Equivalent annual damage of "Without" at "Lower": five benefit values and two categories;
    // deleted records of another plan and of the same key with other values.
    writeOldTable(folder / "Equivclc.dbf",
                  {{"PLAN_ID", 'N', 6, 0}, {"REACH_ID", 'N', 6, 0}, {"DATE", 'C', 30, 0}, {"VALIDITY", 'N', 1, 0},
                   {"COUNT", 'N', 4, 0}, {"BENEFITS", 'M', 10, 0}},
                  {values({{"PLAN_ID", "4"}, {"REACH_ID", "5"}, {"DATE", "Tue Jun 04 09:00:00 1996"},
                           {"VALIDITY", "1"}, {"COUNT", "5"}, {"BENEFITS", rawFloats({10, 20, 30, 40, 50})}}),
                   values({{"PLAN_ID", "8"}, {"REACH_ID", "5"}, {"DATE", "Tue Jun 04 09:00:00 1996"},
                           {"VALIDITY", "1"}, {"COUNT", "5"}, {"BENEFITS", rawFloats({1, 2, 3, 4, 5})}},
                          true)},
                  {{"LOOKUP_TAG", "STR(PLAN_ID,6,0)+STR(REACH_ID,6,0)"}});
    // The deleted record with 999 comes before the live one with 20.25 under the same key of plan
    // 4, reach 5 and category 7. Code that takes the first match without testing the deletion mark
    // would return 999, so the order of these records matters.
    writeOldTable(folder / "Equivcat.dbf",
                  {{"PLAN_ID", 'N', 6, 0}, {"REACH_ID", 'N', 6, 0}, {"CAT_ID", 'N', 6, 0}, {"EQUIVDMG", 'N', 14, 4}},
                  {values({{"PLAN_ID", "4"}, {"REACH_ID", "5"}, {"CAT_ID", "7"}, {"EQUIVDMG", "999"}}, true),
                   values({{"PLAN_ID", "4"}, {"REACH_ID", "5"}, {"CAT_ID", "2"}, {"EQUIVDMG", "100.5"}}),
                   values({{"PLAN_ID", "4"}, {"REACH_ID", "5"}, {"CAT_ID", "7"}, {"EQUIVDMG", "20.25"}})},
                  {{"LOOKUP_TAG", "STR(PLAN_ID,6,0)+STR(REACH_ID,6,0)+STR(CAT_ID,6,0)"}});
}

}  // namespace oldstudy

// ---- Version 1.700 ---------------------------------------------------------------------------

namespace oldstudy {

namespace {

// Rewrites a table of the study folder in an older layout: the fields named in `drop` left
// out, those of `rename` under their old names, no index; records (deleted ones too) and memo
// bytes kept.
void turnBack(const fs::path& folder, const std::string& base, const std::vector<std::string>& drop,
              const std::vector<std::pair<std::string, std::string>>& rename = {})
{
    // Copies the table record by record into a new one in a subfolder and then puts the new files
    // in place of the old. The study must be closed first, since its table files are opened again
    // here and later removed.
    CODE4* context = DbfFileManager::getEngineContext();
    if (context == nullptr) fail("no engine context: a Study must exist");
    DATA4* current = d4open(context, (folder / (base + ".dbf")).c_str());
    if (current == nullptr) fail("cannot open " + base);
    struct Copied {
        std::string oldName;
        std::string name;
        int type;
        unsigned long length;
        int decimals;
    };
    std::vector<Copied> copied;
    // The engine numbers fields from 1, so the loop runs up to and including the count. Fields
    // keep their order, less the dropped ones.
    for (short j = 1; j <= d4numFields(current); ++j) {
        FIELD4* f = d4fieldJ(current, j);
        std::string name = f4name(f);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // The comparison is exact, which is why trailing blanks are cut from the name first. A
        // name in `drop` or `rename` that the table does not have changes nothing and raises no
        // error.
        if (std::find(drop.begin(), drop.end(), name) != drop.end()) continue;
        std::string oldName = name;
        for (const auto& [from, to] : rename)
            if (from == name) oldName = to;
        // The members are filled crosswise: `oldName` receives the field's name in the current
        // table, and `name` receives the one it gets in the rewritten table. The reads below
        // follow this, so for the renamed field `oldName` is ERLO_CVAL and `name` is ERLO_CVALL.
        // Swap one place and the others must follow.
        copied.push_back({name, oldName, f4type(f), f4len(f), f4decimals(f)});
    }
    std::vector<FIELD4INFO> info;
    // The entries point into the strings of `copied`, so that list must not change between here
    // and d4create.
    for (const Copied& c : copied)
        info.push_back(FIELD4INFO{c.name.c_str(), static_cast<short>(c.type), static_cast<unsigned short>(c.length),
                                  static_cast<unsigned short>(c.decimals), 0});
    info.push_back(FIELD4INFO{nullptr, 0, 0, 0, 0});
    // The new table has the same file name as the one being read, which is still open, so it needs
    // a folder of its own until the copy is finished.
    const fs::path agedFolder = folder / "turned_back";
    fs::create_directories(agedFolder);
    DATA4* aged = d4create(context, (agedFolder / (base + ".dbf")).c_str(), info.data(), nullptr);
    if (aged == nullptr) fail("cannot create the older " + base);
    // This count includes deleted records, and d4go reaches them by number as well. Old and new
    // record numbers therefore stay the same.
    const long records = d4recCountDo(current);
    for (long rec = 1; rec <= records; ++rec) {
        REQUIRE_SUCCESS(d4go(current, rec));
        REQUIRE_SUCCESS(d4appendStart(aged, 0));
        REQUIRE_SUCCESS(d4blank(aged));
        for (const Copied& c : copied) {
            FIELD4* from = d4field(current, c.oldName.c_str());
            FIELD4* to = d4field(aged, c.name.c_str());
            // A memo is copied with its length, since raw arrays may hold zero bytes. Other fields
            // are copied as text; type, length and decimals were taken over, so the text fits
            // unchanged.
            if (c.type == 'M')
                REQUIRE_SUCCESS(f4memoAssignN(to, f4memoPtr(from), f4memoLen(from)));
            else
                REQUIRE_SUCCESS(f4assign(to, f4str(from)));
        }
        REQUIRE_SUCCESS(d4append(aged));
        if (d4deleted(current)) d4delete(aged);
    }
    // Both tables are closed before their files are touched. Closing writes out what the engine
    // still holds, and an open file may refuse to be moved or removed.
    REQUIRE_SUCCESS(d4close(aged));
    REQUIRE_SUCCESS(d4close(current));
    // The new files take the place of every file of the table.
    for (const auto& entry : fs::directory_iterator(folder)) {
        // File names are compared by stem and without regard to case, so base "STRUCT" also finds
        // struct.dbf along with its memo and index files. The index has to go too: the new table
        // has none, and the old one may refer to fields that are gone. The regular-file test
        // passes over subfolders.
        std::string stem = entry.path().stem().string(), wanted = base;
        for (char& ch : stem) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : wanted) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (entry.is_regular_file() && stem == wanted) fs::remove(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(agedFolder))
        fs::rename(entry.path(), folder / entry.path().filename());
    // Removes the folder only when it is empty, which it is once its files have been moved out.
    // The next call then starts with a fresh one.
    fs::remove(agedFolder);
}

UncertainPairedData table(int errorType, const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& first = {}, const std::vector<double>& second = {})
{
    const std::size_t n = x.size();
    // The value -901 fills the error columns that do not apply to the type. An omitted `first` or
    // `second` is filled with it too, so a caller who wants deviations of 0 must pass zeros.
    const std::vector<double> unset(n, -901.0), zero(n, 0.0);
    const std::vector<double>& a = first.empty() ? unset : first;
    const std::vector<double>& b = second.empty() ? unset : second;
    UncertainPairedData t;
    // Type 1 takes `first` as deviations, type 3 takes `first` and `second` as lower and upper
    // bounds, and other types get zeros in all error columns. Thus table(3, {0, 4}, {0, 30}, {0,
    // 25}, {0, 35}) gives 30 at 4 with bounds 25 and 35. The columns go in as bare pointers, so
    // each must have as many values as x.
    if (errorType == 1)
        t.setTable(static_cast<int>(n), 1, x.data(), y.data(), a.data(), unset.data(), unset.data(), unset.data());
    else if (errorType == 3)
        t.setTable(static_cast<int>(n), 3, x.data(), y.data(), unset.data(), unset.data(), a.data(), b.data());
    else
        t.setTable(static_cast<int>(n), 0, x.data(), y.data(), zero.data(), zero.data(), zero.data(), zero.data());
    return t;
}

// Fills the open study with the content of the header.
void populate1700(Study& study)
{
    // The order below follows the lookups by name: a reach needs its stream, an occupancy type its
    // category, a structure its category, stream, module and occupancy type, and an assignment its
    // plan and year. Moving a step ahead of what it names makes that setter fail.
    StudyParameters& parameters = *study.mp_studyParameters;
    REQUIRE_SUCCESS(parameters.setStudyName("Muddy Creek Study"));
    REQUIRE_SUCCESS(parameters.setStudyDescription("A study of 2014"));
    REQUIRE_SUCCESS(parameters.setProjectLife(50));
    REQUIRE_SUCCESS(parameters.setDiscountRate(3.125));
    parameters.setWriteThrough(1);
    REQUIRE_SUCCESS(parameters.writeRecord());

    // The levee plan is the one plan added here. The plan named by kWithout is used below without
    // being appended, because creating the study has already supplied it; the same goes for the
    // module "Base".
    Plan plan;
    REQUIRE_SUCCESS(plan.setName(kLeveePlan));
    REQUIRE_SUCCESS(study.mp_planList->append(plan));
    for (int y : kYears) {
        Year year;
        REQUIRE_SUCCESS(year.setYear(y));
        REQUIRE_SUCCESS(study.mp_yearList->append(year));
    }
    for (const std::string& name : {kStream, kOtherStream}) {
        Stream stream;
        REQUIRE_SUCCESS(stream.setName(name));
        REQUIRE_SUCCESS(study.mp_streamList->append(stream));
    }
    for (int r = 0; r < 2; ++r) {
        DamageReach reach;
        REQUIRE_SUCCESS(reach.setName(kReaches[static_cast<std::size_t>(r)]));
        REQUIRE_SUCCESS(reach.setStreamByName(kStream));
        reach.setBank(2);
        // The three stations are the beginning, the index point and the end: 0, 500, 1000 for the
        // first reach and 1000, 1500, 2000 for the second, the same stretches as in the 1.602
        // study.
        REQUIRE_SUCCESS(reach.setStation(0, 1000.0 * r));
        REQUIRE_SUCCESS(reach.setStation(1, 1000.0 * r + 500.0));
        REQUIRE_SUCCESS(reach.setStation(2, 1000.0 * r + 1000.0));
        REQUIRE_SUCCESS(study.mp_damageReachList->append(reach));
    }
    const double priceFactors[2] = {1.25, 1.5};
    for (int k = 0; k < 2; ++k) {
        DamageCategory category;
        REQUIRE_SUCCESS(category.setName(kCategories[static_cast<std::size_t>(k)]));
        REQUIRE_SUCCESS(category.setPriceFactor(priceFactors[k]));
        REQUIRE_SUCCESS(study.mp_damageCategoryList->append(category));
    }

    DamageFunction oneStory;
    REQUIRE_SUCCESS(oneStory.setName("One story"));
    REQUIRE_SUCCESS(oneStory.setCategoryByName("Residential"));
    oneStory.setContentRatio(0.5);
    // Component 0 has normal errors, so the 40 at depth 4 has a deviation of 4. Component 1 is
    // triangular, with 30 at depth 4 lying between 25 and 35. The two tables thus exercise
    // different error columns.
    REQUIRE_SUCCESS(oneStory.setComponentTable(0, table(1, {0, 2, 4}, {0, 20, 40}, {0, 2, 4})));
    REQUIRE_SUCCESS(oneStory.setComponentTable(1, table(3, {0, 4}, {0, 30}, {0, 25}, {0, 35})));
    ErrorDistribution contentValue;
    contentValue.setType(3);
    REQUIRE_SUCCESS(contentValue.setTriangularBounds(80, 120));
    REQUIRE_SUCCESS(oneStory.setErrorDistribution(2, contentValue));
    REQUIRE_SUCCESS(study.mp_damageFunctionList->addDamageFunction(oneStory));

    StructureModule newHomes;
    REQUIRE_SUCCESS(newHomes.setName("New homes"));
    REQUIRE_SUCCESS(study.mp_structureModuleAssignedManager->getModuleData()->addModule(newHomes));
    REQUIRE_SUCCESS(study.mp_structureModuleAssignedManager->assignByNames("Base", kWithout, "2000"));
    REQUIRE_SUCCESS(study.mp_structureModuleAssignedManager->assignByNames("New homes", kLeveePlan, "2000"));

    Structure house;
    REQUIRE_SUCCESS(house.setName("House A"));
    REQUIRE_SUCCESS(house.setYearInPlace(1985));
    REQUIRE_SUCCESS(house.setCategoryByName("Residential"));
    REQUIRE_SUCCESS(house.setStreamByName(kStream));
    REQUIRE_SUCCESS(house.setBank(2));
    REQUIRE_SUCCESS(house.setStation(400));
    REQUIRE_SUCCESS(house.setModuleByName("Base"));
    REQUIRE_SUCCESS(house.setOccupancyTypeByName("One story"));
    REQUIRE_SUCCESS(house.setElevation(Structure::kFirstFloor, 101.5));
    REQUIRE_SUCCESS(house.setValue(Structure::kStructureValue, 150000));
    REQUIRE_SUCCESS(house.setStreet("1 River Road"));
    // This value does not reach the finished 1.700 study: writeStudy1700 rewrites the structure
    // table without PARCEL_NUM.
    REQUIRE_SUCCESS(house.setParcelNumber("P-17"));
    REQUIRE_SUCCESS(study.mp_structureList->addStructure(house));

    for (int r = 0; r < 2; ++r) {
        const std::string& reach = kReaches[static_cast<std::size_t>(r)];
        FrequencyFunction f;
        setAnalyticalFlows(f, reach + " flows");
        // Has to come after the statistics are set and before the function is stored, so that the
        // stored record holds the computed curve.
        REQUIRE_SUCCESS(f.computeAnalytical());
        REQUIRE_SUCCESS(
            study.mp_theFreqFuncAssignedManager->storeAndAssignByNames(f, kWithout, "2000", kStream, reach));
        RatingCurve c;
        REQUIRE_SUCCESS(c.setName(reach + " rating"));
        // The column setters below take a bare pointer and no count, so the number of rows must be
        // fixed here first. kRatingFlow needs as many values as kRatingStage.
        REQUIRE_SUCCESS(c.allocate(static_cast<int>(kRatingStage.size()), 0));
        c.setStageColumn(kRatingStage.data());
        c.setFlowColumn(kRatingFlow.data());
        REQUIRE_SUCCESS(
            study.mp_theRatingCurveAssignedManager->storeAndAssignByNames(c, kWithout, "2000", kStream, reach));
        for (int k = 0; k < 2; ++k) {
            std::vector<double> damage = kDamageValue[static_cast<std::size_t>(k)];
            for (double& d : damage) d *= reachFactor(r);
            // The computation takes stage-damage functions of normal error: deviations of 0.
            const std::vector<double> zero(damage.size(), 0.0);
            // The zeros are passed explicitly, because table() would fill an omitted column with
            // -901. The same table then serves components 0 and 4, so the structure part and the
            // total agree.
            const UncertainPairedData total = table(1, kDamageStage[static_cast<std::size_t>(k)], damage, zero);
            AggregateDamageFunction d;
            REQUIRE_SUCCESS(d.setName(reach + " " + kCategories[static_cast<std::size_t>(k)]));
            for (int component : {0, 4}) REQUIRE_SUCCESS(d.setComponentTable(component, total));
            d.stampDate();
            d.setValidity(1);
            REQUIRE_SUCCESS(study.mp_theAggDamageAssignedManager->storeFunctionByNames(
                d, 1, 1, kWithout, "2000", kStream, reach, kCategories[static_cast<std::size_t>(k)]));
        }
    }
    // A graphical curve of six columns for the "Levee Plan".
    FrequencyFunction graph;
    REQUIRE_SUCCESS(graph.setName("Levee flows"));
    REQUIRE_SUCCESS(graph.setFunctionType(FrequencyFunction::kGraphical));
    REQUIRE_SUCCESS(graph.setEquivalentRecordLength(30));
    graph.setGraphUncertaintyType(2);
    // Sets the curve's type and its three rows before the columns are filled. Each array below
    // needs three values.
    REQUIRE_SUCCESS(graph.allocateGraph(FrequencyFunction::kDischarge, 3));
    // The arrays are read across: the second row is probability 0.1 with flow 3000, deviation 150,
    // log deviation 0.1 and bounds 3300 and 2700. All four error columns are filled, whatever
    // uncertainty type was set above.
    const double p[] = {0.5, 0.1, 0.01}, q[] = {1000, 3000, 8000}, normal[] = {50, 150, 400},
                 logNormal[] = {0.1, 0.1, 0.2}, high[] = {1100, 3300, 9000}, low[] = {900, 2700, 7000};
    graph.setGraphProbabilities(3, p);
    graph.setGraphValues(3, q);
    graph.setGraphNormalStdDevs(3, normal);
    graph.setGraphLogNormalStdDevs(3, logNormal);
    graph.setGraphTriangularHighs(3, high);
    graph.setGraphTriangularLows(3, low);
    REQUIRE_SUCCESS(
        study.mp_theFreqFuncAssignedManager->storeAndAssignByNames(graph, kLeveePlan, "2000", kStream, "Lower"));

    // A stored result of "Without" in 2000 at "Lower".
    EADResult result;
    REQUIRE_SUCCESS(result.setName("Without 2000 Lower"));
    REQUIRE_SUCCESS(result.setRunParameters(0, 0.02, 4.0));
    // The category ids are looked up because the study hands them out itself when the categories
    // are appended. The damages 12.5 and 7.5 follow the order of this array.
    const int categoryIds[2] = {study.mp_damageCategoryList->findIdByName(kCategories[0]),
                                study.mp_damageCategoryList->findIdByName(kCategories[1])};
    const double values[2] = {12.5, 7.5}, calc[2] = {0.5, 0.01}, cumulative[2] = {4, 6},
                 points[5] = {0.95, 0.75, 0.5, 0.25, 0.05}, pointEad[5] = {10, 15, 20, 25, 30};
    const int integers[2] = {7, 8};
    REQUIRE_SUCCESS(result.setProbabilityTable(2, calc, integers));
    REQUIRE_SUCCESS(result.setDistribution(2, categoryIds, values, 2, cumulative, 5, points, pointEad));
    REQUIRE_SUCCESS(result.setDate("Mon Sep 01 10:00:00 2014"));
    REQUIRE_SUCCESS(
        study.mp_theEadResultsAssignedManager->saveByNames(result, 1, 1, kWithout, "2000", kStream, "Lower", ""));

    // The assignment of the profile set that the table of the older layout will hold (id 7).
    LookupKey key;
    key.clearIds();
    key.setPlanId(study.mp_planList->findIdByName(kWithout));
    key.setYearId(study.mp_yearList->findIdByName("2000"));
    key.setStreamId(study.mp_streamList->findIdByName(kStream));
    // No profile set with this id exists yet, so the key is appended directly through the lookup
    // manager and no function is stored with it. The number must equal the ID_WSP that
    // writeStudy1700 writes into WspData.dbf.
    key.setFunctionId(7);
    REQUIRE_SUCCESS(study.mp_theWspAssignedManager->getLookupManager()->appendKey(key));

    EconGlobalParameters& econ = *study.getEconCalcParams()->getEconParm();
    econ.setEconSdNumSim(250);
    econ.setExportPlans(1);
    econ.setExportStageDamage(1);
    REQUIRE_SUCCESS(econ.storeRecord());
}

}  // namespace

// Works in three stages: create and fill a current study, close it, then set its tables back one
// by one and write the version marks. The later stages work on the files themselves and rely on
// the first being closed.
void writeStudy1700(const fs::path& folder, const fs::path& sty)
{
    // Declared outside the block because the profile table written at the end needs these ids
    // after the study has been closed.
    int withoutId = -1, yearId = -1, streamId = -1;
    {
        Study study;
        setStudy(&study);
        // On a failure the study is closed and the global pointer cleared before the exception
        // leaves, since `study` is destroyed on the way out and the pointer would refer to a dead
        // object.
        try {
            REQUIRE_SUCCESS(study.createAt(folder.string(), sty.string()));
            populate1700(study);
        } catch (...) {
            (void)study.close();  // the failure on its way out is the one to report
            setStudy(nullptr);
            throw;
        }
        // The lists have to be asked while the study is still open.
        withoutId = study.mp_planList->findIdByName(kWithout);
        yearId = study.mp_yearList->findIdByName("2000");
        streamId = study.mp_streamList->findIdByName(kStream);
        REQUIRE_SUCCESS(study.close());
        setStudy(nullptr);
    }
    // Never opened or filled. It is here because the engine context needs an existing Study, and
    // the one above has been destroyed; it must live until the last table is written.
    Study engine;
    // The eight tables of the 1.700 update in their 1.700 layouts.
    turnBack(folder, "EadData", {"EADDISXTBL", "AEPDISXTBL", "AEPDISSTBL", "EADWOUNTBL", "PROBDAMTBL"});
    turnBack(folder, "STRUCT", {"PARCEL_NUM"});
    // The pair reads current name first, then the name in the older layout.
    turnBack(folder, "OccType", {}, {{"ERLO_CVAL", "ERLO_CVALL"}});
    // No field changes in these five tables. They are rewritten all the same, which leaves them
    // without their index files.
    for (const char* base : {"SgrpData", "ImpArea", "SgrpLook", "EconParm", "study"}) turnBack(folder, base, {});
    {
        DATA4* study = d4open(DbfFileManager::getEngineContext(), (folder / "study.dbf").c_str());
        if (study == nullptr) fail("cannot open study.dbf");
        REQUIRE_SUCCESS(d4go(study, 1));
        // The version is held in the study record as well as in the `.sty` file written at the
        // end, and the two should agree. A table without this field is left as it is.
        if (FIELD4* version = d4field(study, "STY_DBVER")) REQUIRE_SUCCESS(f4assign(version, "1.700"));
        REQUIRE_SUCCESS(d4close(study));
    }
    // The frequency functions without the newer field, the profiles in the layout of raw arrays.
    turnBack(folder, "ProbData", {"PROBMATHI"});
    // Clears away the current table with its memo and index files, in whatever case they are
    // spelt, before a table of the same name but with other fields is written.
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string stem = entry.path().stem().string();
        for (char& ch : stem) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (stem == "wspdata") fs::remove(entry.path());
    }
    // Unlike Wspdata.dbf of the 1.602 study, the arrays lie profile by profile: 101 and 104 are
    // the first profile at stations 400 and 1600, so station 400 has stages 101, 102, 103. The
    // probabilities are text, one per line, and three of them match NU_PROFILE. The plan, year and
    // stream ids are those the study handed out.
    writeOldTable(folder / "WspData.dbf",
                  {{"ID_WSP", 'N', 10, 0},     {"NM_WSP", 'C', 32, 0},     {"DE_WSP", 'C', 64, 0},
                   {"SORT_KEY", 'N', 10, 0},   {"DATE", 'C', 80, 0},       {"FL_VALID", 'N', 1, 0},
                   {"META_DATA", 'M', 10, 0},  {"ID_PLAN", 'N', 10, 0},    {"ID_YEAR", 'N', 10, 0},
                   {"ID_STREAM", 'N', 10, 0},  {"ZEB_REF", 'N', 4, 0},     {"DATA_TYPE", 'N', 2, 0},
                   {"NU_XSECT", 'N', 6, 0},    {"NU_PROFILE", 'N', 6, 0},  {"NOTE_WSP", 'M', 10, 0},
                   {"PROB_WSP", 'M', 10, 0},   {"WSP_STATN", 'M', 10, 0},  {"WSP_INVERT", 'M', 10, 0},
                   {"WSP_STAGES", 'M', 10, 0}, {"WSP_DISCH", 'M', 10, 0}},
                  {values({{"ID_WSP", "7"},
                           {"NM_WSP", "Existing profiles"},
                           {"SORT_KEY", "7"},
                           {"FL_VALID", "1"},
                           {"ID_PLAN", std::to_string(withoutId)},
                           {"ID_YEAR", std::to_string(yearId)},
                           {"ID_STREAM", std::to_string(streamId)},
                           {"ZEB_REF", "1"},
                           {"DATA_TYPE", "1"},
                           {"NU_XSECT", "2"},
                           {"NU_PROFILE", "3"},
                           {"NOTE_WSP", "surveyed 2014"},
                           {"PROB_WSP", "0.5\r\n0.1\r\n0.01\r\n"},
                           {"WSP_STATN", rawDoubles({400, 1600})},
                           {"WSP_INVERT", rawDoubles({95, 97})},
                           // Two sections by three profiles, column after column.
                           {"WSP_STAGES", rawDoubles({101, 104, 102, 105, 103, 106})},
                           {"WSP_DISCH", rawDoubles({1000, 1100, 2000, 2100, 3000, 3100})}})});
    std::ofstream(sty, std::ios::binary | std::ios::trunc) << "1.700";
    // A second copy of the version text inside the study folder, named after the `.sty` file: for
    // "Creek.sty" it is "Creek.styBackup".
    std::ofstream(folder / (sty.stem().string() + ".styBackup"), std::ios::binary | std::ios::trunc) << "1.700";
}

}  // namespace oldstudy
