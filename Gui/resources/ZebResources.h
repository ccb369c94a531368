#pragma once
// The resources of zebmain, compiled in under ":/zeb".

// Points the kit's resource facility at zebmain's resources.
void useZebResources();
