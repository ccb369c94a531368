#pragma once
// The stored result of the equivalent-annual-damage computation for one plan and one damage
// reach: the equivalent annual damage of every damage category over the period of analysis,
// and the distribution of the reach's equivalent annual damage as five quantiles. The plan and
// reach ids of the base identify it; its date says when it was computed.

#include "ZbObjectDataLook.h"

#include <vector>

class EquivalentResults : public ZbObjectDataLook {
public:
    static constexpr double kNotHeld = -901.0;
    static constexpr int kQuantileCount = 5;

    EquivalentResults() = default;

    // The base clear, both counts 0, the current value 0, every table freed.
    void clear() override;
    // Marks the result valid; 0.
    [[nodiscard]] int validate() override;

    void setCategoryCount(int n) { m_categoryCount = n; }
    int getCategoryCount() const { return m_categoryCount; }
    // Frees the category tables; for n above 0 allocates them with n zeros (the count stays).
    void allocateCategories(int n);
    // 0, or 27 with a notice for an index outside the allocated tables.
    [[nodiscard]] int setCategoryValue(int index, int categoryId, double value);
    // Copies of n ids and values; n 0 or less or a missing array leaves no categories. The count.
    int setCategories(int n, const int* ids, const double* values);
    // Each id is the integer part of the double plus 0.01.
    int setCategoriesFromDoubleIds(int n, const double* ids, const double* values);
    // The value of the first entry with that id, else -901; kept as the current value.
    double getCategoryValue(int categoryId);
    double getCurrentValue() const { return m_currentValue; }

    // Copies of n probabilities and values (none: count 0). The count.
    [[nodiscard]] int setDistribution(int n, const double* probabilities, const double* values);
    // Five values at the probabilities 0.95, 0.75, 0.5, 0.25 and 0.05; any other count sets the
    // distribution count 0 and keeps the tables. The count.
    [[nodiscard]] int setQuantiles(int n, const double* values);
    // The same from single-precision values (the form older databases kept them in), widened
    // to double precision; only read when the count is five.
    [[nodiscard]] int setQuantiles(int n, const float* values);
    int getDistributionCount() const { return m_distributionCount; }

    const std::vector<double>& categoryValues() const { return m_categoryValues; }
    const std::vector<int>& categoryIds() const { return m_categoryIds; }
    const std::vector<double>& categoryIdsAsDoubles() const { return m_categoryIdsAsDoubles; }
    const std::vector<double>& distributionValues() const { return m_distributionValues; }
    const std::vector<double>& distributionProbabilities() const { return m_distributionProbabilities; }

private:
    int m_categoryCount = 0;
    std::vector<double> m_categoryValues;
    std::vector<int> m_categoryIds;
    std::vector<double> m_categoryIdsAsDoubles;
    double m_currentValue = 0.0;
    int m_distributionCount = 0;
    std::vector<double> m_distributionValues;
    std::vector<double> m_distributionProbabilities;
};
