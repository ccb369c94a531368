#include "ZebWindows.h"

#include "FileOps.h"

void registerZebWindows() { registerStudyWindows(); }
