/*
 * Moves aggregated stage-damage functions between their objects and a dBASE table that keeps five
 * component tables of each function as memo grids. A store names a function that has no name,
 * prepares the record, validates the function, fills the field values and only then writes the
 * record. A read goes the other way: it finds and positions the record, loads it and rebuilds the
 * component tables. Buffered reads and writes find the fields by description, while the direct
 * read uses handles taken by name from the open table, so both depend on the same field list.
 * Marking the functions not valid as a whole or by reach is carried on to the
 * expected-annual-damage results.
 */
#include "AggDamgFuncDataMgr.h"

#include "DamagedFiles.h"
#include "DbfFileZbAssignedManager.h"
#include "MemoGridText.h"
#include "NextIdMgr.h"
#include "StatusCodes.h"
#include "StudyLinks.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every tag below carries this filter, so a deleted record drops out of the indexes and its id or
// name is not met again in an indexed search.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// The order is fixed by the direct read, which addresses these rows by position through the Field
// numbers: a field put in the middle shifts every number after it. The descriptions of the
// component fields are repeated in the arrays further down, which serve to look the fields up, so
// the two must change together.
const DbfFieldDefinition kFields[] = {
    {"ID_STGDAMG", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_STGDAMG", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_STGDAMG", 'C', 64, 0, 0, "DESC                ", 0},
    {"SORT_KEY", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"ID_PLAN", 'N', 10, 0, 0, "PLAN ID             ", 0},
    {"ID_YEAR", 'N', 10, 0, 0, "YEAR ID             ", 0},
    {"ID_STREAM", 'N', 10, 0, 0, "STREAM ID           ", 0},
    {"ID_IMPAREA", 'N', 10, 0, 0, "REACH ID            ", 0},
    {"ID_CATEGRY", 'N', 10, 0, 0, "CATEGORY ID         ", 0},
    {"NUM_REF", 'N', 4, 0, 0, "NUM REFS            ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"NORD_STRUC", 'N', 3, 0, 0, "STRUC NUM ROWS      ", 0},
    {"PDF_STRUC", 'N', 1, 0, 0, "STRUC UNCERT TYPE   ", 0},
    {"NORD_CONT", 'N', 3, 0, 0, "CONT NUM ROWS       ", 0},
    {"PDF_CONT", 'N', 1, 0, 0, "CONT UNCERT TYPE    ", 0},
    {"NORD_OTHR", 'N', 3, 0, 0, "OTHER NUM ROWS      ", 0},
    {"PDF_OTHR", 'N', 1, 0, 0, "OTHER UNCERT TYPE   ", 0},
    {"NORD_CAR", 'N', 3, 0, 0, "CAR NUM ROWS        ", 0},
    {"PDF_CAR", 'N', 1, 0, 0, "CAR UNCERT TYPE     ", 0},
    {"NORD_TOTL", 'N', 3, 0, 0, "TOTAL NUM ROWS      ", 0},
    {"PDF_TOTL", 'N', 1, 0, 0, "TOTAL UNCERT TYPE   ", 0},
    {"FU_STRUC", 'M', 10, 0, 0, "STRUC AGDAM FUNC    ", 1},
    {"FU_CONT", 'M', 10, 0, 0, "CONT AGDAM FUNC     ", 1},
    {"FU_OTHR", 'M', 10, 0, 0, "OTHER AGDAM FUNC    ", 1},
    {"FU_CAR", 'M', 10, 0, 0, "CAR AGDAM FUNC      ", 1},
    {"FU_TOTL", 'M', 10, 0, 0, "TOTAL AGDAM FUNC    ", 1},
    {"", 0, 0, 0, 0, "", 0},
};

// STR pads numbers on the left to ten places so that text order is number order: id 7 sorts before
// id 12, which unpadded text would reverse. The combined tags put the one-digit class in front, so
// records sort by class first and by id or name within it. UPPER makes the name keys ignore case.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_STGDAMG,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_STGDAMG)", kNotDeleted, 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(SORT_KEY,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_STGDAMG,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_STGDAMG)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"PLAN_ID", "ID_PLAN", kNotDeleted, 0, 0, "PLAN ID             "},
    {"YEAR_ID", "ID_YEAR", kNotDeleted, 0, 0, "YEAR ID             "},
    {"STREAM_ID", "ID_STREAM", kNotDeleted, 0, 0, "STREAM ID           "},
    {"REACH_ID", "ID_IMPAREA", kNotDeleted, 0, 0, "REACH ID            "},
    {"CATEGRY_ID", "ID_CATEGRY", kNotDeleted, 0, 0, "CATEGORY ID         "},
    {"DATE_T", "DATE", kNotDeleted, 0, 0, "DATE                "},
    {"VALIDITY_T", "FL_VALID", kNotDeleted, 0, 0, "VALIDITY            "},
    {"", "", "", 0, 0, ""},
};

