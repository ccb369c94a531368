#pragma once
// Tables the importers keep while they run:
// - OccupancyTypeTable: the occupancy types of the open study with their damage category names
//   and ids, loaded once per import so that names turn into ids without a table seek per record,
//   and listed in the import log.
// - ImportNameRecord and ImportNameTable: the occupancy code combinations of the structure
//   inventory import (which occupancy type stands for which triple of depth-damage function
//   codes of the structure, content and other components).
// Lines are split into fields by the study's FieldSplitter.

#include "TextUtil.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class OccupancyTypeTable {
public:
    static constexpr int kNameWidth = 32;
    static constexpr int kGrowth = 50;

    OccupancyTypeTable() = default;

    // 1 when the row was added (names cut to 32 characters); 2 when the table already holds an
    // occupancy type of that name (nothing changes).
    int add(std::string_view occupancyTypeName, std::string_view categoryName, int id);
    // The 1-based row of the first occupancy type of that name (letter case ignored), or 0; the
    // row's id goes out, -1 when none matches. The category takes no part in the match.
    [[nodiscard]] int find(std::string_view occupancyTypeName, int& id) const;
    // Adds every occupancy type of the open study; the number of records of its table.
    int loadFromStudy();
    // "Total Number of Occupancy Types", a header and one line a row.
    void print(std::ostream& out) const;
    // Every allocated row becomes empty (id -1, blank names); the count stays.
    void clear();
    // Frees every row: count and capacity 0. Returns 1.
    int release();

    int getCount() const { return m_count; }
    int getCapacity() const { return static_cast<int>(m_ids.size()); }
    // Row from 0; empty texts and -1 outside the rows in use.
    std::string getOccupancyTypeName(int row) const;
    std::string getCategoryName(int row) const;
    int getId(int row) const;

private:
    int m_count = 0;
    std::vector<std::string> m_occupancyNames;
    std::vector<std::string> m_categoryNames;
    std::vector<int> m_ids;
    TextUtilRef m_text;
};

// One occupancy code combination of the structure inventory import.
class ImportNameRecord {
public:
    static constexpr int kTextWidth = 32;
    static constexpr int kCodeCount = 3;
    static constexpr const char* kMarker = "ImportSID";

    ImportNameRecord() { clear(); }

    // Id -1, direct-dollar flag 0, every text empty.
    void clear();
    [[nodiscard]] int setId(int id)
    {
        m_id = id;
        return 0;
    }
    int getId() const { return m_id; }
    void setDirectDollar(int flag) { m_directDollar = flag; }
    int getDirectDollar() const { return m_directDollar; }
    // Texts of at most 32 characters (longer ones are cut). 1.
    [[nodiscard]] int setCategoryName(std::string_view text);
    [[nodiscard]] int setOccupancyName(std::string_view text);
    const std::string& getCategoryName() const { return m_categoryName; }
    const std::string& getOccupancyName() const { return m_occupancyName; }
    // Code i (0 structure, 1 content, 2 other): its length; 0 and no change for another index.
    [[nodiscard]] int setText(int index, std::string_view text);
    // Code i, or an empty text for another index.
    const std::string& getText(int index) const;

    // 1 when the description holds "ImportSID" (the codes read from their positions 10-19,
    // 20-29 and 30-39), else 0 (codes empty).
    [[nodiscard]] int parseMarker(std::string_view description);
    // The marker of the codes in size - 1 characters: "ImportSID" at 0 and code i at 10 + 10 i,
    // blank-padded. All codes empty: the buffer is left as it is.
    void buildMarker(std::string& buffer, int size) const;
    // One line of the occupancy code listing.
    void print(std::ostream& out, int index) const;

    bool sameCodes(const std::string codes[kCodeCount]) const;

private:
    int m_id = -1;
    int m_directDollar = 0;
    std::string m_categoryName;
    std::string m_occupancyName;
    std::string m_codes[kCodeCount];
};

// Up to 500 code combinations with a current index (-1 for none). Lookups compare texts exactly
// and make every record they pass current in turn.
class ImportNameTable {
public:
    static constexpr int kCapacity = 500;

    ImportNameTable() = default;

    // Count 0, current -1.
    void reset();
    // Stores at min(count + 1, 500) - 1 (a full table replaces its last record); that record
    // becomes current. Returns the index.
    int append(const ImportNameRecord& record);
    // Replaces the current record: the current index; 0 when there is none.
    int replaceCurrent(const ImportNameRecord& record);
    // 1 with the current record copied out, 0 when there is none.
    [[nodiscard]] int getCurrent(ImportNameRecord& record) const;
    // 1 when a record has that occupancy type name (it becomes current), else 0.
    [[nodiscard]] int findByOccupancyName(std::string_view name);
    // Index + 1 of the first record with the three codes (copied out, made current); 0 when none.
    [[nodiscard]] int findByCodes(ImportNameRecord& record, const std::string codes[ImportNameRecord::kCodeCount]);
    // As findByCodes; a direct-dollar record must also carry the name.
    [[nodiscard]] int findByCodesAndName(ImportNameRecord& record, std::string_view name,
                                         const std::string codes[ImportNameRecord::kCodeCount]);

    int getCount() const { return m_count; }
    int getCurrentIndex() const { return m_current; }
    // The walk of the table: the caller moves the current index (never past count - 1).
    void setCurrentIndex(int index) { m_current = index; }

private:
    std::vector<ImportNameRecord> m_records;
    int m_count = 0;
    int m_current = -1;
};
