#pragma once
// The aggregation of one damage reach: its stage grid at the reach's index location, the
// damage categories, and for every grid stage, category and component (structure, content,
// other, car, total) the sums of the structures' mean damages and of their variances. It also
// carries the per-structure expected-annual-damage work on a fixed grid of 42 exceedance
// probabilities and the flood-zone counts. ReachAggregationList holds one per damage reach.

#include "ColumnWidth.h"
#include "DamageCategory.h"
#include "TextUtil.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class FrequencyFunction;
class RatingCurve;

class ReachAggregation {
public:
    static constexpr int kComponentCount = 5;
    static constexpr int kMaxCategories = DamageCategory::kComputedLimit;
    static constexpr int kGridCount = 42;
    static constexpr int kZoneCount = 9;
    static constexpr double kUnsetStage = -9.01e32;
    static const char* const kComponentNames[kComponentCount];
    static const double kGridProbabilities[kGridCount];
    static const double kZoneProbabilities[kZoneCount];

    ReachAggregation();

    // Grid, names, per-elevation values, damage sums and flood-zone counts back to empty.
    void reset();
    // 1 when a count is 0 or less; 0 unchanged when both counts are the current ones; else
    // everything (re)allocated.
    [[nodiscard]] int allocate(int elevationCount, int categoryCount, int profileCount);

    void setStreamName(std::string_view name) { m_streamName = std::string(name.substr(0, 32)); }
    void setReachName(std::string_view name) { m_reachName = std::string(name.substr(0, 32)); }
    const std::string& getStreamName() const { return m_streamName; }
    const std::string& getReachName() const { return m_reachName; }

    // Index below 0 appends (-1 once the count passes 20); index above 19: -3; else 0.
    int setCategoryName(int index, std::string_view name);
    std::string getCategoryName(int index) const;
    [[nodiscard]] int findCategory(std::string_view name) const;
    int getCategoryCount() const { return m_categoryCount; }

    int getElevationCount() const { return m_elevationCount; }
    int isScaled() const { return m_scaled; }
    void setStageGrid(int count, double lowest, double highest, double increment);
    [[nodiscard]] int getStageGrid(int& count, double& lowest, double& highest, double& increment) const;

    // ---- Per elevation ------------------------------------------------------------------------
    [[nodiscard]] int setStage(int e, double stage);
    double getStage(int e) const { return checked(e) ? m_stage[static_cast<std::size_t>(e)] : badIndex(e); }
    [[nodiscard]] int setStructureStage(int e, double stage);
    double getStructureStage(int e) const
    {
        return checked(e) ? m_structureStage[static_cast<std::size_t>(e)] : badIndex(e);
    }
    void resetStructureStages();
    [[nodiscard]] int setProbability(int e, double p);
    double getProbability(int e) const { return checked(e) ? m_probability[static_cast<std::size_t>(e)] : badIndex(e); }
    [[nodiscard]] int setFlow(int e, double q);
    double getFlow(int e) const { return checked(e) ? m_flow[static_cast<std::size_t>(e)] : badIndex(e); }
    [[nodiscard]] int setBracket(int e, int lower, int upper, double fraction, double offset);
    [[nodiscard]] int getBracket(int e, int& lower, int& upper, double& fraction, double& offset) const;
    const double* stages() const { return m_stage.data(); }
    const double* structureStages() const { return m_structureStage.data(); }
    const double* probabilities() const { return m_probability.data(); }
    const double* flows() const { return m_flow.data(); }

    // ---- Profiles ------------------------------------------------------------------------------
    void clearValidProfiles() { m_validProfiles.clear(); }
    void addValidProfile(int profile) { m_validProfiles.push_back(profile); }
    int getValidProfileCount() const { return static_cast<int>(m_validProfiles.size()); }
    int getValidProfile(int i) const { return m_validProfiles[static_cast<std::size_t>(i)]; }
    void setStructureStages(int n, const double* values);
    int getStructureStages(std::vector<double>& values) const;
    int getProfileCount() const { return m_profileCount; }

    // ---- Damage sums -------------------------------------------------------------------------
    // 2 bad elevation, 45 bad category, -5 bad component, else 0.
    [[nodiscard]] int addDamage(int e, int category, int component, double meanDamage, double variance);
    double getDamage(int e, int category, int component) const;
    [[nodiscard]] int getDamageAndStdDev(int e, int category, int component, double& damage, double& stdDev) const;

    // ---- Storing -----------------------------------------------------------------------------
    // Stores one function per category: the last store result (0 all stored).
    [[nodiscard]] int storeFunctions(std::ostream& trace, int traceLevel, std::string_view planName,
                                     std::string_view yearName);
    // Appends the bad categories (not stored, or total damage decreasing); 1 when the last
    // category tested was good.
    int findBadFunctions(int& count, std::vector<int>& streamIds, std::vector<int>& reachIds,
                                       std::vector<int>& categoryIds, std::vector<int>& notStored,
                                       std::vector<int>& decreasing);
    int isNotStored(int category) const { return m_notStored[static_cast<std::size_t>(category)]; }

