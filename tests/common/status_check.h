#pragma once
// Set-up steps outside a test body (fixtures the benchmarks share with the tests) check the status
// codes they rely on here: a failed step throws and names the call, so nothing is built on it.

#include <stdexcept>
#include <string>

namespace testsupport {

// A model or engine call that answers 0 on success.
inline void requireSuccess(int rc, const char* call)
{
    if (rc != 0) throw std::runtime_error(std::string(call) + " answered " + std::to_string(rc));
}

}  // namespace testsupport

#define REQUIRE_SUCCESS(call) ::testsupport::requireSuccess((call), #call)
