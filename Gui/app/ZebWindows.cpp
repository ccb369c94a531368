#include "ZebWindows.h"

#include "CompAggregateStageDialog.h"
#include "ExpectDamageReportsDialog.h"
#include "FileOps.h"

void registerZebWindows()
{
    registerStudyWindows();
    registerEconomicsWindows();
    registerResultsWindows();
}
