/*
 * Keeps the structure inventory in a dBASE-style table and keeps the aggregated stage-damage
 * functions in step with it. Records become Structure objects by two routes, raw field handles or
 * field objects, while both write routes fill the field objects through structureToFields. The
 * add, replace and delete methods first mark out of date the functions a structure counts in, then
 * touch the record, so a refused mark ends the call before the write. Listing goes through first
 * and next, which skip records failing the filters in m_filters. Many methods move the table's
 * current record, so callers reposition before they read or delete.
 */
#include "StructureList.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamagedFiles.h"
#include "DamageFunctionList.h"
#include "DeleteSteps.h"
#include "NextIdMgr.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureModuleAssignManager.h"
#include "StudyLinks.h"
#include "TextUtil.h"
#include "YearList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A structure without a bank (none chosen yet, or a code no bank has) stores the unset marker,
// which the one-character field holds as asterisks and reads back as unset, not as a bank.
int storedBank(const Structure& s)
{
    return s.getBank() >= 0 && s.getBank() <= 2 ? s.getBank() : static_cast<int>(Structure::kUnset);
}

// Filter shared by the named tags in kTags. A record marked deleted drops out of those indexes,
// but a walk with no tag selected still meets it, which is why the table scans below also test
// d4deleted.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// How the aggregated stage-damage function at a key stands: none assigned, current, marked out
// of date, or unknown (the study's table of those functions cannot be read here).
enum class FunctionMark { None, Current, OutOfDate, Unknown };

// Looks the key up without changing it. None covers both a closed function table and a key with
// nothing assigned; Unknown means the manager itself is absent or of another type. A function
// counts as marked only when validity is 0 and out of date is 1, and a column the table lacks
// counts as agreeing, so validity 0 with out of date 0 still reads Current.
FunctionMark functionMarkAt(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    auto* functions = dynamic_cast<AggDamgFuncAssignManager*>(studyLinks().assignManager(AssignKind::AggDamgFunc));
    if (!functions) return FunctionMark::Unknown;
    DbfFileZbDataLookManager* data = functions->getDataManager();
    if (!data || !data->isOpen()) return FunctionMark::None;
    // A look, not a step of the store: the last failure stays the store's.
    const int keptStatus = lastStatusCode;
    FunctionMark found = FunctionMark::None;
    if (functions->locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId) == 0) {
        FIELD4* validity = data->getFieldHandleByDescription("VALIDITY");
        FIELD4* outOfDate = data->getFieldHandleByDescription("OUT OF DATE");
        // As the mark writes it.
        const bool marked = (!validity || f4long(validity) == 0) && (!outOfDate || f4long(outOfDate) == 1);
        found = marked ? FunctionMark::OutOfDate : FunctionMark::Current;
    }
    lastStatusCode = keptStatus;
    return found;
}

// Whether the expected-annual-damage result of the key reads valid (false when there is none, or
// it is marked not valid). A look, not a step of the store: the last failure stays the store's.
bool resultValidAt(int planId, int yearId, int streamId, int reachId)
{
    // Results are looked up with -1 in place of a category: one result covers the plan, year,
    // stream and reach, whichever category's function led here.
    DbfFileZbAssignedManager* results = studyLinks().assignManager(AssignKind::EadResult);
    DbfFileZbDataLookManager* data = results ? results->getDataManager() : nullptr;
    if (!data || !data->isOpen()) return false;
    const int keptStatus = lastStatusCode;
    bool valid = false;
    if (results->locateAssignmentByIds(planId, yearId, streamId, reachId, -1) == 0)
        if (FIELD4* validity = data->getFieldHandleByDescription("VALIDITY")) valid = f4long(validity) != 0;
    lastStatusCode = keptStatus;
    return valid;
}

// Positions in kFields, in the same order, and the index handle() and fieldObject() are called
// with. A column added to one must be added at the same place in the other. The runs fFirstFloor
// to fAutoDiff and fValStruc to fValCar must also stay unbroken and in the order of Structure's
// Elevation and ValueKind, because the conversions reach them as base plus index.
enum Field : int {
    fId = 0, fName, fDesc, fSort, fClass, fNew, fDate, fValid, fOutOfDate, fMeta,
    fYear, fCategory, fStream, fBank, fStation, fCalcReach, fUserReach, fModule, fUseFirstFloor,
    fFirstFloor, fGround, fFoundation, fZeroDamage, fAutoDiff, fOccType,
    fValStruc, fValCont, fValOther, fValCar, fStreet, fCity, fState, fZip,
    fNorth, fEast, fZone, fNumStruct, fImage,
    fAutoStation, fAutoStream, fAutoImpactArea, fAutoSubImpactArea, fAutoCoordinate, fAutoBank, fAutoElevation,
    fNumCars, fParcel,
};

