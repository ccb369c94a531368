#pragma once
// study/results: expected-annual-damage results, equivalent results and their version labels.
// Reading and stamping a result reaches the open study (Study, StudyParameters) above.
//
// The stored result of one expected-annual-damage computation for one plan, analysis year,
// stream and damage reach: the run parameters, the simulation statistics, the damage in total
// and by damage category with its distribution, the average functions, project performance and
// the damage computed without uncertainty. A plain holder: it computes only complements
// (1 - p), totals and type conversions.
//
// Tables are given as a count and arrays of that length (two-dimensional tables column after
// column). Every by-category table holds one entry more than the categories: id -1 and the
// total. The limits below are checked; a table beyond them is refused with 27 and a notice.

#include "DamageCategory.h"
#include "ZbObjectDataLook.h"

#include <string>
#include <string_view>
#include <vector>

class EADResult : public ZbObjectDataLook {
public:
    // The categories a result holds the damage of; its by-category tables hold one entry more.
    static constexpr int kMaxCategories = DamageCategory::kComputedLimit;
    static constexpr int kMaxWithoutUncertainty = 21;   // categories without uncertainty
    static constexpr int kMaxFunctionRows = 200;        // rows of the functions without uncertainty
    static constexpr int kMaxFunctionValues = 4200;     // their damage values
    static constexpr int kVersionLabelWidth = 180;
    static constexpr int kDateWidth = 80;

    EADResult();
    EADResult(const EADResult&) = default;
    EADResult(EADResult&&) = default;
    EADResult& operator=(const EADResult&) = default;
    EADResult& operator=(EADResult&&) = default;
    ~EADResult() override;

    // The base clear, an empty date, not valid and out of date, the run parameters 1, 0.01 and
    // 5.0, the fixed parameters 50 and 6.0, every count 0. The tables are kept for reuse.
    void clear() override;
    // clear, then every table freed.
    void reset();
    void freeTables();

    int validateFields() override { return 0; }
    // 39 while the result is not valid or is marked out of date, else 0.
    [[nodiscard]] int validate() override;

    // ---- Setters: 0, 27 for a table beyond its limits, 40 as the tables say ----------------
    // The characters before the first control character, at most 80, trailing blanks cut; the
    // result becomes valid.
    [[nodiscard]] int setDate(std::string_view text);
    const std::string& setVersionLabel(std::string_view text);
    // The study's result label for the value.
    const std::string& setVersionLabelFor(double value);
    int setRunParameters(int useUncertainty, double targetProbability, double targetDamageFraction);
    [[nodiscard]] int setStatsTable(int interval, int count, const double* mean, const double* standardDeviation,
                                    const double* skew);
    [[nodiscard]] int setProbabilityTable(int count, const double* probabilities, const int* integers);
    // 40 also for a count of 0 or less or a missing array.
    [[nodiscard]] int setCumulativeEadTable(int count, const double* probabilities, const int* integers,
                                            const double* cumulativeEad);
    // damage: count x categoryCount values, column after column (a total column given after
    // them is not used: the total is the sum of the category columns).
    [[nodiscard]] int setAverageFunctionTable(int count, const double* probability, const double* flow,
                                              const double* regulatedFlow, const double* stage, int categoryCount,
                                              const double* damage);
    [[nodiscard]] int setAverageFunctionsFromFloats(int count, const float* probability, const float* flow,
                                                    const float* regulatedFlow, const float* stage, int categoryCount,
                                                    const float* damage);
    int setTargetStageResults(double targetStage, double meanAep, double medianAep);
    [[nodiscard]] int setTargetEventTable(int count, const double* eventProbabilities, const double* probNotExceeded);
    // values: eventCount x rowCount conditional values, column after column.
    [[nodiscard]] int setEventTable(int eventCount, int rowCount, const double* firstColumn, const double* values);
    [[nodiscard]] int setLongTermRiskTable(int count, const double* years, const double* probabilities);
    [[nodiscard]] int setPerformanceTables(int eventCount, const double* eventProbabilities, int valueCount,
                                           const double* conditionalValues, int riskCount, const double* riskYears,
                                           const double* riskProbabilities, const double* probNotExceeded);
    [[nodiscard]] int setPerformanceFromFloats(int eventCount, const float* eventProbabilities, int valueCount,
                                               const float* conditionalValues, int riskCount, const float* riskYears,
                                               const float* riskProbabilities, const float* probNotExceeded);
    // categoryCount categories (1 to 20) with their ids and values; the total is added.
    [[nodiscard]] int setEadByCategoryTable(int categoryCount, const int* ids, const double* values);
    [[nodiscard]] int setDistribution(int categoryCount, const int* ids, const double* values, int calcCount,
                                      const double* cumulativeEad, int distributionCount, const double* distributionA,
                                      const double* distributionB);
    [[nodiscard]] int setDistributionFromFloats(int useUncertainty, int categoryCount, const int* ids,
                                                const float* values, int calcCount, const float* cumulativeEad,
                                                int distributionCount, const float* distributionA,
                                                const float* distributionB);
    [[nodiscard]] int setEadDistributionTable(int count, const double* distributionA, const double* distributionB);
    [[nodiscard]] int setEadDistributionEx(int histogramParameter, int count, const int* hits, const double* values,
                                           const double* frequencies);
    [[nodiscard]] int setAepDistributionEx(int histogramParameter, int count, const int* hits, const double* values,
                                           const double* frequencies);
    [[nodiscard]] int setEadDistributionExFromFloats(int histogramParameter, int count, const int* hits,
                                                     const float* values, const float* frequencies);
    [[nodiscard]] int setAepDistributionExFromFloats(int histogramParameter, int count, const int* hits,
                                                     const float* values, const float* frequencies);
    [[nodiscard]] int setDistributionsExFromFloats(int histogramParameter, int eadCount, int aepCount,
                                                   const int* eadHits, const int* aepHits, const float* eadValues,
                                                   const float* eadFrequencies, const float* aepValues,
                                                   const float* aepFrequencies);
    [[nodiscard]] int setSimulationTable(int count, const double* values, const double* probabilities);
    [[nodiscard]] int setSimulationTableFromFloats(int count, const float* values, const float* probabilities);
    // Without uncertainty, by category: at most 21 entries.
    [[nodiscard]] int setCategoryIds(int count, const int* ids, const double* values);
    // Without uncertainty, functions: at most 200 rows and 4,200 damage values (rows x count,
    // column after column).
    [[nodiscard]] int setMatrixTables(int count, int rows, const double* probability, const double* flow,
                                      const double* stage, const double* damage);

