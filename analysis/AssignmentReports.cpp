#include "AssignmentReports.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "PlanList.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "TextUtil.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "YearList.h"

#include <cstdio>

namespace {

constexpr int kName = 33;
constexpr int kYear = 4;
constexpr int kDescription = 64;

std::string nameOf(const ZbObjectData& object)
{
    return trimmedTrailingBlanks(object.getName().substr(0, QueryObject::kNameWidth));
}

std::string descriptionOf(const ZbObjectData& object) { return trimmedTrailingBlanks(object.getDescription()); }

// The marked name of a function: the mark (none when empty) and at most 32 characters of its name.
std::string markedName(const char* mark, const ZbObjectData& function) { return std::string(mark) + nameOf(function); }

// The reach list's position and stream filter, given back when the report is done with it.
class ReachListState {
public:
    explicit ReachListState(DamageReachList* reaches) : mp_reaches(reaches)
    {
        if (mp_reaches == nullptr) return;
        mp_reaches->savePosition();
        m_filter = mp_reaches->getStreamFilter();
        // No stream filter, and the caller's again afterwards: filters a list always takes.
        static_cast<void>(mp_reaches->setStreamFilter(-1));
    }
    ~ReachListState()
    {
        if (mp_reaches == nullptr) return;
        // The position saved above is taken back.
        static_cast<void>(mp_reaches->restorePosition());
        // No stream filter, and the caller's again afterwards: filters a list always takes.
        static_cast<void>(mp_reaches->setStreamFilter(m_filter));
    }
    ReachListState(const ReachListState&) = delete;
    ReachListState& operator=(const ReachListState&) = delete;

private:
    DamageReachList* mp_reaches;
    int m_filter = -1;
};

int reachTableCount(DamageReachList* reaches) { return reaches != nullptr ? reaches->refreshRecordCount() : 0; }

// A looked-up function's name and description into a column and the next of the row; "*****" in
// both when the lookup answered other than 0.
void setFunctionColumns(ReportColumns& columns, int column, int row, int status, const std::string& name,
                        const std::string& description)
{
    const bool missing = status != 0;
    columns.set(column, row, missing ? std::string_view(QueryObject::kMissingText) : std::string_view(name));
    columns.set(column + 1, row, missing ? std::string_view(QueryObject::kMissingText) : std::string_view(description));
}

}  // namespace

int QueryObject::walkPlansYearsReaches(ReportColumns& columns, const std::function<void(int& row)>& perReach)
{
    int row = 0;
    ReachListState keep(mp_reachList);
    // The table's own order, which it has.
    static_cast<void>(mp_reachList->setOrder(DamageReachList::kOrderStreamReach));
    for (m_planStatus = mp_planList->goFirst(); m_planStatus == 0 && row < m_rowCount;
         m_planStatus = mp_planList->goNext()) {
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(mp_planList->readCurrent(m_plan));
        m_planId = m_plan.getId();
        setPlanName(nameOf(m_plan));
        columns.set(0, row, m_planName);
        for (m_yearStatus = mp_yearList->goFirst(); m_yearStatus == 0 && row < m_rowCount;
             m_yearStatus = mp_yearList->goNext()) {
            // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
            // (DamagedFiles.h), which fails it.
            static_cast<void>(mp_yearList->readCurrent(m_year));
            m_yearId = m_year.getId();
            setYearText(trimmedTrailingBlanks(m_year.getYearText()));
            columns.set(1, row, m_yearText);
            for (m_reachStatus = mp_reachList->goFirst(); m_reachStatus == 0 && row < m_rowCount;
                 m_reachStatus = mp_reachList->goNext()) {
                // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
                // (DamagedFiles.h), which fails it.
                static_cast<void>(mp_reachList->readCurrent(m_reach));
                m_streamId = m_reach.getStreamId();
                m_reachId = m_reach.getId();
                setStreamName(trimmedTrailingBlanks(m_reach.getStreamName()));
                setReachName(nameOf(m_reach));
                columns.set(2, row, m_streamName);
                columns.set(3, row, m_reachName);
                perReach(row);
            }
        }
    }
    return row;
}

// ---- Structure modules ---------------------------------------------------------------------

