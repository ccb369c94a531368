#include "RecordNavigatorManager.h"

#include "DbfFileManager.h"
#include "DbfFileZbDataManager.h"
#include "HostServices.h"
#include "StatusCodes.h"

namespace {

// Notes the record the table now stands on: 0 when the move succeeded, else 1.
int settleAfterMove(DATA4* d, int& currentRecord, bool moved)
{
    currentRecord = static_cast<int>(d4recNo(d));
    return moved ? 0 : 1;
}

// One record forward (direction 1) or back (-1) from the navigator's record, whose positioning
// gave `positioned`: a failed positioning leaves the table at its top and returns that code; a
// step off either end leaves it at that end and returns 1.
int skipOneRecord(DATA4* d, int& currentRecord, int positioned, int direction)
{
    if (positioned != 0) {
        // The table is put at its top; an empty table has none, which settleAfterMove tells.
        static_cast<void>(d4top(d));
        settleAfterMove(d, currentRecord, true);
        return positioned;
    }
    const bool forward = direction > 0;
    if (d4skip(d, direction) != r4success || (forward ? d4eof(d) : d4bof(d))) {
        if (forward)
            // The table stays at the end it stepped off; settleAfterMove tells what it stands on.
            static_cast<void>(d4bottom(d));
        else
            static_cast<void>(d4top(d));
        return settleAfterMove(d, currentRecord, false);
    }
    return settleAfterMove(d, currentRecord, true);
}

}  // namespace

RecordNavigatorManager::RecordNavigatorManager() = default;

RecordNavigatorManager::~RecordNavigatorManager() = default;

void RecordNavigatorManager::setTable(DbfFileManager* manager)
{
    mp_table = manager;
    mp_dataManager = nullptr;
}

void RecordNavigatorManager::attachDataManager(DbfFileZbDataManager* manager)
{
    mp_table = manager;
    mp_dataManager = manager;
}

void RecordNavigatorManager::attachLookupManager(DbfFileManager* manager) { setTable(manager); }

DATA4* RecordNavigatorManager::table() const { return mp_table ? mp_table->getTable() : nullptr; }

// ---- Positioning -------------------------------------------------------------------------

int RecordNavigatorManager::positionAt(int recordNo)
{
    DATA4* d = table();
    m_exact = 0;
    if (d == nullptr)
        return 1;
    m_recordCount = static_cast<int>(d4recCountDo(d));
    int rc;
    if (recordNo <= 0)
        rc = d4top(d);
    else if (recordNo > m_recordCount)
        rc = d4bottom(d);
    else
        rc = d4go(d, recordNo);
    m_currentRecord = static_cast<int>(d4recNo(d));
    if (rc == r4success && recordNo > 0 && m_currentRecord == recordNo) {
        m_exact = recordNo;
        return 0;
    }
    return 1;
}

void RecordNavigatorManager::goToRecord(int recordNo)
{
    m_currentRecord = recordNo;
    // goToRecord moves as far as it can: the record count clamps the record, and a record the
    // table cannot be put on is met by the caller's read of it.
    static_cast<void>(syncPosition());
    if (m_currentRecord > 0) {
        static_cast<void>(positionAt(m_currentRecord));
        // Keep the list position with the record, so that the next move starts from it.
        if (isListValid())
            findPosition(m_currentRecord);
    }
}

int RecordNavigatorManager::syncPosition()
{
    int count = recordCount();
    if (count == 0) {
        m_currentRecord = 0;
        return kStatusNavigationEmpty;
    }
    if (m_currentRecord > count) {
        m_currentRecord = count;
        return kStatusNavigationAfterLast;
    }
    if (m_currentRecord < 1) {
        m_currentRecord = 1;
        return kStatusNavigationBeforeFirst;
    }
    return 0;
}

int RecordNavigatorManager::setPosition(int listPosition)
{
    if (m_entryCount < 1) {
        m_position = 0;
        return kStatusNavigationEmpty;
    }
    int rc = 0;
    if (listPosition < 1) {
        listPosition = 1;
        rc = kStatusNavigationBeforeFirst;
    } else if (listPosition > m_entryCount) {
        listPosition = m_entryCount;
        rc = kStatusNavigationAfterLast;
    }
    m_position = listPosition;
    m_currentRecord = m_entries[listPosition - 1].getRecordNo();
    return rc;
}

int RecordNavigatorManager::goToPosition(int listPosition)
{
    if (!isListValid())
        buildList(0);
    int rc = setPosition(listPosition);
    if (rc == kStatusNavigationEmpty)
        return rc;
    int position = m_position;
    goToRecord(m_currentRecord);
    m_position = position;
    return rc;
}

