/*
 * Gives seven lookup tables their record fields and index tags, held as constant arrays. Each
 * constructor passes a one-letter code to the base, then calls defineStructure, which hands the
 * table's arrays to the base through defineLookup, and then bindFields. The structure module table
 * alone also installs a navigator filter on its plan field.
 */
#include "LookupTables.h"

#include "DbfFileZbDataManager.h"
#include "NavigatorFilter.h"
#include "RecordNavigatorManager.h"
#include "StudySelection.h"

namespace {

// The condition of each real tag: a record marked as deleted stays out of the index, so a search
// through a tag does not meet it.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// Every lookup field is numeric, 10 wide, no decimals.
constexpr DbfFieldDefinition idField(const char* name, const char* description)
{
    return DbfFieldDefinition{name, 'N', 10, 0, 0, description, 0};
}
// Closes each field array. The closing entry is counted in the size passed on, so a new field goes
// before it.
constexpr DbfFieldDefinition kEndField{"", 0, 0, 0, 0, "", 0};
constexpr DbfTagDefinition kEndTag{"", "", "", 0, 0, ""};

// The descriptions are blank-padded to one common width. The structure module constructor finds
// its plan field by the description PLAN ID, so the two texts must be changed together.
constexpr const char* kPlanId = "PLAN ID             ";
constexpr const char* kYearId = "YEAR ID             ";
constexpr const char* kStreamId = "STREAM ID           ";
constexpr const char* kReachId = "REACH ID            ";
constexpr const char* kCategoryId = "CATEGORY ID         ";
constexpr const char* kFunctionId = "FUNCTION ID         ";
constexpr const char* kLookupId = "LOOKUP ID           ";
// STR pads each id with blanks on the left to 10 characters, so this key is 40 characters long and
// its parts cannot run together. Unpadded, plan 1 with year 23 and plan 12 with year 3 would both
// give 123.
constexpr const char* kReachKey =
    "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0) + STR(ID_STREAM,10,0) + STR(ID_IMPAREA,10,0)";

const DbfFieldDefinition kSgrpFields[] = {
    idField("ID_PLAN", kPlanId), idField("ID_YEAR", kYearId), idField("ID_SGRP", kFunctionId), kEndField};
// Here LOOKUP_TAG ends with the module's own id, so modules under one plan and year have different
// keys. L_PY_TAG leaves that id out and gives them all the same key.
const DbfTagDefinition kSgrpTags[] = {
    {"LOOKUP_TAG", "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0) + STR(ID_SGRP,10,0)", kNotDeleted, 20, 0, kLookupId},
    {"L_ID_TAG", "ID_SGRP", kNotDeleted, 0, 0, kFunctionId},
    {"L_PY_TAG", "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0)", kNotDeleted, 0, 0, "LOOKUP PY           "},
    kEndTag};

const DbfFieldDefinition kWspFields[] = {idField("ID_PLAN", kPlanId), idField("ID_YEAR", kYearId),
                                         idField("ID_STREAM", kStreamId), idField("ID_WSP", kFunctionId),
                                         kEndField};
// A profile belongs to a whole stream, so the table has no reach field and its key stops after
// three ids, 30 characters.
const DbfTagDefinition kWspTags[] = {
    {"LOOKUP_TAG", "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0) + STR(ID_STREAM,10,0)", kNotDeleted, 20, 0, kLookupId},
    {"L_ID_TAG", "ID_WSP", kNotDeleted, 0, 0, kFunctionId},
    kEndTag};

// Writes the field and tag arrays of a table keyed down to the reach. The function field's name
// serves both as the field and as the expression of L_ID_TAG, so the two cannot drift apart.
#define ZEB_REACH_LOOKUP(fieldsName, tagsName, functionField)                                            \
    const DbfFieldDefinition fieldsName[] = {idField("ID_PLAN", kPlanId), idField("ID_YEAR", kYearId),     \
                                             idField("ID_STREAM", kStreamId),                            \
                                             idField("ID_IMPAREA", kReachId),                            \
                                             idField(functionField, kFunctionId), kEndField};            \
    const DbfTagDefinition tagsName[] = {{"LOOKUP_TAG", kReachKey, kNotDeleted, 20, 0, kLookupId},        \
                                         {"L_ID_TAG", functionField, kNotDeleted, 0, 0, kFunctionId},    \
                                         kEndTag};

ZEB_REACH_LOOKUP(kProbFields, kProbTags, "ID_PROBFU")
ZEB_REACH_LOOKUP(kRatFields, kRatTags, "ID_RATING")
ZEB_REACH_LOOKUP(kLevFields, kLevTags, "ID_LEVEE")
ZEB_REACH_LOOKUP(kEadFields, kEadTags, "ID_EADRES")
#undef ZEB_REACH_LOOKUP

const DbfFieldDefinition kSdmgFields[] = {idField("ID_PLAN", kPlanId), idField("ID_YEAR", kYearId),
                                          idField("ID_STREAM", kStreamId), idField("ID_IMPAREA", kReachId),
                                          idField("ID_CATEGRY", kCategoryId), idField("ID_STGDAMG", kFunctionId),
                                          kEndField};
// The category adds a fifth part to the key, which makes it 50 characters long.
const DbfTagDefinition kSdmgTags[] = {
    {"LOOKUP_TAG",
     "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0) + STR(ID_STREAM,10,0) + STR(ID_IMPAREA,10,0) + STR(ID_CATEGRY,10,0)",
     kNotDeleted, 20, 0, kLookupId},
    {"L_ID_TAG", "ID_STGDAMG", kNotDeleted, 0, 0, kFunctionId},
    kEndTag};

// The sizes come from the array types, so a plain pointer does not compile and a count cannot go
// stale. kWspFields has four fields and the closing entry, so F is 5.
template <std::size_t F, std::size_t T>
void defineLookup(DbfFileManager& table, const DbfFieldDefinition (&fields)[F], const DbfTagDefinition (&tags)[T])
{
    table.defineFields(static_cast<int>(F), fields);
    table.defineTags(static_cast<int>(T), tags);
}

}  // namespace

