#pragma once
// The record navigator of the list managers: each entry also carries the record's id, name,
// description, new-record flag and sort order, so that lists, id-to-name and name-to-id
// lookups and list windows never read the table again.

#include "RecordNavigatorManager.h"

#include <string>
#include <string_view>
#include <unordered_map>

class RecordNavigatorDataManager : public RecordNavigatorManager {
public:
    RecordNavigatorDataManager() = default;
    ~RecordNavigatorDataManager() override = default;

    int buildList(int force) override;

    // ---- Moves of the list managers -------------------------------------------------------
    // 0; 81 when empty (record -1); 1 when the engine fails.
    [[nodiscard]] int first(int& recordNo);
    // 0; 1 when empty or the engine fails.
    [[nodiscard]] int last(int& recordNo);
    // One entry on from the current position (the position argument is not read): 0, 80 (past
    // the end with the add-at-end flag set), 81, 82, 83 or 84; out: the new position.
    [[nodiscard]] int nextFrom(int position, int& outPosition);
    // One entry back: 0; 81 when empty; 1 when the engine fails.
    [[nodiscard]] int previousFrom(int position, int& outPosition);
    [[nodiscard]] int next(int& outPosition) { return nextFrom(m_position, outPosition); }
    [[nodiscard]] int previous(int& outPosition) { return previousFrom(m_position, outPosition); }
    [[nodiscard]] int goNext();
    [[nodiscard]] int goPrevious();
    int firstRecordNo();
    int lastRecordNo();

    const std::vector<ZbObjectDataIndexed>& getRecordList(int order);
    // The id of the first entry whose name matches (case and trailing blanks ignored): -1 when
    // none, 0 when only the blank new record matched.
    [[nodiscard]] int findIdByName(std::string_view name);
    // 0 with the name blank-padded to 32 characters, or 43 with 32 blanks.
    [[nodiscard]] int findNameById(int id, std::string& name);

    // Saved positions restored without rebuilding the list.
    int savePosition();
    [[nodiscard]] int restorePosition();

private:
    [[nodiscard]] int moveToPosition(int listPosition, int& recordNo);
    // Name and id look-ups over the entries, rebuilt with them.
    void indexEntries();

    std::unordered_map<std::string, int> m_idByName;   // upper-cased, padded name -> id
    std::unordered_map<int, int> m_entryById;          // id -> index of its first entry
};
