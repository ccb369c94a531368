#pragma once
// The manager of a study table whose records are study objects: the columns every list table
// shares mapped onto the object, records found by id and by name, ids from the study's
// next-id table, append, replace and delete, the blank new record of the list windows, the
// list orders of the six standard tags, and id-to-name and name-to-id answers from the
// navigator's list. Every list of the study derives from it.

#include "DbfFileManager.h"
#include "NextIdMgr.h"
#include "RecordNavigatorDataManager.h"
#include "ZbObjectData.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class IdArray;

class DbfFileZbDataManager : public DbfFileManager {
public:
    // List orders: the standard tags in the order every list table defines them.
    enum Order : int { kOrderId = 0, kOrderName = 1, kOrderNewRecord = 2, kOrderSort = 3, kOrderIdSort = 4, kOrderNameSort = 5 };
    static constexpr int kNewRecordSortOrder = 9999999;

    DbfFileZbDataManager();
    ~DbfFileZbDataManager() override;

    // ---- Navigation (moves of the data navigator) -----------------------------------------
    int savePosition() override;
    // 57 with the notice "File may not be correctly indexed" when nothing was saved.
    [[nodiscard]] int restorePosition() override;
    void defineStructure() override {}
    void bindFields() override;
    void bindExtraFields() override;
    [[nodiscard]] int first(int& recordNo) override;
    [[nodiscard]] int goFirst() override;
    [[nodiscard]] int last(int& recordNo) override;
    [[nodiscard]] int goLast() override;
    [[nodiscard]] int previous(int position, int& outPosition) override;
    [[nodiscard]] int goPrevious() override;
    [[nodiscard]] int next(int position, int& outPosition) override;
    [[nodiscard]] int goNext() override;

    // ---- Ids ------------------------------------------------------------------------------
    // Where ids come from: a counter of the study's next-id table. Without one, ids follow
    // the table's highest id.
    void setNextIdSource(NextIdMgr* nextIds, NextIdCounter counter);
    NextIdMgr* getNextIdManager() const { return mp_nextIds; }
    NextIdCounter getIdCounter() const { return m_idCounter; }
    virtual int setNextId(int value);
    // The counter raised to the table's highest id when it lags, then advanced by one.
    virtual int newId();
    // Gives n ids back, never below the table's highest id.
    virtual int releaseIds(int n);

    // ---- Finding and reading --------------------------------------------------------------
    [[nodiscard]] virtual int findRecordById(int id, int& recordNo);
    [[nodiscard]] virtual int findRecordByName(std::string_view name, int& recordNo);
    [[nodiscard]] virtual int readObjectById(int id, ZbObjectData& object);
    [[nodiscard]] virtual int readObjectByName(std::string_view name, ZbObjectData& object);
    // ---- Writing --------------------------------------------------------------------------
    [[nodiscard]] virtual int addBlankRecord();
    [[nodiscard]] virtual int appendObject(ZbObjectData& object);
    virtual int beforeAppend() { return 0; }
    [[nodiscard]] virtual int replaceObjectAt(int recordNo, ZbObjectData& object);
    [[nodiscard]] virtual int readKeyAt(int recordNo, ZbObjectData& object);
    [[nodiscard]] virtual int readCurrentKey(ZbObjectData& object);
    [[nodiscard]] virtual int readObjectAt(int recordNo, ZbObjectData& object);
    [[nodiscard]] virtual int readCurrentObject(ZbObjectData& object);
    [[nodiscard]] virtual int readObjectFromFields(ZbObjectData& object);
    [[nodiscard]] virtual int recordToObject(ZbObjectData& object);
    [[nodiscard]] virtual int objectToRecord(ZbObjectData& object);
    [[nodiscard]] virtual int invalidateAll();
    [[nodiscard]] virtual int previousEntry(int& outPosition);
    [[nodiscard]] virtual int nextEntry(int& outPosition);

