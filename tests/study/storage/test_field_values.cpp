// Field values of a table record, memo tables in their stored forms, tag definitions, and the
// small containers (interval search, pointer stack, id array).

#include "DbfFieldValue.h"
#include "DbfTagInfo.h"
#include "FileOutStream.h"
#include "IdArray.h"
#include "IntervalLocator.h"
#include "StatusCodes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::makeTempFolder;

// ---- Definitions and plain values ---------------------------------------------------------

TEST(FieldValue, DefinitionPadsNameAndDescription)
{
    // A fresh object already counts as a numeric field of width 10. resetFields returns to this
    // same state, so a change of the defaults has to be made for both.
    DbfFieldValue field;
    EXPECT_EQ(field.getType(), 'N');
    EXPECT_EQ(field.getLength(), 10);
    // Names are filled with blanks to 10 characters and descriptions to 20: "NM_PLAN" gains three
    // blanks, "plan name" eleven.
    field.define("NM_PLAN", 'C', 32, 0, "plan name", DbfFieldValue::kMemoText);
    EXPECT_EQ(field.getName(), "NM_PLAN   ");
    EXPECT_EQ(field.getDescription(), "plan name           ");
    EXPECT_EQ(field.getLength(), 32);

    // The same widths cut what is too long. The 16 characters of the name end after "A_VERY_LON",
    // and the description ends after its first 20.
    field.define("A_VERY_LONG_NAME", 'N', 10, 0, "A DESCRIPTION LONGER THAN TWENTY", 0);
    EXPECT_EQ(field.getName(), "A_VERY_LON");
    EXPECT_EQ(field.getDescription(), "A DESCRIPTION LONGER");

    field.define("ID_PLAN", 'N', 10, 0, "", 0);
    EXPECT_EQ(field.getDescription(), ""); // an empty description stays empty

    // The field information handed to the engine keeps the padded name, while the definition line
    // below it prints the name without the blanks.
    const FIELD4INFO& info = field.fillFieldInfo();
    EXPECT_STREQ(info.name, "ID_PLAN   ");
    EXPECT_EQ(info.type, 'N');
    EXPECT_EQ(info.len, 10);
    EXPECT_EQ(info.dec, 0);
    // The index passed in counts from zero and the printed number from one, so 2 is written as 3.
    // The line ends with a tab after the decimals.
    EXPECT_EQ(field.definitionLine(2), "3\tID_PLAN\tN\t10\t0\t");
}

TEST(FieldValue, LogicalLetters)
{
    // Only T and Y, in either case, are stored as 'T'. Any other letter in the list, the blank
    // included, becomes 'F', so the stored value has just two forms.
    const std::vector<std::pair<char, char>> cases = {
        {'T', 'T'}, {'t', 'T'}, {'Y', 'T'}, {'y', 'T'}, {'N', 'F'}, {'F', 'F'}, {'x', 'F'}, {' ', 'F'}};
    for (const auto& [given, stored] : cases) {
        DbfFieldValue field;
        field.setLogical(given);
        EXPECT_EQ(field.getLogical(), stored) << given;
        EXPECT_EQ(field.getType(), 'L');
    }
}

TEST(FieldValue, SettersSetTheTypeAndValuePointerFollowsIt)
{
    DbfFieldValue field;
    // Each setter also changes the type letter, and getValuePtr picks the member to point at by
    // that letter. The casts below are valid only for the type set just before them.
    field.setDouble(2.5);
    EXPECT_EQ(field.getType(), 'F');
    EXPECT_EQ(*static_cast<const double*>(field.getValuePtr()), 2.5);
    field.setInt(7);
    EXPECT_EQ(field.getType(), 'N');
    EXPECT_EQ(*static_cast<const int*>(field.getValuePtr()), 7);
    // setLong and setInt share one value: the 9 stored here is read through getInt and replaces
    // the 7.
    field.setLong(9);
    EXPECT_EQ(field.getInt(), 9);
    field.setLogical('y');
    EXPECT_EQ(*static_cast<const char*>(field.getValuePtr()), 'T');
    field.setText("Without");
    // Character fields and these memo letters all hand out the text, so changing between them
    // keeps the value set once above.
    for (char type : {'C', 'M', 'B', 'b'}) {
        field.setType(type);
        EXPECT_STREQ(static_cast<const char*>(field.getValuePtr()), "Without");
    }
    // For a type without a value member of its own the pointer is null, so callers have to test it
    // before the cast.
    field.setType('D');
    EXPECT_EQ(field.getValuePtr(), nullptr);

    field.setText(field.getText()); // its own buffer
    EXPECT_EQ(field.getText(), "Without");
}

