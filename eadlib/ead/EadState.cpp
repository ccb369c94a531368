/*
 * Gives each thread the working state its computations use and clears that state between calls.
 * The lookup returns the state the calling thread installed, or else a single instance shared by
 * the threads that installed none.
 */
#include "ead/EadState.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace eadlib {

static_assert(std::is_trivially_copyable_v<EadState>, "the working state is plain numbers");

void EadState::resetForNewCall() {
    // Copied out first, because the memset wipes these members along with the rest.
    const EadKeptValues kept = keptValues();
    std::memset(static_cast<void*>(this), 0, sizeof(EadState));
    keep(kept);
}

void EadState::keep(const EadKeptValues& kept) {
    pdmtrg = kept.pdmtrg;
    ipoa = kept.ipoa;
    stdup = kept.stdup;
    stdlw = kept.stdlw;
}

namespace {

EadState& processState() {
    // Zero-filled, as at the start of a process.
    static std::unique_ptr<EadState> state = [] {
        auto s = std::make_unique<EadState>();
        std::memset(static_cast<void*>(s.get()), 0, sizeof(EadState));
        return s;
    }();
    return *state;
}

thread_local EadState* installed = nullptr;

}  // namespace

EadState& eadWorkingState() { return installed ? *installed : processState(); }

void setEadWorkingState(EadState* state) { installed = state; }

namespace {
thread_local EadKeptValuesListener* keptValuesListener = nullptr;
}

void setEadKeptValuesListener(EadKeptValuesListener* listener) { keptValuesListener = listener; }

void eadKeptValuesFinal(const EadState& state) {
    // Both the pointer and the function behind it are tested, since calling an empty std::function
    // throws.
    if (keptValuesListener && *keptValuesListener) (*keptValuesListener)(state.keptValues());
}

}  // namespace eadlib