    // ---- Plain operations -----------------------------------------------------------------
    [[nodiscard]] int seekId(int id);
    [[nodiscard]] int seekName(std::string_view name);
    [[nodiscard]] int seekIdAndRead(int id);
    [[nodiscard]] int seekNameAndRead(std::string_view name);
    [[nodiscard]] int findIdByName(std::string_view name);
    [[nodiscard]] int findNameById(int id, std::string& name);
    [[nodiscard]] int setOrder(int order);
    [[nodiscard]] int setOrderByDescription(std::string_view description);
    [[nodiscard]] int selectNavigatorTag(std::string_view description);
    const std::vector<ZbObjectDataIndexed>& getRecordList(int order);
    int getRecordCount();
    int getListCount();
    int currentRecordNo();
    int getListPosition() const;
    RecordNavigatorDataManager* getNavigator() const { return mp_dataNavigator.get(); }
    void goToRecord(int recordNo);
    [[nodiscard]] int setFilterValue(int filterIndex, int value);
    // The highest id of the table; -1 when it is empty or has no id column.
    int getMaxId();
    [[nodiscard]] int deleteRecordAt(int recordNo);
    [[nodiscard]] int deleteCurrentRecord();
    [[nodiscard]] int deleteNewRecord();
    // The records that hold the object's id and its name (-1: none). A store finds the record it
    // writes over from them: an add the one of its name, else of its id (prepareObjectForWrite),
    // a replace the one of its id, else of its name (resolveObject).
    struct StoredRecords {
        int byId = -1;
        int byName = -1;
        int forAdd() const { return byName > 0 ? byName : byId; }
        int forReplace() const { return byId > 0 ? byId : byName; }
    };
    [[nodiscard]] StoredRecords findStoredRecords(const ZbObjectData& object);
    // Before an append: a new id when the object has none; decision 1 to append, 0 to
    // rewrite the record that holds the object's name (or, failing that, its id).
    int prepareObjectForWrite(ZbObjectData& object, int& decision);
    // Before a replace: decision 0 to rewrite the record of the object's id (or name).
    int resolveObject(ZbObjectData& object, int& decision);
    [[nodiscard]] int resolveObjectAt(int recordNo, ZbObjectData& object, int& decision);
    [[nodiscard]] int storeRecord(int decision);
    // The common columns of the current record straight from the engine (no short name and
    // no meta data): 13 without a table, 31 off the records, 86 without the id, name,
    // description or date column.
    [[nodiscard]] int readObjectDirect(ZbObjectData& object);
    // The columns the navigator lists (id, name, description, sort class, new-record flag,
    // sort order), those the table has.
    void readListColumns(ZbObjectData& object);
    int setSelectedId(int id);
    int getSelectedId() const { return m_selectedId; }
    const std::string& getSelectedName() const { return m_selectedName; }
    [[nodiscard]] int findPositionByName(std::string_view name);
    int fillIdArray(char kind, IdArray& ids);
    int purgeUnnamedRecords();
    // For a table opened from its own fields: the descriptions (and memo flags) of the fields
    // and tags whose names match an entry.
    void describeUnknownFields(int count, const DbfFieldDefinition* definitions);
    void describeUnknownTags(int count, const DbfTagDefinition* definitions);

    int getAddAtEnd() const { return m_addAtEnd; }
    void setAddAtEnd(int flag) { m_addAtEnd = flag; }

    // Field object indexes of the common columns; -1 when the table lacks one.
    int getIdFieldIndex() const { return m_idField; }
    int getNameFieldIndex() const { return m_nameField; }

protected:
    // The record number a seek on the tag found, -1 when none (the engine's order kept).
    [[nodiscard]] int seekOnTag(int tagIndex, const std::string& key, FIELD4* check, const std::string& wanted,
                                long wantedId);
    [[nodiscard]] int findNewRecord();
    void invalidateList();
    // The kind of the list's ids: each id operation first ties the list to the study's counter
    // of that kind (once the study has a next-id table).
    void setStudyIdCounter(NextIdCounter kind) { m_studyIdKind = kind; }
    // Ties the list to that counter now; nothing without a kind or a next-id table.
    void bindStudyIdCounter();

    int m_newField = -1;
    int m_idField = -1;
    int m_nameField = -1;
    int m_descField = -1;
    int m_shortNameField = -1;
    int m_sortField = -1;
    int m_classField = -1;
    int m_dateField = -1;
    int m_validityField = -1;
    int m_outOfDateField = -1;
    int m_metaField = -1;

    int m_selectedId = -1;
    std::string m_selectedName;
    int m_foundPosition = -1;
    int m_addAtEnd = 0;

    FIELD4* mh_id = nullptr;
    FIELD4* mh_name = nullptr;
    FIELD4* mh_desc = nullptr;
    FIELD4* mh_sort = nullptr;
    FIELD4* mh_class = nullptr;
    FIELD4* mh_new = nullptr;
    FIELD4* mh_date = nullptr;
    FIELD4* mh_validity = nullptr;
    FIELD4* mh_outOfDate = nullptr;
    FIELD4* mh_meta = nullptr;

    std::unique_ptr<RecordNavigatorDataManager> mp_dataNavigator;
    NextIdMgr* mp_nextIds = nullptr;
    NextIdCounter m_idCounter = NextIdCounter::General;
    int m_localIdCounter = 0;
    std::optional<NextIdCounter> m_studyIdKind;
};
