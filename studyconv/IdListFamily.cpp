#include "IdListFamily.h"

#include "AggDamgFuncDataMgr.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"
#include "MemoGridText.h"
#include "MemoTextConversion.h"
#include "NumberConversion.h"
#include "ProgressStatus.h"
#include "StatusCodes.h"
#include "Levee.h"
#include "LeveeData.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "Study.h"
#include "Wsp.h"
#include "WspData.h"
#include "RatingCurve.h"
#include "RatingCurveData.h"
#include "TextUtil.h"
#include "EconGlobalParameters.h"
#include "StudyParameters.h"
#include "WspProbabilities.h"
#include "FileOutStream.h"
#include "HostServices.h"
#include "UpdateStudyTo_1_7_00.h"
#include "Year.h"
#include "YearList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

using K = DbfFieldValue::MemoKind;

const IdList::OldName kIdListReachFields[] = {
    {"DR_STRM", "ID STREAM", K::kMemoText},
    {"DR_BSTATN", "STA BEGIN", K::kMemoText},
    {"DR_ESTATN", "STA END", K::kMemoText},
    {"DR_BANK", "BANK", K::kMemoText},
    {"DR_XSTATN", "STA INDEX", K::kMemoText},
    {"DR_REFFLD", "EL REF FLOOD", K::kMemoText},
};
const IdList::OldName kIdListCatFields[] = {
    {"CAT_PNDX", "CAT PRICE FACTOR", K::kMemoText},
};
const IdList::OldName kIdListOcctypeFields[] = {
    {"DF_CAT", "ID CAT", K::kMemoText},
    {"DF_SVCVRAT", "CONTENT RATIO", K::kMemoText},
    {"DF_SVOVRAT", "OTHER RATIO", K::kMemoText},
    {"DF_DIRECT", "IS_DIRECTDOLLAR", K::kMemoText},
    {"DF_S_ROWCT", "STRUC NUM ROW", K::kMemoText},
    {"DF_S_ERRTP", "STRUC ERR DIST", K::kMemoText},
    {"DF_S_DEPTH", "STRUC DEPTH", K::kMemoRawDoubles},
    {"DF_S_DMG", "STRUC DAMAGE", K::kMemoRawDoubles},
    {"DF_S_ERRLO", "STRUC ERR LO", K::kMemoRawDoubles},
    {"DF_S_ERRHI", "STRUC ERR HI", K::kMemoRawDoubles},
    {"DF_C_ROWCT", "CONTENT NUM ROW", K::kMemoText},
    {"DF_C_ERRTP", "CONTENT ERR DIST", K::kMemoText},
    {"DF_C_DEPTH", "CONT DEPTH", K::kMemoRawDoubles},
    {"DF_C_DMG", "CONT DAMAGE", K::kMemoRawDoubles},
    {"DF_C_ERRLO", "CONT ERR LO", K::kMemoRawDoubles},
    {"DF_C_ERRHI", "CONT ERR HI", K::kMemoRawDoubles},
    {"DF_O_ROWCT", "OTHER NUM ROW", K::kMemoText},
    {"DF_O_ERRTP", "OTHER ERR DIST", K::kMemoText},
    {"DF_O_DEPTH", "OTHER DEPTH", K::kMemoRawDoubles},
    {"DF_O_DMG", "OTHER DAMAGE", K::kMemoRawDoubles},
    {"DF_O_ERRLO", "OTHER ERR LO", K::kMemoRawDoubles},
    {"DF_O_ERRHI", "OTHER ERR HI", K::kMemoRawDoubles},
    {"DF_T_ROWCT", "TOTAL NUM ROW", K::kMemoText},
    {"DF_T_ERRTP", "TOTAL ERR DIST", K::kMemoText},
    {"DF_T_DEPTH", "TOTAL DEPTH", K::kMemoRawDoubles},
    {"DF_T_DMG", "TOTAL DAMAGE", K::kMemoRawDoubles},
    {"DF_T_ERRLO", "TOTAL ERR LO", K::kMemoRawDoubles},
    {"DF_T_ERRHI", "TOTAL ERR HI", K::kMemoRawDoubles},
    {"DF_FFERRTP", "FF ERR DIST", K::kMemoText},
    {"DF_FFSTDEV", "FF STD DEV", K::kMemoText},
    {"DF_FFLO", "FF ERR LO", K::kMemoText},
    {"DF_FFUP", "FF ERR UP", K::kMemoText},
    {"DF_SVERRTP", "STRUCVAL ERR DIST", K::kMemoText},
    {"DF_SVSTDEV", "STRUCVAL STD DEV", K::kMemoText},
    {"DF_SVLO", "STRUCVAL ERR LO", K::kMemoText},
    {"DF_SVUP", "STRUCVAL ERR HI", K::kMemoText},
    {"DF_CVERRTP", "CONTVAL ERR DIST", K::kMemoText},
    {"DF_CVSTDEV", "CONTVAL STD DEV", K::kMemoText},
    {"DF_CVLO", "CONTVAL ERR LO", K::kMemoText},
    {"DF_CVUP", "CONTVAL ERR HI", K::kMemoText},
    {"DF_OVERRTP", "OTHERVAL ERR DIST", K::kMemoText},
    {"DF_OVSTDEV", "OTHERVAL STD DEV", K::kMemoText},
    {"DF_OVLO", "OTHERVAL ERR LO", K::kMemoText},
    {"DF_OVUP", "OTHERVAL ERR HI", K::kMemoText},
};
const IdList::OldName kIdListStrucGroupFields[] = {
    {"ZEB_REF", "NUM REFS", K::kMemoText},
};
const IdList::OldName kIdListStructuresFields[] = {
    {"ST_YEAR", "YEAR IN PLACE", K::kMemoText},
    {"ST_DAMCAT", "DAMAGE CATEGORY ID", K::kMemoText},
    {"ST_STRM", "STREAM ID", K::kMemoText},
    {"ST_BANK", "BANK ID", K::kMemoText},
    {"ST_STATN", "STREAM STATION", K::kMemoText},
    {"ST_MODULE", "MODULE ID", K::kMemoText},
    {"ST_1F_FLAG", "FIRST FLOOR FLAG", K::kMemoText},
    {"ST_1F_STG", "FIRST FLOOR STAGE", K::kMemoText},
    {"ST_GRNDSTG", "GROUND STAGE", K::kMemoText},
    {"ST_DELTAG", "FOUNDATION HEIGHT", K::kMemoText},
    {"ST_DELTAZ", "ZERO DAMAGE DEPTH", K::kMemoText},
    {"ST_DMGFUN", "OCCUPANCY TYPE ID", K::kMemoText},
    {"ST_STRVAL", "STRUCTURE VALUE", K::kMemoText},
    {"ST_CONVAL", "CONTENT VALUE", K::kMemoText},
    {"ST_OTHVAL", "OTHER VALUE", K::kMemoText},
    {"ST_STREET", "STREET", K::kMemoText},
    {"ST_CITY", "CITY", K::kMemoText},
    {"ST_STATE", "STATE", K::kMemoText},
    {"ST_ZIP", "ZIP CODE", K::kMemoText},
    {"ST_NORTH", "NORTHING", K::kMemoText},
    {"ST_EAST", "EASTING", K::kMemoText},
    {"ST_ZONE", "ZONE", K::kMemoText},
    {"ST_NUMSTR", "NUMBER OF STRUCTURES", K::kMemoText},
    {"ST_NOTES", "NOTES", K::kMemoText},
    {"ST_IMAGE", "IMAGE FILENAME", K::kMemoText},
    {"ST_DRID", "IMPACT AREA ID USER", K::kMemoText},
    {"ST_REFFLD", "REF FLOOD STAGE", K::kMemoText},
};
const IdList::OldName kIdListWspFields[] = {
    {"ZEB_REF", "NUM REFS", K::kMemoText},
    {"WSP_TYPE", "DATA TYPE", K::kMemoText},
    {"WSP_NROWS", "NUM X-SECTIONS", K::kMemoText},
    {"WSP_NOTE", "NOTES", K::kMemoText},
    {"NU_PROFILE", "NUM PROFILES", K::kMemoText},
    {"WSP_STATN", "STATIONS", K::kMemoRawDoubles},
    {"WSP_INVERT", "INVERTS", K::kMemoRawDoubles},
    {"WSP_STAGES", "STAGES", K::kMemoRawDoubles},
    {"WSP_DISCH", "DISCHARGES", K::kMemoRawDoubles},
};
const IdList::OldName kIdListProbFuncFields[] = {
    {"ZEB_REF", "NUM REFS", K::kMemoText},
    {"FF_TYPE", "TYPE FUNC", K::kMemoText},
    {"FF_DTYPE", "TYPE DATA", K::kMemoText},
    {"FF_LOGMEAN", "MEAN LOG", K::kMemoText},
    {"FF_STDOFLM", "STD DEV", K::kMemoText},
    {"FF_SKEW", "SKEW", K::kMemoText},
    {"FF_SYSN", "YEARS EQUIV LENGTH", K::kMemoText},
    {"FF_SOFSTAT", "SOURCE ANAL MOMENTS", K::kMemoText},
    {"FF_COORD01", "Q 100YR", K::kMemoText},
    {"FF_COORD10", "Q  10YR", K::kMemoText},
    {"FF_COORD50", "Q   2YR", K::kMemoText},
    {"FF_NROWS", "GRAPH NROWS", K::kMemoText},
    {"FF_EXCEED", "GRAPH PROB", K::kMemoRawDoubles},
    {"FF_DISCH", "GRAPH QUANTILE", K::kMemoRawDoubles},
    {"FF_UNCERTY", "GRAPH UNCERT TYPE", K::kMemoText},
    {"FF_SDUCERT", "GRAPH STD DEV", K::kMemoRawDoubles},
    {"FF_LSUCERT", "GRAPH ERR LOG STDDEV", K::kMemoRawDoubles},
    {"FF_UPUCERT", "GRAPH ERR HI", K::kMemoRawDoubles},
    {"FF_LOUCERT", "GRAPH ERR LO", K::kMemoRawDoubles},
    {"FF_TR_NROW", "TRANS NROWS", K::kMemoText},
    {"FF_TR_PDF", "TRANS UNCERT TYPE", K::kMemoText},
    {"FF_TR_IN", "TRANS INFLOW", K::kMemoRawDoubles},
    {"FF_TR_OUT", "TRANS OUTFLOW", K::kMemoRawDoubles},
    {"FF_TR_LO", "TRANS ERR LO", K::kMemoRawDoubles},
    {"FF_TR_HI", "TRANS ERR HI", K::kMemoRawDoubles},
    {"FF_GRPHTAB", "GRAPH TABLE", K::kMemoText},
    {"FF_TRANSTB", "TRANS TABLE", K::kMemoText},
    {"FF_CALC_NR", "CALC NROWS", K::kMemoText},
    {"FF_CALCTAB", "CALC TABLE", K::kMemoText},
};
const IdList::OldName kIdListRateCurveFields[] = {
    {"ZEB_REF", "NUM REFS", K::kMemoText},
    {"RC_NROWS", "NUM ROWS", K::kMemoText},
    {"RC_STAGE", "STAGE", K::kMemoRawDoubles},
    {"RC_DISCH", "FLOW", K::kMemoRawDoubles},
    {"RC_OTYPE", "UNCERT TYPE", K::kMemoText},
    {"RC_USE_GL", "USE GLOBAL", K::kMemoText},
    {"RC_BSTAGE", "STAGE ERR GLOBAL", K::kMemoText},
    {"RC_GL_LO", "ERR LO GLOBAL", K::kMemoText},
    {"RC_GL_HI", "ERR HI GLOBAL", K::kMemoText},
    {"RC_ERRLO", "ERR LO BY ORD", K::kMemoRawDoubles},
    {"RC_ERRHI", "ERR HI BY ORD", K::kMemoRawDoubles},
};
const IdList::OldName kIdListLeveeFields[] = {
    {"ZEB_REF", "NUM REFS", K::kMemoText},
    {"L_TOP", "ELEV TOP OF LEVEE", K::kMemoText},
    {"L_NFROWS", "GEOTECH NROWS", K::kMemoText},
    {"L_FPROB", "GEOTECH PROB FAIL", K::kMemoRawDoubles},
    {"L_FSTG", "GEOTECH ELEV", K::kMemoRawDoubles},
    {"L_NROWS", "INTEXT NROWS", K::kMemoText},
    {"L_EXT", "INTEXT EL EXT", K::kMemoRawDoubles},
    {"L_INT", "INTEXT EL INT", K::kMemoRawDoubles},
    {"L_WAVE1NR", "WAVEHT NROWS", K::kMemoText},
    {"L_WAVEERR", "WAVEHT ERROR TYPE", K::kMemoText},
    {"L_STILL", "WAVEHT EL STILLWATER", K::kMemoRawDoubles},
    {"L_WVHEIGHT", "WAVEHT HEIGHT WAVE", K::kMemoRawDoubles},
    {"L_WVERRLO", "WAVEHT ERR LO SD", K::kMemoRawDoubles},
    {"L_WVERRHI", "WAVEHT ERR HI", K::kMemoRawDoubles},
    {"L_WAVE2NR", "WSHAPE NROWS", K::kMemoText},
    {"L_SHAPE", "WSHAPE SHAPE FACTOR", K::kMemoRawDoubles},
    {"L_OVERFACT", "WSHAPE OVERTOP FACT", K::kMemoRawDoubles},
    {"L_WAVE3NR", "WINTEXT NROWS", K::kMemoText},
    {"L_OVERHT", "WINTEXT DEPTH OVER", K::kMemoRawDoubles},
    {"L_INTSTG", "WINTEXT EL INT", K::kMemoRawDoubles},
};
const IdList::OldName kIdListAgDamgFields[] = {
    {"ZEB_REF", "NUM REFS", K::kMemoText},
    {"DF_S_ROWCT", "STRUC NUM ROWS", K::kMemoText},
    {"DF_S_ERRTP", "STRUC UNCERT TYPE", K::kMemoText},
    {"DF_S_DEPTH", "STRUC DEPTH", K::kMemoRawDoubles},
    {"DF_S_DMG", "STRUC DAMAGE", K::kMemoRawDoubles},
    {"DF_S_ERRLO", "STRUC ERR LO", K::kMemoRawDoubles},
    {"DF_S_ERRHI", "STRUC ERR HI", K::kMemoRawDoubles},
    {"DF_C_ROWCT", "CONT NUM ROWS", K::kMemoText},
    {"DF_C_ERRTP", "CONT UNCERT TYPE", K::kMemoText},
    {"DF_C_DEPTH", "CONT DEPTH", K::kMemoRawDoubles},
    {"DF_C_DMG", "CONT DAMAGE", K::kMemoRawDoubles},
    {"DF_C_ERRLO", "CONT ERR LO", K::kMemoRawDoubles},
    {"DF_C_ERRHI", "CONT ERR HI", K::kMemoRawDoubles},
    {"DF_O_ROWCT", "OTHER NUM ROWS", K::kMemoText},
    {"DF_O_ERRTP", "OTHER UNCERT TYPE", K::kMemoText},
    {"DF_O_DEPTH", "OTHER DEPTH", K::kMemoRawDoubles},
    {"DF_O_DMG", "OTHER DAMAGE", K::kMemoRawDoubles},
    {"DF_O_ERRLO", "OTHER ERR LO", K::kMemoRawDoubles},
    {"DF_O_ERRHI", "OTHER ERR HI", K::kMemoRawDoubles},
    {"DF_T_ROWCT", "TOTAL NUM ROWS", K::kMemoText},
    {"DF_T_ERRTP", "TOTAL UNCERT TYPE", K::kMemoText},
    {"DF_T_DEPTH", "TOTAL DEPTH", K::kMemoRawDoubles},
    {"DF_T_DMG", "TOTAL DAMAGE", K::kMemoRawDoubles},
    {"DF_T_ERRLO", "TOTAL ERR LO", K::kMemoRawDoubles},
    {"DF_T_ERRHI", "TOTAL ERR HI", K::kMemoRawDoubles},
};
const IdList::OldName kIdListEadFields[] = {
    {"ZEB_REF", "NUM REFS", K::kMemoText},
    {"DATE", "DATE", K::kMemoText},
    {"VALIDITY", "VALIDITY", K::kMemoText},
    {"IUNC", "USE UNCERTAINTY", K::kMemoText},
    {"PTARG", "TARGET PROBABILITY", K::kMemoText},
    {"FDMTRG", "TARGET DAMAGE FRACT", K::kMemoText},
    {"NYEARS", "EQUIVALENT REC LEN", K::kMemoText},
    {"DRATE", "DISCOUNT RATE", K::kMemoText},
    {"ISTICS", "STATS INTERVAL", K::kMemoText},
    {"NSTICS", "STATS NUM INTERVALS", K::kMemoText},
    {"DMEAN", "STATS EAD MEAN", K::kMemoRawSingles},
    {"DSDEV", "STATS EAD STD DEV", K::kMemoRawSingles},
    {"DSKEW", "STATS EAD SKEW", K::kMemoRawSingles},
    {"NCALC", "CALC EAD NUM ORD", K::kMemoText},
    {"PCALC", "CALC EAD PROBABILITY", K::kMemoRawSingles},
    {"CEAD", "CALC EAD CUM EAD", K::kMemoRawSingles},
    {"NTABLE", "LOC GUI PROB IN CALC", K::kMemoRawInts},
    {"NFR", "AVG FUNC NUM ORD", K::kMemoText},
    {"PROB", "AVG FUNC PROBABILITY", K::kMemoRawSingles},
    {"QPROB", "AVG FUNC FLOW", K::kMemoRawSingles},
    {"QTPROB", "AVG FUNC FLOW REG", K::kMemoRawSingles},
    {"STPROB", "AVG FUNC STAGE", K::kMemoRawSingles},
    {"DPROB", "AVG FUNC DAMAGE", K::kMemoRawSingles},
    {"STARG", "TARGET STAGE", K::kMemoText},
    {"PARGMN", "TARGET AEP MEAN", K::kMemoText},
    {"PARGMD", "TARGET AEP MEDIAN", K::kMemoText},
    {"NEVENT", "PP EVENT NUM EVENTS", K::kMemoText},
    {"PEVENT", "PP EVENT PROBABILITY", K::kMemoRawSingles},
    {"TARGEV", "PP EVENT PROB TARGNE", K::kMemoRawSingles},
    {"NEVSTP", "PP CONDNE NUM STAGES", K::kMemoText},
    {"SEVENT", "PP CONDNE STAGES", K::kMemoRawSingles},
    {"NRISK", "LT RISK NUM PERIODS", K::kMemoText},
    {"TARGYR", "LT RISK YEARS", K::kMemoRawSingles},
    {"TARGRK", "LT RISK PROB EXCEED", K::kMemoRawSingles},
    {"NCAT", "NUM CATEGORIES", K::kMemoText},
    {"EAD", "EAD BY CAT & TOTAL", K::kMemoRawSingles},
    {"NETBL", "EAD DISTRIB NUM PTS", K::kMemoText},
    {"CTEAD", "EAD DISTRIB EAD CUM", K::kMemoRawSingles},
};
const IdList::OldName kIdListWspProbFields[] = {
    {"ZEB_REF", "ZEB_REF", K::kMemoText},
};
const IdList::OldName kIdListStudyFields[] = {
    {"STY_NAME", "STUDY NAME", K::kMemoText},
    {"STY_DESC", "STUDY DESCRIPTION", K::kMemoText},
    {"STY_NOTES", "STUDY NOTES", K::kMemoText},
    {"STY_SUNITS", "SYSTEM UNITS", K::kMemoText},
    {"STY_MUNITS", "MONETARY UNITS", K::kMemoText},
    {"STY_PLIFE", "PROJECT LIFE", K::kMemoText},
    {"STY_DRATE", "DISCOUNT RATE", K::kMemoText},
    {"STY_PYEAR", "PRICE YEAR", K::kMemoText},
    {"STY_PNDX", "PRICE INDEX", K::kMemoText},
    {"STY_BPYEAR", "PRICE YEAR BASE", K::kMemoText},
    {"STY_BPNDX", "PRICE INDEX BASE", K::kMemoText},
    {"STY_NEXTID", "NO EQUIVALENT IN NEW", K::kMemoText},
};
const IdList::OldName kIdListEconParmFields[] = {
    {"NU_SIM", "ECON SD NUM SIM", K::kMemoText},
    {"MIN_INT", "MIN SD ORDS", K::kMemoText},
    {"MAX_INT", "MAX SD ORDS", K::kMemoText},
    {"TRACE_LEV", "ECON TRACE LEVEL", K::kMemoText},
    {"DETAILS", "ECON STRUC DETAILS", K::kMemoText},
    {"TRACE", "ECON TRACE S-$", K::kMemoText},
    {"STD_TRACE", "ECON TRACE STD-DEV", K::kMemoText},
    {"APP_DETAIL", "APPEND STRUC DETAIL", K::kMemoText},
    {"SEPARATORS", "ECON SEPARATORS", K::kMemoText},
};