// Each row gives column name, type, width and decimals, then a description padded with blanks to
// 20 characters. The description is what bindFields searches by, while bindExtraFields takes the
// column name, so changing either text breaks one of the two bindings.
const DbfFieldDefinition kFields[] = {
    {"ID_STRUCT", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_STRUCT", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_STRUCT", 'C', 64, 0, 0, "DESC                ", 0},
    {"SORT_KEY", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"YEAR_SRVC", 'C', 4, 0, 0, "YEAR IN PLACE       ", 0},
    {"ID_CATEGRY", 'N', 10, 0, 0, "DAMAGE CATEGORY ID  ", 0},
    {"ID_STREAM", 'N', 10, 0, 0, "STREAM ID           ", 0},
    {"BANK", 'N', 1, 0, 0, "BANK ID             ", 0},
    {"STA_STRUC", 'F', 14, 4, 0, "STREAM STATION      ", 0},
    {"ID_IA_CALC", 'N', 10, 0, 0, "IMPACT AREA ID CALC ", 0},
    {"ID_IMPAREA", 'N', 10, 0, 0, "IMPACT AREA ID USER ", 0},
    {"ID_SGRP", 'N', 10, 0, 0, "MODULE ID           ", 0},
    {"FL_USE_FF", 'N', 1, 0, 0, "FIRST FLOOR FLAG    ", 0},
    {"EL_1FLOOR", 'F', 10, 3, 0, "FIRST FLOOR STAGE   ", 0},
    {"EL_GROUND", 'F', 10, 3, 0, "GROUND STAGE        ", 0},
    {"HT_FOUND", 'F', 10, 3, 0, "FOUNDATION HEIGHT   ", 0},
    {"DP_ZERODMG", 'F', 10, 3, 0, "ZERO DAMAGE DEPTH   ", 0},
    {"AUTODIFF", 'F', 10, 3, 0, "AUTOMOBILE EL DIFF  ", 0},
    {"ID_OCCTYPE", 'N', 10, 0, 0, "OCCUPANCY TYPE ID   ", 0},
    {"VAL_STRUC", 'F', 16, 3, 0, "STRUCTURE VALUE     ", 0},
    {"VAL_CONT", 'F', 16, 3, 0, "CONTENT VALUE       ", 0},
    {"VAL_OTHER", 'F', 16, 3, 0, "OTHER VALUE         ", 0},
    {"VAL_CAR", 'F', 16, 3, 0, "CAR VALUE           ", 0},
    {"STREET", 'C', 32, 0, 0, "STREET              ", 0},
    {"CITY", 'C', 32, 0, 0, "CITY                ", 0},
    {"ID_STATE", 'C', 4, 0, 0, "STATE               ", 0},
    {"ZIP", 'C', 10, 0, 0, "ZIP CODE            ", 0},
    {"STR_NORTH", 'F', 19, 6, 0, "NORTHING            ", 0},
    {"STR_EAST", 'F', 19, 6, 0, "EASTING             ", 0},
    {"ST_ZONE", 'F', 10, 2, 0, "ZONE                ", 0},
    {"NUM_STRUCT", 'N', 6, 0, 0, "NUMBER OF STRUCTURES", 0},
    {"IMAGE", 'M', 10, 0, 0, "IMAGE FILENAME      ", 0},
    {"ST_AUTOSTN", 'L', 1, 0, 0, "Auto Stream Station ", 0},
    {"ST_AUTOSTR", 'L', 1, 0, 0, "Auto Stream         ", 0},
    {"ST_AUTOIA", 'L', 1, 0, 0, "Auto Impact Area    ", 0},
    {"ST_AUTOSIA", 'L', 1, 0, 0, "Auto Sub-Impact Area", 0},
    {"ST_AUTOCRD", 'L', 1, 0, 0, "Auto Coordinate     ", 0},
    {"ST_AUTOBNK", 'L', 1, 0, 0, "Auto Stream Bank    ", 0},
    {"ST_AUTOELE", 'L', 1, 0, 0, "Auto Elevation      ", 0},
    {"NUM_CARS", 'N', 8, 1, 0, "NUM CARS            ", 0},
    {"PARCEL_NUM", 'C', 32, 0, 0, "PARCEL NUMBER       ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

// Index expressions built from fixed-width text. STR(ID_STREAM,10,0) right-aligns the id in ten
// characters, so stream 12 becomes eight blanks and "12", and ids sort as numbers. Code that seeks
// in such a tag has to build the same padding, as placesOnStreams does. UPPER makes the name
// orders ignore case.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "ID_STRUCT", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_STRUCT)", kNotDeleted, 20, 0, "NAME                "},
    {"STR_STATN", "STR(ID_STREAM,10,0) + STR(STA_STRUC, 14, 4)", kNotDeleted, 0, 0, "IDSTRM STASTRU      "},
    {"STR_ALPHA", "STR(ID_STREAM,10,0) + UPPER(NM_STRUCT)", kNotDeleted, 0, 0, "IDSTRM NAMESTRU     "},
    {"CAT_ALPHA", "STR(ID_CATEGRY,10,0) + UPPER(NM_STRUCT)", kNotDeleted, 0, 0, "IDCAT NAMESTRU      "},
    {"MOD_ALPHA", "UPPER(NM_STRUCT) + STR(ID_SGRP,10,0)", kNotDeleted, 0, 0, "NAMESTRU IDSGRP     "},
    {"MOD_STATN", "STR(ID_SGRP,10,0) + STR(ID_STREAM,10,0) + STR(STA_STRUC, 14, 4)", kNotDeleted, 0, 0,
     "IDSGRP IDSTRM IDSTRU"},
    {"STR_CAT_OT", "STR(ID_STREAM,10,0) + STR(ID_CATEGRY,10,0) + STR(ID_SGRP,10,0)", kNotDeleted, 0, 0,
     "IDSTRM IDCAT IDSGRP "},
    {"SGRP_T", "ID_SGRP", kNotDeleted, 0, 0, "IDSCRP0             "},
    {"", "", "", 0, 0, ""},
};

// The automatic flags in the member order of the structure, by field.
constexpr int kAutoFlagField[Structure::kAutoFlagCount] = {fAutoStation,   fAutoStream,     fAutoImpactArea,
                                                           fAutoSubImpactArea, fAutoBank, fAutoCoordinate,
                                                           fAutoElevation};

// The study's one list, null until setStudyStructureList is called. Only the pointer is kept;
// nothing in these functions deletes the list.
StructureList* g_studyList = nullptr;

// True for "direct" in any case and with blanks around it. addFilterByName turns this word into
// the filter id 0 instead of looking it up as an occupancy type name.
bool isDirectKeyword(std::string_view name)
{
    std::string wanted(name);
    trimBlanks(wanted);
    if (wanted.size() != 6) return false;
    for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return wanted == "DIRECT";
}

// Copies the text at once, because f4str hands back a buffer the library reuses at its next call.
// A missing column gives empty text.
std::string fieldText(FIELD4* f)
{
    if (!f) return {};
    std::string text = f4str(f);
    trimTrailingBlanks(text);
    return text;
}

bool contains(const std::vector<int>& ids, int id)
{
    for (int v : ids)
        if (v == id) return true;
    return false;
}

}  // namespace

StructureList* studyStructureList() { return g_studyList; }
void setStudyStructureList(StructureList* list) { g_studyList = list; }

// Accepts both forms an automatic flag can have in memory: the number 1, which a new Structure
// starts with, and the letter that recordToStructure copies straight from the table. Any other
// character, 0 and blank included, is written as F.
char structureLogicalLetter(char member)
{
    return (member == 1 || member == 'T' || member == 't' || member == 'Y' || member == 'y') ? 'T' : 'F';
}

