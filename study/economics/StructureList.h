#pragma once
// The structure inventory of a study (STRUCT.dbf): one record per structure, four id filters
// (stream, damage category, occupancy type, structure module) that restrict the walk through
// the records, the table's sort orders, deletion of every structure of a stream or occupancy
// type, and the marking out of date of the aggregated stage-damage functions a changed
// structure feeds. A relation set up by the console programs counts the selected structures.

#include "DbfFileZbDataManager.h"
#include "Structure.h"
#include "StructureQuery.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

struct RemovalCount;

// The keys (plan, year, stream, reach, category) whose aggregated stage-damage functions a run of
// many changes has marked out of date, so that the run marks each key once and not once for every
// structure that counts in it. What a failed mark leaves depends on the run.
class MarkedFunctionKeys {
public:
    enum class AfterRefusal {
        // A store's marks go on past a failed one, and the next change tries it again.
        TryAgain,
        // A delete's marks stop at it: every mark after it answers its code and writes nothing, so
        // that the delete leaves the study as its failed write found it.
        StopMarking,
        // A bulk import's marks go on past it, and the key keeps the failed mark's code: a later
        // change that counts there answers that code without trying the mark again, so that a disk
        // that refuses the mark is not asked again by every record of the import.
        RefuseTheKey,
    };
    explicit MarkedFunctionKeys(AfterRefusal after = AfterRefusal::TryAgain) : m_after(after) {}
    // Marks the function at the key out of date (and the results computed from it) unless this
    // run marked it already: 0, or the failed mark (or the code a refused key keeps).
    [[nodiscard]] int mark(int planId, int yearId, int streamId, int reachId, int categoryId);
    // After a write that may make a marked function current again (a stage-damage function
    // stored or assigned), and at the start of a run, every key is marked (and a refused one tried)
    // again at its next change.
    void forget()
    {
        m_marked.clear();
        m_refused.clear();
    }
    // Whether a mark of this run changed the study: a function that was current is now marked
    // out of date (with the results computed from it, or some of them when its mark failed part
    // way). Without the study's table of those functions to read, a mark that was made counts.
    bool marksWritten() const { return m_written; }

private:
    std::set<std::array<int, 5>> m_marked;
    std::map<std::array<int, 5>, int> m_refused;  // RefuseTheKey: each refused key with its code
    bool m_written = false;
    AfterRefusal m_after = AfterRefusal::TryAgain;
    int m_failedMark = 0;  // StopMarking: the code of the mark that stopped the marks
};

class StructureList : public DbfFileZbDataManager {
public:
    static constexpr const char* kTableName = "STRUCT";
    enum FilterKind : int { kFilterStream = 0, kFilterCategory = 1, kFilterOccupancyType = 2, kFilterModule = 3 };
    static constexpr int kFilterCount = 4;
    static constexpr int kFieldCount = 47;
    static constexpr int kSortOrderCount = 8;

    StructureList();
    ~StructureList() override;

    void defineStructure() override;
    // The common columns, then every structure field by its description.
    void bindFields() override;
    // The engine handle of every field by its name.
    void bindExtraFields() override;
    // The structure counter's next value (not raised to the table's highest id).
    int newId() override;

    // The list manager's moves, passing over the records that fail the filters.
    [[nodiscard]] int first(int& recordNo) override;
    [[nodiscard]] int goFirst() override;
    [[nodiscard]] int next(int position, int& outPosition) override;
    [[nodiscard]] int goNext() override;
    // The records that pass the filters; the position is kept.
    [[nodiscard]] int countRecords();

    // 0-7 select that tag as the order: 0; any other number 2.
    [[nodiscard]] int selectSortOrder(int n);

    // -1 empties filter kind, any other id is added to it. 0; 27 for another kind.
    [[nodiscard]] int setFilterId(int kind, int id);
    // The id of the name in the list of the kind ("DIRECT" for the occupancy-type kind: 0, every
    // direct-dollar type); a name not found empties the filter.
    [[nodiscard]] int addFilterByName(int kind, std::string_view name);
    void clearFilters();
    const std::vector<int>& getFilterIds(int kind) const { return m_filters[static_cast<std::size_t>(kind & 3)]; }
    // The ids of filter kind copied into its array in the order added; count out.
    const std::vector<int>& filterIdArray(int kind, int& count);
    // The module filter becomes the modules assigned to the plan and year: 27 for an unknown plan.
    [[nodiscard]] int filterByPlanYearModules(std::string_view planName, std::string_view yearName);
    // The number of selected structures (the relation's count when flag is set and there is one).
    [[nodiscard]] int queryStructures(int flag);
    StructureQuery& getQuery() { return m_query; }
    // Whether the current record passes the filters.
    bool recordPassesFilters();

