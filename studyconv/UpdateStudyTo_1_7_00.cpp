#include "UpdateStudyTo_1_7_00.h"

#include "FileOutStream.h"
#include "HostServices.h"
#include "IdListFamily.h"
#include "Study.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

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

// ---- Data-file pass ----------------------------------------------------------------------------

const std::array<UpdateStudyTo_1_7_00::PassStep, UpdateStudyTo_1_7_00::kKinds>& UpdateStudyTo_1_7_00::passOrder()
{
    static const std::array<PassStep, kKinds> order = {{
        {kYear, 1}, {kWspProb, 1}, {kPlan, 1}, {kStream, 1}, {kReach, 1}, {kCategory, 1},
        {kOccType, 1}, {kStructGroup, 2}, {kStructures, 2}, {kWsp, 4}, {kProbFunc, 6},
        {kRatingCurve, 13}, {kLevee, 19}, {kAgDamage, 20}, {kEad, 86}, {kStudy, 98}, {kEconParm, 98},
    }};
    return order;
}

void UpdateStudyTo_1_7_00::traceLine(const std::string& line)
{
    if (mp_trace != nullptr)
        mp_trace->writeLine(line);
}

void UpdateStudyTo_1_7_00::traceDuration()
{
    std::ostringstream block;
    writeDuration(block, m_timer.elapsedSoFar());
    if (mp_trace != nullptr)
        mp_trace->write(block.str());
}

std::string UpdateStudyTo_1_7_00::elapsedText() { return m_timer.formatDuration(m_timer.elapsedSoFar()); }

void UpdateStudyTo_1_7_00::writeFieldMap(IdList& list)
{
    DbfFileManager* table = list.getNewTable();
    if (table == nullptr)
        return;
    traceLine("Old File: " + list.getPath());
    traceLine("New File: " + table->getPath());
    traceLine("");
    char line[128];
    std::snprintf(line, sizeof line, "%8s  %12s%10s%6s%10s", "Field #", "Field Name", "OldField", "Type", "MemStyNew");
    traceLine(line);
    std::vector<DbfFieldValue>& fields = table->getFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DbfFieldValue& f = fields[i];
        if (f.getName().empty())
            continue;
        const std::string kind = f.getType() == 'M' ? std::to_string(f.getMemoKind()) : " ";
        const std::string type(1, f.getType());
        std::snprintf(line, sizeof line, "%8d  %12s%10d%6s%10s", static_cast<int>(i), f.getName().c_str(),
                      list.getOldFieldOf(static_cast<int>(i)), type.c_str(), kind.c_str());
        traceLine(line);
    }
}

void UpdateStudyTo_1_7_00::updateZbDataFiles()
{
    if (getIdList(0) == nullptr)
        buildIdLists();
    m_timer.start();
    const std::string rule(132, '=');
    traceLine(rule);
    traceLine("updateZbDataFiles");
    static FileOutStream noTrace;
    FileOutStream& trace = mp_trace != nullptr ? *mp_trace : noTrace;

    for (const PassStep& step : passOrder()) {
        m_currentKind = step.kind;
        conversionStatusPercentInt(step.percent);
        const IdList::ParameterType& type = *IdList::parameterType(step.kind);
        std::string typeName = type.name;
        typeName.resize(11, ' ');
        traceLine("\n\n");
        traceLine(rule);
        traceLine("Process Parameter Type: " + typeName);
        m_progress.setInterval(10);
        conversionStatusMessage("Process File: " + typeName);

        IdList& list = *getIdList(step.kind);
        list.setParameterType(step.kind);
        list.setConversionTrace(mp_trace);
        list.setProgress(&m_progress);
        list.setPath((std::filesystem::path(m_oldFolder) / type.oldTable).string());
        m_oldFileOpened = list.openOldFile() == 1;

        // The old tables are the only copy of the old study: they are read as they are, deleted
        // records passed over, and never packed.
        const std::string kept = "Old file is read as it is; deleted records are passed over.  " + elapsedText();
        conversionStatusMessage(kept);
        traceLine(kept);

        if (m_oldFileOpened) {
            DbfFileManager* table = list.getNewTable();
            traceLine("");
            traceLine(std::string("BuildDataIdListAndStore for file: ") + type.newTable);
            traceLine("Old File: " + list.getPath());
            traceLine("New File: " + (table != nullptr ? table->getPath() : std::string()));
            traceLine("Determine Field Descriptors.");
            list.describeOldFields();
            traceLine("Determine Tag Descriptors.");
            list.describeOldTags();
            traceLine("Build List Id Old.");
            list.buildListIdOld();
            traceLine("Build pointers to old fields.");
            list.matchOldFields();
            writeFieldMap(list);
        }
        traceLine("Prepare to transfer records.");
        traceDuration();
        conversionStatusMessage("Prepare to transfer records.  " + elapsedText());

        traceLine("\n\nCall transferRecordsZbData " + list.getPath());
        list.transferRecordsZbData(trace);

        traceLine("Transfer completed.");
        traceDuration();
        conversionStatusMessage("Transfer completed.  " + elapsedText() + "\n");
        if (mp_trace != nullptr)
            mp_trace->flush();
    }
    traceLine("\nAll Data Files Processed");
}
