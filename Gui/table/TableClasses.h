#pragma once
// The table classes in the kit's class registry, so that the kit knows them by name (kind tests,
// binding by tag). The program registers them at start-up with its other classes.
void registerTableClasses();