// The order matters: the indexes start at -1, the columns are defined, and only then does
// bindFields search the definitions by description.
StructureList::StructureList()
{
    m_fieldIndex.fill(-1);
    setFileName(kTableName);
    setStudyIdCounter(NextIdCounter::Structure);
    bindStudyIdCounter();
    StructureList::defineStructure();
    StructureList::bindFields();
}

StructureList::~StructureList() = default;

void StructureList::defineStructure()
{
    defineFields(static_cast<int>(std::size(kFields)), kFields);
    defineTags(static_cast<int>(std::size(kTags)), kTags);
}

void StructureList::bindFields()
{
    DbfFileZbDataManager::bindFields();
    for (int i = 0; i < kFieldCount; ++i) m_fieldIndex[static_cast<std::size_t>(i)] = findFieldByDescription(kFields[i].description);
}

// Fetches a handle for each column of the open table. Without a table all handles are null, and a
// column the table lacks leaves its own null, so code using handle() must test it first. The
// conversions then fall back to -1 or the unset marker.
void StructureList::bindExtraFields()
{
    DbfFileZbDataManager::bindExtraFields();
    DATA4* table = getTable();
    for (int i = 0; i < kFieldCount; ++i)
        mh_fields[static_cast<std::size_t>(i)] = table ? d4field(table, kFields[i].name) : nullptr;
}

// Ids come from the study-wide counter when there is one, and from the base class's own numbering
// otherwise. The counter is bound again on each call, not only in the constructor.
int StructureList::newId()
{
    bindStudyIdCounter();
    if (NextIdMgr* ids = getNextIdManager()) return ids->nextStructureId();
    return DbfFileZbDataManager::newId();
}

// ---- Filters ---------------------------------------------------------------------------------

int StructureList::filterFieldIndex(int kind) const
{
    // Translates a filter kind into the column it tests. The -1 for an unknown kind must be
    // checked before it is used as an index; deleteByFilter, invalidateStructuresWith and
    // anyWithId all do so.
    switch (kind) {
    case kFilterStream: return fStream;
    case kFilterCategory: return fCategory;
    case kFilterOccupancyType: return fOccType;
    case kFilterModule: return fModule;
    default: return -1;
    }
}

void StructureList::invalidateNavigatorList()
{
    if (getNavigator()) getNavigator()->setListValid(0);
}

// Tests the current record. Within one kind any listed id will do, across kinds all must agree,
// and an empty kind lets everything through. With streams {3, 5} and categories {2}, a record on
// stream 5 in category 2 passes, and one on stream 5 in category 4 does not. A column without a
// handle reads as -1 and so fails a filter that does not list -1.
bool StructureList::recordPassesFilters()
{
    auto value = [this](int field) { return handle(field) ? static_cast<int>(f4long(handle(field))) : -1; };
    if (!m_filters[kFilterStream].empty() && !contains(m_filters[kFilterStream], value(fStream))) return false;
    if (!m_filters[kFilterCategory].empty() && !contains(m_filters[kFilterCategory], value(fCategory))) return false;
    if (!m_filters[kFilterModule].empty() && !contains(m_filters[kFilterModule], value(fModule))) return false;
    const std::vector<int>& types = m_filters[kFilterOccupancyType];
    if (types.empty()) return true;
    const int typeId = value(fOccType);
    // Id 0 is the DIRECT keyword, not a type of its own: it admits any type the damage function
    // list calls direct-dollar. With {0, 8}, type 8 passes as well, through the plain comparison
    // below.
    if (contains(types, 0)) {
        if (DamageFunctionList* list = studyDamageFunctionList(); list && list->isOpen() && list->isDirectDollar(typeId))
            return true;
    }
    return contains(types, typeId);
}

// Shared tail of first and next. It takes the return code of a base-class step and keeps stepping
// until a record passes or the base reports a nonzero code, which is returned as it is. It calls
// the base's next on purpose: this class's next would come back here for each record skipped.
int StructureList::skipFailing(int rc, int& outPosition)
{
    while (rc == 0) {
        if (positionAt(currentRecordNo()) == 0 && recordPassesFilters()) return 0;
        rc = DbfFileZbDataManager::next(0, outPosition);
    }
    return rc;
}

int StructureList::first(int& recordNo)
{
    int rc = DbfFileZbDataManager::first(recordNo);
    int position = 0;
    rc = skipFailing(rc, position);
    // The base put its own first record into recordNo, but skipping may have moved on from there,
    // so the number is taken again from where the walk stopped.
    if (rc == 0) recordNo = currentRecordNo();
    return rc;
}

int StructureList::goFirst()
{
    int recordNo = -1;
    return first(recordNo);
}

int StructureList::next(int position, int& outPosition)
{
    int rc = DbfFileZbDataManager::next(position, outPosition);
    return skipFailing(rc, outPosition);
}

int StructureList::goNext()
{
    int position = 0;
    return next(0, position);
}

// Counts by walking the filtered list from the start, so the cost grows with the table. The walk
// moves the current record, hence the save before it and the restore after it.
int StructureList::countRecords()
{
    savePosition();
    int count = 0;
    int recordNo = -1;
    int position = 0;
    for (int rc = first(recordNo); rc == 0; rc = next(0, position)) ++count;
    // The position saved above is taken back.
    static_cast<void>(restorePosition());
    return count;
}

int StructureList::selectSortOrder(int n)
{
    if (n < 0 || n >= kSortOrderCount) return failWith(kStatusBadIndex);
    const int rc = selectTagByIndex(n);
    invalidateNavigatorList();
    return rc;
}

// Adds to the kind's filter instead of replacing it: ids 4 and then 7 leave {4, 7}, and -1 empties
// it again. Duplicates are not removed; they change nothing in the test but do count in
// filterIdArray.
int StructureList::setFilterId(int kind, int id)
{
    if (kind < 0 || kind >= kFilterCount) return failWith(kStatusInvalidArgument);
    if (id == -1)
        m_filters[static_cast<std::size_t>(kind)].clear();
    else
        m_filters[static_cast<std::size_t>(kind)].push_back(id);
    invalidateNavigatorList();
    return 0;
}

