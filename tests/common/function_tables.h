// What the two tables of a function kind hold, for tests that check a store's functions, their
// counts and the lookup records that name them.
#pragma once

#include "DbfFileZbAssignedManager.h"
#include "TextUtil.h"
#include "ZbObjectData.h"
#include "xbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// What one kind's two tables hold, whatever the record order and the ids given: each function
// (record not marked deleted) by its name, description and count, and each lookup record by the
// ids of its key and the name of the function it names ("<none>" when no function has its id).
struct KindTables {
    struct Function {
        std::string name;
        std::string description;
        int count = 0;
        auto operator<=>(const Function&) const = default;
    };
    struct Lookup {
        std::array<int, 5> key{};
        std::string function;
        auto operator<=>(const Lookup&) const = default;
    };
    std::vector<Function> functions;
    std::vector<Lookup> lookups;
    bool operator==(const KindTables&) const = default;

    int lookupsNaming(const std::string& name) const
    {
        return static_cast<int>(std::count_if(lookups.begin(), lookups.end(),
                                              [&](const Lookup& lookup) { return lookup.function == name; }));
    }
    Function* find(const std::string& name)
    {
        for (Function& function : functions)
            if (function.name == name) return &function;
        return nullptr;
    }
    // The same tables with the function of the name removed (when there is one).
    KindTables without(const std::string& name) const
    {
        KindTables less = *this;
        std::erase_if(less.functions, [&](const Function& function) { return function.name == name; });
        return less;
    }
};

inline std::string describe(const KindTables& tables)
{
    std::string text;
    for (const KindTables::Function& f : tables.functions)
        text += "  " + f.name + " (" + f.description + ") count " + std::to_string(f.count) + "\n";
    for (const KindTables::Lookup& l : tables.lookups) {
        text += "  key";
        for (int id : l.key) text += " " + std::to_string(id);
        text += " -> " + l.function + "\n";
    }
    return text;
}

// No lookup record names a missing function, and no count is below the lookup records that name
// its function; where names the tables in a failure.
inline void expectCountsCoverLookups(const KindTables& tables, const std::string& where = {})
{
    for (const auto& lookup : tables.lookups) EXPECT_NE(lookup.function, "<none>") << where << "\n" << describe(tables);
    for (const auto& function : tables.functions)
        EXPECT_GE(function.count, tables.lookupsNaming(function.name)) << where << "\n" << describe(tables);
}

inline KindTables readKindTables(DbfFileZbAssignedManager& manager)
{
    KindTables tables;
    DbfFileZbDataLookManager& data = *manager.getDataManager();
    DbfFileZbLookupManager& lookup = *manager.getLookupManager();
    std::map<int, std::string> names;
    data.savePosition();
    FIELD4* count = data.getFieldHandleByDescription("NUM REFS");
    const int functionRecords = data.getRecordCount();
    for (int recordNo = 1; recordNo <= functionRecords; ++recordNo) {
        ZbObjectData object;
        if (data.readObjectAt(recordNo, object) != 0) {
            ADD_FAILURE() << "function record " << recordNo << " does not read";
            continue;
        }
        if (d4deleted(data.getTable())) continue;
        names[object.getId()] = object.getTrimmedName();
        tables.functions.push_back({object.getTrimmedName(), trimmedTrailingBlanks(object.getDescription()),
                                    count ? static_cast<int>(f4long(count)) : -1});
    }
    static_cast<void>(data.restorePosition());

    const int kept = lookup.refreshCurrentRecordNo();
    const int lookupRecords = static_cast<int>(d4recCountDo(lookup.getTable()));
    for (int recordNo = 1; recordNo <= lookupRecords; ++recordNo) {
        if (lookup.positionAt(recordNo) != 0) {
            ADD_FAILURE() << "lookup record " << recordNo << " cannot be reached";
            continue;
        }
        if (d4deleted(lookup.getTable())) continue;
        KindTables::Lookup entry;
        for (int part = DbfFileZbLookupManager::kPlan; part <= DbfFileZbLookupManager::kCategory; ++part) {
            FIELD4* field = lookup.getKeyFieldHandle(static_cast<DbfFileZbLookupManager::KeyField>(part));
            entry.key[part] = field ? static_cast<int>(f4long(field)) : -1;
        }
        FIELD4* function = lookup.getKeyFieldHandle(DbfFileZbLookupManager::kFunction);
        const auto named = names.find(function ? static_cast<int>(f4long(function)) : -1);
        entry.function = named == names.end() ? "<none>" : named->second;
        tables.lookups.push_back(entry);
    }
    static_cast<void>(lookup.positionAt(kept));
    std::sort(tables.functions.begin(), tables.functions.end());
    std::sort(tables.lookups.begin(), tables.lookups.end());
    return tables;
}

