#include "KeptRecord.h"

#include "DamagedFiles.h"
#include "DbfFileManager.h"
#include "RecordNavigatorManager.h"
#include "StatusCodes.h"

namespace {

bool allBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Puts a field's kept text back. A number goes back through its value: the engine writes a number
// in its field's form (asterisks for the unset value that does not fit), which is the form it was
// kept in; a blank number stays blank.
int putBack(FIELD4* field, int type, const std::string& stored)
{
    switch (type) {
    case 'M': return f4memoAssignN(field, stored.data(), static_cast<unsigned>(stored.size()));
    case 'N':
    case 'F':
        if (allBlank(stored)) return f4assignChar(field, ' ');
        if (stored.find_first_not_of(" *") == std::string::npos) return f4assignDouble(field, f4unsetMarker);
        return f4assign(field, stored.c_str());
    default: return f4assign(field, stored.c_str());
    }
}

}  // namespace

KeptRecord KeptRecord::read(DbfFileManager& table, int recordNo)
{
    KeptRecord kept;
    DATA4* data = table.getTable();
    if (!data || recordNo < 1 || recordNo > d4recCountDo(data)) return kept;
    // Going to the record writes back what the one left holds; a refusal of that is no record read.
    if (writeChecked(table.getPath(), [&] { return d4go(data, recordNo); }) != 0) return kept;
    const int fields = d4numFields(data);
    kept.m_fields.reserve(static_cast<std::size_t>(fields));
    for (short j = 1; j <= fields; ++j) {
        FIELD4* field = d4fieldJ(data, j);
        Field value;
        value.type = f4type(field);
        if (value.type == 'M') {
            const char* memo = f4memoPtr(field);
            if (!memo) return kept;
            value.stored.assign(memo, f4memoLen(field));
        } else {
            value.stored = f4str(field);
        }
        kept.m_fields.push_back(std::move(value));
    }
    kept.m_deleted = d4deleted(data) != 0;
    kept.m_recordNo = recordNo;
    return kept;
}

int KeptRecord::writeBack(DbfFileManager& table) const
{
    DATA4* data = table.getTable();
    if (!data || !isKept() || static_cast<int>(m_fields.size()) != d4numFields(data)) return failWith(kStatusFileError);
    if (writeChecked(table.getPath(), [&] { return d4go(data, m_recordNo); }) != 0) return failWith(kStatusFileError);
    // A field the engine does not take back keeps the store's value; the others go back all the same.
    bool whole = true;
    for (std::size_t j = 0; j < m_fields.size(); ++j)
        if (putBack(d4fieldJ(data, static_cast<short>(j + 1)), m_fields[j].type, m_fields[j].stored) != 0)
            whole = false;
    if (m_deleted)
        d4delete(data);
    else
        d4recall(data);
    const int rc = writeChecked(table.getPath(), [&] { return d4flush(data); });
    if (RecordNavigatorManager* navigator = table.getRecordNavigator()) navigator->setListValid(0);
    return rc == 0 && whole ? 0 : failWith(kStatusFileError);
}
