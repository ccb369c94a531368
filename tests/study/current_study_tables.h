/*
 * Creates the tables of a study on the managers that its Study object holds, for tests that need
 * them on disk. createCurrentTables walks through the study's member pointers and hands nearly
 * every table to createTable, which expects create to return 0 and names the table's path if it
 * does not. The id manager comes first and is read before the other tables are made. A manager of
 * assigned functions owns two tables, data and lookup, and both are created. The tables of the
 * economic calculation come last.
 */
#pragma once
// Every table of a current study, created by the study's own managers (the study's parameters
// must point at its folder and ".sty" file, and the managers must be allocated).

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "NextIdMgr.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "StudyParameters.h"
#include "WspAssignManager.h"
#include "WspStandardProbabilities.h"
#include "WspProbabilities.h"
#include "YearList.h"

#include <gtest/gtest.h>

namespace studytest {

// A failed ASSERT_EQ returns from this function only. The caller carries on with the next table,
// and the test is reported as failed.
inline void createTable(DbfFileManager& table) { ASSERT_EQ(table.create(), 0) << table.getPath(); }

inline void createCurrentTables(Study& study)
{
    createTable(*study.mp_nextIdMgr);
    ASSERT_EQ(study.mp_nextIdMgr->readRecord(), 0);
    // Set only after the record has been created and read, and before the other tables are
    // created.
    study.mp_nextIdMgr->setWriteThrough(1);
    createTable(*study.mp_damageCategoryList);
    createTable(*study.mp_planList);
    createTable(*study.mp_streamList);
    createTable(*study.mp_yearList);
    createTable(*study.mp_damageReachList);
    createTable(*study.mp_wspStandardProbabilities);
    createTable(*study.mp_wspProbabilities);
    createTable(*study.mp_theWspAssignedManager->getDataManager());
    createTable(*study.mp_theWspAssignedManager->getLookupManager());
    createTable(*study.mp_theFreqFuncAssignedManager->getDataManager());
    createTable(*study.mp_theFreqFuncAssignedManager->getLookupManager());
    createTable(*study.mp_damageFunctionList);
    createTable(*study.mp_structureList);
    // The four managers have different types, and the casts to their common base let one list hold
    // them.
    for (DbfFileZbAssignedManager* manager :
         {static_cast<DbfFileZbAssignedManager*>(study.mp_structureModuleAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(study.mp_theRatingCurveAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(study.mp_theLeveeAssignedManager.get()),
          static_cast<DbfFileZbAssignedManager*>(study.mp_theAggDamageAssignedManager.get())}) {
        createTable(*manager->getDataManager());
        createTable(*manager->getLookupManager());
    }
    createTable(*study.mp_theEadResultsAssignedManager->getDataManager());
    createTable(*study.mp_theEadResultsAssignedManager->getLookupManager());
    createTable(*study.mp_equivalentResults);
    createTable(*study.mp_studyParameters);
    // Made with createWithDefaults and not with a bare create, so it does not go through
    // createTable.
    ASSERT_EQ(study.getEconCalcParams()->getEconParm()->createWithDefaults(), 0);
    createTable(*study.getEconCalcParams()->getEconPy());
}

}  // namespace studytest
