// eadrun studyName planName year compWithRisk Event Residual
// Expected annual damage and project performance of one plan and analysis year.

#include "ComputationDrivers.h"

int main(int argc, char** argv) { return runEadProgram(argc, argv); }
