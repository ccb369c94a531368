// Computation options: EconParm.dbf (one record of settings) and EconPy.dbf (switches per plan
// and year), and their holder.

#include "assignment_fixture.h"

#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "EconPyParameters.h"

using namespace assigntest;

namespace {

// The helpers work on one table in the test's folder. Tests write through one object and read
// through another, or straight from the table, so that a value merely kept in memory cannot pass
// as stored.
class OptionsTest : public StudyFixture {
protected:
    // The table is still open on return and holds its one record; the caller closes it before
    // reopening.
    std::unique_ptr<EconGlobalParameters> createOptions()
    {
        auto options = std::make_unique<EconGlobalParameters>();
        options->set(folder.str(), EconGlobalParameters::kTableName);
        EXPECT_EQ(options->createWithDefaults(), 0);
        return options;
    }
    // A new object starts from its built-in defaults, so loadRecord is needed after open to bring
    // in the stored values.
    std::unique_ptr<EconGlobalParameters> reopenOptions()
    {
        auto options = std::make_unique<EconGlobalParameters>();
        options->set(folder.str(), EconGlobalParameters::kTableName);
        EXPECT_EQ(options->open(), 0);
        EXPECT_EQ(options->loadRecord(), 0);
        return options;
    }
    // The stored value of a field of record 1, straight from the table.
    static long stored(EconGlobalParameters& options, const char* name)
    {
        // This moves the table to record 1, as field reads go to the current record.
        EXPECT_EQ(options.positionAt(1), 0);
        FIELD4* field = d4field(options.getTable(), name);
        // An unknown field name gives a value that none of the tests expects. f4long returns whole
        // numbers, so a setting like 0.99 cannot be checked this way.
        return field ? f4long(field) : -12345;
    }
};

struct DefaultCase {
    int field;
    double value;
};

// Field numbers left out are not all unbound: 17 to 27 exist and are used by the export flag test
// below.
const DefaultCase kDefaults[] = {
    {1, 500}, {2, 35}, {3, 60}, {4, 1}, {6, 1}, {7, 0}, {8, 0}, {10, 0}, {13, 0}, {15, 0}, {16, 0}, {28, 0},
    {29, 0}, {30, 500000}, {31, 100}, {32, 2}, {33, 1}, {34, 0.99}, {35, 0.01}, {42, 0}, {43, 1}, {44, 1},
    {45, 1}, {46, 1}, {47, 1}, {48, 0}, {49, 0}, {50, 0}, {51, 1}, {52, 2}, {53, 1}, {54, 2}, {55, 0},
    {56, 1}, {57, 1}, {58, 20},
};

}  // namespace

TEST_F(OptionsTest, NewOptionsAndNewTableHoldTheDefaults)
{
    {
        EconGlobalParameters fresh;
        for (const DefaultCase& c : kDefaults) EXPECT_DOUBLE_EQ(fresh.valueOf(c.field), c.value) << c.field;
        EXPECT_EQ(fresh.getSeparators(), "\t");
        // The unbound fields: not found, not set.
        for (int n : {5, 9, 11, 14, 36, 37, 38, 39, 40, 41}) EXPECT_EQ(fresh.fieldIndexOf(n), -1) << n;
        EXPECT_EQ(fresh.fieldIndexOf(8), 7);  // the first "ECON TRACE STD-DEV"
    }
    ASSERT_EQ(createOptions()->close(), 0);
    auto options = reopenOptions();
    EXPECT_EQ(options->countRecords(), 1);
    // The values have been through the table's number format, so they are compared with a
    // tolerance and not exactly as above.
    for (const DefaultCase& c : kDefaults) EXPECT_NEAR(options->valueOf(c.field), c.value, 1e-9) << c.field;
    EXPECT_EQ(options->getSeparators(), "\t");
    // These fields are read by name from the table itself; a missing one would give -12345 and
    // fail.
    for (const char* name : {"FL_APTRACE", "FL_APSD", "STD_TRACE", "FL_ADDUSTR", "FL_POPCMP", "FL_UP_IAID",
                             "FL_STRCSD", "FL_STRCPD", "FL_TRUNCLV", "FL_AUTOSN"})
        EXPECT_EQ(stored(*options, name), 0) << name;
}

// A "*" ends the text and is dropped with all that follows. Up to 19 characters are kept; with 20
// or more before the "*" or the end, the whole text is replaced by a tab and a "*".
TEST(OptionsSeparators, KeptTextAsTheRuleSays)
{
    struct Case {
        std::string given;
        std::string kept;
    } cases[] = {
        {";,*more", ";,"},
        {"*", ""},
        {std::string(20, ';') + "*x", "\t*"},
        {std::string(25, ';'), "\t*"},
        {std::string(19, ';'), std::string(19, ';')},
        {"\t", "\t"},
    };
    for (const Case& c : cases) {
        EconGlobalParameters options;
        options.setSeparators(c.given);
        EXPECT_EQ(options.getSeparators(), c.kept) << c.given;
    }
}

// The object in memory keeps both characters, but after saving and loading only the first is left.
TEST_F(OptionsTest, ASeparatorOfSeveralCharactersLastsUntilTheNextOpen)
{
    {
        auto options = createOptions();
        options->setSeparators(";,");
        EXPECT_EQ(options->getSeparators(), ";,");
        EXPECT_EQ(options->saveAndClose(), 0);
    }
    auto options = reopenOptions();
    EXPECT_EQ(options->getSeparators(), ";");
}

