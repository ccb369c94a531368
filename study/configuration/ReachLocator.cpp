/*
 * Holds damage reaches in parallel vectors, where one index means the same reach in each, and
 * answers lookups by walking the first m_count entries. load fills the table through add, which
 * asks find first so that a pair of names enters only once. Names are compared through key, so
 * differences of case do not count. Entries are never removed or reordered, so an index once
 * returned keeps its meaning.
 */
#include "ReachLocator.h"

#include "DamageReachList.h"
#include "StudyLinks.h"

#include <cctype>

std::string ReachLocator::key(std::string_view name)
{
    std::string text;
    copyPadded(text, name, kNameWidth + 1);
    text.resize(kNameWidth, ' ');
    // toupper is defined only for unsigned char values and EOF, so a character above 127 must be
    // cast first where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Lengthens all seven vectors together, from 0 to 50 entries, then 100. A further vector must be
// resized here too, or add would write past its end.
void ReachLocator::grow()
{
    const std::size_t size = static_cast<std::size_t>(m_capacity + kGrowth);
    m_reachIds.resize(size, -1);
    m_streamIds.resize(size, -1);
    m_streamNames.resize(size, std::string(kNameWidth, ' '));
    m_reachNames.resize(size, std::string(kNameWidth, ' '));
    m_banks.resize(size, 0);
    m_begin.resize(size, -901.0);
    m_end.resize(size, -901.0);
    m_capacity += kGrowth;
}

int ReachLocator::add(std::string_view streamName, std::string_view reachName, int streamId, int& reachId, int bank,
                      double beginStation, double endStation)
{
    if (streamName.empty() || reachName.empty()) {
        reachId = -1;
        return 2;
    }
    int existing = -1;
    // For a pair already present the caller's id is replaced by the stored one, while the stored
    // stream id, bank and stations stay as they were.
    if (find(streamName, reachName, existing) > 0) {
        reachId = existing;
        return 2;
    }
    if (m_count >= m_capacity) grow();
    const auto i = static_cast<std::size_t>(m_count);
    copyPadded(m_streamNames[i], streamName, kNameWidth + 1);
    m_streamNames[i].resize(kNameWidth, ' ');
    copyPadded(m_reachNames[i], reachName, kNameWidth + 1);
    m_reachNames[i].resize(kNameWidth, ' ');
    m_streamIds[i] = streamId;
    m_reachIds[i] = reachId;
    m_banks[i] = bank;
    m_begin[i] = beginStation;
    m_end[i] = endStation;
    ++m_count;
    return 1;
}

int ReachLocator::find(std::string_view streamName, std::string_view reachName, int& reachId)
{
    m_current = -1;
    reachId = -1;
    const std::string stream = key(streamName);
    const std::string reach = key(reachName);
    for (int i = 0; i < m_count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (key(m_streamNames[k]) == stream && key(m_reachNames[k]) == reach) {
            m_current = i;
            reachId = m_reachIds[k];
            return i + 1;
        }
    }
    return 0;
}

int ReachLocator::findReachByName(std::string_view reachName, int& reachId)
{
    reachId = -1;
    const std::string reach = key(reachName);
    for (int i = 0; i < m_count; ++i) {
        if (key(m_reachNames[static_cast<std::size_t>(i)]) == reach) {
            m_current = i;
            reachId = m_reachIds[static_cast<std::size_t>(i)];
            break;
        }
    }
    return reachId;
}

int ReachLocator::findById(int reachId, std::string& streamName, std::string& reachName)
{
    for (int i = 0; i < m_count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (m_reachIds[k] == reachId) {
            // The names go out as add stored them, padded with blanks to 32 characters.
            streamName = m_streamNames[k];
            reachName = m_reachNames[k];
            return i + 1;
        }
    }
    streamName.clear();
    reachName.clear();
    return 0;
}

int ReachLocator::load()
{
    DamageReachList* reaches = studyLinks().reachList();
    if (!reaches || !reaches->isOpen()) return 0;
    // No stream filter, and the STREAM REACH order: the list is left so.
    static_cast<void>(reaches->setStreamFilter(0));
    static_cast<void>(reaches->setOrder(DamageReachList::kOrderStreamReach));
    const int count = reaches->getRecordCount();
    // The reaches structures count in, in the order that places them: the entries are those.
    const std::shared_ptr<const CountingReaches> counting = reaches->countingReaches();
    for (const CountingReaches::Reach& reach : counting->reaches()) {
        // add can overwrite the id passed to it, so it gets a copy and the shared entry stays
        // untouched.
        int id = reach.id;
        add(reach.streamName, reach.name, reach.streamId, id, reach.bank, reach.begin, reach.end);
    }
    // This is the table's record count, not the number of entries added: a repeated load may add
    // none and still return it.
    return count;
}
