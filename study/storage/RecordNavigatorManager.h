#pragma once
// A table manager's way through its table: the record numbers in the order of the selected
// tag, restricted by optional key filters, with a current position and a stack of saved
// positions. Positions in the list are 1-based; navigation answers the codes 80 to 84.

#include "NavigatorFilter.h"
#include "ZbObjectData.h"
#include "xbase.h"

#include <memory>
#include <vector>

class DbfFileManager;
class DbfFileZbDataManager;

class RecordNavigatorManager {
public:
    // One saved position: the order, the record and the list position.
    struct SavedPosition {
        int tagIndex = -1;
        int recordNo = -1;
        int listPosition = 0;
        int spare[3] = {-1, -1, -1};
    };

    RecordNavigatorManager();
    virtual ~RecordNavigatorManager();
    RecordNavigatorManager(const RecordNavigatorManager&) = delete;
    RecordNavigatorManager& operator=(const RecordNavigatorManager&) = delete;

    // ---- Attachment -----------------------------------------------------------------------
    void setTable(DbfFileManager* manager);
    void attachDataManager(DbfFileZbDataManager* manager);
    void attachLookupManager(DbfFileManager* manager);
    DbfFileManager* getTableManager() const { return mp_table; }

    // ---- Overridable operations -----------------------------------------------------------
    // Rebuilds the list when it is not valid or force is set; the entry count.
    virtual int buildList(int force);
    [[nodiscard]] virtual int findPositionRebuilt(int recordNo);
    [[nodiscard]] virtual int top();
    [[nodiscard]] virtual int bottom();
    [[nodiscard]] virtual int skipNext();
    [[nodiscard]] virtual int skipPrevious();

    // ---- Positioning ----------------------------------------------------------------------
    // Engine top for 0 or less, bottom beyond the record count, else that record; 0 only when
    // positioned exactly on the number, else 1.
    [[nodiscard]] int positionAt(int recordNo);
    void goToRecord(int recordNo);
    [[nodiscard]] int syncPosition();
    [[nodiscard]] int setPosition(int listPosition);
    [[nodiscard]] int goToPosition(int listPosition);
    int currentRecordNo();
    int recordCount();
    int findPosition(int recordNo);

    // ---- Moves ----------------------------------------------------------------------------
    [[nodiscard]] int first(int& recordNo);
    [[nodiscard]] int last(int& recordNo);
    [[nodiscard]] int next(int& recordNo);
    [[nodiscard]] int previous(int& recordNo);
    int firstRecordNo();
    int lastRecordNo();

    // ---- Order and list state -------------------------------------------------------------
    // Selects the manager's tag number index as the order; index + 1, or -1 (no tag chosen)
    // for an index outside the manager's tags.
    [[nodiscard]] int selectTag(int index);
    int getTagIndex() const { return m_tagIndex; }
    void setListValid(int value);
    // Valid for the order now selected.
    bool isListValid() const { return m_listValid && m_listTagIndex == m_tagIndex; }
    int getListCount();
    int getEntryCount() const { return m_entryCount; }
    const std::vector<ZbObjectDataIndexed>& getEntries() const { return m_entries; }
    const ZbObjectDataIndexed* getEntry(int listPosition) const;
    int getListPosition() const { return m_position; }
    int getCurrentRecord() const { return m_currentRecord; }
    int getRecordCountRead() const { return m_recordCount; }
    int getExactPosition() const { return m_exact; }

    // ---- Saved positions ------------------------------------------------------------------
    int savePosition();
    // 57 with the notice "File may not be correctly indexed" when nothing was saved.
    [[nodiscard]] int restorePosition();
    int getSavedCount() const { return static_cast<int>(m_savedPositions.size()); }

    // ---- Filters --------------------------------------------------------------------------
    void allocateFilters(int n);
    // 0, or 27 with a notice when n exceeds the room given by allocateFilters (the count is
    // then unchanged).
    [[nodiscard]] int setFilterCount(int n);
    int getFilterCount() const { return m_filterCount; }
    [[nodiscard]] int setFilter(int index, const NavigatorFilter& filter);
    [[nodiscard]] int setFilterValue(int index, int value);
    NavigatorFilter* getFilter(int index);
    [[nodiscard]] int recordPassesFilters();
    void clearFilters();

protected:
    // Pops a saved position into the members; false when nothing was saved.
    bool popPosition(SavedPosition& saved);
    // Moves the engine to the current record again after a walk through the table.
    void repositionAfterWalk();
    DATA4* table() const;

    DbfFileManager* mp_table = nullptr;
    DbfFileZbDataManager* mp_dataManager = nullptr;
    int m_currentRecord = -1;
    int m_recordCount = 0;
    int m_position = 0;
    int m_entryCount = 0;
    int m_exact = 0;
    std::vector<SavedPosition> m_savedPositions;
    bool m_listValid = false;
    int m_listTagIndex = -1;  // the order the entries were built in
    int m_tagIndex = -1;
    int m_filterCount = 0;
    std::vector<std::unique_ptr<NavigatorFilter>> m_filters;
    std::vector<ZbObjectDataIndexed> m_entries;
};
