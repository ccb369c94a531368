// Tables: create and reopen, field types, numbers, memos, pack, memo compression, file names.
#include "XbaseFixture.h"

#include <cstring>
#include <limits>
#include <string>

namespace {

// Checks the table library by writing dbf and dbt files, closing them and reading them back, and
// in places by comparing raw bytes and file sizes. Many table tests build on this field list
// through create and add, so its widths matter elsewhere: they sum to 55, and one leading byte
// makes the 56-byte record that the size checks count on. The tests share the context code_, which
// owns the open tables and carries the last error code. Changes stay in memory until a move, flush
// or close, so sizes and bytes are compared only after one of these. The last tests cover linked
// lists, plain files and an older memo format.
const FIELD4INFO kFields[] = {
    {"ID        ", 'N', 10, 0, 0},
    {"NAME", 'C', 12, 0, 0},
    {"VALUE", 'F', 10, 3, 0},
    {"COUNT", 'N', 4, 1, 0},
    {"FLAG", 'L', 1, 0, 0},
    {"NOTES", 'M', 10, 0, 0},
    {"WHEN", 'D', 8, 0, 0},
    {nullptr, 0, 0, 0, 0},
};

class TableTest : public XbaseTest {
protected:
    // The null last argument means no tags, so records are walked in record order. A failed create
    // gives null, which callers check before they use the handle.
    DATA4* create(const std::string& name = "Plan.dbf") { return d4create(&code_, path(name).c_str(), kFields, nullptr); }
    // COUNT and WHEN are left unassigned. The new record stays current after the append, and some
    // tests rely on that to change its fields afterwards. An ASSERT in here leaves only this
    // helper, so the calling test runs on after a failure.
    void add(DATA4* d, long id, const char* name, double value, const char* memo) {
        ASSERT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), id), 0);
        EXPECT_EQ(f4assign(d4field(d, "NAME"), name), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "VALUE"), value), 0);
        EXPECT_EQ(f4assignChar(d4field(d, "FLAG"), 'T'), 0);
        // A null memo skips the assignment, and the field then reads back as an empty string.
        if (memo) {
            EXPECT_EQ(f4memoAssign(d4field(d, "NOTES"), memo), 0);
        }
        ASSERT_EQ(d4append(d), 0);
    }
};

TEST_F(TableTest, CreatesReopensAndReadsEveryFieldType) {
    DATA4* d = create();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4numFields(d), 7);
    // The leading 1 is the deletion flag byte stored before the fields, giving 56 in total.
    EXPECT_EQ(d4recWidth(d), 1u + 10 + 12 + 10 + 4 + 1 + 10 + 8);
    add(d, 7, "First plan", 12.3456, "line 1\r\nline 2");
    add(d, -3, "Second", -0.5, nullptr);
    ASSERT_EQ(d4close(d), 0);

    d = d4open(&code_, path("PLAN").c_str());  // no extension, other case
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d4alias(d), "PLAN");
    EXPECT_EQ(d4recCountDo(d), 2);
    ASSERT_EQ(d4top(d), 0);
    EXPECT_EQ(f4long(d4field(d, "id")), 7);
    EXPECT_EQ(trimmed(f4str(d4field(d, "NAME"))), "First plan");
    // 12.3456 is rounded to three decimals, giving the six characters 12.346, and four blanks fill
    // the width of 10 on the left.
    EXPECT_STREQ(f4str(d4field(d, "VALUE")), "    12.346");
    EXPECT_DOUBLE_EQ(f4double(d4field(d, "VALUE")), 12.346);
    EXPECT_EQ(f4char(d4field(d, "FLAG")), 'T');
    EXPECT_EQ(f4long(d4field(d, "FLAG")), 1);
    EXPECT_STREQ(f4memoStr(d4field(d, "NOTES")), "line 1\r\nline 2");
    EXPECT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ(f4long(d4field(d, "ID")), -3);
    EXPECT_STREQ(f4str(d4field(d, "VALUE")), "    -0.500");
    EXPECT_STREQ(f4memoStr(d4field(d, "NOTES")), "");
    EXPECT_EQ(d4skip(d, 1), r4eof);
    EXPECT_EQ(d4eof(d), 1);
    // Past the end the record number is the record count plus one, here 2 + 1.
    EXPECT_EQ(d4recNo(d), 3);

    // The returned array belongs to the caller, who releases it with u4freeDefault. It ends with
    // an entry whose name is null, here at index 7, after the seven fields.
    FIELD4INFO* info = d4fieldInfo(d);
    ASSERT_NE(info, nullptr);
    // The name was declared with trailing blanks and comes back without them.
    EXPECT_STREQ(info[0].name, "ID");
    EXPECT_EQ(info[2].type, 'F');
    EXPECT_EQ(info[2].dec, 3);
    EXPECT_EQ(info[7].name, nullptr);
    u4freeDefault(info);
    // Field numbers start at 1, so 2 is NAME and 8 lies past the last field and gives null.
    EXPECT_EQ(d4fieldJ(d, 2), d4field(d, "NAME"));
    EXPECT_EQ(d4fieldJ(d, 8), nullptr);
    EXPECT_EQ(d4field(d, "NOPE"), nullptr);
    EXPECT_EQ(d4close(d), 0);
}