// Looks a name up in the list belonging to the kind and adds its id. A blank name, a name not
// found or a closed list gives -1, which setFilterId takes as "clear this kind", so the listing
// then shows every id of that kind.
int StructureList::addFilterByName(int kind, std::string_view name)
{
    std::string wanted(name);
    trimBlanks(wanted);
    auto idIn = [&wanted](DbfFileZbDataManager* list) {
        return list && list->isOpen() && !wanted.empty() ? list->findIdByName(wanted) : -1;
    };
    int id = -1;
    switch (kind) {
    case kFilterStream: id = idIn(studyLinks().streamList()); break;
    case kFilterCategory: id = idIn(studyLinks().categoryList()); break;
    case kFilterOccupancyType: id = isDirectKeyword(name) ? 0 : idIn(studyDamageFunctionList()); break;
    case kFilterModule: {
        StructureModuleAssignManager* modules = studyStructureModuleManager();
        id = idIn(modules ? modules->getDataManager() : nullptr);
        break;
    }
    default: return failWith(kStatusInvalidArgument);
    }
    // Anything below -1 is brought to -1 too. Otherwise it would be added as an id, and the filter
    // would then ask for records holding that number.
    if (id < -1) id = -1;
    return setFilterId(kind, id);
}

void StructureList::clearFilters()
{
    for (auto& filter : m_filters) filter.clear();
    invalidateNavigatorList();
}

// Returns the ids followed by at least one 0, in an array never shorter than two: {5, 9} gives {5,
// 9, 0} with count 2, and no ids give {0, 0} with count 0. The reference points into
// m_filterArrays, so the next call for the same kind overwrites it. The mask folds any kind into 0
// to 3, for example 4 into 0.
const std::vector<int>& StructureList::filterIdArray(int kind, int& count)
{
    kind &= 3;
    const std::vector<int>& ids = m_filters[static_cast<std::size_t>(kind)];
    std::vector<int>& array = m_filterArrays[static_cast<std::size_t>(kind)];
    array.assign(std::max<std::size_t>(2, ids.size() + 1), 0);
    std::copy(ids.begin(), ids.end(), array.begin());
    count = static_cast<int>(ids.size());
    return array;
}

int StructureList::filterByPlanYearModules(std::string_view planName, std::string_view yearName)
{
    PlanList* plans = studyLinks().planList();
    YearList* years = studyLinks().yearList();
    std::string plan(planName), year(yearName);
    trimBlanks(plan);
    trimBlanks(year);
    const int planId = plans && plans->isOpen() ? plans->findIdByName(plan) : -1;
    // Checked before the module filter is cleared, so a plan that cannot be found leaves the
    // earlier filter as it was.
    if (planId < 1) return failWith(kStatusInvalidArgument);
    const int yearId = years && years->isOpen() ? years->findIdByName(year) : -1;
    m_filters[kFilterModule].clear();
    if (StructureModuleAssignManager* modules = studyStructureModuleManager()) {
        int moduleId = -1;
        for (int rc = modules->firstModuleOf(moduleId, planId, yearId); rc == 0;
             rc = modules->nextModuleOf(moduleId, planId, yearId))
            m_filters[kFilterModule].push_back(moduleId);
    }
    invalidateNavigatorList();
    return 0;
}

// Counts through m_query only when the flag is set and the query has a relation; otherwise it
// counts the filtered walk. The filterIdArray call refreshes the stored module array, and its
// count is not used here.
int StructureList::queryStructures(int flag)
{
    int count = 0;
    filterIdArray(kFilterModule, count);
    if (flag && m_query.getRelation()) return m_query.countRecords();
    return countRecords();
}

// ---- Conversions -----------------------------------------------------------------------------

int StructureList::recordToStructure(Structure& s)
{
    // Reads the current record through the raw handles. Ids go in unchecked and without name
    // lookups, and the caller must already have positioned the table. The object is not cleared
    // first, so meta data, image name and automatic flags keep their old content where the column
    // is missing.
    if (!getTable() || !handle(fId)) return failWith(kStatusNoFieldHandle);
    auto lng = [this](int f) { return handle(f) ? static_cast<int>(f4long(handle(f))) : -1; };
    auto dbl = [this](int f) { return handle(f) ? f4double(handle(f)) : Structure::kUnset; };
    s.setId(lng(fId));
    // The fields hold what a structure took before: the setters take it whole.
    static_cast<void>(s.setName(fieldText(handle(fName))));
    static_cast<void>(s.setDescription(fieldText(handle(fDesc))));
    static_cast<void>(s.setDate(fieldText(handle(fDate))));
    // The number goes in just as atoi reads it, 0 for a blank field. fieldsToStructure hands the
    // text to setYearInPlaceText instead, so the two reads can differ for an old or empty year.
    static_cast<void>(s.setYearInPlace(std::atoi(fieldText(handle(fYear)).c_str())));
    s.setCategoryIdRaw(lng(fCategory));
    s.setStreamIdRaw(lng(fStream));
    s.setBankRaw(lng(fBank));
    static_cast<void>(s.setStation(dbl(fStation)));
    s.setCalculatedReachIdRaw(lng(fCalcReach));
    s.setUserReachIdRaw(lng(fUserReach));
    s.setModuleIdRaw(lng(fModule));
    s.setFirstFloorFlag(lng(fUseFirstFloor));
    // Relies on the columns following the order of Structure::Elevation: index 3, the zero damage
    // depth, lands on fFirstFloor + 3, which is fZeroDamage. The values further down work the same
    // way, with kind 2 on fValOther.
    for (int i = 0; i < Structure::kElevationCount; ++i) s.setElevationRaw(i, dbl(fFirstFloor + i));
    s.setOccupancyTypeIdRaw(lng(fOccType));
    for (int k = 0; k < Structure::kValueCount; ++k) s.setValueRaw(k, dbl(fValStruc + k));
    static_cast<void>(s.setStreet(fieldText(handle(fStreet))));
    static_cast<void>(s.setCity(fieldText(handle(fCity))));
    s.setState(fieldText(handle(fState)));
    static_cast<void>(s.setZipCode(fieldText(handle(fZip))));
    s.northing = dbl(fNorth);
    s.easting = dbl(fEast);
    s.zone = dbl(fZone);
    if (handle(fMeta)) s.setMetaData(f4memoStr(handle(fMeta)));
    if (handle(fImage)) static_cast<void>(s.setImageFileName(f4memoStr(handle(fImage))));
    s.numberOfStructures = lng(fNumStruct);
    // The flags arrive as the stored letters, not as 0 or 1, and the column order differs from the
    // member order: coordinate stands before bank in the table. kAutoFlagField maps one to the
    // other.
    for (int i = 0; i < Structure::kAutoFlagCount; ++i)
        if (FIELD4* f = handle(kAutoFlagField[i])) s.autoFlags[static_cast<std::size_t>(i)] = static_cast<char>(f4char(f));
    s.numberOfCars = lng(fNumCars);
    s.setParcelNumber(fieldText(handle(fParcel)));
    return 0;
}

