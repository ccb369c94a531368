#pragma once
// The economic data windows in the class registry: damage categories, structure modules and their
// assignment, occupancy types with their depth-damage tables, plots and reports, the non-structural
// options, and the stage-damage function editor with its plot and report.

void registerEconomicDataWindows();
