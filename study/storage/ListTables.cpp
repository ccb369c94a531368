#include "ListTables.h"

#include "DbfFileZbDataManager.h"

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

std::vector<int> listedIds(DbfFileZbDataManager* list)
{
    std::vector<int> ids;
    if (!list || !list->getNavigator()) return ids;
    RecordNavigatorDataManager* navigator = list->getNavigator();
    const int count = navigator->getListCount();
    const auto& entries = navigator->getEntries();
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        const int id = entries[static_cast<std::size_t>(i)].getId();
        if (id > 0) ids.push_back(id);
    }
    return ids;
}
