#include "ZebWindows.h"

#include "CompAggregateStageDialog.h"
#include "EconomicDataWindows.h"
#include "ExpectDamageReportsDialog.h"
#include "FileOps.h"

void registerZebWindows()
{
    registerStudyWindows();
    registerEconomicsWindows();
    registerEconomicDataWindows();
    registerResultsWindows();
}