// The call reaches fields 16 to 28 and leaves field 15 at 0.
TEST_F(OptionsTest, ExportFlagsAllAtOnceLeaveExportAll)
{
    auto options = createOptions();
    options->setAllExportFlags(1);
    for (int n = 16; n <= 28; ++n) EXPECT_EQ(options->valueOf(n), 1) << n;
    EXPECT_EQ(options->valueOf(15), 0);
    EXPECT_EQ(options->getExportPlans(), 1);
    EXPECT_EQ(options->getExportStageDamage(), 1);
}

// Unlike createWithDefaults, create leaves the table without records. The first store therefore
// adds record 1, and later ones overwrite it, so 888 replaces 777 and the count stays 1.
TEST_F(OptionsTest, StoringAddsRecordOneOnceThenReplacesIt)
{
    auto options = std::make_unique<EconGlobalParameters>();
    options->set(folder.str(), EconGlobalParameters::kTableName);
    ASSERT_EQ(options->create(), 0);
    EXPECT_EQ(options->countRecords(), 0);
    options->setEconSdNumSim(777);
    EXPECT_EQ(options->storeRecord(), 0);
    EXPECT_EQ(options->countRecords(), 1);
    options->setEconSdNumSim(888);
    EXPECT_EQ(options->writeAndFlush(), 0);
    EXPECT_EQ(options->countRecords(), 1);
    EXPECT_EQ(stored(*options, "NU_SIM"), 888);
}

TEST_F(OptionsTest, TraceStdDevSetterLeavesTheSecondFieldOfThatDescription)
{
    auto options = createOptions();
    // The assignment goes to the current record, so the position must be set first.
    ASSERT_EQ(options->positionAt(1), 0);
    ASSERT_EQ(f4assignLong(d4field(options->getTable(), "STD_TRACE"), 1), 0);
    options->flush();
    // The table is closed before the next line opens it again: the new object is built and opened
    // while the old one still exists.
    ASSERT_EQ(options->close(), 0);
    options = reopenOptions();
    options->setEconTraceStdDev(1);
    ASSERT_EQ(options->storeRecord(), 0);
    EXPECT_EQ(stored(*options, "FL_STDDEV"), 1);
    EXPECT_EQ(stored(*options, "STD_TRACE"), 1);
    // Switching back to 0 while STD_TRACE stays 1 shows that the two fields do not follow each
    // other.
    options->setEconTraceStdDev(0);
    ASSERT_EQ(options->storeRecord(), 0);
    EXPECT_EQ(stored(*options, "FL_STDDEV"), 0);
    EXPECT_EQ(stored(*options, "STD_TRACE"), 1);
}

// Plan and year together select one record, whether given by ids or by names. When none is found
// the three switches still get values, 0, 0 and 1, along with the status.
TEST_F(OptionsTest, PlanYearSwitches)
{
    const int plan = addPlan("Without");
    const int year = addYear(2010);
    EconPyParameters py;
    py.set(folder.str(), EconPyParameters::kTableName);
    ASSERT_EQ(py.create(), 0);

    int a = -5, b = -5, c = -5;
    EXPECT_EQ(py.readByIds(plan, year, a, b, c), kStatusNotFound);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(0, 0, 1));
    // Without this reset the values of the first read would satisfy the second check.
    a = b = c = -5;
    EXPECT_EQ(py.readByNames("No Such Plan", "2010", a, b, c), kStatusNotFound);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(0, 0, 1));

    EXPECT_EQ(py.writeByIds(plan, year, 1, 1, 0), 0);
    // This addresses the same plan and year as the write by ids, so the record is replaced and the
    // count stays 1.
    EXPECT_EQ(py.writeByNames("Without", "2010", 0, 1, 1), 0);
    EXPECT_EQ(py.countRecords(), 1);
    // Plan names match without regard to case.
    EXPECT_EQ(py.readByNames("without", "2010", a, b, c), 0);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(0, 1, 1));

    // No plan with this id was added, yet writing by ids stores a record for it; the plan is not
    // looked up.
    EXPECT_EQ(py.writeByIds(plan + 1, year, 1, 0, 0), 0);
    EXPECT_EQ(py.countRecords(), 2);
    EXPECT_EQ(py.readByIds(plan + 1, year, a, b, c), 0);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(1, 0, 0));
    EXPECT_EQ(f4long(d4field(py.getTable(), "ID_IMPAREA")), 0);
}

TEST_F(OptionsTest, HolderRoundTripAndTheProgressTraceLevel)
{
    {
        // This holder is closed and gone before the second one opens the same tables. No
        // storeRecord is called, so it is close that writes the level 6.
        EconCalcParameters holder;
        holder.setDirectory(folder.str());
        ASSERT_EQ(holder.getEconParm()->createWithDefaults(), 0);
        ASSERT_EQ(holder.getEconPy()->create(), 0);
        holder.getEconParm()->setEconTraceLevel(6);
        EXPECT_EQ(holder.close(), 0);
    }
    // Only the link to the options holder is replaced; the trace level is then found through it.
    class OptionsLinks : public TestLinks {
    public:
        EconCalcParameters* econCalcParams() override { return holder; }
        EconCalcParameters* holder = nullptr;
    } optionLinks;
    EconCalcParameters holder;
    holder.setDirectory(folder.str());
    ASSERT_EQ(holder.open(), 0);
    ASSERT_EQ(holder.getEconParm()->loadRecord(), 0);
    optionLinks.holder = &holder;
    StudyLinks* previous = setStudyLinks(&optionLinks);
    // This check is not fatal, so the next line runs even if it fails. Without that the global
    // links would go on pointing at a local object after the test.
    EXPECT_EQ(studyLinks().econTraceLevel(), 6);
    setStudyLinks(previous);
    EXPECT_EQ(holder.close(), 0);
}
