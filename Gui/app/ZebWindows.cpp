#include "ZebWindows.h"

#include "EconomicDataWindows.h"
#include "FileOps.h"

void registerZebWindows()
{
    registerStudyWindows();
    registerEconomicDataWindows();
}