ModuleAssignmentsReport::ModuleAssignmentsReport()
{
    m_columnCount = 4;
    bindStudyLists();
    StructureModuleAssignManager* modules = studyStructureModuleManager();
    int rows = 0;
    if (mp_planList != nullptr && mp_yearList != nullptr && modules != nullptr) {
        const int years = mp_yearList->getRecordCount();
        // The table's own order, which it has.
        static_cast<void>(mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));
        for (m_planStatus = mp_planList->goFirst(); m_planStatus == 0; m_planStatus = mp_planList->goNext()) {
            // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
            // (DamagedFiles.h), which fails it.
            static_cast<void>(mp_planList->readCurrent(m_plan));
            m_yearStatus = mp_yearList->goFirst();
            for (int k = 0; k < years && m_yearStatus == 0; ++k) {
                // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
                // (DamagedFiles.h), which fails it.
                static_cast<void>(mp_yearList->readCurrent(m_year));
                rows += modules->countModulesOf(m_plan.getId(), m_year.getId());
                m_yearStatus = mp_yearList->goNext();
            }
        }
    }
    m_rowCount = rows;
    m_columns.allocate(rows, {kName, kYear, kName, kDescription});
}

int ModuleAssignmentsReport::run()
{
    bindStudyLists();
    StructureModuleAssignManager* modules = studyStructureModuleManager();
    if (mp_planList == nullptr || mp_yearList == nullptr || modules == nullptr) return kStatusInputIncomplete;
    // The table's own order, which it has.
    static_cast<void>(mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));
    m_yearCount = mp_yearList->getRecordCount();
    // The table's own tag, which it has.
    static_cast<void>(modules->getModuleData()->selectTagByDescription("NAME SORT"));
    if (m_rowCount == 0) return kStatusInputIncomplete;

    int row = 0;
    StructureModule module;
    for (m_planStatus = mp_planList->goFirst(); m_planStatus == 0; m_planStatus = mp_planList->goNext()) {
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(mp_planList->readCurrent(m_plan));
        m_yearStatus = mp_yearList->goFirst();
        for (int k = 0; k < m_yearCount && m_yearStatus == 0; ++k) {
            // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
            // (DamagedFiles.h), which fails it.
            static_cast<void>(mp_yearList->readCurrent(m_year));
            int moduleId = -1;
            for (int rc = modules->firstModuleOf(moduleId, m_plan.getId(), m_year.getId());
                 rc == 0 && row < m_rowCount; rc = modules->nextModuleOf(moduleId, m_plan.getId(), m_year.getId())) {
                module = StructureModule();
                // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
                // (DamagedFiles.h), which fails it.
                static_cast<void>(modules->getModuleData()->readModuleById(moduleId, module));
                m_columns.set(0, row, nameOf(m_plan));
                m_columns.set(1, row, std::to_string(m_year.getYear()));
                m_columns.set(2, row, nameOf(module));
                m_columns.set(3, row, descriptionOf(module));
                ++row;
            }
            m_yearStatus = mp_yearList->goNext();
        }
    }
    // Rows counted but not found (the assignments changed since) are not shown.
    m_rowCount = row;
    m_currentRow = 0;
    m_currentItem = 0;
    return m_rowCount == 0 ? kStatusInputIncomplete : kStatusOk;
}

const char* ModuleAssignmentsReport::nextItem() { return onRow() ? m_columns.nextItem(m_currentItem, m_currentRow) : nullptr; }

// ---- Profile sets --------------------------------------------------------------------------

WSPAssignmentsReport::WSPAssignmentsReport()
{
    m_columnCount = 5;
    bindStudyLists();
    int rows = 0;
    if (mp_planList != nullptr && mp_yearList != nullptr && mp_streamList != nullptr)
        rows = mp_planList->getRecordCount() * mp_yearList->getRecordCount() * mp_streamList->getRecordCount();
    m_rowCount = rows;
    m_columns.allocate(rows, {kName, kYear, kName, kName, kDescription});
}