int StructureList::structureToRecord(Structure& s)
{
    if (!getTable() || !handle(fId)) return failWith(kStatusNoFieldHandle);
    // One field list for both write paths: the field objects are filled as for add and replace,
    // then assigned to the record, every number checked before the first is written. This path
    // stores an incomplete object with its validity flag 0 (its code is not a refusal here), and
    // always as a listed, stored record.
    static_cast<void>(structureToFields(s));
    if (DbfFieldValue* o = fieldObject(fClass)) o->setInt(1);
    if (DbfFieldValue* o = fieldObject(fNew)) o->setInt(0);
    return assignFieldsToRecord();
}

int StructureList::structureToFields(Structure& s)
{
    // The base's code is kept and returned only at the end, after every field is filled. Callers
    // therefore have a full set of fields even for an incomplete object, and decide for themselves
    // whether the code matters: writeStructure passes it on, structureToRecord drops it.
    const int common = DbfFileZbDataManager::objectToRecord(s);
    auto setInt = [this](int f, int v) {
        if (DbfFieldValue* o = fieldObject(f)) o->setInt(v);
    };
    auto setDouble = [this](int f, double v) {
        if (DbfFieldValue* o = fieldObject(f)) o->setDouble(v);
    };
    auto setText = [this](int f, std::string_view v) {
        if (DbfFieldValue* o = fieldObject(f)) o->setText(v);
    };
    setText(fYear, std::to_string(s.getYearInPlace()));
    setInt(fCategory, s.getCategoryId());
    setInt(fStream, s.getStreamId());
    setInt(fBank, storedBank(s));
    setDouble(fStation, s.getStation());
    // The calculated reach is worked out anew at every write instead of trusting the id the object
    // holds, so a changed stream, bank or station is reflected in the stored reach.
    setInt(fCalcReach, s.computeCalculatedReach());
    setInt(fUserReach, s.getUserReachId());
    setInt(fModule, s.getModuleId());
    setInt(fUseFirstFloor, s.getFirstFloorFlag());
    for (int i = 0; i < Structure::kElevationCount; ++i) setDouble(fFirstFloor + i, s.elevation(i));
    setInt(fOccType, s.getOccupancyTypeId());
    for (int k = 0; k < Structure::kValueCount; ++k) setDouble(fValStruc + k, s.getValueQuiet(k));
    setText(fStreet, s.getStreet());
    setText(fCity, s.getCity());
    setText(fState, s.getState());
    setText(fZip, s.getZipCode());
    setDouble(fNorth, s.northing);
    setDouble(fEast, s.easting);
    setDouble(fZone, s.zone);
    setText(fImage, s.hasImageFileName() ? s.getImageFileName() : std::string());
    setInt(fNumStruct, s.numberOfStructures);
    for (int i = 0; i < Structure::kAutoFlagCount; ++i)
        if (DbfFieldValue* o = fieldObject(kAutoFlagField[i]))
            o->setLogical(structureLogicalLetter(s.autoFlags[static_cast<std::size_t>(i)]));
    setInt(fNumCars, s.numberOfCars);
    setText(fParcel, s.getParcelNumber());
    return common;
}

int StructureList::fieldsToStructure(Structure& s)
{
    // Fills the field objects from the current record; everything below reads those. Unlike
    // recordToStructure it uses the ordinary setters for the ids, and their answers are dropped,
    // so a reference one of them refuses does not stop the read.
    if (const int rc = readRecord()) return failWith(rc);
    // The common columns' read answers 0; the fields hold what a structure took before.
    static_cast<void>(DbfFileZbDataManager::recordToObject(s));
    auto intOf = [this](int f) { return fieldObject(f) ? fieldObject(f)->getInt() : -1; };
    auto dblOf = [this](int f) { return fieldObject(f) ? fieldObject(f)->getDouble() : Structure::kUnset; };
    auto textOf = [this](int f) {
        std::string t = fieldObject(f) ? fieldObject(f)->getText() : std::string();
        trimTrailingBlanks(t);
        return t;
    };
    s.setYearInPlaceText(textOf(fYear));
    static_cast<void>(s.setCategoryId(intOf(fCategory)));
    static_cast<void>(s.setStreamId(intOf(fStream)));
    // Only a real bank is passed on, since setBank refuses others with a notice. For an unset bank
    // the object keeps what it had, which is -1 in a freshly made Structure.
    if (intOf(fBank) >= 0 && intOf(fBank) <= 2) static_cast<void>(s.setBank(intOf(fBank)));
    static_cast<void>(s.setStation(dblOf(fStation)));
    static_cast<void>(s.setCalculatedReachId(intOf(fCalcReach)));
    static_cast<void>(s.setUserReachId(intOf(fUserReach)));
    static_cast<void>(s.setModuleId(intOf(fModule)));
    s.setFirstFloorFlag(intOf(fUseFirstFloor));
    for (int i = 0; i < Structure::kElevationCount; ++i) s.setElevationRaw(i, dblOf(fFirstFloor + i));
    static_cast<void>(s.setOccupancyTypeId(intOf(fOccType)));
    for (int k = 0; k < Structure::kValueCount; ++k) s.setValueRaw(k, dblOf(fValStruc + k));
    static_cast<void>(s.setStreet(textOf(fStreet)));
    static_cast<void>(s.setCity(textOf(fCity)));
    s.setState(textOf(fState));
    static_cast<void>(s.setZipCode(textOf(fZip)));
    s.northing = dblOf(fNorth);
    s.easting = dblOf(fEast);
    s.zone = dblOf(fZone);
    if (fieldObject(fImage)) static_cast<void>(s.setImageFileName(fieldObject(fImage)->getText()));
    s.numberOfStructures = intOf(fNumStruct);
    for (int i = 0; i < Structure::kAutoFlagCount; ++i)
        if (DbfFieldValue* o = fieldObject(kAutoFlagField[i])) s.autoFlags[static_cast<std::size_t>(i)] = o->getLogical();
    s.numberOfCars = intOf(fNumCars);
    s.setParcelNumber(textOf(fParcel));
    return 0;
}

