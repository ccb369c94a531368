// The equivalent-annual-damage pass of the conversion of version 1.602 databases.
//
// The old database keeps one record per plan and reach in "Equivclc.dbf" (date, validity, and
// the five benefit quantiles as raw single-precision values in a memo) and the equivalent
// annual damage of each category in "Equivcat.dbf". Both are read as they are in the backup
// folder: nothing is written back, deleted records are passed over.

#include "UpdateStudyTo_1_7_00.h"

#include "DamageCategoryList.h"
#include "DbfFileManager.h"
#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "FileOutStream.h"
#include "HostServices.h"
#include "Study.h"
#include "TableHandle.h"
#include "xbase.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kOldResultsTable = "Equivclc.dbf";
constexpr const char* kOldCategoriesTable = "Equivcat.dbf";

// An old table opened for reading only; closing it writes nothing back since nothing changed.
class OldEquivalentTable {
public:
    explicit OldEquivalentTable(const fs::path& path)
    {
        CODE4* context = DbfFileManager::getEngineContext();
        if (context == nullptr) return;
        // A missing old table is an ordinary case here; it leaves no failure behind.
        const int keepReport = context->errOpen;
        const int keepCode = context->errorCode;
        context->errOpen = 0;
        m_table = TableHandle(d4open(context, path.string().c_str()));
        context->errOpen = keepReport;
        if (!m_table) context->errorCode = keepCode;
    }
    OldEquivalentTable(const OldEquivalentTable&) = delete;
    OldEquivalentTable& operator=(const OldEquivalentTable&) = delete;

    bool isOpen() const { return static_cast<bool>(m_table); }

    // Record numbers of the records not marked deleted, in record order.
    std::vector<long> liveRecords() const
    {
        std::vector<long> records;
        if (!m_table) return records;
        d4tagSelect(m_table.get(), nullptr);
        const long count = d4recCountDo(m_table.get());
        for (long record = 1; record <= count; ++record) {
            if (d4go(m_table.get(), record) != 0) break;
            if (!d4deleted(m_table.get())) records.push_back(record);
        }
        return records;
    }
    bool go(long record) const { return m_table && d4go(m_table.get(), record) == 0; }

    // Values of the current record; a field the table lacks reads 0 or empty.
    long number(const char* name) const
    {
        FIELD4* f = field(name);
        return f != nullptr ? f4long(f) : 0;
    }
    double real(const char* name) const
    {
        FIELD4* f = field(name);
        return f != nullptr ? f4double(f) : 0.0;
    }
    std::string text(const char* name) const
    {
        FIELD4* f = field(name);
        return f != nullptr ? std::string(f4str(f)) : std::string();
    }
    // The single-precision values a memo holds: never more than its length gives.
    std::vector<float> floats(const char* name) const
    {
        std::vector<float> values;
        FIELD4* f = field(name);
        if (f == nullptr || f4type(f) != 'M') return values;
        const unsigned length = f4memoLen(f);
        const char* bytes = f4memoPtr(f);
        if (bytes == nullptr) return values;
        values.resize(length / sizeof(float));
        if (!values.empty()) std::memcpy(values.data(), bytes, values.size() * sizeof(float));
        return values;
    }

private:
    FIELD4* field(const char* name) const { return m_table ? d4field(m_table.get(), name) : nullptr; }

    TableHandle m_table;
};

// The equivalent annual damage of the old categories by old plan, reach and category id. The
// first record not marked deleted of a key holds its value, as a seek on the old key finds it.
using OldCategoryKey = std::tuple<long, long, long>;

std::map<OldCategoryKey, double> readOldCategoryValues(const OldEquivalentTable& table)
{
    std::map<OldCategoryKey, double> values;
    for (long record : table.liveRecords()) {
        if (!table.go(record)) continue;
        values.emplace(OldCategoryKey{table.number("PLAN_ID"), table.number("REACH_ID"), table.number("CAT_ID")},
                       table.real("EQUIVDMG"));
    }
    return values;
}

// A record's place in the old file for the trace lines.
std::string recordLabel(int index, long oldPlanId, long oldReachId)
{
    return "Equivalent annual damage record " + std::to_string(index) + " (old plan id " +
           std::to_string(oldPlanId) + ", old reach id " + std::to_string(oldReachId) + ")";
}

}  // namespace

