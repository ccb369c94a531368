#pragma once
// The two host services of the stage-damage engine: its status lines and the cancel query. In
// the window program they reach the stage-damage status window; in stagedmg the status line is
// printed without its leading line end and no cancel ever comes (the console host).

#include "HostServices.h"

#include <string_view>

inline void aggDamStatusAppend(std::string_view text) { progressLine(text); }
inline int aggDamCancelRequested() { return cancelRequested() ? 1 : 0; }