const IdList::OldName kStructureTags[] = {
    {"STR_STATN", "IDSTRM STASTRU", 0},
    {"STR_ALPHA", "IDSTRM NAMESTRU", 0},
    {"CAT_ALPHA", "IDCAT NAMESTRU", 0},
};
const IdList::OldName kReachTags[] = {
    {"NUM_TAG", "NAME NUM", 0},
    {"STRCH_TAG", "STREAM REACH", 0},
    {"STATION_TAG", "STREAM STATION", 0},
};

template <std::size_t N>
std::vector<IdList::OldName> listOf(const IdList::OldName (&entries)[N])
{
    return std::vector<IdList::OldName>(std::begin(entries), std::end(entries));
}

// A blank object of the table's kind, written into the new record's field values by the table's
// manager (nothing without one).
template <class Manager, class Object>
void writeBlankObject(DbfFileManager* target)
{
    if (Manager* manager = dynamic_cast<Manager*>(target)) {
        Object blank;
        blank.clear();
        // A blank object only clears the common fields; its validation has nothing to tell here.
        static_cast<void>(manager->objectToRecord(blank));
    }
}

// A file of the folder whose name equals the given one without regard to case.
std::filesystem::path findWithoutCase(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::is_regular_file(exact, ec))
        return exact;
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (lower(entry.path().filename().string()) == wanted)
            return entry.path();
    return {};
}

