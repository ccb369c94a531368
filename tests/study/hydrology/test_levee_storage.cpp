// Levee storage: LevData.dbf records with every table and every wave-height error type, rows
// from the stored grids, the plan-and-year check, assignments and the ASCII export records.

#include "LeveeAssignManager.h"
#include "NumericsFrame.h"
#include "TextUtil.h"
#include "assignment_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using assigntest::StudyFixture;

// Counts occurrences that do not overlap, since each search starts after the whole word found
// last: "aa" is counted once in "aaa". The word must not be empty, because the search would then
// never move on.
int countOf(const std::string& text, const std::string& word)
{
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

// LevData.dbf as tables made before the wave-error memo existed define it.
class EarlierLevData : public DbfFileManager {
public:
    // The base name LevData is the one the levee manager opens, so a table created here is found
    // by a manager on the same folder.
    EarlierLevData(const std::string& folder)
    {
        set(folder, "LevData");
        // Named with its class because a virtual call in a constructor does not reach a further
        // derived class; the qualified form says so openly.
        EarlierLevData::defineStructure();
    }
    void defineStructure() override
    {
        // The last table memo is followed directly by the blank closing entry: there is no field
        // described as TABLE WAVE ERRORS. The storage code finds its fields by description, so
        // those texts matter as much as the field names. The array is static and so remains valid
        // after this method returns.
        static const DbfFieldDefinition fields[] = {
            {"ID_LEVEE", 'N', 10, 0, 0, "ID                  ", 0},
            {"NM_LEVEE", 'C', 32, 0, 0, "NAME                ", 0},
            {"DE_LEVEE", 'C', 64, 0, 0, "DESC                ", 0},
            {"SORT_KEY", 'N', 10, 0, 0, "SORT                ", 0},
            {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
            {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
            {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
            {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
            {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
            {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
            {"ID_PLAN", 'N', 10, 0, 0, "PLAN ID             ", 0},
            {"ID_YEAR", 'N', 10, 0, 0, "YEAR ID             ", 0},
            {"ID_STREAM", 'N', 10, 0, 0, "STREAM ID           ", 0},
            {"ID_IMPAREA", 'N', 10, 0, 0, "REACH ID            ", 0},
            {"NUM_REF", 'N', 4, 0, 0, "NUM REFS            ", 0},
            {"EL_TOP", 'F', 10, 3, 0, "ELEV TOP OF LEVEE   ", 0},
            {"NUORD_GEO", 'N', 4, 0, 0, "GEOTECH NROWS       ", 0},
            {"NUORD_EXIN", 'N', 4, 0, 0, "INTEXT NROWS        ", 0},
            {"NUORD_WAVE", 'N', 4, 0, 0, "WAVEHT NROWS        ", 0},
            {"PDF_WAVE", 'N', 1, 0, 0, "WAVEHT ERROR TYPE   ", 0},
            {"NUORD_SHAP", 'N', 4, 0, 0, "WSHAPE NROWS        ", 0},
            {"NUORD_INT", 'N', 4, 0, 0, "WINTEXT NROWS       ", 0},
            {"FU_GEOTECH", 'M', 10, 0, 0, "TABLE GEOTECH       ", 1},
            {"FU_EXTINT", 'M', 10, 0, 0, "TABLE INTEXT        ", 1},
            {"FU_WAVE", 'M', 10, 0, 0, "TABLE WAVE HEIGHT   ", 1},
            {"FU_SHAPE", 'M', 10, 0, 0, "TABLE WAVE SHAPE    ", 1},
            {"FU_INT", 'M', 10, 0, 0, "TABLE WAVE INTEXT   ", 1},
            {"", 0, 0, 0, 0, "", 0},
        };
        // STR pads numbers with blanks on the left to a fixed width, so keys compared as text keep
        // the order of the numbers, and a class can stand in front of an id: class 1 and id 12
        // give "1", eight blanks and "12". UPPER makes the order of names independent of case.
        static const DbfTagDefinition tags[] = {
            {"ID_TAG", "STR(ID_LEVEE,10,0)", assigntest::kNotDeleted, 20, 0, "ID                  "},
            {"NAME_TAG", "UPPER(NM_LEVEE)", assigntest::kNotDeleted, 20, 0, "NAME                "},
            {"NEW_REC_T", "NEW_RECORD", assigntest::kNotDeleted, 0, 0, "NEW RECORD          "},
            {"SORT_TAG", "STR(SORT_KEY,10,0)", assigntest::kNotDeleted, 0, 0, "SORT                "},
            {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_LEVEE,10,0)", assigntest::kNotDeleted, 0, 0,
             "ID SORT             "},
            {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_LEVEE)", assigntest::kNotDeleted, 0, 0,
             "NAME SORT           "},
            {"PLAN_ID", "ID_PLAN", assigntest::kNotDeleted, 0, 0, "PLAN ID             "},
            {"YEAR_ID", "ID_YEAR", assigntest::kNotDeleted, 0, 0, "YEAR ID             "},
            {"STREAM_ID", "ID_STREAM", assigntest::kNotDeleted, 0, 0, "STREAM ID           "},
            {"REACH_ID", "ID_IMPAREA", assigntest::kNotDeleted, 0, 0, "REACH ID            "},
            {"EL_TOP_LEV", "EL_TOP", assigntest::kNotDeleted, 0, 0, "TOP OF LEVEE        "},
            {"NROW_GEO", "NUORD_GEO", assigntest::kNotDeleted, 0, 0, "NUM ROW GEOTECH     "},
            {"NROW_INTEX", "NUORD_EXIN", assigntest::kNotDeleted, 0, 0, "NUM ROW INT/EXT     "},
            {"NROWWAVEHT", "NUORD_WAVE", assigntest::kNotDeleted, 0, 0, "NUM ROW WAVE HEIGHT "},
            {"NROWSHAPE", "NUORD_SHAP", assigntest::kNotDeleted, 0, 0, "NUM ROW SHAPE FAC   "},
            {"NROWWAVEIE", "NUORD_INT", assigntest::kNotDeleted, 0, 0, "NUM ROW WAVE INT/EXT"},
            {"", "", "", 0, 0, ""},
        };
        // std::size counts the blank closing entry too, so both counts are one more than the
        // number of real fields or tags.
        defineFields(static_cast<int>(std::size(fields)), fields);
        defineTags(static_cast<int>(std::size(tags)), tags);
    }
};

// Sets up a study with one plan, year, stream and reach, and creates the levee data and lookup
// tables in its folder. Storing a levee writes its record to the data table and its assignment to
// the lookup table; the tests then read it back by ids, by names or straight from the record's
// fields.
class LeveeStorageTest : public StudyFixture {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, because the folder, the links and the
        // functions that add plans and reaches used below come from it.
        StudyFixture::SetUp();
        eadlib::setNumericsFolder(folder.path());
        levees = std::make_unique<LeveeAssignManager>(folder.str());
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on tables
        // that were not created. The key fields are bound last because they belong to the lookup
        // table created just before.
        ASSERT_EQ(levees->getDataManager()->create(), 0);
        ASSERT_EQ(levees->getLookupManager()->create(), 0);
        ASSERT_EQ(levees->getLookupManager()->bindKeyFieldPointers('R'), 0);
        // Only a plain pointer is handed over; the manager stays owned by the levees member.
        links.managers[AssignKind::Levee] = levees.get();
        plan = addPlan("Without");
        year = addYear(2020);
        stream = addStream("Main Creek");
        // A reach belongs to a stream, so the stream must be added first to have an id.
        reach = addReach("Reach 1", stream);
    }
    void TearDown() override
    {
        // The map holds a plain pointer to the manager, so it is emptied before the manager is
        // destroyed.
        links.managers.clear();
        levees.reset();
        eadlib::setNumericsFolder({});
        StudyFixture::TearDown();
    }

    // A valid levee with every table; the wave-height table of the given error type.
    static Levee full(const char* name, int waveType)
    {
        Levee levee;
        EXPECT_EQ(levee.setName(name), 0);
        EXPECT_EQ(levee.setDescription("ring levee"), 0);
        // The top lies below the last exterior stage of 105, and both stage columns rise, so the
        // levee passes validation until a test changes it.
        levee.setTopOfLevee(104.5);
        EXPECT_EQ(levee.setInteriorExteriorRowCount(3), 0);
        EXPECT_EQ(levee.setInteriorExteriorRow(0, 100, 95), 0);
        EXPECT_EQ(levee.setInteriorExteriorRow(1, 103, 96), 0);
        EXPECT_EQ(levee.setInteriorExteriorRow(2, 105, 99.5), 0);
        EXPECT_EQ(levee.setGeotechRowCount(2), 0);
        EXPECT_EQ(levee.setGeotechRow(0, 101, 0.05), 0);
        EXPECT_EQ(levee.setGeotechRow(1, 104, 0.85), 0);
        EXPECT_EQ(levee.setWaveHeightRowCount(2, waveType), 0);
        // Each error type has its own figures, so a deviation that came back from another type's
        // column would not match.
        const double first[] = {0.2, 0.3}, logFirst[] = {0.05, 0.07}, low[] = {1.5, 2.1}, high[] = {2.5, 3.6};
        for (int r = 0; r < 2; ++r) {
            // For row 1 this picks 0.07 for log-normal, 2.1 as the lower limit for triangular and
            // 0.3 for normal. Type 0 picks 0.3 too, but the call below then passes -901. The
            // height of row 1 is 2.0 + 0.75 = 2.75, which lies between the triangular limits 2.1
            // and 3.6.
            const double a = waveType == 2 ? logFirst[r] : waveType == 3 ? low[r] : first[r];
            EXPECT_EQ(levee.setWaveHeightRowWithErrors(r, 100.0 + r, 2.0 + r * 0.75, waveType == 0 ? -901.0 : a,
                                             waveType == 3 ? high[r] : -901.0), 0);
        }
        EXPECT_EQ(levee.setWaveShapeRowCount(2), 0);
        EXPECT_EQ(levee.setWaveShapeRow(0, 0.5, 1.2), 0);
        EXPECT_EQ(levee.setWaveShapeRow(1, 0.8, 1.4), 0);
        EXPECT_EQ(levee.setWaveInteriorExteriorRowCount(2), 0);
        EXPECT_EQ(levee.setWaveInteriorExteriorRow(0, 0.1, 95.5), 0);
        EXPECT_EQ(levee.setWaveInteriorExteriorRow(1, 0.6, 97.0), 0);
        return levee;
    }

    std::unique_ptr<LeveeAssignManager> levees;
    // -1 stands for no id until SetUp has added the objects.
    int plan = -1, year = -1, stream = -1, reach = -1;
};

// Every table comes back, and the wave-height errors of every type with it.
TEST_F(LeveeStorageTest, EveryTableAndWaveErrorTypeReadsBack)
{
    const char* names[] = {"none", "normal", "lognormal", "triangular"};
    for (int type = 0; type <= 3; ++type) {
        // Each type gets a reach of its own under the same plan, year and stream, so no levee
        // takes the place of an earlier one and each is read back under its own key.
        const int reachId = type == 0 ? reach : addReach(names[type], stream);
        Levee levee = full(names[type], type);
        ASSERT_EQ(levees->storeAndAssignByIds(levee, plan, year, stream, reachId, -1), 0) << type;
        Levee back;
        ASSERT_EQ(levees->readAssignedByIds(back, plan, year, stream, reachId, -1), 0) << type;
        EXPECT_EQ(back.getTopOfLevee(), 104.5);
        EXPECT_EQ(back.getDescription(), "ring levee");
        // The levee must still be valid after the round trip, which fails if a table comes back
        // with missing or disordered rows.
        EXPECT_EQ(back.validate(), 0);
        // ASSERT and not EXPECT, because the loops below index the raw columns by these counts;
        // with fewer rows they would read past the end or through a null pointer.
        ASSERT_EQ(back.getInteriorExteriorRowCount(), 3);
        ASSERT_EQ(back.getGeotechRowCount(), 2);
        ASSERT_EQ(back.getWaveHeightRowCount(), 2);
        ASSERT_EQ(back.getWaveShapeRowCount(), 2);
        ASSERT_EQ(back.getWaveInteriorExteriorRowCount(), 2);
        EXPECT_EQ(back.getWaveHeightErrorType(), type);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(back.getExteriorColumn()[r], levee.getExteriorColumn()[r]);
            EXPECT_EQ(back.getInteriorColumn()[r], levee.getInteriorColumn()[r]);
        }
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(back.getGeotechElevationColumn()[r], levee.getGeotechElevationColumn()[r]);
            EXPECT_EQ(back.getGeotechProbabilityColumn()[r], levee.getGeotechProbabilityColumn()[r]);
            EXPECT_EQ(back.getShapeFactorColumn()[r], levee.getShapeFactorColumn()[r]);
            EXPECT_EQ(back.getOvertoppingFactorColumn()[r], levee.getOvertoppingFactorColumn()[r]);
            EXPECT_EQ(back.getOvertoppingDepthColumn()[r], levee.getOvertoppingDepthColumn()[r]);
            EXPECT_EQ(back.getOvertoppingInteriorColumn()[r], levee.getOvertoppingInteriorColumn()[r]);
            double still = 0, height = 0, a = 0, b = 0;
            ASSERT_EQ(back.getWaveHeightRow(r, still, height), 0);
            EXPECT_EQ(still, 100.0 + r);
            EXPECT_EQ(height, 2.0 + r * 0.75);
            // The getter for deviations refuses other error types, so it is called only for normal
            // and log-normal, and the one for limits only for triangular.
            if (type == 1 || type == 2) {
                double expected = 0, stillIn = 0, heightIn = 0;
                ASSERT_EQ(levee.getWaveHeightRowWithStdDev(r, stillIn, heightIn, expected), 0);
                ASSERT_EQ(back.getWaveHeightRowWithStdDev(r, still, height, a), 0);
                EXPECT_EQ(a, expected) << type << " row " << r;
            }
            if (type == 3) {
                double lowIn = 0, highIn = 0, stillIn = 0, heightIn = 0;
                ASSERT_EQ(levee.getWaveHeightRowWithBounds(r, stillIn, heightIn, lowIn, highIn), 0);
                ASSERT_EQ(back.getWaveHeightRowWithBounds(r, still, height, a, b), 0);
                EXPECT_EQ(a, lowIn) << r;
                EXPECT_EQ(b, highIn) << r;
            }
        }
    }
}

// The wave-height grid keeps its three columns; the other errors are stored beside it.
TEST_F(LeveeStorageTest, WaveHeightGridKeepsThreeColumns)
{
    Levee levee = full("tri", 3);
    ASSERT_EQ(levees->storeAndAssignByIds(levee, plan, year, stream, reach, -1), 0);
    LeveeData& data = *levees->getLeveeData();
    Levee back;
    // Reading the levee by name also makes its record the current one in the data manager, and the
    // field checks below look at that record.
    ASSERT_EQ(data.readLeveeByName("tri", back), 0);
    DbfFieldValue* wave = data.getField(data.findFieldByDescription("TABLE WAVE HEIGHT"));
    ASSERT_NE(wave, nullptr);
    int rows = 0, columns = 0;
    // A triangular row has four values: stage, height and two limits. With three columns in this
    // grid, one of them has to be stored elsewhere, which is why triangular is the type that puts
    // the layout to the test.
    wave->getGridWithSize(rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    FIELD4* type = data.getFieldHandleByDescription("WAVEHT ERROR TYPE");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(f4long(type), 3);
}

TEST_F(LeveeStorageTest, RowCountsAgainstStoredGrids)
{
    Levee bare;
    ASSERT_EQ(bare.setName("bare"), 0);
    bare.setTopOfLevee(10.0);
    ASSERT_EQ(levees->storeAndAssignByIds(bare, plan, year, stream, reach, -1), 0);
    LeveeData& data = *levees->getLeveeData();
    Levee back;
    // Makes this the current record, so the field handles below read it and later change it.
    ASSERT_EQ(data.readLeveeByName("bare", back), 0);
    FIELD4* geoRows = data.getFieldHandleByDescription("GEOTECH NROWS");
    FIELD4* geoTable = data.getFieldHandleByDescription("TABLE GEOTECH");
    FIELD4* waveRows = data.getFieldHandleByDescription("WAVEHT NROWS");
    ASSERT_NE(geoRows, nullptr);
    EXPECT_EQ(f4long(geoRows), 0);
    // A table without rows is stored as a count of 0 and an empty memo, not as an empty grid.
    EXPECT_STREQ(f4memoStr(geoTable), "");

    // Rows counted without a stored grid come back unset; a wave-height table needs its grid.
    ASSERT_EQ(f4assignLong(geoRows, 3), 0);
    ASSERT_EQ(f4assignLong(waveRows, 4), 0);
    // Writes the two changed counts out before the record is read again; the memos stay empty, so
    // counts and grids now disagree.
    ASSERT_EQ(d4flush(data.getTable()), 0);
    ASSERT_EQ(data.readLeveeByName("bare", back), 0);
    // The count of 3 is trusted and its rows take the fill value, while the count of 4 for the
    // wave heights below comes back as 0 rows.
    ASSERT_EQ(back.getGeotechRowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        double elevation = 0, probability = 0;
        ASSERT_EQ(back.getGeotechRow(r, elevation, probability), 0);
        EXPECT_EQ(elevation, -901.0);
        EXPECT_EQ(probability, -901.0);
    }
    EXPECT_EQ(back.getWaveHeightRowCount(), 0);

    // A levee read into an object that held another takes only the record's tables.
    Levee reused = full("other", 1);
    ASSERT_EQ(data.readLeveeByName("bare", reused), 0);
    // The object held 3 interior-exterior rows and 2 shape rows. The record has none, so they must
    // be gone and not merged with what was read.
    EXPECT_EQ(reused.getInteriorExteriorRowCount(), 0);
    EXPECT_EQ(reused.getWaveShapeRowCount(), 0);
    ASSERT_EQ(reused.getGeotechRowCount(), 3);
    // Row 1 of the geotechnical table held 104 before. Finding -901 there shows that the old
    // values were dropped, not carried over when the table grew from 2 to 3 rows.
    EXPECT_EQ(reused.getGeotechElevationColumn()[1], -901.0);
}

TEST_F(LeveeStorageTest, CheckName)
{
    // checkName gives 1 when each reach has a valid levee for the plan and year, and 0 otherwise.
    // Here the single reach has no levee yet.
    EXPECT_EQ(levees->checkName("Without", "2020"), 0);
    Levee a = full("A", 1);
    ASSERT_EQ(levees->storeAndAssignByIds(a, plan, year, stream, reach, -1), 0);
    EXPECT_EQ(levees->checkName("Without", "2020"), 1);
    const int second = addReach("Reach 2", stream);
    // The new reach has no levee, so one more reach is enough to turn the answer back to 0.
    EXPECT_EQ(levees->checkName("Without", "2020"), 0);
    Levee high = full("High top", 0);
    // A top of 200 lies above the last exterior stage of 105, so this levee is invalid. Storing it
    // succeeds all the same, but the reach does not count as covered.
    high.setTopOfLevee(200.0);
    ASSERT_EQ(levees->storeAndAssignByIds(high, plan, year, stream, second, -1), 0);
    EXPECT_EQ(levees->checkName("Without", "2020"), 0);
    // Assigning A here replaces High top on the second reach, so both reaches now have a valid
    // levee.
    ASSERT_EQ(levees->assignByIds("A", plan, year, stream, second), 0);
    EXPECT_EQ(levees->checkName("Without", "2020"), 1);

    // The check must give the same answer with a stream filter set on the reaches, and must leave
    // that filter as it found it.
    ASSERT_EQ(reaches->setStreamFilter(stream), 0);
    EXPECT_EQ(levees->checkName("Without", "2020"), 1);
    EXPECT_EQ(reaches->getStreamFilter(), stream);
    ASSERT_EQ(reaches->setStreamFilter(0), 0);
    ASSERT_EQ(reaches->deleteReachesOfStream(stream), 0);
    // With no reach left there is none that lacks a levee, so the answer is 1.
    EXPECT_EQ(levees->checkName("Without", "2020"), 1);
}

TEST_F(LeveeStorageTest, AssignmentsKeepReferenceCounts)
{
    const int second = addReach("Reach 2", stream);
    Levee a = full("A", 1);
    ASSERT_EQ(levees->storeAndAssignByNames(a, "Without", "2020", "Main Creek", "Reach 1"), 0);
    // The same stored levee is assigned to a second reach, which raises its reference count to 2
    // without a second record.
    ASSERT_EQ(levees->assignByNames("A", "Without", "2020", "Main Creek", "Reach 2"), 0);
    EXPECT_EQ(objectOf(*levees, a.getId()).first, 2);
    Levee b = full("B", 0);
    // addAtIds does not replace: the key already has levee A, so B is refused until the assignment
    // is removed below. That removal lowers the count of A to 1 and leaves its record in place for
    // Reach 1.
    EXPECT_EQ(levees->addAtIds(b, plan, year, stream, second), kStatusRecordExists);
    ASSERT_EQ(levees->unassignByIds(plan, year, stream, second, -1), 0);
    EXPECT_EQ(objectOf(*levees, a.getId()).first, 1);
    ASSERT_EQ(levees->addAtIds(b, plan, year, stream, second), 0);
    EXPECT_EQ(objectOf(*levees, b.getId()).first, 1);

    Levee edited;
    ASSERT_EQ(levees->readAssignedByNames(edited, "Without", "2020", "Main Creek", "Reach 2", ""), 0);
    edited.setTopOfLevee(99.0);
    // Saving goes to the record already assigned under this key, so the new top is found under the
    // id that B was given when it was added.
    ASSERT_EQ(levees->saveAssignedByNames(edited, "Without", "2020", "Main Creek", "Reach 2"), 0);
    Levee back;
    ASSERT_EQ(levees->getLeveeData()->readLeveeById(b.getId(), back), 0);
    EXPECT_EQ(back.getTopOfLevee(), 99.0);
    // A is the name of another stored levee, so saving under it is refused; otherwise two records
    // would answer to one name.
    ASSERT_EQ(edited.setName("A"), 0);
    EXPECT_EQ(levees->saveAssignedByIds(edited, plan, year, stream, second, -1), kStatusDuplicateName);
}

TEST_F(LeveeStorageTest, AsciiExport)
{
    const int second = addReach("Reach 2", stream);
    const int third = addReach("Reach 3", stream);
    const int fourth = addReach("Reach 4", stream);
    Levee tri = full("Tri", 3);
    ASSERT_EQ(levees->storeAndAssignByIds(tri, plan, year, stream, reach, -1), 0);
    // One levee on two reaches: the export must write its tables once and then only refer to them.
    ASSERT_EQ(levees->assignByIds("Tri", plan, year, stream, second), 0);
    Levee falling = full("Falling", 0);
    // The exterior stage now falls from 100 to 99, which makes the levee invalid. It can still be
    // stored, but the export leaves it out.
    ASSERT_EQ(falling.setInteriorExteriorRow(1, 99.0, 96.0), 0);
    ASSERT_EQ(levees->storeAndAssignByIds(falling, plan, year, stream, third, -1), 0);
    Levee noWave = full("No wave", 0);
    // Only the wave-height rows are taken away; the shape and wave interior-exterior rows remain
    // and must not be written on their own.
    ASSERT_EQ(noWave.setWaveHeightRowCount(0, 0), 0);
    ASSERT_EQ(levees->storeAndAssignByIds(noWave, plan, year, stream, fourth, -1), 0);

    std::ostringstream out;
    // The levee left out is told with its key and why.
    std::vector<std::string> leftOut;
    // Called for a levee that is not written. Names are trimmed before they are joined, so blanks
    // at their end do not upset the comparison.
    auto tell = [&](std::string_view name, const LookupKey& key, std::string_view why) {
        leftOut.push_back(trimmedTrailingBlanks(std::string(name)) + " | " + trimmedTrailingBlanks(key.getReachName()) + " | " +
                          std::string(why));
    };
    // Four assignments less the invalid one: Tri on Reach 1 and Reach 2, and No wave on Reach 4.
    EXPECT_EQ(levees->writeAsciiExport(out, 0, '\t', tell), 3);
    EXPECT_EQ(leftOut, std::vector<std::string>{"Falling | Reach 3 | " + std::string(statusCodeText(kStatusInvalidRecord))});
    const std::string text = out.str();
    // The heading is written before each of the three records, also before the one that only
    // refers to tables already written.
    EXPECT_EQ(countOf(text, "Levee_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tElTop\t\tDesc\t\t\n"), 3);
    EXPECT_EQ(text.find("Falling"), std::string::npos);
    EXPECT_EQ(countOf(text, "ASSIGN\t\t\n"), 1);
    // Each table column becomes one line with its word and then the values of the rows in order,
    // so the exterior stages of three rows give 100, 103 and 105. The tables follow one another in
    // a fixed order, and numbers carry no trailing zeros.
    EXPECT_NE(text.find("Tri\t\tWithout\t\t2020\t\tMain Creek\t\tReach 1\t\t104.5\t\tring levee\t\n"
                        "\t\tSE\t100\t103\t105\t\n\t\tSI\t95\t96\t99.5\t\n"
                        "\t\tGSE\t101\t104\t\n\t\tGPF\t0.05\t0.85\t\n"
                        "\t\tWSE\t100\t101\t\n\t\tWHT\t2\t2.75\t\n"
                        "\t\tWHTTU\t1.5\t2.1\t\n\t\tWHTTL\t2.5\t3.6\t\n"
                        "\t\tWSHZ\t0.5\t0.8\t\n\t\tWSHK\t1.2\t1.4\t\n\t\tWEHT\t0.1\t0.6\t\n\t\tWESI\t95.5\t97\t\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Tri\t\tWithout\t\t2020\t\tMain Creek\t\tReach 2\t\tASSIGN\t\t\n"), std::string::npos);
    // Without a wave-height table no wave line is written, shape rows or not.
    const std::size_t noWaveAt = text.find("No wave\t\tWithout");
    // Without this, substr would throw on npos and the test would end without showing the cause.
    ASSERT_NE(noWaveAt, std::string::npos);
    // Takes the text to its very end, which works because Reach 4 comes last in the export. If a
    // levee with wave lines followed, the searches below would find those.
    const std::string noWaveRecord = text.substr(noWaveAt);
    for (const char* word : {"\t\tWSE\t", "\t\tWHT\t", "\t\tWSHZ\t", "\t\tWEHT\t"})
        EXPECT_EQ(noWaveRecord.find(word), std::string::npos) << word << noWaveRecord;
    // The geotechnical line is still there, so the wave lines are missing because of the
    // wave-height table and not because the whole record came out empty.
    EXPECT_NE(noWaveRecord.find("\t\tGPF\t"), std::string::npos);

    std::ostringstream blank;
    // With these arguments the same three levees are counted but nothing is written. The callback
    // is optional and left out here.
    EXPECT_EQ(levees->writeAsciiExport(blank, 1, ' '), 3);
    EXPECT_TRUE(blank.str().empty());
}

// A table of the earlier layout still stores and reads levees; it keeps the normal deviations.
TEST_F(LeveeStorageTest, EarlierTableLayoutStillStoresLevees)
{
    // A folder of its own, because SetUp has already created a LevData table of the present layout
    // in the study's folder.
    const std::filesystem::path earlierFolder = folder.path() / "earlier";
    std::filesystem::create_directory(earlierFolder);
    {
        EarlierLevData table(earlierFolder.string());
        ASSERT_EQ(table.create(), 0);
        // Closed, and by the end of the block destroyed, before the manager below opens the same
        // file.
        ASSERT_EQ(table.close(), 0);
    }
    LeveeAssignManager earlier(earlierFolder.string());
    ASSERT_EQ(earlier.getLookupManager()->create(), 0);
    ASSERT_EQ(earlier.getLookupManager()->bindKeyFieldPointers('R'), 0);
    // The data table is opened and not created, so that the manager works on the earlier layout
    // made above; only the lookup table is new.
    ASSERT_EQ(earlier.getDataManager()->open(), 0);
    // Either a negative index or a missing handle counts as absent. This confirms that the manager
    // really sees the earlier layout, without which the rest would prove nothing.
    EXPECT_EQ(earlier.getLeveeData()->findFieldByDescription("TABLE WAVE ERRORS") >= 0 &&
                  earlier.getLeveeData()->getFieldHandleByDescription("TABLE WAVE ERRORS") != nullptr,
              false);
    // Normal fits the three-column grid with stage, height and deviation; triangular needs more
    // than that.
    for (int type : {1, 3}) {
        Levee levee = full(type == 1 ? "normal" : "triangular", type);
        const int reachId = type == 1 ? reach : addReach("Reach 2", stream);
        ASSERT_EQ(earlier.storeAndAssignByIds(levee, plan, year, stream, reachId, -1), 0) << type;
        Levee back;
        ASSERT_EQ(earlier.readAssignedByIds(back, plan, year, stream, reachId, -1), 0) << type;
        EXPECT_EQ(back.getWaveHeightErrorType(), type);
        ASSERT_EQ(back.getWaveHeightRowCount(), 2);
        EXPECT_EQ(back.getWaveHeightColumn()[1], 2.75);
        // The deviation of row 1, 0.3, survives in the grid. For the triangular levee, stored with
        // an upper limit of 3.6 in that row, the store and the read still succeed, and the limit
        // comes back as the fill value 0.0.
        if (type == 1) {
            EXPECT_EQ(back.getWaveNormalColumn()[1], 0.3);
        } else {
            // The triangular limits have nowhere to go in this layout, and no other levee's
            // limits come back in their place.
            EXPECT_EQ(back.getWaveHighColumn()[1], 0.0);
        }
    }
}

}  // namespace
