/*
 * Ties the set-up windows to their names in the class registry and gives the main window two
 * commands that share one handler and one query. The handler opens a new status report window, and
 * only while a study is open.
 */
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

// "fileStatus" and "StudyStatusReport": a new status report window over the main window.
int openStudyStatus(kit::Window& window)
{
    // When the command comes from another kind of window the cast gives null, and the main
    // window's instance is used instead.
    MainDialog* main = dynamic_cast<MainDialog*>(&window);
    if (!main) main = MainDialog::Instance();
    // Checks the study itself, so a call that did not ask studyOpen first opens nothing. The
    // answer is 1 either way.
    if (!main || !getStudy()) return 1;
    openNewWindow("StudyStatusReport", main, {});
    return 1;
}

bool studyOpen(kit::Window&) { return getStudy() != nullptr; }

} // namespace

void registerSetUpWindows()
{
    using kit::registerClass;
    registerClass<PlanDefinitionDialog>("PlanDefinitionDialog", "Dialog");
    registerClass<StudyStreamDialog>("StudyStreamDialog", "Dialog");
    registerClass<DamageReachDialog>("DamageReachDialog", "Dialog");
    registerClass<AnalysisYearsConfirm>("AnalysisYearsConfirm", "Confirm");
    registerClass<CopyGlobalDialog>("CopyGlobalDialog", "Dialog");
    registerClass<StudyStatusDialog>("StudyStatusDialog", "ReportDialog");
    registerInputListReports();
    registerAssignmentReports();

    MainDialog::ProvideCommand({"fileStatus", openStudyStatus, studyOpen});
    MainDialog::ProvideCommand({"StudyStatusReport", openStudyStatus, studyOpen});
}
