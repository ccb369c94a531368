/*
 * Connects the record editor to the plan list of the open study. The read, append, replace and
 * delete steps go through plans(), pass data between the list's current record and m_plan, and
 * answer 13 when there is no study or list. showsWithoutPlan decides both whether a delete is
 * offered and whether it may go ahead.
 */
#include "PlanDefinitionDialog.h"

#include "DeleteStepsText.h"
#include "HostWindows.h"
#include "Messages.h"
#include "RecordNavigator.h"

#include "PlanList.h"
#include "Study.h"
#include "StudyParameters.h"

PlanDefinitionDialog::PlanDefinitionDialog() = default;

PlanList* PlanDefinitionDialog::plans() const
{
    // Looked up on every call and not kept, so the window holds no list pointer of its own when
    // the study is replaced.
    Study* study = getStudy();
    return study ? study->mp_planList.get() : nullptr;
}

DbfFileZbDataManager* PlanDefinitionDialog::Records() const { return plans(); }

int PlanDefinitionDialog::ListOrder() const { return DbfFileZbDataManager::kOrderNameSort; }

int PlanDefinitionDialog::ReadCurrentObject() { return plans() ? plans()->readCurrent(*m_plan) : 13; }

int PlanDefinitionDialog::AppendObject() { return plans() ? plans()->append(*m_plan) : 13; }

int PlanDefinitionDialog::ReplaceObject() { return plans() ? plans()->replaceCurrent(*m_plan) : 13; }

bool PlanDefinitionDialog::showsWithoutPlan() const
{
    // The first position counts even without study parameters; the id finds the plan at another
    // position. A shown id of 0 or less never matches.
    if (GetNavigator() && GetNavigator()->GetPosition() == 1) return true;
    Study* study = getStudy();
    return study && study->mp_studyParameters && GetShownId() > 0 &&
           study->mp_studyParameters->getWithoutPlanId() == GetShownId();
}

bool PlanDefinitionDialog::DeleteOffered() const { return !showsWithoutPlan(); }

bool PlanDefinitionDialog::MayDeleteShown()
{
    // The plan list itself would delete the without-project plan: it is guarded here, by its id
    // as well as by its place.
    if (!showsWithoutPlan()) return true;
    showMessageBox(this, "ZEB Notice", messageText("CannotDeleteWithout"));
    return false;
}

int PlanDefinitionDialog::DeleteCurrentRecord() { return plans() ? plans()->deleteCurrent() : 13; }

QString PlanDefinitionDialog::DeleteFailureMessage(int status) const
{
    // Status 4 gets the same message as the guard in MayDeleteShown.
    return status == 4 ? "CannotDeleteWithout" : RecordEditorDialog::DeleteFailureMessage(status);
}

QString PlanDefinitionDialog::PartialDeleteSteps() const
{
    return plans() ? deleteStepsText(plans()->lastDelete(), RecordKind()) : QString();
}
