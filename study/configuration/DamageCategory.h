#pragma once
// A damage category: groups damage by kind and carries a price factor that scales its damage.

#include "ZbObjectData.h"

class DamageCategory : public ZbObjectData {
public:
    static constexpr int kShortNameWidth = 5;
    // The most damage categories a study's stage-damage and expected-annual-damage computations
    // take: a reach's aggregation and its stored result hold the damage of no more. A study may
    // hold more; those computations refuse it until some are deleted.
    static constexpr int kComputedLimit = 20;
    static constexpr double kUnset = -901.0;

    DamageCategory() = default;
    ~DamageCategory() override = default;

    [[nodiscard]] int setNames(std::string_view name, std::string_view shortName, int length) override;
    // A negative length means the category short-name width, 5.
    [[nodiscard]] int setShortName(std::string_view text, int length) override;

    [[nodiscard]] int setPriceFactor(double factor)
    {
        m_priceFactor = factor;
        return 0;
    }
    double getPriceFactor() const { return m_priceFactor; }
    // The category's own factor unless it is exactly -901; then the study's price
    // index; when that is unset too (within 1e-7 of -901), 1.0.
    double getEffectivePriceFactor() const;
    // The factor a category of that own factor has in a study of that price index.
    static double effectiveFactor(double factor, double priceIndex);
    // Whether two factors are one once stored (to the 3 decimals of their fields).
    static bool sameAsStored(double a, double b);

private:
    double m_priceFactor = kUnset;
};
