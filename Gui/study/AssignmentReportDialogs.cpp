/*
 * Opens one report window per kind of assignment, with a shared Open and a small BuildReport for
 * each kind. Open asks the derived class for its report, copies the rows into the window's table
 * and then lets ReportDialog open it. Each BuildReport differs just in the Study manager it points
 * managerReport to. The classes are created by name, so registerAssignmentReports has to run
 * before such a window is requested.
 */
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

void AssignmentReportDialog::Open()
{
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    Table* table = GetTable();
    // A window without a table takes the same path as a report that cannot be built, and
    // BuildReport is not called for it.
    std::unique_ptr<QueryObject> report = table ? BuildReport() : nullptr;
    if (!report) {
        kit::beep();
        showMessageBox(GetLeader() ? static_cast<QWidget*>(GetLeader()) : this, "ZEB Notice",
                       messageText(FailureMessage()));
        // Deletion is deferred because Open is still running on this object.
        DeferDelete();
        return;
    }
    fillTableFromReport(*table, *report);
    // The rows are in the table by now, so the query is released before the window opens and is
    // not held while it stays on screen.
    report.reset();
    ReportDialog::Open();
}

std::unique_ptr<QueryObject> WSPAssignments::BuildReport() const
{
    return managerReport(&Study::mp_theWspAssignedManager, kAssignmentReport);
}

std::unique_ptr<QueryObject> FFAssignments::BuildReport() const
{
    return managerReport(&Study::mp_theFreqFuncAssignedManager, kAssignmentReport);
}

std::unique_ptr<QueryObject> RCAssignments::BuildReport() const
{
    return managerReport(&Study::mp_theRatingCurveAssignedManager, kAssignmentReport);
}

std::unique_ptr<QueryObject> LAssignments::BuildReport() const
{
    return managerReport(&Study::mp_theLeveeAssignedManager, kAssignmentReport);
}

std::unique_ptr<QueryObject> SDAssignments::BuildReport() const
{
    return managerReport(&Study::mp_theAggDamageAssignedManager, kAssignmentReport);
}

std::unique_ptr<QueryObject> StructureModuleAssignments::BuildReport() const
{
    return managerReport(&Study::mp_structureModuleAssignedManager, kAssignmentReport);
}

void registerAssignmentReports()
{
    kit::registerClass<WSPAssignments>("WSPAssignments", "ReportDialog");
    kit::registerClass<FFAssignments>("FFAssignments", "ReportDialog");
    kit::registerClass<RCAssignments>("RCAssignments", "ReportDialog");
    kit::registerClass<LAssignments>("LAssignments", "ReportDialog");
    kit::registerClass<SDAssignments>("SDAssignments", "ReportDialog");
    kit::registerClass<StructureModuleAssignments>("StructureModuleAssignments", "ReportDialog");
}
