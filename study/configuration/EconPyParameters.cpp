/*
 * Keeps a few computation switches for each pair of plan and year, one record per pair. Reads and
 * writes by name turn the names into ids and go on to the versions by id, which find the record
 * through a seek on a combined key. A read that finds no record hands back default switches with a
 * not-found code, while a write rewrites the record found or appends a new one. The seek leaves
 * the table on the record that the following read or rewrite uses.
 */
#include "EconPyParameters.h"

#include "StatusCodes.h"
#include "StudyLists.h"

#include <cstdio>
#include <string>

bool EconPyParameters::s_instanceExists = false;

namespace {

const DbfFieldDefinition kFields[] = {
    {"ID_PLAN", 'N', 10, 0, 0, "PLAN ID             ", 0},
    {"ID_YEAR", 'N', 10, 0, 0, "YEAR ID             ", 0},
    {"ID_IMPAREA", 'N', 10, 0, 0, "REACH ID            ", 0},
    {"FL_USR_IA", 'N', 2, 0, 0, "USE IMP AREA NAME   ", 0},
    {"FL_REFFLOD", 'N', 2, 0, 0, "USE REFERENCE FLOOD ", 0},
    {"FL_RISKANL", 'N', 2, 0, 0, "USE RISK            ", 0},
    {"FL_INUNDAT", 'N', 2, 0, 0, "USE INNUNDATION LAYR", 0},
    {"", 0, 0, 0, 0, "", 0},
};

// The key joins both ids, each right-aligned in ten characters, and the filter keeps deleted
// records out of the lookup. seekPlanYear must build its key in exactly this form.
const DbfTagDefinition kTags[] = {
    {"LOOKUP_TAG", "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0)", ".NOT. DELETED()", 20, 0, "LOOKUP ID           "},
    {"", "", "", 0, 0, ""},
};

// Removes trailing spaces only, not tabs, so a blank-padded name can match: "Base  " gives "Base".
// A text that is empty or all spaces gives an empty string.
std::string trimmedRight(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

EconPyParameters::EconPyParameters()
{
    setFileName(kTableName);
    // Every instance gets the table layout: an instance made while another exists would
    // otherwise have no fields to read or write.
    EconPyParameters::defineStructure();
    EconPyParameters::bindFields();
    s_instanceExists = true;
}

EconPyParameters::~EconPyParameters() { s_instanceExists = false; }

void EconPyParameters::defineStructure()
{
    defineFields(static_cast<int>(std::size(kFields)), kFields);
    defineTags(static_cast<int>(std::size(kTags)), kTags);
}

void EconPyParameters::bindFields()
{
    // Listed in the order of the Field values, which putSwitches also follows for its values.
    // Changing one order alone would put switches into the wrong columns.
    const char* descriptions[kCount] = {"PLAN ID", "YEAR ID", "REACH ID", "USE IMP AREA NAME", "USE REFERENCE FLOOD",
                                        "USE RISK", "USE INNUNDATION LAYR"};
    for (int i = 0; i < kCount; ++i) m_field[i] = findFieldByDescription(descriptions[i]);
}

// A missing table, a tag that cannot be selected and an absent key all give false, so callers
// cannot tell them apart from the result.
bool EconPyParameters::seekPlanYear(int planId, int yearId)
{
    DATA4* table = getTable();
    if (!table) return false;
    if (selectTagByDescription("LOOKUP ID") != 0) return false;
    char key[32];
    // Plan 3 and year 12 give nine spaces, "3", eight spaces and "12", as STR does in the tag.
    // Even two ids of eleven characters fit the buffer.
    std::snprintf(key, sizeof key, "%10i%10i", planId, yearId);
    return d4seek(table, key) == 0;
}

int EconPyParameters::readByIds(int planId, int yearId, int& useReachName, int& useReferenceFlood, int& useRisk)
{
    if (!seekPlanYear(planId, yearId)) {
        // The outputs are filled before the failure is returned, so a caller that accepts a
        // missing record can go on with risk on and the other two switches off.
        useReachName = 0;
        useReferenceFlood = 0;
        useRisk = 1;
        return failWith(kStatusNotFound);
    }
    // If this read fails, the three outputs keep what the caller passed in.
    if (const int rc = readRecord()) return failWith(rc);
    auto value = [this](Field f) { return getField(m_field[f]) ? getField(m_field[f])->getInt() : 0; };
    useReachName = value(kUseReachName);
    useReferenceFlood = value(kUseReferenceFlood);
    useRisk = value(kUseRisk);
    return 0;
}

int EconPyParameters::readByNames(std::string_view planName, std::string_view yearName, int& useReachName,
                                  int& useReferenceFlood, int& useRisk)
{
    const int planId = studyIdByName(StudyList::Plan, trimmedRight(planName));
    const int yearId = studyIdByName(StudyList::Year, trimmedRight(yearName));
    return readByIds(planId, yearId, useReachName, useReferenceFlood, useRisk);
}

void EconPyParameters::putSwitches(int planId, int yearId, int useReachName, int useReferenceFlood, int useRisk)
{
    // Reach id and inundation are set to 0 here; a caller that wants to keep the inundation value
    // must put it back afterwards.
    const int values[kCount] = {planId, yearId, 0, useReachName, useReferenceFlood, useRisk, 0};
    for (int i = 0; i < kCount; ++i) {
        if (DbfFieldValue* field = getField(m_field[i])) field->setInt(values[i]);
    }
}

int EconPyParameters::writeByIds(int planId, int yearId, int useReachName, int useReferenceFlood, int useRisk)
{
    // Checked first because the seek also gives false without a table, and that would otherwise
    // lead on to the append below.
    if (!getTable()) return failWith(kStatusFileError);
    if (seekPlanYear(planId, yearId)) {
        // The inundation switch keeps what the record holds.
        if (const int rc = readRecord()) return rc;
        // Saved before putSwitches overwrites it with 0, then restored, so a stored 1 survives the
        // rewrite.
        const int inundation = getField(m_field[kInundation]) ? getField(m_field[kInundation])->getInt() : 0;
        putSwitches(planId, yearId, useReachName, useReferenceFlood, useRisk);
        if (DbfFieldValue* field = getField(m_field[kInundation])) field->setInt(inundation);
        // The seek moved the engine's position directly, so the record number held by this object
        // is brought up to date before the rewrite.
        refreshCurrentRecordNo();
        return failWith(writeRecord(0));
    }
    // No record for this pair yet, so one is appended, with its inundation switch at 0.
    putSwitches(planId, yearId, useReachName, useReferenceFlood, useRisk);
    return writeRecord(1) == 0 ? 0 : failWith(kStatusFileError);
}

int EconPyParameters::writeByNames(std::string_view planName, std::string_view yearName, int useReachName,
                                   int useReferenceFlood, int useRisk)
{
    const int planId = studyIdByName(StudyList::Plan, trimmedRight(planName));
    const int yearId = studyIdByName(StudyList::Year, trimmedRight(yearName));
    return writeByIds(planId, yearId, useReachName, useReferenceFlood, useRisk);
}
