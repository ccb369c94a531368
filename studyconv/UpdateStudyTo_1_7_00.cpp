#include "UpdateStudyTo_1_7_00.h"

#include "IdListFamily.h"
#include "Study.h"

UpdateStudyTo_1_7_00::UpdateStudyTo_1_7_00(Study& study) : m_study(study) {}

UpdateStudyTo_1_7_00::~UpdateStudyTo_1_7_00() = default;

UpdateStudyTo_1_7_00::IdListTable& UpdateStudyTo_1_7_00::buildIdLists()
{
    m_idLists[kPlan] = std::make_unique<IdList>();
    m_idLists[kYear] = std::make_unique<IdListYear>();
    m_idLists[kStream] = std::make_unique<IdList>();
    m_idLists[kReach] = std::make_unique<IdListReach>(this);
    m_idLists[kCategory] = std::make_unique<IdListCat>();
    m_idLists[kOccType] = std::make_unique<IdListOcctype>(this);
    m_idLists[kStructGroup] = std::make_unique<IdListStrucGroup>();
    m_idLists[kStructures] = std::make_unique<IdListStructures>();
    m_idLists[kWsp] = std::make_unique<IdListWsp>();
    m_idLists[kProbFunc] = std::make_unique<IdListProbFunc>();
    m_idLists[kRatingCurve] = std::make_unique<IdListRateCurve>();
    m_idLists[kLevee] = std::make_unique<IdListLevee>();
    m_idLists[kAgDamage] = std::make_unique<IdListAgDamg>();
    m_idLists[kEad] = std::make_unique<IdListEad>();
    m_idLists[kWspProb] = std::make_unique<IdListWspProb>();
    m_idLists[kStudy] = std::make_unique<IdListStudy>();
    m_idLists[kEconParm] = std::make_unique<IdListEconParm>();
    return m_idLists;
}

IdList* UpdateStudyTo_1_7_00::getIdList(int kind) const
{
    if (kind < 0 || kind >= kKinds)
        return nullptr;
    return m_idLists[static_cast<std::size_t>(kind)].get();
}

int UpdateStudyTo_1_7_00::translate(int kind, int oldId) const
{
    const IdList* list = getIdList(kind);
    return list != nullptr ? list->newIdOf(oldId) : -1;
}

int UpdateStudyTo_1_7_00::oldCategoryId(int newId) const
{
    const IdList* list = getIdList(kCategory);
    return list != nullptr ? list->oldIdOf(newId) : -1;
}