TEST_F(TableTest, NumbersAreRightAlignedAndOnlyTheUnsetMarkerBecomesAsterisks) {
    DATA4* d = create();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4appendStart(d, 0), 0);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A value that does not fit, or is not finite, is refused and the field keeps what it held;
    // the unset marker -901 is written as asterisks where it does not fit and reads back as -901.
    struct Case { const char* field; double v; int rc; const char* text; double back; };
    // Row order matters: a refused row expects the text left by the last accepted row for the same
    // field. The 99.96 row expects " 0.0" because -0.0001 was stored just before it. In N(4,1),
    // -10 needs the five characters "-10.0" and is refused, while -901 does not fit either but
    // becomes asterisks.
    const Case cases[] = {
        {"COUNT", 1, 0, " 1.0", 1},              // N(4,1)
        {"COUNT", 99.94, 0, "99.9", 99.9},
        {"COUNT", -0.0001, 0, " 0.0", 0},       // no "-0.0"
        {"COUNT", 99.96, e4overflow, " 0.0", 0}, // rounds to 100.0: five characters
        {"COUNT", -10, e4overflow, " 0.0", 0},
        {"COUNT", nan, e4overflow, " 0.0", 0},
        {"COUNT", inf, e4overflow, " 0.0", 0},
        {"COUNT", -inf, e4overflow, " 0.0", 0},
        {"COUNT", -901, 0, "****", -901},
        {"COUNT", -901.004, 0, "****", -901},
        {"VALUE", 123456.7891, 0, "123456.789", 123456.789},  // F(10,3)
        {"VALUE", 1234567.5, e4overflow, "123456.789", 123456.789},
        {"VALUE", 1e12, e4overflow, "123456.789", 123456.789},
        {"VALUE", -901, 0, "  -901.000", -901},
        {"VALUE", nan, e4overflow, "  -901.000", -901},
        {"ID", 1234567890, 0, "1234567890", 1234567890},     // N(10,0)
        {"ID", 12345678901, e4overflow, "1234567890", 1234567890},
        {"ID", -inf, e4overflow, "1234567890", 1234567890},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.v));
        FIELD4* f = d4field(d, c.field);
        // The fit test is asked before the assignment and must predict its result: 1 where the
        // assignment returns 0, and 0 where it overflows.
        EXPECT_EQ(f4numberFits(f, c.v), c.rc == 0 ? 1 : 0);
        EXPECT_EQ(f4assignDouble(f, c.v), c.rc);
        EXPECT_STREQ(f4str(f), c.text);
        EXPECT_DOUBLE_EQ(f4double(f), c.back);
    }
    // The integer call has the same limit as the double one: eleven digits do not fit in a width
    // of 10.
    EXPECT_EQ(f4assignLong(d4field(d, "ID"), 12345678901L), e4overflow);
    EXPECT_EQ(f4long(d4field(d, "COUNT")), -901);
    // Number texts that name no finite number are refused too; blanks read as 0.
    for (const char* text : {"nan", "inf", "-inf", "1e309"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(f4assign(d4field(d, "VALUE"), text), e4overflow);
        // The field still holds the -901 stored by the loop above, since each refused text leaves
        // it alone.
        EXPECT_STREQ(f4str(d4field(d, "VALUE")), "  -901.000");
    }
    EXPECT_EQ(f4assign(d4field(d, "ID"), "42"), 0);
    EXPECT_STREQ(f4str(d4field(d, "ID")), "        42");
    EXPECT_EQ(f4assignLong(d4field(d, "FLAG"), 0), 0);
    EXPECT_EQ(f4char(d4field(d, "FLAG")), 'F');
    EXPECT_EQ(f4assign(d4field(d, "NAME"), "A name longer than twelve"), 0);
    // Text beyond the field width of 12 is cut without an error, unlike a number that is too wide.
    EXPECT_STREQ(f4str(d4field(d, "NAME")), "A name longe");
    EXPECT_EQ(d4append(d), 0);
    EXPECT_EQ(d4close(d), 0);

    // The asterisks are stored as such and read back as the unset marker.
    d = d4open(&code_, path("Plan.dbf").c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4top(d), 0);
    EXPECT_STREQ(f4str(d4field(d, "COUNT")), "****");
    EXPECT_DOUBLE_EQ(f4double(d4field(d, "COUNT")), -901.0);
    EXPECT_EQ(d4close(d), 0);
}

