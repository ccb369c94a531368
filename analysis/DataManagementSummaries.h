#pragma once
// Which results the study holds and how current they are: every plan and analysis year with the
// date of its expected-annual-damage results (EADDataManagementSummary; items plan name, plan
// description, year text, date, uncertainty), and every plan with the date of its
// equivalent-annual-damage results (EquivDataManagementSummary; items plan name, plan
// description, date, uncertainty). The date reads "*****" when some damage reach lacks its
// result (or the study has no damage reach), and '+' in front when a result is not current (RowMark:
// marked invalid or out of date, or holding no value for a damage category of the study).
//
// The uncertainty item is the text kUncertaintyMark when the expected-annual-damage computation
// behind the row used uncertainty, and null otherwise; callers read it by its position.

#include "ResultTextReport.h"

class EADDataManagementSummary : public ResultTextReport {
public:
    static constexpr const char* kUncertaintyMark = "Yes";
    EADDataManagementSummary();
    int run() override;
};

class EquivDataManagementSummary : public ResultTextReport {
public:
    static constexpr const char* kUncertaintyMark = EADDataManagementSummary::kUncertaintyMark;
    EquivDataManagementSummary();
    int run() override;
};
