#pragma once
// The folder that holds the running program (and the programs it starts).

#include <string>

// The running program's folder; empty, with "Failure: <code>" on standard error, when the
// system cannot tell it. A folder set with setProgramFolder answers instead.
std::string getProgramFolder();

// Makes getProgramFolder answer the given folder (empty: ask the system again). For programs
// installed apart from their helpers, and for tests.
void setProgramFolder(const std::string& folder);
