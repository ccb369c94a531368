/*
 * Holds the equivalent damage of one plan and reach in memory: three parallel category tables
 * (ids, the same ids as doubles, values) and a pair of distribution tables. The storage writes the
 * double ids, the values and the distribution to a record as grid columns and gives them back
 * through the setters here. The category count is kept apart from the table sizes, so a caller
 * that allocates the tables and fills them entry by entry must also set the count before a lookup
 * finds anything.
 */
#include "EquivalentResults.h"

#include "HostServices.h"
#include "StatusCodes.h"

#include <string>

void EquivalentResults::clear()
{
    ZbObjectDataLook::clear();
    m_categoryCount = 0;
    m_distributionCount = 0;
    m_currentValue = 0.0;
    m_categoryValues.clear();
    m_categoryIds.clear();
    m_categoryIdsAsDoubles.clear();
    m_distributionValues.clear();
    m_distributionProbabilities.clear();
}

// The tables are not looked at: an empty result is marked valid just as a filled one is.
int EquivalentResults::validate()
{
    setValidity(1);
    return 0;
}

void EquivalentResults::allocateCategories(int n)
{
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    m_categoryValues.assign(size, 0.0);
    m_categoryIds.assign(size, 0);
    m_categoryIdsAsDoubles.assign(size, 0.0);
}

int EquivalentResults::setCategoryValue(int index, int categoryId, double value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_categoryValues.size()) {
        showNotice("Your program has given the category index " + std::to_string(index) +
                   " outside the equivalent annual damage table of " + std::to_string(m_categoryValues.size()) +
                   " categories.");
        return failWith(kStatusInvalidArgument);
    }
    const std::size_t i = static_cast<std::size_t>(index);
    // The id goes into both id tables, since lookups compare the whole ids while the storage
    // writes the doubles as a grid column.
    m_categoryIds[i] = categoryId;
    m_categoryIdsAsDoubles[i] = categoryId;
    m_categoryValues[i] = value;
    return 0;
}

int EquivalentResults::setCategories(int n, const int* ids, const double* values)
{
    // The tables are emptied before the copy, so the arrays given must not be this result's own
    // tables.
    allocateCategories(0);
    if (n <= 0 || !ids || !values) {
        m_categoryCount = 0;
        return 0;
    }
    m_categoryIds.assign(ids, ids + n);
    m_categoryIdsAsDoubles.assign(ids, ids + n);
    m_categoryValues.assign(values, values + n);
    m_categoryCount = n;
    return m_categoryCount;
}

int EquivalentResults::setCategoriesFromDoubleIds(int n, const double* ids, const double* values)
{
    if (n <= 0 || !ids || !values) return setCategories(0, nullptr, nullptr);
    std::vector<int> whole(static_cast<std::size_t>(n));
    // The 0.01 lifts an id held slightly low over its whole number before the cast cuts the
    // fraction: 6.995 becomes 7.005 and then 7, where the cast alone would give 6.
    for (int i = 0; i < n; ++i) whole[static_cast<std::size_t>(i)] = static_cast<int>(ids[i] + 0.01);
    return setCategories(n, whole.data(), values);
}

double EquivalentResults::getCategoryValue(int categoryId)
{
    m_currentValue = kNotHeld;
    if (categoryId < 0) return m_currentValue;
    // The smaller of table size and count bounds the search: a count of 5 over 3 allocated rows
    // searches 3, and a negative count searches none.
    const std::size_t n = std::min(m_categoryIds.size(), static_cast<std::size_t>(std::max(m_categoryCount, 0)));
    for (std::size_t i = 0; i < n && i < m_categoryValues.size(); ++i) {
        if (m_categoryIds[i] == categoryId) {
            m_currentValue = m_categoryValues[i];
            break;
        }
    }
    return m_currentValue;
}

int EquivalentResults::setDistribution(int n, const double* probabilities, const double* values)
{
    m_distributionValues.clear();
    m_distributionProbabilities.clear();
    if (n <= 0 || !probabilities || !values) {
        m_distributionCount = 0;
        return 0;
    }
    m_distributionProbabilities.assign(probabilities, probabilities + n);
    m_distributionValues.assign(values, values + n);
    m_distributionCount = n;
    return n;
}

int EquivalentResults::setQuantiles(int n, const double* values)
{
    static constexpr double kProbabilities[kQuantileCount] = {0.95, 0.75, 0.5, 0.25, 0.05};
    if (n != kQuantileCount || !values) {
        m_distributionCount = 0;
        return 0;
    }
    return setDistribution(n, kProbabilities, values);
}

int EquivalentResults::setQuantiles(int n, const float* values)
{
    // The cast picks the double overload, which sets the count to 0; a bare nullptr would fit both
    // overloads and not compile.
    if (n != kQuantileCount || !values) return setQuantiles(n, static_cast<const double*>(nullptr));
    double widened[kQuantileCount];
    for (int i = 0; i < kQuantileCount; ++i) widened[i] = values[i];
    return setQuantiles(n, widened);
}
