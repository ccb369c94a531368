#include "ReportBuilders.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "AssignmentReports.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "ListQuery.h"
#include "ListReports.h"
#include "LookupKey.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StreamList.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "TextUtil.h"
#include "UncertainPairedData.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "NumberConversion.h"

#include <cstdio>
#include <functional>

namespace {

// Every builder ends the same way: a report whose run answers 0 is handed out, any other none.
std::unique_ptr<QueryObject> handOut(std::unique_ptr<QueryObject> report)
{
    if (report == nullptr || report->run() != 0) return nullptr;
    return report;
}

template <class Report>
std::unique_ptr<QueryObject> assignmentReport()
{
    return handOut(std::make_unique<Report>());
}

StreamList* studyStreams()
{
    Study* study = getStudy();
    return study != nullptr ? study->mp_streamList.get() : nullptr;
}

DamageReachList* studyReaches()
{
    Study* study = getStudy();
    return study != nullptr ? study->mp_damageReachList.get() : nullptr;
}

DamageCategoryList* studyCategories()
{
    Study* study = getStudy();
    return study != nullptr ? study->mp_damageCategoryList.get() : nullptr;
}

// The name of an id in a list, blank-padded to 32 characters; 32 blanks when the list does
// not hold the id.
std::string nameById(DbfFileZbDataManager* list, int id)
{
    std::string name(ZbObjectData::kNameWidth, ' ');
    // An id without a record leaves the name blank.
    if (list != nullptr) static_cast<void>(list->findNameById(id, name));
    return name;
}

std::string nameOf(const ZbObjectData& object)
{
    return trimmedTrailingBlanks(object.getName().substr(0, ZbObjectData::kNameWidth));
}

// The name of the table's field of that description as the table defines it; empty when none.
std::string fieldName(DbfFileManager& table, const char* description)
{
    const int index = table.findFieldByDescription(description);
    if (index < 0) return {};
    const DbfFieldValue* field = table.getField(index);
    return field != nullptr ? field->getName() : std::string();
}

// The ids of the lookup key that first assigns the function; false when none does.
bool firstAssignmentKey(DbfFileZbLookupManager* lookup, int functionId, LookupKey& key)
{
    if (lookup == nullptr || lookup->findFirstByFunctionId(functionId) < 0) return false;
    lookup->readKeyFromTable(key);
    return true;
}

// The reach list's stream filter lifted (and, when asked, its position saved) while a list is
// filled, both given back afterwards.
class ReachFilterLifted {
public:
    ReachFilterLifted(DamageReachList* reaches, bool savePosition) : mp_reaches(reaches), m_savePosition(savePosition)
    {
        if (mp_reaches == nullptr) return;
        if (m_savePosition) mp_reaches->savePosition();
        m_filter = mp_reaches->getStreamFilter();
        // No stream filter, and the caller's again afterwards: filters a list always takes.
        static_cast<void>(mp_reaches->setStreamFilter(-1));
    }
    ~ReachFilterLifted()
    {
        if (mp_reaches == nullptr) return;
        // No stream filter, and the caller's again afterwards: filters a list always takes.
        static_cast<void>(mp_reaches->setStreamFilter(m_filter));
        // The position saved above is taken back.
        if (m_savePosition) static_cast<void>(mp_reaches->restorePosition());
    }
    ReachFilterLifted(const ReachFilterLifted&) = delete;
    ReachFilterLifted& operator=(const ReachFilterLifted&) = delete;

private:
    DamageReachList* mp_reaches;
    bool m_savePosition;
    int m_filter = -1;
};

// Walks the data table from its first record in its current order, calling fill with each row
// number until the table ends or the list is full; the rows filled.
int walkDataTable(DbfFileManager& data, int rows, const std::function<void(int)>& fill)
{
    DATA4* table = data.getTable();
    if (table == nullptr || rows < 1) return 0;
    int row = 0;
    for (int rc = d4top(table); rc == 0 && row < rows; rc = d4skip(table, 1)) {
        if (d4eof(table)) break;
        if (d4deleted(table)) continue;
        fill(row);
        ++row;
    }
    return row;
}

// Walks the data table as walkDataTable does with the reach list's stream filter lifted for the
// walk (and, when asked, its position saved); the rows filled.
int walkWithReachesLifted(DbfFileManager& data, int rows, DamageReachList* reaches, bool savePosition,
                          const std::function<void(int)>& fill)
{
    ReachFilterLifted lifted(reaches, savePosition);
    return walkDataTable(data, rows, fill);
}

// The report with the rows filled kept, handed out when its run answers 0.
template <class Report>
std::unique_ptr<QueryObject> keepRowsAndHandOut(std::unique_ptr<Report> report, int rows)
{
    report->keepRows(rows);
    return handOut(std::move(report));
}

// The stream and reach ids of a function, taken from the first lookup key that assigns it when
// either is missing.
void assignedStreamReach(DbfFileZbLookupManager* lookup, int functionId, int& streamId, int& reachId)
{
    LookupKey key;
    if ((streamId < 1 || reachId < 1) && firstAssignmentKey(lookup, functionId, key)) {
        streamId = key.getStreamId();
        reachId = key.getReachId();
    }
}

// ---- Drop-downs ----------------------------------------------------------------------------

std::string printInt(int value) { return std::to_string(value); }

// A drop-down over the manager's data table (master) and lookup table (slave, by the lookup's
// tag described "FUNCTION ID"), keyed by the data table's field described "ID".
std::unique_ptr<QueryObject> dropdown(DbfFileZbAssignedManager& manager, const std::string& query)
{
    DbfFileZbDataLookManager* data = manager.getDataManager();
    DbfFileZbLookupManager* lookup = manager.getLookupManager();
    if (data == nullptr || lookup == nullptr || data->getTable() == nullptr || lookup->getTable() == nullptr)
        return nullptr;
    const std::string masterExpression = trimmedTrailingBlanks(fieldName(*data, "ID"));
    TAG4* slaveTag = lookup->getTagByDescription("FUNCTION ID");
    if (masterExpression.empty() || slaveTag == nullptr) return nullptr;
    return handOut(std::make_unique<DropdownList>(query, data->getTable(), lookup->getTable(), masterExpression, slaveTag));
}

std::string lookupAlias(DbfFileZbAssignedManager& manager)
{
    DbfFileZbLookupManager* lookup = manager.getLookupManager();
    return lookup != nullptr && lookup->getTable() != nullptr ? std::string(d4alias(lookup->getTable())) : std::string();
}

int streamIdOf(const ReportArgs& args)
{
    StreamList* streams = studyStreams();
    return streams != nullptr ? streams->findIdByName(args.streamName) : -1;
}

int reachIdOf(int streamId, const ReportArgs& args)
{
    DamageReachList* reaches = studyReaches();
    if (reaches == nullptr || streamId < 1) return -1;
    return reaches->findIdByNameInStream(streamId, args.reachName);
}

int categoryIdOf(const ReportArgs& args)
{
    DamageCategoryList* categories = studyCategories();
    return categories != nullptr ? categories->findIdByName(args.categoryName) : -1;
}

// A drop-down of the functions assigned on the stream named, in name order.
std::unique_ptr<QueryObject> streamDropdown(DbfFileZbAssignedManager& manager, const ReportArgs& args)
{
    DbfFileZbDataLookManager* data = manager.getDataManager();
    if (data == nullptr) return nullptr;
    const int streamId = streamIdOf(args);
    const std::string query = lookupAlias(manager) + "->" + fieldName(*data, "STREAM ID") + " = " + printInt(streamId);
    // The table's own order, which it has.
    static_cast<void>(data->setOrder(DbfFileZbDataManager::kOrderName));
    return dropdown(manager, query);
}

}  // namespace

