#pragma once
// Column groups: adjacent columns under a common heading, in levels (level 1 just above the
// column titles, higher levels above it). A group is a header record with its first and last
// column and its level; a table keeps its groups in one list, in the order they were added.

#include "TableAttributes.h"
#include "TableList.h"

class kColumnGroupItem : public ktableHeaderAttributes {
public:
    kColumnGroupItem(int start, int end, int level) : Start(start), End(end), Level(level) {}
    kColumnGroupItem(const kColumnGroupItem& other) = default;

    // A group covers column c when Start <= c <= End.
    bool Covers(int column) const { return Start <= column && column <= End; }

    int Start;
    int End;  // inclusive
    int Level;
};

// The groups are kept in row 0, one per column of the list.
class kColumnGroup : public TableList<kColumnGroupItem> {
public:
    kColumnGroup() = default;
    kColumnGroup(const kColumnGroup& other) = default;

    // Stores the group after the last one; the list owns it.
    void Append(std::unique_ptr<kColumnGroupItem> item);
    int GetCount() const { return GetColumnCount(); }
    kColumnGroupItem* GetItem(int index) const { return GetCell(0, index); }

    // The largest Level of all groups; 0 when there is none.
    int GetMaxLevel() const;
    // The largest Level among the groups that cover the column; 0 when none does.
    int GetMaxLevelAt(int column) const;
    int HasGroupStarting(int start, int level) const;
    int HasGroupAt(int column, int level) const;
    // The first group of the level that covers the column, or none.
    kColumnGroupItem* FindGroup(int column, int level) const;
};
