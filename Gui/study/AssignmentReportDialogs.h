#pragma once
// The assignment reports: for one kind of assignable function, which function is assigned at
// every place of the study (plan, year, stream or reach, and damage category for stage-damage
// functions; plan, year and module for structure modules). The rows are the assignment report of
// the kind's manager, copied as they are ("*****" where nothing is assigned, a leading "*" on a
// function that is not valid). One body, six classes: a new window for every "viewAssignments".

#include "ResultWindowBases.h"

#include <memory>

class QueryObject;

class AssignmentReportDialog : public ReportDialog {
    Q_OBJECT
public:
    // Fills the table from the kind's assignment report and opens; without a report, the kind's
    // message after the beep and the window is discarded unopened.
    void Open() override;

protected:
    // The kind's assignment report (none when it cannot be built) and its message tag.
    virtual std::unique_ptr<QueryObject> BuildReport() const = 0;
    virtual QString FailureMessage() const = 0;
};

class WSPAssignments : public AssignmentReportDialog {
    Q_OBJECT
protected:
    std::unique_ptr<QueryObject> BuildReport() const override;
    QString FailureMessage() const override { return "WSPAssignmentReportError"; }
};

class FFAssignments : public AssignmentReportDialog {
    Q_OBJECT
protected:
    std::unique_ptr<QueryObject> BuildReport() const override;
    QString FailureMessage() const override { return "EPAssignmentReportError"; }
};

class RCAssignments : public AssignmentReportDialog {
    Q_OBJECT
protected:
    std::unique_ptr<QueryObject> BuildReport() const override;
    QString FailureMessage() const override { return "RCAssignmentReportError"; }
};

class LAssignments : public AssignmentReportDialog {
    Q_OBJECT
protected:
    std::unique_ptr<QueryObject> BuildReport() const override;
    QString FailureMessage() const override { return "LVAssignmentReportError"; }
};

class SDAssignments : public AssignmentReportDialog {
    Q_OBJECT
protected:
    std::unique_ptr<QueryObject> BuildReport() const override;
    QString FailureMessage() const override { return "SDAssignmentReportError"; }
};

class StructureModuleAssignments : public AssignmentReportDialog {
    Q_OBJECT
protected:
    std::unique_ptr<QueryObject> BuildReport() const override;
    QString FailureMessage() const override { return "SMAssignmentReportError"; }
};

// The six classes in the class registry, each on its window of "AssignmentReports".
void registerAssignmentReports();