// ---- Profile sets --------------------------------------------------------------------------

std::unique_ptr<QueryObject> createReport(WspAssignManager& manager, int kind, const ReportArgs& args)
{
    if (kind == kAssignmentReport) return assignmentReport<WSPAssignmentsReport>();
    if (kind == kDropdownReport) {
        DbfFileZbDataLookManager* data = manager.getDataManager();
        DbfFileZbLookupManager* lookup = manager.getLookupManager();
        if (data == nullptr || lookup == nullptr) return nullptr;
        const int streamId = streamIdOf(args);
        const std::string query = fieldName(*data, "DATA TYPE") + " = " + printInt(args.dataType) + " .AND. " +
                                  lookupAlias(manager) + "->" + fieldName(*data, "STREAM ID") + " = " +
                                  printInt(streamId);
        // The lookup's tag of the data type's number: 0 "LOOKUP ID", 1 "FUNCTION ID".
        // The table's own tag, which it has.
        static_cast<void>(lookup->selectTagByIndex(args.dataType));
        return dropdown(manager, query);
    }
    if (kind != kListReport) return nullptr;

    WspData* data = manager.getWspData();
    if (data == nullptr) return nullptr;
    auto report = std::make_unique<WSPListReport>(data->getRecordCount());
    StreamList* streams = studyStreams();
    Wsp set;
    const int rows = walkDataTable(*data, report->getRowCount(), [&](int row) {
        set = Wsp();
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(data->readCurrentWsp(set));
        report->setText(WSPListReport::kName, row, nameOf(set));
        report->setText(WSPListReport::kDescription, row, set.getDescription());
        report->setDataType(row, set.getDataType());
        int streamId = set.getStreamId();
        LookupKey key;
        if (streamId < 1 && firstAssignmentKey(manager.getLookupManager(), set.getId(), key)) streamId = key.getStreamId();
        report->setText(WSPListReport::kStream, row, nameById(streams, streamId));
    });
    return keepRowsAndHandOut(std::move(report), rows);
}