int RecordNavigatorManager::currentRecordNo()
{
    DATA4* d = table();
    if (d != nullptr)
        m_currentRecord = static_cast<int>(d4recNo(d));
    return m_currentRecord;
}

int RecordNavigatorManager::recordCount()
{
    DATA4* d = table();
    m_recordCount = d ? static_cast<int>(d4recCountDo(d)) : 0;
    return m_recordCount;
}

int RecordNavigatorManager::findPosition(int recordNo)
{
    for (int i = 0; i < m_entryCount; ++i) {
        if (m_entries[i].getRecordNo() == recordNo) {
            m_position = i + 1;
            return m_position;
        }
    }
    return -1;
}

int RecordNavigatorManager::findPositionRebuilt(int recordNo)
{
    if (!isListValid())
        buildList(0);
    int position = findPosition(recordNo);
    m_position = position;
    return position;
}

// ---- List --------------------------------------------------------------------------------

void RecordNavigatorManager::repositionAfterWalk()
{
    DATA4* d = table();
    if (d != nullptr && m_currentRecord > 0 && m_currentRecord <= m_recordCount)
        // Back on the navigator's record after the walk; the walk only read the table.
        static_cast<void>(d4go(d, m_currentRecord));
}

int RecordNavigatorManager::buildList(int force)
{
    if (isListValid() && !force)
        return m_entryCount;
    DATA4* d = table();
    std::vector<int> passing;
    m_recordCount = d ? static_cast<int>(d4recCountDo(d)) : 0;
    if (d != nullptr) {
        int rc = d4top(d);
        while (rc == r4success && !d4eof(d)) {
            if (recordPassesFilters())
                passing.push_back(static_cast<int>(d4recNo(d)));
            rc = d4skip(d, 1);
        }
    }
    m_listValid = true;
    m_listTagIndex = m_tagIndex;
    m_entries.clear();
    m_entries.resize(passing.size());
    for (std::size_t i = 0; i < passing.size(); ++i) {
        m_entries[i].setRecordNo(passing[i]);
        m_entries[i].setListPosition(static_cast<int>(i) + 1);
    }
    m_entryCount = static_cast<int>(passing.size());
    repositionAfterWalk();
    return m_entryCount;
}

const ZbObjectDataIndexed* RecordNavigatorManager::getEntry(int listPosition) const
{
    if (listPosition < 1 || listPosition > m_entryCount)
        return nullptr;
    return &m_entries[listPosition - 1];
}

int RecordNavigatorManager::getListCount()
{
    if (!isListValid())
        buildList(0);
    return m_entryCount;
}

void RecordNavigatorManager::setListValid(int value) { m_listValid = value > 0; }

int RecordNavigatorManager::selectTag(int index)
{
    if (mp_table == nullptr || index < 0 || index >= mp_table->getNumTags()) {
        m_tagIndex = -1;
        return -1;
    }
    DATA4* d = table();
    if (d != nullptr)
        d4tagSelect(d, mp_table->getTagHandle(index));
    m_tagIndex = index;
    return index + 1;
}

// ---- Moves -------------------------------------------------------------------------------

int RecordNavigatorManager::first(int& recordNo)
{
    if (!isListValid())
        buildList(0);
    if (setPosition(1) == kStatusNavigationEmpty || positionAt(m_currentRecord) != 0) {
        recordNo = -1;
        return 1;
    }
    recordNo = m_currentRecord;
    return 0;
}

int RecordNavigatorManager::last(int& recordNo)
{
    if (!isListValid())
        buildList(0);
    if (setPosition(m_entryCount) == kStatusNavigationEmpty || positionAt(m_currentRecord) != 0) {
        recordNo = -1;
        return 1;
    }
    recordNo = m_currentRecord;
    return 0;
}

int RecordNavigatorManager::next(int& recordNo)
{
    if (!isListValid())
        buildList(0);
    int rc = setPosition(m_position + 1);
    if (rc == kStatusNavigationEmpty) {
        recordNo = -1;
        return rc;
    }
    int moved = positionAt(m_currentRecord);
    recordNo = m_currentRecord;
    if (rc == 0 && moved != 0)
        return kStatusNavigationFailed;
    return rc;
}

int RecordNavigatorManager::previous(int& recordNo)
{
    if (!isListValid())
        buildList(0);
    if (m_position <= 1 || m_entryCount < 1) {
        recordNo = -1;
        return 1;
    }
    // The position is inside the list, checked above.
    static_cast<void>(setPosition(m_position - 1));
    if (positionAt(m_currentRecord) != 0) {
        recordNo = -1;
        return 1;
    }
    recordNo = m_currentRecord;
    return 0;
}