void UpdateStudyTo_1_7_00::updateEquivAnnualDamageFiles()
{
    traceLine(std::string(132, '='));
    traceLine("updateEquivAnnualDamageFiles");
    traceLine("Start converting equivalent annual damage records.");
    traceDuration();
    conversionStatusMessage("Start converting equivalent annual damage records.  " + elapsedText());

    const fs::path oldFolder(m_oldFolder);
    const fs::path resultsPath = oldFolder / kOldResultsTable;
    const fs::path categoriesPath = oldFolder / kOldCategoriesTable;
    OldEquivalentTable oldResults(resultsPath);
    OldEquivalentTable oldCategories(categoriesPath);
    EquivalentResultsStorage* storage = m_study.mp_equivalentResults.get();

    // The new study's categories in the order of their names, each with its old id (-1: none).
    std::vector<int> newCategoryIds;
    if (DamageCategoryList* categories = m_study.mp_damageCategoryList.get())
        for (int id : categories->getIdArray()) {
            if (id < 0) break;
            newCategoryIds.push_back(id);
        }
    const int categoryCount = static_cast<int>(newCategoryIds.size());
    std::vector<int> oldCategoryIds;
    for (int id : newCategoryIds) oldCategoryIds.push_back(oldCategoryId(id));
    std::vector<double> categoryValues(newCategoryIds.size(), 0.0);

    const bool resultsUnreadable = !oldResults.isOpen() && noteUnreadableOldFile(resultsPath.string());
    const bool categoriesUnreadable = !oldCategories.isOpen() && noteUnreadableOldFile(categoriesPath.string());
    if (!oldResults.isOpen() && !resultsUnreadable)
        traceLine("The old file " + resultsPath.string() +
                  " is not there: no equivalent annual damage records are converted.");
    else if (!oldCategories.isOpen() && !categoriesUnreadable)
        traceLine("The old file " + categoriesPath.string() +
                  " is not there: every category's equivalent annual damage is 0.");
    if (resultsUnreadable || categoriesUnreadable)
        return;
    if ((storage == nullptr || !storage->isOpen()) && !oldResults.liveRecords().empty())
        noteUnwritableNewTable(resultsPath.string());

    if (oldResults.isOpen() && storage != nullptr && storage->isOpen()) {
        const std::map<OldCategoryKey, double> oldValues = readOldCategoryValues(oldCategories);
        const std::vector<long> records = oldResults.liveRecords();
        const int n = static_cast<int>(records.size());
        m_progress.setTotal(n, " Processed ");
        m_progress.start();
        EquivalentResults result;
        for (int i = 1; i <= n; ++i) {
            m_progress.setCurrent(i);
            m_progress.reportToConversion();
            traceLine("Process record " + std::to_string(i) + " of " + std::to_string(n));
            if (!oldResults.go(records[static_cast<std::size_t>(i - 1)])) {
                traceLine("The old record " + std::to_string(records[static_cast<std::size_t>(i - 1)]) + " of " +
                          resultsPath.string() + " could not be read.");
                continue;
            }

            result.clear();
            const long oldPlanId = oldResults.number("PLAN_ID");
            const long oldReachId = oldResults.number("REACH_ID");
            result.setPlanId(static_cast<int>(oldPlanId));
            result.setReachId(static_cast<int>(oldReachId));
            // The old date is cut to the date's width by the setter.
            static_cast<void>(result.setDate(oldResults.text("DATE")));
            // The old flag is carried as it stands: a result marked invalid stays invalid.
            result.setValidity(static_cast<int>(oldResults.number("VALIDITY")));
            const int count = static_cast<int>(oldResults.number("COUNT"));
            const std::vector<float> benefits = oldResults.floats("BENEFITS");
            if (count > 0 && static_cast<std::size_t>(count) > benefits.size()) {
                traceLine(recordLabel(i, oldPlanId, oldReachId) + ": the benefit memo holds " +
                          std::to_string(benefits.size()) + " values, COUNT is " + std::to_string(count) +
                          "; the record is kept without a distribution.");
                // No distribution is always taken.
                static_cast<void>(result.setQuantiles(0, static_cast<const float*>(nullptr)));
            } else if (const int rc = result.setQuantiles(count, benefits.data())) {
                traceLine(recordLabel(i, oldPlanId, oldReachId) + ": the benefit distribution was not taken (code " +
                          std::to_string(rc) + "); the record is kept without it.");
            }

            for (int k = 0; k < categoryCount; ++k) {
                const auto found =
                    oldCategoryIds[static_cast<std::size_t>(k)] < 0
                        ? oldValues.end()
                        : oldValues.find({oldPlanId, oldReachId, oldCategoryIds[static_cast<std::size_t>(k)]});
                categoryValues[static_cast<std::size_t>(k)] = found != oldValues.end() ? found->second : 0.0;
            }
            result.setCategories(categoryCount, newCategoryIds.data(), categoryValues.data());

            const int newPlan = newPlanId(static_cast<int>(oldPlanId));
            const int newReach = newReachId(static_cast<int>(oldReachId));
            if (newPlan < 0 || newReach < 0) {
                const std::string missing = newPlan >= 0 ? "reach" : newReach >= 0 ? "plan" : "plan and reach";
                traceLine(recordLabel(i, oldPlanId, oldReachId) + ": no new id for its " + missing +
                          "; the record is written with -1.");
            }
            result.setPlanId(newPlan);
            result.setReachId(newReach);

            if (const int rc = storage->appendResults(result); rc != 0)
                traceLine(recordLabel(i, oldPlanId, oldReachId) + " could not be written to " +
                          EquivalentResultsStorage::kTableName + ".dbf (code " + std::to_string(rc) + ").");
        }
        if (storage->flushTable() != 0)
            traceLine(std::string("The table ") + EquivalentResultsStorage::kTableName + ".dbf could not be written to the disk.");
    }
    traceLine("Finished converting the equivalent Annual Damage files.");

    traceLine("Finished converting equivalent annual damage records.");
    traceDuration();
    conversionStatusMessage("Finished converting equivalent annual damage records.  " + elapsedText());
    if (mp_trace != nullptr) mp_trace->flush();
}