// The first n doubles of a raw memo of the current record: 0, or 71 when it holds fewer.
int rawDoubles(FIELD4* field, int n, std::vector<double>& values)
{
    values.clear();
    if (n <= 0)
        return 0;
    // The length first: a row count far beyond the memo allocates nothing.
    if (field == nullptr || f4memoLen(field) / sizeof(double) < static_cast<std::size_t>(n))
        return kStatusCopyTooLong;
    values.resize(static_cast<std::size_t>(n));
    std::memcpy(values.data(), f4memoPtr(field), static_cast<std::size_t>(n) * sizeof(double));
    return 0;
}

// The fields of the current old record by name: a field the table lacks reads as the given
// missing number, an empty text, or the unset value.
struct OldRecord {
    DATA4* table;
    double unset = DbfFieldValue::kUnsetValue;
    FIELD4* handle(const std::string& name) const { return d4field(table, name.c_str()); }
    int longOf(const std::string& name, int missing = 0) const
    {
        FIELD4* f = handle(name);
        return f != nullptr ? static_cast<int>(f4long(f)) : missing;
    }
    double doubleOf(const std::string& name) const
    {
        FIELD4* f = handle(name);
        return f != nullptr ? f4double(f) : unset;
    }
    std::string textOf(const std::string& name) const
    {
        FIELD4* f = handle(name);
        if (f == nullptr)
            return std::string();
        const char* text = f4type(f) == 'M' ? f4memoStr(f) : f4str(f);
        return trimmedTrailingBlanks(text != nullptr ? text : "");
    }
};

// The object read takes its old id, name and description: the old id (missing when the table has none).
template <class T>
int takeOldNames(T& object, const OldRecord& old, int missing = 0)
{
    const int oldId = old.longOf("ZB_ID", missing);
    object.setId(oldId);
    // The old fields are no wider than the object's texts: the setters take them whole.
    static_cast<void>(object.setName(old.textOf("ZB_NAME")));
    static_cast<void>(object.setDescription(old.textOf("ZB_DESC")));
    return oldId;
}

// The object read takes the new id drawn for it, as its sort order too.
template <class T>
void giveNewId(T& object, int newId)
{
    object.setId(newId);
    object.setSortOrder(newId);
}

// The standard columns of a converted function record, over what the object writer put there:
// its new id as sort order, class 1, not new, not out of date, the meta-data text "Meta Data",
// and the validity the object was read with (the writer's own check would otherwise decide it).
void fillConvertedFunctionColumns(DbfFileZbDataManager& target, const ZbObjectData& object, int validity)
{
    auto field = [&target](const char* description) { return target.getField(target.findFieldByDescription(description)); };
    if (DbfFieldValue* f = field("SORT"))
        f->setInt(object.getId());
    if (DbfFieldValue* f = field("CLASS"))
        f->setInt(1);
    if (DbfFieldValue* f = field("NEW"))
        f->setInt(0);
    if (DbfFieldValue* f = field("VALIDITY"))
        f->setInt(validity);
    if (DbfFieldValue* f = field("OUT OF DATE"))
        f->setInt(0);
    if (DbfFieldValue* f = field("META DATA"))
        f->setText("Meta Data");
}

// Writes the object into a new record of a manager of the given kind: its status, or the file
// error for a missing manager or object.
template <class Manager, class T>
int writeAsRecord(DbfFileZbDataManager* target, T* object)
{
    Manager* manager = dynamic_cast<Manager*>(target);
    if (manager == nullptr || object == nullptr)
        return kStatusFileError;
    const int validity = object->getValidity();
    // The object's validation only sets its validity flag here; the record is written with it.
    static_cast<void>(manager->objectToRecord(*object));
    fillConvertedFunctionColumns(*manager, *object, validity);
    return manager->writeRecord(1);
}

// "Kind \"name\" (old id N)" of an object read, or the kind alone without one.
template <class T>
std::string objectLabelOf(const char* kind, T* object, int oldId)
{
    if (object == nullptr)
        return kind;
    return std::string(kind) + " \"" + object->getTrimmedName() + "\" (old id " + std::to_string(oldId) + ")";
}

// While it lives, the notices of the study objects' set-up (an unavailable error type, an
// invalid profile type) are not shown: the conversion carries what the old record holds and
// traces what it leaves out. Every other service goes to the host in place.
class ConversionNoticesDropped : public HostServices {
public:
    ConversionNoticesDropped() : m_inner(host()), m_scope(*this) {}
    void showNotice(std::string_view) override {}
    void showNoticeOverMain(std::string_view) override {}
    int showCaution(std::string_view text) override { return m_inner.showCaution(text); }
    void conversionStatusMessage(std::string_view text) override { m_inner.conversionStatusMessage(text); }
    void conversionStatusPercent(float percent) override { m_inner.conversionStatusPercent(percent); }
    void conversionStatusPercentInt(int percent) override { m_inner.conversionStatusPercentInt(percent); }
    void progressLine(std::string_view text) override { m_inner.progressLine(text); }
    int importStatusAppend(std::string_view text) override { return m_inner.importStatusAppend(text); }
    int exportStatusAppend(std::string_view text) override { return m_inner.exportStatusAppend(text); }
    bool cancelRequested() override { return m_inner.cancelRequested(); }

private:
    HostServices& m_inner;
    ScopedHost m_scope;
};

// "Kind \"name\" (old id N)" of the old record being carried by the base record loop.
std::string oldRecordLabel(const char* kind, IdList& list, const std::string& name)
{
    const DbfFieldValue* id = list.getField(list.findOldFieldByDescription("ID"));
    const int oldId = id != nullptr ? id->getInt() : -1;
    return std::string(kind) + " \"" + name + "\" (old id " + std::to_string(oldId) + ")";
}

// The first n doubles of the old raw array of that field index in the current old record: 0;
// -1 when the table lacks the field; 71 when its memo holds fewer (nothing is read beyond it).
int oldArray(IdList& list, int fieldIndex, int n, std::vector<double>& values)
{
    DbfFieldValue* field = list.getField(fieldIndex);
    if (fieldIndex < 0 || field == nullptr || field->getHandle() == nullptr) {
        values.clear();
        return -1;
    }
    return rawDoubles(field->getHandle(), n, values);
}

// The old field's name as the trace shows it.
std::string oldFieldName(IdList& list, int fieldIndex)
{
    const DbfFieldValue* field = list.getField(fieldIndex);
    return field != nullptr ? trimmedTrailingBlanks(field->getName()) : std::string();
}

// The trace line of an old array shorter than its count requires.
void traceShortArray(FileOutStream& log, const std::string& label, const std::string& field, long count,
                     const std::string& consequence)
{
    log.writeLine(label + ": " + field + " holds fewer than " + std::to_string(count) + " values; " + consequence);
}

}  // namespace

// ---- Years ------------------------------------------------------------------------------------

