#pragma once
// The base of the confirms that edit the structure shown in the inventory editor's form: each is
// handed the editor's structure before it runs and writes into it, in memory only; the editor
// stores the structure.

#include "WindowBases.h"

class Structure;

class StructureConfirm : public Confirm {
public:
    void SetStructure(Structure* structure) { m_structure = structure; }

protected:
    Structure* m_structure = nullptr;
};
