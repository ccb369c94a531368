#include "WithoutTargetStage.h"

#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "LookupKey.h"
#include "ResultCurrency.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"

namespace {

// The reads below go through managers that keep the code of a failed read as the last status code;
// a question asked of the study leaves it as it was.
class KeptStatus {
public:
    KeptStatus() : m_kept(lastStatusCode) {}
    ~KeptStatus() { lastStatusCode = m_kept; }
    KeptStatus(const KeptStatus&) = delete;
    KeptStatus& operator=(const KeptStatus&) = delete;

private:
    int m_kept;
};

} // namespace

WithoutTargetStage::WithoutTargetStage(Study* study) : mp_study(study), m_currency(study)
{
    if (!mp_study || !mp_study->mp_studyParameters) return;
    KeptStatus kept;
    m_withoutId = mp_study->mp_studyParameters->getWithoutPlanId();
    m_withoutName = trimmedTrailingBlanks(mp_study->mp_studyParameters->getWithoutPlanName());
    if (m_withoutName.empty()) m_withoutId = -1;
}

bool WithoutTargetStage::takesStageFromWithout(int planId, int yearId, int streamId, int reachId)
{
    if (m_withoutId < 1 || planId < 1 || yearId < 1 || streamId < 1 || reachId < 1) return false;
    if (planId == m_withoutId) return false;
    LeveeAssignManager* levees = mp_study->mp_theLeveeAssignedManager.get();
    if (!levees) return true;
    KeptStatus kept;
    Levee levee;
    return levees->readAssignedByIds(levee, planId, yearId, streamId, reachId, -1) != 0;
}

int WithoutTargetStage::readCurrentWithout(EADResult& result, std::string_view year, std::string_view stream,
                                           std::string_view reach)
{
    EadResultAssignManager* results = mp_study ? mp_study->mp_theEadResultsAssignedManager.get() : nullptr;
    if (!results) return kStatusIntegrity;
    // No Without plan: no result of it to find (the lookup would take an empty name for any plan).
    if (m_withoutId < 1) return kStatusNotFound;
    if (const int rc = results->getResultByNames(result, m_withoutName, year, stream, reach, "")) return rc;
    // A result that is not current gives no target stage: its stage may be one the Without plan no
    // longer has.
    return m_currency.isCurrent(result) ? 0 : kStatusNotFound;
}

bool WithoutTargetStage::measuredAgainstStaleWithout(std::string_view plan, std::string_view year,
                                                     std::string_view stream, std::string_view reach)
{
    if (m_withoutId < 1) return false;
    KeptStatus kept;
    LookupKey key;
    key.setNames(plan, year, stream, reach, "");
    if (!takesStageFromWithout(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId())) return false;
    const auto at = std::make_tuple(std::string(year), std::string(stream), std::string(reach));
    auto known = m_withoutCurrent.find(at);
    if (known == m_withoutCurrent.end()) {
        EADResult without;
        known = m_withoutCurrent.emplace(at, readCurrentWithout(without, year, stream, reach) == 0).first;
    }
    return !known->second;
}
