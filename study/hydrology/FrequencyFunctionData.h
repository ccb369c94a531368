#pragma once
// The table ProbData.dbf: one record per frequency function, its graph, transform and
// calculation tables kept as memo grids.

#include "LookDataTable.h"
#include "FrequencyFunction.h"

#include <string_view>

class FrequencyFunctionData : public LookDataTable<FrequencyFunction, NextIdCounter::FreqFunc> {
public:
    static constexpr const char* kTableName = "ProbData";

    FrequencyFunctionData();
    ~FrequencyFunctionData() override = default;

    void defineStructure() override;
    void bindFields() override;
    void bindExtraFields() override;


    // The untyped conversions of the base stay callable beside the typed ones.
    using LookDataTable<FrequencyFunction, NextIdCounter::FreqFunc>::objectToRecord;
    using LookDataTable<FrequencyFunction, NextIdCounter::FreqFunc>::recordToObject;
    [[nodiscard]] int objectToRecord(FrequencyFunction& function) override;
    [[nodiscard]] int recordToObject(FrequencyFunction& function) override;
    // Reads the current record into the function: 0, or the failed read's code (13 without a
    // table, 31 off the records).
    [[nodiscard]] int readCurrentFunction(FrequencyFunction& function) { return readCurrentObject(function); }
    [[nodiscard]] int readFunctionAt(int recordNo,
                                     FrequencyFunction& function) { return readObjectAt(recordNo, function); }
    [[nodiscard]] int readFrequencyFunctionByName(std::string_view name, FrequencyFunction& function)
    {
        return readObjectByName(name, function);
    }
    [[nodiscard]] int readFrequencyFunctionById(int id,
                                                FrequencyFunction& function) { return readObjectById(id, function); }
    [[nodiscard]] int appendFunction(FrequencyFunction& function);
    [[nodiscard]] int replaceFunctionAt(int recordNo, FrequencyFunction& function);

private:
    int field(std::string_view description) const { return findFieldByDescription(description); }
};