// ---- Frequency functions -------------------------------------------------------------------

std::unique_ptr<QueryObject> createReport(FreqFuncAssignManager& manager, int kind, const ReportArgs& args)
{
    if (kind == kAssignmentReport) return assignmentReport<FrequencyFunctionAssignmentsReport>();
    if (kind == kDropdownReport) return streamDropdown(manager, args);
    if (kind != kListReport) return nullptr;

    FrequencyFunctionData* data = manager.getFunctionData();
    if (data == nullptr) return nullptr;
    auto report = std::make_unique<FrequencyFunctionListReport>(data->getRecordCount());
    DamageReachList* reaches = studyReaches();
    StreamList* streams = studyStreams();
    FrequencyFunction function;
    const int rows = walkWithReachesLifted(*data, report->getRowCount(), reaches, true, [&](int row) {
        function = FrequencyFunction();
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(data->readCurrentFunction(function));
        report->setText(FrequencyFunctionListReport::kName, row, nameOf(function));
        report->setText(FrequencyFunctionListReport::kDescription, row, function.getDescription());
        report->setFunctionType(row, function.getFunctionType());
        int streamId = function.getStreamId();
        int reachId = function.getReachId();
        assignedStreamReach(manager.getLookupManager(), function.getId(), streamId, reachId);
        if (streamId >= 1 && reachId >= 1) {
            report->setText(FrequencyFunctionListReport::kReach, row, nameById(reaches, reachId));
            report->setText(FrequencyFunctionListReport::kStream, row, nameById(streams, streamId));
        } else {
            report->setText(FrequencyFunctionListReport::kReach, row, " ");
            report->setText(FrequencyFunctionListReport::kStream, row, " ");
        }
    });
    return keepRowsAndHandOut(std::move(report), rows);
}

// ---- Stage-discharge functions -------------------------------------------------------------

std::unique_ptr<QueryObject> createReport(RatingCurveAssignManager& manager, int kind, const ReportArgs& args)
{
    if (kind == kAssignmentReport) return assignmentReport<RatingCurveAssignmentsReport>();
    if (kind == kDropdownReport) return streamDropdown(manager, args);
    if (kind != kListReport) return nullptr;

    RatingCurveData* data = manager.getCurveData();
    if (data == nullptr) return nullptr;
    auto report = std::make_unique<RatingCurveListReport>(data->getRecordCount());
    DamageReachList* reaches = studyReaches();
    StreamList* streams = studyStreams();
    RatingCurve curve;
    const int rows = walkWithReachesLifted(*data, report->getRowCount(), reaches, true, [&](int row) {
        curve = RatingCurve();
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(data->readCurrentCurve(curve));
        report->setText(RatingCurveListReport::kName, row, nameOf(curve));
        report->setText(RatingCurveListReport::kDescription, row, curve.getDescription());
        int streamId = curve.getStreamId();
        int reachId = curve.getReachId();
        assignedStreamReach(manager.getLookupManager(), curve.getId(), streamId, reachId);
        report->setText(RatingCurveListReport::kReach, row, nameById(reaches, reachId));
        report->setText(RatingCurveListReport::kStream, row, nameById(streams, streamId));
    });
    return keepRowsAndHandOut(std::move(report), rows);
}

