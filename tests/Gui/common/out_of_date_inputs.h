#pragma once
// Inputs of the open demo study made out of date as a user's store makes them: a stage-discharge
// function stored again (the stage-damage functions computed from it go out of date), and a
// frequency function as wspget would have built it from its plan, year and stream's profile set,
// then that profile set stored again.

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

inline void builtFunctionOutOfDate(const std::string& plan, const std::string& year, const std::string& stream,
                                   const std::string& reach, const std::string& name)
{
    Study& study = *getStudy();
    FreqFuncAssignManager& frequencies = *study.mp_theFreqFuncAssignedManager;
    FrequencyFunction built;
    ASSERT_EQ(frequencies.readAssignedByNames(built, plan, year, stream, reach, ""), 0);
    ASSERT_EQ(built.setName(name), 0);
    built.setMetaData(ProfileBuildNote::forProfileSet(plan, year, stream).text());
    built.setValidity(1);
    built.setOutOfDate(0);
    ASSERT_EQ(frequencies.storeAndAssignBuiltFromProfiles(built, plan, year, stream, reach), 0);
    Wsp set;
    ASSERT_EQ(study.mp_theWspAssignedManager->readAssignedByNames(set, plan, year, stream, "", ""), 0);
    ASSERT_EQ(study.mp_theWspAssignedManager->saveAssignedByNames(set, plan, year, stream, ""), 0);
}

}  // namespace testsupport
