// The result data management summaries: which expected-annual-damage and equivalent results
// the study holds, how current they are, and whether uncertainty was used.

#include "DataManagementSummaries.h"
#include "test_result_fixture.h"

#include <gtest/gtest.h>

using resulttest::ResultStudy;

namespace {

// Reads every row by the column count, keeping a null item apart from an empty text.
std::vector<std::vector<std::string>> readWithNulls(QueryObject& report)
{
    std::vector<std::vector<std::string>> rows;
    if (report.getRowCount() == 0) return rows;
    do {
        std::vector<std::string> row;
        for (int j = 0; j < report.getColumnCount(); ++j) {
            const char* text = report.nextItem();
            row.push_back(text ? text : "<null>");
        }
        rows.push_back(row);
    } while (report.nextRow() != 0);
    return rows;
}

class SummaryTest : public ResultStudy {
protected:
    void SetUp() override
    {
        ResultStudy::SetUp();
        buildLists();
    }
};

TEST_F(SummaryTest, ExpectedDamageSummaryListsEveryPlanAndYear)
{
    storeEadEverywhere("Without", "2000");
    storeEadEverywhere("Without", "2050");
    invalidateEad(withoutId, yearId("2050"), riverId, gammaId);
    // Levee: 2000 computed without uncertainty, 2050 never.
    for (const auto& key : reaches()) {
        EADResult result = resulttest::makeEad({commId, resId}, {1.0, 2.0}, 100.0);
        result.setRunParameters(0, 0.01, 5.0);
        ASSERT_EQ(study->mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, "Levee", "2000", key.stream,
                                                                      key.reach, ""),
                  0);
    }
    EADDataManagementSummary report;
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 5);
    auto rows = readWithNulls(report);
    std::sort(rows.begin(), rows.end());
    // Storing stamps each result with the time it was stored: the dates are compared by form.
    ASSERT_EQ(rows.size(), 4u);
    for (auto& row : rows) {
        std::string& date = row[3];
        if (date == "*****") continue;
        EXPECT_GE(date.size(), 10u) << date;
        date = (date[0] == '+' ? "+" : "") + std::string("<date>");
    }
    const std::vector<std::vector<std::string>> expected = {
        {"Levee", "Levee along the creek", "2000", "<date>", "<null>"},
        {"Levee", "Levee along the creek", "2050", "*****", "<null>"},
        {"Without", withoutDescription, "2000", "<date>", "Yes"},
        {"Without", withoutDescription, "2050", "+<date>", "Yes"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(SummaryTest, EquivalentSummaryShowsMissingAndInvalidResults)
{
    storeEadEverywhere("Without", "2000");
    storeEquivalentEverywhere("Without", withoutId);
    ASSERT_EQ(storeEquivalent("Levee", leveeId, "Alpha", alphaId), 0);
    ASSERT_EQ(study->mp_equivalentResults->markPlanReach(0, withoutId, betaId), 0);
    EquivDataManagementSummary report;
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 4);
    auto rows = readWithNulls(report);
    std::sort(rows.begin(), rows.end());
    const std::vector<std::vector<std::string>> expected = {
        {"Levee", "Levee along the creek", "*****", "<null>"},
        {"Without", withoutDescription, "+14 Dec 2026 09:00:00", "Yes"},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
