#pragma once
// The words of what a plan's, stream's or damage reach's delete that failed had done: the parts it
// removed whole, the one it removed in part ("some of its levees") and what the record keeps, as
// the list kept them (DeleteSteps). The clause follows what the delete may have marked out of date
// in the editors' boxes ("PlanNotDeleted", "ReachNotDeleted", "StreamNotDeleted").

#include <QString>

class DeleteSteps;

// `record` names the record in the sentence ("plan", "damage reach", "stream").
QString deleteStepsText(const DeleteSteps& steps, const QString& record);
