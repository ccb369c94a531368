#pragma once
// The streams of a study (Stream.dbf). Deleting a stream removes its reaches, its
// structures and every assignment that names it.

#include "DbfFileZbDataManager.h"
#include "Stream.h"

class StreamList : public DbfFileZbDataManager {
public:
    static constexpr const char* kTableName = "Stream";

    StreamList();
    ~StreamList() override = default;

    void defineStructure() override;
    int setNextId(int value) override;
    int newId() override;
    int releaseIds(int n) override;

    int readCurrent(Stream& stream);
    // 31 with a blanked stream when the record cannot be reached.
    int readAtRecord(int recordNo, Stream& stream);
    int append(Stream& stream);
    int replaceCurrent(Stream& stream);
    int deleteCurrent();
    // Asks before removing what depends on the stream (56 when refused), then deletes it.
    int deleteAtRecord(int recordNo);
};
