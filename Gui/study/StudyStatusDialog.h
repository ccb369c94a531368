#pragma once
// The study status report window: for every plan and analysis year, whether frequency,
// stage-discharge and stage-damage functions are assigned for every damage reach (" P S $", a
// "*" in place of what is missing). The year columns are titled by the analysis years. A new
// window for every use.

#include "ResultWindowBases.h"

class StudyStatusDialog : public ReportDialog {
    Q_OBJECT
public:
    // Titles the year columns, fills the table from the study status report and opens.
    void Open() override;
};
