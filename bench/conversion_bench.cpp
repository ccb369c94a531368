// Conversion of a version 1.602 study database at the size of the largest old studies: a study of
// N structures (1,000, 10,000 and 100,000) over R damage reaches, written by our engine in the old
// table layouts, then brought forward in this process by UpdateStudyTo_1_7_00::updateDb (the
// backup folder, the creation of the new study, the data-file, lookup-file and
// equivalent-annual-damage passes). Writing the old study lies outside the timing. Counters give
// the seconds of each step of the conversion, taken from the status messages the converter shows
// (the structures step is "s_STRUCTURES"), and the seconds spent closing the converted study.
#include "HostServices.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UpdateStudyTo_1_7_00.h"
#include "DbfFileManager.h"
#include "xbase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- The old study ------------------------------------------------------------------------------

constexpr double kLogMean = 3.0, kLogSd = 0.25;
constexpr int kRecordLength = 40;
const std::vector<double> kRatingStage = {0, 5, 8, 11, 15, 18, 25, 30};
const std::vector<double> kRatingFlow = {10, 500, 1000, 2000, 5000, 10000, 50000, 200000};
const std::vector<std::vector<double>> kDamageStage = {{8, 12, 20}, {9, 10, 12, 15, 20, 30}};
const std::vector<std::vector<double>> kDamageValue = {{0, 100, 300}, {0, 10, 50, 200, 500, 1000}};
const std::string kWithout = "Without";
const std::string kLeveePlan = "Levee Plan";
const std::string kStream = "Muddy Creek";
const std::string kOtherStream = "Bear Run";
double reachFactor(int reach) { return reach == 0 ? 1.0 : 2.0; }

struct OldField {
    const char* name;
    char type;
    unsigned short length;
    unsigned short decimals;
};
struct OldTag {
    const char* name;
    const char* expression;
};
struct OldRecord {
    std::vector<std::pair<std::string, std::string>> values;
    bool deleted = false;
};

void fail(const std::string& what) { throw std::runtime_error(what); }

// An old table of `count` records, each filled by `fill` (values by field name; memo fields take
// their bytes).
void writeOldTableOf(const fs::path& path, const std::vector<OldField>& fields, int count,
                     const std::function<void(int, OldRecord&)>& fill, const std::vector<OldTag>& tags)
{
    std::vector<FIELD4INFO> info;
    for (const OldField& f : fields) info.push_back(FIELD4INFO{f.name, f.type, f.length, f.decimals, 0});
    info.push_back(FIELD4INFO{nullptr, 0, 0, 0, 0});
    std::vector<TAG4INFO> tagInfo;
    for (const OldTag& t : tags) tagInfo.push_back(TAG4INFO{t.name, t.expression, "", 0, 0});
    tagInfo.push_back(TAG4INFO{nullptr, nullptr, nullptr, 0, 0});
    CODE4* context = DbfFileManager::getEngineContext();
    if (context == nullptr) fail("no engine context");
    DATA4* table = d4create(context, path.c_str(), info.data(), tags.empty() ? nullptr : tagInfo.data());
    if (table == nullptr) fail("cannot create " + path.string());
    OldRecord record;
    for (int i = 0; i < count; ++i) {
        record.values.clear();
        record.deleted = false;
        fill(i, record);
        if (d4appendStart(table, 0) != 0) fail("append " + path.string());
        d4blank(table);
        for (const auto& [name, value] : record.values) {
            FIELD4* f = d4field(table, name.c_str());
            if (f == nullptr) fail(path.string() + ": no field " + name);
            if (f4type(f) == 'M')
                f4memoAssignN(f, value.data(), static_cast<unsigned>(value.size()));
            else
                f4assign(f, value.c_str());
        }
        if (d4append(table) != 0) fail("append " + path.string());
        if (record.deleted) d4delete(table);
    }
    if (d4close(table) != 0) fail("close " + path.string());
}

void writeOldTable(const fs::path& path, const std::vector<OldField>& fields, const std::vector<OldRecord>& records,
                   const std::vector<OldTag>& tags = {})
{
    writeOldTableOf(path, fields, static_cast<int>(records.size()),
                    [&](int i, OldRecord& r) { r = records[static_cast<std::size_t>(i)]; }, tags);
}

