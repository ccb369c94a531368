// tabout studyName planName year: the stored results of a study as tab-separated text reports
// in the study folder; with a plan and a year those of that plan and year with the study-wide
// totals, without them every report for all plans and years.

#include "TaboutDriver.h"

#include <iostream>

int main(int argc, char** argv) { return runTabout(argc, argv, std::cout); }
