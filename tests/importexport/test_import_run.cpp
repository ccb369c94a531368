// The keyword import run as a whole: separators, cancelling, lines cut at the import's limit,
// rewriting stored structures, and the progress lines of the import status.

#include "import_study_fixture.h"

#include "FrequencyFunction.h"
#include "Structure.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using importtest::ImportStudy;
using importtest::line;

// A host that asks to stop from the n-th poll on.
class CancellingHost : public RecordingHost {
public:
    // A count of 1 or less cancels at the first poll; a larger one lets that many polls less one
    // pass.
    explicit CancellingHost(int after) : m_after(after) {}
    // The counter rises before it is compared: with 3, polls one and two answer no, the third and
    // all later ones yes. Nothing sets the counter back, so each run that is to be cancelled needs
    // a host of its own.
    bool cancelRequested() override { return ++m_polls >= m_after; }

private:
    int m_after;
    int m_polls = 0;
};

// GoogleTest builds this class anew for each test, so every test starts with its own study, and
// separators set or objects stored by one test do not reach the next.
class ImportRunTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies may use the study
    // without checking that it opened.
    void SetUp() override { ASSERT_EQ(fixture.openResult(), 0); }
    Study& study() { return fixture.study(); }
    ImportStudy fixture;
};

TEST_F(ImportRunTest, CommaSeparatedFileReadsWithTheStudysSeparator)
{
    // The separators belong to the study's options and have to be set before the import runs.
    fixture.options().setSeparators(",");
    // The key record ends with a comma after its last keyword while the data record does not: the
    // empty field this leaves must not disturb the two columns before it.
    const auto run = fixture.runImport("Plan_Name,Plan_Desc,\r\nComma plan,Split at commas\r\n");
    ASSERT_EQ(run.result, 0);
    Plan plan;
    ASSERT_EQ(study().mp_planList->readObjectByName("Comma plan", plan), 0) << run.log;
    EXPECT_EQ(plan.getDescription(), "Split at commas");
}

TEST_F(ImportRunTest, WithoutSeparatorsBlanksSeparateTheFields)
{
    fixture.options().setSeparators("");
    // Runs of blanks part the fields here, so each value is a single word; a description of two
    // words would spill into the next column.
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
    // The text has five lines and the plan's record is the last, so a stop from the third poll on
    // has to come before that record is imported.
    CancellingHost cancelling(3);
    // Declared after the host it refers to, so it is destroyed first and never outlives that host.
    ScopedHost scoped(cancelling);
    // The occupancy type is spread over two records, its stages and then its structure damages. It
    // is what can still be pending when the stop comes, and the checks below want it stored, not
    // dropped.
    const std::string text = line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"}) +
                             line({"RES1", "Homes", "Res", "Stage", "0", "1"}) + line({"RES1", "", "", "S", "0", "20"}) +
                             line({"Plan_Name"}) + line({"Never imported"});
    const auto run = fixture.runImport(text);
    // A cancelled run still gives result 0; only the missing plan shows that it stopped early.
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountOccupancyTypes), 1) << run.log;
    DamageFunction type;
    EXPECT_EQ(study().mp_damageFunctionList->readByName("RES1", type), 0);
    // A negative id means that the list holds no object of that name.
    EXPECT_LT(study().mp_planList->findIdByName("Never imported"), 0);
    EXPECT_TRUE(run.logHas("Summary of Import"));
}

