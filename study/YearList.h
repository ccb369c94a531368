#pragma once
// The analysis years of a study (Year.dbf). Adding a year gives every plan the base
// structure module for it.

#include "DbfFileZbDataManager.h"
#include "Year.h"

class YearList : public DbfFileZbDataManager {
public:
    static constexpr const char* kTableName = "Year";

    YearList();
    ~YearList() override = default;

    void defineStructure() override;
    int setNextId(int value) override;
    int newId() override;
    int releaseIds(int n) override;

    int readCurrent(Year& year);
    // 31 with a blanked year (number 0) when the record cannot be reached.
    int readAtRecord(int recordNo, Year& year);
    // An empty short name takes the first four characters of the name; every plan gets
    // the base structure module for the new year.
    int append(Year& year);
    int replaceCurrent(Year& year);
    // Deletes the year; nothing assigned to it is looked at or removed.
    int deleteCurrent();
};
