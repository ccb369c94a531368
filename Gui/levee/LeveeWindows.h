#pragma once
// Registers the levee windows with the kit.

void registerLeveeWindows();
