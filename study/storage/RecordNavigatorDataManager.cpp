/*
 * Walks the table in its selected order and keeps the list columns of the records that pass the
 * filters, so that look-ups are answered from memory. buildList fills the entries, and
 * indexEntries then derives the name and id maps from them. Moves and look-ups first rebuild a
 * list that is not valid for the selected order. A move goes through moveToPosition, which changes
 * the list position and the current record and also puts the table itself on that record.
 */
#include "RecordNavigatorDataManager.h"

#include "DbfFileZbDataManager.h"
#include "StatusCodes.h"

#include <cctype>

namespace {

// The comparison form of a list name: blank-padded to 32 characters and upper-cased.
std::string nameKey(std::string_view name)
{
    // "Heart" becomes "HEART" and 27 blanks, so trailing blanks make no difference to a match,
    // while leading ones do.
    std::string key(name.substr(0, ZbObjectData::kNameWidth));
    key.resize(ZbObjectData::kNameWidth, ' ');
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

struct RecordSummary {
    int recordNo;
    ZbObjectData columns;
};

} // namespace

int RecordNavigatorDataManager::buildList(int force)
{
    // The d4top test moves the table even when the list is still valid, which is why
    // repositionAfterWalk runs outside the rebuild branch.
    DATA4* d = table();
    if (d == nullptr || mp_dataManager == nullptr || d4top(d) != r4success) {
        m_entryCount = 0;
        m_entries.clear();
        indexEntries();
        m_recordCount = d ? static_cast<int>(d4recCountDo(d)) : 0;
        return 0;
    }
    if (!isListValid() || force) {
        mp_dataManager->bindExtraFields();
        m_recordCount = static_cast<int>(d4recCountDo(d));
        std::vector<RecordSummary> summaries;
        int rc = r4success;
        while (rc == r4success && !d4eof(d)) {
            if (recordPassesFilters()) {
                RecordSummary summary{static_cast<int>(d4recNo(d)), ZbObjectData()};
                mp_dataManager->readListColumns(summary.columns);
                summaries.push_back(std::move(summary));
            }
            rc = d4skip(d, 1);
        }
        m_listValid = true;
        // isListValid compares this with the selected tag, so choosing another order makes the
        // list stale without touching the flag.
        m_listTagIndex = m_tagIndex;
        m_entries.clear();
        m_entries.resize(summaries.size());
        for (std::size_t i = 0; i < summaries.size(); ++i) {
            const ZbObjectData& source = summaries[i].columns;
            ZbObjectDataIndexed& entry = m_entries[i];
            entry.setId(source.getId());
            // The entries hold the texts of stored records, no wider than their fields.
            static_cast<void>(entry.setName(source.getName()));
            static_cast<void>(entry.setDescription(source.getDescription()));
            entry.setRecordNo(summaries[i].recordNo);
            // Positions count the listed records only: if record 2 of 3 is filtered out, record
            // order gives positions 1 and 2 for records 1 and 3.
            entry.setListPosition(static_cast<int>(i) + 1);
            entry.setNewRecord(source.getNewRecord());
            entry.setSortOrder(source.getSortOrder());
        }
        // Set before indexEntries, which loops up to this count.
        m_entryCount = static_cast<int>(summaries.size());
        indexEntries();
    }
    repositionAfterWalk();
    return m_entryCount;
}

// The position is clamped to the list by setPosition, whose code is passed on; -1 means the table
// could not be put exactly on the entry's record.
int RecordNavigatorDataManager::moveToPosition(int listPosition, int& recordNo)
{
    int rc = setPosition(listPosition);
    recordNo = m_currentRecord;
    if (rc == kStatusNavigationEmpty)
        return rc;
    return positionAt(m_currentRecord) == 0 ? rc : -1;
}

int RecordNavigatorDataManager::first(int& recordNo)
{
    if (!isListValid())
        buildList(0);
    if (m_entryCount < 1) {
        m_position = 0;
        recordNo = -1;
        return kStatusNavigationEmpty;
    }
    if (moveToPosition(1, recordNo) < 0) {
        recordNo = -1;
        return 1;
    }
    return 0;
}

int RecordNavigatorDataManager::last(int& recordNo)
{
    if (!isListValid())
        buildList(0);
    if (m_entryCount < 1) {
        m_position = 0;
        recordNo = -1;
        return 1;
    }
    if (moveToPosition(m_entryCount, recordNo) < 0) {
        recordNo = -1;
        return 1;
    }
    return 0;
}

int RecordNavigatorDataManager::nextFrom(int /*position*/, int& outPosition)
{
    if (!isListValid())
        buildList(0);
    // At position 5 of 5, a request for 6 is clamped to 5 and gives the after-last code; the table
    // stays on the last entry, also when the code returned is the blank-record one.
    int recordNo = -1;
    int rc = moveToPosition(m_position + 1, recordNo);
    outPosition = m_position;
    if (rc < 0)
        return kStatusNavigationFailed;
    if (rc == kStatusNavigationAfterLast && mp_dataManager && mp_dataManager->getAddAtEnd())
        return kStatusBlankRecordAdded;
    return rc;
}

int RecordNavigatorDataManager::previousFrom(int /*position*/, int& outPosition)
{
    if (!isListValid())
        buildList(0);
    if (m_entryCount < 1) {
        m_position = 0;
        outPosition = 0;
        return kStatusNavigationEmpty;
    }
    // Clamped at both ends, so a step back from position 1 stays there and still returns 0. From
    // position 9 in a list that shrank to 5, the target 8 becomes 5.
    int target = m_position - 1;
    if (target < 1)
        target = 1;
    if (target > m_entryCount)
        target = m_entryCount;
    int recordNo = -1;
    int rc = moveToPosition(target, recordNo);
    outPosition = m_position;
    return rc < 0 ? 1 : 0;
}

int RecordNavigatorDataManager::goNext()
{
    int position = 0;
    return nextFrom(m_position, position);
}

int RecordNavigatorDataManager::goPrevious()
{
    int position = 0;
    return previousFrom(m_position, position);
}

int RecordNavigatorDataManager::firstRecordNo()
{
    int recordNo = -1;
    return first(recordNo) == 0 ? recordNo : -1;
}

int RecordNavigatorDataManager::lastRecordNo()
{
    int recordNo = -1;
    return last(recordNo) == 0 ? recordNo : -1;
}

// The reference is to the member itself, so the next rebuild replaces the contents the caller
// sees.
const std::vector<ZbObjectDataIndexed>& RecordNavigatorDataManager::getRecordList(int order)
{
    if ((!isListValid() || order != m_tagIndex) && mp_dataManager != nullptr)
        // The order is one of the table's; the list is then built for it.
        static_cast<void>(mp_dataManager->setOrder(order));
    if (!isListValid())
        buildList(0);
    return m_entries;
}

void RecordNavigatorDataManager::indexEntries()
{
    m_idByName.clear();
    m_entryById.clear();
    for (int i = 0; i < m_entryCount; ++i) {
        const ZbObjectDataIndexed& entry = m_entries[i];
        m_entryById.emplace(entry.getId(), i);
        // The first entry with a real id answers; the blank new record (id 0) only when no
        // other entry has its name.
        auto [it, added] = m_idByName.emplace(nameKey(entry.getName()), entry.getId() >= 1 ? entry.getId() : -1);
        // A name met with id 0 and then id 7 goes from -1 to 0 to 7; met with 7 first, it keeps 7
        // whatever follows.
        if (entry.getId() == 0 && it->second < 1)
            it->second = 0;
        else if (!added && it->second < 1 && entry.getId() >= 1)
            it->second = entry.getId();
    }
}

int RecordNavigatorDataManager::findIdByName(std::string_view name)
{
    // nameKey would cut a longer name to 32 characters and could match another entry, so it is
    // refused first.
    if (name.size() > static_cast<std::size_t>(ZbObjectData::kNameWidth))
        return -1;
    if (!isListValid())
        buildList(0);
    auto it = m_idByName.find(nameKey(name));
    return it == m_idByName.end() ? -1 : it->second;
}

int RecordNavigatorDataManager::findNameById(int id, std::string& name)
{
    name.assign(ZbObjectData::kNameWidth, ' ');
    if (!isListValid())
        buildList(0);
    auto it = m_entryById.find(id);
    if (it == m_entryById.end())
        return failWith(kStatusNotFound);
    name = m_entries[it->second].getName().substr(0, ZbObjectData::kNameWidth);
    name.resize(ZbObjectData::kNameWidth, ' ');
    return 0;
}

int RecordNavigatorDataManager::savePosition() { return RecordNavigatorManager::savePosition(); }

// Takes back the latest save, so nested pairs must be restored in reverse order.
int RecordNavigatorDataManager::restorePosition()
{
    SavedPosition saved;
    if (!popPosition(saved))
        return failWith(kStatusPositionStackEmpty);
    // No rebuild here: a list built in another order is no longer valid for the restored one
    // and is rebuilt at its next use.
    return 0;
}
