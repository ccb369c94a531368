/*
 * Answers which column groups cover a column and on which levels, scanning the stored groups
 * afresh at each call, so an added group counts at once.
 */
#include "kColumnGroup.h"

#include <algorithm>

void kColumnGroup::Append(std::unique_ptr<kColumnGroupItem> item)
{
    if (!item) return;
    // The count before the call is the index just past the last group, so groups keep the order of
    // adding.
    SetCell(0, GetColumnCount(), std::move(item));
}

int kColumnGroup::GetMaxLevel() const
{
    int level = 0;
    ForEachRecord([&](int, int, const kColumnGroupItem& group) { level = std::max(level, group.Level); });
    return level;
}

int kColumnGroup::GetMaxLevelAt(int column) const
{
    int level = 0;
    ForEachRecord([&](int, int, const kColumnGroupItem& group) {
        // With level 1 over columns 0 to 3 and level 2 over 2 to 5, column 1 gives 1 and column 3
        // gives 2.
        if (group.Covers(column)) level = std::max(level, group.Level);
    });
    return level;
}

int kColumnGroup::HasGroupStarting(int start, int level) const
{
    int found = 0;
    ForEachRecord([&](int, int, const kColumnGroupItem& group) {
        if (group.Start == start && group.Level == level) found = 1;
    });
    return found;
}

int kColumnGroup::HasGroupAt(int column, int level) const { return FindGroup(column, level) ? 1 : 0; }

kColumnGroupItem* kColumnGroup::FindGroup(int column, int level) const
{
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (kColumnGroupItem* group = GetCell(r, c); group && group->Level == level && group->Covers(column))
                return group;
    return nullptr;
}
