#pragma once
// The damage categories of a study (Category.dbf), with their price factors; the
// expected-annual-damage computation takes the categories in name order, so deleting one marks
// the results computed with it out of date, and storing a new one marks every result.

#include "DamageCategory.h"
#include "DbfFileZbDataManager.h"

#include <vector>

class DamageCategoryList : public DbfFileZbDataManager {
public:
    static constexpr const char* kTableName = "Category";

    DamageCategoryList();
    ~DamageCategoryList() override = default;

    void defineStructure() override;
    // The common columns and "CAT PRICE FACTOR".
    void bindFields() override;
    // The common columns, and the price factor of a category.
    [[nodiscard]] int recordToObject(ZbObjectData& object) override;
    // The category's validation, the common columns and the price factor.
    [[nodiscard]] int objectToRecord(ZbObjectData& object) override;

    // 43 when not found.
    [[nodiscard]] int readById(int id, DamageCategory& category);
    [[nodiscard]] int readByName(std::string_view name, DamageCategory& category);
    [[nodiscard]] int readCurrent(DamageCategory& category);
    // 31 (a blanked category with price factor -901) when the record cannot be reached.
    [[nodiscard]] int readAtRecord(int recordNo, DamageCategory& category);
    // Leaves a blank new record in place; a failure gives one id back. A category the table does
    // not hold yet (not the editor's blank new record) marks every expected and equivalent annual
    // damage result out of date first; a failed mark stops the store before it writes anything.
    // A category past the number the computations take (DamageCategory::kComputedLimit) is stored
    // too: each caller tells the user in its own line (categoryLimitStep).
    [[nodiscard]] int append(DamageCategory& category);
    [[nodiscard]] int replace(DamageCategory& category);
    // Deletes the category of the record (the category editor's delete): the expected and
    // equivalent annual damage computed where a stage-damage function of the category is assigned
    // is marked out of date first (resultsMarked, when given, is set once there was such a result
    // to mark); a failed mark stops the delete. The occupancy types, structures, stage-damage
    // functions and assignments that name the category keep it; no computation reads them.
    [[nodiscard]] int deleteAtRecord(int recordNo, bool* resultsMarked = nullptr);
    // The ids of every category in name order, followed by -1; the list is in name order afterwards.
    const std::vector<int>& getIdArray();

private:
    // Whether storing the category adds one to the study: a real category (no blank new record)
    // whose name and id no record holds, or that only the blank new record holds.
    [[nodiscard]] bool addsCategory(const DamageCategory& category);

    int m_priceField = -1;
    std::vector<int> m_idArray;
};
