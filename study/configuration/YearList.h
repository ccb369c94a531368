#pragma once
// The analysis years of a study (Year.dbf). Adding a year gives every plan the base
// structure module for it.

#include "NamedListTable.h"
#include "Year.h"

class YearList : public NamedListTable<Year, NextIdCounter::Year> {
public:
    static constexpr const char* kTableName = "Year";

    YearList();
    ~YearList() override = default;

    // An empty short name takes the first four characters of the name; every plan gets
    // the base structure module for the new year.
    [[nodiscard]] int append(Year& year);
    // Deletes the year; nothing assigned to it is looked at or removed.
    [[nodiscard]] int deleteCurrent();
};
