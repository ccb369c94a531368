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
    // Takes back the year of the id that append just stored: the base module's assignments it
    // made at every plan, then its record. The first refused write's code.
    [[nodiscard]] int takeBackAppended(int yearId);
    // A rewrite that changes the year's value marks first what was computed with it.
    [[nodiscard]] int replaceObjectAt(int recordNo, ZbObjectData& object) override;

private:
    // Before a year is added, removed (changedYearId below 1) or given another value: every
    // equivalent result, discounted over the old years, and for another value the engine's
    // stage-damage functions of that year with their results, marked not valid and out of date
    // (StudyLinks::markBeforeYearsChange). The first failed mark's code: nothing is written then.
    [[nodiscard]] int markBeforeChange(int changedYearId);
};