    // ---- Getters: copies the caller owns ---------------------------------------------------
    // The date as setDate keeps it, and the validity flag.
    [[nodiscard]] int getDate(std::string& date) const;
    using ZbObjectData::getDate;
    const std::string& getVersionLabel() const { return m_versionLabel; }
    void getRunParameters(int& useUncertainty, double& targetProbability, double& targetDamageFraction) const;
    void getStatsTable(int& interval, int& count, int& categoryCount, std::vector<double>& mean,
                       std::vector<double>& standardDeviation, std::vector<double>& skew) const;
    void getTablesForReport(int& interval, int& count, int& categoryCount, std::vector<double>& mean,
                            std::vector<double>& standardDeviation, std::vector<double>& skew) const
    {
        getStatsTable(interval, count, categoryCount, mean, standardDeviation, skew);
    }
    void getProbabilityTable(int& count, std::vector<double>& probabilities, std::vector<int>& integers) const;
    // 17 with empty copies when the count or the category count is below 1.
    [[nodiscard]] int getAverageFunctionTable(int& count, std::vector<double>& probability, std::vector<double>& flow,
                                              std::vector<double>& regulatedFlow, std::vector<double>& stage,
                                              int& categoryCount, std::vector<double>& damage) const;
    [[nodiscard]] int getTableCopies(int& count, std::vector<double>& probability, std::vector<double>& flow,
                                     std::vector<double>& regulatedFlow, std::vector<double>& stage, int& categoryCount,
                                     std::vector<double>& damage) const
    {
        return getAverageFunctionTable(count, probability, flow, regulatedFlow, stage, categoryCount, damage);
    }
    void getTargetStageResults(double& targetStage, double& meanAep, double& medianAep) const;
    void getPerformanceTables(int& eventCount, std::vector<double>& eventProbabilities,
                              std::vector<double>& probNotExceeded, int& conditionalCount,
                              std::vector<double>& conditionalValues, int& riskCount,
                              std::vector<double>& riskYears, std::vector<double>& riskProbabilities) const;
    // categoryCount + 1 entries, the last id -1 with the total.
    void getCategoryValues(int& categoryCount, std::vector<int>& ids, std::vector<double>& values) const;
    void getCategoryTables(int& categoryCount, std::vector<int>& ids, std::vector<double>& values, int& calcCount,
                           std::vector<double>& cumulativeEad, int& distributionCount,
                           std::vector<double>& distributionA, std::vector<double>& distributionB) const;
    // Both histograms as count + 1 entries (the first count filled) when both counts are at
    // least 1; else the lengths are 0 and the copies empty.
    void getDistributionHistograms(int& histogramParameter, int& eadCount, int& aepCount, int& eadLength,
                                   int& aepLength, std::vector<int>& eadHits, std::vector<double>& eadValues,
                                   std::vector<double>& eadFrequencies, std::vector<double>& eadComplements,
                                   std::vector<int>& aepHits, std::vector<double>& aepValues,
                                   std::vector<double>& aepFrequencies,
                                   std::vector<double>& aepComplements) const;

