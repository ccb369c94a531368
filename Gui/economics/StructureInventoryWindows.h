#pragma once
// The structure inventory windows in the class registry: the editor with its form and table
// pages, the name window of a copied row, the filter window, the elevation, optional-data, notes
// and picture confirms, and the picture item.

void registerStructureInventoryWindows();