int WSPAssignmentsReport::run()
{
    if (m_rowCount == 0) return kStatusInputIncomplete;
    bindStudyLists();
    Study* study = getStudy();
    if (study == nullptr || mp_planList == nullptr || mp_yearList == nullptr || mp_streamList == nullptr)
        return kStatusInputIncomplete;
    WspAssignManager* sets = study->mp_theWspAssignedManager.get();
    // The table's own order, which it has.
    static_cast<void>(mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));
    static_cast<void>(mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));

    int row = 0;
    Wsp set;
    for (m_planStatus = mp_planList->goFirst(); m_planStatus == 0 && row < m_rowCount;
         m_planStatus = mp_planList->goNext()) {
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(mp_planList->readCurrent(m_plan));
        setPlanName(nameOf(m_plan));
        m_columns.set(0, row, m_planName);
        for (m_yearStatus = mp_yearList->goFirst(); m_yearStatus == 0 && row < m_rowCount;
             m_yearStatus = mp_yearList->goNext()) {
            // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
            // (DamagedFiles.h), which fails it.
            static_cast<void>(mp_yearList->readCurrent(m_year));
            setYearText(trimmedTrailingBlanks(m_year.getYearText()));
            m_columns.set(1, row, m_yearText);
            for (m_streamStatus = mp_streamList->goFirst(); m_streamStatus == 0 && row < m_rowCount;
                 m_streamStatus = mp_streamList->goNext()) {
                // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
                // (DamagedFiles.h), which fails it.
                static_cast<void>(mp_streamList->readCurrent(m_stream));
                setStreamName(nameOf(m_stream));
                m_columns.set(2, row, m_streamName);
                set = Wsp();
                m_lastStatus = sets != nullptr ? sets->readAssignedByNames(set, m_planName, m_yearText, m_streamName, "", "")
                                               : kStatusNotFound;
                if (m_lastStatus != 0) {
                    m_columns.set(3, row, kMissingText);
                    m_columns.set(4, row, kMissingText);
                } else {
                    m_columns.set(3, row, markedName(set.validate() != 0 ? "*" : "", set));
                    m_columns.set(4, row, descriptionOf(set));
                }
                ++row;
            }
        }
    }
    m_rowCount = row;
    m_currentRow = 0;
    m_currentItem = 0;
    return m_rowCount == 0 ? kStatusInputIncomplete : kStatusOk;
}

const char* WSPAssignmentsReport::nextItem() { return onRow() ? m_columns.nextItem(m_currentItem, m_currentRow) : nullptr; }

// ---- Functions of a reach ------------------------------------------------------------------

PYSRAssignmentsReport::PYSRAssignmentsReport()
{
    m_columnCount = 6;
    bindStudyLists();
    int rows = 0;
    if (mp_planList != nullptr && mp_yearList != nullptr)
        rows = mp_planList->getRecordCount() * mp_yearList->getRecordCount() * reachTableCount(mp_reachList);
    m_rowCount = rows;
    m_columns.allocate(rows, {kName, kYear, kName, kName, kName, kDescription});
}

int PYSRAssignmentsReport::run()
{
    if (m_rowCount == 0) return kStatusInputIncomplete;
    bindStudyLists();
    clearStatus();
    if (mp_planList == nullptr || mp_yearList == nullptr || mp_reachList == nullptr) return kStatusInputIncomplete;
    // The table's own order, which it has.
    static_cast<void>(mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));
    static_cast<void>(mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));
    std::string name;
    std::string description;
    const int filled = walkPlansYearsReaches(m_columns, [&](int& row) {
        name.clear();
        description.clear();
        m_lastStatus = describeAssignment(m_planId, m_yearId, m_streamId, m_reachId, name, description);
        lastStatusCode = m_lastStatus;
        setFunctionColumns(m_columns, 4, row, m_lastStatus, name, description);
        ++row;
    });
    m_rowCount = filled;
    m_currentRow = 0;
    m_currentItem = 0;
    return m_rowCount == 0 ? kStatusInputIncomplete : kStatusOk;
}

const char* PYSRAssignmentsReport::nextItem() { return onRow() ? m_columns.nextItem(m_currentItem, m_currentRow) : nullptr; }

namespace {

// Reads the function assigned at the reach key through the study's manager of its kind; the
// lookup's code becomes the program's last status code.
template <class Function, class Manager>
int describeReachFunction(Manager* manager, int planId, int yearId, int streamId, int reachId, std::string& name,
                          std::string& description)
{
    if (manager == nullptr) return failWith(kStatusNotFound);
    Function function;
    const int rc = manager->readAssignedByIds(function, planId, yearId, streamId, reachId, -1);
    lastStatusCode = rc;
    if (rc != 0) return rc;
    name = markedName(function.validate() != 0 ? "*" : "", function);
    description = descriptionOf(function);
    return 0;
}

}  // namespace

