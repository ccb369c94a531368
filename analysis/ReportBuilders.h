#pragma once
// The report builders of the study's managers: through createReport (manager, kind, args) the
// windows obtain the reports about one kind of object. Kind 1 is the assignment report, kind 3
// a drop-down list of the functions assigned on a stream (and reach, and category), kind 20 the
// list of every record of the table. A builder runs the report it makes and hands out only a
// report whose run answered 0; any other kind, or a report with nothing to show, gives none.
//
// A drop-down's query is built from ids and field names only: the names in the arguments are
// turned into ids through the study's lists first, so no name a user typed ever becomes part
// of a query. A name that names nothing gives the id -1, which no assignment carries.

#include "QueryObject.h"

#include <memory>
#include <string>

class WspAssignManager;
class FreqFuncAssignManager;
class RatingCurveAssignManager;
class LeveeAssignManager;
class AggDamgFuncAssignManager;
class StructureModuleAssignManager;
class DamageReachList;

enum ReportKind : int { kAssignmentReport = 1, kDropdownReport = 3, kListReport = 20 };

// What a drop-down asks for: the stream, for levees and stage-damage functions the reach of that
// stream, for stage-damage functions the damage category, and for profile sets the data type
// (0 stage, 1 discharge). Kinds 1 and 20 read nothing of it.
struct ReportArgs {
    std::string streamName;
    std::string reachName;
    std::string categoryName;
    int dataType = 0;
};

std::unique_ptr<QueryObject> createReport(WspAssignManager& manager, int kind, const ReportArgs& args = {});
std::unique_ptr<QueryObject> createReport(FreqFuncAssignManager& manager, int kind, const ReportArgs& args = {});
std::unique_ptr<QueryObject> createReport(RatingCurveAssignManager& manager, int kind, const ReportArgs& args = {});
std::unique_ptr<QueryObject> createReport(LeveeAssignManager& manager, int kind, const ReportArgs& args = {});
std::unique_ptr<QueryObject> createReport(AggDamgFuncAssignManager& manager, int kind, const ReportArgs& args = {});
// Kind 1 only.
std::unique_ptr<QueryObject> createReport(StructureModuleAssignManager& manager, int kind, const ReportArgs& args = {});
// Kind 20 only, and only when the reach table has records.
std::unique_ptr<QueryObject> createReport(DamageReachList& reaches, int kind, const ReportArgs& args = {});
