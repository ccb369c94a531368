#pragma once
// Program-wide state shared by the main window and the editors.

// The number of open editors that take part in the editing lock (never below 0).
extern int openChildCount;

// The list positions of the plan, analysis year, stream, damage reach and damage category that
// the last editor showed (-1 none, 0 the first).
extern int lastPlanIndex;
extern int lastYearIndex;
extern int lastStreamIndex;
extern int lastReachIndex;
extern int lastCategoryIndex;

// Sets the five positions at once.
void setLastIndexes(int index);
