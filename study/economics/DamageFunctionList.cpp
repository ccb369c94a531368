/*
 * Stores occupancy types as table records and turns them back into objects. Both directions pass
 * through the field objects: a read loads the record into them and recordToObject fills the type,
 * while a store runs objectToRecord and then storeRecord. Before a stored type is rewritten or
 * deleted, the aggregated functions its structures feed are marked out of date, and a failure
 * there stops the change. Some quick reads skip this path and take single fields from the engine
 * handles. Many calls move the table's current record, so callers must not count on their place.
 */
#include "DamageFunctionList.h"

#include "DamageCategoryList.h"
#include "NavigatorFilter.h"
#include "StatusCodes.h"
#include "StructureList.h"
#include "Structure.h"
#include "StudyLinks.h"

#include <algorithm>
#include <vector>

namespace {

// Used as the filter of every tag below, so records marked deleted drop out of lookups and ordered
// walks.
constexpr const char* kNotDeleted = ".NOT. DELETED()";

// The descriptions are the keys by which bindFields finds the columns. The order matters for the
// five value distributions: each is a run of five neighbouring fields (type, standard deviation,
// low, high, log deviation), which the conversions address by offset from the type field. A field
// put inside such a run would shift the values after it.
const DbfFieldDefinition kFields[] = {
    {"ID_OCCTYPE", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_OCCTYPE", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_OCCTYPE", 'C', 64, 0, 0, "DESC                ", 0},
    {"ORDR_OCCTY", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"ID_CATEGRY", 'N', 10, 0, 0, "ID CAT              ", 0},
    {"RATIO_CONT", 'F', 10, 3, 0, "CONTENT RATIO       ", 0},
    {"RATIO_OTHR", 'F', 10, 3, 0, "OTHER RATIO         ", 0},
    {"RATIO_CAR", 'F', 10, 3, 0, "CAR RATIO           ", 0},
    {"VAL_CAR", 'F', 16, 3, 0, "CAR VALUE           ", 0},
    {"HT_CAR", 'F', 6, 2, 0, "CAR HEIGHT          ", 0},
    {"NU_CARS", 'F', 8, 2, 0, "NUMBER OF CARS      ", 0},
    {"DF_DIRECT$", 'N', 1, 0, 0, "IS_DIRECTDOLLAR     ", 0},
    {"NUORD_STR", 'N', 3, 0, 0, "STRUC NUM ROW       ", 0},
    {"FL_STRPCT", 'N', 1, 0, 0, "IS_S_DIRECTDOLLAR   ", 0},
    {"FL_STRDIST", 'N', 1, 0, 0, "STRUC ERR DIST      ", 0},
    {"NUORD_CON", 'N', 3, 0, 0, "CONTENT NUM ROW     ", 0},
    {"FL_CONPCT", 'N', 1, 0, 0, "IS_C_DIRECTDOLLAR   ", 0},
    {"FL_CONDIST", 'N', 1, 0, 0, "CONTENT ERR DIST    ", 0},
    {"NUORD_OTR", 'N', 3, 0, 0, "OTHER NUM ROW       ", 0},
    {"FL_OTRPCT", 'N', 1, 0, 0, "IS_O_DIRECTDOLLAR   ", 0},
    {"FL_OTRDIST", 'N', 1, 0, 0, "OTHER ERR DIST      ", 0},
    {"NUORD_CAR", 'N', 3, 0, 0, "CAR NUM ROW         ", 0},
    {"FL_CARPCT", 'N', 1, 0, 0, "IS_A_DIRECTDOLLAR   ", 0},
    {"FL_CARDIST", 'N', 1, 0, 0, "CAR ERR DIST        ", 0},
    {"FU_STRUC", 'M', 10, 0, 0, "STRUC TABLE         ", 1},
    {"FU_CONT", 'M', 10, 0, 0, "CONTENT TABLE       ", 1},
    {"FU_OTHER", 'M', 10, 0, 0, "OTHER TABLE         ", 1},
    {"FU_CAR", 'M', 10, 0, 0, "CAR TABLE           ", 1},
    {"FL_FFDIST", 'N', 1, 0, 0, "FF ERR DIST         ", 0},
    {"SD_EL_FF", 'F', 12, 7, 0, "FF STD DEV          ", 0},
    {"ERLO_FF", 'F', 10, 3, 0, "FF ERR LO           ", 0},
    {"ERHI_FF", 'F', 10, 3, 0, "FF ERR UP           ", 0},
    {"LOGSD_FF", 'F', 12, 7, 0, "FF LOG STD DEV      ", 0},
    {"FL_SVALDIS", 'N', 1, 0, 0, "STRUCVAL ERR DIST   ", 0},
    {"SD_SVAL", 'F', 12, 7, 0, "STRUCVAL STD DEV    ", 0},
    {"ERLO_SVAL", 'F', 16, 3, 0, "STRUCVAL ERR LO     ", 0},
    {"ERHI_SVAL", 'F', 16, 3, 0, "STRUCVAL ERR HI     ", 0},
    {"LOGSD_SVAL", 'F', 12, 7, 0, "STRUCVAL ERR LOG    ", 0},
    {"FL_CVALDIS", 'N', 1, 0, 0, "CONTVAL ERR DIST    ", 0},
    {"SD_CVAL", 'F', 12, 7, 0, "CONTVAL STD DEV     ", 0},
    {"ERLO_CVAL", 'F', 16, 3, 0, "CONTVAL ERR LO      ", 0},
    {"ERHI_CVAL", 'F', 16, 3, 0, "CONTVAL ERR HI      ", 0},
    {"LOGSD_CVAL", 'F', 12, 7, 0, "CONTVAL ERR LOG     ", 0},
    {"FL_OVALDIS", 'N', 1, 0, 0, "OTHERVAL ERR DIST   ", 0},
    {"SD_OVAL", 'F', 12, 7, 0, "OTHERVAL STD DEV    ", 0},
    {"ERLO_OVAL", 'F', 16, 3, 0, "OTHERVAL ERR LO     ", 0},
    {"ERHI_OVAL", 'F', 16, 3, 0, "OTHERVAL ERR HI     ", 0},
    {"LOGSD_OVAL", 'F', 12, 7, 0, "OTHERVAL ERR LOG    ", 0},
    {"FL_CRVDIS", 'N', 1, 0, 0, "CARVAL ERR DIST     ", 0},
    {"SD_CRVAL", 'F', 12, 7, 0, "CARVAL STD DEV      ", 0},
    {"ERLO_CRVAL", 'F', 16, 3, 0, "CARVAL ERR LO       ", 0},
    {"ERHI_CRVAL", 'F', 16, 3, 0, "CARVAL ERR HI       ", 0},
    {"LSD_CRVAL", 'F', 12, 7, 0, "CARVAL ERR LOG      ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

// STR pads a number with blanks on the left to a fixed width, so that text order equals numeric
// order: id 7 becomes nine blanks and "7" and sorts before "        12". UPPER makes the name
// order ignore case. The two combined keys sort by class first and by id or name within it.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_OCCTYPE,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_OCCTYPE)", kNotDeleted, 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(ORDR_OCCTY,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_OCCTYPE,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_OCCTYPE)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"ID_CAT_T", "ID_CATEGRY", kNotDeleted, 0, 0, "ID CAT              "},
    {"RATIO_CONT", "RATIO_CONT", kNotDeleted, 0, 0, "CONTENT VAL RATIO   "},
    {"RATIO_OTHR", "RATIO_OTHR", kNotDeleted, 0, 0, "OTHER VAL RATIO     "},
    {"DF_DIRECT$", "FL_STRPCT", kNotDeleted, 0, 0, "IS DIRECT DOLLAR    "},
    {"", "", "", 0, 0, ""},
};

// The count includes the empty closing entry, as does the tag count below.
constexpr int kFieldCount = static_cast<int>(std::size(kFields));
constexpr int kTagCount = static_cast<int>(std::size(kTags));

// This array and the two after it are indexed by component 0 to 3 and must stay in step. The
// total, component 4, has no columns in this table.
constexpr const char* kGridDescriptions[4] = {"STRUC TABLE", "CONTENT TABLE", "OTHER TABLE", "CAR TABLE"};
constexpr const char* kRowCountDescriptions[4] = {"STRUC NUM ROW", "CONTENT NUM ROW", "OTHER NUM ROW", "CAR NUM ROW"};
constexpr const char* kErrorTypeDescriptions[4] = {"STRUC ERR DIST", "CONTENT ERR DIST", "OTHER ERR DIST",
                                                   "CAR ERR DIST"};
// In the order of DamageFunction::Distribution; each names the type field that starts a run of
// five.
constexpr const char* kDistributionDescriptions[5] = {"FF ERR DIST", "STRUCVAL ERR DIST", "CONTVAL ERR DIST",
                                                      "OTHERVAL ERR DIST", "CARVAL ERR DIST"};

// Null until it is set. The pointer is only stored, so the list's lifetime is left to whoever sets
// it.
DamageFunctionList* g_studyList = nullptr;

}  // namespace

DamageFunctionList* studyDamageFunctionList() { return g_studyList; }
void setStudyDamageFunctionList(DamageFunctionList* list) { g_studyList = list; }

DamageFunctionList::DamageFunctionList()
{
    setFileName(kTableName);
    setStudyIdCounter(NextIdCounter::OccType);
    bindStudyIdCounter();
    // Virtual calls in a constructor reach no further than this class, and the qualified names
    // make that plain. The fields must be defined before bindFields can look them up by
    // description.
    DamageFunctionList::defineStructure();
    DamageFunctionList::bindFields();
}

void DamageFunctionList::defineStructure()
{
    defineFields(kFieldCount, kFields);
    defineTags(kTagCount, kTags);
    std::vector<CountedGrid> grids;
    // Pairs each grid with the field that holds its row count, so the base knows which two belong
    // together.
    for (int c = 0; c < 4; ++c) grids.push_back({kRowCountDescriptions[c], kGridDescriptions[c]});
    defineCountedGrids(std::move(grids));
}

void DamageFunctionList::bindFields()
{
    DbfFileZbDataManager::bindFields();
    m_categoryField = findFieldByDescription("ID CAT");
    m_contentRatioField = findFieldByDescription("CONTENT RATIO");
    m_otherRatioField = findFieldByDescription("OTHER RATIO");
    m_directField = findFieldByDescription("IS_DIRECTDOLLAR");
    for (int i = 0; i < 4; ++i) {
        m_rowCountField[i] = findFieldByDescription(kRowCountDescriptions[i]);
        m_errorTypeField[i] = findFieldByDescription(kErrorTypeDescriptions[i]);
    }
    for (int i = 0; i < DamageFunction::kDistributionCount; ++i)
        m_distributionField[i] = findFieldByDescription(kDistributionDescriptions[i]);
    // Also tried from bindExtraFields and setWantedCategory, because it needs both a navigator and
    // the category list, and either may not exist yet at this moment.
    installCategoryFilter();
}

void DamageFunctionList::bindExtraFields()
{
    DbfFileZbDataManager::bindExtraFields();
    // The handles belong to the open table and are null without one, so their users test them
    // first.
    mh_direct = getTable() ? d4field(getTable(), "DF_DIRECT$") : nullptr;
    mh_category = getTable() ? d4field(getTable(), "ID_CATEGRY") : nullptr;
    installCategoryFilter();
}

void DamageFunctionList::installCategoryFilter()
{
    // Once installed, the filter is kept and later calls return at once. A missing navigator or
    // category list leaves the flag false, so that the next call tries again.
    if (m_filterInstalled || !getNavigator()) return;
    DamageCategoryList* categories = studyLinks().categoryList();
    if (!categories) return;
    NavigatorFilter filter;
    // The category table has the id field and this table the category field: the filter binds both.
    static_cast<void>(filter.setSourceFieldByDescription(categories, "ID"));
    static_cast<void>(filter.setFilteredFieldByDescription(this, "ID CAT"));
    // A starting value only; setWantedCategory replaces it with the category asked for.
    filter.setWantedValue(-1);
    getNavigator()->allocateFilters(2);
    // Room for two filters was made just above.
    static_cast<void>(getNavigator()->setFilterCount(1));
    static_cast<void>(getNavigator()->setFilter(0, filter));
    m_filterInstalled = true;
}

int DamageFunctionList::setWantedCategory(int categoryId)
{
    installCategoryFilter();
    if (!m_filterInstalled) return failWith(kStatusNoFilterValue);
    const int rc = getNavigator()->setFilterValue(0, categoryId);
    // A new category changes which records pass, so the list built for the former one no longer
    // holds. This is done even when setting the value failed.
    getNavigator()->setListValid(0);
    return rc;
}

// Without a navigator there is nothing to filter by, and every record passes.
int DamageFunctionList::recordPassesFilters() { return getNavigator() ? getNavigator()->recordPassesFilters() : 1; }

int DamageFunctionList::recordToObject(ZbObjectData& object)
{
    // The caller must have loaded the record into the field objects first, as
    // recordToDamageFunction does. An object of another class gets the base conversion alone.
    if (auto* type = dynamic_cast<DamageFunction*>(&object)) {
        // The field objects hold the record already.
        const int rc = DbfFileZbDataManager::recordToObject(*type);
        if (rc != 0) return rc;
        DbfFieldValue* f = nullptr;
        if ((f = getField(m_categoryField))) type->setCategoryId(f->getInt());
        if ((f = getField(m_contentRatioField))) type->setContentRatio(f->getDouble());
        if ((f = getField(m_otherRatioField))) type->setOtherRatio(f->getDouble());
        if ((f = getField(m_directField))) type->setDirectDollar(f->getInt());

        for (int c = 0; c < 4; ++c) {
            UncertainPairedData* table = type->getComponentTable(c);
            DbfFieldValue* grid = getField(findFieldByDescription(kGridDescriptions[c]));
            int rows = 0;
            int columns = 0;
            // The size is taken from the stored grid and not from the row count field, so the
            // loops below follow the data that is really there.
            if (grid) grid->getGridWithSize(rows, columns);
            if (rows < 1 || columns < 1) {
                // A stored value the type does not take (a count or an error type out of range) leaves the
                // type's own: the record is read either way.
                static_cast<void>(table->setNumRows(0));
                continue;
            }
            std::vector<std::vector<double>> data;
            // The columns are x, y, normal deviation, log-normal deviation, triangular low and
            // triangular high. A grid of three columns fills the first three; the others stay
            // empty and are passed on as null pointers. A column shorter than the row count is
            // filled up with -901.
            for (int k = 0; k < 6; ++k) {
                std::vector<double> column;
                if (k < columns) {
                    column = grid->getGridColumn(k);
                    column.resize(static_cast<std::size_t>(rows), -901.0);
                }
                data.push_back(std::move(column));
            }
            // The setters below take bare pointers without a length, so the row count has to be in
            // place before them.
            static_cast<void>(table->setNumRows(rows));
            if (DbfFieldValue* errorType = getField(m_errorTypeField[c])) static_cast<void>(table->setErrorType(errorType->getInt()));
            // x and y are always set (a missing column reads as unset).
            for (int k = 0; k < 2; ++k)
                if (data[static_cast<std::size_t>(k)].empty())
                    data[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(rows), -901.0);
            auto ptr = [&data](int k) {
                return data[static_cast<std::size_t>(k)].empty() ? nullptr : data[static_cast<std::size_t>(k)].data();
            };
            table->setXValues(ptr(0));
            table->setYValues(ptr(1));
            table->setNormalStdDevs(ptr(2));
            table->setLogNormalStdDevs(ptr(3));
            table->setTriangularLows(ptr(4));
            table->setTriangularHighs(ptr(5));
        }

        for (int i = 0; i < DamageFunction::kDistributionCount; ++i) {
            const int at = m_distributionField[i];
            if (at < 0) continue;
            // Built fresh for each index, so a missing field leaves a default and not a value of
            // the type read before. The bounds are set as a pair, and only when both fields exist.
            ErrorDistribution distribution;
            if (DbfFieldValue* t = getField(at)) distribution.setType(t->getInt());
            if (DbfFieldValue* sd = getField(at + 1)) static_cast<void>(distribution.setStdDev(sd->getDouble()));
            DbfFieldValue* low = getField(at + 2);
            DbfFieldValue* high = getField(at + 3);
            if (low && high) static_cast<void>(distribution.setTriangularBounds(low->getDouble(), high->getDouble()));
            static_cast<void>(type->setErrorDistribution(i, distribution));
        }
        return 0;
    }
    return DbfFileZbDataManager::recordToObject(object);
}

int DamageFunctionList::objectToRecord(ZbObjectData& object)
{
    auto* type = dynamic_cast<DamageFunction*>(&object);
    if (!type) return DbfFileZbDataManager::objectToRecord(object);
    type->validateFields();
    // The code is kept and returned at the end; the type's own fields are filled even when the
    // common part reports a failure.
    const int common = DbfFileZbDataManager::objectToRecord(*type);
    DbfFieldValue* f = nullptr;
    if ((f = getField(m_categoryField))) f->setInt(type->getCategoryId());
    if ((f = getField(m_contentRatioField))) f->setDouble(type->getContentRatio());
    if ((f = getField(m_otherRatioField))) f->setDouble(type->getOtherRatio());
    if ((f = getField(m_directField))) f->setInt(type->getDirectDollar());

    for (int c = 0; c < 4; ++c) {
        const UncertainPairedData* table = type->getComponentTable(c);
        const int rows = table->getNumRows();
        if (DbfFieldValue* grid = getField(findFieldByDescription(kGridDescriptions[c]))) {
            // A table without rows writes an empty grid on purpose: the field objects are reused
            // from record to record, and the previous type's grid would otherwise be stored with
            // this one.
            if (rows > 0 && table->getXValues())
                grid->setGridFromColumns(rows, {table->getXValues(), table->getYValues(), table->getNormalStdDevs(),
                                                table->getLogNormalStdDevs(), table->getTriangularLows(),
                                                table->getTriangularHighs()});
            else
                grid->setGridByRows(nullptr, 0, 0);
        }
        if ((f = getField(m_rowCountField[c]))) f->setInt(rows);
        if ((f = getField(m_errorTypeField[c]))) f->setInt(table->getErrorType());
    }

    for (int i = 0; i < DamageFunction::kDistributionCount; ++i) {
        const int at = m_distributionField[i];
        if (at < 0) continue;
        const ErrorDistribution& d = *type->errorDistribution(i);
        // All five fields of the run are zeroed first, for the same reason, and then only what the
        // type uses is written. Type 1 with deviation 0.5 gives 1, 0.5, 0, 0, 0; type 3 adds its
        // low and high; type 0 leaves five zeros.
        if ((f = getField(at))) f->setInt(0);
        for (int k = 1; k <= 4; ++k)
            if ((f = getField(at + k))) f->setDouble(0.0);
        if ((f = getField(at))) f->setInt(d.getType());
        if (d.getType() >= 1 && d.getType() <= 3)
            if ((f = getField(at + 1))) f->setDouble(d.getStdDev());
        if (d.getType() == 3) {
            if ((f = getField(at + 2))) f->setDouble(d.getTriangularLow());
            if ((f = getField(at + 3))) f->setDouble(d.getTriangularHigh());
        }
    }
    return common;
}

// Fills the field objects only; the record itself changes with storeRecord.
int DamageFunctionList::writeDamageFunction(DamageFunction& type) { return objectToRecord(type); }

int DamageFunctionList::recordToDamageFunction(DamageFunction& type)
{
    // Loads the current record into the field objects, from which recordToObject then takes its
    // values.
    if (const int rc = readRecord()) return failWith(rc);
    return recordToObject(type);
}

int DamageFunctionList::addDamageFunction(DamageFunction& type)
{
    // A decision of 1 appends and 0 rewrites the record found. An add starts from 1, and
    // prepareObjectForWrite receives the variable before storeRecord acts on it.
    int decision = 1;
    int rc = prepareObjectForWrite(type, decision);
    if (rc == 0) rc = writeDamageFunction(type);
    if (rc == 0) rc = storeRecord(decision);
    // Runs before the code is looked at, so the list is rebuilt after a failed add as well.
    invalidateList();
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int DamageFunctionList::replaceDamageFunction(DamageFunction& type, MarkedFunctionKeys* marked)
{
    int decision = 0;
    // Settles whether the type matches a stored record, and so whether storeRecord will rewrite or
    // append.
    int rc = resolveObject(type, decision);
    // The aggregated functions that structures of a stored type feed are marked out of date before
    // it is rewritten, so that a run stopped after the write leaves none of them current; a type
    // whose functions could not be marked is not written.
    if (rc == 0 && type.getId() > 0) {
        // Taken before the marking and returned to after it, so the store does not depend on where
        // the marking leaves the table.
        const int recordNo = currentRecordNo();
        rc = invalidateFunctionsOfType(type.getId(), marked);
        // The rewrite goes to the record found.
        if (decision == 0) goToRecord(recordNo);
    }
    if (rc == 0) {
        // Only an appended type without an id gets a new one; an id the caller has set is kept.
        if (decision == 1 && type.getId() < 1) {
            // No id is handed out that the id counter could not record.
            const int id = newId();
            if (id < 1) rc = kStatusFileError;
            else type.setId(id);
        }
        if (rc == 0) rc = writeDamageFunction(type);
        const int written = storeRecord(decision);
        if (rc == 0) rc = written;
    }
    invalidateList();
    return rc == 0 ? 0 : failWith(rc);
}

StoreOutcome DamageFunctionList::updateDamageFunction(DamageFunction& type)
{
    // Made before the store starts and asked for the outcome once it has ended. The outcome also
    // takes whether marks were written, because marking comes before the write: a store that
    // failed may still have put functions out of date.
    const StoreFailureNotes notes;
    MarkedFunctionKeys marked;
    const int rc = replaceDamageFunction(type, &marked);
    return notes.outcome(rc, marked.marksWritten());
}

int DamageFunctionList::invalidateFunctionsOfType(int typeId, MarkedFunctionKeys* marked)
{
    StructureList* structures = studyStructureList();
    // With no open structure list there is nothing to mark. That counts as success, so types can
    // be stored and deleted in a study without structures.
    if (!structures || !structures->isOpen()) return 0;
    // Stands in when the caller passes no key set and does not need to know what was marked.
    MarkedFunctionKeys ownKeys;
    // None for a structure one of whose stream, category and module is not set.
    const int rc = structures->invalidateStructuresWith(StructureList::kFilterOccupancyType, typeId, true,
                                                        marked ? *marked : ownKeys);
    return rc == 0 ? 0 : failWith(rc);
}

StoreOutcome DamageFunctionList::deleteTypeAt(int recordNo)
{
    const StoreFailureNotes notes;
    MarkedFunctionKeys marked(MarkedFunctionKeys::AfterRefusal::StopMarking);
    // A number below 1 and a record that cannot be reached give the same code, and every later
    // step is then skipped.
    int rc = recordNo > 0 && positionAt(recordNo) == 0 ? 0 : kStatusNoCurrentRecord;
    // Read straight from the engine field of the record just reached, so the field objects need
    // not be loaded for a delete.
    const int typeId = rc == 0 && mh_id ? static_cast<int>(f4long(mh_id)) : -1;
    // What the type's structures counted in goes out of date before the type goes, so that a delete
    // stopped after its record's write leaves none of it current; a type whose functions could not
    // be marked is not deleted, and its marks stop at the one that failed.
    if (rc == 0 && typeId > 0) rc = invalidateFunctionsOfType(typeId, &marked);
    // The record is named by number, so the delete does not rely on the position the marking left
    // behind.
    if (rc == 0) rc = deleteRecordAt(recordNo);
    return notes.outcome(rc == 0 ? 0 : failWith(rc), marked.marksWritten());
}

// Compares what two types would store, not the objects: both are run through the field objects and
// nothing is written to the table. Differences that never reach a record therefore do not count,
// such as triangular bounds on a value distribution of type 1. The field objects hold the second
// type's values afterwards, so a caller must load the record again before reading from them. A
// failed conversion counts as unlike.
bool DamageFunctionList::writesAlike(DamageFunction& first, DamageFunction& second)
{
    // A character field holds its text cut or blank-padded to its length.
    auto stored = [](const DbfFieldValue& field) {
        std::string text = field.getText();
        // Makes "Barn" and "Barn  " equal, since both fill the 32 characters of the name field
        // alike. The lower bound of 0 keeps a negative length from turning into a huge size.
        if (field.getType() == 'C') text.resize(static_cast<std::size_t>(std::max(field.getLength(), 0)), ' ');
        return text;
    };
    if (objectToRecord(first) != 0) return false;
    // A copy is needed: getFields refers to the same field objects that the next conversion
    // overwrites, and a reference would compare the second type with itself.
    const std::vector<DbfFieldValue> written = getFields();
    if (objectToRecord(second) != 0) return false;
    const std::vector<DbfFieldValue>& fields = getFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DbfFieldValue& a = written[i];
        const DbfFieldValue& b = fields[i];
        // The value each kind of field writes; a table of numbers writes its text.
        if (stored(a) != stored(b) || a.getInt() != b.getInt() || a.getDouble() != b.getDouble() ||
            a.getLogical() != b.getLogical())
            return false;
    }
    return true;
}

int DamageFunctionList::replaceCurrent(DamageFunction& type) { return replaceAt(currentRecordNo(), type); }

int DamageFunctionList::replaceAt(int recordNo, DamageFunction& type)
{
    if (positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    // No key set is passed, so the marks are made but not reported; updateDamageFunction is the
    // call that reports them.
    return replaceDamageFunction(type);
}

int DamageFunctionList::readCurrentDamageFunction(DamageFunction& type) { return readAt(currentRecordNo(), type); }

int DamageFunctionList::readAt(int recordNo, DamageFunction& type)
{
    if (recordNo < 1 || positionAt(recordNo) != 0) {
        // The assignment is needed besides clear, because clear leaves the five distributions as
        // they are. A caller that ignores the code thus finds no data of an earlier type.
        type = DamageFunction();
        type.clear();
        return failWith(kStatusNoCurrentRecord);
    }
    return recordToDamageFunction(type);
}

int DamageFunctionList::readDamageFunctionById(int id, DamageFunction& type)
{
    int recordNo = -1;
    // An unknown id returns before readAt, so the type keeps what it held; only a record that is
    // found but cannot be reached resets it. readByName behaves the same way.
    if (findRecordById(id, recordNo) != 0) return failWith(kStatusNotFound);
    return readAt(recordNo, type);
}

int DamageFunctionList::readValueRatiosById(int id, int& directDollar, double& contentRatio)
{
    int recordNo = -1;
    if (findRecordById(id, recordNo) != 0 || recordNo < 1 || positionAt(recordNo) != 0)
        return failWith(kStatusNotFound);
    // Supplies the results for a table without these fields: flag 0 and ratio -901.
    const DamageFunction defaults;
    directDollar = defaults.getDirectDollar();
    contentRatio = defaults.getContentRatio();
    if (DbfFieldValue* f = getField(m_directField)) {
        // No readRecord has run, so each field loads its own value first. That spares reading the
        // four grids for two numbers.
        f->readFromRecord();
        directDollar = f->getInt();
    }
    if (DbfFieldValue* f = getField(m_contentRatioField)) {
        f->readFromRecord();
        contentRatio = f->getDouble();
    }
    return 0;
}

int DamageFunctionList::readCurrentListEntry(DamageFunction& type)
{
    // Needed because only the common fields, the category and the direct flag are filled below.
    // The component tables stay empty, so such an entry suits a list and must not be written back
    // as a full type.
    type.clear();
    if (const int rc = readObjectDirect(type)) return rc;
    if (mh_category) type.setCategoryId(static_cast<int>(f4long(mh_category)));
    if (mh_direct) type.setDirectDollar(static_cast<int>(f4long(mh_direct)));
    return 0;
}

int DamageFunctionList::readByName(std::string_view name, DamageFunction& type)
{
    int recordNo = -1;
    if (findRecordByName(name, recordNo) != 0) return failWith(kStatusNotFound);
    return readAt(recordNo, type);
}

int DamageFunctionList::deleteDirectDollarById(int id)
{
    // An unset id is no error: there is nothing to delete.
    if (id < 1) return 0;
    // The table's own order, which it has.
    static_cast<void>(setOrder(kOrderId));
    int recordNo = -1;
    if (const int rc = findRecordById(id, recordNo)) return rc;
    if (positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    // The direct flag is read from a field object below, which holds this record's value only
    // after this call.
    if (const int rc = readRecord()) return failWith(rc);
    DbfFieldValue* direct = getField(m_directField);
    // An ordinary type is left in place and reported as 0, so callers can pass the id of any type
    // without asking first.
    if (!direct || direct->getInt() == 0) return 0;
    return deleteRecordAt(recordNo);
}

bool DamageFunctionList::isDirectDollar(int id)
{
    int recordNo = -1;
    // Every failure reads as false, so an unknown id cannot be told from an ordinary type. The
    // lookup also moves the current record, and a caller walking the table has to return to its
    // place.
    if (id < 1 || !mh_direct || findRecordById(id, recordNo) != 0) return false;
    if (positionAt(recordNo) != 0) return false;
    return f4long(mh_direct) != 0;
}
