// eqadrun studyName planName
// Equivalent annual damage of one plan over its analysis years.

#include "ComputationDrivers.h"

int main(int argc, char** argv) { return runEqadProgram(argc, argv); }
