/*
 * Keeps the two forms of a lookup key, names and ids, and converts between them through the
 * study's lists. The name setters store a name at fixed width and look its id up at once; the fill
 * methods convert a whole key in one direction. Ids set directly leave the names as they were
 * until fillNamesFromIds is called. A reach is looked up within its stream, so the stream has to
 * be set first.
 */
#include "LookupKey.h"

#include "StudySelection.h"

namespace {

// A name longer than the width loses its tail, and the setters then look up the cut name.
std::string padded32(std::string_view name)
{
    std::string out(name.substr(0, std::min<std::size_t>(name.size(), LookupKey::kNameWidth)));
    out.resize(LookupKey::kNameWidth, ' ');
    return out;
}

// Only spaces are dropped, so a name of nothing but blanks becomes empty.
std::string trimmedRight(const std::string& text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

LookupKey::LookupKey() { clear(); }

void LookupKey::clear()
{
    clearNames();
    clearIds();
}

void LookupKey::clearNames()
{
    m_planName.clear();
    m_yearName.clear();
    m_streamName.clear();
    m_reachName.clear();
    m_categoryName.clear();
    m_functionName.clear();
    // The key text is reset to a full width of blanks, while the names become empty strings.
    m_keyText.assign(kNameWidth, ' ');
}

void LookupKey::clearIds()
{
    m_planId = m_yearId = m_streamId = m_reachId = m_categoryId = m_functionId = -1;
}

// The function id is not touched; it keeps its value from before.
void LookupKey::setIds(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    m_planId = planId;
    m_yearId = yearId;
    m_streamId = streamId;
    m_reachId = reachId;
    m_categoryId = categoryId;
}

int LookupKey::setPlanName(std::string_view name)
{
    m_planName = padded32(name);
    m_planId = studyIdByName(StudyList::Plan, trimmedRight(m_planName));
    return m_planId;
}

int LookupKey::setYearName(std::string_view name)
{
    m_yearName = padded32(name);
    m_yearId = studyIdByName(StudyList::Year, trimmedRight(m_yearName));
    return m_yearId;
}

int LookupKey::setStreamName(std::string_view name)
{
    m_streamName = padded32(name);
    m_streamId = studyIdByName(StudyList::Stream, trimmedRight(m_streamName));
    return m_streamId;
}

int LookupKey::setReachName(std::string_view name)
{
    m_reachName = padded32(name);
    // Uses the stream name and id held now; a later change of stream does not renew the reach id.
    m_reachId = studyReachIdByName(trimmedRight(m_reachName), trimmedRight(m_streamName), m_streamId);
    return m_reachId;
}

int LookupKey::setCategoryName(std::string_view name)
{
    m_categoryName = padded32(name);
    m_categoryId = studyIdByName(StudyList::Category, trimmedRight(m_categoryName));
    return m_categoryId;
}

void LookupKey::setNames(std::string_view plan, std::string_view year, std::string_view stream,
                         std::string_view reach, std::string_view category)
{
    setPlanName(plan);
    setYearName(year);
    setStreamName(stream);
    setReachName(reach);
    setCategoryName(category);
}

// Unlike the other name setters, this looks up no id.
void LookupKey::setFunctionName(std::string_view name) { m_functionName = padded32(name); }

void LookupKey::fillNamesFromIds()
{
    // Also empties the function name, which is not filled again below.
    clearNames();
    m_planName = studyNameById(StudyList::Plan, m_planId);
    m_yearName = studyNameById(StudyList::Year, m_yearId);
    m_streamName = studyNameById(StudyList::Stream, m_streamId);
    m_reachName = studyNameById(StudyList::Reach, m_reachId);
    m_categoryName = studyNameById(StudyList::Category, m_categoryId);
}

void LookupKey::fillIdsFromNames()
{
    m_planId = studyIdByName(StudyList::Plan, trimmedRight(m_planName));
    m_yearId = studyIdByName(StudyList::Year, trimmedRight(m_yearName));
    m_streamId = studyIdByName(StudyList::Stream, trimmedRight(m_streamName));
    // Needs the stream id renewed just above.
    m_reachId = studyReachIdByName(trimmedRight(m_reachName), trimmedRight(m_streamName), m_streamId);
    m_categoryId = studyIdByName(StudyList::Category, trimmedRight(m_categoryName));
}

void LookupKey::copyIdsFrom(const StudySelection& selection)
{
    m_planId = selection.getPlanId();
    m_yearId = selection.getYearId();
    m_streamId = selection.getStreamId();
    m_reachId = selection.getReachId();
    m_categoryId = selection.getCategoryId();
}