// The import reads 4,999 characters of a line. A record that loses a field's text to the cut is
// refused, as one whose number cannot be read, with a warning naming its line: a number cut short
// is never stored. Blanks and separators after a line's last field are no loss.
TEST_F(ImportRunTest, ARecordWhoseLineWasCutIsRefused)
{
    // A line of `length` characters ending in the text, blanks before it.
    auto endingIn = [](const std::string& start, const std::string& text, std::size_t length) {
        // The blanks fill what start and text leave of the length: for the FLOW row 5000 - 15 - 5
        // = 4980, which puts the last digit of 86400 at character 5000, one past the cut. The
        // subtraction is unsigned, so start and text together must not be longer than length.
        return start + std::string(length - start.size() - text.size(), ' ') + text;
    };
    const std::string planKey = line({"Plan_Name", "Plan_Desc"});
    const std::string frequencyKey =
        line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType"});
    // Only the plan varies; year, stream and reach are fixed, so a case that uses this check must
    // give its record 2010, Main Creek and R1.
    auto frequencyStored = [&](const std::string& plan) {
        FrequencyFunction f;
        return study().mp_theFreqFuncAssignedManager->readAssignedByNames(f, plan, "2010", "Main Creek", "R1", "") == 0;
    };
    auto planStored = [&](const std::string& name) { return study().mp_planList->findIdByName(name) > 0; };
    // The checks are functions, not values, because they must look at the study after the case's
    // import has run. For the profile set the check is a constant false, so that refusal is shown
    // by the failure count and the log alone.
    const struct {
        const char* what;
        std::string text;
        std::function<bool()> stored;  // what the record would have stored
        bool expectStored;
        int failed;
        std::vector<std::string> logged;
    } cases[] = {
        {"a FLOW row cut inside its last number (86400 read as 8640)",
         frequencyKey + line({"Cut", "Without", "2010", "Main Creek", "R1", "50", "G", "Q"}) +
             line({"", "", "PROB", "0.5", "0.1", "0.01"}) + endingIn("\t\tFLOW\t100\t500\t", "86400", 5000) + "\r\n",
         [&] { return frequencyStored("Without"); },
         false,
         1,
         {"Warning, line 4: the line is longer than 4,999 characters and was cut there, in the middle of its fields; "
          "the record is refused.\n",
          "The Frequency Curve Cut is refused"}},
        {"a plan whose description runs past the cut", planKey + line({"Long", std::string(6000, 'x')}),
         [&] { return planStored("Long"); }, false, 1,
         {"Warning, line 2: the line is longer than 4,999 characters and was cut there",
          "Failure to store the following Plan in Configuration: \tLong\n"}},
        {"an assign-only record whose description runs past the cut",
         line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "Desc"}) +
             line({"Shared", "Levee", "2010", "Main Creek", "R1", "ASSIGN", std::string(6000, 'x')}),
         [&] { return frequencyStored("Levee"); }, false, 1,
         {"Warning, line 2: the line is longer than 4,999 characters",
          "Failure to assign the following Frequency Function Data: \tShared\n"}},
        {"a profile set without cross-sections whose notes run past the cut, the file's last record",
         line({"WSP_Name", "Plan", "Year", "Stream", "Notes"}) +
             line({"Cut set", "Without", "2010", "Main Creek", std::string(6000, 'x')}),
         [] { return false; }, false, 1,
         {"Warning, line 2: the line is longer than 4,999 characters",
          "The Water Surface Profile Data Cut set is refused"}},
        {"a plan whose line goes on with blanks and separators", planKey + "Padded\tDesc" + std::string(3000, '\t') +
             std::string(3000, ' ') + "\r\n",
         [&] { return planStored("Padded"); }, true, 0, {}},
        {"a line whose text lies after the cut", planKey + endingIn("", "Ghost", 5005) + "\r\n",
         [&] { return planStored("Ghost"); }, false, 1,
         {"Warning, line 2: the line is longer than 4,999 characters and its text lies after the 4,999th; the "
          "record is refused.\n"}},
        {"the records of a key record cut before its last keyword",
         endingIn("Plan_Name\t", "Plan_Desc", 5020) + "\r\n" + line({"Keyless", "Its description"}) + planKey +
             line({"After", "Read whole"}),
         [&] { return planStored("Keyless"); }, false, 1,
         {"Warning, line 1: the key record is longer than 4,999 characters and was cut there",
          "Warning, line 2: the key record of line 1 was cut at its 4,999th character, so the fields of this record "
          "cannot all be read; the record is refused.\n",
          "Failure to store the following Plan in Configuration: \tKeyless\n", "Plan After was successfully stored."}},
    };
    // The cases share one study and run in order. Each plan looked up must therefore be one that
    // no earlier case stored, or a refused record would seem to have been stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = fixture.runImport(c.text);
        // Refused records do not change the result, which stays 0; they show in the failure count
        // and in the outcome.
        ASSERT_EQ(run.result, 0);
        // The cases hold texts thousands of characters long, so a failure message shows just the
        // first 3,000 characters of the log.
        EXPECT_EQ(c.stored(), c.expectStored) << run.log.substr(0, 3000);
        EXPECT_EQ(run.failed, c.failed) << run.log.substr(0, 3000);
        EXPECT_EQ(run.outcome == kStatusRecordIncomplete, c.failed > 0) << run.outcome;
        // The padded plan's line is 6,011 characters long, but only separators and blanks lie past
        // the cut, so not even a warning may appear.
        if (c.failed == 0) {
            EXPECT_FALSE(run.logHas("longer than 4,999")) << run.log.substr(0, 3000);
        }
        for (const std::string& text : c.logged)
            EXPECT_TRUE(run.logHas(text)) << text << "\n" << run.log.substr(0, 3000);
    }
}

TEST_F(ImportRunTest, SecondImportOfAStructureRewritesItsRecord)
{
    const std::string key = line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val"});
    // This first import puts S1 in the study, so that the second finds a record to replace.
    ASSERT_EQ(fixture.runImport(key + line({"S1", "Res", "Main", "RES1", "10", "1000"})).result, 0);
    const auto run = fixture.runImport(key + line({"S1", "Res", "Main", "RES1", "12", "2500"}));
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.logHas("Replace record, failToStore: 0\nStructure S1 was successfully stored.")) << run.log;
    // Still one record: the second import wrote over S1 and did not append another.
    EXPECT_EQ(study().mp_structureList->getRecordCount(), 1);
    Structure s;
    // The order of these calls matters: the sort order is chosen for the seek by name, and the
    // read then takes the record on which the seek stopped.
    ASSERT_EQ(study().mp_structureList->selectSortOrder(1), 0);
    ASSERT_EQ(study().mp_structureList->seekName("S1"), 0);
    ASSERT_EQ(study().mp_structureList->readCurrentStructure(s), 0);
    EXPECT_DOUBLE_EQ(s.getStation(), 12.0);
    EXPECT_DOUBLE_EQ(s.getValue(0), 2500.0);
}

TEST_F(ImportRunTest, ProgressLinesAndSummaryGoToTheImportStatus)
{
    std::string text = line({"Plan_Name"});
    // Twelve plans and one stream give the summary two different counts to tell apart.
    for (int i = 0; i < 12; ++i) text += line({"Plan " + std::to_string(i)});
    text += line({"Strm_Nme"}) + line({"Main"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    const auto lines = fixture.host().texts(RecordingHost::Kind::ImportStatus);
    ASSERT_FALSE(lines.empty());
    // The texts are joined with line ends so that a search can match across two of them, as the
    // blank line before the summary may need.
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("Plans imported."), std::string::npos) << all;
    EXPECT_NE(all.find("\n\nSummary of Import"), std::string::npos) << all;
    EXPECT_NE(all.find("Streams Imported."), std::string::npos) << all;
    // Counts are right-aligned in eight columns, so 12 has six blanks before it and 1 has seven,
    // and the streams' line must follow directly on the plans'.
    EXPECT_TRUE(run.logHas("      12 Plans Imported.\n       1 Streams Imported.\n")) << run.log;
}

}  // namespace
