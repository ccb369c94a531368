// Runs independent pieces of work (runs of records, one tag each) on the engine's worker threads
// and the caller's. The workers are started once, at the first piece of work that wants them, and
// wait for work between calls: starting and joining threads for every call took about a
// millisecond, a large share of opening a table. The pieces must not throw.
#pragma once

#include <cstddef>

namespace xb {

// Runs piece(context, i) for every i below count, the caller's thread taking part; returns when
// every piece has run. Calls from several threads at once share the workers.
void runPieces(size_t count, void (*piece)(void*, size_t), void* context);

// worthIt false keeps small jobs on the caller's thread, where waking workers would cost more.
template <class Fn>
void forEachInParallel(size_t count, bool worthIt, Fn fn) {
    if (!worthIt || count < 2) {
        for (size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    runPieces(count, [](void* context, size_t i) { (*static_cast<Fn*>(context))(i); }, &fn);
}

}  // namespace xb
