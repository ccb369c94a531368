#include "ListTables.h"

#include "DbfFileZbDataManager.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"
#include "ZbObjectData.h"

namespace {
constexpr const char* kNotDeleted = ".NOT. DELETED()";
}

StandardTags::StandardTags(const char* idField, const char* nameField, const char* sortField)
{
    const std::string id = std::string("STR(") + idField + ",10,0)";
    const std::string name = std::string("UPPER(") + nameField + ")";
    m_expressions = {id,
                     name,
                     "NEW_RECORD",
                     std::string("STR(") + sortField + ",10,0)",
                     "STR(SORT_CLASS,1,0) + " + id,
                     "STR(SORT_CLASS,1,0) + " + name};
    m_tags = {
        {"ID_TAG", m_expressions[0].c_str(), kNotDeleted, 20, 0, "ID                  "},
        {"NAME_TAG", m_expressions[1].c_str(), kNotDeleted, 20, 0, "NAME                "},
        {"NEW_REC_T", m_expressions[2].c_str(), kNotDeleted, 0, 0, "NEW RECORD          "},
        {"SORT_TAG", m_expressions[3].c_str(), kNotDeleted, 0, 0, "SORT                "},
        {"IDSORT_T", m_expressions[4].c_str(), kNotDeleted, 0, 0, "ID SORT             "},
        {"NAMESORT_T", m_expressions[5].c_str(), kNotDeleted, 0, 0, "NAME SORT           "},
        {"", "", "", 0, 0, ""},
    };
}

std::vector<int> listedIds(DbfFileZbDataManager* list, bool namedOnly)
{
    std::vector<int> ids;
    if (!list || !list->getNavigator()) return ids;
    RecordNavigatorDataManager* navigator = list->getNavigator();
    const int count = navigator->getListCount();
    const auto& entries = navigator->getEntries();
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        const ZbObjectDataIndexed& entry = entries[static_cast<std::size_t>(i)];
        if (entry.getId() > 0 && (!namedOnly || !trimmedBlanks(entry.getName()).empty()))
            ids.push_back(entry.getId());
    }
    return ids;
}

int appendWithBaseModule(DbfFileZbDataManager& list, ZbObjectData& object, DbfFileZbDataManager* others, bool planList)
{
    StudyLinks& links = studyLinks();
    // A study without a base module has none to assign.
    const int moduleId = links.assignManager(AssignKind::StructureModule) ? links.baseModuleId() : -1;
    const std::vector<int> otherIds = moduleId > 0 ? listedIds(others) : std::vector<int>();
    // A blank new record of a list window is no plan or year yet.
    if (otherIds.empty() || object.getId() == 0 || object.getNewRecord() != 0) return list.appendObject(object);

    // The id the record will have: that of the record holding its name, which the append writes
    // over; its own; else a new one.
    const std::string name = trimmedBlanks(object.getName());
    const int heldId = name.empty() ? -1 : list.findIdByName(name);
    bool drawn = false;
    if (heldId > 0) {
        object.setId(heldId);
    } else if (object.getId() < 0) {
        const int id = list.newId();
        if (id < 1) return failWith(kStatusFileError);
        object.setId(id);
        drawn = true;
    }
    const int id = object.getId();
    const std::vector<int> own{id};
    std::vector<std::pair<int, int>> made;
    const int assigned = planList ? links.assignModuleAtEvery(moduleId, own, otherIds, made)
                                  : links.assignModuleAtEvery(moduleId, otherIds, own, made);
    // The object's own record last.
    const int rc = assigned != 0 ? assigned : list.appendObject(object);
    if (rc == 0) return 0;
    const int takenBack = links.takeBackModuleAssignments(moduleId, made);
    // A refused append gives its id back itself; an id whose assignments stay is not handed out
    // again.
    if (drawn && assigned != 0 && takenBack == 0) list.releaseIds(1);
    return failWith(rc);
}