// ---- Storing ---------------------------------------------------------------------------------

int StructureList::invalidateOf(Structure& s, bool checkIds, MarkedFunctionKeys* marked)
{
    // With checkIds an incomplete structure marks nothing and counts as success. Callers pass
    // false for structures already stored, whose functions are marked whatever their ids are.
    if (checkIds && (s.getStreamId() < 1 || s.getCategoryId() < 1 || s.getModuleId() < 1)) return 0;
    // The reaches the stage-damage computation counts the structure in, whichever way it is told
    // to take the reaches structures name: the functions of each are out of date.
    FirstFailure noted;
    for (int reachId : s.reachesCountedIn())
        noted(invalidateAggregatedFunctions(s.getModuleId(), s.getStreamId(), reachId, s.getCategoryId(), marked));
    return noted.code();
}

// Collects the places of all undeleted structures on the given streams. With the stream and
// station key they come grouped by stream, in the order the streams were asked for; without it
// they come in record order. An empty result can also mean that the table is not open or lacks one
// of the columns.
std::vector<StructurePlace> StructureList::placesOnStreams(const std::vector<int>& streamIds)
{
    std::vector<StructurePlace> places;
    DATA4* table = getTable();
    if (!table || !handle(fId) || !handle(fStream) || !handle(fBank) || !handle(fStation) || !handle(fUserReach))
        return places;
    // Ids below 1 are dropped and repeats removed; with the index, a stream listed twice would
    // otherwise return its structures twice.
    std::vector<int> streams;
    for (int streamId : streamIds)
        if (streamId > 0 && std::find(streams.begin(), streams.end(), streamId) == streams.end())
            streams.push_back(streamId);
    auto place = [this](int streamId) {
        return StructurePlace{static_cast<int>(f4long(handle(fId))), streamId, static_cast<int>(f4long(handle(fBank))),
                              f4double(handle(fStation)), static_cast<int>(f4long(handle(fUserReach)))};
    };
    // Read through the field handles, the list's order and record left as they are: each stream's
    // structures one after the other in the stream and station key, or, without that key, every
    // record in turn.
    TAG4* previousTag = d4tagSelected(table);
    const long previousRecord = d4recNo(table);
    const int tag = findTagByDescription("IDSTRM STASTRU");
    if (tag >= 0 && getTagHandle(tag)) {
        d4tagSelect(table, getTagHandle(tag));
        for (int streamId : streams) {
            char prefix[16];
            // Has to match the ten-character STR(ID_STREAM,10,0) at the front of the key: stream
            // 42 is sought as eight blanks and "42". The longest positive int has ten digits, so
            // 16 characters are enough.
            std::snprintf(prefix, sizeof prefix, "%10i", streamId);
            // The seek may stop on a later key (r4after) when the stream has no structure. The
            // comparison inside the loop catches that at once, and it also ends the walk where the
            // next stream begins.
            for (int rc = d4seek(table, prefix); (rc == 0 || rc == r4after) && !d4eof(table); rc = d4skip(table, 1)) {
                if (f4long(handle(fStream)) != streamId) break;
                if (!d4deleted(table)) places.push_back(place(streamId));
            }
        }
    } else {
        d4tagSelect(table, nullptr);
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            const int streamId = static_cast<int>(f4long(handle(fStream)));
            if (!d4deleted(table) && std::find(streams.begin(), streams.end(), streamId) != streams.end())
                places.push_back(place(streamId));
        }
    }
    // Puts back the order and record noted before the walk, so a caller in the middle of listing
    // does not lose its place.
    returnTo(table, previousTag, previousRecord);
    return places;
}

// Marks for both the stored and the new state. A structure moved from reach 2 to reach 3 changes
// the damage in both, so the functions of both go out of date. The two passes share one key set,
// so a structure that stays where it was marks each function once, not twice.
int StructureList::invalidateChange(Structure* stored, Structure& s, bool checkIds, MarkedFunctionKeys* marked)
{
    MarkedFunctionKeys own;
    MarkedFunctionKeys* keys = marked ? marked : &own;
    FirstFailure noted;
    if (stored) noted(invalidateOf(*stored, false, keys));
    noted(invalidateOf(s, checkIds, keys));
    return noted.code();
}

// A failed mark returns before anything is written. With the order reversed, a stored structure
// could stand beside functions that still read as current.
int StructureList::addStructure(Structure& s)
{
    if (const int rc = invalidateReplaced(s, findStoredRecords(s).forAdd(), true)) return rc;
    return writeStructure(s);
}

// A record number below 1 means that nothing is replaced. A record that cannot be read is treated
// the same way, and only the new state is marked. Reading the old record moves the table's current
// record.
int StructureList::invalidateReplaced(Structure& s, int replacedRecord, bool checkIds)
{
    Structure replaced;
    const bool replaces = replacedRecord > 0 && readStructureAt(replacedRecord, replaced) == 0;
    return invalidateChange(replaces ? &replaced : nullptr, s, checkIds);
}

