/*
 * Gathers the window registrations of the program's parts behind one call, so that start-up code
 * needs to know a single function.
 */
#include "ZebWindows.h"

#include "CompAggregateStageDialog.h"
#include "EconomicDataWindows.h"
#include "ExpectDamageReportsDialog.h"
#include "FileOps.h"
#include "HydrologyWindows.h"
#include "LeveeWindows.h"
#include "StructureInventoryWindows.h"

void registerZebWindows()
{
    registerStudyWindows();
    registerHydrologyWindows();
    registerLeveeWindows();
    registerEconomicsWindows();
    registerEconomicDataWindows();
    registerResultsWindows();
    registerStructureInventoryWindows();
}