TEST(FieldValue, ResetsClearValuesAndDefinitions)
{
    DbfFieldValue field;
    field.define("PROB", 'M', 10, 0, "PROBABILITY", DbfFieldValue::kMemoTextTable);
    const double values[] = {1, 2};
    field.setGridByRows(values, 1, 2);
    field.setDouble(3.0);
    field.setInt(4);
    // Each value goes back to its own default, and these are not all zero: -901 for the double,
    // 'T' for the logical, 0 for the integer. The grid and its text are emptied too.
    field.resetValue();
    EXPECT_EQ(field.getDouble(), -901.0);
    EXPECT_EQ(field.getLogical(), 'T');
    EXPECT_EQ(field.getInt(), 0);
    EXPECT_TRUE(field.getGrid().empty());
    EXPECT_EQ(field.getText(), "");

    // The wider reset also clears the definition: name, description and memo kind go, and type and
    // length return to those of a new object.
    field.resetFields();
    EXPECT_EQ(field.getName(), "");
    EXPECT_EQ(field.getDescription(), "");
    EXPECT_EQ(field.getType(), 'N');
    EXPECT_EQ(field.getLength(), 10);
    EXPECT_EQ(field.getMemoKind(), 0);
}

// ---- Tables held in memory ----------------------------------------------------------------