int RecordNavigatorManager::firstRecordNo()
{
    int recordNo = -1;
    return first(recordNo) == 0 ? recordNo : -1;
}

int RecordNavigatorManager::lastRecordNo()
{
    int recordNo = -1;
    return last(recordNo) == 0 ? recordNo : -1;
}

int RecordNavigatorManager::top()
{
    DATA4* d = table();
    if (d == nullptr)
        return 1;
    return settleAfterMove(d, m_currentRecord, d4top(d) == r4success);
}

int RecordNavigatorManager::bottom()
{
    DATA4* d = table();
    if (d == nullptr)
        return 1;
    return settleAfterMove(d, m_currentRecord, d4bottom(d) == r4success);
}

int RecordNavigatorManager::skipNext()
{
    DATA4* d = table();
    if (d == nullptr)
        return 1;
    return skipOneRecord(d, m_currentRecord, positionAt(m_currentRecord), 1);
}

int RecordNavigatorManager::skipPrevious()
{
    DATA4* d = table();
    if (d == nullptr)
        return 1;
    return skipOneRecord(d, m_currentRecord, positionAt(m_currentRecord), -1);
}

// ---- Saved positions ---------------------------------------------------------------------

int RecordNavigatorManager::savePosition()
{
    SavedPosition saved;
    saved.tagIndex = m_tagIndex;
    saved.recordNo = m_currentRecord;
    saved.listPosition = m_position;
    m_savedPositions.push_back(saved);
    return 0;
}

bool RecordNavigatorManager::popPosition(SavedPosition& saved)
{
    if (m_savedPositions.empty()) {
        showNotice("File may not be correctly indexed");
        return false;
    }
    saved = m_savedPositions.back();
    m_savedPositions.pop_back();
    m_currentRecord = saved.recordNo;
    m_position = saved.listPosition;
    // The saved record may be gone since; the table then stands at the nearest end.
    static_cast<void>(positionAt(saved.recordNo));
    if (saved.tagIndex >= 0) {
        // The saved tag was one of the table's.
        static_cast<void>(selectTag(saved.tagIndex));
    } else {
        // The record order comes back too, not only its mark.
        if (DATA4* d = table()) d4tagSelect(d, nullptr);
        m_tagIndex = -1;
    }
    return true;
}

int RecordNavigatorManager::restorePosition()
{
    SavedPosition saved;
    if (!popPosition(saved))
        return failWith(kStatusPositionStackEmpty);
    buildList(1);
    m_position = saved.listPosition;
    return 0;
}

// ---- Filters -----------------------------------------------------------------------------

void RecordNavigatorManager::allocateFilters(int n)
{
    m_filters.clear();
    m_filters.resize(n > 0 ? n : 0);
    m_filterCount = 0;
    m_listValid = false;
}

int RecordNavigatorManager::setFilterCount(int n)
{
    if (n < 0 || n > static_cast<int>(m_filters.size())) {
        showNotice("Your program has asked for more record filters than it made room for.");
        return failWith(kStatusInvalidArgument);
    }
    m_filterCount = n;
    m_listValid = false;
    return 0;
}

int RecordNavigatorManager::setFilter(int index, const NavigatorFilter& filter)
{
    if (index < 0 || index >= m_filterCount)
        return failWith(kStatusNoSuchRecord);
    m_filters[index] = std::make_unique<NavigatorFilter>(filter);
    m_listValid = false;
    return 0;
}

int RecordNavigatorManager::setFilterValue(int index, int value)
{
    if (index < 0 || index >= m_filterCount || !m_filters[index])
        return failWith(kStatusBadIndex);
    // A new wanted value lists other records: the list is rebuilt at its next use.
    if (m_filters[index]->getWantedValue() != value)
        m_listValid = false;
    m_filters[index]->setWantedValue(value);
    return 0;
}

NavigatorFilter* RecordNavigatorManager::getFilter(int index)
{
    if (index < 0 || index >= m_filterCount)
        return nullptr;
    return m_filters[index].get();
}

int RecordNavigatorManager::recordPassesFilters()
{
    // A record marked deleted is in no list, also while the pack that drops it is still to come (a
    // delete whose pack the disk refused).
    if (DATA4* d = table(); d != nullptr && d4deleted(d))
        return 0;
    for (int i = 0; i < m_filterCount; ++i) {
        if (m_filters[i] && !m_filters[i]->matchesCurrentRecord())
            return 0;
    }
    return 1;
}

void RecordNavigatorManager::clearFilters()
{
    m_filters.clear();
    m_filterCount = 0;
    m_listValid = false;
}