std::vector<int> IdListYear::readYears(const std::string& text)
{
    std::vector<int> years;
    std::size_t p = 0;
    for (int value = 0; value < kMaxYears; ++value) {
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        if (p >= text.size())
            break;
        // At most five characters: an optional sign and digits.
        std::size_t q = p;
        std::string number;
        if (text[q] == '+' || text[q] == '-')
            number += text[q++];
        while (q < text.size() && q - p < 5 && std::isdigit(static_cast<unsigned char>(text[q])))
            number += text[q++];
        if (number.empty() || number == "+" || number == "-")
            break;  // no number: reading stops as the old version's did
        p = q;
        const int year = std::stoi(number);
        if (year >= kFirstYear && year <= kLastYear)
            years.push_back(year);
    }
    if (years.size() > 1 && years[0] == years[1])
        years.resize(1);
    return years;
}

void IdListYear::transferRecordsZbData(FileOutStream& log)
{
    m_written = 0;
    m_ids.allocate(kInitialIds);
    YearList* years = dynamic_cast<YearList*>(getTarget());
    const std::filesystem::path path = getPath();
    const std::filesystem::path file = findWithoutCase(path.parent_path(), path.filename().string());
    std::string text;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        log.writeLine("The year file " + path.string() + " could not be opened: no analysis years are converted.");
    }
    if (years == nullptr)
        return;
    int position = 0;
    for (int number : readYears(text)) {
        Year year;
        noteRefused(year.setYear(number));
        if (years->append(year) == 0) {
            ++m_written;
            m_ids.setOldId(position, number);
            m_ids.setNewId(position, year.getId());
            ++position;
            log.writeLine("Analysis year " + std::to_string(number) + " has the id " + std::to_string(year.getId()));
        } else {
            log.writeLine("Analysis year " + std::to_string(number) + " could not be written.");
        }
    }
}

// ---- Reaches ---------------------------------------------------------------------------------

std::vector<IdList::OldName> IdListReach::ownOldFields() const { return listOf(kIdListReachFields); }
std::vector<IdList::OldName> IdListReach::ownOldTags() const { return listOf(kReachTags); }

void IdListReach::bindOldFields(FileOutStream& /*log*/) { m_oldStreamField = findFieldByDescription("ID STREAM"); }

void IdListReach::clearNewRecord(FileOutStream& log)
{
    DamageReachList* reaches = dynamic_cast<DamageReachList*>(getTarget());
    if (reaches == nullptr) {
        IdList::clearNewRecord(log);
        return;
    }
    DamageReach blank;
    blank.clear();
    // A blank object only clears the common fields; its validation has nothing to tell here.
    static_cast<void>(reaches->reachToRecord(blank));
}

void IdListReach::completeNewRecord(FileOutStream& log)
{
    if (m_oldStreamField < 0 || getTarget() == nullptr)
        return;
    DbfFieldValue* newStream = getTarget()->getField(getTarget()->findFieldByDescription("ID STREAM"));
    const DbfFieldValue* oldStream = getField(m_oldStreamField);
    if (newStream == nullptr || oldStream == nullptr)
        return;
    const int oldId = oldStream->getInt();
    const int newId = mp_converter != nullptr ? mp_converter->newStreamId(oldId) : -1;
    if (newId < 0)
        log.writeLine("The stream id " + std::to_string(oldId) + " of the reach \"" + m_recordName +
                      "\" has no new id.");
    newStream->setInt(newId);
}

// ---- Damage categories ----------------------------------------------------------------------

std::vector<IdList::OldName> IdListCat::ownOldFields() const { return listOf(kIdListCatFields); }

void IdListCat::clearNewRecord(FileOutStream& /*log*/)
{
    DbfFileZbDataManager* target = getTarget();
    if (target == nullptr)
        return;
    DamageCategory blank;
    noteRefused(blank.setPriceFactor(DbfFieldValue::kUnsetValue));
    // A blank object only clears the common fields; its validation has nothing to tell here.
    static_cast<void>(target->objectToRecord(blank));
    if (DbfFieldValue* price = target->getField(target->findFieldByDescription("CAT PRICE FACTOR")))
        price->setDouble(DbfFieldValue::kUnsetValue);
}

// ---- Occupancy types ------------------------------------------------------------------------

std::vector<IdList::OldName> IdListOcctype::ownOldFields() const { return listOf(kIdListOcctypeFields); }

void IdListOcctype::bindOldFields(FileOutStream& /*log*/)
{
    static const char* const kNames[4][6] = {
        {"STRUC NUM ROW", "STRUC ERR DIST", "STRUC DEPTH", "STRUC DAMAGE", "STRUC ERR LO", "STRUC ERR HI"},
        {"CONTENT NUM ROW", "CONTENT ERR DIST", "CONT DEPTH", "CONT DAMAGE", "CONT ERR LO", "CONT ERR HI"},
        {"OTHER NUM ROW", "OTHER ERR DIST", "OTHER DEPTH", "OTHER DAMAGE", "OTHER ERR LO", "OTHER ERR HI"},
        {"TOTAL NUM ROW", "TOTAL ERR DIST", "TOTAL DEPTH", "TOTAL DAMAGE", "TOTAL ERR LO", "TOTAL ERR HI"},
    };
    m_oldCategoryField = findFieldByDescription("ID CAT");
    for (int t = 0; t < 4; ++t)
        for (int f = 0; f < 6; ++f)
            m_tableFields[t][f] = findFieldByDescription(kNames[t][f]);
    sizeOldMemoFields();
}

void IdListOcctype::sizeOldMemoFields()
{
    for (int t = 0; t < 4; ++t) {
        if (m_tableFields[t][0] < 0)
            continue;
        for (int f = 2; f < 6; ++f)
            if (m_tableFields[t][f] >= 0)
                sizeMemoTable(m_tableFields[t][0], m_tableFields[t][f], 1);
    }
}

IdListOcctype::IdListOcctype(const UpdateStudyTo_1_7_00* converter)
    : mp_converter(converter), mp_function(std::make_unique<DamageFunction>())
{
}

IdListOcctype::~IdListOcctype() = default;

void IdListOcctype::clearNewRecord(FileOutStream& /*log*/) { writeBlankObject<DamageFunctionList, DamageFunction>(getTarget()); }

void IdListOcctype::completeNewRecord(FileOutStream& log)
{
    ConversionNoticesDropped quiet;
    DamageFunctionList* types = dynamic_cast<DamageFunctionList*>(getTarget());
    if (types == nullptr)
        return;
    DamageFunction& function = *mp_function;
    function = DamageFunction();
    function.clear();
    // The record buffer was just filled from the old record; what the type does not take keeps
    // the type's own.
    static_cast<void>(types->recordToObject(function));
    const std::string label = oldRecordLabel("Occupancy type", *this, m_recordName);

    // The damage category under its new id.
    if (const DbfFieldValue* oldCategory = getField(m_oldCategoryField); m_oldCategoryField >= 0 && oldCategory) {
        const int oldId = oldCategory->getInt();
        const int newId = mp_converter != nullptr ? mp_converter->newCategoryId(oldId) : -1;
        if (newId < 0)
            log.writeLine("The damage category id " + std::to_string(oldId) + " of the occupancy type \"" +
                          m_recordName + "\" has no new id.");
        function.setCategoryId(newId);
    } else {
        function.setCategoryId(-1);
    }

    // The old structure, content, other and total tables; the car table stays empty.
    static const int kComponents[4] = {DamageFunctionBase::kStructure, DamageFunctionBase::kContent,
                                       DamageFunctionBase::kOther, DamageFunctionBase::kTotal};
    static const char* const kTableNames[4] = {"structure", "content", "other", "total"};
    for (int t = 0; t < 4; ++t) {
        UncertainPairedData& table = *function.getComponentTable(kComponents[t]);
        const int* fields = m_tableFields[t];
        const DbfFieldValue* rowCount = getField(fields[0]);
        const int rows = fields[0] >= 0 && rowCount != nullptr ? rowCount->getInt() : 0;
        if (rows < 1) {
            // Empty, keeping the error type read (uniform, not available, becomes none).
            const int type = table.getErrorType();
            noteRefused(table.allocate(0, type >= 0 && type <= 3 ? type : (type == 4 ? 0 : 1)));
            continue;
        }
        const DbfFieldValue* errorField = getField(fields[1]);
        int errorType = fields[1] >= 0 && errorField != nullptr ? errorField->getInt() : 0;
        if (errorType < 0 || errorType > 3) {
            // The uniform distribution (4) is not available, and other values name no distribution:
            // the table is carried without uncertainty rather than with a type the model refuses.
            log.writeLine(label + ": the error type " + std::to_string(errorType) + " of its " + kTableNames[t] +
                          " table is not available; the table is carried without uncertainty.");
            errorType = 0;
        }
        std::vector<double> depth, damage, low, high;
        const int depthRc = oldArray(*this, fields[2], rows, depth);
        const int damageRc = oldArray(*this, fields[3], rows, damage);
        if (depthRc < 0 || damageRc < 0) {
            // Without both arrays the table has no rows.
            noteRefused(table.allocate(0, errorType));
            continue;
        }
        // The arrays the error type needs; a missing error array gives unset errors.
        int lowRc = -1, highRc = -1;
        if (errorType >= 1 && errorType <= 3)
            lowRc = oldArray(*this, fields[4], rows, low);
        if (errorType == 3)
            highRc = oldArray(*this, fields[5], rows, high);
        const std::pair<int, int> checks[] = {{depthRc, fields[2]}, {damageRc, fields[3]}, {lowRc, fields[4]},
                                              {highRc, fields[5]}};
        bool shortArray = false;
        for (const auto& [rc, field] : checks) {
            if (rc > 0) {
                traceShortArray(log, label, oldFieldName(*this, field), rows,
                                std::string("its ") + kTableNames[t] + " table is left empty.");
                shortArray = true;
                break;
            }
        }
        if (shortArray) {
            noteRefused(table.allocate(0, errorType));
            continue;
        }
        noteRefused(table.allocate(rows, errorType));
        table.setXValues(depth.data());
        table.setYValues(damage.data());
        const double* lows = lowRc == 0 ? low.data() : nullptr;
        switch (errorType) {
        case 1:
            if (fields[4] >= 0) {
                table.setNormalStdDevs(lows);
                table.setTriangularLows(nullptr);
            }
            break;
        case 2:
            if (fields[4] >= 0) {
                table.setLogNormalStdDevs(lows);
                table.setTriangularLows(nullptr);
            }
            break;
        case 3:
            if (fields[4] >= 0 && fields[5] >= 0) {
                table.setTriangularLows(lows);
                table.setTriangularHighs(highRc == 0 ? high.data() : nullptr);
            }
            break;
        default:
            break;
        }
    }
    noteRefused(function.setComponentTable(DamageFunctionBase::kCar, UncertainPairedData()));
    noteRefused(function.getComponentTable(DamageFunctionBase::kCar)->allocate(0, 0));
    // The occupancy-type table of this version stores no total table (its fourth table is the
    // car table): an old total table stays in the backup of the old study only.
    if (const UncertainPairedData* total = function.getComponentTable(DamageFunctionBase::kTotal);
        total != nullptr && total->getNumRows() > 0)
        log.writeLine(label + ": its total table is not carried (occupancy types keep structure, content, other "
                              "and car tables); the old study in the backup folder keeps it.");
    // The type's validation only sets its validity flag; the record is written with it.
    static_cast<void>(types->objectToRecord(function));
}

