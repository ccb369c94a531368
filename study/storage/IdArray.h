#pragma once
// Old ids and the new ids they become, by position, for id renumbering.

#include <vector>

class FileOutStream;

class IdArray {
public:
    IdArray() = default;

    // n entries, every one -1; n above the capacity or below 1 starts afresh with capacity n,
    // otherwise the array is emptied.
    void allocate(int n);
    // Grows by whole steps until the capacity exceeds the index; entries survive.
    void ensureCapacity(int index, int step);
    // Stores the id at the index (growing by 100), raises the used count and the largest id.
    void setOldId(int index, int id);
    void setNewId(int index, int value);
    void setLargestOldId(int id) { m_largestOldId = id; }

    int getOldId(int index) const;
    int getNewId(int index) const;
    int getUsedCount() const { return m_used; }
    int getCapacity() const { return static_cast<int>(m_oldIds.size()); }
    int getLargestOldId() const { return m_largestOldId; }

    // Where the growth lines go ("Need to reallocate, ..."); none by default.
    void setLog(FileOutStream* log) { m_log = log; }

private:
    int m_used = 0;
    std::vector<int> m_oldIds;
    std::vector<int> m_newIds;
    int m_largestOldId = -1;
    FileOutStream* m_log = nullptr;
};
