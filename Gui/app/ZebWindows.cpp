#include "ZebWindows.h"

#include "CompAggregateStageDialog.h"
#include "ExpectDamageReportsDialog.h"
#include "FileOps.h"
#include "HydrologyWindows.h"

void registerZebWindows()
{
    registerStudyWindows();
    registerHydrologyWindows();
    registerEconomicsWindows();
    registerResultsWindows();
}