std::string rawDoubles(const std::vector<double>& values);
std::string rawFloats(const std::vector<float>& values);
std::string rawInts(const std::vector<int>& values);
void writeOldStructures(const fs::path& path, int count, int reaches);

// Old id of damage reach r (0 "Lower" and 1 "Upper" as in the small study, then the added ones);
// reach r holds the stations 1000 r to 1000 (r + 1) of "Muddy Creek".
int oldReachId(int r) { return r == 0 ? 5 : r == 1 ? 9 : 300 + r; }

template <class T>
std::string rawBytes(const std::vector<T>& values)
{
    std::string bytes(values.size() * sizeof(T), '\0');
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
namespace {

// Every data table of the old layout begins with these three fields and has these two tags.
std::vector<OldField> withCommonFields(std::vector<OldField> own)
{
    std::vector<OldField> fields = {{"ZB_ID", 'N', 10, 0}, {"ZB_NAME", 'C', 32, 0}, {"ZB_DESC", 'M', 10, 0}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}
const std::vector<OldTag> kCommonTags = {{"ID_TAG", "STR(ZB_ID,10,0)"}, {"NAME_TAG", "UPPER(ZB_NAME)"}};

OldRecord named(int id, const std::string& name, std::vector<std::pair<std::string, std::string>> more = {},
                bool deleted = false)
{
    OldRecord r;
    r.values = {{"ZB_ID", std::to_string(id)}, {"ZB_NAME", name}, {"ZB_DESC", name + " (old)"}};
    r.values.insert(r.values.end(), more.begin(), more.end());
    r.deleted = deleted;
    return r;
}

OldRecord values(std::vector<std::pair<std::string, std::string>> v, bool deleted = false)
{
    return OldRecord{std::move(v), deleted};
}

// An aggregated stage-damage function of one category: the total (and structure) table with a
// normal error of deviation 0 (no uncertainty), the damage times the factor.
OldRecord aggregated(int id, const std::string& name, int category, double factor)
{
    const std::vector<double>& stages = kDamageStage[static_cast<std::size_t>(category)];
    std::vector<double> damage = kDamageValue[static_cast<std::size_t>(category)];
    for (double& d : damage) d *= factor;
    const std::string rows = std::to_string(stages.size());
    const std::vector<double> zero(stages.size(), 0.0);
    return named(id, name,
                 {{"ZEB_REF", "1"}, {"DATE", "Mon Jun 03 10:00:00 1996"}, {"VALIDITY", "1"}, {"DF_S_ROWCT", rows},
                  {"DF_S_ERRTP", "0"}, {"DF_S_DEPTH", rawDoubles(stages)}, {"DF_S_DMG", rawDoubles(damage)},
                  {"DF_T_ROWCT", rows}, {"DF_T_ERRTP", "1"}, {"DF_T_DEPTH", rawDoubles(stages)},
                  {"DF_T_DMG", rawDoubles(damage)}, {"DF_T_ERRLO", rawDoubles(zero)}});
}

OldRecord analytical(int id, const std::string& name)
{
    return named(id, name,
                 {{"ZEB_REF", "1"}, {"FF_TYPE", "1"}, {"FF_DTYPE", "1"}, {"FF_LOGMEAN", number(kLogMean)},
                  {"FF_STDOFLM", number(kLogSd)}, {"FF_SKEW", "0"}, {"FF_SYSN", std::to_string(kRecordLength)},
                  {"FF_SOFSTAT", "1"}, {"FF_UNCERTY", "0"}});
}

}  // namespace

void writeStudy1602(const fs::path& folder, const fs::path& sty, int structures, int reaches)
{
    fs::create_directories(folder);
    std::ofstream(sty, std::ios::binary) << "1.602";
    std::ofstream(folder / "year.txt") << " 2000 2025\n";

    // Lists. Old ids differ from the ones the new study hands out; deleted records and one
    // category name twice.
    writeOldTable(folder / "Plan.dbf", withCommonFields({}),
                  {named(4, kWithout), named(6, "Dropped plan", {}, true), named(8, kLeveePlan)}, kCommonTags);
    writeOldTable(folder / "Stream.dbf", withCommonFields({}), {named(20, kStream), named(3, kOtherStream)},
                  kCommonTags);
    writeOldTable(folder / "Damreach.dbf",
                  withCommonFields({{"DR_STRM", 'N', 10, 0}, {"DR_BSTATN", 'N', 12, 2}, {"DR_ESTATN", 'N', 12, 2},
                                    {"DR_BANK", 'N', 2, 0}, {"DR_XSTATN", 'N', 12, 2}, {"DR_OLDONLY", 'N', 6, 0}}),
                  {named(5, "Lower",
                         {{"DR_STRM", "20"}, {"DR_BSTATN", "0"}, {"DR_ESTATN", "1000"}, {"DR_BANK", "2"},
                          {"DR_XSTATN", "500"}, {"DR_OLDONLY", "77"}}),
                   named(9, "Upper",
                         {{"DR_STRM", "20"}, {"DR_BSTATN", "1000"}, {"DR_ESTATN", "2000"}, {"DR_BANK", "2"},
                          {"DR_XSTATN", "1500"}}),
                   named(10, "Gone reach", {{"DR_STRM", "20"}}, true)},
                  kCommonTags);
    if (reaches > 2) {
        // Further reaches downstream of "Upper", appended to the same table.
        DATA4* table = d4open(DbfFileManager::getEngineContext(), (folder / "Damreach.dbf").c_str());
        if (table == nullptr) fail("cannot open the old reach table");
        for (int r = 2; r < reaches; ++r) {
            const std::vector<std::pair<const char*, std::string>> v = {
                {"ZB_ID", std::to_string(oldReachId(r))}, {"ZB_NAME", "Reach " + std::to_string(r)},
                {"DR_STRM", "20"}, {"DR_BSTATN", std::to_string(1000 * r)},
                {"DR_ESTATN", std::to_string(1000 * (r + 1))}, {"DR_BANK", "2"},
                {"DR_XSTATN", std::to_string(1000 * r + 500)}};
            if (d4appendStart(table, 0) != 0) fail("append reach");
            d4blank(table);
            for (const auto& [name, value] : v) f4assign(d4field(table, name), value.c_str());
            f4memoAssign(d4field(table, "ZB_DESC"), "added reach (old)");
            if (d4append(table) != 0) fail("append reach");
        }
        if (d4close(table) != 0) fail("close the old reach table");
    }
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

    writeOldTable(folder / "Module.dbf", withCommonFields({{"ZEB_REF", 'N', 4, 0}}),
                  {named(1, "Base", {{"ZEB_REF", "2"}}), named(2, "New homes", {{"ZEB_REF", "1"}})}, kCommonTags);

    // Structures: the generated inventory of the study's size.
    writeOldStructures(folder / "Struct.dbf", structures, reaches);

    // Profiles: three probabilities, one set of two cross-sections by three profiles (the
    // profile values of a cross-section together).
    writeOldTable(folder / "Wspexc.dbf", {{"PROB", 'N', 10, 4}, {"ZEB_REF", 'N', 4, 0}},
                  {values({{"PROB", "0.5"}}), values({{"PROB", "0.2"}}, true), values({{"PROB", "0.1"}}),
                   values({{"PROB", "0.01"}})});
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
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n;
            for (const char* c : {"S", "C", "O", "T"})
                for (const char* part : {"ROWCT", "ERRTP", "DEPTH", "DMG", "ERRLO", "ERRHI"})
                    n.push_back(std::string("DF_") + c + "_" + part);
            return n;
        }();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool count = i % 6 < 2;
            aggregatedFields.push_back(
                {names[i].c_str(), count ? 'N' : 'M', static_cast<unsigned short>(count ? 4 : 10), 0});
        }
    }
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
    for (const char* name : {"IUNC", "ISTICS", "NSTICS", "NCALC", "NFR", "NEVENT", "NEVSTP", "NRISK", "NCAT", "NETBL",
                             "NYEARS"})
        resultFields.push_back({name, 'N', 6, 0});
    for (const char* name : {"DMEAN", "DSDEV", "DSKEW", "PCALC", "CEAD", "PROB", "QPROB", "QTPROB", "STPROB", "DPROB",
                             "PEVENT", "TARGEV", "SEVENT", "TARGYR", "TARGRK", "EAD", "CTEAD"})
        resultFields.push_back({name, 'M', 10, 0});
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
    auto withFunction = [&](const char* name) {
        std::vector<OldField> f = reachLookFields;
        f.push_back({name, 'N', 10, 0});
        return f;
    };
    auto reachKey = [](int plan, int year, int reach, const char* field, int function) {
        return values({{"ID_PLAN", std::to_string(plan)}, {"ID_YEAR", std::to_string(year)}, {"ID_STREAM", "20"},
                       {"ID_IMPAREA", std::to_string(reach)}, {field, std::to_string(function)}});
    };
    writeOldTable(folder / "RatLook.dbf", withFunction("ID_RATING"),
                  {reachKey(4, 2000, 5, "ID_RATING", 55), reachKey(4, 2000, 9, "ID_RATING", 56),
                   reachKey(8, 2000, 5, "ID_RATING", 57), reachKey(8, 2000, 9, "ID_RATING", 56)});
    writeOldTable(folder / "EadLook.dbf", withFunction("ID_EADRES"), {reachKey(4, 2000, 5, "ID_EADRES", 71)});
    writeOldTable(folder / "LevLook.dbf",
                  {{"PLAN_ID", 'N', 6, 0}, {"YEAR", 'N', 6, 0}, {"STREAM", 'N', 6, 0}, {"REACH_ID", 'N', 6, 0},
                   {"ID_LEVEE", 'N', 6, 0}},
                  {values({{"PLAN_ID", "8"}, {"YEAR", "2000"}, {"STREAM", "20"}, {"REACH_ID", "5"},
                           {"ID_LEVEE", "58"}})});
    {
        std::vector<OldField> fields = reachLookFields;
        fields.push_back({"ID_CATEGOR", 'N', 10, 0});
        fields.push_back({"ID_STGDAMG", 'N', 10, 0});
        auto key = [](int reach, int category, int function, const char* plan = "4") {
            return values({{"ID_PLAN", plan}, {"ID_YEAR", "2000"}, {"ID_STREAM", "20"},
                           {"ID_IMPAREA", std::to_string(reach)}, {"ID_CATEGOR", std::to_string(category)},
                           {"ID_STGDAMG", std::to_string(function)}});
        };
        writeOldTable(folder / "DmgLook.dbf", fields,
                      {key(5, 2, 61), key(5, 7, 62), key(9, 2, 63), key(9, 7, 64), key(5, 2, 61, "8"),
                       key(5, 7, 62, "8"), key(9, 2, 63, "8"), key(9, 7, 64, "8")});
    }
    writeOldTable(folder / "WspLook.dbf",
                  {{"ID_PLAN", 'N', 10, 0}, {"ID_YEAR", 'N', 10, 0}, {"ID_STREAM", 'N', 10, 0}, {"ID_WSP", 'N', 10, 0}},
                  {values({{"ID_PLAN", "4"}, {"ID_YEAR", "2000"}, {"ID_STREAM", "20"}, {"ID_WSP", "41"}})});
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
    writeOldTable(folder / "Equivcat.dbf",
                  {{"PLAN_ID", 'N', 6, 0}, {"REACH_ID", 'N', 6, 0}, {"CAT_ID", 'N', 6, 0}, {"EQUIVDMG", 'N', 14, 4}},
                  {values({{"PLAN_ID", "4"}, {"REACH_ID", "5"}, {"CAT_ID", "7"}, {"EQUIVDMG", "999"}}, true),
                   values({{"PLAN_ID", "4"}, {"REACH_ID", "5"}, {"CAT_ID", "2"}, {"EQUIVDMG", "100.5"}}),
                   values({{"PLAN_ID", "4"}, {"REACH_ID", "5"}, {"CAT_ID", "7"}, {"EQUIVDMG", "20.25"}})},
                  {{"LOOKUP_TAG", "STR(PLAN_ID,6,0)+STR(REACH_ID,6,0)+STR(CAT_ID,6,0)"}});
}


