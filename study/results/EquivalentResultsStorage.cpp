/*
 * Keeps equivalent-damage results in a table with one lookup key per plan and reach. Whole results
 * pass through the bound field values: an object is turned into a record and written, or a seek
 * makes a record current and its fields and two memo grids are turned back into an object. The
 * validity and out-of-date flags are instead changed straight through the engine's field handles
 * on the current record, then flushed. Both ways share the table's one current record and selected
 * tag, so a seek or a walk moves the position for whatever follows.
 */
#include "EquivalentResultsStorage.h"

#include "DamagedFiles.h"
#include "DeleteSteps.h"
#include "StatusCodes.h"
#include "TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kNotDeleted = ".NOT. DELETED()";

// The order of the rows matters: the engine handles are stored by row number, and the code below
// takes row 0 as the plan id and row 3 as the validity. The field values are found by the
// description text instead.
const DbfFieldDefinition kEquivalentFields[] = {
    {"ID_PLAN", 'N', 10, 0, 0, "PLAN ID             ", 0},
    {"ID_IMPAREA", 'N', 10, 0, 0, "REACH ID            ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"VALIDITY", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"NUORDEQEAD", 'N', 4, 0, 0, "EQUIVAD NROWS       ", 0},
    {"EQUIVADTB", 'M', 10, 0, 0, "EQUIV ANLDAMG BY CAT", 1},
    {"NUORDBENEF", 'N', 4, 0, 0, "BENEFIT NROWS       ", 0},
    {"BENEFITTB", 'M', 10, 0, 0, "BENEFIT TABLE       ", 1},
    {"", 0, 0, 0, 0, nullptr, 0},
};
// The closing blank row is counted too, so nine fields give 10; the loop that takes the engine
// handles stops at 9 to leave it out.
constexpr int kEquivalentFieldCount = static_cast<int>(sizeof kEquivalentFields / sizeof kEquivalentFields[0]);

const DbfTagDefinition kEquivalentTags[] = {
    {"LOOKUP_TAG", "STR(ID_PLAN,10,0) + STR(ID_IMPAREA,10,0)", kNotDeleted, 20, 0, "LOOKUP              "},
    {"", "", "", 0, 0, ""},
};
constexpr int kEquivalentTagCount = static_cast<int>(sizeof kEquivalentTags / sizeof kEquivalentTags[0]);

// Builds the text the lookup tag's expression gives, each id right-aligned in 10 places: plan 3
// and reach 12 give nine blanks, "3", eight blanks, "12". Another width or alignment would make
// every seek miss.
std::string lookupKey(int planId, int reachId)
{
    char key[32];
    std::snprintf(key, sizeof key, "%10i%10i", planId, reachId);
    return key;
}

// A two-column grid read into its columns; fewer rows when the grid holds fewer.
void gridColumns(DbfFieldValue* field, int wantedRows, std::vector<double>& first, std::vector<double>& second)
{
    // Both columns are emptied first, so that each early return below leaves no rows of an earlier
    // read.
    first.clear();
    second.clear();
    if (!field || wantedRows <= 0) return;
    int rows = 0, columns = 0;
    const std::vector<double>& values = field->getGridWithSize(rows, columns);
    if (rows <= 0 || columns < 2 || values.size() < static_cast<std::size_t>(rows) * 2) return;
    const int n = std::min(rows, wantedRows);
    std::vector<double> byColumns = field->isColumnMajor() ? values : std::vector<double>();
    // A grid held row by row is turned so that each column lies in one run: two rows (1, 10) and
    // (2, 20), held as 1, 10, 2, 20, become 1, 2, 10, 20.
    if (!field->isColumnMajor()) {
        byColumns.resize(static_cast<std::size_t>(rows) * columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                byColumns[static_cast<std::size_t>(c) * rows + r] = values[static_cast<std::size_t>(r) * columns + c];
    }
    first.assign(byColumns.begin(), byColumns.begin() + n);
    // The second column starts after all the grid's rows, not after the rows wanted: with 5 rows
    // held and 3 wanted, the first column takes places 0 to 2 and the second 5 to 7.
    second.assign(byColumns.begin() + rows, byColumns.begin() + rows + n);
}

} // namespace

// The structure is defined before the fields are bound, because binding looks them up by the
// descriptions that the definition brings in. The calls name this class, as a constructor does not
// reach a derived class's overrides.
EquivalentResultsStorage::EquivalentResultsStorage()
{
    setFileName(kTableName);
    EquivalentResultsStorage::defineStructure();
    setLevel('E');
    EquivalentResultsStorage::bindFields();
}

void EquivalentResultsStorage::defineStructure()
{
    defineFields(kEquivalentFieldCount, kEquivalentFields);
    defineTags(kEquivalentTagCount, kEquivalentTags);
    defineCountedGrids({{"EQUIVAD NROWS", "EQUIV ANLDAMG BY CAT"}, {"BENEFIT NROWS", "BENEFIT TABLE"}});
}

void EquivalentResultsStorage::bindFields()
{
    DbfFileZbDataLookManager::bindFields();
    m_equivRowsField = findFieldByDescription("EQUIVAD NROWS");
    m_equivTableField = findFieldByDescription("EQUIV ANLDAMG BY CAT");
    m_benefitRowsField = findFieldByDescription("BENEFIT NROWS");
    m_benefitTableField = findFieldByDescription("BENEFIT TABLE");
}

// With no open table every handle becomes null, which the methods that use the handles test before
// they write or read a flag.
void EquivalentResultsStorage::bindExtraFields()
{
    DbfFileZbDataLookManager::bindExtraFields();
    for (int i = 0; i < 9; ++i)
        mh_fields[i] = m_table ? d4field(m_table, kEquivalentFields[i].name) : nullptr;
}

// Makes the record of the plan and reach current and reads its fields. The other methods count on
// that position: after a 0 they convert or mark the current record without seeking again.
int EquivalentResultsStorage::seekPlanReach(int planId, int reachId)
{
    if (!m_table) return kStatusFileError;
    TAG4* tag = getTagByDescription("LOOKUP");
    if (!tag) return kStatusBadIndex;
    d4tagSelect(m_table, tag);
    // A record marked deleted whose pack was refused is no result, whatever the tag holds.
    if (d4seek(m_table, lookupKey(planId, reachId).c_str()) != r4success || d4deleted(m_table)) return kStatusNotFound;
    refreshCurrentRecordNo();
    return readRecord();
}

// The code is stored on success too, so a found record clears the status an earlier failure left.
int EquivalentResultsStorage::locate(int planId, int reachId)
{
    const int rc = seekPlanReach(planId, reachId);
    lastStatusCode = rc;
    return rc;
}

int EquivalentResultsStorage::readResults(int planId, int reachId, EquivalentResults& result)
{
    if (const int rc = seekPlanReach(planId, reachId)) return failWith(rc);
    return recordToResults(result);
}

int EquivalentResultsStorage::getResultDate(int planId, int reachId, std::string& date)
{
    date.clear();
    if (const int rc = seekPlanReach(planId, reachId)) return failWith(rc);
    // The whole record is converted into the shared work object, so whatever that object held
    // before is replaced.
    EquivalentResults& work = m_work[0];
    const int rc = recordToResults(work);
    date = work.getDate();
    // The text is cut at its first control character. Through unsigned char, a letter above 127 is
    // not taken for one where plain char is signed and would make it negative.
    const auto control =
        std::find_if(date.begin(), date.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    date.erase(control, date.end());
    if (date.size() > 80) date.resize(80);
    trimTrailingBlanks(date);
    return rc;
}

// Column order is a contract with recordToResults: probabilities before values, and category ids
// before values. The base's code is returned only after the grids are filled, so the callers that
// write must test it first.
int EquivalentResultsStorage::resultsToRecord(EquivalentResults& result)
{
    const int rc = lookObjectToRecord(result);
    if (DbfFieldValue* f = getField(m_benefitRowsField)) f->setInt(result.getDistributionCount());
    if (DbfFieldValue* f = getField(m_benefitTableField)) {
        const int n = result.getDistributionCount();
        if (n > 0)
            f->setGridFromColumns(n, {result.distributionProbabilities().data(), result.distributionValues().data()});
        else
            f->setGridFromColumns(0, {});
    }
    // The count can be set apart from the tables, so the smaller of the two is written: a count of
    // 5 over 3 allocated categories stores 3 rows.
    const int categories = std::min<int>(result.getCategoryCount(), static_cast<int>(result.categoryValues().size()));
    if (DbfFieldValue* f = getField(m_equivRowsField)) f->setInt(std::max(categories, 0));
    if (DbfFieldValue* f = getField(m_equivTableField)) {
        if (categories > 0)
            f->setGridFromColumns(categories, {result.categoryIdsAsDoubles().data(), result.categoryValues().data()});
        else
            f->setGridFromColumns(0, {});
    }
    return rc;
}

// Each stored row count limits how much of its grid is taken. A record without rows empties the
// result's tables, so an object used again keeps no figures of the result it held before.
int EquivalentResultsStorage::recordToResults(EquivalentResults& result)
{
    const int rc = recordToLookObject(result);
    std::vector<double> first, second;
    const DbfFieldValue* benefitRows = getField(m_benefitRowsField);
    gridColumns(getField(m_benefitTableField), benefitRows ? benefitRows->getInt() : 0, first, second);
    // Stored tables the result does not take leave the result's own: the record is read either way.
    static_cast<void>(result.setDistribution(static_cast<int>(first.size()), first.data(), second.data()));
    const DbfFieldValue* equivRows = getField(m_equivRowsField);
    gridColumns(getField(m_equivTableField), equivRows ? equivRows->getInt() : 0, first, second);
    static_cast<void>(result.setCategoriesFromDoubleIds(static_cast<int>(first.size()), first.data(), second.data()));
    return rc;
}

// No seek for the plan and reach is made here, so a caller that wants a single record for the pair
// has to look for it first. A failed conversion returns before the append flag is set or anything
// is written.
int EquivalentResultsStorage::appendResults(EquivalentResults& result)
{
    if (!m_table) return failWith(kStatusFileError);
    if (const int rc = resultsToRecord(result)) return failWith(rc);
    setAppendFlag(1);
    return failWith(writeRecord(1));
}

int EquivalentResultsStorage::replaceResults(EquivalentResults& result)
{
    if (!m_table) return failWith(kStatusFileError);
    if (const int rc = resultsToRecord(result)) return failWith(rc);
    setAppendFlag(0);
    return failWith(writeRecord(0));
}

// Writes the validity alone and leaves the out-of-date flag as it was. A table without a validity
// field is an error here.
int EquivalentResultsStorage::markPlanReach(int flag, int planId, int reachId)
{
    if (const int rc = seekPlanReach(planId, reachId)) return failWith(rc);
    FIELD4* validity = mh_fields[3];
    if (!validity || f4assignLong(validity, flag) != 0) return failWith(kStatusFileError);
    return flushTable() == 0 ? 0 : failWith(kStatusFileError);
}

int EquivalentResultsStorage::setOutOfDate(int flag, int planId, int reachId)
{
    if (const int rc = seekPlanReach(planId, reachId)) return failWith(rc);
    FIELD4* outOfDate = getFieldHandleByDescription("OUT OF DATE");
    // Unlike a missing validity field, a missing out-of-date field counts as nothing to do, and
    // the caller gets 0.
    if (!outOfDate) return 0;
    if (f4assignLong(outOfDate, flag) != 0) return failWith(kStatusFileError);
    return flushTable() == 0 ? 0 : failWith(kStatusFileError);
}

// Fails towards invalid: no record, a failed read or a missing field gives 1, so a caller never
// takes an absent result for a usable one.
int EquivalentResultsStorage::isInvalid(int planId, int reachId)
{
    if (seekPlanReach(planId, reachId) != 0) return 1;
    FIELD4* validity = mh_fields[3];
    return !validity || f4long(validity) == 0 ? 1 : 0;
}

int EquivalentResultsStorage::isOutOfDate(int planId, int reachId)
{
    if (seekPlanReach(planId, reachId) != 0) return 1;
    FIELD4* outOfDate = getFieldHandleByDescription("OUT OF DATE");
    if (!outOfDate) return 1;
    // The stored number itself is returned, so callers should test for not 0 rather than for 1.
    return static_cast<int>(f4long(outOfDate));
}

int EquivalentResultsStorage::markEveryResultNotCurrent() { return markResultsNotCurrent(-1); }

// The test is needed because markResultsNotCurrent takes an id below 1 as every plan: an id of 0
// passed on would mark the whole table.
int EquivalentResultsStorage::markPlanNotCurrent(int planId) { return planId > 0 ? markResultsNotCurrent(planId) : 0; }

int EquivalentResultsStorage::markResultsNotCurrent(int planId)
{
    FIELD4* plan = mh_fields[0];
    FIELD4* validity = mh_fields[3];
    FIELD4* outOfDate = getFieldHandleByDescription("OUT OF DATE");
    if (!m_table || !plan || !validity || !outOfDate) return 0;
    // Collected first: each mark is a write of its own record.
    std::vector<long> records;
    // With no tag selected the walk goes in record order, outside the tag's filter, so records
    // marked deleted turn up and are skipped by hand. Records that already have validity 0 and
    // out-of-date 1 are left out to spare a write.
    d4tagSelect(m_table, nullptr);
    int walk = d4top(m_table);
    for (; walk == 0 && !d4eof(m_table); walk = d4skip(m_table, 1))
        if (!d4deleted(m_table) && (planId < 1 || f4long(plan) == planId) &&
            (f4long(validity) != 0 || f4long(outOfDate) != 1))
            records.push_back(d4recNo(m_table));
    // The walk ends with a positive code at the end of the file; a negative one is an engine
    // error, and then no record has been marked yet.
    if (walk < 0) return failWith(kStatusFileError);
    for (long record : records) {
        // Both flags go in one write of the record.
        if (d4go(m_table, record) != 0 || f4assignLong(validity, 0) != 0 || f4assignLong(outOfDate, 1) != 0 ||
            flushTable() != 0)
            return failWith(kStatusFileError);
    }
    // The base's list is dropped after the marks, as they went through the engine and not through
    // the record's field values.
    invalidateList();
    return 0;
}

int EquivalentResultsStorage::deleteAll()
{
    if (!m_table) return 0;
    d4tagSelect(m_table, nullptr);
    // Each mark is written as the walk leaves its record. A mark refused is taken back by the
    // engine and ends the delete: the records marked before it are deleted (no seek finds them),
    // the others keep what they held.
    int walk = writeChecked(getPath(), [this]() { return d4top(m_table); });
    for (; walk == 0 && !d4eof(m_table); walk = writeChecked(getPath(), [this]() { return d4skip(m_table, 1); }))
        if (!d4deleted(m_table)) d4delete(m_table);
    // Dropped before the error returns, since some records may already be deleted when the walk
    // fails.
    invalidateList();
    if (walk < 0) return failWith(kStatusFileError);
    if (flushTable() != 0) return failWith(kStatusFileError);
    // An empty file has nothing to drop; a file of deleted records (a pack refused before) does.
    return d4recCountDo(m_table) > 0 ? pack() : 0;
}

// A plan id below 1 deletes nothing, whereas in the marking walk it stands for every plan. The
// counts are zeroed first, so each early return reports none found and none removed.
int EquivalentResultsStorage::deletePlanResults(int planId, RemovalCount* count)
{
    if (count) *count = {};
    FIELD4* plan = mh_fields[0];
    if (!m_table || !plan || planId < 1) return 0;
    // Collected first: each delete mark is a write of its own record.
    std::vector<long> records;
    d4tagSelect(m_table, nullptr);
    int walk = d4top(m_table);
    for (; walk == 0 && !d4eof(m_table); walk = d4skip(m_table, 1))
        if (!d4deleted(m_table) && f4long(plan) == planId) records.push_back(d4recNo(m_table));
    if (walk < 0) return failWith(kStatusFileError);
    if (records.empty()) return 0;
    if (count) count->found = static_cast<int>(records.size());
    // A mark refused is taken back by the engine and ends the delete: the records marked before it
    // are deleted (no seek finds them), the others keep what they held.
    for (long record : records) {
        // Going to the next record can make the engine write the one being left, so the move is
        // checked like a write.
        if (writeChecked(getPath(), [&]() { return d4go(m_table, record); }) != 0) {
            invalidateList();
            return failWith(kStatusFileError);
        }
        d4delete(m_table);
        if (writeBackCurrent() != 0) {
            invalidateList();
            return failWith(kStatusFileError);
        }
        // Counted once the mark is written: if the third of 3 records is refused, the caller gets
        // a file error with found 3 and removed 2.
        if (count) ++count->removed;
    }
    invalidateList();
    // The deletes written are made: the pack after them fails none.
    packAfterDelete();
    return 0;
}
