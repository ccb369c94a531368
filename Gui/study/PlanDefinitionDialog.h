#pragma once
// The plan editor: the plans of the study (Plan.dbf) listed in their "NAME SORT" order, the
// without-project plan first, each with its name and description. A new plan gets the base
// structure module for every analysis year from the plan list. The without-project plan is never
// deleted here.

#include "RecordEditorDialog.h"

#include "Plan.h"

#include <optional>

class PlanList;

class PlanDefinitionDialog : public RecordEditorDialog {
    Q_OBJECT
public:
    PlanDefinitionDialog();

protected:
    ItemTags Tags() const override { return {"PlanName", "PlanDescription", "recordnavigate"}; }
    DbfFileZbDataManager* Records() const override;
    int ListOrder() const override;
    void NewObject() override { m_plan.emplace(); }
    int ReadCurrentObject() override;
    ZbObjectData& Object() override { return *m_plan; }
    int AppendObject() override;
    int ReplaceObject() override;
    bool MayDeleteShown() override;
    int DeleteCurrentRecord() override;
    QString DeleteFailureMessage(int status) const override;
    QString PartialDeleteMessage() const override { return "PlanNotDeleted"; }
    QString PartialDeleteSteps() const override;
    bool DeleteOffered() const override;
    QString RecordKind() const override { return "plan"; }
    QString DeleteQuestion() const override { return "DeletePlan"; }
    QString BlankNameMessage() const override { return "NeedPlanName"; }
    QString ListReportEntry() const override { return "ListPlans"; }

private:
    PlanList* plans() const;
    // The shown plan is the without-project plan: first in the list, or the plan of the study's
    // without-project id.
    bool showsWithoutPlan() const;

    std::optional<Plan> m_plan{std::in_place};
};