std::string rawDoubles(const std::vector<double>& values) { return rawBytes(values); }
std::string rawFloats(const std::vector<float>& values) { return rawBytes(values); }
std::string rawInts(const std::vector<int>& values) { return rawBytes(values); }

// The structure inventory: `count` structures along "Muddy Creek" spread evenly over the
// stations of the reaches, the categories, occupancy types and modules in turn, one in ten with
// notes, one in a hundred deleted.
void writeOldStructures(const fs::path& path, int count, int reaches)
{
    const std::vector<OldField> structureFields = withCommonFields(
        {{"ST_YEAR", 'N', 4, 0},    {"ST_DAMCAT", 'N', 10, 0},  {"ST_STRM", 'N', 10, 0},    {"ST_BANK", 'N', 2, 0},
         {"ST_STATN", 'N', 12, 2},  {"ST_MODULE", 'N', 10, 0},  {"ST_1F_FLAG", 'N', 1, 0},  {"ST_1F_STG", 'N', 10, 2},
         {"ST_GRNDSTG", 'N', 10, 2}, {"ST_DELTAG", 'N', 8, 2},  {"ST_DELTAZ", 'N', 8, 2},   {"ST_DMGFUN", 'N', 10, 0},
         {"ST_STRVAL", 'N', 14, 2}, {"ST_CONVAL", 'N', 14, 2},  {"ST_OTHVAL", 'N', 14, 2},  {"ST_STREET", 'C', 40, 0},
         {"ST_CITY", 'C', 30, 0},   {"ST_STATE", 'C', 10, 0},   {"ST_ZIP", 'C', 12, 0},     {"ST_NORTH", 'N', 14, 2},
         {"ST_EAST", 'N', 14, 2},   {"ST_NUMSTR", 'N', 4, 0},   {"ST_NOTES", 'M', 10, 0},   {"ST_DRID", 'N', 10, 0}});
    std::mt19937 random(1602);
    std::uniform_real_distribution<double> station(0.0, 1000.0 * reaches), floor(9.0, 13.0), value(50000.0, 500000.0);
    writeOldTableOf(
        path, structureFields, count,
        [&](int i, OldRecord& r) {
            const bool residential = i % 3 != 0;
            const double at = station(random);
            const double firstFloor = floor(random);
            const double worth = value(random);
            char name[32];
            std::snprintf(name, sizeof name, "Structure %06d", i + 1);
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
                        {"ST_DRID", std::to_string(oldReachId(std::min(static_cast<int>(at / 1000.0), reaches - 1)))}};
            if (i % 10 == 0) r.values.emplace_back("ST_NOTES", "surveyed in 1994");
            r.deleted = i % 100 == 99;
        },
        kCommonTags);
}

