#pragma once
// The expected-annual-damage computations of one batch (the reaches of one plan and year) on
// several threads, with the outcome of running them one after the other on the caller's thread.
//
// Each computation restarts the generator; what one call leaves for the next is the few values
// the working state keeps (EadKeptValues), final once SETUP has run, and the saved state of the
// histogram and probability-flow-stage-damage routines. So each computation waits only for the
// kept values of the one before it (handed on as soon as they are final) and runs with a working
// state, histograms, table and frame of its own (channels, files in a folder of its own, console
// lines kept). The caller takes the computations back in the order it queued them: their files
// go into its numerics folder (a file begun anew replaces, a continued one is appended to), their
// console lines are shown, and what they left in the saved states becomes the caller's.
//
//     EadWorkers workers(8);
//     const EadWorkers::Ticket first = workers.start([&] { firstReach.run(); });
//     const EadWorkers::Ticket second = workers.hold();   // one the caller runs itself
//     if (!workers.finish(first)) workers.runHere(first, [&] { firstReach.run(); });
//     workers.runHere(second, [&] { secondReach.run(); });
//
// A computation that printed frequencies an earlier call left (HISTOGRAM's counts did not add up)
// would print other ones on a worker: finish refuses it, and the caller runs it again itself.
// With one worker, or when no scratch folder can be made, nothing runs on another thread: finish
// runs the computation on the caller's thread.

#include "ead/EadState.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace eadlib {

class EadWorkers {
public:
    using Ticket = std::size_t;

    explicit EadWorkers(int workers);
    // Waits for the computations that run; those not taken back are dropped with their files.
    ~EadWorkers();
    EadWorkers(const EadWorkers&) = delete;
    EadWorkers& operator=(const EadWorkers&) = delete;

    // The threads that compute (1: the caller's own).
    int workers() const;

    // Queues a computation for a worker: it may touch nothing of the caller's but its own
    // arguments and the numerics. Computations start in the order queued.
    Ticket start(std::function<void()> computation);
    // A place in the order for a computation the caller runs itself (runHere).
    Ticket hold();

    // In the order of the tickets: waits for the computation and puts what it did in place on the
    // calling thread. false when the computation must run again on the caller's thread (see
    // above); nothing of it is then put in place. While it waits for a worker it calls
    // whileWaiting (when given) now and then on the calling thread.
    bool finish(Ticket ticket, const std::function<void()>& whileWaiting = {});
    // Runs a computation on the calling thread in the ticket's place of the order (a held place, or
    // one finish refused); the values it keeps are handed on to the computations after it.
    void runHere(Ticket ticket, const std::function<void()>& computation);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eadlib
