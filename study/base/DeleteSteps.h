#pragma once
// What a delete of a plan, stream or damage reach sets out to remove with its record, in the order
// it removes them, and how far it came: the parts it removed whole, the one it stopped in with some
// of it removed, and the parts it keeps. The list keeps the steps of its last delete, so that a
// delete told failed says what it did.

#include "StudyLinks.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// What a record's delete removes with it: the assignments of each kind, the equivalent annual
// damage results (a plan's), the damage reaches and the structures (a stream's).
enum class DeletePart {
    EadResults,
    EquivalentResults,
    StageDamageFunctions,
    ProfileSets,
    FrequencyFunctions,
    StageDischargeFunctions,
    Levees,
    StructureModules,
    DamageReaches,
    Structures,
};

DeletePart deletePartOf(AssignKind kind);

// What one step of a delete found to remove (the records naming the deleted record) and how many of
// them went before the write that failed, if one did.
struct RemovalCount {
    int found = 0;
    int removed = 0;
};

class DeleteSteps {
public:
    // A new delete: nothing to remove yet.
    void clear();
    // The delete removes the part after those added before it.
    void add(DeletePart part);
    // The kinds of `order` among `holders`, in that order.
    void addAssigned(std::span<const AssignKind> order, const std::vector<AssignKind>& holders);
    // The part went whole, or some of it went before the step that failed (the parts before it
    // went whole).
    void removedWhole(DeletePart part);
    void removedInPart(DeletePart part);
    // The end of the step that removes the part, with its code and its count: whole when it
    // succeeded or removed all it found (a write after the last removal failed), in part when it
    // failed after removing some. Answers the code.
    int afterRemoval(DeletePart part, int rc, const RemovalCount& count);

    // Everything the delete sets out to remove, in its order.
    const std::vector<DeletePart>& parts() const { return m_parts; }
    std::vector<DeletePart> wholeParts() const;
    std::optional<DeletePart> partRemovedInPart() const;
    // What it keeps whole (the part it stopped in aside).
    std::vector<DeletePart> keptParts() const;

private:
    std::size_t indexOf(DeletePart part) const;

    std::vector<DeletePart> m_parts;
    // The first m_whole parts went whole, and some of the next when m_inPart.
    std::size_t m_whole = 0;
    bool m_inPart = false;
};