// This array and the next two share one order, which is also the index getComponentTable takes:
// entry 2 of each is the OTHER component. Reordering one of them alone would put rows, types or
// curves into the wrong component.
constexpr const char* kRowDescriptions[5] = {"STRUC NUM ROWS", "CONT NUM ROWS", "OTHER NUM ROWS", "CAR NUM ROWS",
                                             "TOTAL NUM ROWS"};
constexpr const char* kTypeDescriptions[5] = {"STRUC UNCERT TYPE", "CONT UNCERT TYPE", "OTHER UNCERT TYPE",
                                              "CAR UNCERT TYPE", "TOTAL UNCERT TYPE"};
constexpr const char* kGridDescriptions[5] = {"STRUC AGDAM FUNC", "CONT AGDAM FUNC", "OTHER AGDAM FUNC",
                                              "CAR AGDAM FUNC", "TOTAL AGDAM FUNC"};
// Field numbers of the direct read.
enum Field : int { fId = 0, fName, fDesc, fSort, fClass, fNew, fPlan, fYear, fStream, fReach, fCategory, fRefs, fDate,
                   // Row counts and error types alternate from 16, the grids follow one another
                   // from 26. Component c therefore has its rows at 16 + 2c, its type at 17 + 2c
                   // and its grid at 26 + c; for the total, c = 4, that gives 24, 25 and 30.
                   fValid, fOutOfDate, fMeta, fFirstRows = 16, fFirstGrid = 26 };

// Puts a grid held column after column into a component table: rows, error type, six columns
// (a missing column reads as unset).
void fillTable(UncertainPairedData& table, const std::vector<double>& grid, int rows, int columns, int errorType)
{
    // A stored count or type the table does not take leaves the table's own: the record is read
    // either way.
    static_cast<void>(table.allocate(rows, errorType));
    // Each column starts filled with -901, the unset value, and is overwritten only when the grid
    // has it. With 3 rows and 2 columns, row 2 of column 1 comes from index 2 + 1 * 3 = 5, and
    // columns 2 to 5 stay at -901. Columns past the sixth are ignored.
    std::vector<std::vector<double>> c(6);
    for (int k = 0; k < 6; ++k) {
        c[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(rows), -901.0);
        if (k < columns)
            for (int r = 0; r < rows; ++r)
                c[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] =
                    grid[static_cast<std::size_t>(r + k * rows)];
    }
    // The column order is the storage format: writeAggDamageFunction lists the same six in the
    // same order, and a change on one side only would swap curves in functions already stored.
    table.setXValues(c[0].data());
    table.setYValues(c[1].data());
    table.setNormalStdDevs(c[2].data());
    table.setLogNormalStdDevs(c[3].data());
    table.setTriangularLows(c[4].data());
    table.setTriangularHighs(c[5].data());
}

// Null when the study has no result manager, the manager has no table, or the table is not open.
// The callers then mark the functions alone and still answer 0.
DbfFileZbDataManager* eadResultTable()
{
    DbfFileZbAssignedManager* results = studyLinks().assignManager(AssignKind::EadResult);
    DbfFileZbDataManager* data = results ? results->getDataManager() : nullptr;
    return data && data->isOpen() ? data : nullptr;
}

}  // namespace

AggDamgFuncDataMgr::AggDamgFuncDataMgr()
{
    setFileName(kTableName);
    setLevel('C');
    setStudyIdCounter(NextIdCounter::AggDmgFunc);
    bindStudyIdCounter();
    // The structure comes before the binding, since bindFields searches the defined fields for
    // their descriptions.
    AggDamgFuncDataMgr::defineStructure();
    AggDamgFuncDataMgr::bindFields();
}

void AggDamgFuncDataMgr::defineStructure()
{
    // The size counts the empty closing row of the array as well; the same goes for the tags.
    defineFields(static_cast<int>(std::size(kFields)), kFields);
    defineTags(static_cast<int>(std::size(kTags)), kTags);
    std::vector<CountedGrid> grids;
    // Ties each grid to the field that holds its row count, both named by description.
    for (int c = 0; c < 5; ++c) grids.push_back({kRowDescriptions[c], kGridDescriptions[c]});
    defineCountedGrids(std::move(grids));
}