    // Marks out of date the aggregated functions it counts in and those the record it writes over
    // counted in, then stores through the field objects (append, or rewrite of the record of its
    // name or id): 0, the failed mark (nothing written) or the failed write.
    [[nodiscard]] int addStructure(Structure& structure);
    // Appends through the field handles: 25 when a record of its id or name exists, 8 when the
    // engine refuses the append. No marking out of date.
    [[nodiscard]] int appendRecord(Structure& structure);
    [[nodiscard]] int appendRecordForUpdate(Structure& structure) { return appendRecord(structure); }
    // Mark as invalidateChange does (without the id checks), the record of its id or name as
    // stored, then rewrite that record (the record number, when given, must exist), appending
    // when there is none: 0, the failed mark (nothing written) or the failed write.
    [[nodiscard]] int replaceStructure(Structure& structure);
    [[nodiscard]] int replaceStructureAt(int recordNo, Structure& structure);
    // The writes of add and of the replaces alone, for a caller that marks through invalidateOf
    // or invalidateChange itself, before the write (so that a run stopped after it leaves nothing
    // current), to tell a failed mark apart from a failed write or to keep a run's marked keys.
    // The rewrite resolves the structure at the record number, or (none) by its id, then its name.
    [[nodiscard]] int writeStructure(Structure& structure);
    [[nodiscard]] int rewriteStructure(Structure& structure, std::optional<int> recordNo);
    // Marks out of date the aggregated functions the structure counts in, at every reach it counts
    // in whichever way stagedmg takes the reaches structures name (Structure::reachesCountedIn;
    // none when checkIds and one of its stream, category and module is not set), passing over the
    // keys a run marked already: 0 or the first failed mark.
    [[nodiscard]] int invalidateOf(Structure& structure, bool checkIds, MarkedFunctionKeys* marked = nullptr);
    // What a store of the structure changes, each function once: those the record it replaces
    // counted in as stored (stored; none for a new structure), as the structure may have moved to
    // another reach, category or module, and those the structure counts in now (checkIds as for
    // invalidateOf). 0 or the first failed mark.
    [[nodiscard]] int invalidateChange(Structure* stored, Structure& structure, bool checkIds,
                                       MarkedFunctionKeys* marked = nullptr);
    // 31 (the object unchanged) when the record cannot be reached.
    [[nodiscard]] int readStructureAt(int recordNo, Structure& structure);
    [[nodiscard]] int readCurrentStructure(Structure& structure);
    // Marks out of date what the structure of the record counts in (as invalidateOf, each key once
    // with `marked`), then deletes the record: the failed mark (nothing deleted) or the delete's code.
    [[nodiscard]] int deleteAt(int recordNo, MarkedFunctionKeys* marked = nullptr);
    [[nodiscard]] int deleteCurrent();
    // Deletes every structure whose field of the kind holds the id (27 for another kind), up to the
    // first step that fails; `count`, when given, takes the structures found and those deleted.
    [[nodiscard]] int deleteByFilter(int kind, int id, RemovalCount* count = nullptr);
    // Marks out of date, as invalidateOf does (checkIds as there), the aggregated functions every
    // structure whose field of the kind holds the id counts in, each key once (those of `marked`
    // passed over): what a change or a delete of that occupancy type or module changes. One walk
    // of the table in its records' order; the first failed read or mark ends it and is answered
    // (27 for another kind). The list's position is the caller's to keep.
    [[nodiscard]] int invalidateStructuresWith(int kind, int id, bool checkIds, MarkedFunctionKeys& marked);
    // 1 when a record holds the id in the field of the kind, else 0.
    [[nodiscard]] int anyWithId(int kind, int id);
    // What decides the reach of every structure of the streams, read in one walk of their records.
    std::vector<StructurePlace> placesOnStreams(const std::vector<int>& streamIds);
    int currentStreamId();
    int currentCategoryId();
    int currentModuleId();
    int currentOccupancyTypeId();
    // Marks out of date the aggregated stage-damage functions of every plan and year the module
    // is assigned to, at the stream, reach and category; with the keys a run marked already,
    // those are passed over.
    [[nodiscard]] int invalidateAggregatedFunctions(int moduleId, int streamId, int reachId, int categoryId,
                                                    MarkedFunctionKeys* marked = nullptr);

    // The conversions: through the engine handles, and through the field objects.
    [[nodiscard]] int recordToStructure(Structure& structure);
    [[nodiscard]] int structureToRecord(Structure& structure);
    [[nodiscard]] int structureToFields(Structure& structure);
    [[nodiscard]] int fieldsToStructure(Structure& structure);

private:
    FIELD4* handle(int index) const { return index >= 0 && index < kFieldCount ? mh_fields[index] : nullptr; }
    DbfFieldValue* fieldObject(int index) { return getField(m_fieldIndex[index]); }
    [[nodiscard]] int filterFieldIndex(int kind) const;
    // The live records whose field of that index holds the id, in the records' order (whatever the
    // list's order).
    std::vector<long> recordsHolding(int field, int id);
    void invalidateNavigatorList();
    // Walks on from the current record to the first that passes.
    [[nodiscard]] int skipFailing(int rc, int& outPosition);
    [[nodiscard]] int replaceAndInvalidate(Structure& structure, std::optional<int> recordNo);
    // invalidateChange with the structure the record holds as stored (none: -1, or a record that
    // does not read), the record a store of the structure writes over as its write finds it.
    [[nodiscard]] int invalidateReplaced(Structure& structure, int replacedRecord, bool checkIds);

    std::array<std::vector<int>, kFilterCount> m_filters;
    std::array<std::vector<int>, kFilterCount> m_filterArrays;
    StructureQuery m_query;
    std::array<FIELD4*, kFieldCount> mh_fields{};
    std::array<int, kFieldCount> m_fieldIndex{};
};

// The structure inventory of the open study; none when no study is open. The study sets it when
// it allocates its managers and clears it at close.
StructureList* studyStructureList();
void setStudyStructureList(StructureList* list);

// The letter a logical field stores for a member: "T" for 1, T, t, Y or y, else "F".
char structureLogicalLetter(char member);