int StructureList::writeStructure(Structure& s)
{
    int decision = 1;
    int rc = prepareObjectForWrite(s, decision);
    if (rc == 0) {
        rc = structureToFields(s);
        // The record is stored even when the fill reported an incomplete object. The fill's code
        // is the one returned, and a storage failure shows only when the fill had none.
        const int written = storeRecord(decision);
        if (rc == 0) rc = written;
    }
    invalidateNavigatorList();
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int StructureList::appendRecord(Structure& s)
{
    // Noted before prepareObjectForWrite, which may give the object an id. Only an id drawn during
    // this call is given back on failure; one the caller brought along stays in use.
    const bool drewId = s.getId() < 0;
    int decision = 1;
    int rc = prepareObjectForWrite(s, decision);
    if (rc == 0 && decision == 0) rc = kStatusRecordIncomplete;
    DATA4* table = getTable();
    if (rc == 0 && !table) rc = kStatusFileError;
    if (rc == 0) {
        // The library wants this order: start the append, blank the new record, fill it, then
        // append. A failure at any step after the checks leads to abandonAppend, so that no
        // half-filled record stays pending.
        if (writeChecked(getPath(), [table]() { return d4appendStart(table, 0); }) != r4success ||
            d4blank(table) != r4success)
            rc = kStatusFileError;
        if (rc == 0) rc = structureToRecord(s);
        if (rc == 0) {
            // A key the unique tag holds already is a name taken; anything else a failed write.
            const int appended = writeChecked(getPath(), [table]() { return d4append(table); });
            if (appended != 0) rc = appended == r4unique ? kStatusDuplicateName : kStatusFileError;
        }
        if (rc != 0) abandonAppend();
    }
    invalidateNavigatorList();
    if (rc != 0) {
        if (drewId) releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

// Both replace forms share one path and differ in how rewriteStructure finds the record: without a
// number resolveObject works from the object, with one resolveObjectAt is given the number.
int StructureList::replaceStructure(Structure& s) { return replaceAndInvalidate(s, std::nullopt); }

int StructureList::replaceStructureAt(int recordNo, Structure& s) { return replaceAndInvalidate(s, recordNo); }

int StructureList::replaceAndInvalidate(Structure& s, std::optional<int> recordNo)
{
    if (const int rc = invalidateReplaced(s, findStoredRecords(s).forReplace(), false)) return rc;
    return rewriteStructure(s, recordNo);
}

int StructureList::rewriteStructure(Structure& s, std::optional<int> recordNo)
{
    int decision = 0;
    int rc = recordNo ? resolveObjectAt(*recordNo, s, decision) : resolveObject(s, decision);
    if (rc == 0) {
        if (decision == 1 && s.getId() < 1) {
            // No id is handed out that the id counter could not record.
            const int id = newId();
            if (id < 1) rc = kStatusFileError;
            else s.setId(id);
        }
        if (rc == 0) rc = structureToFields(s);
        const int written = storeRecord(decision);
        if (rc == 0) rc = written;
    }
    invalidateNavigatorList();
    return failWith(rc);
}

// Record numbers start at 1. On success the table stays on that record, and the object is filled
// without being cleared first.
int StructureList::readStructureAt(int recordNo, Structure& s)
{
    if (recordNo < 1 || positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    return recordToStructure(s);
}

int StructureList::readCurrentStructure(Structure& s)
{
    // Needed because recordToStructure leaves some members alone when their column is missing; an
    // object used for several records would otherwise carry an earlier image name or meta data
    // along.
    s.clear();
    return readStructureAt(currentRecordNo(), s);
}

// The record is read first because its stream, reaches, category and module name the functions to
// mark. Once it is deleted those keys could no longer be found, and a failed mark leaves the
// record in place.
int StructureList::deleteAt(int recordNo, MarkedFunctionKeys* marked)
{
    Structure s;
    if (const int rc = readStructureAt(recordNo, s)) return rc;
    if (const int rc = invalidateOf(s, false, marked)) return rc;
    return deleteRecordAt(recordNo);
}

int StructureList::deleteCurrent() { return deleteAt(currentRecordNo()); }

int StructureList::deleteByFilter(int kind, int id, RemovalCount* count)
{
    // Reset before any check, so a refused call reports 0 found and 0 removed instead of numbers
    // from an earlier one.
    if (count) *count = {};
    const int field = filterFieldIndex(kind);
    if (field < 0) return failWith(kStatusInvalidArgument);
    DATA4* table = getTable();
    if (!table || !handle(field)) return failWith(kStatusFileError);
    // The record numbers are gathered before the first change, as the marks and writes inside the
    // loop move the table. The pack waits until after the loop because it renumbers records.
    const std::vector<long> records = recordsHolding(field, id);
    if (count) count->found = static_cast<int>(records.size());
    // The structures of the filter one after the other, each function it counts in marked once:
    // the marks, then the structure's delete mark, written on its own, then its direct-dollar
    // occupancy type. The first step that fails stops the deletes: none is skipped, and none after
    // it is deleted.
    int rc = 0;
    bool deleted = false;
    MarkedFunctionKeys marked;
    for (long recordNo : records) {
        if (writeChecked(getPath(), [&] { return d4go(table, recordNo); }) != 0) {
            rc = kStatusFileError;
            break;
        }
        Structure s;
        if ((rc = fieldsToStructure(s)) != 0) break;
        // Taken while the record is still current and undeleted; it is needed only after the
        // delete has been written.
        const int typeId = static_cast<int>(f4long(handle(fOccType)));
        if ((rc = invalidateOf(s, false, &marked)) != 0) break;
        // Marking may have moved the table, and d4delete acts on whatever record is current, so
        // the record is selected again first.
        if (writeChecked(getPath(), [&] { return d4go(table, recordNo); }) != 0) {
            rc = kStatusFileError;
            break;
        }
        d4delete(table);
        if ((rc = writeBackCurrent()) != 0) break;
        deleted = true;
        if (count) ++count->removed;
        if (DamageFunctionList* types = studyDamageFunctionList(); types && types->isOpen()) {
            // A type the table does not hold has nothing to delete.
            const int deleted = types->deleteDirectDollarById(typeId);
            if (deleted != 0 && deleted != kStatusNotFound) {
                rc = deleted;
                break;
            }
        }
    }
    // The deletes written are made: the pack after them fails none. With none written it has
    // nothing to take out, and the study stays as the refused write found it.
    if (deleted) packAfterDelete();
    invalidateList();
    // On the first record; an empty table has none.
    static_cast<void>(d4top(table));
    return rc == 0 ? 0 : failWith(rc);
}

// Gathers matches in record order with no tag selected, so the active filters and sort order play
// no part. The selected tag is put back but the current record is not, so callers go to each
// record themselves.
std::vector<long> StructureList::recordsHolding(int field, int id)
{
    std::vector<long> records;
    DATA4* table = getTable();
    if (!table || !handle(field)) return records;
    TAG4* selected = d4tagSelected(table);
    d4tagSelect(table, nullptr);
    for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1))
        if (!d4deleted(table) && f4long(handle(field)) == id) records.push_back(d4recNo(table));
    d4tagSelect(table, selected);
    return records;
}

// Marks the functions of every structure holding the id, without changing the structures. It stops
// at the first failure, and marks made before it stay. Since the key set is shared, fifty
// structures in the same reach, category and module cause each function to be marked once.
int StructureList::invalidateStructuresWith(int kind, int id, bool checkIds, MarkedFunctionKeys& marked)
{
    const int field = filterFieldIndex(kind);
    if (field < 0) return failWith(kStatusInvalidArgument);
    DATA4* table = getTable();
    // A table that is not open holds no structure to mark.
    if (!table || !handle(field)) return 0;
    // The records first: the marks read other tables between the structures.
    for (long recordNo : recordsHolding(field, id)) {
        if (writeChecked(getPath(), [&] { return d4go(table, recordNo); }) != 0) return failWith(kStatusFileError);
        Structure s;
        if (const int rc = recordToStructure(s)) return failWith(rc);
        if (const int rc = invalidateOf(s, checkIds, &marked)) return rc;
    }
    return 0;
}

// Answers 1 at the first undeleted match and 0 otherwise, an unknown kind or a closed table
// included, so 0 is no proof that the table was searched. The current record is moved and not put
// back.
int StructureList::anyWithId(int kind, int id)
{
    const int field = filterFieldIndex(kind);
    DATA4* table = getTable();
    if (field < 0 || !table || !handle(field)) return 0;
    FIELD4* h = handle(field);
    for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1))
        if (!d4deleted(table) && f4long(h) == id) return 1;
    return 0;
}

