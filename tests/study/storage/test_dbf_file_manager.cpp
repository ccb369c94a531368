// Table wrapper: where a table lives, its layout from definition arrays, create and open,
// fields and tags by description, records, delete and pack.

#include "DamagedFiles.h"
#include "DbfFileGeneric.h"
#include "FileNameManager.h"
#include "HostServices.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct BuildPathCase {
    const char* directory;
    const char* fileName;
    const char* expected;
};

TEST(FileNameManager, BuildPathNeverDoublesASeparator)
{
    // Blanks at the end of either part are trimmed. A slash is put in only when the directory does
    // not already end in a separator of either kind, and an empty directory adds none, so the name
    // stays relative.
    const BuildPathCase cases[] = {
        {"study/folder", "Plan", "study/folder/Plan"},
        {"study/folder/", "Plan", "study/folder/Plan"},
        {"study\\folder\\", "Plan", "study\\folder\\Plan"},
        {"study/folder   ", "Plan   ", "study/folder/Plan"},
        {"", "Plan", "Plan"},
        {"/", "NextId", "/NextId"},
    };
    for (const BuildPathCase& c : cases) {
        FileNameManager names;
        EXPECT_EQ(names.set(c.directory, c.fileName), c.expected) << c.directory << " + " << c.fileName;
        // The path returned by set is also the one kept, so later calls of getPath agree with it.
        EXPECT_EQ(names.getPath(), c.expected);
    }
}

struct StudyNameCase {
    const char* path;
    const char* expected;
};

TEST(FileNameManager, StudyNameIsTheLastComponentWithoutSty)
{
    // Both kinds of separator end the directory part. The extension is dropped in any mix of case,
    // but only at the very end, so "Muddy.styBackup" keeps its whole name.
    const StudyNameCase cases[] = {
        {"C:\\studies\\Muddy Creek.sty", "Muddy Creek"},
        {"/data/studies/Muddy.STY", "Muddy"},
        {"/data/studies/Muddy.StY", "Muddy"},
        {"/data/studies/Muddy", "Muddy"},
        {"Muddy", "Muddy"},
        {"Muddy.sty", "Muddy"},
        {"/data/studies/Muddy.styBackup", "Muddy.styBackup"},
    };
    for (const StudyNameCase& c : cases) {
        FileNameManager names;
        names.setPath(c.path);
        EXPECT_EQ(names.getStudyName(), c.expected) << c.path;
    }
}

TEST(FileNameManager, SplitPathAtTheLastSeparator)
{
    FileNameManager names;
    names.splitPath("/data/studies/Muddy.sty");
    EXPECT_EQ(names.getDirectory(), "/data/studies");
    EXPECT_EQ(names.getFileName(), "Muddy.sty");
    EXPECT_EQ(names.getPath(), "/data/studies/Muddy.sty");

    // A bare name must also empty the directory: "/data/studies" from the split before would
    // otherwise be joined to the new file name.
    names.splitPath("Muddy.sty");
    EXPECT_EQ(names.getDirectory(), "");
    EXPECT_EQ(names.getFileName(), "Muddy.sty");

    names.clear();
    EXPECT_EQ(names.getPath(), "");
    EXPECT_EQ(names.getFileName(), "");
}

} // namespace

// ---- A gauge table of 13 fields ----------------------------------------------------------

