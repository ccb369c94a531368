/*
 * Answers questions about the study by fetching the typed list or options holder anew on each
 * call, so no pointer is kept between calls.
 */
#include "StudyListLinks.h"

#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EconCalcParameters.h"
#include "PlanList.h"
#include "StreamList.h"
#include "YearList.h"

DbfFileZbDataManager* StudyListLinks::list(StudyList kind)
{
    switch (kind) {
    case StudyList::Plan: return planList();
    case StudyList::Year: return yearList();
    case StudyList::Stream: return streamList();
    case StudyList::Reach: return reachList();
    case StudyList::Category: return categoryList();
    }
    // Reached only when kind holds a value outside the five cases.
    return nullptr;
}

int StudyListLinks::reachIdInStream(int streamId, std::string_view reachName)
{
    DamageReachList* reaches = reachList();
    return reaches ? reaches->findIdByNameInStream(streamId, reachName) : -1;
}

int StudyListLinks::streamOfReach(int reachId)
{
    DamageReachList* reaches = reachList();
    DamageReach reach;
    // A missing list and a failed read both give -1, so callers cannot tell the two apart.
    if (!reaches || reaches->readById(reachId, reach) != 0) return -1;
    return reach.getStreamId();
}

int StudyListLinks::econTraceLevel()
{
    EconCalcParameters* options = econCalcParams();
    return options && options->getEconParm() ? options->getEconParm()->getEconTraceLevel() : 0;
}
