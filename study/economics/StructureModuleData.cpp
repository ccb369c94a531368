/*
 * Defines the layout of the structure module table and moves modules between its records and
 * StructureModule objects. Lookups by name or id first resolve to a record number, then share
 * readAtRecord, which positions the table, loads the record and converts it. The constructor sets
 * up the layout.
 */
#include "StructureModuleData.h"

#include "NextIdMgr.h"
#include "StatusCodes.h"

namespace {

constexpr const char* kNotDeleted = ".NOT. DELETED()";

const DbfFieldDefinition kFields[] = {
    {"ID_SGRP", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_SGRP", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_SGRP", 'C', 64, 0, 0, "DESC                ", 0},
    {"ZEB_REF", 'N', 4, 0, 0, "NUM REFS            ", 0},
    {"ORDR_SGRP", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

// STR right-aligns a number in a fixed width, so text order follows numeric order: id 9 sorts
// before id 10, where unpadded text would put 10 first. IDSORT_T puts the one-digit class ahead of
// that, so class 0 with id 12 precedes class 1 with id 3.
const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_SGRP,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_SGRP)", kNotDeleted, 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(SORT_CLASS,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_SGRP,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_SGRP)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"ID_TAG0", "ID_SGRP", kNotDeleted, 0, 0, "ID0                 "},
    {"", "", "", 0, 0, ""},
};

}  // namespace

StructureModuleData::StructureModuleData()
{
    setFileName(kTableName);
    setLevel('Y');
    setStudyIdCounter(NextIdCounter::Module);
    bindStudyIdCounter();
    // Virtual dispatch inside a constructor stops at this class, so an override in a derived class
    // would not run here; the qualified call makes that plain.
    StructureModuleData::defineStructure();
    DbfFileZbDataLookManager::bindFields();
}

void StructureModuleData::defineStructure()
{
    // Both counts include the closing empty row: 12 for the 11 fields, 8 for the 7 tags.
    defineFields(static_cast<int>(std::size(kFields)), kFields);
    defineTags(static_cast<int>(std::size(kTags)), kTags);
}

int StructureModuleData::readCurrentModule(StructureModule& module) { return readAtRecord(currentRecordNo(), module); }

int StructureModuleData::readAtRecord(int recordNo, StructureModule& module)
{
    // Record numbers start at 1, so 0 or a negative number is refused before the table is moved.
    if (recordNo < 1 || positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    if (const int rc = readRecord()) return failWith(rc);
    return recordToLookObject(module);
}

int StructureModuleData::readByName(std::string_view name, StructureModule& module)
{
    int recordNo = -1;
    if (findRecordByName(name, recordNo) != 0) return failWith(kStatusNotFound);
    return readAtRecord(recordNo, module);
}

int StructureModuleData::readModuleById(int id, StructureModule& module)
{
    int recordNo = -1;
    if (findRecordById(id, recordNo) != 0) return failWith(kStatusNotFound);
    return readAtRecord(recordNo, module);
}

int StructureModuleData::addModule(StructureModule& module)
{
    // A module of its own counts no assignment yet; assigning it raises the count.
    int decision = 1;
    int rc = prepareObjectForWrite(module, decision);
    if (rc == 0) {
        module.validateFields();
        rc = lookObjectToRecord(module);
    }
    if (rc == 0) rc = storeRecord(decision);
    // Runs before the result is checked, so a failed write invalidates the list too.
    invalidateList();
    if (rc != 0) {
        releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int StructureModuleData::replaceModuleAt(int recordNo, StructureModule& module)
{
    return replaceLookObjectAt(recordNo, module);
}
