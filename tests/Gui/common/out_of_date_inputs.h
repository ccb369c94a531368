#pragma once
// Inputs of the open demo study made out of date as a user's store makes them: a stage-discharge
// function stored again (the stage-damage functions computed from it go out of date), and a
// frequency function as wspget would have built it from its plan, year and stream's profile set,
// then that profile set stored again, or its reach's index station moved.

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "ProfileBuildNote.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Study.h"
#include "Wsp.h"
#include "WspAssignManager.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void storeRatingAgain(const std::string& plan, const std::string& year, const std::string& stream,
                             const std::string& reach)
{
    RatingCurveAssignManager& ratings = *getStudy()->mp_theRatingCurveAssignedManager;
    RatingCurve rating;
    ASSERT_EQ(ratings.readAssignedByNames(rating, plan, year, stream, reach, ""), 0);
    ASSERT_EQ(ratings.saveAssignedByNames(rating, plan, year, stream, reach), 0);
}

// The frequency function at the key stored under the name with the note, as wspget stores it.
inline void storeAsBuilt(const std::string& plan, const std::string& year, const std::string& stream,
                         const std::string& reach, const std::string& name, const ProfileBuildNote& note)
{
    FreqFuncAssignManager& frequencies = *getStudy()->mp_theFreqFuncAssignedManager;
    FrequencyFunction built;
    ASSERT_EQ(frequencies.readAssignedByNames(built, plan, year, stream, reach, ""), 0);
    ASSERT_EQ(built.setName(name), 0);
    built.setMetaData(note.text());
    built.setValidity(1);
    built.setOutOfDate(0);
    ASSERT_EQ(frequencies.storeAndAssignBuiltFromProfiles(built, plan, year, stream, reach), 0);
}

// With the note of an older wspget (no index station), then the profile set stored again.
inline void builtFunctionOutOfDate(const std::string& plan, const std::string& year, const std::string& stream,
                                   const std::string& reach, const std::string& name)
{
    storeAsBuilt(plan, year, stream, reach, name, ProfileBuildNote::forProfileSet(plan, year, stream));
    Study& study = *getStudy();
    Wsp set;
    ASSERT_EQ(study.mp_theWspAssignedManager->readAssignedByNames(set, plan, year, stream, "", ""), 0);
    ASSERT_EQ(study.mp_theWspAssignedManager->saveAssignedByNames(set, plan, year, stream, ""), 0);
}

// With the note wspget writes (the reach and its index station), then the reach stored with its
// index station moved to `station`.
inline void builtFunctionAtMovedStation(const std::string& plan, const std::string& year, const std::string& stream,
                                        const std::string& reach, const std::string& name, double station)
{
    storeAsBuilt(plan, year, stream, reach, name, ProfileBuildNote::forProfileSetAt(plan, year, stream, reach));
    DamageReachList& reaches = *getStudy()->mp_damageReachList;
    DamageReach moved;
    ASSERT_EQ(reaches.readByName(reach, moved), 0);
    ASSERT_EQ(moved.setStation(DamageReach::kIndex, station), 0);
    ASSERT_EQ(reaches.replace(moved), 0);
}

}  // namespace testsupport
