#pragma once
// Whether the study holds, for every plan and analysis year, a complete and valid set of the
// three kinds of function the expected-annual-damage computation needs: one row per plan
// (name, description), then one column per analysis year in the year list's name order,
// reading " P S $" with "*" in place of a letter whose kind is incomplete: P frequency
// functions, S stage-discharge functions, $ aggregated stage-damage functions.

#include "QueryObject.h"

#include <string>
#include <vector>

class StudyStatusReport : public QueryObject {
public:
    // Completeness flags of a plan and year.
    enum Flag : int { kFrequencyComplete = 1, kStageDischargeComplete = 2, kStageDamageComplete = 4 };

    // One row per plan, two columns and one per analysis year of the open study.
    StudyStatusReport();
    // Fills names and flags; always 0.
    int run() override;
    const char* nextItem() override;

    // The flag word of the plan row and year column (0 outside the report).
    int getFlags(int row, int year) const;

private:
    std::vector<std::string> m_planNames;
    std::vector<std::string> m_planDescriptions;
    std::vector<std::vector<int>> m_flags;  // one array per year, one flag word per plan
    std::string m_cellText;
};
