#pragma once
// The table of aggregated stage-damage functions (SdmgData.dbf), level C: one record per
// function with the row count, uncertainty type and grid of each of its five components.

#include "AggregateDamageFunction.h"
#include "DbfFileZbDataLookManager.h"

#include <array>
#include <string_view>

class AggDamgFuncDataMgr : public DbfFileZbDataLookManager {
public:
    static constexpr const char* kTableName = "SdmgData";
    static constexpr int kFieldCount = 31;

    AggDamgFuncDataMgr();
    ~AggDamgFuncDataMgr() override = default;

    void defineStructure() override;
    void bindFields() override;
    void bindExtraFields() override;
    // Validity 0 in every record, then the same on the study's expected-annual-damage results.
    [[nodiscard]] int invalidateAll() override;
    [[nodiscard]] int invalidateByReach(int reachId) override;

    // The whole function travels with the generic conversions and stores.
    [[nodiscard]] int recordToLookObject(ZbObjectDataLook& object) override;
    [[nodiscard]] int lookObjectToRecord(ZbObjectDataLook& object) override;
    [[nodiscard]] int appendLookObject(ZbObjectDataLook& object) override;
    [[nodiscard]] int replaceLookObjectAt(int recordNo, ZbObjectDataLook& object) override;

    [[nodiscard]] int readCurrentFunction(AggregateDamageFunction& function);
    [[nodiscard]] int readFunctionAt(int recordNo, AggregateDamageFunction& function);
    // 43 when absent.
    [[nodiscard]] int readAggDamageFunctionByName(std::string_view name, AggregateDamageFunction& function);
    [[nodiscard]] int readFunctionById(int id, AggregateDamageFunction& function);
    // The current record straight from the engine fields. 0.
    [[nodiscard]] int readRecordDirect(AggregateDamageFunction& function);
    [[nodiscard]] int appendFunction(AggregateDamageFunction& function);
    [[nodiscard]] int replaceFunctionAt(int recordNo, AggregateDamageFunction& function);

    // A function without a name takes a new id and the name "AggDF" with the id in 11 digits.
    [[nodiscard]] int writeAggDamageFunction(AggregateDamageFunction& function);
    [[nodiscard]] int recordToFunction(AggregateDamageFunction& function);

private:
    std::array<int, 5> m_rowField{-1, -1, -1, -1, -1};
    std::array<int, 5> m_typeField{-1, -1, -1, -1, -1};
    std::array<int, 5> m_gridField{-1, -1, -1, -1, -1};
    std::array<FIELD4*, kFieldCount> mh_fields{};
};
