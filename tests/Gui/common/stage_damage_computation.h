#pragma once
// Economics > Compute Stage-Damage Functions over every plan and year of the open study.

#include "CompAggregateStageDialog.h"

#include <QPlainTextEdit>
#include <QString>

namespace testsupport {

// Every plan and year of the window selected and computed: the text of its status window (empty
// when none opened).
inline QString computeEveryPlanAndYear(CompAggregateStageDialog& stage)
{
    stage.IssueCommand("SelectAllCmd");
    stage.IssueCommand("ComputeCmd");
    AggDamStatusDialog* status = CompAggregateStageDialog::StatusWindow();
    return status ? status->FindItem<QPlainTextEdit>("Text")->toPlainText() : QString();
}

}  // namespace testsupport