StructureModuleLookup::StructureModuleLookup() : DbfFileZbLookupManager('Y')
{
    // The fields must be defined before they are bound, and before the filter below looks one up
    // by its description. Called from a constructor, the virtual defineStructure runs this class's
    // version, not that of a derived class.
    defineStructure();
    bindFields();
    // Every record passes filter 0 (wanted value -1) until a plan is chosen.
    DbfFileZbDataManager* plans = studyList(StudyList::Plan);
    // Without both a plan and a year list no filter is installed here, though the filter itself
    // uses only the plan list.
    if (plans && studyList(StudyList::Year)) {
        NavigatorFilter filter;
        // The plan table has the id field and this table the plan field: the filter binds both.
        static_cast<void>(filter.setSourceFieldByDescription(plans, "ID"));
        static_cast<void>(filter.setFilteredFieldByDescription(this, "PLAN ID"));
        filter.setWantedValue(-1);
        // Two slots are made, but only slot 0 is counted and filled here.
        m_navigator->allocateFilters(2);
        // Room for two filters was made just above.
        static_cast<void>(m_navigator->setFilterCount(1));
        static_cast<void>(m_navigator->setFilter(0, filter));
    }
}
void StructureModuleLookup::defineStructure() { defineLookup(*this, kSgrpFields, kSgrpTags); }

WspLookup::WspLookup() : DbfFileZbLookupManager('S')
{
    defineStructure();
    bindFields();
}
void WspLookup::defineStructure() { defineLookup(*this, kWspFields, kWspTags); }

// The four tables keyed down to the reach pass the same letter and differ only in their arrays.
FrequencyFunctionLookup::FrequencyFunctionLookup() : DbfFileZbLookupManager('R')
{
    defineStructure();
    bindFields();
}
void FrequencyFunctionLookup::defineStructure() { defineLookup(*this, kProbFields, kProbTags); }

RatingCurveLookup::RatingCurveLookup() : DbfFileZbLookupManager('R')
{
    defineStructure();
    bindFields();
}
void RatingCurveLookup::defineStructure() { defineLookup(*this, kRatFields, kRatTags); }

LeveeLookup::LeveeLookup() : DbfFileZbLookupManager('R')
{
    defineStructure();
    bindFields();
}
void LeveeLookup::defineStructure() { defineLookup(*this, kLevFields, kLevTags); }

EadResultLookup::EadResultLookup() : DbfFileZbLookupManager('R')
{
    defineStructure();
    bindFields();
}
void EadResultLookup::defineStructure() { defineLookup(*this, kEadFields, kEadTags); }

AggDamgFuncLookup::AggDamgFuncLookup() : DbfFileZbLookupManager('C')
{
    defineStructure();
    bindFields();
}
void AggDamgFuncLookup::defineStructure() { defineLookup(*this, kSdmgFields, kSdmgTags); }
