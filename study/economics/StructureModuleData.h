#pragma once
// The table of structure modules (SgrpData.dbf), assignable at the level of plan and year.

#include "DbfFileZbDataLookManager.h"
#include "StructureModule.h"

#include <string_view>

class StructureModuleData : public DbfFileZbDataLookManager {
public:
    static constexpr const char* kTableName = "SgrpData";

    StructureModuleData();
    ~StructureModuleData() override = default;

    void defineStructure() override;

    // The positioning code when the record cannot be reached.
    [[nodiscard]] int readCurrentModule(StructureModule& module);
    [[nodiscard]] int readAtRecord(int recordNo, StructureModule& module);
    // 43 when not found.
    [[nodiscard]] int readByName(std::string_view name, StructureModule& module);
    [[nodiscard]] int readModuleById(int id, StructureModule& module);
    // Appends (or rewrites the record of its name); a failure gives one id back.
    [[nodiscard]] int addModule(StructureModule& module);
    [[nodiscard]] int replaceModuleAt(int recordNo, StructureModule& module);
};
