#include "NextIdMgr.h"

namespace {

const DbfFieldDefinition kNextIdFields[] = {
    {"STY_NEXTID", 'N', 10, 0, 0, "ID NEXT             ", 0},
    {"NXIDPLAN", 'N', 10, 0, 0, "ID NEXT PLAN        ", 0},
    {"NXIDYEAR", 'N', 10, 0, 0, "ID NEXT YEAR        ", 0},
    {"NXIDSTREAM", 'N', 10, 0, 0, "ID NEXT STREAM      ", 0},
    {"NXIDREACH", 'N', 10, 0, 0, "ID NEXT REACH       ", 0},
    {"NXIDDMGCAT", 'N', 10, 0, 0, "ID NEXT CATEGORY    ", 0},
    {"NXIDOCCTYP", 'N', 10, 0, 0, "ID NEXT OCCTYPE     ", 0},
    {"NXIDMODULE", 'N', 10, 0, 0, "ID NEXT MODULE      ", 0},
    {"NXIDSTRUCT", 'N', 10, 0, 0, "ID NEXT STRUCTURE   ", 0},
    {"NXIDWSPDAT", 'N', 10, 0, 0, "ID NEXT WSP         ", 0},
    {"NXIDFRQDAT", 'N', 10, 0, 0, "ID NEXT FREQ FUNC   ", 0},
    {"NXIDRATDAT", 'N', 10, 0, 0, "ID NEXT RATE FUNC   ", 0},
    {"NXIDLEVDAT", 'N', 10, 0, 0, "ID NEXT LEVEE       ", 0},
    {"NXIDADFDAT", 'N', 10, 0, 0, "ID NEXT AGG DMG FUNC", 0},
    {"NXIDEADDAT", 'N', 10, 0, 0, "ID NEXT EAD         ", 0},
    {"", 0, 0, 0, 0, nullptr, 0},
};

constexpr int kNextIdFieldCount = static_cast<int>(sizeof kNextIdFields / sizeof kNextIdFields[0]);

} // namespace

NextIdMgr::NextIdMgr()
{
    m_counters.fill(-1);
    m_fieldIndex.fill(-1);
    setFileName(kTableName);
    NextIdMgr::defineStructure();
    NextIdMgr::bindFields();
}

void NextIdMgr::defineStructure() { defineFields(kNextIdFieldCount, kNextIdFields); }

void NextIdMgr::bindFields()
{
    for (int i = 0; i < kCounterCount; ++i)
        m_fieldIndex[i] = findFieldByDescription(kNextIdFields[i].description);
}

NextIdCounter NextIdMgr::selectCounter(int type)
{
    constexpr int kLastOwnCounterType = static_cast<int>(NextIdCounter::Ead) - 1;
    m_selected = type >= 0 && type <= kLastOwnCounterType ? static_cast<NextIdCounter>(type + 1) : NextIdCounter::General;
    return m_selected;
}

int NextIdMgr::nextIdOf(NextIdCounter counter)
{
    int& value = m_counters[static_cast<int>(counter)];
    ++value;
    // An id the table does not hold could be handed out again by the next run: none is given,
    // and the counter stays as the table has it.
    if (writeRecord() != 0) {
        --value;
        return -1;
    }
    return value;
}

// A counter set or given back whose record cannot be written leaves the table's counter as it
// was; no id is handed out twice for it, since every draw of an id first raises the counter to
// the largest id its table holds (DbfFileZbDataManager::newId) and writes it with the id drawn.
int NextIdMgr::setCounter(NextIdCounter counter, int value)
{
    m_counters[static_cast<int>(counter)] = value;
    static_cast<void>(writeRecord());
    return value;
}

int NextIdMgr::releaseIdsOf(NextIdCounter counter, int n)
{
    int& value = m_counters[static_cast<int>(counter)];
    value -= n;
    static_cast<void>(writeRecord());
    return value;
}

void NextIdMgr::getValues()
{
    for (int i = 0; i < kCounterCount; ++i) {
        const DbfFieldValue* field = getField(m_fieldIndex[i]);
        if (field != nullptr)
            m_counters[static_cast<std::size_t>(i)] = field->getInt();
    }
}

void NextIdMgr::putValues()
{
    for (int i = 0; i < kCounterCount; ++i) {
        DbfFieldValue* field = getField(m_fieldIndex[i]);
        if (field != nullptr)
            field->setInt(m_counters[i]);
    }
}

int NextIdMgr::readRecord()
{
    if (!hasCurrentRecord()) {
        // A table without its record counts from 0, so the first id handed out is 1.
        m_counters.fill(0);
        return writeRecord();
    }
    const int rc = DbfFileManager::readRecord();
    getValues();
    return rc;
}

int NextIdMgr::writeRecord()
{
    if (m_writeThrough == 0)
        return 0;
    putValues();
    return writeSingleRecord();
}