int FrequencyFunctionAssignmentsReport::describeAssignment(int planId, int yearId, int streamId, int reachId,
                                                           std::string& name, std::string& description)
{
    Study* study = getStudy();
    return describeReachFunction<FrequencyFunction>(study ? study->mp_theFreqFuncAssignedManager.get() : nullptr,
                                                    planId, yearId, streamId, reachId, name, description);
}

int RatingCurveAssignmentsReport::describeAssignment(int planId, int yearId, int streamId, int reachId,
                                                     std::string& name, std::string& description)
{
    Study* study = getStudy();
    return describeReachFunction<RatingCurve>(study ? study->mp_theRatingCurveAssignedManager.get() : nullptr, planId,
                                              yearId, streamId, reachId, name, description);
}

int LeveeAssignmentsReport::describeAssignment(int planId, int yearId, int streamId, int reachId, std::string& name,
                                               std::string& description)
{
    Study* study = getStudy();
    return describeReachFunction<Levee>(study ? study->mp_theLeveeAssignedManager.get() : nullptr, planId, yearId,
                                        streamId, reachId, name, description);
}

// ---- Stage-damage functions of a reach and category ----------------------------------------

PYSRCAssignmentsReport::PYSRCAssignmentsReport()
{
    m_columnCount = 7;
    bindStudyLists();
    int rows = 0;
    if (mp_planList != nullptr && mp_yearList != nullptr && mp_categoryList != nullptr)
        rows = mp_planList->getRecordCount() * mp_yearList->getRecordCount() * reachTableCount(mp_reachList) *
               mp_categoryList->getRecordCount();
    m_rowCount = rows;
    m_columns.allocate(rows, {kName, kYear, kName, kName, kName, kName, kDescription});
}

int PYSRCAssignmentsReport::run()
{
    if (m_rowCount == 0) return kStatusInputIncomplete;
    bindStudyLists();
    clearStatus();
    if (mp_planList == nullptr || mp_yearList == nullptr || mp_reachList == nullptr || mp_categoryList == nullptr)
        return kStatusInputIncomplete;
    // The table's own order, which it has.
    static_cast<void>(mp_planList->setOrder(DbfFileZbDataManager::kOrderNameSort));
    static_cast<void>(mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));
    static_cast<void>(mp_categoryList->setOrder(DbfFileZbDataManager::kOrderNameSort));
    std::string name;
    std::string description;
    const int filled = walkPlansYearsReaches(m_columns, [&](int& row) {
        for (m_categoryStatus = mp_categoryList->goFirst(); m_categoryStatus == 0 && row < m_rowCount;
             m_categoryStatus = mp_categoryList->goNext()) {
            // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
            // (DamagedFiles.h), which fails it.
            static_cast<void>(mp_categoryList->readCurrent(m_category));
            m_columns.set(4, row, nameOf(m_category));
            name.clear();
            description.clear();
            m_lastStatus =
                describeAssignment(m_planId, m_yearId, m_streamId, m_reachId, m_category.getId(), name, description);
            lastStatusCode = m_lastStatus;
            setFunctionColumns(m_columns, 5, row, m_lastStatus, name, description);
            ++row;
        }
    });
    m_rowCount = filled;
    m_currentRow = 0;
    m_currentItem = 0;
    return m_rowCount == 0 ? kStatusInputIncomplete : kStatusOk;
}

const char* PYSRCAssignmentsReport::nextItem() { return onRow() ? m_columns.nextItem(m_currentItem, m_currentRow) : nullptr; }

int AggregateDamageFunctionAssignmentsReport::describeAssignment(int planId, int yearId, int streamId, int reachId,
                                                                 int categoryId, std::string& name,
                                                                 std::string& description)
{
    Study* study = getStudy();
    AggDamgFuncAssignManager* manager = study != nullptr ? study->mp_theAggDamageAssignedManager.get() : nullptr;
    if (manager == nullptr) return kStatusNotFound;
    AggregateDamageFunction function;
    const int rc = manager->readAssignedByIds(function, planId, yearId, streamId, reachId, categoryId);
    if (rc != 0) return rc;
    const int check = function.validate();
    const char* mark = "";
    if (check == kStatusRecalculationRequired) {
        mark = "+";
    } else if (check != 0) {
        mark = "*";
        lastStatusCode = check;
    }
    name = markedName(mark, function);
    description = descriptionOf(function);
    return 0;
}