// ---- Structure modules, profiles, levees ------------------------------------------------------

std::vector<IdList::OldName> IdListStrucGroup::ownOldFields() const { return listOf(kIdListStrucGroupFields); }

void IdListStrucGroup::clearNewRecord(FileOutStream& /*log*/)
{
    DbfFileZbDataLookManager* modules = dynamic_cast<DbfFileZbDataLookManager*>(getTarget());
    if (modules == nullptr)
        return;
    StructureModule blank;
    blank.clear();
    blank.clearLookupIds();
    blank.validateFields();
    // A blank object only clears the common fields; its validation has nothing to tell here.
    static_cast<void>(modules->lookObjectToRecord(blank));
}

std::vector<IdList::OldName> IdListWsp::ownOldFields() const { return listOf(kIdListWspFields); }

void IdListWsp::bindOldFields(FileOutStream& /*log*/)
{
    m_sections = findFieldByDescription("NUM X-SECTIONS");
    m_profiles = findFieldByDescription("NUM PROFILES");
    m_stations = findFieldByDescription("STATIONS");
    m_inverts = findFieldByDescription("INVERTS");
    m_stages = findFieldByDescription("STAGES");
    m_discharges = findFieldByDescription("DISCHARGES");
}

void IdListWsp::sizeOldMemoFields()
{
    if (m_sections < 0)
        return;
    const DbfFieldValue* profiles = getField(m_profiles);
    const int columns = profiles != nullptr ? profiles->getInt() : 8;
    if (m_stations >= 0) sizeMemoTable(m_sections, m_stations, 1);
    if (m_inverts >= 0) sizeMemoTable(m_sections, m_inverts, 1);
    if (m_stages >= 0) sizeMemoTable(m_sections, m_stages, columns);
    if (m_discharges >= 0) sizeMemoTable(m_sections, m_discharges, columns);
}

void IdListWsp::clearNewRecord(FileOutStream& /*log*/) { writeBlankObject<WspData, Wsp>(getTarget()); }

void IdListWsp::completeNewRecord(FileOutStream& log)
{
    ConversionNoticesDropped quiet;
    WspData* sets = dynamic_cast<WspData*>(getTarget());
    if (sets == nullptr)
        return;
    // The profile count: the old one, or the eight profiles of tables older than that field.
    const DbfFieldValue* oldProfiles = getField(m_profiles);
    const int profiles = m_profiles >= 0 && oldProfiles != nullptr ? std::max(oldProfiles->getInt(), 0) : 8;
    if (DbfFieldValue* f = sets->getField(sets->findFieldByDescription("NUM PROFILES")))
        f->setInt(profiles);

    // The study's profile probabilities, converted before the profiles.
    if (DbfFieldValue* f = sets->getField(sets->findFieldByDescription("PROBABILITIES"))) {
        Study* study = getStudy();
        WspProbabilities* probabilities = study != nullptr ? study->mp_wspProbabilities.get() : nullptr;
        int count = 0;
        const double* values = nullptr;
        if (probabilities != nullptr) {
            if (probabilities->getCount() < 1 && probabilities->isOpen() && probabilities->readTable() != 0)
                log.writeLine("The study's profile probabilities could not be read.");
            values = probabilities->getProbabilities(count);
        }
        if (values != nullptr && count > 0)
            f->setGridByRows(values, count, 1);
        else
            f->setGridByRows(nullptr, 0, 0);
    }

    // The old arrays are looked at before the set is read: a set whose arrays hold fewer values
    // than its counts keeps no cross-sections (and nothing is made room for).
    DbfFieldValue* sectionsField = sets->getField(sets->findFieldByDescription("NUM X-SECTIONS"));
    int sections = sectionsField != nullptr ? std::max(sectionsField->getInt(), 0) : 0;
    DbfFieldValue* typeField = sets->getField(sets->findFieldByDescription("DATA TYPE"));
    const int oldType = typeField != nullptr ? typeField->getInt() : 0;
    const bool discharge = typeField != nullptr && oldType == 1;
    std::vector<double> stations, inverts, stages, discharges;
    int stationRc = -1, invertRc = -1, stageRc = -1, dischargeRc = -1;
    if (sections > 0 && profiles > 0) {
        const long cells = static_cast<long>(sections) * profiles;
        const int cellCount = cells <= std::numeric_limits<int>::max() ? static_cast<int>(cells) : -1;
        stationRc = oldArray(*this, m_stations, sections, stations);
        invertRc = oldArray(*this, m_inverts, sections, inverts);
        stageRc = cellCount > 0 ? oldArray(*this, m_stages, cellCount, stages) : kStatusCopyTooLong;
        if (discharge)
            dischargeRc = cellCount > 0 ? oldArray(*this, m_discharges, cellCount, discharges) : kStatusCopyTooLong;
        const std::pair<int, int> checks[] = {{stationRc, m_stations}, {invertRc, m_inverts}, {stageRc, m_stages},
                                              {dischargeRc, m_discharges}};
        for (const auto& [rc, field] : checks) {
            if (rc > 0) {
                const long count = field == m_stations || field == m_inverts ? sections : cells;
                traceShortArray(log, oldRecordLabel("Water surface profile", *this, m_recordName),
                                oldFieldName(*this, field), count, "its cross-sections are left out.");
                sections = 0;
                break;
            }
        }
    }
    if (sectionsField != nullptr)
        sectionsField->setInt(sections);

    Wsp set;
    // The record buffer was just filled from the old record; what the set does not take keeps
    // the set's own.
    static_cast<void>(sets->recordToObject(set));
    if (set.getNumProfiles() < 0)
        set.setNumProfiles(0);
    if (sections > 0 && profiles > 0) {
        if (stationRc == 0)
            noteRefused(set.setStations(sections, stations.data()));
        if (invertRc == 0)
            noteRefused(set.setInverts(sections, inverts.data()));
        // The profile values of each cross-section together, cross-section after cross-section.
        if (stageRc == 0)
            noteRefused(set.setStages(sections, profiles, stages.data()));
        if (dischargeRc == 0)
            noteRefused(set.setDischarges(sections, profiles, discharges.data()));
    }
    // The set's validation only sets its validity flag; the record is written with it.
    static_cast<void>(sets->objectToRecord(set));
    // A set that took no type of its own (its cross-sections left out, or a type the model does
    // not know) keeps the stored one.
    if (set.getDataType() < 0 && typeField != nullptr)
        typeField->setInt(oldType);
}

std::vector<IdList::OldName> IdListLevee::ownOldFields() const { return listOf(kIdListLeveeFields); }

void IdListLevee::bindOldFields(FileOutStream& /*log*/)
{
    static const char* const kNames[20] = {
        "GEOTECH NROWS", "GEOTECH PROB FAIL", "GEOTECH ELEV", "INTEXT NROWS", "INTEXT EL EXT",
        "INTEXT EL INT", "WAVEHT NROWS", "WAVEHT ERROR TYPE", "WAVEHT EL STILLWATER", "WAVEHT HEIGHT WAVE",
        "WAVEHT ERR STD DEV", "WAVEHT ERR L STD DEV", "WAVEHT ERR LO SD", "WAVEHT ERR HI", "WSHAPE NROWS",
        "WSHAPE SHAPE FACTOR", "WSHAPE OVERTOP FACT", "WINTEXT NROWS", "WINTEXT DEPTH OVER", "WINTEXT EL INT",
    };
    for (int i = 0; i < 20; ++i)
        m_fields[i] = findFieldByDescription(kNames[i]);
    // Sized once from the values held now; the wave tables are not carried into the new layout.
    sizeOldMemoFields();
    sizeTable(m_fields[6], {7, 8, 9, 10, 11, 12, 13});
    sizeTable(m_fields[14], {15, 16});
    sizeTable(m_fields[17], {18, 19});
}

void IdListLevee::sizeTable(int rowsField, std::initializer_list<int> arrays)
{
    if (rowsField < 0)
        return;
    for (int a : arrays)
        if (m_fields[a] >= 0)
            sizeMemoTable(rowsField, m_fields[a], 1);
}

void IdListLevee::sizeOldMemoFields()
{
    sizeTable(m_fields[0], {1, 2});
    sizeTable(m_fields[3], {4, 5});
}

void IdListLevee::clearNewRecord(FileOutStream& /*log*/) { writeBlankObject<LeveeData, Levee>(getTarget()); }

