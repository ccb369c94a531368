#include "DamageCategoryList.h"

#include "ListTables.h"
#include "StudyLinks.h"
#include "StatusCodes.h"

namespace {

const DbfFieldDefinition kFields[] = {
    {"ID_CATEGRY", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_CATEGRY", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_CATEGRY", 'C', 64, 0, 0, "DESC                ", 0},
    {"SN_CATEGRY", 'C', 32, 0, 0, "SHORT NAME          ", 0},
    {"ORDR_CATEG", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"FACT_PRICE", 'F', 10, 3, 0, "CAT PRICE FACTOR    ", 0},
    {"FL_AGRICUL", 'N', 1, 0, 0, "AG CAT              ", 0},
    {"FL_NOSTRUC", 'N', 1, 0, 0, "NO STRUCTURES       ", 0},
    {"FL_COMPNOT", 'N', 1, 0, 0, "DO NOT COMPUTE      ", 0},
    {"RECONSTPER", 'N', 3, 0, 0, "RECONSTRUCT PERIOD  ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

const StandardTags kTags("ID_CATEGRY", "NM_CATEGRY", "ORDR_CATEG");

}  // namespace

DamageCategoryList::DamageCategoryList()
{
    setFileName(kTableName);
    setStudyIdCounter(NextIdCounter::Category);
    bindStudyIdCounter();
    defineStructure();
    bindFields();
}

void DamageCategoryList::defineStructure()
{
    defineFields(static_cast<int>(std::size(kFields)), kFields);
    defineTags(kTags.count(), kTags.data());
}

void DamageCategoryList::bindFields()
{
    DbfFileZbDataManager::bindFields();
    m_priceField = findFieldByDescription("CAT PRICE FACTOR");
}

int DamageCategoryList::recordToObject(ZbObjectData& object)
{
    const int rc = DbfFileZbDataManager::recordToObject(object);
    if (auto* category = dynamic_cast<DamageCategory*>(&object)) {
        if (DbfFieldValue* field = m_priceField >= 0 ? getField(m_priceField) : nullptr)
            // The field holds what a category took before: the setter takes it whole.
            static_cast<void>(category->setPriceFactor(field->getDouble()));
    }
    return rc;
}

int DamageCategoryList::objectToRecord(ZbObjectData& object)
{
    // The blank new record of the category editor holds no category yet: it is not validated.
    const int validation = object.getNewRecord() != 0 ? 0 : object.validateFields();
    const int rc = DbfFileZbDataManager::objectToRecord(object);
    if (auto* category = dynamic_cast<DamageCategory*>(&object)) {
        if (DbfFieldValue* field = m_priceField >= 0 ? getField(m_priceField) : nullptr)
            field->setDouble(category->getPriceFactor());
    }
    return validation != 0 ? validation : rc;
}

int DamageCategoryList::readById(int id, DamageCategory& category)
{
    if (seekId(id) != 0) return failWith(kStatusNotFound);
    return readCurrent(category);
}

int DamageCategoryList::readByName(std::string_view name, DamageCategory& category)
{
    if (seekName(name) != 0) return failWith(kStatusNotFound);
    return readCurrent(category);
}

int DamageCategoryList::readCurrent(DamageCategory& category) { return readAtRecord(currentRecordNo(), category); }

int DamageCategoryList::readAtRecord(int recordNo, DamageCategory& category)
{
    if (positionAt(recordNo) != 0) {
        failWith(kStatusNoCurrentRecord);
        category = DamageCategory();
        // The unset factor is always taken.
        static_cast<void>(category.setPriceFactor(DamageCategory::kUnset));
        return kStatusNoCurrentRecord;
    }
    if (const int rc = readRecord()) return rc;
    return recordToObject(category);
}

bool DamageCategoryList::addsCategory(const DamageCategory& category)
{
    // The category editor's blank new record holds no category.
    if (category.getNewRecord() != 0 || category.getId() == 0) return false;
    const int target = findStoredRecords(category).forAdd();
    return target <= 0 || target == findNewRecord();
}

int DamageCategoryList::append(DamageCategory& category)
{
    // Every result was computed without the new category, which a computation from scratch gives a
    // function at every reach and a value in every result: they go out of date before anything is
    // written, and a refused mark stores nothing.
    if (addsCategory(category))
        if (const int rc = studyLinks().markEveryResultNotCurrent()) return failWith(rc);
    int decision = 1;
    int rc = prepareObjectForWrite(category, decision);
    if (rc == 0) rc = objectToRecord(category);
    if (rc == 0) rc = storeRecord(decision);
    getNavigator()->setListValid(0);
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int DamageCategoryList::replace(DamageCategory& category)
{
    int decision = 0;
    if (const int rc = resolveObject(category, decision)) return failWith(rc);
    if (decision == 0) {
        // The stage-damage engine multiplied every value by the effective factor: the functions
        // it computed with the old one go out of date before the new one is written. A store
        // that keeps the factor (a description) marks nothing.
        const int recordNo = currentRecordNo();
        DamageCategory stored;
        if (const int rc = readAtRecord(recordNo, stored)) return failWith(rc);
        const double index = studyLinks().priceIndex();
        if (!DamageCategory::sameAsStored(DamageCategory::effectiveFactor(stored.getPriceFactor(), index),
                                          DamageCategory::effectiveFactor(category.getPriceFactor(), index)))
            if (const int rc = studyLinks().markComputedStageDamageOfCategory(stored.getId())) return failWith(rc);
        // The marks moved the table.
        if (positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    }
    if (const int rc = objectToRecord(category)) return failWith(rc);
    const int rc = writeRecord(decision);
    getNavigator()->setListValid(0);
    return failWith(rc);
}

int DamageCategoryList::deleteAtRecord(int recordNo, bool* resultsMarked)
{
    if (resultsMarked) *resultsMarked = false;
    if (recordNo < 1 || positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    const int categoryId = mh_id ? static_cast<int>(f4long(mh_id)) : -1;
    // The results computed with the category's damage go out of date before it goes, so that a
    // delete stopped after its record's write leaves none of them current.
    if (categoryId > 0)
        if (const int rc = studyLinks().markResultsOfCategory(categoryId, resultsMarked)) return failWith(rc);
    return deleteRecordAt(recordNo);
}

const std::vector<int>& DamageCategoryList::getIdArray()
{
    // The table's own order, which it has.
    static_cast<void>(setOrder(kOrderName));
    m_idArray.assign(static_cast<std::size_t>(std::max(getRecordCount(), 0)) + 1, -1);
    std::size_t next = 0;
    for (int id : listedIds(this)) {
        if (next + 1 >= m_idArray.size()) break;
        m_idArray[next++] = id;
    }
    return m_idArray;
}