// Every live record of a table (not marked deleted), whole: the stored text of each field and the
// text of each memo, by field name, but for the marks a store writes before anything else (the
// fields described "VALIDITY" and "OUT OF DATE"), which a store that failed leaves; the fields
// named in `ignored` are left out too. Sorted, so that two tables holding the same records in
// another order compare equal; in record order when `inRecordOrder`. Only the records `keep` takes
// (at its record) when it is given.
using WholeRecord = std::map<std::string, std::string>;

inline std::vector<WholeRecord> readWholeRecords(DbfFileManager& table, const std::vector<std::string>& ignored = {},
                                                 const std::function<bool(DATA4*)>& keep = {},
                                                 bool inRecordOrder = false)
{
    std::vector<WholeRecord> records;
    DATA4* data = table.getTable();
    if (!data) {
        ADD_FAILURE() << table.getPath() << " is not open";
        return records;
    }
    std::vector<std::string> left = ignored;
    for (const char* mark : {"VALIDITY", "OUT OF DATE"})
        if (FIELD4* field = table.getFieldHandleByDescription(mark))
            left.push_back(trimmedTrailingBlanks(f4name(field)));
    const long kept = d4recNo(data);
    const long count = d4recCountDo(data);
    for (long recordNo = 1; recordNo <= count; ++recordNo) {
        if (d4go(data, recordNo) != 0) {
            ADD_FAILURE() << table.getPath() << " record " << recordNo << " cannot be reached";
            continue;
        }
        if (d4deleted(data) || (keep && !keep(data))) continue;
        WholeRecord record;
        for (short j = 1; j <= d4numFields(data); ++j) {
            FIELD4* field = d4fieldJ(data, j);
            const std::string name = trimmedTrailingBlanks(f4name(field));
            if (std::find(left.begin(), left.end(), name) != left.end()) continue;
            if (f4type(field) == 'M') {
                const char* memo = f4memoPtr(field);
                if (!memo)
                    ADD_FAILURE() << table.getPath() << " record " << recordNo << ": memo " << name << " unreadable";
                record[name] = memo ? std::string(memo, f4memoLen(field)) : "<unreadable>";
            } else {
                record[name] = f4str(field);
            }
        }
        records.push_back(std::move(record));
    }
    if (kept >= 1 && kept <= count) static_cast<void>(d4go(data, kept));
    if (!inRecordOrder) std::sort(records.begin(), records.end());
    return records;
}

// Both tables of a kind, whole (readWholeRecords).
struct KindRecords {
    std::vector<WholeRecord> functions;
    std::vector<WholeRecord> lookups;
    bool operator==(const KindRecords&) const = default;
};

inline KindRecords readKindRecords(DbfFileZbAssignedManager& manager, const std::vector<std::string>& ignored = {})
{
    return {readWholeRecords(*manager.getDataManager(), ignored), readWholeRecords(*manager.getLookupManager())};
}

inline std::string describe(const std::vector<WholeRecord>& records)
{
    std::string text;
    for (const WholeRecord& record : records) {
        text += " {";
        for (const auto& [name, value] : record) {
            const std::string shown = value.size() > 60 ? value.substr(0, 60) + "..." : value;
            text += " " + name + "=" + trimmedTrailingBlanks(shown) + ";";
        }
        text += " }\n";
    }
    return text;
}

inline std::string describe(const KindRecords& records)
{
    return "functions:\n" + describe(records.functions) + "lookups:\n" + describe(records.lookups);
}

}  // namespace testsupport
