#pragma once
// The manager of a data table whose objects are assigned to plans, years, streams,
// reaches and categories: a list manager that also reads and writes the key columns
// of the table's assignment level and the reference count "NUM REFS".

#include "DbfFileZbDataManager.h"
#include "StudySelection.h"
#include "ZbObjectDataLook.h"

class DbfFileZbDataLookManager : public DbfFileZbDataManager {
public:
    // Indexes of the key fields in the order plan, year, stream, reach, category, count.
    enum KeyField { kPlan = 0, kYear, kStream, kReach, kCategory, kNumRefs, kKeyFieldCount };

    DbfFileZbDataLookManager();
    ~DbfFileZbDataLookManager() override = default;

    // Each concrete data table passes its own arrays.
    void defineStructure() override {}
    // The common columns, then the key fields of the level (P, Y, S, R, C, E).
    void bindFields() override;

    // The common columns, then each bound key field into the object's id and "NUM REFS"
    // into its count.
    [[nodiscard]] virtual int recordToLookObject(ZbObjectDataLook& object);
    // The common columns, then the object's ids of the bound key fields and its count.
    [[nodiscard]] virtual int lookObjectToRecord(ZbObjectDataLook& object);
    [[nodiscard]] virtual int readLookObjectAt(int recordNo, ZbObjectDataLook& object);
    [[nodiscard]] virtual int readCurrentLookObject(ZbObjectDataLook& object);
    // 43 when the id (name) is not in the table.
    [[nodiscard]] virtual int readLookObjectById(int id, ZbObjectDataLook& object);
    [[nodiscard]] virtual int readLookObjectByName(std::string_view name, ZbObjectDataLook& object);
    // Stores a new or changed object; a failure gives one id back.
    [[nodiscard]] virtual int appendLookObject(ZbObjectDataLook& object);
    // Rewrites the record the object resolves to.
    [[nodiscard]] virtual int replaceLookObjectAt(int recordNo, ZbObjectDataLook& object);
    // Marks every record of one damage reach not valid, then packs: 0, or 13.
    [[nodiscard]] virtual int invalidateByReach(int reachId);

    // Before an append: a new record gets the default name when it has a blank one, and
    // the count 1; the object is validated and dated.
    [[nodiscard]] int prepareLookObjectForWrite(ZbObjectDataLook& object, int& decision);
    // Before a replace: the object resolved against the table, dated and validated.
    [[nodiscard]] int prepareLookObjectAt(int recordNo, ZbObjectDataLook& object);

    StudySelection& getSelection() { return m_selection; }
    int getKeyFieldIndex(KeyField which) const { return m_keyField[which]; }
    int getSpareFieldIndex(int i) const { return m_spareField[i]; }
    void setSpareFieldIndex(int i, int index) { m_spareField[i] = index; }
    // Whether a level binds that key field.
    static bool levelBinds(char level, KeyField which);

protected:
    int m_keyField[kKeyFieldCount] = {-1, -1, -1, -1, -1, -1};
    int m_spareField[5] = {0, 0, 0, 0, 0};
    StudySelection m_selection;
};