TEST_F(TableTest, RawMemosWithZeroBytesRoundTrip) {
    DATA4* d = create();
    ASSERT_NE(d, nullptr);
    const double values[] = {0.0, 1.5, -901.0, 1e-300, 0.0, 3.0};  // 48 bytes with many zero bytes
    std::string big(5000, 'x');
    // A zero byte at offset 100 would cut the memo short if any step treated it as a C string.
    big[100] = '\0';
    add(d, 1, "raw", 0, nullptr);
    // This changes a record that is already appended. No flush follows, so the change must be
    // written when the next append starts.
    ASSERT_EQ(f4memoAssignN(d4field(d, "NOTES"), reinterpret_cast<const char*>(values), sizeof values), 0);
    add(d, 2, "big", 0, nullptr);
    ASSERT_EQ(f4memoAssignN(d4field(d, "NOTES"), big.data(), unsigned(big.size())), 0);
    ASSERT_EQ(d4close(d), 0);

    d = d4open(&code_, path("plan.DBF").c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4go(d, 1), 0);
    FIELD4* memo = d4field(d, "NOTES");
    ASSERT_EQ(f4memoLen(memo), sizeof values);
    EXPECT_EQ(std::memcmp(f4memoPtr(memo), values, sizeof values), 0);
    ASSERT_EQ(d4go(d, 2), 0);
    // The length has to come from f4memoLen, because measuring the text would stop at the embedded
    // zero.
    ASSERT_EQ(f4memoLen(memo), big.size());
    EXPECT_EQ(std::string(f4memoPtr(memo), f4memoLen(memo)), big);
    // A changed memo goes where no record's memo lies, here past the end of the file; the blocks
    // the stored memo held then take the next memo that fits them.
    const auto sizeBefore = std::filesystem::file_size(path("Plan.dbt"));
    ASSERT_EQ(f4memoAssign(memo, "short"), 0);
    ASSERT_EQ(d4flush(d), 0);
    // An 8-byte block header and 5 characters need one block of 512 bytes, so the file grows by
    // exactly one block.
    EXPECT_EQ(std::filesystem::file_size(path("Plan.dbt")), sizeBefore + 512);
    EXPECT_STREQ(f4memoStr(memo), "short");
    ASSERT_EQ(d4go(d, 1), 0);
    const std::string shorter(4000, 'y');
    ASSERT_EQ(f4memoAssign(memo, shorter.c_str()), 0);
    ASSERT_EQ(d4flush(d), 0);
    // The 5000-byte memo held ten blocks and this one needs eight (4000 + 8 bytes), so it fits in
    // the freed space and the file keeps its size.
    EXPECT_EQ(std::filesystem::file_size(path("Plan.dbt")), sizeBefore + 512);
    EXPECT_EQ(f4memoStr(memo), shorter);
    // Going back to record 2 shows that reusing the blocks did not overwrite its new memo.
    ASSERT_EQ(d4go(d, 2), 0);
    EXPECT_STREQ(f4memoStr(memo), "short");
    EXPECT_EQ(d4close(d), 0);
}

