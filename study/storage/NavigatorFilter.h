#pragma once
// Restricts a record navigator's list to the records whose key field holds a wanted value,
// for instance the damage reaches of one stream: the source key field is the stream list's
// "ID", the filtered field the reach table's "ID STREAM".

#include <string_view>

class DbfFileManager;
class DbfFieldValue;

class NavigatorFilter {
public:
    NavigatorFilter() = default;

    // The field whose value the filter wants (an index of the manager's field objects).
    void setSourceField(DbfFileManager* manager, int fieldIndex);
    // The field of the navigated table that is compared with the wanted value.
    void setFilteredField(DbfFileManager* manager, int fieldIndex);
    // The same by description; 0, or 2 when the manager has no field of that description.
    [[nodiscard]] int setSourceFieldByDescription(DbfFileManager* manager, std::string_view description);
    [[nodiscard]] int setFilteredFieldByDescription(DbfFileManager* manager, std::string_view description);

    // A value below 1 lets every record pass.
    void setWantedValue(int value) { m_wanted = value; }
    int getWantedValue() const { return m_wanted; }
    int getLastValue() const { return m_last; }

    // Reads the filtered field of the current record as an integer and keeps it; 1 when it
    // equals the wanted value or the wanted value is below 1. A field the engine does not know
    // never matches.
    [[nodiscard]] int matchesCurrentRecord();

    DbfFileManager* getSourceManager() const { return m_sourceManager; }
    int getSourceFieldIndex() const { return m_sourceField; }
    DbfFileManager* getFilteredManager() const { return m_filteredManager; }
    int getFilteredFieldIndex() const { return m_filteredField; }
    DbfFieldValue* getSourceFieldValue() const;
    DbfFieldValue* getFilteredFieldValue() const;

private:
    int m_wanted = -1;
    int m_last = -1;
    int m_sourceField = -1;
    DbfFileManager* m_sourceManager = nullptr;
    int m_filteredField = -1;
    DbfFileManager* m_filteredManager = nullptr;
};
