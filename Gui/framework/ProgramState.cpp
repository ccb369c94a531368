/*
 * Defines the shared globals, with no editor open and no list position at start.
 */
#include "ProgramState.h"

int openChildCount = 0;
int lastPlanIndex = -1;
int lastYearIndex = -1;
int lastStreamIndex = -1;
int lastReachIndex = -1;
int lastCategoryIndex = -1;

void setLastIndexes(int index)
{
    lastPlanIndex = lastYearIndex = lastStreamIndex = lastReachIndex = lastCategoryIndex = index;
}
