#pragma once
// Every entry of a study list in the list's current order, read up front, so that work done
// for one entry (stores, lookups in other lists) cannot move the walk.

#include <vector>

// List is a study list manager with goFirst, goNext and readCurrent(Object&); entries that
// cannot be read are left out.
template <class Object, class List>
std::vector<Object> readAllEntries(List& list)
{
    std::vector<Object> all;
    if (list.goFirst() != 0) return all;
    do {
        Object object;
        if (list.readCurrent(object) == 0) all.push_back(object);
    } while (list.goNext() == 0);
    return all;
}
