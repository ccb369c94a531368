#pragma once
// What the list tables of plans, years, streams and categories share: the six standard
// tags built from a table's id, name and sort fields, and the ids of a list in its order.

#include "DbfFileManager.h"

#include <string>
#include <vector>

class DbfFileZbDataManager;

// ID_TAG, NAME_TAG (both unique), NEW_REC_T, SORT_TAG, IDSORT_T and NAMESORT_T over the
// given fields, with the filter ".NOT. DELETED()", closed by an empty entry.
class StandardTags {
public:
    StandardTags(const char* idField, const char* nameField, const char* sortField);
    StandardTags(const StandardTags&) = delete;
    StandardTags& operator=(const StandardTags&) = delete;

    int count() const { return static_cast<int>(m_tags.size()); }
    const DbfTagDefinition* data() const { return m_tags.data(); }

private:
    std::vector<std::string> m_expressions;
    std::vector<DbfTagDefinition> m_tags;
};

// The ids of the list's entries in its current order (ids above 0 only; with `namedOnly`, only
// those of entries that bear a name).
std::vector<int> listedIds(DbfFileZbDataManager* list, bool namedOnly = false);

class ZbObjectData;

// Appends a plan (planList true) or an analysis year to the study's own list, with the study's
// base structure module assigned at every year or plan of `others`, whole or not at all. The id
// is taken first, then the assignments are written for it, then the object's own record, the
// last write: a run killed in between leaves assignments at an id no plan or year has, which
// nothing lists. A refused assignment or record takes back the assignments made (and an id
// drawn) and answers the refusal's code. Without a base module, or with nothing in `others`, it
// is the plain append.
[[nodiscard]] int appendWithBaseModule(DbfFileZbDataManager& list, ZbObjectData& object, DbfFileZbDataManager* others,
                                       bool planList);
