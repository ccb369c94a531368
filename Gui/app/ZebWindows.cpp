#include "ZebWindows.h"

#include "FileOps.h"
#include "HydrologyWindows.h"

void registerZebWindows()
{
    registerStudyWindows();
    registerHydrologyWindows();
}
