// The structure inventory at the size of a large study: 100,000 structures appended through the
// engine handles (and a smaller batch through the field objects), counted under the category,
// module and occupancy-type filters, walked, each record read, in every sort order, and a damage
// reach stored over it.
#include "inventory_shape.h"
#include "../tests/common/status_check.h"

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "NextIdMgr.h"
#include "PlanList.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StudyListLinks.h"
#include "YearList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kStructures = 100000;

class BenchLinks : public StudyListLinks {
public:
    PlanList* planList() override { return plans; }
    YearList* yearList() override { return years; }
    StreamList* streamList() override { return streams; }
    DamageReachList* reachList() override { return reaches; }
    DamageCategoryList* categoryList() override { return categories; }
    NextIdMgr* nextIdManager() override { return nextIds; }
    DbfFileZbAssignedManager* assignManager(AssignKind kind) override
    {
        return kind == AssignKind::StructureModule ? modules : nullptr;
    }
    std::vector<StructurePlace> structurePlaces(const std::vector<int>& streamIds) override
    {
        return structures ? structures->placesOnStreams(streamIds) : std::vector<StructurePlace>();
    }
    PlanList* plans = nullptr;
    YearList* years = nullptr;
    StreamList* streams = nullptr;
    DamageReachList* reaches = nullptr;
    DamageCategoryList* categories = nullptr;
    NextIdMgr* nextIds = nullptr;
    DbfFileZbAssignedManager* modules = nullptr;
    StructureList* structures = nullptr;
};

