// The equivalent-annual-damage pass of the conversion of version 1.602 databases: old results
// per plan and reach ("Equivclc.dbf", benefits as raw single-precision values) and their
// category values ("Equivcat.dbf") become one stored equivalent result per plan and reach,
// with new ids, the categories in name order, deleted records passed over, short benefit memos
// kept without a distribution, and the old files left as they were.

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "Plan.h"
#include "PlanList.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UpdateStudyTo_1_7_00.h"
#include "conversion_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace convtest;

// BENEFITS is a memo column, so its length is independent of COUNT. That is what lets a test store
// three singles in a record whose COUNT says five.
const std::vector<FIELD4INFO> kResultFields = {
    {"PLAN_ID", 'N', 6, 0, 0},  {"REACH_ID", 'N', 6, 0, 0}, {"DATE", 'C', 30, 0, 0},
    {"VALIDITY", 'N', 1, 0, 0}, {"COUNT", 'N', 4, 0, 0},    {"BENEFITS", 'M', 10, 0, 0},
};
// The key joins plan and reach at a fixed width of six characters each, matching the N 6 columns,
// so plan 4 with reach 5 cannot be confused with another pair. The entry of null pointers ends the
// array, because CodeBase reads tags until it meets a null name.
const std::vector<TAG4INFO> kResultTags = {
    {"LOOKUP_TAG", "STR(PLAN_ID,6,0)+STR(REACH_ID,6,0)", "", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};
// EQUIVDMG keeps three decimals. The values used here, such as 1.125 and 22.25, survive the text
// form exactly and can be compared without a tolerance.
const std::vector<FIELD4INFO> kCategoryFields = {
    {"PLAN_ID", 'N', 6, 0, 0}, {"REACH_ID", 'N', 6, 0, 0}, {"CAT_ID", 'N', 6, 0, 0}, {"EQUIVDMG", 'N', 14, 3, 0},
};
// With the category id as the last part of the key, the rows of one plan and reach stand together
// in tag order. STR pads on the left with blanks, so ids sort by number: 2 comes before 11.
const std::vector<TAG4INFO> kCategoryTags = {
    {"LOOKUP_TAG", "STR(PLAN_ID,6,0)+STR(REACH_ID,6,0)+STR(CAT_ID,6,0)", "", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// COUNT is passed separately from the values, so a test can make the two disagree. Passing
// std::nullopt for the benefits leaves the record without a BENEFITS entry, while a vector is
// stored as four bytes per value, 20 bytes for five.
OldRecord oldResult(int plan, int reach, int validity, int count, std::optional<std::vector<float>> benefits,
                    bool deleted = false)
{
    OldRecord r;
    r.values = {{"PLAN_ID", std::to_string(plan)},
                {"REACH_ID", std::to_string(reach)},
                {"DATE", "Tue Mar 02 10:00:00 2010"},
                {"VALIDITY", std::to_string(validity)},
                {"COUNT", std::to_string(count)}};
    if (benefits) r.memos["BENEFITS"] = raw(*benefits);  // raw single-precision values
    r.deleted = deleted;
    return r;
}

// The value is given as text and goes into the numeric column as written, so the tests decide its
// exact digits.
OldRecord oldCategory(int plan, int reach, int category, const char* value, bool deleted = false)
{
    OldRecord r;
    r.values = {{"PLAN_ID", std::to_string(plan)},
                {"REACH_ID", std::to_string(reach)},
                {"CAT_ID", std::to_string(category)},
                {"EQUIVDMG", value}};
    r.deleted = deleted;
    return r;
}

// A test writes old tables into oldFolder, runs the pass with convert() and reads the outcome back
// with stored(). Tests that need real ids first call carryListsOfTheOldStudy(), since the pass
// turns old plan, reach and category ids into the new ones through the converter's lists.
class ConversionEquivalents : public ConversionTargetTest {
protected:
    void SetUp() override
    {
        ConversionTargetTest::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function. Without this check
        // the lines below would go on to use a study that may not be set up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(study.mp_equivalentResults && study.mp_equivalentResults->isOpen());
        // The table has to start empty, because the tests compare its total record count and so
        // attribute each stored record to this pass.
        ASSERT_EQ(study.mp_equivalentResults->refreshRecordCount(), 0);
        // The id lists have to exist before carry() fills them and before newPlanId() and
        // newReachId() look anything up.
        converter.buildIdLists();
        converter.setOldFolder(oldFolder.string());
        converter.setTrace(&trace);
    }

    // Old plans 4 "Without", 8 "Levee" and 11 "Without" (merged into 4); reaches 5 "Lower" and
    // 9 "Upper"; categories 2 "Residential", 7 "Commercial" and 3 "Agriculture".
    void carryListsOfTheOldStudy()
    {
        // Plans 4 and 11 share the name "Without" on purpose. Plan names are what the new study is
        // keyed on here, so the second one is merged into the first and both old ids lead to one
        // new id.
        ASSERT_TRUE(writeOldTable(oldFolder / "Plan.dbf", oldFields(), kOldTags,
                                  {named(4, "Without"), named(8, "Levee"), named(11, "Without")}));
        ASSERT_TRUE(writeOldTable(oldFolder / "Stream.dbf", oldFields(), kOldTags, {named(20, "Muddy Creek")}));
        ASSERT_TRUE(writeOldTable(oldFolder / "Damreach.dbf", oldFields({{"DR_STRM", 'N', 10, 0, 0}}), kOldTags,
                                  {named(5, "Lower", {{"DR_STRM", "20"}}), named(9, "Upper", {{"DR_STRM", "20"}})}));
        ASSERT_TRUE(writeOldTable(oldFolder / "Damcat.dbf", oldFields(), kOldTags,
                                  {named(2, "Residential"), named(7, "Commercial"), named(3, "Agriculture")}));
        // Streams are carried before reaches because both reaches refer to old stream 20 in
        // DR_STRM, whose new id must be known by then.
        for (int kind : {UpdateStudyTo_1_7_00::kPlan, UpdateStudyTo_1_7_00::kStream, UpdateStudyTo_1_7_00::kReach,
                         UpdateStudyTo_1_7_00::kCategory})
            carry(kind);
        // The tests rely on these ids. A value that is not positive would mean that the old id was
        // not translated, and the later lookups would then test the wrong records.
        ASSERT_GT(converter.newPlanId(8), 0);
        ASSERT_GT(converter.newReachId(9), 0);
        ASSERT_EQ(converter.newPlanId(11), converter.newPlanId(4));
    }
    int newCategory(const char* name)
    {
        DamageCategory category;
        // EXPECT is used because the function returns a value, and the ASSERT macros compile only
        // in functions returning void.
        EXPECT_EQ(study.mp_damageCategoryList->readByName(name, category), 0) << name;
        return category.getId();
    }
    void convert()
    {
        // Whatever the pass prints to standard output is captured and dropped to keep it out of
        // the test log. The checks use the trace and the recorded host calls instead.
        testing::internal::CaptureStdout();
        converter.updateEquivAnnualDamageFiles();
        testing::internal::GetCapturedStdout();
    }
    // The stored result of the plan and reach read back through the storage; its code.
    int stored(int planId, int reachId, EquivalentResults& result)
    {
        // Clearing first keeps values of an earlier read from passing for values of this one.
        result.clear();
        return study.mp_equivalentResults->readResults(planId, reachId, result);
    }
    std::map<std::string, std::string> oldFiles()
    {
        // Keyed by file name with the full content as value, so comparing two snapshots finds a
        // changed file as well as an added or removed one.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(oldFolder))
            files[entry.path().filename().string()] = studytest::readAll(entry.path());
        return files;
    }
};

// The old memo holds values only, without their probabilities. The five values are matched to this
// list by position, so the first value belongs to 0.95 and the last to 0.05.
const std::vector<double> kFixedProbabilities = {0.95, 0.75, 0.5, 0.25, 0.05};

TEST_F(ConversionEquivalents, EveryLiveRecordBecomesOneResultWithNewIds)
{
    carryListsOfTheOldStudy();
    // Four records with one deleted leave three to convert. They cover a full result, a result
    // with validity 0, and one whose plan has no new id.
    ASSERT_TRUE(writeOldTable(oldFolder / "Equivclc.dbf", kResultFields, kResultTags,
                              {
                                  oldResult(4, 5, 1, 5, std::vector<float>{100.5f, 80.25f, 60.0f, 40.0f, 20.125f}),
                                  oldResult(8, 5, 1, 5, std::vector<float>{1, 2, 3, 4, 5}, /*deleted=*/true),
                                  oldResult(8, 9, 0, 5, std::vector<float>{7, 8, 9, 10, 11}),
                                  oldResult(6, 5, 1, 0, std::nullopt),  // plan 6 was never converted
                              }));
    // Plan 8 and reach 9 have two rows for category 2, a deleted one with 55 and a live one with
    // 66. Only 66 may arrive, so a lookup that stops at the first matching key without checking
    // for deletion fails here. Category 7 has just a deleted row there and must come out as 0.
    ASSERT_TRUE(writeOldTable(oldFolder / "Equivcat.dbf", kCategoryFields, kCategoryTags,
                              {
                                  oldCategory(4, 5, 2, "11.5"),
                                  oldCategory(4, 5, 7, "22.25"),  // no record of category 3: 0
                                  oldCategory(8, 9, 7, "99", /*deleted=*/true),
                                  oldCategory(8, 9, 2, "55", /*deleted=*/true),
                                  oldCategory(8, 9, 2, "66"),
                                  oldCategory(8, 9, 3, "1.125"),
                                  oldCategory(6, 5, 3, "5"),
                              }));
    // The snapshot is taken after both tables are written and before the pass runs, so any
    // difference found later comes from the conversion.
    const auto before = oldFiles();
    convert();

    const int without = converter.newPlanId(4), levee = converter.newPlanId(8);
    const int lower = converter.newReachId(5), upper = converter.newReachId(9);
    // The categories in name order with their new ids.
    const std::vector<int> ids = {newCategory("Agriculture"), newCategory("Commercial"), newCategory("Residential")};
    EquivalentResultsStorage& storage = *study.mp_equivalentResults;
    EXPECT_EQ(storage.refreshRecordCount(), 3);

    struct Expected {
        int plan, reach, validity;
        std::vector<double> categoryValues;
        std::vector<double> distribution;
    };
    // Category values follow the name order Agriculture, Commercial, Residential. For the first
    // case old category 3 has no row, 7 gives 22.25 and 2 gives 11.5. Old plan 6 has no new id, so
    // its result is stored under plan -1 with the category value 5 kept; its COUNT of 0 gives no
    // distribution.
    const std::vector<Expected> cases = {
        {without, lower, 1, {0.0, 22.25, 11.5}, {100.5, 80.25, 60.0, 40.0, 20.125}},
        {levee, upper, 0, {1.125, 0.0, 66.0}, {7, 8, 9, 10, 11}},
        {-1, lower, 1, {5.0, 0.0, 0.0}, {}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE("plan " + std::to_string(c.plan) + " reach " + std::to_string(c.reach));
        EquivalentResults result;
        ASSERT_EQ(stored(c.plan, c.reach, result), 0);
        EXPECT_EQ(result.getDate(), "Tue Mar 02 10:00:00 2010");
        EXPECT_EQ(result.getValidity(), c.validity);
        // The answer is 0 for all three, including the result stored with validity 0. The validity
        // carried over and this answer are therefore separate things.
        EXPECT_EQ(storage.isOutOfDate(c.plan, c.reach), 0);
        // The count is that of the study's categories and not of the old rows found: plan 6 has
        // one row and still gets three entries.
        EXPECT_EQ(result.getCategoryCount(), 3);
        EXPECT_EQ(result.categoryIds(), ids);
        // Exact comparison works because the numbers chosen, such as 80.25 and 20.125, have no
        // rounding error in single or double precision.
        EXPECT_EQ(result.categoryValues(), c.categoryValues);
        EXPECT_EQ(result.getDistributionCount(), static_cast<int>(c.distribution.size()));
        if (!c.distribution.empty()) {
            EXPECT_EQ(result.distributionProbabilities(), kFixedProbabilities);
            EXPECT_EQ(result.distributionValues(), c.distribution);
        }
    }
    // The deleted old record is not carried.
    EquivalentResults none;
    EXPECT_EQ(stored(levee, lower, none), kStatusNotFound);

    EXPECT_EQ(oldFiles(), before);
    const std::string text = traceText();
    EXPECT_NE(text.find("updateEquivAnnualDamageFiles\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Start converting equivalent annual damage records.\n"), std::string::npos);
    // The total in the progress line counts live records only. Counting the deleted one as well
    // would give "of 4" and a fourth line, which the next check rules out.
    EXPECT_NE(text.find("Process record 3 of 3\n"), std::string::npos);
    EXPECT_EQ(text.find("Process record 4"), std::string::npos);
    EXPECT_NE(text.find("(old plan id 6, old reach id 5): no new id for its plan; the record is written with -1."),
              std::string::npos);
    // There are two closing lines that differ in wording and in letter case, one for the files and
    // one for the records. Both are expected.
    EXPECT_NE(text.find("Finished converting the equivalent Annual Damage files.\n"), std::string::npos);
    EXPECT_NE(text.find("Finished converting equivalent annual damage records.\n"), std::string::npos);
    const std::vector<std::string> messages = host.texts(RecordingHost::Kind::ConversionMessage);
    // Calling back() on an empty vector is undefined, so the test has to stop here if no message
    // was recorded.
    ASSERT_FALSE(messages.empty());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The text after the two spaces is left open.
    EXPECT_EQ(messages.back().rfind("Finished converting equivalent annual damage records.  ", 0), 0u)
        << messages.back();
}

TEST_F(ConversionEquivalents, ABenefitMemoShorterThanItsCountGivesNoDistribution)
{
    carryListsOfTheOldStudy();
    // The three records are a memo with three of five values, no memo at all, and a complete memo
    // of four values. The last one is not short, yet four is not the count that yields a
    // distribution.
    ASSERT_TRUE(writeOldTable(oldFolder / "Equivclc.dbf", kResultFields, kResultTags,
                              {
                                  oldResult(4, 5, 1, 5, std::vector<float>{1, 2, 3}),
                                  oldResult(8, 9, 1, 5, std::nullopt),  // no memo at all
                                  oldResult(8, 5, 1, 4, std::vector<float>{1, 2, 3, 4}),
                              }));
    ASSERT_TRUE(writeOldTable(oldFolder / "Equivcat.dbf", kCategoryFields, kCategoryTags, {}));
    convert();

    const int without = converter.newPlanId(4), levee = converter.newPlanId(8);
    const int lower = converter.newReachId(5), upper = converter.newReachId(9);
    // All three results must be stored regardless. A problem with the benefits costs the
    // distribution and not the record, and with an empty category table the three category values
    // are 0.
    for (const auto& [plan, reach] : std::vector<std::pair<int, int>>{{without, lower}, {levee, upper}, {levee, lower}}) {
        EquivalentResults result;
        ASSERT_EQ(stored(plan, reach, result), 0);
        EXPECT_EQ(result.getDistributionCount(), 0);
        EXPECT_EQ(result.categoryValues(), (std::vector<double>{0.0, 0.0, 0.0}));
    }
    const std::string text = traceText();
    EXPECT_NE(text.find("Equivalent annual damage record 1 (old plan id 4, old reach id 5): the benefit memo holds 3 "
                        "values, COUNT is 5; the record is kept without a distribution."),
              std::string::npos)
        << text;
    // A record without a memo is reported like a short one, with 0 values held.
    EXPECT_NE(text.find("record 2 (old plan id 8, old reach id 9): the benefit memo holds 0 values"), std::string::npos);
    // A count other than five asks for no distribution: nothing to report.
    EXPECT_EQ(text.find("record 3 (old plan id 8, old reach id 5)"), std::string::npos);
}

TEST_F(ConversionEquivalents, AResultOfAPlanMergedIntoAnotherIsTracedNotWrittenTwice)
{
    carryListsOfTheOldStudy();
    // Old plans 4 and 11 have the same new id, so both records aim at the same plan and reach. The
    // values differ by a factor of ten to show which record was kept.
    ASSERT_TRUE(writeOldTable(oldFolder / "Equivclc.dbf", kResultFields, kResultTags,
                              {oldResult(4, 5, 1, 5, std::vector<float>{5, 4, 3, 2, 1}),
                               oldResult(11, 5, 1, 5, std::vector<float>{50, 40, 30, 20, 10})}));
    ASSERT_TRUE(writeOldTable(oldFolder / "Equivcat.dbf", kCategoryFields, kCategoryTags, {}));
    convert();

    // The first record wins. The second is refused by the storage and leaves only a trace line, so
    // the first one's values are neither replaced nor added to.
    EXPECT_EQ(study.mp_equivalentResults->refreshRecordCount(), 1);
    EquivalentResults result;
    ASSERT_EQ(stored(converter.newPlanId(4), converter.newReachId(5), result), 0);
    EXPECT_EQ(result.distributionValues(), (std::vector<double>{5, 4, 3, 2, 1}));
    // The searched text stops after "(code " so that the test does not depend on the number that
    // follows.
    EXPECT_NE(traceText().find("Equivalent annual damage record 2 (old plan id 11, old reach id 5) could not be "
                               "written to EquivBen.dbf (code "),
              std::string::npos)
        << traceText();
}

TEST_F(ConversionEquivalents, EmptyOrMissingOldFilesGiveAnEmptyTable)
{
    struct Case {
        const char* name;
        bool writeResults;
        const char* traceLine;
    };
    const std::vector<Case> cases = {
        {"empty", true, "Finished converting the equivalent Annual Damage files.\n"},
        {"missing", false, "Equivclc.dbf is not there: no equivalent annual damage records are converted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove() returns false without throwing when the file does not exist, as in the first
        // round. In the second round it takes away the table written for the "empty" case, without
        // which "missing" would not be tested.
        fs::remove(oldFolder / "Equivclc.dbf");
        if (c.writeResults) {
            ASSERT_TRUE(writeOldTable(oldFolder / "Equivclc.dbf", kResultFields, kResultTags, {}));
        }
        convert();
        EXPECT_EQ(study.mp_equivalentResults->refreshRecordCount(), 0);
        const std::string text = traceText();
        EXPECT_NE(text.find(c.traceLine), std::string::npos) << text;
        EXPECT_NE(text.find("Finished converting the equivalent Annual Damage files.\n"), std::string::npos);
        // No progress line may appear, because there is no record to count.
        EXPECT_EQ(text.find("Process record"), std::string::npos);
    }
}

// The whole conversion of an old study folder: the pass reads the old tables from the backup.
TEST(ConversionEquivalentsInTheWholeConversion, TheBackupsOldResultsReachTheNewStudy)
{
    studytest::TempFolder folder;
    const fs::path root = folder.path();
    const fs::path studyFolder = root / "Rio";
    const fs::path sty = root / "Rio.sty";
    fs::create_directories(studyFolder);
    // The current folder belongs to the whole process. It is remembered here and put back at the
    // end, before the temporary folder goes out of scope.
    const fs::path previousFolder = fs::current_path();
    fs::current_path(root);
    RecordingHost host;
    ScopedHost scoped{host};
    Study study;
    // The registered pointer refers to a local object, so it has to be reset before this function
    // returns.
    setStudy(&study);
    // The old tables go into the study folder itself, unlike in the fixture tests. updateDb() is
    // expected to leave them in the backup folder, and the pass then has to find them there.
    ASSERT_TRUE(writeOldTable(studyFolder / "Plan.dbf", oldFields(), kOldTags, {named(4, "Without")}));
    ASSERT_TRUE(writeOldTable(studyFolder / "Stream.dbf", oldFields(), kOldTags, {named(20, "Muddy Creek")}));
    ASSERT_TRUE(writeOldTable(studyFolder / "Damreach.dbf", oldFields({{"DR_STRM", 'N', 10, 0, 0}}), kOldTags,
                              {named(5, "Lower", {{"DR_STRM", "20"}})}));
    ASSERT_TRUE(writeOldTable(studyFolder / "Damcat.dbf", oldFields(), kOldTags,
                              {named(2, "Residential"), named(7, "Commercial")}));
    ASSERT_TRUE(writeOldTable(studyFolder / "Equivclc.dbf", kResultFields, kResultTags,
                              {oldResult(4, 5, 1, 5, std::vector<float>{9, 7, 5, 3, 1})}));
    ASSERT_TRUE(writeOldTable(studyFolder / "Equivcat.dbf", kCategoryFields, kCategoryTags,
                              {oldCategory(4, 5, 2, "3.5"), oldCategory(4, 5, 7, "1.25")}));
    // The unnamed stream is destroyed at the end of the statement, so the file is complete and
    // closed before the conversion starts.
    std::ofstream(studyFolder / "year.txt") << "2000 2025\n";
    std::ofstream(sty, std::ios::binary) << "1.602";
    StudyParameters& parameters = *study.mp_studyParameters;
    parameters.setWriteThrough(0);
    parameters.setFileName(StudyParameters::kTableName);
    parameters.setStudyFile(studyFolder.string(), sty.string());
    parameters.buildPath();

    // Starting at -1 keeps the result from counting as success unless updateDb() sets it to 0.
    int rc = -1;
    {
        // The inner block ends the converter's life before the new study and the trace file are
        // read.
        UpdateStudyTo_1_7_00 converter(study);
        testing::internal::CaptureStdout();
        rc = converter.updateDb();
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(rc, 0);
    // The contents are checked only after a successful conversion, while closing the study and
    // restoring the folder below also happen when it failed.
    if (rc == 0) {
        Plan without;
        // The converter and its id lists are gone by now, so the new ids are found through the
        // names.
        ASSERT_EQ(study.mp_planList->readObjectByName("Without", without), 0);
        DamageReach lower;
        ASSERT_EQ(study.mp_damageReachList->readByName("Lower", lower), 0);
        EquivalentResults result;
        ASSERT_EQ(study.mp_equivalentResults->readResults(without.getId(), lower.getId(), result), 0);
        EXPECT_EQ(result.categoryValues(), (std::vector<double>{1.25, 3.5}));  // Commercial, Residential
        EXPECT_EQ(result.distributionValues(), (std::vector<double>{9, 7, 5, 3, 1}));
        // The old tables stay in the backup.
        EXPECT_TRUE(fs::exists(root / "Rio_oldDb_Copy_000" / "Rio" / "Equivclc.dbf"));
        EXPECT_TRUE(fs::exists(root / "Rio_oldDb_Copy_000" / "Rio" / "Equivcat.dbf"));
        const std::string trace = studytest::readAll(studyFolder / "Zeb_TraceConversion.txt");
        EXPECT_NE(trace.find("Finished converting the equivalent Annual Damage files."), std::string::npos);
    }
    // The study is closed while it is still registered and while its folder still exists.
    ASSERT_EQ(study.close(), 0);
    setStudy(nullptr);
    fs::current_path(previousFolder);
}

TEST(EquivalentResultsFromSingles, FiveValuesAreWidenedAtTheFixedProbabilities)
{
    EquivalentResults result;
    // 0.1f has no exact binary form, so widening gives a double slightly different from 0.1. The
    // expected value is therefore the widened single and not the literal 0.1; the other four are
    // exact.
    const float five[] = {0.1f, 2.5f, 3.0f, 1e6f, 7.75f};
    EXPECT_EQ(result.setQuantiles(5, five), 5);
    EXPECT_EQ(result.distributionProbabilities(), kFixedProbabilities);
    EXPECT_EQ(result.distributionValues(),
              (std::vector<double>{static_cast<double>(0.1f), 2.5, 3.0, 1e6, 7.75}));
    // Any other count, or no values, leaves no distribution.
    const float three[] = {1, 2, 3};
    // The object still holds five values from the call above, so this also shows that a refused
    // count empties an existing distribution and does not just leave it alone.
    EXPECT_EQ(result.setQuantiles(3, three), 0);
    EXPECT_EQ(result.getDistributionCount(), 0);
    // The cast gives the null pointer the type const float*, so the single-precision form of
    // setQuantiles() is the one tested.
    EXPECT_EQ(result.setQuantiles(5, static_cast<const float*>(nullptr)), 0);
    EXPECT_EQ(result.getDistributionCount(), 0);
}

}  // namespace
