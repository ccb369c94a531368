/*
 * Runs queued computations on worker threads and puts their results in place on the caller's
 * thread in ticket order. One mutex guards the queue of slots, and one condition variable
 * announces new slots, handed-on values, finished computations and released workspaces. A worker
 * claims the earliest queued slot, waits for the kept values of the slot before it, computes in
 * its own workspace and then stays idle until finish has dealt with the result. Tickets are
 * indexes into the queue and must be settled in increasing order, by finish or runHere.
 */
#include "ead/EadWorkers.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NumericsFrame.h"
#include "ead/Histograms.h"
#include "ead/ProbFlowStageDamage.h"

namespace eadlib {

namespace {

// A folder of its own for the scratch files of this process's workers, in the system's
// temporary folder; empty when none can be made.
std::filesystem::path makeScratchFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::string pattern = (base / "zeb-ead-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

// What a worker computes with: reused from computation to computation once the caller has taken
// the last one back.
struct Workspace {
    explicit Workspace(std::filesystem::path folder) : frame(std::move(folder)) {}
    WorkerFrame frame;
    std::unique_ptr<EadState> state = std::make_unique<EadState>();
    std::unique_ptr<HistogramState> histograms = std::make_unique<HistogramState>();
    std::unique_ptr<ProbFlowStageDamageState> table = std::make_unique<ProbFlowStageDamageState>();
    std::vector<WorkerFrame::OpenChannel> leftOpen;
    bool busy = false;  // holds a computation the caller has not taken back
};

// One place in the order. A worker's slot goes through Queued, Running, Done and Taken; a held one
// goes from Queued straight to Taken in runHere. A refused slot changes to Caller and stays Done
// until runHere has run it.
struct Slot {
    enum class Where { Worker, Caller };
    enum class Stage { Queued, Running, Done, Taken };
    Where where = Where::Worker;
    Stage stage = Stage::Queued;
    std::function<void()> computation;
    std::optional<EadKeptValues> keptOut;  // handed on to the next slot
    Workspace* workspace = nullptr;
    std::exception_ptr failure;
};

struct EadWorkers::Impl {
    int workers = 1;
    std::filesystem::path scratch;
    std::vector<std::unique_ptr<Workspace>> spaces;
    std::vector<std::thread> threads;

    std::mutex lock;
    std::condition_variable changed;
    // Slots are not removed, so a ticket stays a valid index.
    std::deque<Slot> slots;
    std::optional<EadKeptValues> keptIn;  // what the first slot starts from
    Ticket nextToTake = 0;
    bool stopping = false;

    bool parallel() const { return !threads.empty(); }

    // The kept values slot `ticket` starts from, once known (under the lock).
    const std::optional<EadKeptValues>& keptBefore(Ticket ticket) const {
        return ticket == 0 ? keptIn : slots[ticket - 1].keptOut;
    }

    void handOn(Ticket ticket, const EadKeptValues& kept) {
        std::lock_guard<std::mutex> guard(lock);
        // The first report wins. The call made after a computation only fills the gap when its
        // listener reported nothing, and a rerun does not alter what later slots started from.
        if (!slots[ticket].keptOut) {
            slots[ticket].keptOut = kept;
            changed.notify_all();
        }
    }

    Ticket add(Slot slot) {
        std::lock_guard<std::mutex> guard(lock);
        // Read on the caller's thread when the first slot is queued, so ticket 0 starts from the
        // caller's present values.
        if (slots.empty()) keptIn = eadWorkingState().keptValues();
        slots.push_back(std::move(slot));
        changed.notify_all();
        return slots.size() - 1;
    }

    void work(Workspace& space);
    void compute(Ticket ticket, Slot& slot, Workspace& space);
};

void EadWorkers::Impl::work(Workspace& space) {
    for (;;) {
        Ticket ticket = 0;
        Slot* slot = nullptr;  // elements of a deque stay where they are as slots are added
        {
            std::unique_lock<std::mutex> guard(lock);
            auto nextQueued = [&]() -> std::optional<Ticket> {
                for (Ticket t = nextToTake; t < slots.size(); ++t)
                    if (slots[t].where == Slot::Where::Worker && slots[t].stage == Slot::Stage::Queued) return t;
                return std::nullopt;
            };
            // A workspace with an untaken result cannot start another computation, which would
            // overwrite that result. So 4 workers hold at most 4 running or untaken computations.
            changed.wait(guard, [&] { return stopping || (!space.busy && nextQueued()); });
            if (stopping) return;
            ticket = *nextQueued();
            slot = &slots[ticket];
            // Claimed before the second wait, because that wait releases the lock and another
            // worker could otherwise pick the same slot.
            slot->stage = Slot::Stage::Running;
            slot->workspace = &space;
            space.busy = true;
            // The kept values of the computation before, handed on once its SETUP has run.
            changed.wait(guard, [&] { return stopping || keptBefore(ticket).has_value(); });
            if (stopping) return;
            space.state->keep(*keptBefore(ticket));
        }
        // Runs without the lock: other workers go on meanwhile, and the listener can take the lock
        // in handOn.
        compute(ticket, *slot, space);
        std::lock_guard<std::mutex> guard(lock);
        slot->stage = Slot::Stage::Done;
        changed.notify_all();
    }
}

void EadWorkers::Impl::compute(Ticket ticket, Slot& slot, Workspace& space) {
    space.frame.forget();
    *space.histograms = HistogramState{};
    *space.table = ProbFlowStageDamageState{};
    EadKeptValuesListener listener = [&](const EadKeptValues& kept) { handOn(ticket, kept); };
    {
        WorkerFrame::Scope frame(space.frame);
        setEadWorkingState(space.state.get());
        setHistogramState(space.histograms.get());
        setProbFlowStageDamageState(space.table.get());
        setEadKeptValuesListener(&listener);
        try {
            slot.computation();
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is stored here
            // and finish rethrows it on the caller's thread.
            slot.failure = std::current_exception();
        }
        setEadKeptValuesListener(nullptr);
        setProbFlowStageDamageState(nullptr);
        setHistogramState(nullptr);
        setEadWorkingState(nullptr);
        space.leftOpen = space.frame.closeChannels();
    }
    // Covers a computation that returned or threw before reporting its kept values; without this
    // the next slot would wait forever.
    handOn(ticket, space.state->keptValues());
}

EadWorkers::EadWorkers(int workers) : impl_(std::make_unique<Impl>()) {
    if (workers <= 1) return;
    impl_->scratch = makeScratchFolder();
    if (impl_->scratch.empty()) return;
    for (int i = 1; i <= workers; ++i) {
        const std::filesystem::path folder = impl_->scratch / std::to_string(i);
        std::error_code ec;
        // Carries on with the folders made so far: if 8 are asked for and the sixth fails, 5
        // workers run.
        if (!std::filesystem::create_directory(folder, ec)) break;
        impl_->spaces.push_back(std::make_unique<Workspace>(folder));
    }
    if (impl_->spaces.size() < 2) {
        impl_->spaces.clear();
        std::error_code ec;
        std::filesystem::remove_all(impl_->scratch, ec);
        impl_->scratch.clear();
        return;
    }
    impl_->workers = static_cast<int>(impl_->spaces.size());
    for (auto& space : impl_->spaces) impl_->threads.emplace_back([this, s = space.get()] { impl_->work(*s); });
}

EadWorkers::~EadWorkers() {
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        // A worker in the middle of a computation sees this only when it next waits, so the joins
        // last until then.
        impl_->stopping = true;
        impl_->changed.notify_all();
    }
    for (std::thread& t : impl_->threads) t.join();
    impl_->spaces.clear();
    if (!impl_->scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(impl_->scratch, ec);
    }
}

int EadWorkers::workers() const { return impl_->workers; }

EadWorkers::Ticket EadWorkers::start(std::function<void()> computation) {
    Slot slot;
    slot.computation = std::move(computation);
    return impl_->add(std::move(slot));
}

EadWorkers::Ticket EadWorkers::hold() {
    Slot slot;
    // Workers pass over this slot, but the one after it still waits for the kept values that
    // runHere hands on.
    slot.where = Slot::Where::Caller;
    return impl_->add(std::move(slot));
}

bool EadWorkers::finish(Ticket ticket, const std::function<void()>& whileWaiting) {
    Impl& m = *impl_;
    assert(ticket == m.nextToTake);
    if (!m.parallel()) {
        std::function<void()> computation;
        {
            std::lock_guard<std::mutex> guard(m.lock);
            computation = std::move(m.slots[ticket].computation);
        }
        runHere(ticket, computation);
        return true;
    }
    Workspace* space = nullptr;
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> guard(m.lock);
        const auto done = [&] { return m.slots[ticket].stage == Slot::Stage::Done; };
        // The ticket must come from start, since only a worker sets Done. whileWaiting is called
        // after each 20 ms without a result, with the lock released so that workers are not held
        // up.
        while (!m.changed.wait_for(guard, std::chrono::milliseconds(20), done)) {
            if (!whileWaiting) continue;
            guard.unlock();
            whileWaiting();
            guard.lock();
        }
        space = m.slots[ticket].workspace;
        failure = m.slots[ticket].failure;
    }
    auto release = [&](bool taken) {
        std::lock_guard<std::mutex> guard(m.lock);
        space->busy = false;
        if (taken) {
            m.slots[ticket].stage = Slot::Stage::Taken;
            m.slots[ticket].computation = nullptr;
            ++m.nextToTake;
        } else {
            // nextToTake stays put, so runHere accepts the same ticket next, and later tickets
            // must wait for it.
            m.slots[ticket].where = Slot::Where::Caller;
        }
        m.changed.notify_all();
    };
    // Decided before anything is put in place, so the caller's saved states are untouched when the
    // computation failed or must run again.
    if (failure || space->histograms->keptEarlierFrequencies) {
        space->frame.forget();
        release(false);
        if (failure) std::rethrow_exception(failure);
        return false;
    }
    space->frame.handOnFiles();
    space->frame.replayConsole();
    handOnHistograms(*space->histograms);
    handOnProbFlowStageDamage(*space->table);
    eadWorkingState().keep(space->state->keptValues());
    // A computation that failed part way leaves its files open, and the next call continues them.
    for (const WorkerFrame::OpenChannel& open : space->leftOpen)
        openChannel(open.channel, open.name, open.fromStart ? OpenMode::FromStart : OpenMode::Append);
    // Comes last: once busy is cleared, the worker may claim another slot and overwrite the
    // workspace read above.
    release(true);
    return true;
}

void EadWorkers::runHere(Ticket ticket, const std::function<void()>& computation) {
    Impl& m = *impl_;
    assert(ticket == m.nextToTake);
    EadKeptValuesListener listener = [&](const EadKeptValues& kept) { m.handOn(ticket, kept); };
    setEadKeptValuesListener(&listener);
    // Clears the pointer to the local listener even when the computation throws; the ticket then
    // remains the next to take.
    struct Restore {
        ~Restore() { setEadKeptValuesListener(nullptr); }
    } restore;
    computation();
    m.handOn(ticket, eadWorkingState().keptValues());
    std::lock_guard<std::mutex> guard(m.lock);
    m.slots[ticket].stage = Slot::Stage::Taken;
    m.slots[ticket].computation = nullptr;
    ++m.nextToTake;
    m.changed.notify_all();
}

}  // namespace eadlib