TEST_F(TableTest, PackDropsDeletedRecordsAndMemoCompressDropsUnusedBlocks) {
    DATA4* d = create();
    ASSERT_NE(d, nullptr);
    // Each memo is 600 copies of a letter derived from the id, 'b' for 1 up to 'g' for 6, so a
    // memo attached to the wrong record shows up after the pack.
    for (int i = 1; i <= 6; ++i) add(d, i, "n", i, std::string(600, char('a' + i)).c_str());
    for (long r : {2L, 5L}) {
        ASSERT_EQ(d4go(d, r), 0);
        // Deleting only marks the record; it still counts and can be visited until the pack.
        d4delete(d);
    }
    ASSERT_EQ(d4go(d, 1), 0);
    EXPECT_EQ(d4deleted(d), 0);
    ASSERT_EQ(d4go(d, 2), 0);
    EXPECT_EQ(d4deleted(d), 1);
    const auto dbtBefore = std::filesystem::file_size(path("Plan.dbt"));
    ASSERT_EQ(d4pack(d), 0);
    EXPECT_EQ(d4recCountDo(d), 4);
    // Packing comes first: once records 2 and 5 are gone, no record refers to their memos and the
    // blocks can be dropped.
    ASSERT_EQ(d4memoCompress(d), 0);
    EXPECT_LT(std::filesystem::file_size(path("Plan.dbt")), dbtBefore);
    std::vector<long> ids;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) {
        ids.push_back(f4long(d4field(d, "ID")));
        EXPECT_EQ(std::string(f4memoStr(d4field(d, "NOTES"))), std::string(600, char('a' + ids.back())));
    }
    EXPECT_EQ(ids, (std::vector<long>{1, 3, 4, 6}));
    ASSERT_EQ(d4close(d), 0);
    // 32 bytes of header, seven 32-byte field descriptors and a terminator make 257; four 56-byte
    // records and the end mark bring the file to 482.
    EXPECT_EQ(std::filesystem::file_size(path("Plan.dbf")), 32u + 7 * 32 + 1 + 4 * 56 + 1);  // header, 4 records, end mark
}

TEST_F(TableTest, RecordIsWrittenBackOnMovesAndAbandonedAppendIsDropped) {
    DATA4* d = create();
    ASSERT_NE(d, nullptr);
    add(d, 1, "one", 1, nullptr);
    add(d, 2, "two", 2, nullptr);
    ASSERT_EQ(d4go(d, 1), 0);
    EXPECT_EQ(f4assign(d4field(d, "NAME"), "uno"), 0);
    ASSERT_EQ(d4skip(d, 1), 0);  // writes record 1
    ASSERT_EQ(d4appendStart(d, 0), 0);
    EXPECT_EQ(f4assign(d4field(d, "NAME"), "never"), 0);
    ASSERT_EQ(d4top(d), 0);      // drops the append
    // The started append was never completed with d4append, so the count stays at 2.
    EXPECT_EQ(d4recCountDo(d), 2);
    EXPECT_EQ(trimmed(f4str(d4field(d, "NAME"))), "uno");
    EXPECT_EQ(d4close(d), 0);
}

TEST_F(TableTest, HeaderFollowsTheFormat) {
    DATA4* d = create();
    ASSERT_NE(d, nullptr);
    add(d, 1, "x", 1, "memo");
    ASSERT_EQ(d4close(d), 0);
    const auto dbf = readFile("Plan.dbf");
    ASSERT_GE(dbf.size(), 32u);
    EXPECT_EQ(dbf[0], 0x8B);
    EXPECT_EQ(dbf[4], 1);
    // The header length is stored low byte first. 257 needs both bytes: 1 + (1 << 8).
    EXPECT_EQ(dbf[8] | (dbf[9] << 8), 32 + 7 * 32 + 1);
    EXPECT_EQ(dbf[28], 0);  // no tags: no production index
    EXPECT_EQ(dbf[32 + 7 * 32], 0x0D);
    EXPECT_EQ(dbf.back(), 0x1A);
    EXPECT_EQ(dbf.size(), size_t(32 + 7 * 32 + 1 + 56 + 1));
    const auto dbt = readFile("Plan.dbt");
    ASSERT_GE(dbt.size(), 1024u);
    EXPECT_EQ(dbt[0], 2);             // next free block
    EXPECT_EQ(dbt[20] | (dbt[21] << 8), 512);
    // After four fixed bytes comes the length, low byte first. It counts the 8-byte block header
    // too, so "memo" gives 8 + 4 = 12. The 0x1F follows the text and is not counted.
    const unsigned char block1[] = {0xFF, 0xFF, 0x08, 0x00, 12, 0, 0, 0, 'm', 'e', 'm', 'o', 0x1F};
    EXPECT_EQ(std::memcmp(&dbt[512], block1, sizeof block1), 0);
}

