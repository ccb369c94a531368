#include "PlanList.h"

#include "HostServices.h"
#include "ListTables.h"
#include "YearList.h"
#include "StatusCodes.h"
#include "StudyLinks.h"

#include <span>

namespace {

const DbfFieldDefinition kFields[] = {
    {"ID_PLAN", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_PLAN", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_PLAN", 'C', 64, 0, 0, "DESC                ", 0},
    {"SN_PLAN", 'C', 32, 0, 0, "SHORT NAME          ", 0},
    {"ORDR_PLAN", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

const StandardTags kTags("ID_PLAN", "NM_PLAN", "ORDR_PLAN");

constexpr const char* kAskPlan =
    "One or more functions or levees are assigned to this plan.  They will also be deleted.  Continue?";

}  // namespace

PlanList::PlanList() : NamedListTable(kTableName, kFields, static_cast<int>(std::size(kFields)), kTags) {}

int PlanList::append(Plan& plan)
{
    if (studyLinks().planList() == this) {
        // The study's own list: the plan is stored with its module at every year, or not at all.
        if (const int rc = appendWithBaseModule(*this, plan, studyLinks().yearList(), true)) return failWith(rc);
        if (getRecordCount() == 1) return studyLinks().setWithoutPlanId(plan.getId());
        return 0;
    }
    // A list another run fills (a database update's): the record, then the assignments.
    if (const int rc = appendObject(plan)) return failWith(rc);
    if (getRecordCount() == 1)
        if (const int rc = studyLinks().setWithoutPlanId(plan.getId())) return rc;
    if (studyLinks().assignManager(AssignKind::StructureModule)) {
        // A study without a base module has none to assign.
        const int moduleId = studyLinks().baseModuleId();
        if (moduleId > 0)
            for (int yearId : listedIds(studyLinks().yearList()))
                if (const int rc = studyLinks().assignModuleByIds(moduleId, plan.getId(), yearId)) return rc;
    }
    return 0;
}

int PlanList::deleteCurrent() { return deleteAtRecord(currentRecordNo()); }

int PlanList::deleteAtRecord(int recordNo)
{
    if (positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    if (const int rc = readRecord()) return rc;
    const int planId = m_idField >= 0 ? getField(m_idField)->getInt() : -1;

    // The question's test order, then the removal order.
    const AssignKind tested[] = {AssignKind::Wsp, AssignKind::FreqFunc, AssignKind::RatingCurve, AssignKind::Levee,
                                 AssignKind::StructureModule, AssignKind::AggDamgFunc, AssignKind::EadResult};
    const AssignKind removal[] = {AssignKind::EadResult, AssignKind::AggDamgFunc, AssignKind::Wsp,
                                  AssignKind::FreqFunc, AssignKind::RatingCurve, AssignKind::Levee,
                                  AssignKind::StructureModule};
    const std::vector<AssignKind> holders = studyLinks().assignKindsHolding(tested, planId, "PLAN ID", {});
    const std::span<const AssignKind> order(removal);
    m_lastDelete.clear();
    m_lastDelete.addAssigned(order.first(1), holders);
    if (studyLinks().planHasEquivalentResults(planId)) m_lastDelete.add(DeletePart::EquivalentResults);
    m_lastDelete.addAssigned(order.subspan(1), holders);
    if (!holders.empty() && !showCaution(kAskPlan)) return failWith(kStatusReferenced);
    // The plan's equivalent results are marked before its first removal, so that a delete stopped
    // at any later step leaves none of them current over results it removed; they go with its
    // expected-annual-damage results.
    if (const int rc = studyLinks().markEquivalentResultsOfPlan(planId)) return failWith(rc);
    if (const int rc = studyLinks().removeAssignmentsFrom(order.first(1), holders, StudyList::Plan, planId, m_lastDelete))
        return rc;
    RemovalCount equivalents;
    const int equivalentsRc = studyLinks().deleteEquivalentResultsOfPlan(planId, &equivalents);
    if (m_lastDelete.afterRemoval(DeletePart::EquivalentResults, equivalentsRc, equivalents))
        return failWith(equivalentsRc);
    if (const int rc =
            studyLinks().removeAssignmentsFrom(order.subspan(1), holders, StudyList::Plan, planId, m_lastDelete))
        return rc;
    return deleteRecordAt(recordNo);
}

int PlanList::markWithoutPlan(int planId)
{
    // Record numbers first: rewriting a class changes the order being walked.
    std::vector<int> records;
    const int count = getNavigator()->getListCount();
    const auto& entries = getNavigator()->getEntries();
    const int limit = std::min(count, getRecordCount());
    for (int i = 0; i < limit && i < static_cast<int>(entries.size()); ++i)
        records.push_back(entries[static_cast<std::size_t>(i)].getRecordNo());
    // Every plan is marked; the first read or write that failed is passed on.
    FirstFailure noted;
    for (int recordNo : records) {
        Plan plan;
        if (const int rc = readAtRecord(recordNo, plan)) {
            noted(rc);
            continue;
        }
        if (plan.getId() == planId) {
            if (plan.getSortClass() != 0) {
                plan.setSortClass(0);
                noted(replaceObjectAt(recordNo, plan));
            }
        } else if (plan.getSortClass() < 1) {
            plan.setSortClass(1);
            noted(replaceObjectAt(recordNo, plan));
        }
    }
    return noted.code();
}
