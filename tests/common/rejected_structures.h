#pragma once
// Changes of an open study that make the stage-damage computation reject its structures: the
// water surface profiles of a plan, year and stream taken away (every structure on the stream then
// has bad data), every structure put in service after a year (too new then, which is no bad
// data), and the first structure given no damage category (bad data).

#include "Structure.h"
#include "StructureList.h"
#include "Study.h"
#include "WspAssignManager.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void removeProfiles(Study& study, const std::string& plan, const std::string& year, const std::string& stream)
{
    int lookupRecord = 0, dataRecord = 0;
    ASSERT_EQ(study.mp_theWspAssignedManager->locateByNames(plan, year, stream, "", "", lookupRecord, dataRecord), 0);
    ASSERT_EQ(study.mp_theWspAssignedManager->unassignCurrent(), 0);
    ASSERT_EQ(study.mp_theWspAssignedManager->checkName(plan, year), 0);
}

inline void putEveryStructureInServiceIn(Study& study, int year)
{
    StructureList& structures = *study.mp_structureList;
    std::vector<int> records;
    int position = 0;
    for (int rc = structures.first(position); rc == 0; rc = structures.next(0, position))
        records.push_back(structures.currentRecordNo());
    ASSERT_FALSE(records.empty());
    for (int record : records) {
        Structure structure;
        ASSERT_EQ(structures.readStructureAt(record, structure), 0);
        ASSERT_EQ(structure.setYearInPlace(year), 0);
        ASSERT_EQ(structures.replaceStructureAt(record, structure), 0);
    }
}

inline void takeTheFirstStructuresCategory(Study& study)
{
    StructureList& structures = *study.mp_structureList;
    int position = 0;
    ASSERT_EQ(structures.first(position), 0);
    const int record = structures.currentRecordNo();
    Structure structure;
    ASSERT_EQ(structures.readStructureAt(record, structure), 0);
    structure.setCategoryIdRaw(0);
    ASSERT_EQ(structures.replaceStructureAt(record, structure), 0);
}

} // namespace testsupport