namespace {

using dbftest::TableTest;

// The description is the key that fields are looked up by. Some are padded with blanks to 20
// characters and some are not, so a lookup has to ignore the padding. "A VERY LONG DESCRIPT" fills
// the 20 exactly. The entry with the empty name closes the list.
const DbfFieldDefinition kGaugeFields[] = {
    {"ID_GAGE", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_GAGE", 'C', 32, 0, 0, "NAME                ", 0},
    {"STATION", 'N', 12, 3, 0, "STATION             ", 0},
    {"FLOW", 'F', 14, 4, 0, "FLOW", 0},
    {"FL_ACTIVE", 'L', 1, 0, 0, "ACTIVE", 0},
    {"NOTES", 'M', 10, 0, 0, "NOTES", 0},
    {"CURVE", 'M', 10, 0, 0, "CURVE TABLE", 1},
    {"ID_STREAM", 'N', 10, 0, 0, "ID STREAM", 0},
    {"ORDR_GAGE", 'N', 10, 0, 0, "SORT", 0},
    {"DATUM", 'N', 10, 2, 0, "DATUM ELEVATION", 0},
    {"NUM_ROWS", 'N', 5, 0, 0, "NUMBER OF ROWS", 0},
    {"DATE", 'C', 80, 0, 0, "DATE", 0},
    {"LONG_DESCR", 'C', 20, 0, 0, "A VERY LONG DESCRIPT", 0},
    {"", 0, 0, 0, 0, nullptr, 0},
};

// The last entry has a name: the manager adds the closing entry.
const DbfTagDefinition kGaugeTags[] = {
    {"ID_TAG", "STR(ID_GAGE,10,0)", ".NOT. DELETED()", 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_GAGE)", ".NOT. DELETED()", 20, 0, "NAME                "},
    {"STREAM_T", "STR(ID_STREAM,10,0) + UPPER(NM_GAGE)", ".NOT. DELETED()", 0, 0, "STREAM ORDER"},
};

// A table whose public field indexes let the tests set and read single fields, and whose append
// writes a whole row. It supplies the layout and the bindings; opening, writing and navigation
// come from the base classes.
class GaugeTable : public DbfFileGeneric {
public:
    explicit GaugeTable(const std::string& folder, const std::string& tableName = "Gauge")
    {
        set(folder, tableName);
        // The layout comes before the bindings, which search the defined fields. The calls name
        // the class because a virtual call in a constructor does not reach a class derived
        // further.
        GaugeTable::defineStructure();
        GaugeTable::bindFields();
    }
    void defineStructure() override
    {
        // The count of 14 includes the closing entry, while the 3 tags below are passed without
        // one; the manager takes both forms.
        defineFields(14, kGaugeFields);
        defineTags(3, kGaugeTags);
    }
    void bindFields() override
    {
        // Each lookup gives an index from 0, or -1 when no field has the description.
        id = findFieldByDescription("ID");
        name = findFieldByDescription("NAME");
        station = findFieldByDescription("STATION");
        flow = findFieldByDescription("FLOW");
        active = findFieldByDescription("ACTIVE");
        notes = findFieldByDescription("NOTES");
        curve = findFieldByDescription("CURVE TABLE");
        stream = findFieldByDescription("ID STREAM");
    }

    struct Row {
        int id;
        const char* name;
        double station;
        double flow;
        char active;
        const char* notes;
        int stream;
    };

    int append(const Row& row)
    {
        // Without the reset, fields that a row does not set, such as the sort number and the
        // datum, would carry over what the field objects held before.
        resetFieldValues();
        getField(id)->setInt(row.id);
        getField(name)->setText(row.name);
        getField(station)->setDouble(row.station);
        getField(flow)->setDouble(row.flow);
        getField(active)->setLogical(row.active);
        getField(notes)->setText(row.notes);
        // Every record gets the same grid, given row by row: 1 2 in the first row and 3 4 in the
        // second.
        const double grid[] = {1, 2, 3, 4};
        getField(curve)->setGridByRows(grid, 2, 2);
        getField(stream)->setInt(row.stream);
        // The argument 1 appends a record; 0, as used in the tests below, rewrites the one the
        // table is positioned at.
        return writeRecord(1);
    }

    // These start at -1 before the constructor body runs, so the binding done there is not
    // overwritten.
    int id = -1, name = -1, station = -1, flow = -1, active = -1, notes = -1, curve = -1, stream = -1;
};

// In a new table the record numbers equal the ids, 1 to 3. The streams 4, 2, 4 make the stream
// order differ from the order of entry.
const GaugeTable::Row kGauges[] = {
    {1, "Muddy Creek at Elm St", 12.5, 1234.5678, 'T', "first gage", 4},
    {2, "Bear Run", 0.25, 10.0, 'F', "", 2},
    {3, "Muddy Creek at Main", 14.75, 2500.0, 'T', "rated 1998", 4},
};

// Adds the three stored gauges to the common table fixture, for tests that need records to start
// from.
class DbfFileManagerTest : public TableTest {
protected:
    std::unique_ptr<GaugeTable> createGauges()
    {
        auto table = std::make_unique<GaugeTable>(folder.str());
        // These checks are EXPECT and not ASSERT because a failed ASSERT returns without a value,
        // which a function returning a pointer does not allow.
        EXPECT_EQ(table->create(), 0);
        for (const GaugeTable::Row& row : kGauges)
            EXPECT_EQ(table->append(row), 0) << row.name;
        return table;
    }
};

TEST_F(DbfFileManagerTest, ThirteenFieldsPassedWithCountFourteenGiveThirteenFieldsAndAnEnding)
{
    GaugeTable table(folder.str());
    EXPECT_EQ(table.getNumFields(), 14);
    int named = 0;
    // Entries are counted from 1 here. The fourteenth exists but has a null name, which tells the
    // engine where the fields end; the fifteenth is outside the array and gives a null pointer.
    for (int n = 1; n <= 14; ++n) {
        const FIELD4INFO* entry = table.getFieldInfoEntry(n);
        ASSERT_NE(entry, nullptr) << n;
        if (entry->name != nullptr)
            ++named;
    }
    EXPECT_EQ(named, 13);
    EXPECT_EQ(table.getFieldInfoEntry(14)->name, nullptr);
    EXPECT_EQ(table.getFieldInfoEntry(15), nullptr);

    ASSERT_EQ(table.create(), 0);
    // getNumFields counts the definition with its closing entry, 14, while the created table
    // counts only its real fields, 13.
    EXPECT_EQ(table.getNumTableFields(), 13);
    // The table is closed first so that everything is in the file when another program reads it.
    EXPECT_EQ(table.close(), 0);

    std::vector<std::string> rows;
    // The outside reader is optional: the checks above have already run, and only the comparison
    // with its output is skipped.
    if (!dbfreadRows("Gauge", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "ID_GAGE|NM_GAGE|STATION|FLOW|FL_ACTIVE|NOTES|CURVE|ID_STREAM|ORDR_GAGE|DATUM|NUM_ROWS|DATE|"
                       "LONG_DESCR");
}

TEST_F(DbfFileManagerTest, TagArraysGetOneClosingEntry)
{
    GaugeTable table(folder.str());
    EXPECT_EQ(table.getNumTags(), 4);  // three named, one closing entry added
    EXPECT_TRUE(table.getTag(3)->getName().empty());

    const DbfTagDefinition closed[] = {
        {"ID_TAG", "STR(ID_GAGE,10,0)", ".NOT. DELETED()", 20, 0, "ID"},
        {"", nullptr, nullptr, 0, 0, nullptr},
    };
    // A second definition replaces the first instead of adding to it, so the count goes from 4 to
    // 2.
    table.defineTags(2, closed);
    EXPECT_EQ(table.getNumTags(), 2);  // already closed: nothing added
    EXPECT_EQ(table.getTagInfo()[1].name, nullptr);
}

TEST_F(DbfFileManagerTest, FieldsAndTagsAreFoundByDescriptionWithoutRegardToCase)
{
    GaugeTable table(folder.str());
    struct Case {
        const char* description;
        int expected;
    };
    // Apart from case and padding, the first 20 characters have to agree as a whole: "ID" finds
    // field 0 and not "ID STREAM", and "ID STREAMS" finds nothing. An empty description does not
    // match the closing entry.
    const Case fields[] = {
        {"ID", 0},
        {"id", 0},
        {"Name", 1},
        {"station", 2},
        {"curve table", 6},
        {"CURVE TABLE         ", 6},
        {"a very long description beyond twenty characters", 12},  // matches on its first 20
        {"id stream", 7},
        {"ID STREAMS", -1},
        {"", -1},
        {"NOT THERE", -1},
    };
    for (const Case& c : fields)
        EXPECT_EQ(table.findFieldByDescription(c.description), c.expected) << '"' << c.description << '"';

    // Tags are searched separately from fields: "SORT" describes a field of this table but none of
    // its tags, so it gives -1.
    const Case tags[] = {{"id", 0}, {"name", 1}, {"Stream Order", 2}, {"SORT", -1}};
    for (const Case& c : tags)
        EXPECT_EQ(table.findTagByDescription(c.description), c.expected) << '"' << c.description << '"';

    ASSERT_EQ(table.create(), 0);
    // The index lookups above need only the definitions; the engine's own handles are asked for
    // once the table exists.
    EXPECT_NE(table.getFieldHandleByDescription("flow"), nullptr);
    EXPECT_EQ(table.getFieldHandleByDescription("no such field"), nullptr);
    EXPECT_NE(table.getTagByDescription("stream order"), nullptr);
}

TEST_F(DbfFileManagerTest, SelectTagByIndexAnswersTwoOutsideTheTags)
{
    GaugeTable table(folder.str());
    // Without an open table even a valid index fails, and with another status than a bad index
    // gives.
    EXPECT_EQ(table.selectTagByIndex(0), kStatusFileError);  // no table yet
    ASSERT_EQ(table.create(), 0);
    struct Case {
        int index;
        int expected;
    };
    // Three answers have to stay apart: an index outside the list, an index in the list with no
    // engine tag behind it, and a tag that can be selected.
    const Case cases[] = {
        {-1, kStatusBadIndex},
        {table.getNumTags(), kStatusBadIndex},
        {table.getNumTags() - 1, kStatusTagNotOpen},  // the closing entry has no engine tag
        {0, 0},
        {2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.selectTagByIndex(c.index), c.expected) << c.index;
    EXPECT_EQ(table.selectTagByDescription("name"), 0);
    // Selecting a tag has to move the navigator as well, since it walks the records in the order
    // of its own tag index.
    EXPECT_EQ(table.getRecordNavigator()->getTagIndex(), 1);
    EXPECT_EQ(table.selectTagByDescription("no such order"), kStatusBadIndex);
    EXPECT_EQ(lastStatusCode, kStatusBadIndex);
}

TEST_F(DbfFileManagerTest, WithoutAnEngineContextCreateOpenAndCloseAnswerThirteen)
{
    // The context is shared by all tables, so it is put back at the end of the test for the code
    // that runs afterwards.
    DbfFileManager::setEngineContext(nullptr);
    GaugeTable table(folder.str());
    EXPECT_EQ(table.create(), kStatusFileError);
    EXPECT_EQ(table.open(), kStatusFileError);
    EXPECT_EQ(table.close(), kStatusFileError);
    EXPECT_FALSE(table.isOpen());
    // One notice for each refused call, in call order: create and open share a text, and close has
    // its own.
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice),
              (std::vector<std::string>{"There is no database available.", "There is no database available.",
                                        "Failure to close the database file."}));
    DbfFileManager::setEngineContext(&code);
}

TEST_F(DbfFileManagerTest, AMissingTableDoesNotOpen)
{
    GaugeTable table(folder.str(), "NoSuchTable");
    EXPECT_EQ(table.open(), kStatusFileError);
    EXPECT_FALSE(table.isOpen());
    // The missing table is told to the user once, not again by each layer the failure passes
    // through.
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 1);
}

TEST_F(DbfFileManagerTest, AnIndexThatIsNotTheDefinitionsFailsTheOpenNamingItsFile)
{
    namespace fs = std::filesystem;
    const fs::path dir = folder.path();
    // The same layout under two names, and the gauge table of an older definition without its
    // stream tag.
    ASSERT_EQ(createGauges()->close(), 0);
    fs::create_directory(dir / "older");
    {
        // Both tables are closed within this block, so their index files are complete before they
        // are copied below.
        GaugeTable other(folder.str(), "Other");
        ASSERT_EQ(other.create(), 0);
        ASSERT_EQ(other.close(), 0);
        GaugeTable older((dir / "older").string());
        // Only the first two tags are defined, which leaves STREAM_T out of an index file that
        // still has the name the gauge table expects.
        older.defineTags(2, kGaugeTags);
        ASSERT_EQ(older.create(), 0);
        ASSERT_EQ(older.close(), 0);
    }
    // A file that is not there reads as an empty string. In the case without an index the
    // comparison below therefore also shows that the failed open did not create one.
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The good index is kept under another name first, because the loop removes Gauge.mdx at the
    // start of each round.
    fs::copy_file(dir / "Gauge.mdx", dir / "Own.mdx");
    const std::string indexFile = (dir / "Gauge.mdx").string();
    struct Case {
        const char* what;
        const char* index;    // the index file put in place of the gauge table's
        const char* message;  // the damaged-file line, empty: none but the failure
    };
    const Case cases[] = {
        {"the table's own", "Own.mdx", nullptr},
        {"another table's of the same layout", "Other.mdx", "it is the index of another table."},
        {"one without a tag the table defines", "older/Gauge.mdx", "its tag STREAM_T is missing or is not the one the table defines."},
        {"none", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old index has to go first: copy_file without options fails when its target exists.
        fs::remove(dir / "Gauge.mdx");
        if (c.index) fs::copy_file(dir / c.index, dir / "Gauge.mdx");
        const std::string placed = bytes(dir / "Gauge.mdx");
        // The list of damaged files outlives a table object, so each round starts by emptying it.
        clearDamagedFiles();
        GaugeTable table(folder.str());
        // A null message marks the one case that must open. It is handled before the message is
        // read below, where an empty text means a failure with no line in the list.
        if (!c.message) {
            EXPECT_EQ(table.open(), 0);
            EXPECT_FALSE(table.indexDamaged());
            EXPECT_EQ(table.close(), 0);
            continue;
        }
        EXPECT_EQ(table.open(), kStatusFileError);
        EXPECT_FALSE(table.isOpen());
        EXPECT_TRUE(table.indexDamaged());
        const std::vector<std::string> expected =
            *c.message ? std::vector<std::string>{"The index file " + indexFile + " is damaged: " + c.message}
                       : std::vector<std::string>{};
        EXPECT_EQ(damagedFileMessages(), expected);
        EXPECT_EQ(bytes(dir / "Gauge.mdx"), placed) << "nothing is written";

        // Read as its own file describes it, the table opens with whatever index it has.
        if (c.index) {
            // The base class has no gauge definitions to compare with, so it takes fields and tags
            // from the files themselves. With no index file there would be no tags to load, hence
            // the condition.
            DbfFileManager described;
            described.set(folder.str(), "Gauge");
            ASSERT_NE(described.openAndDescribe(), nullptr);
            EXPECT_NE(described.loadTagsFromIndex(), nullptr);
            EXPECT_EQ(described.close(), 0);
        }
    }
    clearDamagedFiles();
}

TEST_F(DbfFileManagerTest, ASecondCloseIsQuiet)
{
    GaugeTable table(folder.str());
    ASSERT_EQ(table.create(), 0);
    EXPECT_EQ(table.close(), 0);
    // Closing a closed table succeeds without a notice, so cleanup code may close again; only a
    // missing engine makes it fail.
    EXPECT_EQ(table.close(), 0);
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 0);
}

TEST_F(DbfFileManagerTest, RowsWrittenReadBackAndOpenInDbfread)
{
    auto table = createGauges();
    EXPECT_EQ(table->countRecords(), 3);
    // Positioning only chooses the record; readRecord brings its values into the field objects.
    // Both are needed before a field is read.
    ASSERT_EQ(table->positionAt(3), 0);
    ASSERT_EQ(table->readRecord(), 0);
    EXPECT_EQ(table->getField(table->id)->getInt(), 3);
    // The column is 32 characters wide, so only the 19 characters of the name are compared and not
    // what may pad it.
    EXPECT_EQ(table->getField(table->name)->getText().substr(0, 19), "Muddy Creek at Main");
    EXPECT_DOUBLE_EQ(table->getField(table->station)->getDouble(), 14.75);
    EXPECT_EQ(table->getField(table->notes)->getText(), "rated 1998");
    EXPECT_EQ(table->getField(table->curve)->getRows(), 2);
    EXPECT_EQ(table->getField(table->curve)->getColumns(), 2);
    ASSERT_EQ(table->close(), 0);

    // A table name is matched without regard to case.
    GaugeTable upper(folder.str(), "GAUGE");
    // The file on disk is still Gauge, so opening it as GAUGE has to work on a file system that
    // tells the cases apart too.
    ASSERT_EQ(upper.open(), 0);
    EXPECT_EQ(upper.countRecords(), 3);
    ASSERT_EQ(upper.close(), 0);

    std::vector<std::string> rows;
    if (!dbfreadRows("Gauge", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    const std::vector<std::string> expected = {
        "ID_GAGE|NM_GAGE|STATION|FLOW|FL_ACTIVE|NOTES|CURVE|ID_STREAM|ORDR_GAGE|DATUM|NUM_ROWS|DATE|LONG_DESCR",
        "deleted=0",
        // Field objects not set write their reset values (0, and -901 for numbers with
        // decimals); an empty memo reads as None; the memo table's last CR LF is stripped by
        // the comparison form.
        "1|'Muddy Creek at Elm St'|12.5|1234.5678|True|'first gage'|'1\\t 2\\r\\n3\\t 4'|4|0|-901.0|0|''|''",
        "2|'Bear Run'|0.25|10.0|False|None|'1\\t 2\\r\\n3\\t 4'|2|0|-901.0|0|''|''",
        "3|'Muddy Creek at Main'|14.75|2500.0|True|'rated 1998'|'1\\t 2\\r\\n3\\t 4'|4|0|-901.0|0|''|''",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(DbfFileManagerTest, ValuesTheTableCannotHoldAreRefusedAndTheRecordIsLeftWhole)
{
    auto table = createGauges();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field;
        // Sets the one bad value. It is called twice in each case, once on a new record and once
        // on a stored one.
        std::function<void(GaugeTable&)> set;
    };
    // Each value fails for its own reason: 1e12 with three decimals needs 13 + 1 + 3 = 17
    // characters, 123456 has six digits for a width of five, and a grid is refused for a single
    // bad cell among good ones.
    const Case cases[] = {
        {"STATION", [](GaugeTable& t) { t.getField(t.station)->setDouble(1e12); }},  // 17 characters of 12
        {"FLOW", [&](GaugeTable& t) { t.getField(t.flow)->setDouble(nan); }},
        {"FLOW", [&](GaugeTable& t) { t.getField(t.flow)->setDouble(-inf); }},
        {"NUM_ROWS", [](GaugeTable& t) { t.getField(t.findFieldByDescription("NUMBER OF ROWS"))->setInt(123456); }},
        {"CURVE", [&](GaugeTable& t) {
             const double grid[] = {1, nan, 3, 4};
             t.getField(t.curve)->setGridByRows(grid, 2, 2);
         }},
        {"CURVE", [](GaugeTable& t) {
             const double grid[] = {1, 2, 1e39, 4};  // beyond the single precision the computations take
             t.getField(t.curve)->setGridByRows(grid, 2, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Emptied so that the one notice expected below belongs to this case.
        host.clear();
        // Appended: refused, nothing added.
        table->resetFieldValues();
        table->getField(table->id)->setInt(9);
        // The id and the name are valid, so the refusal can only come from the field set next.
        table->getField(table->name)->setText("Refused");
        c.set(*table);
        EXPECT_EQ(table->writeRecord(1), kStatusInvalidArgument);
        EXPECT_EQ(table->countRecords(), 3);
        // ASSERT, because the first notice is read right after it and must exist.
        ASSERT_EQ(host.count(RecordingHost::Kind::Notice), 1);
        EXPECT_NE(host.texts(RecordingHost::Kind::Notice)[0].find(std::string("the field ") + c.field),
                  std::string::npos)
            << host.texts(RecordingHost::Kind::Notice)[0];
        // Rewritten: refused, the stored record unchanged.
        ASSERT_EQ(table->positionAt(2), 0);
        ASSERT_EQ(table->readRecord(), 0);
        // A valid change goes along with the bad value: had the write stored fields one at a time,
        // the new name would be left in the record.
        table->getField(table->name)->setText("Renamed");
        c.set(*table);
        EXPECT_EQ(table->writeRecord(0), kStatusInvalidArgument);
        ASSERT_EQ(table->positionAt(2), 0);
        // Reading again replaces what the field objects hold, so the checks below see the stored
        // record and not the values just set.
        ASSERT_EQ(table->readRecord(), 0);
        EXPECT_EQ(table->getField(table->name)->getText().substr(0, 8), "Bear Run");
        EXPECT_DOUBLE_EQ(table->getField(table->flow)->getDouble(), 10.0);
        EXPECT_EQ(table->getField(table->curve)->getRows(), 2);
    }
}

TEST_F(DbfFileManagerTest, AWriteTheEngineCouldNotUndoIsNotedByTheTablesName)
{
    // The disk takes no write from the record's on: a record write torn part way cannot be put back
    // as it was, and the table may be damaged; one refused before it moved a byte left the record
    // as it was, and is noted as refused.
    const struct {
        const char* what;
        bool torn;
        const char* note;  // after "could not be written: the write failed"
    } cases[] = {
        {"torn", true, "; what the failed write had changed could not be put back, and the table may be damaged."},
        {"refused whole", false, "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is created anew in each round, since the torn write may have damaged the one
        // before.
        auto table = createGauges();
        clearDamagedFiles();
        ASSERT_EQ(table->positionAt(2), 0);
        ASSERT_EQ(table->readRecord(), 0);
        table->getField(table->name)->setText("Renamed");
        // Declared outside the branches because each guard makes writes fail only while its block
        // lasts; the status has to outlive it.
        int rc = 0;
        if (c.torn) {
            const testsupport::TornEngineWrite torn(1, true);
            rc = table->writeRecord(0);
        } else {
            const testsupport::EngineWritesRefusedFrom refused(1);
            rc = table->writeRecord(0);
        }
        EXPECT_EQ(rc, kStatusFileError);
        // Both cases share the beginning of the message, and the note of the case finishes the
        // sentence.
        const std::vector<std::string> expected = {"The table " + tableFilePath(table->getPath()) +
                                                   " could not be written: the write failed" + c.note};
        EXPECT_EQ(damagedFileMessages(), expected);
        clearDamagedFiles();
        // After a torn write the record's contents are not defined, so only the write refused
        // whole is read back.
        if (c.torn) continue;
        ASSERT_EQ(table->positionAt(2), 0);
        ASSERT_EQ(table->readRecord(), 0);
        EXPECT_EQ(table->getField(table->name)->getText().substr(0, 8), "Bear Run");
    }
}

TEST_F(DbfFileManagerTest, ACloseThatCouldNotWriteTheIndexFileAloneNamesItAndSaysTheRecordsAreStored)
{
    namespace fs = std::filesystem;
    // A disk that is full for the index file the close writes; the table's own file takes its header.
    auto table = createGauges();
    clearDamagedFiles();
    host.clear();
    const fs::path dir = folder.path();
    // No file may grow beyond the table's size: the table's header is rewritten in place, the
    // index file's new copy is larger.
    {
        // The limit holds for every file the process writes, so it is kept to this block;
        // rebuilding the index after it needs to write a file larger than the limit.
        const testsupport::FileSizeLimit full(static_cast<rlim_t>(fs::file_size(dir / "Gauge.dbf")));
        // Without the limit the close would simply succeed, so the test stops here if it could not
        // be set.
        ASSERT_TRUE(full.active());
        EXPECT_EQ(table->close(), kStatusFileError);
    }
    // A close that reports failure has still let go of the table, so the same file can be opened
    // again below.
    EXPECT_FALSE(table->isOpen());
    const std::vector<std::string> expected = {
        "The index file " + (dir / "Gauge.mdx").string() + " could not be written: File too large. The "
        "records of the table " + (dir / "Gauge.dbf").string() +
        " are stored; its index is rebuilt from them when the table is next opened."};
    EXPECT_EQ(damagedFileMessages(), expected);
    // The note is all: who closes the study tells it, with every other table it could not write.
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 0);
    clearDamagedFiles();

    // Opened again: every record, found through the tags built from them.
    GaugeTable again(folder.str());
    // This open finds no usable index and builds one from the records, which the empty list of
    // damaged files and the searches below confirm.
    ASSERT_EQ(again.open(), 0);
    EXPECT_TRUE(damagedFileMessages().empty());
    EXPECT_EQ(again.countRecords(), 3);
    ASSERT_EQ(again.selectTagByDescription("NAME"), 0);
    for (const GaugeTable::Row& row : kGauges) {
        std::string key = row.name;
        // The name tag is built on UPPER(NM_GAGE), so a key in mixed case would not be found. The
        // cast is needed because toupper is undefined for negative char values.
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ASSERT_EQ(d4seek(again.getTable(), key.c_str()), 0) << row.name;
        // A successful seek also moves the table to the record found, so the id is read from that
        // record and shows that the key led to the right one.
        EXPECT_EQ(static_cast<int>(f4long(d4field(again.getTable(), "ID_GAGE"))), row.id);
    }
    EXPECT_EQ(again.close(), 0);
}

TEST_F(DbfFileManagerTest, DeletePacksAtOnce)
{
    auto table = createGauges();
    // A variable and not a constant: deleteRecord takes the number by reference and writes back
    // the record the table stands at afterwards.
    int recordNo = 2;
    ASSERT_EQ(table->deleteRecord(recordNo), 0);
    EXPECT_EQ(table->countRecords(), 2);
    EXPECT_EQ(recordNo, 1);  // the navigator moved to its first entry
    bool traced = false;
    // The trace is the sign that the pack ran with the delete and was not left for later.
    for (const std::string& line : links.lines)
        traced = traced || line == "Pack the database, file: " + table->getPath();
    EXPECT_TRUE(traced);

    // The record that followed the deleted one is now record 2.
    ASSERT_EQ(table->positionAt(2), 0);
    ASSERT_EQ(table->readRecord(), 0);
    // Packing renumbers what follows: gauge 3 moves from record 3 to record 2, so record numbers
    // kept from before a delete are no longer valid.
    EXPECT_EQ(table->getField(table->id)->getInt(), 3);

    // A record number beyond the table deletes nothing.
    int beyond = 7;
    EXPECT_NE(table->deleteRecord(beyond), 0);
    EXPECT_EQ(table->countRecords(), 2);
    ASSERT_EQ(table->close(), 0);

    std::vector<std::string> rows;
    if (!dbfreadRows("Gauge", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    // Four lines: the field names, the count of deleted records and the two records left.
    // "deleted=0" shows that the record is gone from the file and not just marked.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], "deleted=0");
    EXPECT_EQ(rows[2].substr(0, 2), "1|");
    EXPECT_EQ(rows[3].substr(0, 2), "3|");
}

TEST_F(DbfFileManagerTest, HasRecordWithValueWalksAndReturnsToTheRecord)
{
    GaugeTable table(folder.str());
    ASSERT_EQ(table.create(), 0);
    // Kept to compare with afterwards, since an empty table has no record to position at.
    int before = table.refreshCurrentRecordNo();
    EXPECT_EQ(table.hasRecordWithValue(4, "id stream"), -1);  // empty table
    EXPECT_EQ(table.refreshCurrentRecordNo(), before);

    for (const GaugeTable::Row& row : kGauges)
        ASSERT_EQ(table.append(row), 0);
    ASSERT_EQ(table.positionAt(2), 0);
    struct Case {
        int value;
        const char* description;
        int expected;
    };
    // The answer is 1 for found and -1 for not found, not a record number: stream 2 is in record 2
    // and id 3 in record 3, yet both give 1. An unknown field counts as not found.
    const Case cases[] = {
        {4, "ID STREAM", 1},
        {2, "id stream", 1},
        {9, "ID STREAM", -1},
        {3, "ID", 1},
        {4, "NO SUCH FIELD", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.hasRecordWithValue(c.value, c.description), c.expected) << c.value << " " << c.description;
        // The search walks the table but comes back to record 2 whether it finds the value or not,
        // so a caller in the middle of its own walk keeps its place.
        EXPECT_EQ(table.refreshCurrentRecordNo(), 2);
    }
}

TEST_F(DbfFileManagerTest, TheNavigatorWalksTheSelectedOrder)
{
    auto table = createGauges();
    // The order is selected before the walk starts. Its key begins with the stream number
    // right-aligned in ten characters, so comparing keys as text puts the numbers in numeric
    // order.
    ASSERT_EQ(table->selectTagByDescription("STREAM ORDER"), 0);
    std::vector<int> ids;
    int recordNo = -1;
    // first and next set the position and the record number but load no values, so each round
    // reads the record itself. Any status other than 0 ends the walk.
    for (int rc = table->first(recordNo); rc == 0; rc = table->next(0, recordNo)) {
        ASSERT_EQ(table->readRecord(), 0);
        ids.push_back(table->getField(table->id)->getInt());
    }
    // Stream 2 first, then stream 4 by upper-case name ("...ELM ST" before "...MAIN").
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));
    // Asking again past the end gives the same end status and does not start over at the first
    // record.
    EXPECT_EQ(table->next(0, recordNo), kStatusNavigationAfterLast);
}

} // namespace
