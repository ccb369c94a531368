#pragma once
// How many threads a computation can keep busy: the processors the system lets this program run
// on, so that a program started on part of the machine does not crowd it.

namespace zebos {

// The processors the program may run on (at least 1).
int usableProcessors();

} // namespace zebos