// A study folder with the lists, the module manager, the occupancy types and an empty inventory; a
// step of its making that fails stops the program.
class Inventory {
public:
    Inventory()
    {
        std::random_device rd;
        m_folder = (std::filesystem::temp_directory_path() / ("structure_bench_" + std::to_string(rd()))).string();
        std::filesystem::create_directories(m_folder);
        testsupport::requireSuccess(code4initLow(&m_code, nullptr, 6200), "starting the storage engine");
        DbfFileManager::setEngineContext(&m_code);
        setStudyLinks(&m_links);
        nextIds = make<NextIdMgr>(NextIdMgr::kTableName);
        for (int i = 0; i < NextIdMgr::kCounterCount; ++i) nextIds->setCounter(static_cast<NextIdCounter>(i), 0);
        nextIds->setWriteThrough(1);
        m_links.nextIds = nextIds.get();
        streams = make<StreamList>(StreamList::kTableName);
        m_links.streams = streams.get();
        plans = make<PlanList>(PlanList::kTableName);
        m_links.plans = plans.get();
        years = make<YearList>(YearList::kTableName);
        m_links.years = years.get();
        categories = make<DamageCategoryList>(DamageCategoryList::kTableName);
        m_links.categories = categories.get();
        reaches = make<DamageReachList>(DamageReachList::kTableName);
        m_links.reaches = reaches.get();
        modules = std::make_unique<StructureModuleAssignManager>(m_folder);
        testsupport::requireSuccess(modules->getDataManager()->create(), "creating the structure module table");
        testsupport::requireSuccess(modules->getLookupManager()->create(), "creating the structure module lookup table");
        testsupport::requireSuccess(modules->getLookupManager()->bindKeyFieldPointers('Y'), "binding the structure module lookup");
        m_links.modules = modules.get();
        types = make<DamageFunctionList>(DamageFunctionList::kTableName);
        setStudyDamageFunctionList(types.get());
        structures = make<StructureList>(StructureList::kTableName);
        setStudyStructureList(structures.get());
        m_links.structures = structures.get();

        ids = inventoryshape::fillLists(*streams, *reaches, *categories, *types, *modules->getModuleData());
    }
    ~Inventory()
    {
        setStudyStructureList(nullptr);
        setStudyDamageFunctionList(nullptr);
        structures.reset();
        types.reset();
        modules.reset();
        reaches.reset();
        categories.reset();
        years.reset();
        plans.reset();
        streams.reset();
        nextIds.reset();
        setStudyLinks(nullptr);
        DbfFileManager::setEngineContext(nullptr);
        // The folder goes next; nothing is read from it again.
        (void)code4initUndo(&m_code);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    Structure structure(int i) const { return inventoryshape::structure(i, ids); }

    // The inventory's structures, appended once; false (the benchmark skipped, naming the step)
    // when an append or the flush fails.
    bool fill(benchmark::State& state)
    {
        if (m_filled) return true;
        if (m_fillFailed) return skip(state, "an earlier fill of the inventory failed");
        m_fillFailed = true;
        for (int i = 0; i < kStructures; ++i) {
            Structure s = structure(i);
            if (structures->appendRecord(s) != 0) return skip(state, "appending a structure failed");
        }
        if (structures->flush() != 0) return skip(state, "flushing the inventory failed");
        m_fillFailed = false;
        m_filled = true;
        return true;
    }

    template <class List>
    std::unique_ptr<List> make(const char* name)
    {
        auto list = std::make_unique<List>();
        list->set(m_folder, name);
        testsupport::requireSuccess(list->create(), std::string("creating the table ") + name);
        return list;
    }

    std::unique_ptr<NextIdMgr> nextIds;
    std::unique_ptr<StreamList> streams;
    std::unique_ptr<PlanList> plans;
    std::unique_ptr<YearList> years;
    std::unique_ptr<DamageCategoryList> categories;
    std::unique_ptr<DamageReachList> reaches;
    std::unique_ptr<StructureModuleAssignManager> modules;
    std::unique_ptr<DamageFunctionList> types;
    std::unique_ptr<StructureList> structures;
    inventoryshape::ListIds ids;

private:
    static bool skip(benchmark::State& state, const char* step)
    {
        state.SkipWithError(step);
        return false;
    }

    std::string m_folder;
    CODE4 m_code{};
    BenchLinks m_links;
    bool m_filled = false;
    bool m_fillFailed = false;
};

// Made on first use and deleted after the last benchmark, whose destructor removes the scratch folder.
Inventory* sharedInventory = nullptr;

Inventory& inventory()
{
    if (!sharedInventory) sharedInventory = new Inventory();
    return *sharedInventory;
}

void BM_AppendThroughHandles(benchmark::State& state)
{
    Inventory& inv = inventory();
    for (auto _ : state)
        if (!inv.fill(state)) break;
    state.counters["structures"] = kStructures;
    state.counters["records/s"] = benchmark::Counter(kStructures, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendThroughHandles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AddThroughFieldObjects(benchmark::State& state)
{
    // A separate batch of 5,000 added through the field objects (the editor's path), with the
    // out-of-date marking.
    Inventory& inv = inventory();
    if (!inv.fill(state)) return;
    int next = kStructures;
    const int batch = 5000;
    for (auto _ : state)
        for (int i = 0; i < batch; ++i) {
            Structure s = inv.structure(next++);
            if (inv.structures->addStructure(s) != 0) {
                state.SkipWithError("adding a structure failed");
                break;
            }
        }
    state.counters["records/s"] = benchmark::Counter(batch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddThroughFieldObjects)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CountFiltered(benchmark::State& state)
{
    Inventory& inv = inventory();
    if (!inv.fill(state)) return;
    StructureList& list = *inv.structures;
    if (list.selectSortOrder(0) != 0) {
        state.SkipWithError("selecting the first sort order failed");
        return;
    }
    int counted = 0;
    for (auto _ : state) {
        list.clearFilters();
        int rc = 0;
        switch (state.range(0)) {
        case 0: break;
        case 1: rc = list.setFilterId(StructureList::kFilterCategory, 2); break;
        case 2:
            rc = list.setFilterId(StructureList::kFilterModule, 1);
            if (rc == 0) rc = list.setFilterId(StructureList::kFilterModule, 3);
            break;
        case 3:
            rc = list.setFilterId(StructureList::kFilterStream, 2);
            if (rc == 0) rc = list.setFilterId(StructureList::kFilterCategory, 3);
            if (rc == 0) rc = list.setFilterId(StructureList::kFilterOccupancyType, 4);
            break;
        }
        if (rc != 0) {
            state.SkipWithError("setting a filter failed");
            break;
        }
        counted = list.countRecords();
    }
    list.clearFilters();
    state.counters["passed"] = counted;
}
BENCHMARK(BM_CountFiltered)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WalkSortOrder(benchmark::State& state)
{
    Inventory& inv = inventory();
    if (!inv.fill(state)) return;
    StructureList& list = *inv.structures;
    list.clearFilters();
    int read = 0;
    for (auto _ : state) {
        if (list.selectSortOrder(static_cast<int>(state.range(0))) != 0) {
            state.SkipWithError("selecting the sort order failed");
            break;
        }
        read = 0;
        int recordNo = -1;
        int position = 0;
        for (int rc = list.first(recordNo); rc == 0; rc = list.next(0, position)) {
            Structure s;
            if (list.readCurrentStructure(s) == 0) ++read;
        }
        benchmark::DoNotOptimize(read);
    }
    state.counters["read"] = read;
    state.counters["records/s"] = benchmark::Counter(read, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkSortOrder)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

// A damage reach of the first stream stored over the inventory: arg 0, its ending station moved
// into the next reach (whose structures there it takes, being first in name order) and back; 1,
// renamed to come first in its stream's name order and back; 2, deleted (its structures then count
// nowhere), then added again outside the timing. A store reads the structures of the streams it
// touches once (its stream's 25,000 here), whatever the number of reaches, plans and years, to
// mark the reaches whose structures it moves: the goal is at most twice the time of one walk of
// those structures, which the counter "over_one_walk" gives.
void BM_ReachStore(benchmark::State& state)
{
    Inventory& inv = inventory();
    if (!inv.fill(state)) return;
    DamageReachList& reaches = *inv.reaches;
    const int stream = inv.ids.streams.front();
    const int id = reaches.findIdByNameInStream(stream, "Reach 0-1");
    if (id < 1) {
        state.SkipWithError("the reach to store is missing");
        return;
    }
    // One walk of the stream's structures, the best of a few.
    double walk = 1e30;
    std::size_t placed = 0;
    for (int i = 0; i < 5; ++i) {
        const auto started = std::chrono::steady_clock::now();
        placed = inv.structures->placesOnStreams({stream}).size();
        walk = std::min(walk, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    DamageReach stored;
    if (reaches.readById(id, stored) != 0) {
        state.SkipWithError("reading the reach failed");
        return;
    }
    double seconds = 0.0;
    int stores = 0;
    for (auto _ : state) {
        DamageReach reach = stored;
        int rc = 0;
        switch (state.range(0)) {
        case 0: rc = reach.setStation(DamageReach::kEnding, stores % 2 == 0 ? 2500.0 : 1999.0); break;
        case 1: rc = reach.setName(stores % 2 == 0 ? "Annex 0-1" : "Reach 0-1"); break;
        default: break;
        }
        const auto started = std::chrono::steady_clock::now();
        if (rc == 0 && state.range(0) < 2) rc = reaches.replace(reach);
        if (rc == 0 && state.range(0) == 2) {
            rc = reaches.seekId(reach.getId());
            if (rc == 0) rc = reaches.deleteCurrent();
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        seconds += elapsed;
        ++stores;
        state.SetIterationTime(elapsed);
        if (rc == 0 && state.range(0) == 2) {
            reach.setId(-1);
            rc = reaches.append(reach);
            stored = reach;
        }
        if (rc != 0) {
            state.SkipWithError("storing the reach failed");
            break;
        }
    }
    // What a store changed is put back: the benchmarks after it see the inventory as filled.
    DamageReach original = stored;
    static_cast<void>(original.setStation(DamageReach::kEnding, 1999.0));
    static_cast<void>(original.setName("Reach 0-1"));
    if (reaches.replace(original) != 0) state.SkipWithError("putting the reach back failed");
    state.counters["structures_walked"] = static_cast<double>(placed);
    state.counters["over_one_walk"] = stores > 0 && walk > 0 ? seconds / stores / walk : 0.0;
}
BENCHMARK(BM_ReachStore)->DenseRange(0, 2)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    delete sharedInventory;
    benchmark::Shutdown();
    return 0;
}