    // ---- The held tables, for storage ------------------------------------------------------
    int getUseUncertainty() const { return m_useUncertainty; }
    double getTargetProbability() const { return m_targetProbability; }
    double getTargetDamageFraction() const { return m_targetDamageFraction; }
    int getEquivalentRecordLength() const { return m_equivalentRecordLength; }
    double getDiscountRate() const { return m_discountRate; }
    void setFixedParameters(int equivalentRecordLength, double discountRate)
    {
        m_equivalentRecordLength = equivalentRecordLength;
        m_discountRate = discountRate;
    }
    int getStatsInterval() const { return m_statsInterval; }
    int getStatsCount() const { return m_statsCount; }
    const std::vector<double>& statsMean() const { return m_statsMean; }
    const std::vector<double>& statsStandardDeviation() const { return m_statsStandardDeviation; }
    const std::vector<double>& statsSkew() const { return m_statsSkew; }
    void setStatsInterval(int interval) { m_statsInterval = interval; }

    int getCalcCount() const { return m_calcCount; }
    const std::vector<double>& calcProbabilities() const { return m_calcProbabilities; }
    const std::vector<double>& calcComplements() const { return m_calcComplements; }
    const std::vector<int>& calcIntegers() const { return m_calcIntegers; }
    const std::vector<double>& cumulativeEad() const { return m_cumulativeEad; }

    int getConditionalCount() const { return m_conditionalCount; }
    const std::vector<double>& conditionalValues() const { return m_conditionalValues; }

    int getAverageCount() const { return m_averageCount; }
    int getAverageCategoryCount() const { return m_averageCategoryCount; }
    const std::vector<double>& averageProbability() const { return m_averageProbability; }
    const std::vector<double>& averageFlow() const { return m_averageFlow; }
    const std::vector<double>& averageRegulatedFlow() const { return m_averageRegulatedFlow; }
    const std::vector<double>& averageStage() const { return m_averageStage; }
    // count x (categories + 1), column after column, the total last.
    const std::vector<double>& averageDamage() const { return m_averageDamage; }

    double getTargetStage() const { return m_targetStage; }
    double getTargetAepMean() const { return m_targetAepMean; }
    double getTargetAepMedian() const { return m_targetAepMedian; }

    int getEventCount() const { return m_eventCount; }
    const std::vector<double>& eventProbabilities() const { return m_eventProbabilities; }
    const std::vector<double>& probNotExceeded() const { return m_probNotExceeded; }

    int getRiskCount() const { return m_riskCount; }
    const std::vector<double>& riskYears() const { return m_riskYears; }
    const std::vector<double>& riskProbabilities() const { return m_riskProbabilities; }

    int getCategoryCount() const { return m_categoryCount; }
    const std::vector<int>& categoryIds() const { return m_categoryIds; }
    const std::vector<double>& categoryIdsAsDoubles() const { return m_categoryIdsAsDoubles; }
    const std::vector<double>& categoryValues() const { return m_categoryValues; }

    int getWithoutUncertaintyCount() const { return m_withoutCount; }
    const std::vector<int>& withoutIds() const { return m_withoutIds; }
    const std::vector<double>& withoutIdsAsDoubles() const { return m_withoutIdsAsDoubles; }
    const std::vector<double>& withoutEad() const { return m_withoutEad; }

    int getMatrixRows() const { return m_matrixRows; }
    int getMatrixCount() const { return m_matrixCount; }
    const std::vector<double>& matrixProbability() const { return m_matrixProbability; }
    const std::vector<double>& matrixFlow() const { return m_matrixFlow; }
    const std::vector<double>& matrixStage() const { return m_matrixStage; }
    const std::vector<double>& matrixDamage() const { return m_matrixDamage; }

