#pragma once
// The damage reaches of a study (ImpArea.dbf), with a filter to the reaches of one
// stream, station lookups, and an in-memory copy of every reach for fast name lookups.

#include "CountingReaches.h"
#include "DamageReach.h"
#include "DbfFileZbDataManager.h"
#include "DeleteSteps.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Every reach of the study, in name order, for lookups without table seeks.
class DamageReachCache {
public:
    explicit DamageReachCache(std::size_t count = 0) : m_reaches(count) {}
    std::size_t count() const { return m_reaches.size(); }
    std::vector<DamageReach>& reaches() { return m_reaches; }
    const std::vector<DamageReach>& reaches() const { return m_reaches; }
    // The name of the first cached reach with that id; no text when none.
    std::string getNameById(int id) const;

private:
    std::vector<DamageReach> m_reaches;
};

class DamageReachList : public DbfFileZbDataManager {
public:
    static constexpr const char* kTableName = "ImpArea";
    // List orders beyond the six standard ones: the tag number is the order number.
    enum ReachOrder : int { kOrderNameNum = 6, kOrderStreamReach = 7, kOrderStreamStation = 8 };

    DamageReachList();
    ~DamageReachList() override = default;

    void defineStructure() override;
    // The common columns, the reach columns, then the stream filter.
    void bindFields() override;
    void bindExtraFields() override;
    // Past the last entry with new records allowed (80): the current reach takes the
    // filter's stream and is rewritten; the navigator's code is returned.
    [[nodiscard]] int next(int position, int& outPosition) override;
    [[nodiscard]] int goNext() override;
    // Past the last entry with new records allowed (80): a blank new record on the
    // filter's stream.
    [[nodiscard]] int nextEntry(int& outPosition) override;
    // Whether the current record passes the stream filter.
    [[nodiscard]] virtual int passesStreamFilter();

    // Orders 0 to 8 select the tag of that number: 0; any other order changes nothing: 2.
    [[nodiscard]] int setOrder(int order);

    int getStreamFilter() const;
    // The same id: 0 at once; an id above 0 must name a stream (else the lookup's code);
    // 0 or less lists every stream.
    [[nodiscard]] int setStreamFilter(int streamId);
    // 32 for a name the stream list does not hold.
    [[nodiscard]] int setStreamFilterByName(std::string_view name);

    // Seek, then read every field but the short name straight from the engine; 43 when
    // absent. A name held by reaches of two streams finds the first in name order.
    [[nodiscard]] int readByName(std::string_view name, DamageReach& reach);
    [[nodiscard]] int readById(int id, DamageReach& reach);
    [[nodiscard]] int readReachDirect(DamageReach& reach);
    [[nodiscard]] int readCurrent(DamageReach& reach);
    // 31 (and a newly constructed reach) when the record cannot be reached.
    [[nodiscard]] int readAtRecord(int recordNo, DamageReach& reach);
    [[nodiscard]] int recordToReach(DamageReach& reach);
    [[nodiscard]] int reachToRecord(DamageReach& reach);
    [[nodiscard]] int append(DamageReach& reach);
    // Before an append: a new id when the reach has none; decision 0 to rewrite the record
    // of the reach's id (recordNo, made the current record), 1 to append (recordNo -1).
    int prepareReachForWrite(DamageReach& reach, int& decision, int& recordNo);
    [[nodiscard]] int addNewRecord(std::string_view streamName);
    [[nodiscard]] int replace(DamageReach& reach);
    [[nodiscard]] int deleteCurrent();
    [[nodiscard]] int deleteAtRecord(int recordNo);
    // 1 when the stream has a reach, else 0; the filter is restored.
    [[nodiscard]] int streamHasReaches(int streamId);
    // Deletes every reach of the stream (no question, no assignment removed): 0, or the code of
    // the write that failed (the reaches whose delete reached the table stay deleted). `count`,
    // when given, takes the reaches found and those deleted.
    [[nodiscard]] int deleteReachesOfStream(int streamId, RemovalCount* count = nullptr);
    // 0 with the station reach of a structure of the stream, bank and station (as countingReaches
    // places it); 51 when none.
    [[nodiscard]] int findReachAtStation(int streamId, int bank, double station, DamageReach& reach);
    std::unique_ptr<DamageReachCache> loadAllReaches();

    // The reaches structures count in, as the stage-damage computation counts them: made from the
    // table in its STREAM REACH order whatever order or filter the list was left in, and made again
    // only after the reach table or the stream table has changed.
    std::shared_ptr<const CountingReaches> countingReaches();

