/*
 * Keeps the five component tables inside the object and applies clearing and checking to them in
 * index order. Tables are reached either in place by pointer or by copy, and both ways test the
 * index first.
 */
#include "DamageFunctionBase.h"

#include "HostServices.h"
#include "StatusCodes.h"

namespace {
constexpr const char* kBadComponent = "Your program has referenced a damage component that does not exist.";
}

void DamageFunctionBase::clear()
{
    ZbObjectDataLook::clear();
    for (UncertainPairedData& table : m_components) table.clear();
}

int DamageFunctionBase::validate()
{
    // The object's own check goes first, so a table's code is returned only for an object that
    // passed it.
    if (const int rc = ZbObjectData::validate()) return rc;
    for (const UncertainPairedData& table : m_components)
        if (const int rc = table.checkTable()) return failWith(rc);
    return 0;
}

int DamageFunctionBase::checkSpreads() const
{
    // Stops at the first table whose spreads fail; later tables are then not looked at.
    for (const UncertainPairedData& table : m_components)
        if (const int rc = table.checkSpreads()) return rc;
    return 0;
}

UncertainPairedData* DamageFunctionBase::getComponentTable(int index)
{
    // Changes made through this pointer alter the function itself, whereas copyComponentTable
    // hands out a table the caller can edit apart. A bad index gives null without a notice.
    return validComponent(index) ? &m_components[static_cast<std::size_t>(index)] : nullptr;
}

const UncertainPairedData* DamageFunctionBase::getComponentTable(int index) const
{
    return validComponent(index) ? &m_components[static_cast<std::size_t>(index)] : nullptr;
}

int DamageFunctionBase::copyComponentTable(int index, UncertainPairedData& table) const
{
    if (!validComponent(index)) {
        showNotice(kBadComponent);
        return failWith(kStatusInvalidArgument);
    }
    table = m_components[static_cast<std::size_t>(index)];
    return 0;
}

int DamageFunctionBase::setComponentTable(int index, const UncertainPairedData& table)
{
    if (!validComponent(index)) {
        showNotice(kBadComponent);
        return failWith(kStatusInvalidArgument);
    }
    m_components[static_cast<std::size_t>(index)] = table;
    return 0;
}
