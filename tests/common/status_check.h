#pragma once
// Set-up steps outside a test body (fixtures and benchmarks) check the status codes they rely on
// here: a failed step throws and names the call, so nothing is built on it (in a benchmark, the
// uncaught exception stops the program with that name: a figure over a half-made study would be
// taken for a true one).

#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

// A model or engine call that answers 0 on success.
inline void requireSuccess(int rc, std::string_view call)
{
    if (rc != 0) throw std::runtime_error(std::string(call) + " answered " + std::to_string(rc));
}

}  // namespace testsupport

#define REQUIRE_SUCCESS(call) ::testsupport::requireSuccess((call), #call)