TEST_F(TableTest, RefusesBadDefinitions) {
    const FIELD4INFO badName[] = {{"1BAD", 'C', 5, 0, 0}, {nullptr, 0, 0, 0, 0}};
    const FIELD4INFO badWidth[] = {{"A", 'N', 21, 0, 0}, {nullptr, 0, 0, 0, 0}};
    // Three decimals and the point fill the width of 4, leaving no place for a digit before the
    // point.
    const FIELD4INFO badDec[] = {{"A", 'N', 4, 3, 0}, {nullptr, 0, 0, 0, 0}};
    // Field names are compared without regard to case, so "A" and "a" are duplicates.
    const FIELD4INFO twice[] = {{"A", 'C', 4, 0, 0}, {"a", 'C', 4, 0, 0}, {nullptr, 0, 0, 0, 0}};
    for (const FIELD4INFO* f : {badName, badWidth, badDec, twice}) {
        // Cleared on each round, so that an error left by the previous definition cannot satisfy
        // the check below.
        code_.errorCode = 0;
        EXPECT_EQ(d4create(&code_, path("bad.dbf").c_str(), f, nullptr), nullptr);
        EXPECT_NE(code_.errorCode, 0);
    }
    EXPECT_EQ(d4open(&code_, path("missing.dbf").c_str()), nullptr);
    EXPECT_EQ(code_.errorCode, e4open);
}

TEST_F(TableTest, NamesWithDollarAndHashAreFieldsAndTags) {
    const FIELD4INFO fields[] = {{"ID", 'N', 5, 0, 0}, {"DF_DIRECT$", 'N', 1, 0, 0}, {"PART#", 'C', 4, 0, 0},
                                 {nullptr, 0, 0, 0, 0}};
    // The key expression must read the dollar sign as part of the field name, although $ is also
    // the substring operator in xBase expressions.
    const TAG4INFO tags[] = {{"DF_DIRECT$", "DF_DIRECT$", ".NOT. DELETED()", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(&code_, path("occ.dbf").c_str(), fields, tags);
    ASSERT_NE(d, nullptr);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), i), 0);
        // The keys run 3, 2, 1 against ids 1, 2, 3, so the tag order is the reverse of the record
        // order and the first record tells which one is in use.
        EXPECT_EQ(f4assignLong(d4field(d, "DF_DIRECT$"), 4 - i), 0);
        ASSERT_EQ(d4append(d), 0);
    }
    ASSERT_EQ(d4close(d), 0);
    d = d4open(&code_, path("occ.dbf").c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d4field(d, "PART#"), nullptr);
    TAG4* tag = d4tag(d, "DF_DIRECT$");
    ASSERT_NE(tag, nullptr);
    d4tagSelect(d, tag);
    ASSERT_EQ(d4top(d), 0);
    EXPECT_EQ(f4long(d4field(d, "ID")), 3);  // lowest flag first
    EXPECT_EQ(d4close(d), 0);
}

TEST_F(TableTest, ContextCloseWritesOpenTables) {
    DATA4* d = create();
    ASSERT_NE(d, nullptr);
    add(d, 9, "kept", 1, nullptr);
    EXPECT_EQ(f4assign(d4field(d, "NAME"), "changed"), 0);
    // The record still holds an unwritten change and the table is open; undoing the context must
    // write and close it. The old handle is not used after this.
    ASSERT_EQ(code4initUndo(&code_), 0);
    ASSERT_EQ(code4initLow(&code_, nullptr, 6200), 0);
    d = d4open(&code_, path("Plan.dbf").c_str());
    ASSERT_NE(d, nullptr);
    // No move comes before this read, so it also relies on d4open making the first record current.
    EXPECT_EQ(trimmed(f4str(d4field(d, "NAME"))), "changed");
}

}  // namespace