void AggDamgFuncDataMgr::bindFields()
{
    DbfFileZbDataLookManager::bindFields();
    // Keeps the field numbers, so that the conversions need no search by description for every
    // record.
    for (int c = 0; c < 5; ++c) {
        m_rowField[static_cast<std::size_t>(c)] = findFieldByDescription(kRowDescriptions[c]);
        m_typeField[static_cast<std::size_t>(c)] = findFieldByDescription(kTypeDescriptions[c]);
        m_gridField[static_cast<std::size_t>(c)] = findFieldByDescription(kGridDescriptions[c]);
    }
}

void AggDamgFuncDataMgr::bindExtraFields()
{
    DbfFileZbDataLookManager::bindExtraFields();
    // The handles belong to the table that is open now and must be taken again after it is
    // reopened. Without a table they are all null, which readRecordDirect tests before it uses
    // one.
    for (int i = 0; i < kFieldCount; ++i)
        mh_fields[static_cast<std::size_t>(i)] = getTable() ? d4field(getTable(), kFields[i].name) : nullptr;
}

int AggDamgFuncDataMgr::invalidateAll()
{
    // The functions go first; if that fails, its code is returned and the results are not touched.
    if (const int rc = DbfFileZbDataLookManager::invalidateAll()) return rc;
    if (DbfFileZbDataManager* results = eadResultTable()) return results->invalidateAll();
    return 0;
}

int AggDamgFuncDataMgr::invalidateByReach(int reachId)
{
    if (const int rc = DbfFileZbDataLookManager::invalidateByReach(reachId)) return rc;
    // Marking by reach needs a table whose records carry lookup ids. A result table of another
    // kind is passed over without an error.
    if (auto* results = dynamic_cast<DbfFileZbDataLookManager*>(eadResultTable()))
        return results->invalidateByReach(reachId);
    return 0;
}

// ---- Conversions -----------------------------------------------------------------------------

int AggDamgFuncDataMgr::recordToLookObject(ZbObjectDataLook& object)
{
    // A stage-damage function gets its component tables too; any other look object takes only the
    // fields the base class knows.
    if (auto* function = dynamic_cast<AggregateDamageFunction*>(&object)) return recordToFunction(*function);
    return DbfFileZbDataLookManager::recordToLookObject(object);
}

int AggDamgFuncDataMgr::lookObjectToRecord(ZbObjectDataLook& object)
{
    if (auto* function = dynamic_cast<AggregateDamageFunction*>(&object)) return writeAggDamageFunction(*function);
    return DbfFileZbDataLookManager::lookObjectToRecord(object);
}

int AggDamgFuncDataMgr::recordToFunction(AggregateDamageFunction& function)
{
    if (const int rc = DbfFileZbDataLookManager::recordToLookObject(function)) return rc;
    for (int c = 0; c < 5; ++c) {
        DbfFieldValue* grid = getField(m_gridField[static_cast<std::size_t>(c)]);
        // A missing field or an empty grid leaves the component table as the caller handed it
        // over.
        if (!grid) continue;
        int rows = 0;
        int columns = 0;
        const std::vector<double>& values = grid->getGridWithSize(rows, columns);
        if (rows < 1 || columns < 1) continue;
        // fillTable wants the values column after column, so a grid held by rows is turned first.
        // With 2 rows and 3 columns, row 0 of column 1 moves from index 0 * 3 + 1 = 1 to index 0 +
        // 1 * 2 = 2. The row count is the grid's own; the stored count field is not consulted
        // here.
        const std::vector<double> copy = grid->isColumnMajor() ? values : [&] {
            std::vector<double> t(static_cast<std::size_t>(rows * columns));
            for (int r = 0; r < rows; ++r)
                for (int k = 0; k < columns; ++k)
                    t[static_cast<std::size_t>(r + k * rows)] = values[static_cast<std::size_t>(r * columns + k)];
            return t;
        }();
        DbfFieldValue* type = getField(m_typeField[static_cast<std::size_t>(c)]);
        fillTable(*function.getComponentTable(c), copy, rows, columns, type ? type->getInt() : 0);
    }
    return 0;
}