    // The structures a run of many reach stores, which stores structures itself between them, keeps
    // (the structures of the streams named; those of other streams are read from the inventory),
    // so that its reach stores do not each read the inventory (none: each store reads it).
    struct KnownStructurePlaces {
        std::vector<int> streams;
        std::vector<StructurePlace> places;
    };
    void useStructurePlaces(const KnownStructurePlaces* known) { mp_knownPlaces = known; }
    // The stream and id of every reach whose counted structures a store of the reach would change
    // (a reach without an id taken as a new one), as the store finds them before it marks them:
    // one walk of the structures of the streams it touches.
    std::vector<std::pair<int, int>> reachesAStoreMoves(const DamageReach& reach);
    // The stream and id of every reach whose computed stage-damage functions the last append,
    // replace or delete marked or set out to mark before its write: what a store refused after its
    // marks may have marked.
    const std::vector<std::pair<int, int>>& lastStoreMarks() const { return m_lastMarks; }
    // What the last delete of a reach set out to remove with it and how far it came.
    const DeleteSteps& lastDelete() const { return m_lastDelete; }

    // The id of the reach of that name on that stream (the unique stream-and-name key),
    // -1 when the stream has no reach of that name.
    [[nodiscard]] int findIdByNameInStream(int streamId, std::string_view name);

    // Before a store that changes the reaches structures count in from `before` to `after`: the
    // stage-damage functions the engine computed for every reach whose counted structures change
    // (under either choice of stagedmg's SIDREACHES, the structures of the streams given), at every
    // plan and year, marked out of date with what was computed from them
    // (markComputedFunctionsOutOfDate of the stage-damage functions' manager; typed and imported
    // functions are left as they are). Those reaches are kept as lastStoreMarks. The first failed
    // mark's code (nothing marked after it), else 0.
    [[nodiscard]] int markStructuresMoved(const CountingReaches& before, const CountingReaches& after,
                                          std::vector<int> streams);

    // Whether the stored stations or bank of the current record differ from the reach's.
    bool stationsChanged(const DamageReach& reach);
    [[nodiscard]] int invalidateReachStageDamage(int reachId);
    // Before a replace writes other stations or bank: the stage-damage functions of the reach
    // marked (invalidateReachStageDamage) and, when the index station moves, the frequency and
    // stage-discharge functions wspget built at the reach, at every plan and year, with what was
    // computed from them. The first failed mark's code (nothing is written then), else 0.
    [[nodiscard]] int markBeforeStationsChange(int reachId, bool indexMoved);

private:
    // The name of the filter's stream, blank when none.
    std::string filterStreamName();
    void installStreamFilter();
    // Sets the filter's wanted value without checks and marks the list for rebuilding.
    void applyStreamFilter(int streamId);
    // The records of one stream, walking the table in its selected order.
    std::vector<int> recordsOfStream(int streamId);
    // The reach as it counts once stored (left out when it has no name or its stream is not the
    // study's).
    CountingReaches::Reach countingReachOf(const DamageReach& reach);
    // The stream and id of every reach whose counted structures differ between the two.
    std::vector<std::pair<int, int>> reachesWhoseStructuresMove(const CountingReaches& before,
                                                                const CountingReaches& after,
                                                                const std::vector<int>& streams);
    // The places of the structures of the streams: those known, then the inventory's.
    std::vector<StructurePlace> structurePlaces(const std::vector<int>& streams);

    int m_streamIdField = -1;
    int m_beginField = -1;
    int m_indexField = -1;
    int m_endField = -1;
    int m_northField = -1;
    int m_eastField = -1;
    int m_bankField = -1;
    int m_minElevField = -1;
    int m_maxElevField = -1;
    int m_incElevField = -1;
    FIELD4* mh_shortName = nullptr;
    FIELD4* mh_streamId = nullptr;
    FIELD4* mh_begin = nullptr;
    FIELD4* mh_index = nullptr;
    FIELD4* mh_end = nullptr;
    FIELD4* mh_north = nullptr;
    FIELD4* mh_east = nullptr;
    FIELD4* mh_bank = nullptr;
    FIELD4* mh_minElev = nullptr;
    FIELD4* mh_maxElev = nullptr;
    FIELD4* mh_incElev = nullptr;
    int m_wantedStream = -1;
    bool m_filterInstalled = false;
    std::shared_ptr<const CountingReaches> mp_counting;
    unsigned long long m_countingStamps[2] = {0, 0};  // of the reach and the stream table
    const KnownStructurePlaces* mp_knownPlaces = nullptr;
    std::vector<std::pair<int, int>> m_lastMarks;
    DeleteSteps m_lastDelete;
};
