#pragma once
// The occupancy type a structure of the structure inventory import takes from its "SD" record, one
// rule for both readings of the file.
//
// The second reading gives the structure the first code combination of the record's three codes,
// passing over a direct-dollar one of another name: for a direct-dollar structure (one of its codes
// is that of a direct-dollar function) the name is the record's own (columns 9-16), for any other
// the structure's. A direct-dollar structure takes no combination that is not direct-dollar; a
// structure that finds no combination is not stored, never with the type of the structure before
// it.
//
// The first reading readies the combinations for that lookup and changes none that the second
// reading would refuse the structure for. A direct-dollar structure: the combination the lookup
// gives it, when it bears the record's name, takes the record's category and becomes
// direct-dollar; where the lookup gives none and no combination bears the name, one of the name,
// the codes and the category is added, direct-dollar. In any other case (the lookup gives a
// combination of another name, or the name is borne by a combination of other codes) nothing is
// changed or added: the types the study or the file had stay as they were, and the second reading
// refuses the structure. Any other structure: the first combination of its codes, whatever its
// name, takes the category and is not direct-dollar; where there is none, one named after the codes
// ("S1 _C1 _O1") is added.

#include "ImportTables.h"

#include <string>

// What an "SD" record gives the rule.
struct StructureTypeData {
    std::string structureName;  // the structure's name (its "SL" record's): the second reading's
    std::string dataName;       // the record's own name (columns 9-16)
    std::string category;
    std::string codes[ImportNameRecord::kCodeCount];
    bool direct = false;
};

// What the first reading does with the combinations for a record.
struct StructureTypeStep {
    enum class Kind {
        AsItIs,     // the combination found keeps what it has
        Changed,    // the combination found takes the record's category and direct-dollar switch
        Added,      // a new combination (id -1)
        LeftAlone,  // nothing changes: the second reading refuses the structure
    };
    Kind kind = Kind::LeftAlone;
    int index = -1;           // AsItIs, Changed: the combination's index in the table
    ImportNameRecord record;  // AsItIs, Changed, Added: the combination as the step leaves it
};

// The step of the record on the table as it stands; the table's records are not changed (the
// caller replaces the one at the index, or appends the new one).
StructureTypeStep structureTypeStep(ImportNameTable& names, const StructureTypeData& data);

// The combination the second reading gives the structure of the record.
enum class StructureTypeFound {
    Found,
    NoDirectType,  // direct-dollar: no combination of its codes bears the record's name
    NotDirect,     // direct-dollar: its codes give a combination that is not direct-dollar
    OnlyDirect,    // not direct-dollar: only direct-dollar combinations of other names stand for its codes
};
// Found and NotDirect: that combination copied out; OnlyDirect: the first combination of the codes
// (cleared when there is none).
StructureTypeFound structureTypeOf(ImportNameTable& names, const StructureTypeData& data, ImportNameRecord& found);
