#pragma once
// The structure inventory windows in the class registry: the editor with its form and table
// pages, the name window of a copied row, the filter window, the elevation, optional-data, notes
// and picture confirms, the picture item, and the direct depth-dollar table confirm, which no
// command opens.

void registerStructureInventoryWindows();
