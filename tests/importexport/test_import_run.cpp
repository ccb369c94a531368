// The keyword import run as a whole: separators, cancelling, long lines, rewriting stored
// structures, and the progress lines of the import status.

#include "import_study_fixture.h"

#include "Structure.h"

#include <gtest/gtest.h>

namespace {

using importtest::ImportStudy;
using importtest::line;

// A host that asks to stop from the n-th poll on.
class CancellingHost : public RecordingHost {
public:
    explicit CancellingHost(int after) : m_after(after) {}
    bool cancelRequested() override { return ++m_polls >= m_after; }

private:
    int m_after;
    int m_polls = 0;
};

class ImportRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(fixture.openResult(), 0); }
    Study& study() { return fixture.study(); }
    ImportStudy fixture;
};

TEST_F(ImportRunTest, CommaSeparatedFileReadsWithTheStudysSeparator)
{
    fixture.options().setSeparators(",");
    const auto run = fixture.runImport("Plan_Name,Plan_Desc,\r\nComma plan,Split at commas\r\n");
    ASSERT_EQ(run.result, 0);
    Plan plan;
    ASSERT_EQ(study().mp_planList->readObjectByName("Comma plan", plan), 0) << run.log;
    EXPECT_EQ(plan.getDescription(), "Split at commas");
}

TEST_F(ImportRunTest, WithoutSeparatorsBlanksSeparateTheFields)
{
    fixture.options().setSeparators("");
    const auto run = fixture.runImport("Cat_Name      Cat_Description     Cost_Factor\r\n"
                                       "Res           Homes               1.5\r\n");
    ASSERT_EQ(run.result, 0);
    DamageCategory category;
    ASSERT_EQ(study().mp_damageCategoryList->readByName("Res", category), 0) << run.log;
    EXPECT_EQ(category.getDescription(), "Homes");
    EXPECT_DOUBLE_EQ(category.getPriceFactor(), 1.5);
}

TEST_F(ImportRunTest, ByteOrderMarkBeforeTheFirstKeyRecordIsPassedOver)
{
    const auto run =
        fixture.runImport("\xEF\xBB\xBF" + line({"Plan_Name", "Plan_Desc"}) + line({"Marked", "Saved with a mark"}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.count(AsciiImport::kCountPlans), 1) << run.log;
    Plan plan;
    ASSERT_EQ(study().mp_planList->readObjectByName("Marked", plan), 0) << run.log;
    EXPECT_EQ(plan.getDescription(), "Saved with a mark");
}

TEST_F(ImportRunTest, CancelStopsAfterTheLineInHandAndStoresWhatIsPending)
{
    CancellingHost cancelling(3);
    ScopedHost scoped(cancelling);
    const std::string text = line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"}) +
                             line({"RES1", "Homes", "Res", "Stage", "0", "1"}) + line({"RES1", "", "", "S", "0", "20"}) +
                             line({"Plan_Name"}) + line({"Never imported"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountOccupancyTypes), 1) << run.log;
    DamageFunction type;
    EXPECT_EQ(study().mp_damageFunctionList->readByName("RES1", type), 0);
    EXPECT_LT(study().mp_planList->findIdByName("Never imported"), 0);
    EXPECT_TRUE(run.logHas("Summary of Import"));
}

TEST_F(ImportRunTest, LineLongerThanTheBufferIsCutWithAWarning)
{
    const std::string description(6000, 'x');
    const auto run = fixture.runImport(line({"Plan_Name", "Plan_Desc"}) + line({"Long", description}));
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.logHas("Warning, line 2: the line is longer than 4,999 characters")) << run.log.substr(0, 2000);
    EXPECT_GT(study().mp_planList->findIdByName("Long"), 0);
}

TEST_F(ImportRunTest, SecondImportOfAStructureRewritesItsRecord)
{
    const std::string key = line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val"});
    ASSERT_EQ(fixture.runImport(key + line({"S1", "Res", "Main", "RES1", "10", "1000"})).result, 0);
    const auto run = fixture.runImport(key + line({"S1", "Res", "Main", "RES1", "12", "2500"}));
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.logHas("Replace record, failToStore: 0\nStructure S1 was successfully stored.")) << run.log;
    EXPECT_EQ(study().mp_structureList->getRecordCount(), 1);
    Structure s;
    ASSERT_EQ(study().mp_structureList->selectSortOrder(1), 0);
    ASSERT_EQ(study().mp_structureList->seekName("S1"), 0);
    ASSERT_EQ(study().mp_structureList->readCurrentStructure(s), 0);
    EXPECT_DOUBLE_EQ(s.getStation(), 12.0);
    EXPECT_DOUBLE_EQ(s.getValue(0), 2500.0);
}

TEST_F(ImportRunTest, ProgressLinesAndSummaryGoToTheImportStatus)
{
    std::string text = line({"Plan_Name"});
    for (int i = 0; i < 12; ++i) text += line({"Plan " + std::to_string(i)});
    text += line({"Strm_Nme"}) + line({"Main"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    const auto lines = fixture.host().texts(RecordingHost::Kind::ImportStatus);
    ASSERT_FALSE(lines.empty());
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("Plans imported."), std::string::npos) << all;
    EXPECT_NE(all.find("\n\nSummary of Import"), std::string::npos) << all;
    EXPECT_NE(all.find("Streams Imported."), std::string::npos) << all;
    EXPECT_TRUE(run.logHas("      12 Plans Imported.\n       1 Streams Imported.\n")) << run.log;
}

}  // namespace