// ---- Levees --------------------------------------------------------------------------------

std::unique_ptr<QueryObject> createReport(LeveeAssignManager& manager, int kind, const ReportArgs& args)
{
    if (kind == kAssignmentReport) return assignmentReport<LeveeAssignmentsReport>();
    if (kind == kDropdownReport) {
        DbfFileZbDataLookManager* data = manager.getDataManager();
        DbfFileZbLookupManager* lookup = manager.getLookupManager();
        if (data == nullptr || lookup == nullptr) return nullptr;
        const int streamId = streamIdOf(args);
        const int reachId = reachIdOf(streamId, args);
        const std::string alias = lookupAlias(manager);
        const std::string query = alias + "->" + fieldName(*data, "STREAM ID") + " = " + printInt(streamId) + " .AND. " +
                                  alias + "->" + fieldName(*data, "REACH ID") + " = " + printInt(reachId);
        // The table's own tag, which it has.
        static_cast<void>(lookup->selectTagByIndex(1));
        return dropdown(manager, query);
    }
    if (kind != kListReport) return nullptr;

    LeveeData* data = manager.getLeveeData();
    if (data == nullptr) return nullptr;
    auto report = std::make_unique<LeveeListReport>(data->getRecordCount());
    DamageReachList* reaches = studyReaches();
    StreamList* streams = studyStreams();
    Levee levee;
    const int rows = walkWithReachesLifted(*data, report->getRowCount(), reaches, true, [&](int row) {
        levee = Levee();
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(data->readCurrentLevee(levee));
        report->setText(LeveeListReport::kName, row, nameOf(levee));
        report->setElevation(row, levee.getTopOfLevee());
        int streamId = levee.getStreamId();
        int reachId = levee.getReachId();
        assignedStreamReach(manager.getLookupManager(), levee.getId(), streamId, reachId);
        report->setText(LeveeListReport::kReach, row, nameById(reaches, reachId));
        report->setText(LeveeListReport::kStream, row, nameById(streams, streamId));
        report->setText(LeveeListReport::kDescription, row, levee.getDescription());
    });
    return keepRowsAndHandOut(std::move(report), rows);
}

// ---- Aggregated stage-damage functions -----------------------------------------------------

