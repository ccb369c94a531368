#include "StructureModule.h"
