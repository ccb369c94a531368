#include "AssignmentReportDialogs.h"

#include "ClassRegistry.h"
#include "HostWindows.h"
#include "Messages.h"
#include "Notices.h"
#include "ReportFilling.h"
#include "Table.h"

#include "AggDamgFuncAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "RatingCurveAssignManager.h"
#include "ReportBuilders.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "WspAssignManager.h"

namespace {

// The kind's report built by its manager, none without the manager.
template <class Manager>
std::unique_ptr<QueryObject> assignmentReport(const std::unique_ptr<Manager> Study::*manager)
{
    Study* study = getStudy();
    if (!study || !(study->*manager)) return nullptr;
    return createReport(*(study->*manager), kAssignmentReport);
}

template <class Report>
void addReport(const char* name, const char* window, const char* message)
{
    kit::registerClass<Report>(name, "ReportDialog",
                               {{window}, {"Header", "Table"}, {"CloseCmd", "PrintReport"}, {message}});
}

} // namespace

void AssignmentReportDialog::Open()
{
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    Table* table = GetTable();
    std::unique_ptr<QueryObject> report = table ? BuildReport() : nullptr;
    if (!report) {
        kit::beep();
        showMessageBox(GetLeader() ? static_cast<QWidget*>(GetLeader()) : this, "ZEB Notice",
                       messageText(FailureMessage()));
        DeferDelete();
        return;
    }
    fillTableFromReport(*table, *report);
    report.reset();
    ReportDialog::Open();
}

std::unique_ptr<QueryObject> WSPAssignments::BuildReport() const
{
    return assignmentReport(&Study::mp_theWspAssignedManager);
}

std::unique_ptr<QueryObject> FFAssignments::BuildReport() const
{
    return assignmentReport(&Study::mp_theFreqFuncAssignedManager);
}

std::unique_ptr<QueryObject> RCAssignments::BuildReport() const
{
    return assignmentReport(&Study::mp_theRatingCurveAssignedManager);
}

std::unique_ptr<QueryObject> LAssignments::BuildReport() const
{
    return assignmentReport(&Study::mp_theLeveeAssignedManager);
}

std::unique_ptr<QueryObject> SDAssignments::BuildReport() const
{
    return assignmentReport(&Study::mp_theAggDamageAssignedManager);
}

std::unique_ptr<QueryObject> StructureModuleAssignments::BuildReport() const
{
    return assignmentReport(&Study::mp_structureModuleAssignedManager);
}

void registerAssignmentReports()
{
    addReport<WSPAssignments>("WSPAssignments", "WSPAssignments", "WSPAssignmentReportError");
    addReport<FFAssignments>("FFAssignments", "FFAssignments", "EPAssignmentReportError");
    addReport<RCAssignments>("RCAssignments", "StageDischargeAssignments", "RCAssignmentReportError");
    addReport<LAssignments>("LAssignments", "LeveeAssignments", "LVAssignmentReportError");
    addReport<SDAssignments>("SDAssignments", "StageDamageAssignments", "SDAssignmentReportError");
    addReport<StructureModuleAssignments>("StructureModuleAssignments", "StructureModuleAssignments",
                                          "SMAssignmentReportError");
}