void IdListLevee::completeNewRecord(FileOutStream& log)
{
    ConversionNoticesDropped quiet;
    LeveeData* levees = dynamic_cast<LeveeData*>(getTarget());
    if (levees == nullptr)
        return;
    Levee levee;
    // The record buffer was just filled from the old record; what the levee does not take keeps
    // the levee's own.
    static_cast<void>(levees->recordToObject(levee));
    const std::string label = oldRecordLabel("Levee", *this, m_recordName);
    auto rowsOf = [this](int index) {
        const DbfFieldValue* field = getField(m_fields[index]);
        return m_fields[index] >= 0 && field != nullptr ? field->getInt() : 0;
    };

    // A table is rebuilt when its row count and both arrays exist; otherwise it stays empty.
    struct TwoColumns {
        int rows, first, second;
        const char* name;
    };
    const TwoColumns tables[] = {{0, 1, 2, "geotechnical"}, {3, 4, 5, "interior-exterior"}};
    for (const TwoColumns& t : tables) {
        const bool geotech = t.rows == 0;
        if (geotech)
            noteRefused(levee.setGeotechRowCount(0));
        else
            noteRefused(levee.setInteriorExteriorRowCount(0));
        const int n = rowsOf(t.rows);
        if (m_fields[t.rows] < 0 || m_fields[t.first] < 0 || m_fields[t.second] < 0 || n < 1)
            continue;
        std::vector<double> first, second;
        const int firstRc = oldArray(*this, m_fields[t.first], n, first);
        const int secondRc = oldArray(*this, m_fields[t.second], n, second);
        if (firstRc != 0 || secondRc != 0) {
            traceShortArray(log, label, oldFieldName(*this, m_fields[firstRc != 0 ? t.first : t.second]), n,
                            std::string("its ") + t.name + " table is left empty.");
            continue;
        }
        if (geotech) {
            noteRefused(levee.setGeotechRowCount(n));
            levee.setGeotechProbabilityColumn(first.data());
            levee.setGeotechElevationColumn(second.data());
        } else {
            noteRefused(levee.setInteriorExteriorRowCount(n));
            levee.setExteriorColumn(first.data());
            levee.setInteriorColumn(second.data());
        }
    }
    if (rowsOf(6) > 0 || rowsOf(14) > 0 || rowsOf(17) > 0)
        log.writeLine(label + ": its wave height, wave shape and wave interior-exterior tables are not carried.");
    // The levee's validation only sets its validity flag; the record is written with it.
    static_cast<void>(levees->objectToRecord(levee));
}

// ---- Tables read as whole objects ---------------------------------------------------------------

void IdListObjectTable::transferRecordsZbData(FileOutStream& log)
{
    m_written = 0;
    DATA4* d = getTable();
    if (!readsObjects()) {
        if (d != nullptr)
            log.writeLine("The records of " + getPath() + " are not carried by this conversion.");
        if (isOpen())
            // The old table was only read: its close writes nothing.
            static_cast<void>(close());
        return;
    }
    if (d == nullptr || getTarget() == nullptr) {
        if (isOpen())
            // The old table was only read: its close writes nothing.
            static_cast<void>(close());
        return;
    }
    ProgressStatus localProgress;
    ProgressStatus& progress = mp_progress ? *mp_progress : localProgress;
    progress.setTotal(static_cast<int>(d4recCountDo(d)), " Processed ");
    progress.start();
    if (TAG4* tag = d4tag(d, "ID_TAG"))
        d4tagSelect(d, tag);
    // The set-up notices of the objects read (an unavailable error type, a refused table) are
    // not shown during the conversion.
    ConversionNoticesDropped quiet;
    int position = 1;
    for (bool on = oldFirst(); on; on = oldNext(), ++position) {
        progress.setCurrent(position);
        if (mp_progress != nullptr)
            progress.reportToConversion();
        const int rc = readOldRecord(position);
        if (rc != 0) {
            log.writeLine(objectLabel() + " left out: " + std::string(statusCodeText(rc)));
            continue;
        }
        const int stored = storeObject();
        if (stored == 0) {
            ++m_written;
        } else if (stored > 0) {
            // No record holds the new id drawn for it: its old id translates to none, so that no
            // reference is carried to a record that is not there.
            m_ids.setNewId(position - 1, -1);
            log.writeLine(objectLabel() + " could not be written (code " + std::to_string(stored) +
                          "); its old id has no new id.");
        }
    }
    releaseObject();
    if (getTarget()->flush() != 0)
        log.writeLine("The table " + getTarget()->getPath() + " could not be written to the disk.");
    // The old table was only read: its close writes nothing.
    static_cast<void>(close());
}

int IdListObjectTable::drawNewId(int position)
{
    DbfFileZbDataManager* target = getTarget();
    const int newId = target != nullptr ? target->newId() : -1;
    m_ids.ensureCapacity(position, kIdStep);
    m_ids.setNewId(position - 1, newId);
    return newId;
}

std::vector<IdList::OldName> IdListStructures::ownOldFields() const { return listOf(kIdListStructuresFields); }
std::vector<IdList::OldName> IdListStructures::ownOldTags() const { return listOf(kStructureTags); }

IdListStructures::IdListStructures(const UpdateStudyTo_1_7_00* converter) : mp_converter(converter) {}
IdListStructures::~IdListStructures() = default;
void IdListStructures::releaseObject() { mp_structure.reset(); }

int IdListStructures::readOldRecord(int position)
{
    DATA4* d = getTable();
    mp_structure = std::make_unique<Structure>();
    Structure& s = *mp_structure;
    const OldRecord old{d, Structure::kUnset};
    const int oldId = takeOldNames(s, old, -1);
    m_readOldId = oldId;
    noteRefused(s.setYearInPlace(old.longOf("ST_YEAR", Structure::kDefaultYear)));
    s.setCategoryIdRaw(old.longOf("ST_DAMCAT", -1));
    s.setStreamIdRaw(old.longOf("ST_STRM", -1));
    const int bank = old.longOf("ST_BANK", -1);
    if (bank >= 0 && bank <= 2)
        s.setBankRaw(bank);
    noteRefused(s.setStation(old.doubleOf("ST_STATN")));
    s.setModuleIdRaw(old.longOf("ST_MODULE", -1));
    s.setFirstFloorFlag(old.longOf("ST_1F_FLAG", 0));
    s.setElevationRaw(Structure::kFirstFloor, old.doubleOf("ST_1F_STG"));
    s.setElevationRaw(Structure::kGround, old.doubleOf("ST_GRNDSTG"));
    s.setElevationRaw(Structure::kFoundationHeight, old.doubleOf("ST_DELTAG"));
    s.setElevationRaw(Structure::kZeroDamageDepth, old.doubleOf("ST_DELTAZ"));
    s.setElevationRaw(Structure::kAutoDifference, Structure::kUnset);
    s.setOccupancyTypeIdRaw(old.longOf("ST_DMGFUN", -1));
    s.setValueRaw(Structure::kStructureValue, old.doubleOf("ST_STRVAL"));
    s.setValueRaw(Structure::kContentValue, old.doubleOf("ST_CONVAL"));
    s.setValueRaw(Structure::kOtherValue, old.doubleOf("ST_OTHVAL"));
    s.setValueRaw(Structure::kCarValue, Structure::kUnset);
    noteRefused(s.setStreet(old.textOf("ST_STREET")));
    noteRefused(s.setCity(old.textOf("ST_CITY")));
    s.setState(old.textOf("ST_STATE").substr(0, 2));
    noteRefused(s.setZipCode(old.textOf("ST_ZIP").substr(0, 10)));
    s.northing = old.doubleOf("ST_NORTH");
    s.easting = old.doubleOf("ST_EAST");
    s.zone = old.doubleOf("ST_ZONE");
    s.setMetaData(old.textOf("ST_NOTES"));
    if (old.handle("ST_IMAGE") != nullptr)
        noteRefused(s.setImageFileName(old.textOf("ST_IMAGE")));
    s.numberOfStructures = old.longOf("ST_NUMSTR", 1);
    s.setUserReachIdRaw(old.longOf("ST_DRID", -1));

    giveNewId(s, drawNewId(position));
    auto translate = [this](int (UpdateStudyTo_1_7_00::*kind)(int) const, int oldValue) {
        return mp_converter != nullptr ? (mp_converter->*kind)(oldValue) : -1;
    };
    s.setStreamIdRaw(translate(&UpdateStudyTo_1_7_00::newStreamId, s.getStreamId()));
    s.setModuleIdRaw(translate(&UpdateStudyTo_1_7_00::newModuleId, s.getModuleId()));
    s.setOccupancyTypeIdRaw(translate(&UpdateStudyTo_1_7_00::newOccTypeId, s.getOccupancyTypeId()));
    s.setUserReachIdRaw(translate(&UpdateStudyTo_1_7_00::newReachId, s.getUserReachId()));
    s.setCategoryIdRaw(translate(&UpdateStudyTo_1_7_00::newCategoryId, s.getCategoryId()));
    return 0;
}

int IdListStructures::storeObject()
{
    StructureList* target = dynamic_cast<StructureList*>(getTarget());
    if (target == nullptr || !mp_structure)
        return kStatusFileError;
    Structure& structure = *mp_structure;
    int decision = 1;
    target->prepareObjectForWrite(structure, decision);
    if (decision != 1) {
        if (FileOutStream* trace = getConversionTrace())
            trace->writeLine(objectLabel() + " left out: a structure of that name was converted before.");
        return -1;
    }
    // The structure writer fills the engine's record buffer of the append directly.
    DATA4* table = target->getTable();
    if (table == nullptr || d4appendStart(table, 0) != r4success || d4blank(table) != r4success)
        return kStatusFileError;
    if (target->structureToRecord(structure) != 0)
        return kStatusFileError;
    if (d4append(table) != r4success)
        return kStatusFileError;
    target->refreshRecordCount();
    return 0;
}

std::string IdListStructures::objectLabel() const
{
    return objectLabelOf("Structure", mp_structure.get(), m_readOldId);
}
std::vector<IdList::OldName> IdListProbFunc::ownOldFields() const { return listOf(kIdListProbFuncFields); }

