#pragma once
// A whole record of a table, kept so that it can be written back as it was: the stored text of
// every field, the text of every memo and the delete mark. A store reads the record it is about to
// write over, so that a refusal of a later write can put it back. The engine frees a record's old
// memo blocks when the record is written, so the memos go back as texts, into blocks of their own.

#include <string>
#include <vector>

class DbfFileManager;

class KeptRecord {
public:
    // The record (1-based) of the table, read whole; not kept when it cannot be reached or one of
    // its memos cannot be read.
    static KeptRecord read(DbfFileManager& table, int recordNo);

    bool isKept() const { return m_recordNo > 0; }

    // Writes the kept values over the record and brings it to the disk: 0, or 13 (a refused
    // write noted by the table's name) with the record as the refused write found it.
    [[nodiscard]] int writeBack(DbfFileManager& table) const;

private:
    struct Field {
        int type = 0;
        std::string stored;  // the field's text, or the memo's
    };
    std::vector<Field> m_fields;
    bool m_deleted = false;
    int m_recordNo = -1;
};
