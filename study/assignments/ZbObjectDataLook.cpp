/*
 * Keeps the place of a study object as five ids, -1 where unset, together with a count of its
 * uses. The ids are set directly or found from names through the study's lists.
 */
#include "ZbObjectDataLook.h"

#include "StudySelection.h"

ZbObjectDataLook::~ZbObjectDataLook()
{
    m_numRefs = 0;
    clearLookupIds();
}

void ZbObjectDataLook::clear()
{
    ZbObjectData::clear();
    m_numRefs = 0;
    clearLookupIds();
}

void ZbObjectDataLook::clearLookupIds()
{
    m_planId = m_yearId = m_streamId = m_reachId = m_categoryId = -1;
}

void ZbObjectDataLook::setLookupIds(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    m_planId = planId;
    m_yearId = yearId;
    m_streamId = streamId;
    m_reachId = reachId;
    m_categoryId = categoryId;
}

void ZbObjectDataLook::setLookupIdsFromNames(std::string_view planName, std::string_view yearName,
                                             std::string_view streamName, std::string_view reachName,
                                             std::string_view categoryName)
{
    clearLookupIds();
    m_planId = studyIdByName(StudyList::Plan, planName);
    m_yearId = studyIdByName(StudyList::Year, yearName);
    // Must come before the reach, whose lookup takes this stream id as well as the stream name.
    m_streamId = studyIdByName(StudyList::Stream, streamName);
    // A reach name is unique only within its stream: look it up within the stream given.
    m_reachId = studyReachIdByName(reachName, streamName, m_streamId);
    m_categoryId = studyIdByName(StudyList::Category, categoryName);
}

int ZbObjectDataLook::decrementNumRefs()
{
    // A count of 3 becomes 2, while 1, 0 or less becomes 0, so a surplus call does no harm to the
    // count.
    m_numRefs = m_numRefs <= 1 ? 0 : m_numRefs - 1;
    return m_numRefs;
}