IdListProbFunc::IdListProbFunc() = default;
IdListProbFunc::~IdListProbFunc() = default;
void IdListProbFunc::releaseObject() { mp_function.reset(); }

namespace {

// An old table text: rows read, columns of the grid, values row after row.
struct TextTable {
    int rows = 0;
    int columns = 0;
    std::vector<double> values;
    // Column c of the rows read; fill where the text has no such column.
    std::vector<double> column(int c, double fill) const
    {
        std::vector<double> out(static_cast<std::size_t>(rows), fill);
        if (c < columns)
            for (int r = 0; r < rows; ++r)
                out[static_cast<std::size_t>(r)] = values[static_cast<std::size_t>(r) * columns + c];
        return out;
    }
};

TextTable readTextTable(FIELD4* field)
{
    TextTable table;
    if (field == nullptr)
        return table;
    const char* text = f4memoStr(field);
    MemoGridText grid;
    const double* values = stringToMemoData(grid, text, table.rows, table.columns);
    if (values != nullptr)
        table.values.assign(values, values + grid.getValues().size());
    if (table.values.size() < static_cast<std::size_t>(table.rows) * table.columns)
        table.rows = 0;
    return table;
}

}  // namespace

int IdListProbFunc::readOldRecord(int position)
{
    DATA4* d = getTable();
    mp_function = std::make_unique<FrequencyFunction>();
    FrequencyFunction& function = *mp_function;
    const OldRecord old{d};
    const int oldId = takeOldNames(function, old);
    m_readOldId = oldId;
    function.setNumRefs(old.longOf("ZEB_REF"));
    function.setOutOfDate(0);
    function.setSortOrder(oldId);

    const int graphErrorType = old.longOf("FF_UNCERTY");
    function.setGraphUncertaintyType(graphErrorType);
    noteRefused(function.setEquivalentRecordLength(old.longOf("FF_SYSN")));
    function.setProbMatchHigh(DbfFieldValue::kUnsetValue);
    const int type = old.longOf("FF_TYPE");
    if (type == 1) {
        noteRefused(function.setFunctionType(1));
        noteRefused(function.setDataType(1));
        function.setLogMean(old.doubleOf("FF_LOGMEAN"));
        function.setStdDev(old.doubleOf("FF_STDOFLM"));
        function.setSkew(old.doubleOf("FF_SKEW"));
        function.setStatisticsSource(old.longOf("FF_SOFSTAT"));
        function.setSyntheticFlow2Yr(old.doubleOf("FF_COORD50"));
        function.setSyntheticFlow10Yr(old.doubleOf("FF_COORD10"));
        function.setSyntheticFlow100Yr(old.doubleOf("FF_COORD01"));
    } else if (type == 2) {
        noteRefused(function.setFunctionType(2));
        // A graph whose data type is neither stage nor discharge is refused by the function, and a
        // function stored without a valid data type could not be read back: the record is left out.
        auto allocateGraph = [&](int rows) {
            const int dataType = old.longOf("FF_DTYPE");
            const int rc = function.allocateGraph(dataType, rows);
            if (rc != 0) {
                if (FileOutStream* trace = getConversionTrace())
                    trace->writeLine(objectLabel() + ": the data type " + std::to_string(dataType) +
                                     " of its graph is neither stage (0) nor discharge (1).");
            }
            return rc;
        };
        if (graphErrorType < -1) {
            const int n = old.longOf("FF_NROWS");
            if (int rc = allocateGraph(n); rc != 0)
                return rc;
            if (n > 0) {
                static const char* const kArrays[6] = {"FF_EXCEED", "FF_DISCH", "FF_SDUCERT",
                                                       "FF_LSUCERT", "FF_UPUCERT", "FF_LOUCERT"};
                std::vector<double> columns[6];
                for (int a = 0; a < 6; ++a)
                    if (int rc = rawDoubles(old.handle(kArrays[a]), n, columns[a]); rc != 0)
                        return rc;
                function.setGraphProbabilities(n, columns[0].data());
                function.setGraphValues(n, columns[1].data());
                function.setGraphNormalStdDevs(n, columns[2].data());
                function.setGraphLogNormalStdDevs(n, columns[3].data());
                function.setGraphTriangularHighs(n, columns[4].data());
                function.setGraphTriangularLows(n, columns[5].data());
            }
            // The layout of raw arrays has no error type of its own (the old field holds the unset
            // marker): the graph is carried without uncertainty, as a type the new table holds.
            function.setGraphUncertaintyType(0);
        } else {
            const TextTable graph = readTextTable(old.handle("FF_GRPHTAB"));
            if (graph.rows > 0) {
                const int r = graph.rows;
                if (int rc = allocateGraph(r); rc != 0)
                    return rc;
                function.setGraphProbabilities(r, graph.column(0, 0).data());
                function.setGraphValues(r, graph.column(1, 0).data());
                function.setGraphNormalStdDevs(r, graph.column(2, 0).data());
                function.setGraphLogNormalStdDevs(r, graph.column(3, 0).data());
                function.setGraphTriangularHighs(r, graph.column(4, 0).data());
                function.setGraphTriangularLows(r, graph.column(5, 0).data());
            }
        }
    }

    const TextTable transform = readTextTable(old.handle("FF_TRANSTB"));
    if (transform.rows > 0) {
        const int r = transform.rows;
        const int errorType = old.longOf("FF_TR_PDF");
        function.allocateTransform(r, errorType);
        const std::vector<double> unset(static_cast<std::size_t>(r), DbfFieldValue::kUnsetValue);
        const std::vector<double> zero(static_cast<std::size_t>(r), 0.0);
        function.setTransformInflows(r, transform.column(0, 0).data());
        function.setTransformOutflows(r, transform.column(1, 0).data());
        function.setTransformNormalStdDevs(r, zero.data());
        function.setTransformLogNormalStdDevs(r, unset.data());
        function.setTransformTriangularLows(r, unset.data());
        function.setTransformTriangularHighs(r, unset.data());
        if (errorType == 1)
            function.setTransformNormalStdDevs(r, transform.column(2, 0).data());
        else if (errorType == 2)
            function.setTransformLogNormalStdDevs(r, transform.column(2, 0).data());
        else if (errorType == 3) {
            function.setTransformTriangularLows(r, transform.column(2, 0).data());
            function.setTransformTriangularHighs(r, transform.column(3, 0).data());
        }
    }

    const TextTable calc = readTextTable(old.handle("FF_CALCTAB"));
    if (calc.rows > 0 && calc.columns > 0) {
        // Text columns 1, 2, 4, 5, 6, 7 are the stored calculation columns; column 3 is the
        // curve kept in memory only.
        noteRefused(function.allocateCalcTable(calc.rows));
        const double u = DbfFieldValue::kUnsetValue;
        const std::vector<double> columns[6] = {calc.column(0, u), calc.column(1, u), calc.column(3, u),
                                                calc.column(4, u), calc.column(5, u), calc.column(6, u)};
        noteRefused(function.setCalcTable(calc.rows, {columns[0].data(), columns[1].data(), columns[2].data(),
                                          columns[3].data(), columns[4].data(), columns[5].data()}));
    }

    giveNewId(function, drawNewId(position));
    return 0;
}

int IdListProbFunc::storeObject()
{
    return writeAsRecord<FrequencyFunctionData>(getTarget(), mp_function.get());
}

std::string IdListProbFunc::objectLabel() const
{
    return objectLabelOf("Frequency function", mp_function.get(), m_readOldId);
}
std::vector<IdList::OldName> IdListRateCurve::ownOldFields() const { return listOf(kIdListRateCurveFields); }

IdListRateCurve::IdListRateCurve() = default;
void IdListRateCurve::releaseObject() { mp_curve.reset(); }
IdListRateCurve::~IdListRateCurve() = default;

int IdListRateCurve::readOldRecord(int position)
{
    DATA4* d = getTable();
    mp_curve = std::make_unique<RatingCurve>();
    RatingCurve& curve = *mp_curve;
    const OldRecord old{d};
    const int oldId = takeOldNames(curve, old);
    m_readOldId = oldId;
    curve.setNumRefs(old.longOf("ZEB_REF"));
    curve.setOutOfDate(0);
    curve.setSortOrder(oldId);

    const int n = old.longOf("RC_NROWS");
    const int errorType = old.longOf("RC_OTYPE");
    std::vector<double> stage, flow;
    if (int rc = rawDoubles(old.handle("RC_STAGE"), n, stage); rc != 0)
        return rc;
    if (int rc = rawDoubles(old.handle("RC_DISCH"), n, flow); rc != 0)
        return rc;
    noteRefused(curve.allocate(n, errorType));
    if (n > 0) {
        curve.setStageColumn(stage.data());
        curve.setFlowColumn(flow.data());
    }
    curve.setUseGlobalError(old.longOf("RC_USE_GL"));
    if (curve.getUseGlobalError() != 0) {
        if (errorType == 1 || errorType == 2)
            noteRefused(curve.setGlobalError(errorType, old.doubleOf("RC_BSTAGE"), old.doubleOf("RC_GL_LO"),
                                 DbfFieldValue::kUnsetValue));
        else if (errorType == 3)
            noteRefused(curve.setGlobalError(errorType, old.doubleOf("RC_BSTAGE"), old.doubleOf("RC_GL_LO"),
                                 old.doubleOf("RC_GL_HI")));
    } else if (n > 0 && errorType >= 1 && errorType <= 3) {
        std::vector<double> low, high;
        if (int rc = rawDoubles(old.handle("RC_ERRLO"), n, low); rc != 0)
            return rc;
        if (errorType == 1)
            curve.setNormalColumn(low.data());
        else if (errorType == 2)
            curve.setLogNormalColumn(low.data());
        else {
            if (int rc = rawDoubles(old.handle("RC_ERRHI"), n, high); rc != 0)
                return rc;
            curve.setLowColumn(low.data());
            curve.setHighColumn(high.data());
        }
    }
    giveNewId(curve, drawNewId(position));
    return 0;
}

