#include "ResultReportFactories.h"

// The result reports join these tables as they are built; until then a number gives none.

std::unique_ptr<QueryObject> QueryObject::createReport(int /*number*/, const std::vector<std::string>& /*args*/)
{
    return nullptr;
}

std::unique_ptr<QueryObject> createEquivalentResultsReport(int /*number*/, const std::vector<std::string>& /*args*/)
{
    return nullptr;
}