    int getDistributionCount() const { return m_distributionCount; }
    const std::vector<double>& distributionA() const { return m_distributionA; }
    const std::vector<double>& distributionB() const { return m_distributionB; }

    int getHistogramParameter() const { return m_histogramParameter; }
    int getEadHistogramCount() const { return m_eadHistogram.count; }
    int getAepHistogramCount() const { return m_aepHistogram.count; }
    const std::vector<int>& eadHistogramHits() const { return m_eadHistogram.hits; }
    const std::vector<double>& eadHistogramValues() const { return m_eadHistogram.values; }
    const std::vector<double>& eadHistogramFrequencies() const { return m_eadHistogram.frequencies; }
    const std::vector<double>& eadHistogramComplements() const { return m_eadHistogram.complements; }
    const std::vector<int>& aepHistogramHits() const { return m_aepHistogram.hits; }
    const std::vector<double>& aepHistogramValues() const { return m_aepHistogram.values; }
    const std::vector<double>& aepHistogramFrequencies() const { return m_aepHistogram.frequencies; }
    const std::vector<double>& aepHistogramComplements() const { return m_aepHistogram.complements; }

    int getAepDistributionCount() const { return m_aepDistributionCount; }
    const std::vector<double>& aepDistributionValues() const { return m_aepDistributionValues; }
    const std::vector<double>& aepDistributionProbabilities() const { return m_aepDistributionProbabilities; }
    const std::vector<double>& aepDistributionComplements() const { return m_aepDistributionComplements; }

private:
    struct Histogram {
        int capacity = 0;
        int count = 0;
        std::vector<int> hits;
        std::vector<double> values;
        std::vector<double> frequencies;
        std::vector<double> complements;
    };
    [[nodiscard]] int setHistogram(Histogram& histogram, int histogramParameter, int count, const int* hits,
                                   const double* values, const double* frequencies);
    void recomputeCategoryTotal();

    int m_useUncertainty = 1;
    double m_targetProbability = 0.01;
    double m_targetDamageFraction = 5.0;
    int m_equivalentRecordLength = 50;
    double m_discountRate = 6.0;

    int m_statsInterval = 0;
    int m_statsCount = 0;
    std::vector<double> m_statsMean;
    std::vector<double> m_statsStandardDeviation;
    std::vector<double> m_statsSkew;

    int m_calcCount = 0;
    std::vector<double> m_calcProbabilities;
    std::vector<double> m_calcComplements;
    std::vector<int> m_calcIntegers;
    std::vector<double> m_cumulativeEad;

    int m_conditionalCount = 0;
    std::vector<double> m_conditionalValues;

    int m_averageCount = 0;
    std::vector<double> m_averageProbability;
    std::vector<double> m_averageFlow;
    std::vector<double> m_averageRegulatedFlow;
    std::vector<double> m_averageStage;
    int m_averageCategoryCount = 0;
    std::vector<double> m_averageDamage;

    double m_targetStage = 0.0;
    double m_targetAepMean = 0.0;
    double m_targetAepMedian = 0.0;

    int m_eventCount = 0;
    std::vector<double> m_eventProbabilities;
    std::vector<double> m_probNotExceeded;

    int m_riskCount = 0;
    std::vector<double> m_riskYears;
    std::vector<double> m_riskProbabilities;

    int m_categoryCount = 0;
    std::vector<int> m_categoryIds;
    std::vector<double> m_categoryIdsAsDoubles;
    std::vector<double> m_categoryValues;

    int m_withoutCount = 0;
    std::vector<int> m_withoutIds;
    std::vector<double> m_withoutIdsAsDoubles;
    std::vector<double> m_withoutEad;

    int m_matrixRows = 0;
    int m_matrixCount = 0;
    std::vector<double> m_matrixProbability;
    std::vector<double> m_matrixFlow;
    std::vector<double> m_matrixStage;
    std::vector<double> m_matrixDamage;

    int m_distributionCount = 0;
    std::vector<double> m_distributionA;
    std::vector<double> m_distributionB;

    int m_histogramParameter = 0;
    Histogram m_eadHistogram;
    Histogram m_aepHistogram;

    int m_aepDistributionCapacity = 0;
    int m_aepDistributionCount = 0;
    std::vector<double> m_aepDistributionValues;
    std::vector<double> m_aepDistributionProbabilities;
    std::vector<double> m_aepDistributionComplements;

    std::string m_versionLabel;
};
