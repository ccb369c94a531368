#pragma once
// Set-up that the measurements rely on (a study made, a table filled, a list opened) must not fail
// silently: a figure over a half-made study would be taken for a true one. Outside a benchmark
// there is no State to report through, so a failed step stops the program naming the step.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace benchsetup {

// Stops the program when `code` (a status code, 0 = success) says the set-up step failed.
inline void require(int code, std::string_view step)
{
    if (code == 0) return;
    std::fprintf(stderr, "benchmark set-up failed: %.*s (code %d)\n", static_cast<int>(step.size()), step.data(), code);
    std::abort();
}

} // namespace benchsetup
