// The assignment managers of a study, one of each kind, for tests that walk every lookup table.
#pragma once

#include "AggDamgFuncAssignManager.h"
#include "EadResultAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "RatingCurveAssignManager.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "WspAssignManager.h"

#include <array>

namespace testsupport {

inline std::array<DbfFileZbAssignedManager*, 7> assignedManagers(Study& study)
{
    return {study.mp_structureModuleAssignedManager.get(), study.mp_theWspAssignedManager.get(),
            study.mp_theFreqFuncAssignedManager.get(),     study.mp_theRatingCurveAssignedManager.get(),
            study.mp_theLeveeAssignedManager.get(),        study.mp_theAggDamageAssignedManager.get(),
            study.mp_theEadResultsAssignedManager.get()};
}

}  // namespace testsupport