int IdListRateCurve::storeObject()
{
    return writeAsRecord<RatingCurveData>(getTarget(), mp_curve.get());
}

std::string IdListRateCurve::objectLabel() const
{
    return objectLabelOf("Stage-discharge function", mp_curve.get(), m_readOldId);
}
std::vector<IdList::OldName> IdListAgDamg::ownOldFields() const { return listOf(kIdListAgDamgFields); }

IdListAgDamg::IdListAgDamg() = default;
void IdListAgDamg::releaseObject() { mp_function.reset(); }
IdListAgDamg::~IdListAgDamg() = default;

int IdListAgDamg::readOldRecord(int position)
{
    DATA4* d = getTable();
    mp_function = std::make_unique<AggregateDamageFunction>();
    AggregateDamageFunction& function = *mp_function;
    const OldRecord old{d};
    noteRefused(function.setDate(""));
    function.setValidity(0);
    const int oldId = takeOldNames(function, old);
    m_readOldId = oldId;

    static const char kLetters[4] = {'S', 'C', 'O', 'T'};
    static const char* const kTableNames[4] = {"structure", "content", "other", "total"};
    static const int kComponents[4] = {DamageFunctionBase::kStructure, DamageFunctionBase::kContent,
                                       DamageFunctionBase::kOther, DamageFunctionBase::kTotal};
    for (int c = 0; c < 4; ++c) {
        const std::string prefix = std::string("DF_") + kLetters[c] + "_";
        const int n = old.longOf(prefix + "ROWCT");
        int errorType = old.longOf(prefix + "ERRTP");
        if (errorType < 0 || errorType > 3) {
            // The uniform distribution (4) is not available, and other values name no distribution:
            // the table is carried without uncertainty rather than with a type the model refuses.
            if (n > 0) {
                if (FileOutStream* trace = getConversionTrace())
                    trace->writeLine(objectLabel() + ": the error type " + std::to_string(errorType) + " of its " +
                                     kTableNames[c] + " table is not available; the table is carried without "
                                     "uncertainty.");
            }
            errorType = 0;
        }
        std::vector<double> x, y, low, high;
        if (int rc = rawDoubles(old.handle((prefix + "DEPTH").c_str()), n, x); rc != 0)
            return rc;
        if (int rc = rawDoubles(old.handle((prefix + "DMG").c_str()), n, y); rc != 0)
            return rc;
        if (errorType >= 1 && errorType <= 3) {
            if (int rc = rawDoubles(old.handle((prefix + "ERRLO").c_str()), n, low); rc != 0)
                return rc;
        }
        if (errorType == 3) {
            if (int rc = rawDoubles(old.handle((prefix + "ERRHI").c_str()), n, high); rc != 0)
                return rc;
        }
        UncertainPairedData table;
        noteRefused(table.allocate(n > 0 ? n : 0, errorType));
        if (n > 0) {
            table.setXValues(x.data());
            table.setYValues(y.data());
            if (errorType == 1)
                table.setNormalStdDevs(low.data());
            else if (errorType == 2)
                table.setLogNormalStdDevs(low.data());
            else if (errorType == 3) {
                table.setTriangularLows(low.data());
                table.setTriangularHighs(high.data());
            }
        }
        noteRefused(function.setComponentTable(kComponents[c], table));
    }
    noteRefused(function.setComponentTable(DamageFunctionBase::kCar, UncertainPairedData()));
    function.setNumRefs(old.longOf("ZEB_REF"));
    noteRefused(function.setDate(old.textOf("DATE")));
    function.setValidity(old.longOf("VALIDITY"));
    function.setOutOfDate(0);
    giveNewId(function, drawNewId(position));
    return 0;
}

int IdListAgDamg::storeObject()
{
    AggDamgFuncDataMgr* target = dynamic_cast<AggDamgFuncDataMgr*>(getTarget());
    if (target == nullptr || !mp_function)
        return kStatusFileError;
    const int validity = mp_function->getValidity();
    // The function's validation only sets its validity flag here; the record is written with it.
    static_cast<void>(target->lookObjectToRecord(*mp_function));
    fillConvertedFunctionColumns(*target, *mp_function, validity);
    return target->writeRecord(1);
}

std::string IdListAgDamg::objectLabel() const
{
    return objectLabelOf("Aggregated stage-damage function", mp_function.get(), m_readOldId);
}
std::vector<IdList::OldName> IdListEad::ownOldFields() const { return listOf(kIdListEadFields); }
std::vector<IdList::OldName> IdListEad::ownOldTags() const { return listOf(kStructureTags); }

int IdListUnlisted::buildListIdOld()
{
    m_ids.allocate(0);
    return 0;
}

void IdListWspProb::transferRecordsZbData(FileOutStream& log)
{
    m_written = 0;
    WspProbabilities* probabilities = dynamic_cast<WspProbabilities*>(getNewTable());
    if (probabilities == nullptr) {
        if (isOpen())
            // The old table was only read: its close writes nothing.
            static_cast<void>(close());
        return;
    }
    std::vector<double> values;
    for (bool on = oldFirst(); on; on = oldNext()) {
        if (readRecord() != 0) {
            log.writeLine("A profile probability could not be read; the probabilities are not carried.");
            if (isOpen())
                // The old table was only read: its close writes nothing.
                static_cast<void>(close());
            return;
        }
        DbfFieldValue* first = getField(0);
        double value = DbfFieldValue::kUnsetValue;
        if (first != nullptr) {
            if (first->getType() == 'C')
                value = numconv::toDouble(first->getText());
            else if (first->getType() == 'N' && first->getDecimals() == 0)
                value = first->getInt();
            else
                value = first->getDouble();
        }
        values.push_back(value);
    }
    if (isOpen())
        // The old table was only read: its close writes nothing.
        static_cast<void>(close());
    probabilities->setProbabilities(static_cast<int>(values.size()), values.empty() ? nullptr : values.data());
    if (probabilities->writeTable() != 0) {
        log.writeLine("The profile probabilities could not be stored.");
        return;
    }
    m_written = static_cast<int>(values.size());
    log.writeLine("Profile probabilities converted: " + std::to_string(m_written));
}

void IdListSingleRecord::transferRecordsZbData(FileOutStream& log)
{
    m_written = 0;
    DbfFileManager* table = getNewTable();
    if (table == nullptr || !table->isOpen()) {
        if (isOpen())
            // The old table was only read: its close writes nothing.
            static_cast<void>(close());
        return;
    }
    if (m_oldFieldOf.empty())
        matchOldFields();
    resetFieldValues();
    table->resetFieldValues();
    clearNewRecord(log);
    if (oldFirst() && readRecord() != 0) {
        log.writeLine("The record of the old table could not be read; " + table->getPath() + " keeps its values.");
    } else if (hasCurrentRecord()) {
        std::vector<DbfFieldValue>& newFields = table->getFields();
        for (std::size_t i = 0; i < newFields.size() && i < m_oldFieldOf.size(); ++i) {
            DbfFieldValue* source = getField(m_oldFieldOf[i]);
            if (source == nullptr || source->getHandle() == nullptr)
                continue;
            DbfFieldValue& target = newFields[i];
            switch (source->getType()) {
            case 'C':
                if (target.getType() == 'C')
                    target.setText(trimmedTrailingBlanks(source->getText()));
                else if (target.getType() == 'N' && target.getDecimals() == 0)
                    target.setInt(std::atoi(source->getText().c_str()));
                break;
            case 'M':
                if (source->getMemoKind() == DbfFieldValue::kMemoText)
                    target.setText(source->getText());
                break;
            default:
                copyNumberField(*source, target);
                break;
            }
        }
    }
    if (isOpen())
        // The old table was only read: its close writes nothing.
        static_cast<void>(close());
    const bool hasFirst = table->countRecords() > 0 && table->positionAt(1) == 0;
    if (table->writeRecord(hasFirst ? 0 : 1) == 0)
        m_written = 1;
    else
        log.writeLine("The record of " + table->getPath() + " could not be written.");
    if (table->flushTable() != 0)
        log.writeLine("The table " + table->getPath() + " could not be written to the disk.");
    reloadNewTable();
}

void IdListStudy::clearNewRecord(FileOutStream& /*log*/)
{
    // The new study was just created: its values are those of a new study.
    if (StudyParameters* parameters = dynamic_cast<StudyParameters*>(getNewTable()))
        parameters->putValues();
}

void IdListStudy::reloadNewTable()
{
    // The record just written is read back into the parameters; a read that fails leaves them as
    // they were written.
    if (StudyParameters* parameters = dynamic_cast<StudyParameters*>(getNewTable()))
        static_cast<void>(parameters->readRecord());
}

void IdListEconParm::clearNewRecord(FileOutStream& log)
{
    // The defaults stored put them into the field values as well.
    if (EconGlobalParameters* parameters = dynamic_cast<EconGlobalParameters*>(getNewTable())) {
        parameters->setDefaults();
        if (parameters->storeRecord() != 0)
            log.writeLine("The defaults of " + parameters->getPath() + " could not be written.");
    }
}

void IdListEconParm::reloadNewTable()
{
    // The record just written is read back into the parameters; a read that fails leaves them as
    // they were written.
    if (EconGlobalParameters* parameters = dynamic_cast<EconGlobalParameters*>(getNewTable()))
        static_cast<void>(parameters->loadRecord());
}

std::vector<IdList::OldName> IdListWspProb::ownOldFields() const { return listOf(kIdListWspProbFields); }
std::vector<IdList::OldName> IdListStudy::ownOldFields() const { return listOf(kIdListStudyFields); }
std::vector<IdList::OldName> IdListEconParm::ownOldFields() const { return listOf(kIdListEconParmFields); }
