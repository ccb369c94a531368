// The equivalent-annual-damage pass of the conversion of version 1.602 databases.

#include "UpdateStudyTo_1_7_00.h"

void UpdateStudyTo_1_7_00::updateEquivAnnualDamageFiles() {}
