#pragma once
// The table ProbData.dbf: one record per frequency function, its graph, transform and
// calculation tables kept as memo grids.

#include "DbfFileZbDataLookManager.h"
#include "FrequencyFunction.h"

#include <string_view>

class FrequencyFunctionData : public DbfFileZbDataLookManager {
public:
    static constexpr const char* kTableName = "ProbData";

    FrequencyFunctionData();
    ~FrequencyFunctionData() override = default;

    void defineStructure() override;
    void bindFields() override;
    void bindExtraFields() override;
    int setNextId(int value) override;
    int newId() override;
    int releaseIds(int n) override;

    // The whole function travels with the record conversions when the object is a function.
    int recordToLookObject(ZbObjectDataLook& object) override;
    int lookObjectToRecord(ZbObjectDataLook& object) override;

    int functionToRecord(FrequencyFunction& function);
    int recordToFunction(FrequencyFunction& function);
    // Reads the current record into the function: 0, or the failed read's code (13 without a
    // table, 31 off the records).
    int readCurrentFunction(FrequencyFunction& function);
    int readFunctionAt(int recordNo, FrequencyFunction& function);
    int readFrequencyFunctionByName(std::string_view name, FrequencyFunction& function);
    int readFrequencyFunctionById(int id, FrequencyFunction& function);
    int appendFunction(FrequencyFunction& function);
    int replaceFunctionAt(int recordNo, FrequencyFunction& function);

private:
    int field(std::string_view description) const { return findFieldByDescription(description); }
};
