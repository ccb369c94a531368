#pragma once
// The occupancy types of a study (OccType.dbf): one record per type with its four depth-damage
// tables, its damage category, its value ratios and the five error distributions of first-floor
// elevation and values. Rewriting or deleting a type marks the aggregated stage-damage functions
// that its structures feed out of date first; deleting a structure deletes a direct-dollar type of
// its own.

#include "DamageFunction.h"
#include "DbfFileZbDataManager.h"
#include "StoreOutcome.h"

#include <string_view>

class MarkedFunctionKeys;

class DamageFunctionList : public DbfFileZbDataManager {
public:
    static constexpr const char* kTableName = "OccType";

    DamageFunctionList();
    ~DamageFunctionList() override = default;

    void defineStructure() override;
    // The common columns, every field by its description, then the category filter of the
    // navigator (when the study's category list exists).
    void bindFields() override;
    void bindExtraFields() override;
    // The whole type travels with the generic conversions when the object is a DamageFunction.
    [[nodiscard]] int recordToObject(ZbObjectData& object) override;
    [[nodiscard]] int objectToRecord(ZbObjectData& object) override;

    // Appends a new record; a failure gives the id back.
    [[nodiscard]] int addDamageFunction(DamageFunction& type);
    // Marks out of date the aggregated stage-damage functions fed by the structures of a stored
    // type (passing over the keys a run marked already), then rewrites the record of the type (by
    // id, then name) or appends one. A type whose functions could not be marked is not written:
    // the failed mark is answered.
    [[nodiscard]] int replaceDamageFunction(DamageFunction& type, MarkedFunctionKeys* marked = nullptr);
    // replaceDamageFunction told as a store of its own: the status, and for a failure whether its
    // marks reached the study and the cause.
    [[nodiscard]] StoreOutcome updateDamageFunction(DamageFunction& type);
    [[nodiscard]] int replaceCurrent(DamageFunction& type);
    [[nodiscard]] int replaceAt(int recordNo, DamageFunction& type);
    // 31 (the type reset to a new one) when the table cannot be positioned.
    [[nodiscard]] int readCurrentDamageFunction(DamageFunction& type);
    [[nodiscard]] int readAt(int recordNo, DamageFunction& type);
    // 43 when no record has the id (the name, compared in upper case).
    [[nodiscard]] int readDamageFunctionById(int id, DamageFunction& type);
    // The direct-dollar flag and content-value ratio of the type of the id, read from their two
    // fields alone (no tables): what a structure's check needs. 43 when no record has the id.
    [[nodiscard]] int readValueRatiosById(int id, int& directDollar, double& contentRatio);
    // The list columns (id, name, description), the damage category and the direct-dollar flag
    // of the current record, read from their fields alone (no tables): what the lists of types
    // offered to the user need. The type is cleared first; 31 off the records.
    [[nodiscard]] int readCurrentListEntry(DamageFunction& type);
    [[nodiscard]] int readByName(std::string_view name, DamageFunction& type);
    // Deletes the type of the record (the occupancy type editor's delete): the aggregated
    // stage-damage functions its structures count in (at every plan and year whose modules hold
    // them) are marked out of date first, each once, with the results computed from them; a failed
    // mark stops the marks and the delete. The structures that name the type keep it. The status, and for a
    // failure whether its marks reached the study and the cause.
    [[nodiscard]] StoreOutcome deleteTypeAt(int recordNo);
    // Deletes the type of the id when it is direct-dollar; 0 for an id below 1 or another type,
    // 43 when no record has the id.
    [[nodiscard]] int deleteDirectDollarById(int id);
    // Whether the type of the id is direct-dollar (false when no record has the id).
    bool isDirectDollar(int id);

    // Whether the two types make the same record: the conversion of each gives every field the
    // same value. A type changed into one alike to its stored self needs no rewrite.
    [[nodiscard]] bool writesAlike(DamageFunction& first, DamageFunction& second);

    // The conversions between the field objects of the current record and a type.
    [[nodiscard]] int writeDamageFunction(DamageFunction& type);
    [[nodiscard]] int recordToDamageFunction(DamageFunction& type);

    // The category filter of the navigator (-1: every category).
    [[nodiscard]] int setWantedCategory(int categoryId);
    // Whether the current record passes the navigator's filters.
    [[nodiscard]] int recordPassesFilters();

private:
    void installCategoryFilter();
    // Marks out of date the aggregated stage-damage functions fed by the structures of the type:
    // 0 or the first failed step.
    [[nodiscard]] int invalidateFunctionsOfType(int typeId, MarkedFunctionKeys* marked);

    int m_categoryField = -1;
    int m_contentRatioField = -1;
    int m_otherRatioField = -1;
    int m_directField = -1;
    int m_rowCountField[4] = {-1, -1, -1, -1};
    int m_errorTypeField[4] = {-1, -1, -1, -1};
    int m_distributionField[DamageFunction::kDistributionCount] = {-1, -1, -1, -1, -1};
    bool m_filterInstalled = false;
    FIELD4* mh_direct = nullptr;
    FIELD4* mh_category = nullptr;
};

// The occupancy-type table of the open study; none when no study is open. The study sets it
// when it allocates its managers and clears it at close.
DamageFunctionList* studyDamageFunctionList();
void setStudyDamageFunctionList(DamageFunctionList* list);