    // ---- Probabilities, expected annual damage and flood zones -----------------------------------
    // The probability and flow of each grid stage from the reach's frequency function and, for a
    // discharge-frequency function, the stage-discharge function given (none: the flows stay unset).
    int computeProbabilityAndFlow(std::string_view planName, std::string_view yearName, const RatingCurve* rating);
    void computeProbabilityGrid(std::ostream& trace, int traceLevel, const FrequencyFunction* frequency,
                                const RatingCurve* rating, int curveRows, const double* curveProbabilities,
                                const double* curveValues);
    double computeStructureEad(const double* damagePerStage, double protectionStage, int categoryIndex);
    void countFloodZone(int categoryIndex);
    void writeStructureEadHeader(std::ostream& out, int traceLevel) const;
    void writeStructureEad(std::ostream& out, std::string_view structureName, std::string_view categoryName,
                           double station, std::string_view reachName) const;
    void writeStructureEadDetail(std::ostream& out, std::string_view structureName, std::string_view categoryName,
                                 double station, std::string_view reachName) const;
    double getEadSum(int category) const;
    int getZoneCount(int zone, int category) const;
    double getStructureEad() const { return m_structureEad; }
    double getGridStage(int i) const { return m_gridStage[static_cast<std::size_t>(i)]; }
    double getGridFlow(int i) const { return m_gridFlow[static_cast<std::size_t>(i)]; }
    double getGridDamage(int i) const { return m_gridDamage[static_cast<std::size_t>(i)]; }

    // One row of the engine's scaling table.
    void writeScalingRow(std::ostream& out, int blankSeparator, char separator, double obsMin, double obsMax,
                         int minOrdinates, int maxOrdinates, double probMinFlow, double probMaxFlow,
                         double probMinStage, double probMaxStage, double rateMinStage, double rateMaxStage) const;

private:
    bool checked(int e) const { return e >= 0 && e < m_elevationCount && e < static_cast<int>(m_stage.size()); }
    static double badIndex(int e) { return e < 0 ? -1.0 : -2.0; }
    int checkSet(int e) const { return e < 0 ? -1 : (e >= m_elevationCount ? -2 : 0); }
    std::size_t cell(int category, int e) const
    {
        return static_cast<std::size_t>(category) * static_cast<std::size_t>(m_elevationCount) +
               static_cast<std::size_t>(e);
    }
    // Whether the damage sums hold a cell for (category, e): a category appended or a grid set
    // after the allocation has none.
    bool stored(int category, int e) const
    {
        return e < m_elevationCount && cell(category, e) < m_damage[0].size();
    }
    void resetElevations();
    void resetProbabilityGrid();

    TextUtilRef m_sharedText;
    TextUtil m_text;
    int m_elevationCount = 0;
    int m_categoryCount = 0;
    int m_lastAppended = -1;
    int m_profileCount = 0;
    int m_scaled = 0;
    int m_lastStoreResult = 0;
    double m_lowest = 0.0;
    double m_highest = 10000.0;
    double m_increment = 1000.0;
    std::string m_streamName;
    std::string m_reachName;
    std::vector<std::string> m_categoryNames;
    std::vector<int> m_notStored;
    std::vector<double> m_stage, m_structureStage, m_fraction, m_offset, m_probability, m_flow;
    std::vector<int> m_upper, m_lower;
    std::vector<int> m_validProfiles;
    std::array<std::vector<double>, kComponentCount> m_damage;
    std::array<std::vector<double>, kComponentCount> m_variance;
    std::vector<double> m_profileStages;
    std::array<double, kGridCount> m_gridFlow{}, m_gridStage{}, m_gridDamage{}, m_gridStructureStage{},
        m_gridWidth{}, m_gridIncrement{};
    double m_structureEad = 0.0;
    std::vector<double> m_eadByCategory;
    std::array<int, kZoneCount> m_zonePosition{};
    std::vector<int> m_zoneCounts;
};

class ReachAggregationList {
public:
    // Frees the old entries and makes room for capacity entries: 0 (the failure bits otherwise).
    [[nodiscard]] int allocate(int capacity);
    void clear()
    {
        m_entries.clear();
        m_current = -1;
    }
    int count() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] int first();
    [[nodiscard]] int next();
    ReachAggregation* current() { return m_current >= 0 ? &m_entries[static_cast<std::size_t>(m_current)] : nullptr; }
    int currentIndex() const { return m_current; }
    void setCurrent(int index) { m_current = index >= 0 && index < count() ? index : -1; }
    ReachAggregation& at(int index) { return m_entries[static_cast<std::size_t>(index)]; }
    // 2 when full; else appends a copy and makes it current.
    [[nodiscard]] int add(const ReachAggregation& aggregation);
    // 2 without a current entry; else copies into it (nothing to copy when it is the entry).
    [[nodiscard]] int replaceCurrent(const ReachAggregation& aggregation);
    // Makes the entry of the stream and reach current (case ignored): 0, or 43.
    [[nodiscard]] int find(std::string_view streamName, std::string_view reachName);

private:
    int m_capacity = 0;
    int m_current = -1;
    std::vector<ReachAggregation> m_entries;
};