namespace {

// A function without a name takes a new id and the name "AggDF" with the id in 11 digits. With
// passOverNamesHeld, a name a stored function already holds is passed over for the next id: a
// function read from another study's export keeps the name that study's ids gave it, and a store
// under that name would write over it. The look-up moves the table, so only a store that has not
// positioned it yet asks for it.
void nameUnnamed(AggDamgFuncDataMgr& data, AggregateDamageFunction& function, bool passOverNamesHeld)
{
    std::string name = function.getName();
    trimBlanks(name);
    // A name of blanks alone counts as none; any other name is kept and no id is taken.
    if (!name.empty()) return;
    // Each name held is one record's: one more id than the table has records finds a free name.
    const int tries = passOverNamesHeld ? std::max(data.getRecordCount(), 0) + 1 : 1;
    for (int attempt = 0; attempt < tries; ++attempt) {
        // Without an id the counter could record the function stays unnamed, refused as incomplete.
        const int id = data.newId();
        if (id < 1) return;
        char text[32];
        // Id 42 gives "AggDF00000000042", 16 characters in a name field of 32.
        std::snprintf(text, sizeof text, "AggDF%011i", id);
        int heldAt = -1;
        // A look-up result of 0 means the name is held. With 2 records there are 3 tries: at most
        // two names can be taken, so the third is used without a look-up. The function receives
        // its id only once a name is settled.
        if (passOverNamesHeld && attempt + 1 < tries && data.findRecordByName(text, heldAt) == 0) continue;
        function.setId(id);
        // "AggDF" and eleven digits fit the name.
        static_cast<void>(function.setName(text));
        return;
    }
}

}  // namespace

// Fills the field values only; the caller still has to write the record, with storeRecord after an
// append decision or writeRecord for a replacement.
int AggDamgFuncDataMgr::writeAggDamageFunction(AggregateDamageFunction& function)
{
    // The record is positioned: a store that appends named the function before it was.
    nameUnnamed(*this, function, false);
    function.validateFields();
    if (const int rc = DbfFileZbDataLookManager::lookObjectToRecord(function)) return rc;
    for (int c = 0; c < 5; ++c) {
        const UncertainPairedData* table = function.getComponentTable(c);
        const int rows = table->getNumRows();
        if (DbfFieldValue* f = getField(m_rowField[static_cast<std::size_t>(c)])) f->setInt(rows);
        if (DbfFieldValue* f = getField(m_typeField[static_cast<std::size_t>(c)])) f->setInt(table->getErrorType());
        // A component without rows or x values gets an empty grid, so that a record being
        // rewritten does not keep the curve of the function it held before.
        if (DbfFieldValue* f = getField(m_gridField[static_cast<std::size_t>(c)])) {
            if (rows > 0 && table->getXValues())
                f->setGridFromColumns(rows, {table->getXValues(), table->getYValues(), table->getNormalStdDevs(),
                                             table->getLogNormalStdDevs(), table->getTriangularLows(),
                                             table->getTriangularHighs()});
            else
                f->setGridByRows(nullptr, 0, 0);
        }
    }
    return 0;
}

// ---- Reads -----------------------------------------------------------------------------------

int AggDamgFuncDataMgr::readCurrentFunction(AggregateDamageFunction& function)
{
    // Works on the record the table stands at, so a caller must have positioned it.
    if (const int rc = readRecord()) return failWith(rc);
    return recordToFunction(function);
}

