/*
 * Records the progress of a delete as an ordered list of parts and a count of those gone from its
 * front. The caller clears it, adds the parts in the order of removal, then reports each step
 * through afterRemoval; the three part lists are cut from the same vector at that count.
 */
#include "DeleteSteps.h"

#include <algorithm>

DeletePart deletePartOf(AssignKind kind)
{
    switch (kind) {
    case AssignKind::StructureModule: return DeletePart::StructureModules;
    case AssignKind::Wsp: return DeletePart::ProfileSets;
    case AssignKind::FreqFunc: return DeletePart::FrequencyFunctions;
    case AssignKind::RatingCurve: return DeletePart::StageDischargeFunctions;
    case AssignKind::Levee: return DeletePart::Levees;
    case AssignKind::AggDamgFunc: return DeletePart::StageDamageFunctions;
    case AssignKind::EadResult: return DeletePart::EadResults;
    }
    return DeletePart::EadResults;
}

void DeleteSteps::clear()
{
    m_parts.clear();
    m_whole = 0;
    m_inPart = false;
}

void DeleteSteps::add(DeletePart part) { m_parts.push_back(part); }

void DeleteSteps::addAssigned(std::span<const AssignKind> order, const std::vector<AssignKind>& holders)
{
    for (AssignKind kind : order)
        if (std::find(holders.begin(), holders.end(), kind) != holders.end()) add(deletePartOf(kind));
}

// Gives the size of the list for a part that was not added, which the callers take as nothing to
// record.
std::size_t DeleteSteps::indexOf(DeletePart part) const
{
    return static_cast<std::size_t>(std::find(m_parts.begin(), m_parts.end(), part) - m_parts.begin());
}

void DeleteSteps::removedWhole(DeletePart part)
{
    const std::size_t at = indexOf(part);
    if (at == m_parts.size()) return;
    // The larger value keeps a late report of an earlier part from moving the count back.
    m_whole = std::max(m_whole, at + 1);
    m_inPart = false;
}

void DeleteSteps::removedInPart(DeletePart part)
{
    const std::size_t at = indexOf(part);
    if (at == m_parts.size()) return;
    m_whole = at;
    m_inPart = true;
}

int DeleteSteps::afterRemoval(DeletePart part, int rc, const RemovalCount& count)
{
    // With a failing code, 5 removed of 5 found counts as whole, 3 of 5 as in part, and 0 of 5
    // leaves the record as it was.
    if (rc == 0 || count.removed >= count.found) removedWhole(part);
    else if (count.removed > 0) removedInPart(part);
    return rc;
}

std::vector<DeletePart> DeleteSteps::wholeParts() const
{
    return {m_parts.begin(), m_parts.begin() + static_cast<std::ptrdiff_t>(m_whole)};
}

std::optional<DeletePart> DeleteSteps::partRemovedInPart() const
{
    if (!m_inPart) return std::nullopt;
    return m_parts[m_whole];
}

std::vector<DeletePart> DeleteSteps::keptParts() const
{
    // Of three parts with the second removed in part, m_whole is 1, so the kept parts start at
    // index 2.
    const std::size_t from = m_whole + (m_inPart ? 1 : 0);
    return {m_parts.begin() + static_cast<std::ptrdiff_t>(from), m_parts.end()};
}
