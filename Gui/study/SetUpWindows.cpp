#include "SetUpWindows.h"

#include "AnalysisYearsConfirm.h"
#include "AssignmentReportDialogs.h"
#include "CopyGlobalDialog.h"
#include "DamageReachDialog.h"
#include "InputListReports.h"
#include "PlanDefinitionDialog.h"
#include "StudyStatusDialog.h"
#include "StudyStreamDialog.h"

#include "ClassRegistry.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "OpeningWindows.h"

#include "Study.h"

namespace {

const QStringList kRecordEditorCommands = recordEditorCommandTags();
const QStringList kRecordEditorMessages = recordEditorMessageTags();

// "fileStatus" and "StudyStatusReport": a new status report window over the main window.
int openStudyStatus(kit::Window& window)
{
    MainDialog* main = dynamic_cast<MainDialog*>(&window);
    if (!main) main = MainDialog::Instance();
    if (!main || !getStudy()) return 1;
    openNewWindow("StudyStatusReport", main, {});
    return 1;
}

bool studyOpen(kit::Window&) { return getStudy() != nullptr; }

} // namespace

void registerSetUpWindows()
{
    using kit::registerClass;
    registerClass<PlanDefinitionDialog>(
        "PlanDefinitionDialog", "Dialog",
        {{"PlanDefinition"},
         {"PlanName", "PlanDescription", "recordnavigate"},
         kRecordEditorCommands,
         kRecordEditorMessages + QStringList{"DeletePlan", "CannotDeleteWithout", "NeedPlanName"}});
    registerClass<StudyStreamDialog>("StudyStreamDialog", "Dialog",
                                     {{"StudyStreams"},
                                      {"Name", "Description", "recordnavigate"},
                                      kRecordEditorCommands,
                                      kRecordEditorMessages + QStringList{"DeleteStream", "NeedStreamName"}});
    registerClass<DamageReachDialog>(
        "DamageReachDialog", "Dialog",
        {{"DamageReach"},
         {"Notebook", "Table", "Form", "Container", "recordnavigate", "DamageReachTable", "Streams", "Name",
          "Description", "Stations", "Beginning", "Ending", "IndexLocation", "Bank", "Left", "Right", "Both"},
         kRecordEditorCommands + QStringList{"Form", "Table"},
         kRecordEditorMessages + QStringList{"DeleteReach", "BlankDamageReachName", "BlankBeginningStation",
                                             "BlankEndingStation", "EndingStationLessThanBeginningStation",
                                             "BlankIndexLocationStation", "IndexLocationStationCheck"}});
    registerClass<AnalysisYearsConfirm>(
        "AnalysisYearsConfirm", "Confirm",
        {{"AnalysisYears"},
         {"BaseYear", "FutureYear", "OK", "Cancel"},
         {},
         {"BadYear", "FutureYearNeeded", "FutureYearLess", "FutureYearIsBaseYear", "YearNotStored"}});
    registerClass<CopyGlobalDialog>(
        "CopyGlobalDialog", "Dialog",
        {{"CopyGlobal"},
         {"FromPlan", "ToPlan", "Stream", "FromYear", "ToYear", "CopyLabel"},
         {"CancelCmd", "CopyCmd"},
         {"CopyProfilesTitle", "CopyFrequencyTitle", "CopyStageDischargeTitle", "CopyLeveesTitle", "CopyStageDamageTitle",
          "CopyProfilesMissing", "CopyFrequencyMissing", "CopyStageDischargeMissing", "CopyMissingSelection",
          "CopyQuestion", "CopyFailed"}});
    registerClass<StudyStatusDialog>("StudyStatusDialog", "ReportDialog",
                                     {{"StudyStatusReport"}, {"Header", "Table"}, {"CloseCmd", "PrintReport"}, {}});
    registerInputListReports();
    registerAssignmentReports();

    MainDialog::ProvideCommand({"fileStatus", openStudyStatus, studyOpen});
    MainDialog::ProvideCommand({"StudyStatusReport", openStudyStatus, studyOpen});
}
