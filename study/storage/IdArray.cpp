/*
 * Holds two parallel id lists that share one index, one capacity and one used count, with -1 in
 * slots not yet written. The setters grow both lists together before they write. The getters
 * answer -1 outside the capacity too.
 */
#include "IdArray.h"

#include "FileOutStream.h"

#include <string>

void IdArray::allocate(int n)
{
    const int capacity = getCapacity();
    // A smaller positive n doesn't shrink the lists: with 300 entries, allocate(50) keeps all 300
    // and refills them with -1.
    if (n > capacity || n < 1) {
        const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
        m_oldIds.assign(size, -1);
        m_newIds.assign(size, -1);
    } else {
        std::fill(m_oldIds.begin(), m_oldIds.end(), -1);
        std::fill(m_newIds.begin(), m_newIds.end(), -1);
    }
    m_used = 0;
}

void IdArray::ensureCapacity(int index, int step)
{
    int capacity = getCapacity();
    if (index < capacity)
        return;
    if (m_log != nullptr)
        m_log->writeLine("Need to reallocate, m_kNumId = " + std::to_string(capacity) +
                         "\tindex = " + std::to_string(index) +
                         "\tincAlloc = " + std::to_string(step));
    const int grow = step > 0 ? step : 100;
    // The cap on steps can end the loop with the capacity still short of a far index, which is why
    // the setters check it again.
    for (int steps = 0; capacity <= index && steps < 100000; ++steps)
        capacity += grow;
    m_oldIds.resize(static_cast<std::size_t>(capacity), -1);
    m_newIds.resize(static_cast<std::size_t>(capacity), -1);
}

void IdArray::setOldId(int index, int id)
{
    if (index < 0)
        return;
    // Passing index + 1 keeps a spare slot: index 98 grows an empty array to 100, index 99 to 200.
    ensureCapacity(index + 1, 100);
    if (index >= getCapacity())
        return;
    m_oldIds[static_cast<std::size_t>(index)] = id;
    if (m_used < index + 1)
        m_used = index + 1;
    if (id > m_largestOldId)
        m_largestOldId = id;
}

void IdArray::setNewId(int index, int value)
{
    if (index < 0)
        return;
    ensureCapacity(index + 1, 100);
    if (index >= getCapacity())
        return;
    m_newIds[static_cast<std::size_t>(index)] = value;
    if (m_used < index + 1)
        m_used = index + 1;
}

int IdArray::getOldId(int index) const
{
    return (index >= 0 && index < getCapacity()) ? m_oldIds[static_cast<std::size_t>(index)] : -1;
}

int IdArray::getNewId(int index) const
{
    return (index >= 0 && index < getCapacity()) ? m_newIds[static_cast<std::size_t>(index)] : -1;
}
