#pragma once
// What the plan, analysis-year and stream lists share: their table of the standard fields and
// tags, the study's id counter of the kind, and the reads and rewrites of one entry.

#include "DbfFileZbDataManager.h"
#include "ListTables.h"
#include "StatusCodes.h"

template <class Object, NextIdCounter Counter>
class NamedListTable : public DbfFileZbDataManager {
public:
    void defineStructure() override
    {
        defineFields(m_fieldCount, m_fields);
        defineTags(m_tags.count(), m_tags.data());
    }

    [[nodiscard]] int readCurrent(Object& object) { return readAtRecord(currentRecordNo(), object); }
    // 31 with a blanked entry when the record cannot be reached.
    [[nodiscard]] int readAtRecord(int recordNo, Object& object)
    {
        if (positionAt(recordNo) != 0) {
            failWith(kStatusNoCurrentRecord);
            object = Object();
            return kStatusNoCurrentRecord;
        }
        if (const int rc = readRecord()) return rc;
        return recordToObject(object);
    }
    [[nodiscard]] int replaceCurrent(Object& object) { return replaceObjectAt(currentRecordNo(), object); }

protected:
    // The table of that name with the fields (fieldCount of them, the closing blank entry
    // included) and tags, which outlive the list.
    NamedListTable(const char* tableName, const DbfFieldDefinition* fields, int fieldCount, const StandardTags& tags)
        : m_fields(fields), m_fieldCount(fieldCount), m_tags(tags)
    {
        setFileName(tableName);
        setStudyIdCounter(Counter);
        bindStudyIdCounter();
        defineStructure();
        bindFields();
    }

private:
    const DbfFieldDefinition* m_fields;
    int m_fieldCount;
    const StandardTags& m_tags;
};
