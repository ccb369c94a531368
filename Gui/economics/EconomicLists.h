#pragma once
// The entries of a study list as the economic windows offer them in their selection lists.

#include "Comboboxes.h"

#include <vector>

class DbfFileZbDataManager;

// The names (with their ids and descriptions) of the list's records in the order, blank new
// records left out; the list's position is kept.
std::vector<ComboboxValue> namesInOrder(DbfFileZbDataManager* list, int order);
