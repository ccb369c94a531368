#pragma once
// The factories of the result reports. QueryObject::createReport (declared with QueryObject)
// hands out the expected-annual-damage and project-performance reports by number; the
// equivalent-annual-damage reports come from createEquivalentResultsReport, the report factory
// of the study's equivalent-result storage. Each constructs the report of the number with
// the names it is given, runs it and hands out only a report whose run answered 0.

#include "QueryObject.h"

#include <memory>
#include <string>
#include <vector>

// 11 by plans, 12 by reaches of the plan args[0], 13 by categories and plans, 15 by categories
// and reaches of the plan args[0], 16 the data management summary; none for any other number.
std::unique_ptr<QueryObject> createEquivalentResultsReport(int number, const std::vector<std::string>& args);
