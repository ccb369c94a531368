#pragma once
// A small list table for the list-manager and navigation tests: the common columns of every
// list table with the six standard tags, and a stream id so that a navigator filter can pick
// the reaches of one stream.

#include "DbfFileZbDataManager.h"

#include <string>

namespace dbftest {

const DbfFieldDefinition kReachFields[] = {
    {"ID_REACH", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_REACH", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_REACH", 'C', 64, 0, 0, "DESC                ", 0},
    {"SN_REACH", 'C', 32, 0, 0, "SHORT NAME          ", 0},
    {"ORDR_REACH", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"ID_STREAM", 'N', 10, 0, 0, "ID STREAM           ", 0},
    {"", 0, 0, 0, 0, nullptr, 0},
};

const DbfTagDefinition kReachTags[] = {
    {"ID_TAG", "STR(ID_REACH,10,0)", ".NOT. DELETED()", 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_REACH)", ".NOT. DELETED()", 20, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", ".NOT. DELETED()", 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(ORDR_REACH,10,0)", ".NOT. DELETED()", 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_REACH,10,0)", ".NOT. DELETED()", 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_REACH)", ".NOT. DELETED()", 0, 0, "NAME SORT           "},
    {"", nullptr, nullptr, 0, 0, nullptr},
};

// A study object whose kind keeps 7 characters of a short name read from its table.
class SampleReach : public ZbObjectData {
public:
    int setShortName(std::string_view text, int length) override
    {
        return ZbObjectData::setShortName(text, length < 0 ? 7 : length);
    }
    int streamId = 0;
};

// The list manager of the sample table; writes the stream id of the object it is given.
class SampleReachList : public DbfFileZbDataManager {
public:
    explicit SampleReachList(const std::string& folder, const std::string& name = "ImpArea")
    {
        set(folder, name);
        SampleReachList::defineStructure();
        SampleReachList::bindFields();
    }
    void defineStructure() override
    {
        defineFields(static_cast<int>(sizeof kReachFields / sizeof kReachFields[0]), kReachFields);
        defineTags(static_cast<int>(sizeof kReachTags / sizeof kReachTags[0]), kReachTags);
    }
    void bindFields() override
    {
        DbfFileZbDataManager::bindFields();
        m_streamField = findFieldByDescription("ID STREAM");
    }
    int objectToRecord(ZbObjectData& object) override
    {
        int rc = DbfFileZbDataManager::objectToRecord(object);
        if (auto* reach = dynamic_cast<SampleReach*>(&object))
            getField(m_streamField)->setInt(reach->streamId);
        return rc;
    }
    int recordToObject(ZbObjectData& object) override
    {
        int rc = DbfFileZbDataManager::recordToObject(object);
        if (auto* reach = dynamic_cast<SampleReach*>(&object))
            reach->streamId = getField(m_streamField)->getInt();
        return rc;
    }

    // Appends a reach with the given columns; the status of the append.
    int add(int id, const char* name, int sortOrder, int sortClass, int streamId, const char* description = "")
    {
        SampleReach reach;
        reach.setId(id);
        EXPECT_EQ(reach.setName(name), 0);
        EXPECT_EQ(reach.setDescription(description), 0);
        reach.setSortOrder(sortOrder);
        reach.setSortClass(sortClass);
        reach.streamId = streamId;
        return appendObject(reach);
    }

private:
    int m_streamField = -1;
};

} // namespace dbftest