namespace {

// The link must stay the first member: the list calls take and return untyped pointers, and the
// item's address has to be the link's address for the cast back to Item to work.
struct Item {
    LINK4 link;
    int value;
};

TEST(Lists, AddAfterPopAndWalk) {
    LIST4 list;
    Item a{{}, 1}, b{{}, 2}, c{{}, 3};
    l4add(&list, &a);
    l4add(&list, &c);
    // Inserting b after a places it before c, so the walk gives 1, 2, 3.
    l4addAfter(&list, &a, &b);
    EXPECT_EQ(list.nLink, 3);
    std::vector<int> seen;
    for (void* p = l4first(&list); p; p = l4next(&list, p)) seen.push_back(static_cast<Item*>(p)->value);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // Popping takes from the end of the list, and an empty list gives null. The items live on the
    // stack; the list only links them.
    EXPECT_EQ(l4pop(&list), &c);
    EXPECT_EQ(l4pop(&list), &b);
    EXPECT_EQ(l4pop(&list), &a);
    EXPECT_EQ(l4pop(&list), nullptr);
    EXPECT_EQ(list.nLink, 0);
    List4 other;  // the other spelling of the list type
    l4addAfter(&other, nullptr, &a);
    EXPECT_EQ(l4last(&other), &a);
}

TEST_F(XbaseTest, PlainFilesOpenByNameWithoutRegardToCase) {
    writeFile("Study.sty", {'1', '.', '7', '0', '1'});
    FILE4 f;
    ASSERT_EQ(file4open(&f, &code_, path("STUDY.STY").c_str(), 1), 0);
    EXPECT_EQ(file4len(&f), 5);
    EXPECT_EQ(file4close(&f), 0);
    EXPECT_EQ(file4open(&f, &code_, path("none.sty").c_str(), 1), e4open);
    // A quiet open: the null handle alone tells.
    code_.errOpen = 0;
    // Cleared so that the zero checked below can only come from this open.
    code_.errorCode = 0;
    EXPECT_EQ(d4open(&code_, path("study.dbf").c_str()), nullptr);
    EXPECT_EQ(code_.errorCode, 0);
}

}  // namespace

namespace {

// A table with an older memo file: memos end at 0x1A and carry no length. They read; they are
// not rewritten (such a memo could not hold every byte).
TEST_F(XbaseTest, OlderMemoFilesReadButRefuseWrites) {
    std::vector<unsigned char> dbf(32 + 2 * 32 + 1, 0);
    dbf[0] = 0x83;
    dbf[4] = 1;
    // The header is 32 + 2 * 32 + 1 = 97 bytes, so its length fits in the low byte.
    dbf[8] = uint8_t(dbf.size());
    dbf[10] = 1 + 4 + 10;
    const char* names[] = {"CODE", "TEXT"};
    const char types[] = {'C', 'M'};
    const int lens[] = {4, 10};
    // Each descriptor takes 32 bytes: the name at offset 0, the type at 11 and the width at 16.
    // The zero-filled vector already supplies the end of the name.
    for (int i = 0; i < 2; ++i) {
        std::memcpy(&dbf[32 + 32 * i], names[i], std::strlen(names[i]));
        dbf[32 + 32 * i + 11] = uint8_t(types[i]);
        dbf[32 + 32 * i + 16] = uint8_t(lens[i]);
    }
    dbf.back() = 0x0D;
    // A blank deletion flag, CODE padded to 4, and the memo's block number right-aligned in 10,
    // making 15 bytes. Block 1 starts at offset 512, just after the memo file's header block.
    for (char c : std::string(" AB           1")) dbf.push_back(uint8_t(c));
    dbf.push_back(0x1A);
    writeFile("old.dbf", dbf);
    std::vector<unsigned char> dbt(512, 0);
    dbt[0] = 2;
    for (char c : std::string("old memo\r\n")) dbt.push_back(uint8_t(c));
    dbt.push_back(0x1A);
    dbt.push_back(0x1A);
    writeFile("old.dbt", dbt);

    DATA4* d = d4open(&code_, path("old.dbf").c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(trimmed(f4str(d4field(d, "CODE"))), "AB");
    EXPECT_STREQ(f4memoStr(d4field(d, "TEXT")), "old memo\r\n");
    // The assignment succeeds because it changes only the field in memory; the refusal comes when
    // the flush tries to write it.
    ASSERT_EQ(f4memoAssign(d4field(d, "TEXT"), "new"), 0);
    EXPECT_EQ(d4flush(d), e4memo);
    // After the refusal the field shows the stored text again, and the close below reports no
    // error.
    EXPECT_STREQ(f4memoStr(d4field(d, "TEXT")), "old memo\r\n");
    EXPECT_EQ(d4close(d), 0);
}

}  // namespace