// These four read the record the table stands on, without moving it, and give -1 when the column
// has no handle.
int StructureList::currentStreamId() { return handle(fStream) ? static_cast<int>(f4long(handle(fStream))) : -1; }
int StructureList::currentCategoryId() { return handle(fCategory) ? static_cast<int>(f4long(handle(fCategory))) : -1; }
int StructureList::currentModuleId() { return handle(fModule) ? static_cast<int>(f4long(handle(fModule))) : -1; }
int StructureList::currentOccupancyTypeId() { return handle(fOccType) ? static_cast<int>(f4long(handle(fOccType))) : -1; }

// Marks one function at most once per set and remembers refusals as m_after demands. StopMarking
// makes every later call return the first failure, even for keys already marked; RefuseTheKey
// repeats the code for that key alone without trying again; under any other setting a failed key
// is tried again next time.
int MarkedFunctionKeys::mark(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    if (m_failedMark != 0) return m_failedMark;
    const std::array<int, 5> key{planId, yearId, streamId, reachId, categoryId};
    if (m_marked.count(key) != 0) return 0;
    if (const auto refused = m_refused.find(key); refused != m_refused.end()) return refused->second;
    // The state before the mark is what tells a real change from a repeat. If the function was
    // Current and the call fails, but the function now reads OutOfDate, something was written and
    // m_written is set. A function already out of date, or none at all, leaves m_written alone.
    // With an unknown state only a successful mark counts.
    const FunctionMark before = functionMarkAt(planId, yearId, streamId, reachId, categoryId);
    // The results are marked before the function, the key's own first.
    const bool resultValidBefore = before == FunctionMark::Current && resultValidAt(planId, yearId, streamId, reachId);
    const int rc = markAggregatedFunctionOutOfDate(planId, yearId, streamId, reachId, categoryId);
    if (rc == 0) m_marked.insert(key);
    else if (m_after == AfterRefusal::StopMarking) m_failedMark = rc;
    else if (m_after == AfterRefusal::RefuseTheKey) m_refused.emplace(key, rc);
    // A mark that failed may have failed after the function's own record was written, or after
    // the key's result was.
    if ((before == FunctionMark::Current &&
         (rc == 0 || functionMarkAt(planId, yearId, streamId, reachId, categoryId) == FunctionMark::OutOfDate ||
          (resultValidBefore && !resultValidAt(planId, yearId, streamId, reachId)))) ||
        (before == FunctionMark::Unknown && rc == 0))
        m_written = true;
    return rc;
}

int StructureList::invalidateAggregatedFunctions(int moduleId, int streamId, int reachId, int categoryId,
                                                 MarkedFunctionKeys* marked)
{
    // Without an open module table no plan or year can be tied to the module, so there is nothing
    // to mark and the answer is success.
    StructureModuleAssignManager* modules = studyStructureModuleManager();
    if (!modules || !modules->getLookupManager()->isOpen()) return 0;
    int planId = 0;
    int yearId = 0;
    // All plan and year pairs are collected before the first mark, so the walk through the module
    // assignments is finished before marking touches other tables. A module used by plans 1 and 2
    // in year 5 gives (1, 5) and (2, 5), hence two functions for this reach and category.
    std::vector<std::pair<int, int>> keys;
    for (int rc = modules->firstKeyOfFunction(moduleId, planId, yearId); rc == 0;
         rc = modules->nextKeyOfFunction(moduleId, planId, yearId))
        keys.emplace_back(planId, yearId);
    // Every key is marked; the first mark that failed is passed on.
    FirstFailure noted;
    // With a key set, repeats are filtered and refusals remembered by MarkedFunctionKeys::mark;
    // without one, each pair is marked directly every time.
    for (const auto& [plan, year] : keys)
        noted(marked ? marked->mark(plan, year, streamId, reachId, categoryId)
                     : markAggregatedFunctionOutOfDate(plan, year, streamId, reachId, categoryId));
    return noted.code() == 0 ? 0 : failWith(noted.code());
}