int AggDamgFuncDataMgr::readFunctionAt(int recordNo, AggregateDamageFunction& function)
{
    // Record numbers start at 1; a lower one is refused before the table is moved.
    if (recordNo < 1 || positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    return readCurrentFunction(function);
}

int AggDamgFuncDataMgr::readAggDamageFunctionByName(std::string_view name, AggregateDamageFunction& function)
{
    int recordNo = -1;
    // Any failed look-up is reported as not found, whatever its own code was; the read by id does
    // the same.
    if (findRecordByName(name, recordNo) != 0) return failWith(kStatusNotFound);
    return readFunctionAt(recordNo, function);
}

int AggDamgFuncDataMgr::readFunctionById(int id, AggregateDamageFunction& function)
{
    int recordNo = -1;
    if (findRecordById(id, recordNo) != 0) return failWith(kStatusNotFound);
    return readFunctionAt(recordNo, function);
}

int AggDamgFuncDataMgr::readRecordDirect(AggregateDamageFunction& function)
{
    // Reads through the handles from the record the table stands at, without readRecord and
    // without moving the table. bindExtraFields must have run on the open table before.
    auto h = [this](int i) { return mh_fields[static_cast<std::size_t>(i)]; };
    // A number whose field is missing reads as -1, a missing text as empty, so a table lacking
    // some of the fields can still be read.
    auto lng = [&](int i) { return h(i) ? static_cast<int>(f4long(h(i))) : -1; };
    auto text = [&](int i) {
        std::string t = h(i) ? f4str(h(i)) : "";
        trimTrailingBlanks(t);
        return t;
    };
    function.setId(lng(fId));
    // The fields hold what a function took before: the setters take it whole.
    static_cast<void>(function.setName(text(fName)));
    static_cast<void>(function.setDescription(text(fDesc)));
    function.setSortOrder(lng(fSort));
    function.setSortClass(lng(fClass));
    function.setNewRecord(lng(fNew));
    function.setLookupIds(lng(fPlan), lng(fYear), lng(fStream), lng(fReach), lng(fCategory));
    function.setNumRefs(lng(fRefs));
    function.setComputedDate(text(fDate));
    function.setValidity(lng(fValid));
    function.setOutOfDate(lng(fOutOfDate));
    if (h(fMeta)) function.setMetaData(f4memoStr(h(fMeta)));
    MemoGridText parser;
    for (int c = 0; c < 5; ++c) {
        FIELD4* grid = h(fFirstGrid + c);
        if (!grid) continue;
        int rows = 0;
        int columns = 0;
        // A null pointer means the memo could not be read, unlike an empty memo, which gives no
        // rows and is passed over. The record is noted and the read fails; by then the function
        // already holds the plain fields and the components before this one.
        const char* memo = f4memoPtr(grid);
        if (!memo) {
            noteMemoNotReadable(getPath(), f4name(grid), d4recNo(getTable()));
            return failWith(kStatusFileError);
        }
        // The length is passed along, so the text need not end at a null character. The values go
        // on to fillTable as they are, so the parser has to deliver them column after column.
        const std::vector<double> values = parser.parse(std::string_view(memo, f4memoLen(grid)), rows, columns);
        if (rows < 1 || columns < 1) continue;
        // The error type stands one place after the row count: for component 2 the number is 16 +
        // 4 + 1 = 21, PDF_OTHR.
        fillTable(*function.getComponentTable(c), values, rows, columns, lng(fFirstRows + 2 * c + 1));
    }
    return 0;
}

// ---- Stores ----------------------------------------------------------------------------------

int AggDamgFuncDataMgr::appendFunction(AggregateDamageFunction& function)
{
    setAppendFlag(0);
    // Named before the append decision, which would otherwise give it a name of its own.
    nameUnnamed(*this, function, true);
    int decision = 0;
    // Sets the decision that storeRecord later acts on, so it has to run before the record is
    // filled and written.
    int rc = prepareLookObjectForWrite(function, decision);
    setAppendFlag(decision);
    // Validity is only ever raised here: a function that fails validation keeps the validity it
    // came with and is stored all the same. The out-of-date flag is not changed.
    if (function.validate() == 0) function.setValidity(1);
    if (rc == 0) rc = writeAggDamageFunction(function);
    if (rc == 0) rc = storeRecord(decision);
    // The cached list is dropped after a failure too, before the code is examined.
    invalidateList();
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int AggDamgFuncDataMgr::replaceFunctionAt(int recordNo, AggregateDamageFunction& function)
{
    setAppendFlag(0);
    // A refusal here returns before anything is written, and the cached list stays in use.
    if (const int rc = prepareLookObjectAt(recordNo, function)) return failWith(rc);
    if (function.validate() == 0) function.setValidity(1);
    int rc = writeAggDamageFunction(function);
    // Written in place at the record prepared above, with no append decision.
    if (rc == 0) rc = writeRecord(0);
    invalidateList();
    return failWith(rc);
}

int AggDamgFuncDataMgr::appendLookObject(ZbObjectDataLook& object)
{
    // A function handed in as a plain look object still takes the typed path, so it is named and
    // validated and its component grids are written.
    if (auto* function = dynamic_cast<AggregateDamageFunction*>(&object)) return appendFunction(*function);
    return DbfFileZbDataLookManager::appendLookObject(object);
}

int AggDamgFuncDataMgr::replaceLookObjectAt(int recordNo, ZbObjectDataLook& object)
{
    // Same dispatch as for the append: only the typed path validates the function and rewrites its
    // grids.
    if (auto* function = dynamic_cast<AggregateDamageFunction*>(&object)) return replaceFunctionAt(recordNo, *function);
    return DbfFileZbDataLookManager::replaceLookObjectAt(recordNo, object);
}