std::unique_ptr<QueryObject> createReport(AggDamgFuncAssignManager& manager, int kind, const ReportArgs& args)
{
    if (kind == kAssignmentReport) return assignmentReport<AggregateDamageFunctionAssignmentsReport>();
    if (kind == kDropdownReport) {
        DbfFileZbDataLookManager* data = manager.getDataManager();
        if (data == nullptr) return nullptr;
        const int streamId = streamIdOf(args);
        const int reachId = reachIdOf(streamId, args);
        const int categoryId = categoryIdOf(args);
        const std::string alias = lookupAlias(manager);
        const std::string query = alias + "->" + fieldName(*data, "STREAM ID") + " = " + printInt(streamId) + " .AND. " +
                                  alias + "->" + fieldName(*data, "REACH ID") + " = " + printInt(reachId) + " .AND. " +
                                  alias + "->" + fieldName(*data, "CATEGORY ID") + " = " + printInt(categoryId);
        // The table's own order, which it has.
        static_cast<void>(data->setOrder(DbfFileZbDataManager::kOrderName));
        return dropdown(manager, query);
    }
    if (kind != kListReport) return nullptr;

    AggDamgFuncDataMgr* data = manager.getFunctionData();
    if (data == nullptr) return nullptr;
    auto report = std::make_unique<AggregateDamageFunctionListReport>(data->getRecordCount());
    DamageReachList* reaches = studyReaches();
    StreamList* streams = studyStreams();
    DamageCategoryList* categories = studyCategories();
    AggregateDamageFunction function;
    const int rows = walkWithReachesLifted(*data, report->getRowCount(), reaches, false, [&](int row) {
        function = AggregateDamageFunction();
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(data->readCurrentFunction(function));
        report->setText(AggregateDamageFunctionListReport::kName, row, nameOf(function));
        int streamId = function.getStreamId();
        int reachId = function.getReachId();
        int categoryId = function.getCategoryId();
        LookupKey key;
        if ((streamId < 1 || reachId < 1 || categoryId < 1) &&
            firstAssignmentKey(manager.getLookupManager(), function.getId(), key)) {
            streamId = key.getStreamId();
            reachId = key.getReachId();
            categoryId = key.getCategoryId();
        }
        report->setText(AggregateDamageFunctionListReport::kCategory, row, nameById(categories, categoryId));
        const UncertainPairedData* total = function.getComponentTable(4);
        int code = 0;
        if (total != nullptr && total->getNumRows() > 0) {
            switch (total->getErrorType()) {
            case 0: code = 1; break;
            case 1: code = 2; break;
            default: code = 3; break;
            }
        }
        report->setUncertaintyCode(row, code);
        report->setText(AggregateDamageFunctionListReport::kReach, row, nameById(reaches, reachId));
        report->setText(AggregateDamageFunctionListReport::kStream, row, nameById(streams, streamId));
        report->setText(AggregateDamageFunctionListReport::kDescription, row, function.getDescription());
    });
    return keepRowsAndHandOut(std::move(report), rows);
}

// ---- Structure modules and damage reaches --------------------------------------------------

std::unique_ptr<QueryObject> createReport(StructureModuleAssignManager& /*manager*/, int kind, const ReportArgs& /*args*/)
{
    if (kind != kAssignmentReport) return nullptr;
    return assignmentReport<ModuleAssignmentsReport>();
}

std::unique_ptr<QueryObject> createReport(DamageReachList& reaches, int kind, const ReportArgs& /*args*/)
{
    if (kind != kListReport) return nullptr;
    const int count = reaches.refreshRecordCount();
    if (count <= 0) return nullptr;
    auto report = std::make_unique<DamageReachListReport>(count);
    StreamList* streams = studyStreams();
    reaches.savePosition();
    // The table's own order, which it has.
    if (streams != nullptr) static_cast<void>(streams->setOrder(DbfFileZbDataManager::kOrderName));
    static_cast<void>(reaches.setOrder(DamageReachList::kOrderStreamReach));
    DamageReach reach;
    const int rows = walkDataTable(reaches, report->getRowCount(), [&](int row) {
        reach = DamageReach();
        // A record that cannot be read leaves its row blank; a damaged memo file is noted for the run
        // (DamagedFiles.h), which fails it.
        static_cast<void>(reaches.readReachDirect(reach));
        if (reach.getStreamId() != 0)
            report->setText(DamageReachListReport::kStream, row, nameById(streams, reach.getStreamId()));
        report->setText(DamageReachListReport::kReach, row, nameOf(reach));
        report->setText(DamageReachListReport::kBegin, row, numconv::format("%10.3f", reach.getStation(0)));
        report->setText(DamageReachListReport::kEnd, row, numconv::format("%10.3f", reach.getStation(2)));
        report->setText(DamageReachListReport::kIndex, row, numconv::format("%10.3f", reach.getStation(1)));
        static const char* const kBanks[] = {"Left", "Right", "Both"};
        if (reach.getBank() >= 0 && reach.getBank() <= 2)
            report->setText(DamageReachListReport::kBank, row, kBanks[reach.getBank()]);
        report->setText(DamageReachListReport::kDescription, row, reach.getDescription());
    });
    // The position saved above is taken back.
    static_cast<void>(reaches.restorePosition());
    return keepRowsAndHandOut(std::move(report), rows);
}
