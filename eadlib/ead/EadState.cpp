#include "ead/EadState.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace eadlib {

static_assert(std::is_trivially_copyable_v<EadState>, "the working state is plain numbers");

void EadState::resetForNewCall() {
    const float keepPdmtrg = pdmtrg;
    const int keepIpoa = ipoa;
    const float keepStdup = stdup;
    const float keepStdlw = stdlw;
    std::memset(static_cast<void*>(this), 0, sizeof(EadState));
    pdmtrg = keepPdmtrg;
    ipoa = keepIpoa;
    stdup = keepStdup;
    stdlw = keepStdlw;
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

}  // namespace eadlib
