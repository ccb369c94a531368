#pragma once
// The common base of the occupancy type and of the aggregated stage-damage function: an
// assignable study object with five component tables of paired data with uncertainty, by index
// 0 structure, 1 content, 2 other, 3 car, 4 total.

#include "UncertainPairedData.h"
#include "ZbObjectDataLook.h"

#include <array>

class DamageFunctionBase : public ZbObjectDataLook {
public:
    enum Component : int { kStructure = 0, kContent = 1, kOther = 2, kCar = 3, kTotal = 4 };
    static constexpr int kComponentCount = 5;

    DamageFunctionBase() = default;
    DamageFunctionBase(const DamageFunctionBase&) = default;
    DamageFunctionBase& operator=(const DamageFunctionBase&) = default;
    ~DamageFunctionBase() override = default;

    // The assignable object's clear, then every component table emptied (no rows, error type 0).
    void clear() override;
    // The object's own check, then the table check of components 0 to 4; the first code not 0.
    [[nodiscard]] int validate() override;
    // The standard deviations of the component tables (UncertainPairedData::checkSpreads): 0 or 28.
    [[nodiscard]] int checkSpreads() const;

    // The table of index 0-4; none for another index.
    UncertainPairedData* getComponentTable(int index);
    const UncertainPairedData* getComponentTable(int index) const;
    // Deep copies out and in: 0, or 27 for an index outside 0-4.
    [[nodiscard]] int copyComponentTable(int index, UncertainPairedData& table) const;
    [[nodiscard]] int setComponentTable(int index, const UncertainPairedData& table);

protected:
    static bool validComponent(int index) { return index >= 0 && index < kComponentCount; }

private:
    std::array<UncertainPairedData, kComponentCount> m_components;
};
