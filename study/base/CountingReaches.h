#pragma once
// Which damage reach a structure counts in: the one rule of the stage-damage computation, asked by
// the computation itself, by every store that marks what a structure counts in, by the stored
// calculated reach of a structure and by the windows that show it.
//
// The reaches that count are those with an id, a name and a stream the study holds, in the order
// of the reach table's STREAM REACH key (stream id, then the upper-case name). A structure's
// station reach is the first of those on its stream whose bank is both banks or the structure's
// and whose beginning and ending stations hold its station, ends included (an unset station has
// none). The reach a structure names (SID_Rch) counts when it is one of those and lies on the
// structure's stream. Told to take named reaches first (stagedmg's SIDREACHES 1), the structure
// counts in its named reach, else in its station reach; otherwise in its station reach, else in
// its named reach; else in none.

#include <string>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// What of a structure decides the reach it counts in.
struct StructurePlace {
    int structureId = -1;
    int streamId = -1;
    int bank = -1;
    double station = -901.0;
    // The reach the structure names (its user reach, SID_Rch); -1 none.
    int namedReachId = -1;
};

class CountingReaches {
public:
    struct Reach {
        int id = -1;
        int streamId = -1;
        int bank = 2;
        double begin = -901.0;
        double end = -901.0;
        // As stored, trailing blanks cut.
        std::string name;
        std::string streamName;
        bool operator==(const Reach&) const = default;
    };

    CountingReaches() = default;
    // The reaches in any order; those without an id, a name or a stream are left out, the others
    // put in the STREAM REACH order.
    explicit CountingReaches(std::vector<Reach> reaches);

    // The reach table's STREAM REACH key of a reach: what orders the reaches.
    static std::string orderKey(int streamId, std::string_view name);

    // The station reach's id; -1 when none.
    int stationReach(int streamId, int bank, double station) const;
    int stationReach(const StructurePlace& place) const
    {
        return stationReach(place.streamId, place.bank, place.station);
    }
    // The named reach's id when it counts; -1 when not.
    int namedReach(const StructurePlace& place) const;
    // The reach the structure counts in, named reaches first or not; -1 none.
    int countedReach(const StructurePlace& place, bool namedReachesFirst) const;
    // The reaches it counts in under either choice (none, one or two ids, the station reach first).
    std::vector<int> reachesCountedIn(const StructurePlace& place) const;

    // The reach of the id among those that count; none when it is not.
    const Reach* find(int id) const;
    const std::vector<Reach>& reaches() const { return m_reaches; }
    // Whether both place every structure alike: the same reaches in the same order.
    bool sameAs(const CountingReaches& other) const { return m_reaches == other.m_reaches; }

    // The reaches as they will count once the reach is stored (it takes the place of the reach of
    // its id, or is added), or once the reach of the id is deleted.
    CountingReaches withReach(const Reach& reach) const;
    CountingReaches withoutReach(int id) const;

private:
    // Where the reaches of a stream stand (they follow each other in the order).
    struct StreamRange {
        int streamId;
        std::size_t begin;
        std::size_t end;
    };
    const StreamRange* streamRange(int streamId) const;

    std::vector<Reach> m_reaches;
    std::vector<StreamRange> m_streams;                  // by stream id
    std::vector<std::pair<int, std::size_t>> m_byId;     // (id, index), by id
};
