#include "StudyLinks.h"

#include "DbfFileZbDataManager.h"
#include "EconCalcParameters.h"
#include "NextIdMgr.h"

namespace {

StudyLinks g_noStudy;
StudyLinks* g_links = nullptr;

}  // namespace

StudyLinks& studyLinks() { return g_links ? *g_links : g_noStudy; }

StudyLinks* setStudyLinks(StudyLinks* links)
{
    StudyLinks* old = g_links;
    g_links = links;
    return old;
}

int StudyLinks::econTraceLevel()
{
    EconCalcParameters* options = econCalcParams();
    return options && options->getEconParm() ? options->getEconParm()->getEconTraceLevel() : 0;
}

int StudyLinks::setWithoutPlanId(int /*planId*/)
{
    return 0;
}

void useStudyIdCounter(DbfFileZbDataManager& list, NextIdCounter counter)
{
    if (list.getNextIdManager() && list.getIdCounter() == counter) return;
    if (NextIdMgr* nextIds = list.getNextIdManager() ? list.getNextIdManager() : studyLinks().nextIdManager())
        list.setNextIdSource(nextIds, counter);
}
