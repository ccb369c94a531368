/*
 * Keeps the damage reaches in one sorted vector and answers from it which reach a structure falls
 * in. The constructor drops the unusable reaches, sorts the rest and builds two indexes into the
 * vector, ranges by stream and positions by id, which the lookups search by halving. No method
 * changes the vector afterwards, so the stored positions stay right; a changed set of reaches is a
 * new object built through the same constructor.
 */
#include "CountingReaches.h"

#include "TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kBothBanks = 2;
constexpr std::size_t kNameWidth = 32;

// The station of a structure without one.
bool unsetStation(double station) { return std::fabs(station + 901.0) < 0.0000001; }

}  // namespace

std::string CountingReaches::orderKey(int streamId, std::string_view name)
{
    // As the table's key: STR(ID_STREAM,10,0) + UPPER(NM_IMPAREA), the name as its field of 32
    // characters holds it.
    char stream[32];
    // Padding on the left makes the byte order of positive ids their numeric order: 7 gets nine
    // blanks and 12 gets eight, and a blank sorts before '1', so stream 7 comes first.
    std::snprintf(stream, sizeof stream, "%10d", streamId);
    std::string key(stream);
    std::string field(name.substr(0, std::min(name.size(), kNameWidth)));
    field.resize(kNameWidth, ' ');
    for (char& c : field)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key + field;
}

CountingReaches::CountingReaches(std::vector<Reach> reaches)
{
    std::erase_if(reaches, [](const Reach& r) {
        return r.id < 1 || r.streamId < 1 || trimmedTrailingBlanks(r.name).empty();
    });
    std::vector<std::string> keys;
    keys.reserve(reaches.size());
    // The keys are made before the reaches are moved below, since a moved reach may have lost its
    // name.
    for (const Reach& r : reaches) keys.push_back(orderKey(r.streamId, r.name));
    std::vector<std::size_t> order(reaches.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The key is unique in the table; compared as its bytes, as the table's index compares it.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    m_reaches.reserve(order.size());
    for (std::size_t i : order) m_reaches.push_back(std::move(reaches[i]));
    for (std::size_t i = 0; i < m_reaches.size(); ++i) {
        // Reaches of one stream stand together in key order, so a change of stream opens a new
        // range. Streams 3, 3, 5 give the ranges 0 to 2 and 2 to 3, the end being one past the
        // last reach.
        if (m_streams.empty() || m_streams.back().streamId != m_reaches[i].streamId)
            m_streams.push_back({m_reaches[i].streamId, i, i});
        m_streams.back().end = i + 1;
        m_byId.emplace_back(m_reaches[i].id, i);
    }
    std::sort(m_streams.begin(), m_streams.end(),
              [](const StreamRange& a, const StreamRange& b) { return a.streamId < b.streamId; });
    std::sort(m_byId.begin(), m_byId.end());
}

const CountingReaches::StreamRange* CountingReaches::streamRange(int streamId) const
{
    const auto at = std::lower_bound(m_streams.begin(), m_streams.end(), streamId,
                                     [](const StreamRange& range, int id) { return range.streamId < id; });
    return at != m_streams.end() && at->streamId == streamId ? &*at : nullptr;
}

int CountingReaches::stationReach(int streamId, int bank, double station) const
{
    // Without this check a reach whose own stations are still -901 would hold an unset station.
    if (unsetStation(station)) return -1;
    const StreamRange* range = streamRange(streamId);
    if (!range) return -1;
    for (std::size_t i = range->begin; i < range->end; ++i) {
        const Reach& r = m_reaches[i];
        if (r.bank != kBothBanks && r.bank != bank) continue;
        // Where two reaches meet at a station both hold it, and the earlier in key order wins.
        if (r.begin <= station && station <= r.end) return r.id;
    }
    return -1;
}

int CountingReaches::namedReach(const StructurePlace& place) const
{
    const Reach* named = place.namedReachId > 0 ? find(place.namedReachId) : nullptr;
    return named && named->streamId == place.streamId ? named->id : -1;
}

int CountingReaches::countedReach(const StructurePlace& place, bool namedReachesFirst) const
{
    const int station = stationReach(place);
    const int named = namedReach(place);
    // Kept ids start at 1, so above 0 means found. With station reach 5 and named reach 9 this
    // line gives 9 and the next one 5.
    if (namedReachesFirst) return named > 0 ? named : station;
    return station > 0 ? station : named;
}

std::vector<int> CountingReaches::reachesCountedIn(const StructurePlace& place) const
{
    std::vector<int> ids;
    const int station = stationReach(place);
    const int named = namedReach(place);
    if (station > 0) ids.push_back(station);
    if (named > 0 && named != station) ids.push_back(named);
    return ids;
}

const CountingReaches::Reach* CountingReaches::find(int id) const
{
    // Ids are unique in the table; the first would win were they not.
    const auto at = std::lower_bound(m_byId.begin(), m_byId.end(), std::pair<int, std::size_t>{id, 0});
    return at != m_byId.end() && at->first == id ? &m_reaches[at->second] : nullptr;
}

CountingReaches CountingReaches::withReach(const Reach& reach) const
{
    std::vector<Reach> reaches;
    reaches.reserve(m_reaches.size() + 1);
    for (const Reach& r : m_reaches)
        if (r.id != reach.id) reaches.push_back(r);
    // The constructor sorts the added reach into place. If it has no id, name or stream it is
    // dropped there, and the old reach of its id is gone as well.
    reaches.push_back(reach);
    return CountingReaches(std::move(reaches));
}

CountingReaches CountingReaches::withoutReach(int id) const
{
    std::vector<Reach> reaches;
    reaches.reserve(m_reaches.size());
    for (const Reach& r : m_reaches)
        if (r.id != id) reaches.push_back(r);
    return CountingReaches(std::move(reaches));
}
