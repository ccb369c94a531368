/*
 * Holds the five current ids and their names in parallel arrays indexed by StudyList. Setting an
 * id fetches its name from the matching list, and the naming and padding methods then cut the
 * stored names to fixed widths. These methods return references to member strings, so a later call
 * of the same method overwrites the earlier text.
 */
#include "StudySelection.h"

#include "DbfFileZbDataManager.h"

#include <cstdio>

namespace {

// The values of StudyList must run from 0 to 4 as plan, year, stream, reach, category, because the
// getters, kWidths and the padded-name methods use those positions as plain numbers.
int indexOf(StudyList kind) { return static_cast<int>(kind); }

const int kWidths[5] = {StudySelection::kPlanWidth, StudySelection::kYearWidth, StudySelection::kStreamWidth,
                        StudySelection::kReachWidth, StudySelection::kCategoryWidth};

// The width must not be negative: the cast would turn it into a huge size. Base at width 7 becomes
// Base and three blanks.
std::string cutOrPad(std::string_view text, int width)
{
    std::string out(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

}  // namespace

StudySelection::StudySelection()
{
    m_nameBuffer.assign(static_cast<std::size_t>(m_nameBufferSize), '\0');
    m_nameBuffer.clear();
}

void StudySelection::bindStudyLists()
{
    for (StudyList kind : {StudyList::Plan, StudyList::Year, StudyList::Stream, StudyList::Reach, StudyList::Category})
        m_lists[indexOf(kind)] = studyList(kind);
}

// A list taken by bindStudyLists is used until binding runs again; reset does not drop it.
DbfFileZbDataManager* StudySelection::getList(StudyList kind) const
{
    // Lists bound earlier, else the open study's.
    DbfFileZbDataManager* list = m_lists[indexOf(kind)];
    return list ? list : studyList(kind);
}

// The id is kept even when there is no list or the list does not hold it; the name is then 32
// blanks.
void StudySelection::setId(StudyList kind, int id)
{
    const int i = indexOf(kind);
    m_ids[i] = id;
    std::string name(kNameWidth, ' ');
    if (DbfFileZbDataManager* list = getList(kind)) {
        if (list->findNameById(id, name) != 0) name.assign(kNameWidth, ' ');
    }
    m_names[i] = cutOrPad(name, kNameWidth);
}

void StudySelection::setPlanId(int id) { setId(StudyList::Plan, id); }
void StudySelection::setYearId(int id) { setId(StudyList::Year, id); }
void StudySelection::setStreamId(int id) { setId(StudyList::Stream, id); }
void StudySelection::setReachId(int id) { setId(StudyList::Reach, id); }
void StudySelection::setCategoryId(int id) { setId(StudyList::Category, id); }

void StudySelection::setIds(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    // An id of 0 or less leaves the earlier id and name of that kind in place, so this call cannot
    // clear a part of the selection.
    if (planId > 0) setPlanId(planId);
    if (yearId > 0) setYearId(yearId);
    if (streamId > 0) setStreamId(streamId);
    if (reachId > 0) setReachId(reachId);
    if (categoryId > 0) setCategoryId(categoryId);
}

void StudySelection::reset()
{
    for (int i = 0; i < 5; ++i) {
        m_ids[i] = -1;
        m_names[i].clear();
        m_paddedResults[i].clear();
    }
    m_paddedWork.clear();
}

void StudySelection::setNameBufferSize(int n)
{
    if (n >= 1) {
        m_nameBufferSize = n;
        m_nameBuffer.clear();
    } else if (n < 0) {
        m_nameBuffer.clear();
    } else {
        m_nameBufferSize = 0;
        m_nameBuffer.clear();
    }
}

void StudySelection::reserveNameBuffer(int n)
{
    // One more than n, because defaultName keeps at most the buffer size less one.
    if (m_nameBufferSize < n + 1) m_nameBufferSize = n + 1;
}

// Plan Base, year 2010, reach R1, category RES and id 42 give "Base   2010R1     RES  000000042":
// 7 + 4 + 0 + 7 + 5 + 9 = 32 characters. Names that are empty after reset still fill their
// columns. The argument n only makes room; it does not cut the text to n.
const std::string& StudySelection::defaultName(int id, int n)
{
    reserveNameBuffer(n);
    std::string name;
    for (int i = 0; i < 5; ++i) name += cutOrPad(m_names[i], kWidths[i]);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%09i", id);
    name += digits;
    // Every part is cut to its width; the buffer bounds what is kept.
    if (static_cast<int>(name.size()) > m_nameBufferSize - 1) name.resize(static_cast<std::size_t>(m_nameBufferSize - 1));
    m_nameBuffer = name;
    return m_nameBuffer;
}

const std::string& StudySelection::paddedText(int n, std::string_view text)
{
    // An n above 32 counts as 32, and a negative n gives an empty text.
    const int width = std::min(n, kNameWidth);
    m_paddedWork = cutOrPad(text, width < 0 ? 0 : width);
    return m_paddedWork;
}

// Only an empty text falls back to the stored name; a text of blanks is used as it stands. Each
// list has its own result string, so a padded plan name stays valid while a reach name is built.
const std::string& StudySelection::paddedInto(std::string& result, int width, std::string_view text, int which)
{
    result = cutOrPad(text.empty() ? std::string_view(m_names[which]) : text, std::min(width, kNameWidth));
    return result;
}

const std::string& StudySelection::paddedPlanName(std::string_view text)
{
    return paddedInto(m_paddedResults[0], kPlanWidth, text, 0);
}
const std::string& StudySelection::paddedYearName(std::string_view text)
{
    return paddedInto(m_paddedResults[1], kYearWidth, text, 1);
}
const std::string& StudySelection::paddedStreamName(std::string_view text)
{
    return paddedInto(m_paddedResults[2], kStreamWidth, text, 2);
}
const std::string& StudySelection::paddedReachName(std::string_view text)
{
    return paddedInto(m_paddedResults[3], kReachWidth, text, 3);
}
const std::string& StudySelection::paddedCategoryName(std::string_view text)
{
    return paddedInto(m_paddedResults[4], kCategoryWidth, text, 4);
}