// ---- The conversion -----------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// A host that answers nothing and notes when each step of the conversion begins.
class TimingHost : public HostServices {
public:
    void showNotice(std::string_view text) override { notices += std::string(text) + "\n"; }
    void showNoticeOverMain(std::string_view text) override { notices += std::string(text) + "\n"; }
    int showCaution(std::string_view) override { return 1; }
    void conversionStatusMessage(std::string_view text) override
    {
        std::string_view step;
        if (text.rfind("Process File: ", 0) == 0)
            step = text.substr(14);
        else if (text.rfind("\nUpdate the ", 0) == 0 || text.rfind("\nFinished", 0) == 0)
            step = text.substr(1);
        else if (text == "Create a new study" || text == "Begin converting the database")
            step = text;
        else
            return;
        while (!step.empty() && step.back() == ' ') step.remove_suffix(1);
        marks.emplace_back(std::string(step), Clock::now());
    }
    void conversionStatusPercent(float) override {}
    void conversionStatusPercentInt(int) override {}
    void progressLine(std::string_view) override {}
    int importStatusAppend(std::string_view) override { return 0; }
    int exportStatusAppend(std::string_view) override { return 0; }
    bool cancelRequested() override { return false; }

    std::vector<std::pair<std::string, Clock::time_point>> marks;
    std::string notices;
};

