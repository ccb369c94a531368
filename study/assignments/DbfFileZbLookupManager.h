#pragma once
// A lookup table: one record per assignment, holding the ids of its key (plan,
// year, stream, reach, category, as the table's level uses them) and the id of the
// assigned object, its "FUNCTION ID".

#include "DbfFileManager.h"
#include "LookupKey.h"

#include <memory>
#include <vector>

class RecordNavigatorManager;

class DbfFileZbLookupManager : public DbfFileManager {
public:
    // Indexes of the key fields, in the order plan, year, stream, reach, category, function.
    enum KeyField { kPlan = 0, kYear, kStream, kReach, kCategory, kFunction, kKeyFieldCount };
    static constexpr int kIdWidth = 10;

    explicit DbfFileZbLookupManager(char level);
    ~DbfFileZbLookupManager() override;

    // Finds the level's key fields and FUNCTION ID by description (none for a letter
    // other than P, Y, S, R, C).
    void bindFields() override;
    // Reads the current record and copies its key, names and function name into the caller's key.
    [[nodiscard]] virtual int getCurrentKey(LookupKey& key);

    // Stores the upper-cased letter and binds again.
    void setLevel(char level);
    // Takes the engine handles of the level's key fields and FUNCTION ID: 0, 72 for a
    // letter other than P, Y, S, R, C, or the code of the first missing field (78
    // category, 77 reach, 76 stream, 75 year, 74 plan, 73 function).
    [[nodiscard]] int bindKeyFieldPointers(char level);

    // The level's ids and the function id of a key into the field values, and back.
    void putKeyFields(const LookupKey& key);
    void getKeyFields(LookupKey& key) const;
    // Reads the current record into the field values and its key into the manager's key.
    [[nodiscard]] int readRecordKey();
    // Reads the level's ids and the function id straight from the table; names from the lists.
    void readKeyFromTable(LookupKey& key);

    // The record of the manager's key (the level's ids, each printed in 10 characters),
    // or -1; a found record's key is read into the manager's key.
    [[nodiscard]] int seekKey();
    std::string buildSeekText() const;
    [[nodiscard]] int findByIds(int planId, int yearId, int streamId, int reachId, int categoryId);
    // For each name the level uses and that its list holds, the name and its id go into
    // the key (other parts stay as they were); then seekKey. A reach name is resolved
    // within the stream of the key.
    [[nodiscard]] int findByNames(std::string_view planName, std::string_view yearName, std::string_view streamName,
                                  std::string_view reachName, std::string_view categoryName);
    // The keys (ids and function id, no names) of the live records whose key begins with the plan
    // and year ids, with the stream id when it is above 0, and then with the reach id when it is
    // above 0, in key order. The table keeps its order and record.
    std::vector<LookupKey> keysBeginningWith(int planId, int yearId, int streamId, int reachId);
    // The first (next) record whose FUNCTION ID is the id, or -1.
    [[nodiscard]] int findFirstByFunctionId(int functionId);
    [[nodiscard]] int findNextByFunctionId(int functionId);

    // 0 when every id the level uses and the function id are 0 or more; else 73 to 78.
    [[nodiscard]] int checkKey(const LookupKey& key) const;
    [[nodiscard]] int appendKey(const LookupKey& key);
    [[nodiscard]] int replaceKeyAt(int recordNo, const LookupKey& key);
    [[nodiscard]] int setFunctionIdAndWrite(int functionId);
    // Deletes the record, packs and goes to the first entry.
    [[nodiscard]] int deleteRecord(int recordNo);
    // Stores the flag as the append flag and writes the field values (1 appends, 0 rewrites).
    [[nodiscard]] int writeRecordFlagged(int flag);

    LookupKey& getKey() { return m_key; }
    const LookupKey& getKey() const { return m_key; }
    int getKeyFieldIndex(KeyField which) const { return m_fieldIndex[which]; }
    FIELD4* getKeyFieldHandle(KeyField which) const { return m_fieldHandle[which]; }
    // Whether the level uses that part of the key.
    bool levelUses(KeyField which) const;
    static bool levelUses(char level, KeyField which);

protected:
    int m_fieldIndex[kKeyFieldCount] = {-1, -1, -1, -1, -1, -1};
    FIELD4* m_fieldHandle[kKeyFieldCount] = {};
    LookupKey m_key;
    std::unique_ptr<RecordNavigatorManager> m_navigator;
    std::string m_seekText;
};