TEST(FieldValue, GridsHeldRowAfterRowWithTheirText)
{
    DbfFieldValue field;
    field.define("GRID", 'M', 10, 0, "GRID", DbfFieldValue::kMemoTextTable);
    const double byRows[] = {1, 2, 3, 4, 5, 6}; // 2 rows, 3 columns
    // The arguments are values, rows, columns. For a text table the stored text is built at once,
    // with a tab and a blank between columns and CR LF after each row.
    field.setGridByRows(byRows, 2, 3);
    EXPECT_EQ(field.getGrid(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(field.getText(), "1\t 2\t 3\r\n4\t 5\t 6\r\n");
    // The column-major form walks down each column before moving right: 1 and 4, then 2 and 5,
    // then 3 and 6.
    EXPECT_EQ(field.getGridColumnMajor(), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(field.getGridRowMajor(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Columns count from zero, so 1 is the middle one. Index 3 lies just past the last column and
    // gives an empty vector instead of an error.
    EXPECT_EQ(field.getGridColumn(1), (std::vector<double>{2, 5}));
    EXPECT_TRUE(field.getGridColumn(3).empty());

    // The same table handed over column after column must end in the same row-after-row grid and
    // the same text, whatever the layout of the input.
    const double byColumns[] = {1, 4, 2, 5, 3, 6};
    DbfFieldValue same;
    same.define("GRID", 'M', 10, 0, "GRID", DbfFieldValue::kMemoTextTable);
    same.setGridByColumns(byColumns, 2, 3);
    EXPECT_EQ(same.getGrid(), field.getGrid());
    EXPECT_EQ(same.getText(), field.getText());
}

TEST(FieldValue, GridsBuiltColumnByColumn)
{
    const double stage[] = {10, 11, 12};
    const double damage[] = {0, 50, 90};
    const double deviation[] = {0, 5, 9};

    DbfFieldValue fromColumns;
    // The array behind the null pointer is not reached, so deviation is missing from the text and
    // the table has two columns.
    fromColumns.setGridFromColumns(3, {stage, damage, nullptr, deviation});
    EXPECT_EQ(fromColumns.getColumns(), 2); // a missing array ends the list
    EXPECT_EQ(fromColumns.getText(), "10\t 0\r\n11\t 50\r\n12\t 90\r\n");

    DbfFieldValue built;
    // All nine cells start at -901, the value that marks a cell not yet filled. Later columns go
    // into the next free place from the left.
    built.initGrid(3, 3);
    EXPECT_EQ(built.getGrid(), std::vector<double>(9, -901.0));
    built.addColumns({stage});
    // Two columns in one block, three values each: 0, 50, 90 fill the second column and 0, 5, 9
    // the third. The temporary vector is gone after this statement, so the values have to be
    // copied during the call.
    built.addColumnBlock(2, std::vector<double>{0, 50, 90, 0, 5, 9}.data());
    EXPECT_EQ(built.getColumnsFilled(), 3);
    built.addColumns({stage}); // no room left: ignored
    EXPECT_EQ(built.buildGridText(), "10\t 0\t 0\r\n11\t 50\t 5\r\n12\t 90\t 9\r\n");

    DbfFieldValue partial;
    partial.initGrid(2, 2);
    // The array has three values but the grid two rows, so only 10 and 11 are taken. The column
    // never added shows as -901 in the text.
    partial.addColumns({stage});
    EXPECT_EQ(partial.buildGridText(), "10\t -901\r\n11\t -901\r\n");
}

TEST(FieldValue, RawTablesHoldTheirBytesColumnAfterColumn)
{
    DbfFieldValue field;
    field.define("RAW", 'M', 10, 0, "RAW", DbfFieldValue::kMemoRawDoubles);
    const double byColumns[] = {1, 2, 3, 4, 5, 6}; // 3 rows, 2 columns
    // Raw tables keep the column order of the input. Six doubles of 8 bytes give the 48 bytes
    // checked below.
    field.setRawValues(byColumns, 3, 2);
    EXPECT_EQ(field.getRawBytes().size(), 48u);
    EXPECT_EQ(field.getByteSize(), 48);
    // Bytes 8 to 15 hold the second value, the second row of the first column. It is copied out
    // with memcpy because a byte buffer need not be aligned for a double.
    double second = 0;
    std::memcpy(&second, field.getRawBytes().data() + 8, 8);
    EXPECT_EQ(second, 2.0);

    const double byRows[] = {1, 4, 2, 5, 3, 6};
    DbfFieldValue fromRows;
    fromRows.define("RAW", 'M', 10, 0, "RAW", DbfFieldValue::kMemoRawDoubles);
    // For a raw memo kind the row order is turned into column order while storing: 1, 4, 2, 5, 3,
    // 6 becomes 1, 2, 3, 4, 5, 6, byte for byte the table above.
    fromRows.setGridByRows(byRows, 3, 2);
    EXPECT_EQ(fromRows.getRawBytes(), field.getRawBytes());

    // No values with a size of zero by zero is accepted and empties the bytes, so old contents do
    // not stay behind.
    field.setRawValues(nullptr, 0, 0);
    EXPECT_TRUE(field.getRawBytes().empty());
}

// ---- Through a table of the engine --------------------------------------------------------

class FieldTable : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs. The engine is started
    // here and the table only in create(), since some tests need no table.
    void SetUp() override
    {
        folder = makeTempFolder("zeb_fields");
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
    }
    // The order matters: the table is closed before the engine it belongs to is shut down, and the
    // folder goes last, when no file in it is held open by the engine.
    void TearDown() override
    {
        // Tests that never call create() leave the pointer null.
        if (table) {
            EXPECT_EQ(d4close(table), 0);
        }
        EXPECT_EQ(code4initUndo(&code), 0);
        std::error_code ignored;
        // The overload with an error code does not throw, so leftovers in the folder cannot fail a
        // test.
        fs::remove_all(folder, ignored);
    }

    // Every kind of field the study tables use.
    void defineFields()
    {
        // The tests address the fields by these positions, for example 6 for the text table and 7
        // for the raw doubles. A new field belongs at the end, with the size raised to match.
        fields.resize(9);
        fields[0].define("NM_PLAN", 'C', 12, 0, "NAME", 0);
        fields[1].define("ID_PLAN", 'N', 10, 0, "ID", 0);
        fields[2].define("VALUE", 'N', 12, 3, "VALUE", 0);
        fields[3].define("RATE", 'F', 16, 6, "RATE", 0);
        fields[4].define("FL_VALID", 'L', 1, 0, "VALID", 0);
        fields[5].define("NOTES", 'M', 10, 0, "NOTES", DbfFieldValue::kMemoText);
        fields[6].define("TABLE", 'M', 10, 0, "TABLE", DbfFieldValue::kMemoTextTable);
        fields[7].define("RAWD", 'M', 10, 0, "RAW DOUBLES", DbfFieldValue::kMemoRawDoubles);
        fields[8].define("RAWI", 'M', 10, 0, "RAW INTEGERS", DbfFieldValue::kMemoRawInts);
    }

    // Returns nothing because the ASSERT macros leave a function with a plain return. With singles
    // set, position 7 holds raw singles under another column name instead of raw doubles.
    void create(bool singles = false)
    {
        defineFields();
        if (singles)
            fields[7].define("RAWS", 'M', 10, 0, "RAW SINGLES", DbfFieldValue::kMemoRawSingles);
        std::vector<FIELD4INFO> info;
        for (DbfFieldValue& field : fields)
            info.push_back(field.fillFieldInfo());
        // d4create is given no count, so the entry with a null name marks the end of the fields.
        // The tag list below ends the same way.
        info.push_back(FIELD4INFO{nullptr, 0, 0, 0, 0});
        // STR with width 10 aligns the numbers to the right, so that keys compared as text sort
        // like the ids. The filter keeps deleted records out of the tag.
        const TAG4INFO tags[] = {{"ID_TAG", "STR(ID_PLAN,10,0)", ".NOT. DELETED()", 20, 0},
                                 {nullptr, nullptr, nullptr, 0, 0}};
        path = (folder / "Fields.dbf").string();
        table = d4create(&code, path.c_str(), info.data(), tags);
        ASSERT_NE(table, nullptr);
        // Binding looks the column up in the open table by the field's name, so it can only follow
        // d4create.
        for (DbfFieldValue& field : fields)
            ASSERT_NE(field.bind(table), nullptr) << field.getName();
    }

    // Starts a blank record, lets each field write into it and then appends it. The result is a
    // code, so callers can assert on it: -1 when the start fails, -2 when a field fails, otherwise
    // the result of d4append.
    int appendWithFields()
    {
        if (d4appendStart(table, 0) != 0)
            return -1;
        for (DbfFieldValue& field : fields)
            if (field.writeToRecord() != 0)
                return -2;
        return d4append(table);
    }

    CODE4 code;
    // Null until create() has run; TearDown relies on that.
    DATA4* table = nullptr;
    fs::path folder;
    std::string path;
    std::vector<DbfFieldValue> fields;
};

TEST_F(FieldTable, ValuesWrittenReadBack)
{
    create();
    fields[0].setText("Without");
    fields[1].setInt(42);
    // setDouble switches the type letter to 'F', so the letter of the column has to be set again
    // afterwards.
    fields[2].setDouble(3.25);
    fields[2].setType('N'); // a numeric field with decimals writes its double
    // 0.015625 is 1/64 and has exactly six decimals, as many as the column keeps, so the number
    // survives its stored decimal form unchanged.
    fields[3].setDouble(0.015625);
    fields[4].setLogical('n');
    fields[5].setText("line one\r\nline two");
    const double table2x2[] = {1, 2, 3, 4};
    fields[6].setGridByRows(table2x2, 2, 2);
    const double raw[] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5};
    fields[7].setRawValues(raw, 3, 2);
    ASSERT_EQ(appendWithFields(), 0);

    // What the engine holds, as another dBASE reader sees it.
    ASSERT_EQ(d4top(table), 0);
    // A character column has a fixed width: "Without" comes back with five blanks to fill its 12
    // characters.
    EXPECT_STREQ(f4str(d4field(table, "NM_PLAN")), "Without     ");
    EXPECT_EQ(f4long(d4field(table, "ID_PLAN")), 42);
    EXPECT_DOUBLE_EQ(f4double(d4field(table, "VALUE")), 3.25);
    EXPECT_EQ(f4char(d4field(table, "FL_VALID")), 'F');
    FIELD4* memo = d4field(table, "TABLE");
    // The string is built from pointer and length, so the comparison covers exactly the bytes of
    // the memo.
    EXPECT_EQ(std::string(f4memoPtr(memo), f4memoLen(memo)), "1\t 2\r\n3\t 4\r\n");
    EXPECT_EQ(f4memoLen(d4field(table, "RAWD")), 48u);
    EXPECT_EQ(f4memoLen(d4field(table, "RAWI")), 0u); // a raw table of no values writes nothing

    // Read back through fresh field objects.
    std::vector<DbfFieldValue> written = fields;
    defineFields();
    for (DbfFieldValue& field : fields)
        field.bind(table);
    // A raw memo holds bare values and says nothing about its shape, so rows and columns have to
    // be set before the read. The text table at position 6 finds its own from the tabs and line
    // ends.
    fields[7].setRows(3);
    fields[7].setColumns(2);
    fields[7].setByteSize(48);
    for (DbfFieldValue& field : fields)
        field.readFromRecord();

    EXPECT_EQ(fields[0].getText(), "Without     ");
    EXPECT_EQ(fields[1].getInt(), 42);
    EXPECT_DOUBLE_EQ(fields[2].getDouble(), 3.25);
    // A numeric column with decimals fills both members on reading; the integer loses the
    // fraction, 3.25 giving 3.
    EXPECT_EQ(fields[2].getInt(), 3);
    EXPECT_DOUBLE_EQ(fields[3].getDouble(), 0.015625);
    EXPECT_EQ(fields[4].getLogical(), 'F');
    EXPECT_EQ(fields[5].getText(), "line one\r\nline two");
    EXPECT_EQ(fields[6].getRows(), 2);
    EXPECT_EQ(fields[6].getColumns(), 2);
    // Reading a text table leaves the grid column after column: the rows 1 2 and 3 4 become 1, 3,
    // 2, 4. setGridByRows keeps rows together, so code that uses the grid directly has to ask for
    // the order first.
    EXPECT_TRUE(fields[6].isColumnMajor());
    EXPECT_EQ(fields[6].getGrid(), (std::vector<double>{1, 3, 2, 4}));
    EXPECT_EQ(fields[6].getText(), ""); // no text kept for a table
    EXPECT_EQ(fields[7].getGrid(), (std::vector<double>{1.5, 2.5, 3.5, 4.5, 5.5, 6.5}));
}

TEST_F(FieldTable, ATableReadAndWrittenBackKeepsItsRows)
{
    create();
    fields[1].setInt(1);
    const double byRows[] = {1, 2, 3, 4, 5, 6};
    fields[6].setGridByRows(byRows, 3, 2);
    ASSERT_EQ(appendWithFields(), 0);
    ASSERT_EQ(d4top(table), 0);
    // After this read the grid is 1, 3, 5, 2, 4, 6 and has no text. The write that follows must
    // rebuild the text by rows from that order; taking the grid as rows would store 1 3 in the
    // first line.
    fields[6].readFromRecord();
    ASSERT_EQ(fields[6].writeToRecord(), 0);
    ASSERT_EQ(d4flush(table), 0);
    FIELD4* memo = d4field(table, "TABLE");
    EXPECT_EQ(std::string(f4memoPtr(memo), f4memoLen(memo)), "1\t 2\r\n3\t 4\r\n5\t 6\r\n");
}

TEST_F(FieldTable, RawTableShorterThanItsSizeIsNotRead)
{
    create();
    fields[1].setInt(1);
    const double raw[] = {1, 2};
    fields[7].setRawValues(raw, 2, 1);
    ASSERT_EQ(appendWithFields(), 0);
    ASSERT_EQ(d4top(table), 0);
    // The row-count column claims more rows than the memo holds.
    fields[7].setRows(5);
    fields[7].setColumns(1);
    // Five rows of one double claim 40 bytes, while the memo holds two doubles, 16 bytes. The read
    // is refused as a whole and takes no partial table; the row count stays as it was set.
    fields[7].setByteSize(40);
    fields[7].readFromRecord();
    EXPECT_EQ(fields[7].getValueCount(), 0);
    EXPECT_TRUE(fields[7].getGrid().empty());
    EXPECT_EQ(fields[7].getRows(), 5);

    // A row count far beyond the memo (a damaged record) allocates nothing.
    fields[7].setRows(2000000000);
    fields[7].setColumns(2);
    // Two thousand million rows by two columns are 4,000,000,000 values, more than a 32-bit int
    // can hold. The size has to be checked against the memo in a wider type, before memory is
    // requested.
    fields[7].readFromRecord();
    EXPECT_EQ(fields[7].getValueCount(), 0);
    EXPECT_TRUE(fields[7].getGrid().empty());
}

TEST_F(FieldTable, RawIntegersAndSingles)
{
    create(true);
    fields[1].setInt(1);
    // All four values can be held exactly in single precision, so the comparison after the round
    // trip needs no tolerance.
    const double singles[] = {0.5, -2.25, 8.0, 1e6};
    fields[7].setRawValues(singles, 2, 2);
    ASSERT_EQ(appendWithFields(), 0);
    // Four singles of 4 bytes give 16 bytes; stored as doubles they would take 32.
    EXPECT_EQ(f4memoLen(d4field(table, "RAWS")), 16u);

    // Integers as another program stored them: little-endian, column after column.
    const unsigned char ints[] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 1, 0, 0};
    // The length is passed because the bytes contain zeros, which would end an ordinary string
    // early.
    ASSERT_EQ(f4memoAssignN(d4field(table, "RAWI"), reinterpret_cast<const char*>(ints), 12), 0);
    ASSERT_EQ(d4flush(table), 0);
    ASSERT_EQ(d4top(table), 0);

    fields[8].setRows(3);
    fields[8].setColumns(1);
    fields[8].readFromRecord();
    // The groups of four bytes read as 1, then -1 from four times 0xFF, then 3 + 1 * 256 = 259.
    EXPECT_EQ(fields[8].getIntGrid(), (std::vector<int>{1, -1, 259}));
    fields[7].setRows(2);
    fields[7].setColumns(2);
    fields[7].readFromRecord();
    EXPECT_EQ(fields[7].getGrid(), (std::vector<double>{0.5, -2.25, 8.0, 1e6}));
}

TEST_F(FieldTable, FromCurrentRecordStoresByDecimals)
{
    create();
    fields[1].setInt(77);
    fields[2].setDouble(2.5);
    fields[2].setType('N');
    ASSERT_EQ(appendWithFields(), 0);
    ASSERT_EQ(d4top(table), 0);

    DbfFieldValue id;
    // The definition says 'F' on purpose. With no decimals, fromCurrentRecord takes the value as
    // an integer and changes the letter to 'N'.
    id.define("ID_PLAN", 'F', 10, 0, "ID", -1);
    id.bind(table);
    id.fromCurrentRecord();
    EXPECT_EQ(id.getType(), 'N');
    EXPECT_EQ(id.getInt(), 77);

    DbfFieldValue value;
    // The opposite case: defined as 'N' but with three decimals, so the value is read as a double
    // and the letter becomes 'F'. The decimals decide, not the letter.
    value.define("VALUE", 'N', 12, 3, "VALUE", -1);
    value.bind(table);
    value.fromCurrentRecord();
    EXPECT_EQ(value.getType(), 'F');
    EXPECT_DOUBLE_EQ(value.getDouble(), 2.5);

    DbfFieldValue logical;
    logical.define("FL_VALID", 'L', 1, 0, "VALID", -1);
    logical.bind(table);
    // Capturing starts before the call, because the unsupported type is reported on standard
    // output as well as by the null result.
    testing::internal::CaptureStdout();
    EXPECT_EQ(logical.fromCurrentRecord(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Field type unknown: L\n");
}

TEST_F(FieldTable, UnboundAndDescribedFieldsWriteNothing)
{
    create();
    DbfFieldValue unknown;
    unknown.define("NO_SUCH", 'C', 5, 0, "NONE", 0);
    // A column the table lacks leaves the field unbound, and writing an unbound field reports
    // success without doing anything. One missing column therefore does not stop the record from
    // being written.
    EXPECT_EQ(unknown.bind(table), nullptr);
    unknown.setText("x");
    EXPECT_EQ(unknown.writeToRecord(), 0);

    DbfFieldValue described;
    // This kind of memo does bind to its column, so it is the memo kind and not a missing binding
    // that keeps the text out. The memo length of 0 at the end shows it.
    described.define("TABLE", 'M', 10, 0, "UNKNOWN", DbfFieldValue::kMemoDescribed);
    ASSERT_NE(described.bind(table), nullptr);
    described.setText("must not be written");
    ASSERT_EQ(d4appendStart(table, 0), 0);
    EXPECT_EQ(described.writeToRecord(), 0);
    ASSERT_EQ(d4append(table), 0);
    EXPECT_EQ(f4memoLen(d4field(table, "TABLE")), 0u);
}

TEST_F(FieldTable, DefinitionLinesGoToTheTrace)
{
    defineFields();
    FileOutStream trace;
    trace.setDirectory(folder.string());
    trace.setFileName("trace.txt");
    // The path is put together from directory and file name, so both are set before this call and
    // the file is opened after it.
    trace.buildPath();
    ASSERT_TRUE(trace.open());
    fields[0].writeDefinitionLine(trace, 0);
    fields[2].writeDefinitionLine(trace, 2);
    // Closing first makes sure that buffered lines are in the file before it is read back.
    trace.close();
    std::ifstream in(folder / "trace.txt");
    // The empty braces stand for the end-of-stream iterator, so the whole file is taken, line ends
    // included.
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "1\tNM_PLAN\tC\t12\t0\t\n3\tVALUE\tN\t12\t3\t\n");
}

TEST_F(FieldTable, TagInfoBindsByName)
{
    create();
    DbfTagInfo tag;
    tag.setName("ID_TAG");
    tag.setExpression("STR(ID_PLAN,10,0)");
    tag.setFilter(".NOT. DELETED()");
    tag.setUnique(20);
    tag.setDescription("id");
    EXPECT_EQ(tag.getDescription(), "id                  ");
    // The tag is looked up in the open table by its name alone. A name the table lacks gives null,
    // as the second object shows.
    EXPECT_NE(tag.bindTag(table), nullptr);
    EXPECT_EQ(tag.getTag(), d4tag(table, "ID_TAG"));

    DbfTagInfo missing;
    missing.setName("NO_TAG");
    EXPECT_EQ(missing.bindTag(table), nullptr);
}

// Each setter has its own limit: 10 characters for the name, 199 for the expression, 499 for the
// filter and 20 for the description. The tag pointer stays null as long as nothing is bound.
TEST(TagInfo, SettersCutToTheirWidths)
{
    DbfTagInfo tag;
    tag.setName("NAME_TAG_TOO_LONG");
    EXPECT_EQ(tag.getName(), "NAME_TAG_T");
    tag.setExpression(std::string(250, 'e'));
    EXPECT_EQ(tag.getExpression().size(), 199u);
    tag.setFilter(std::string(600, 'f'));
    EXPECT_EQ(tag.getFilter().size(), 499u);
    tag.setDescription("NAME SORT OF A VERY LONG DESCRIPTION");
    EXPECT_EQ(tag.getDescription(), "NAME SORT OF A VERY ");
    EXPECT_EQ(tag.getTag(), nullptr);
}

// ---- Containers ---------------------------------------------------------------------------

TEST(IntervalLocator, Locate)
{
    struct Case {
        double x;
        int lower, upper;
        double fraction;
    };
    // Positions count from zero. For 2.5 the interval runs from position 1 to 2 and the fraction
    // is (2.5 - 2) / (3 - 2) = 0.5. At or beyond either end both positions are the same and the
    // fraction is 1.
    const std::vector<Case> cases = {
        {2.5, 1, 2, 0.5},
        {0.5, 0, 0, 1.0},
        {1.0, 0, 0, 1.0},
        {3.0, 2, 2, 1.0},
        {7.0, 2, 2, 1.0},
        {2.0005, 0, 1, 1.0005}, // within 0.001 above an abscissa: the interval below
        {1.0005, 0, 1, 0.0005}, // just above the first abscissa: still the first interval
        {1.5, 0, 1, 0.5},
    };
    const double xs[] = {1, 2, 3};
    IntervalLocator locator;
    locator.setAbscissae(3, xs);
    for (const Case& c : cases) {
        // Start values that no search can return, so an output left unset would show in the
        // comparison.
        int lower = -9, upper = -9;
        const double fraction = locator.locate(c.x, lower, upper);
        EXPECT_EQ(lower, c.lower) << c.x;
        EXPECT_EQ(upper, c.upper) << c.x;
        EXPECT_NEAR(fraction, c.fraction, 1e-12) << c.x;
        EXPECT_EQ(locator.getFraction(), fraction);
    }
}

TEST(IntervalLocator, ZeroWidthIntervalAndNoAbscissae)
{
    const double xs[] = {1, 2, 2, 3};
    IntervalLocator locator;
    locator.setAbscissae(4, xs);
    int lower = 0, upper = 0;
    // 2.0005 - 0.001 finds position 1 (1 -> 2), not the zero-width step.
    EXPECT_NEAR(locator.locate(2.0005, lower, upper), 1.0005, 1e-12);

    // The first two abscissae lie only 0.000000001 apart. Such a step counts as having no width:
    // no division takes place, the fraction is 0 and both positions name the upper end.
    const double flat[] = {1, 1.000000001, 3};
    locator.setAbscissae(3, flat);
    EXPECT_EQ(locator.locate(1.0000000005, lower, upper), 0.0);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);

    IntervalLocator empty;
    empty.setAbscissae(0, xs);
    // The marker value shows that without abscissae the search leaves the caller's positions
    // alone, so callers cannot rely on them being set.
    lower = upper = 42;
    EXPECT_EQ(empty.locate(2.0, lower, upper), 1.0); // the last fraction, nothing else
    EXPECT_EQ(lower, 42);
}

TEST(IdArray, GrowsByStepsAndKeepsEntries)
{
    IdArray ids;
    ids.allocate(100);
    EXPECT_EQ(ids.getCapacity(), 100);
    for (int i = 0; i < 100; ++i)
        ids.setOldId(i, 1000 + i);
    // Index 150 needs 151 entries. The capacity grows by one step of 100, from 100 to 200, and the
    // entries already stored have to survive the move.
    ids.setOldId(150, 5);
    EXPECT_EQ(ids.getCapacity(), 200);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ids.getOldId(i), 1000 + i);
    EXPECT_EQ(ids.getOldId(120), -1);
    // The used count is the highest index written plus one, not the number of ids stored, so the
    // gap from 100 to 149 is included. Entries in that gap read as -1.
    EXPECT_EQ(ids.getUsedCount(), 151);
    EXPECT_EQ(ids.getLargestOldId(), 1099);

    ids.setNewId(3, 7);
    EXPECT_EQ(ids.getNewId(3), 7);
    EXPECT_EQ(ids.getNewId(4), -1);
    // Reading outside the array, below zero or past the end, gives -1 like an unset entry and does
    // not make the array grow.
    EXPECT_EQ(ids.getNewId(-1), -1);
    EXPECT_EQ(ids.getOldId(5000), -1);

    ids.allocate(50); // fits: emptied, capacity kept
    EXPECT_EQ(ids.getCapacity(), 200);
    EXPECT_EQ(ids.getUsedCount(), 0);
    EXPECT_EQ(ids.getOldId(3), -1);
    // Zero gives up the capacity, unlike the smaller request above, which keeps it.
    ids.allocate(0);
    EXPECT_EQ(ids.getCapacity(), 0);
    ids.setOldId(0, 9); // grows from nothing
    EXPECT_EQ(ids.getOldId(0), 9);
}

TEST(IdArray, GrowthIsLogged)
{
    const fs::path folder = makeTempFolder("zeb_ids");
    ASSERT_FALSE(folder.empty());
    FileOutStream log;
    log.setDirectory(folder.string());
    log.setFileName("conversion.txt");
    log.buildPath();
    ASSERT_TRUE(log.open());
    IdArray ids;
    ids.setLog(&log);
    ids.allocate(10);
    // Index 10 is one past the ten entries, so this write starts the growth. The log line names
    // the 11 entries needed and the step of 100.
    ids.setOldId(10, 1);
    log.close();
    std::ifstream in(folder / "conversion.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Need to reallocate, m_kNumId = 10\tindex = 11\tincAlloc = 100");
    fs::remove_all(folder);
}

} // namespace