// Keeps what the study model prints on the console out of the bench's report while it lives.
class QuietConsole {
public:
    QuietConsole() : m_previous(std::cout.rdbuf(m_swallowed.rdbuf())) {}
    ~QuietConsole() { std::cout.rdbuf(m_previous); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    std::ostringstream m_swallowed;
    std::streambuf* m_previous;
};

// A fresh place (its own temporary folder) holding the old study of `structures` structures.
class OldPlace {
public:
    OldPlace(int structures, int reaches)
    {
        std::random_device rd;
        root = fs::temp_directory_path() / ("conversion_bench_" + std::to_string(rd()));
        fs::create_directories(root);
        studyFolder = root / "Muddy";
        sty = root / "Muddy.sty";
        const fs::path previous = fs::current_path();
        fs::current_path(root);
        {
            QuietConsole console;
            TimingHost quiet;
            ScopedHost scoped{quiet};
            Study engine;
            writeStudy1602(studyFolder, sty, structures, reaches);
        }
        fs::current_path(previous);
    }
    ~OldPlace()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    OldPlace(const OldPlace&) = delete;
    OldPlace& operator=(const OldPlace&) = delete;

    fs::path root, studyFolder, sty;
};

void convert1602(benchmark::State& state)
{
    const int structures = static_cast<int>(state.range(0));
    const int reaches = static_cast<int>(state.range(1));
    std::vector<std::pair<std::string, double>> stepSeconds;
    double closeSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        OldPlace place(structures, reaches);
        const fs::path previous = fs::current_path();
        fs::current_path(place.root);
        TimingHost timing;
        int rc = 0;
        {
            // The converter prints the date of the conversion and the study its closing.
            QuietConsole console;
            ScopedHost scoped{timing};
            Study study;
            setStudy(&study);
            StudyParameters& parameters = *study.mp_studyParameters;
            parameters.setWriteThrough(0);
            parameters.setFileName(StudyParameters::kTableName);
            parameters.setStudyFile(place.studyFolder.string(), place.sty.string());
            parameters.buildPath();
            state.ResumeTiming();

            UpdateStudyTo_1_7_00 converter(study);
            rc = converter.updateDb();
            const Clock::time_point converted = Clock::now();
            study.close();
            const Clock::time_point closed = Clock::now();

            state.PauseTiming();
            closeSeconds = std::chrono::duration<double>(closed - converted).count();
            timing.marks.emplace_back("Close", converted);
            stepSeconds.clear();
            for (std::size_t i = 0; i + 1 < timing.marks.size(); ++i)
                stepSeconds.emplace_back(
                    timing.marks[i].first,
                    std::chrono::duration<double>(timing.marks[i + 1].second - timing.marks[i].second).count());
            setStudy(nullptr);
        }
        fs::current_path(previous);
        if (rc != 0) {
            std::ifstream traceFile(place.studyFolder / "Zeb_TraceConversion.txt");
            std::stringstream trace;
            trace << traceFile.rdbuf();
            const std::string text = trace.str();
            state.SkipWithError(("the conversion answered " + std::to_string(rc) + "; " + timing.notices +
                                 text.substr(text.size() > 2000 ? text.size() - 2000 : 0))
                                    .c_str());
            break;
        }
        state.ResumeTiming();
    }
    for (const auto& [step, seconds] : stepSeconds) {
        std::string name = step;
        for (char& c : name)
            if (c == ' ') c = '_';
        state.counters["s_" + name] = seconds;
    }
    state.counters["s_Close"] = closeSeconds;
    state.counters["structures"] = structures;
    state.counters["reaches"] = reaches;
}

}  // namespace

// Structures by reaches: the study of two reaches at three sizes, then more reaches.
BENCHMARK(convert1602)
    ->ArgNames({"structures", "reaches"})
    ->Args({1000, 2})
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Args({10000, 50})
    ->Args({10000, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
