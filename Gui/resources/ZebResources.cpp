/*
 * Tells the kit where its resources lie, before the program runs.
 */
#include "ZebResources.h"

#include "Resources.h"

void useZebResources() { kit::setResourceRoot(":/zeb"); }
