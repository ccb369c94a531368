#pragma once
// The study set-up windows in the class registry (plans, analysis years, streams, damage reaches,
// the assignment copy, the study status report, the input lists and the assignment reports), and
// the main window's status commands.

void registerSetUpWindows();
