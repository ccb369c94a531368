// stagedmg studyName planName year compWithRisk useSidReaches
// The aggregated stage-damage functions of one plan and analysis year.

#include "StagedmgDriver.h"

int main(int argc, char** argv) { return runStagedmgProgram(argc, argv); }
