#pragma once
// A structure module: a named group of structures, assigned to pairs of plan and analysis year
// so that the stage-damage computation of a plan and year takes the structures of its modules.
// Its reference count counts those assignments.

#include "ZbObjectDataLook.h"

class StructureModule : public ZbObjectDataLook {
public:
    StructureModule() = default;
    StructureModule(const StructureModule&) = default;
    StructureModule& operator=(const StructureModule&) = default;
    ~StructureModule() override = default;
};
