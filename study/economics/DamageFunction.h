#pragma once
// An occupancy type: the depth-damage functions of one class of structures (component tables 0
// structure, 1 content, 2 other, 3 car: damage in percent of the value against depth, each with
// the uncertainty of its damage), its damage category, the content and other value as percent of
// the structure value, and the error distributions of the first-floor elevation (0) and of the
// structure (1), content (2), other (3) and car (4) values. A direct-dollar type holds the
// damage in dollars of one structure.

#include "DamageFunctionBase.h"
#include "ErrorDistribution.h"

#include <array>
#include <string>
#include <string_view>

class DamageFunction : public DamageFunctionBase {
public:
    static constexpr int kDistributionCount = 5;
    enum Distribution : int { kFirstFloor = 0, kStructureValue = 1, kContentValue = 2, kOtherValue = 3, kCarValue = 4 };
    static constexpr double kUnset = -901.0;

    DamageFunction() = default;
    DamageFunction(const DamageFunction&) = default;
    DamageFunction& operator=(const DamageFunction&) = default;
    ~DamageFunction() override = default;

    // The base clear and the members back to construction; the five distributions stay.
    void clear() override;
    // The base validation; 25 without a damage category; then the distributions of the first
    // floor and of the structure, content and other values.
    [[nodiscard]] int validate() override;
    // The standard deviations of the depth-damage tables and of the five value uncertainties (the
    // first floor's, the structure's, the content's, the other's and the car's): 0 or 28.
    [[nodiscard]] int checkSpreads() const;

    // A blank name or "DIRECT" (any case) names a direct-dollar type "Direct" followed by a new
    // occupancy-type id in six digits, and is refused (25) for any other type. 0.
    [[nodiscard]] int setNameAndDirect(std::string_view name, int direct);
    // "Direct" for a direct-dollar type, else the name.
    std::string getDisplayName() const;
    // The category's name from the study's category list (empty when none).
    const std::string& getCategoryName();
    // A blank name changes nothing; 45 for a name the category list does not hold.
    [[nodiscard]] int setCategoryByName(std::string_view name);

    // 0, or 27 for an index outside 0-4.
    [[nodiscard]] int getErrorDistribution(int index, ErrorDistribution& distribution) const;
    [[nodiscard]] int setErrorDistribution(int index, const ErrorDistribution& distribution);
    const ErrorDistribution* errorDistribution(int index) const;
    // A value drawn from distribution index around value (the value itself for another index).
    double sampleValue(int index, double value);
    // The error band of value under distribution index: 0, or 59 for another index.
    [[nodiscard]] int getErrorLimits(int index, double value, double& low, double& high) const;

    int getDirectDollar() const { return m_directDollar; }
    void setDirectDollar(int flag) { m_directDollar = flag; }
    int getCategoryId() const { return m_categoryId; }
    void setCategoryId(int id) { m_categoryId = id; }
    double getContentRatio() const { return m_contentRatio; }
    void setContentRatio(double ratio) { m_contentRatio = ratio; }
    double getOtherRatio() const { return m_otherRatio; }
    void setOtherRatio(double ratio) { m_otherRatio = ratio; }

private:
    static bool validDistribution(int index) { return index >= 0 && index < kDistributionCount; }

    int m_directDollar = 0;
    int m_categoryId = -1;
    std::string m_categoryName;
    double m_contentRatio = kUnset;
    double m_otherRatio = kUnset;
    std::array<ErrorDistribution, kDistributionCount> m_distributions;
};
