// Tags: key expressions, unique keys, orders, skips across changes, and seeks.
#include "XbaseFixture.h"
#include "test_folders.h"

#include <cstdio>

namespace {

// Drives tags through the table calls: records are appended, changed or deleted, and the resulting
// orders are read back by top, bottom, skip and seek. TagTest supplies one table with three
// filtered tags, while the later tests create tables with their own fields and tags. An append
// runs from d4appendStart through the field assignments to d4append, which is where a duplicate
// key is refused. A change to an existing record sits in the current record until a flush or a
// move writes it back, and only then do the tags follow. Closing and reopening checks that the tag
// definitions and orders survive.
const FIELD4INFO kLookFields[] = {
    {"ID_PLAN   ", 'N', 10, 0, 0},
    {"ID_YEAR   ", 'N', 10, 0, 0},
    {"ID_SGRP   ", 'N', 10, 0, 0},
    {nullptr, 0, 0, 0, 0},
};
// The 20 makes LOOKUP_TAG unique; the tags with 0 accept repeated keys. STR right-aligns each
// number in ten bytes, so for numbers that are not negative the text order is also the numeric
// order.
const TAG4INFO kLookTags[] = {
    {"LOOKUP_TAG", "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0) + STR(ID_SGRP,10,0)", ".NOT. DELETED()", 20, 0},
    {"L_ID_TAG", "ID_SGRP", ".NOT. DELETED()", 0, 0},
    {"L_PY_TAG", "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0)", ".NOT. DELETED()", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// Holds the open table in d_ for helpers that all act on its current record or selected tag.
// Calling walk therefore changes both the position and the tag a test continues with.
class TagTest : public XbaseTest {
protected:
    void SetUp() override {
        XbaseTest::SetUp();
        d_ = d4create(&code_, path("SgrpLook.dbf").c_str(), kLookFields, kLookTags);
        // A fatal failure during set-up keeps the test body from running, so the tests can use d_
        // without checking it.
        ASSERT_NE(d_, nullptr);
    }
    // Returns the first failing code of the append, or 0, so callers can expect r4unique. The
    // field checks are EXPECT because ASSERT needs a function returning void.
    int add(long plan, long year, long sgrp) {
        if (int rc = d4appendStart(d_, 0)) return rc;
        // The field list pads its names with blanks to ten characters, yet they are looked up
        // without the padding.
        EXPECT_EQ(f4assignLong(d4field(d_, "ID_PLAN"), plan), 0);
        EXPECT_EQ(f4assignLong(d4field(d_, "ID_YEAR"), year), 0);
        EXPECT_EQ(f4assignLong(d4field(d_, "ID_SGRP"), sgrp), 0);
        return d4append(d_);
    }
    long sgrp() { return f4long(d4field(d_, "ID_SGRP")); }
    // A null tag selects record order. The loop stops at any nonzero code, so an error appears as
    // a list that is too short.
    std::vector<long> walk(const char* tag) {
        d4tagSelect(d_, tag ? d4tag(d_, tag) : nullptr);
        std::vector<long> out;
        for (int rc = d4top(d_); rc == 0; rc = d4skip(d_, 1)) out.push_back(sgrp());
        return out;
    }
    // Builds the text that the STR expressions give. Without sgrp it is the 20-byte key of
    // L_PY_TAG, which is also a prefix of the 30-byte LOOKUP_TAG key.
    static std::string key(long plan, long year, long sgrp = -1) {
        char b[64];
        if (sgrp < 0) std::snprintf(b, sizeof b, "%10ld%10ld", plan, year);
        else std::snprintf(b, sizeof b, "%10ld%10ld%10ld", plan, year, sgrp);
        return b;
    }
    // A test that closes the table must store the reopened one here, since the helpers use it.
    DATA4* d_ = nullptr;
};

TEST_F(TagTest, UniqueTagRefusesDuplicateOnAppendAndRewrite) {
    ASSERT_EQ(add(1, 2, 3), 0);
    ASSERT_EQ(add(1, 2, 4), 0);
    EXPECT_EQ(add(1, 2, 3), r4unique);
    EXPECT_EQ(d4recCountDo(d_), 2);
    // A rewrite onto another record's key is refused and the record stays as stored.
    ASSERT_EQ(d4go(d_, 2), 0);
    EXPECT_EQ(f4assignLong(d4field(d_, "ID_SGRP"), 3), 0);
    EXPECT_EQ(d4flush(d_), r4unique);
    // Going to the record again reads it from the table, which drops the refused value 3 from the
    // record in hand.
    ASSERT_EQ(d4go(d_, 2), 0);
    EXPECT_EQ(sgrp(), 4);
    // A deleted record leaves the filtered tag, so its key is free again.
    ASSERT_EQ(d4go(d_, 1), 0);
    d4delete(d_);
    // The deletion has to be written before the key (1,2,3) is free for the next append.
    ASSERT_EQ(d4flush(d_), 0);
    EXPECT_EQ(add(1, 2, 3), 0);
}

// Appends not yet read through a tag still refuse their duplicates, however many come before
// the next read, and the tag then holds each key once in order.
TEST_F(TagTest, ManyAppendsBeforeAReadRefuseTheirDuplicates) {
    // 7 and 300 share no factor, so this gives each value from 0 to 299 once, out of order: 0, 7,
    // 14 and so on, with 1 only at i = 43.
    for (long i = 0; i < 300; ++i) ASSERT_EQ(add(1, 1, (i * 7) % 300), 0) << i;
    for (long i = 0; i < 300; i += 3) EXPECT_EQ(add(1, 1, i), r4unique) << i;
    // Record 5 holds 28, from i = 4. The key with 299 belongs to record 258, since 257 * 7 = 1799
    // and 1799 % 300 = 299.
    ASSERT_EQ(d4go(d_, 5), 0);
    ASSERT_EQ(f4assignLong(d4field(d_, "ID_SGRP"), 299), 0);  // the key of another record
    EXPECT_EQ(d4flush(d_), r4unique);
    EXPECT_EQ(d4recCountDo(d_), 300);
    std::vector<long> expected(300);
    for (long i = 0; i < 300; ++i) expected[size_t(i)] = i;
    // The 28 is still in its place, so neither the refused rewrite nor the refused appends left a
    // trace in the order.
    EXPECT_EQ(walk("LOOKUP_TAG"), expected);
    EXPECT_EQ(add(1, 1, 150), r4unique);
    EXPECT_EQ(add(1, 1, 300), 0);
}

TEST_F(TagTest, OrdersFollowTheKeysAndHideDeletedRecords) {
    const long rows[][3] = {{2, 1, 30}, {1, 2, 10}, {1, 1, 20}, {1, 1, 5}, {3, 0, 7}};
    for (auto& r : rows) ASSERT_EQ(add(r[0], r[1], r[2]), 0);
    EXPECT_EQ(walk(nullptr), (std::vector<long>{30, 10, 20, 5, 7}));
    EXPECT_EQ(walk("LOOKUP_TAG"), (std::vector<long>{5, 20, 10, 30, 7}));
    // The tag is found although its name is given in lower case.
    EXPECT_EQ(walk("l_id_tag"), (std::vector<long>{5, 7, 10, 20, 30}));
    ASSERT_EQ(d4go(d_, 2), 0);
    // Nothing flushes this deletion; the moves in walk have to write it back before the tag is
    // read.
    d4delete(d_);
    EXPECT_EQ(walk("L_ID_TAG"), (std::vector<long>{5, 7, 20, 30}));
    EXPECT_EQ(walk(nullptr), (std::vector<long>{30, 10, 20, 5, 7}));  // record order shows every record
    d4tagSelect(d_, d4tag(d_, "L_ID_TAG"));
    ASSERT_EQ(d4bottom(d_), 0);
    EXPECT_EQ(sgrp(), 30);
    EXPECT_EQ(d4skip(d_, -1), 0);
    EXPECT_EQ(sgrp(), 20);
    ASSERT_EQ(d4top(d_), 0);
    // Stepping back from the first key reports r4bof but stays on that record, so 5 can still be
    // read.
    EXPECT_EQ(d4skip(d_, -1), r4bof);
    EXPECT_EQ(d4bof(d_), 1);
    EXPECT_EQ(sgrp(), 5);
    EXPECT_STREQ(t4alias(d4tagSelected(d_)), "L_ID_TAG");
}

TEST_F(TagTest, SkipContinuesFromTheFormerKeyAfterDeleteOrKeyChange) {
    for (long s : {10, 20, 30, 40}) ASSERT_EQ(add(1, 1, s), 0);
    d4tagSelect(d_, d4tag(d_, "L_ID_TAG"));
    ASSERT_EQ(d4seekDouble(d_, 20), 0);
    d4delete(d_);                      // leaves the filtered order on write-back
    // The skip writes the deletion, which takes 20 out of the order, and must still go on from
    // where 20 stood.
    ASSERT_EQ(d4skip(d_, 1), 0);
    EXPECT_EQ(sgrp(), 30);
    EXPECT_EQ(f4assignLong(d4field(d_, "ID_SGRP"), 5), 0);  // moves to the front of the order
    // The record moved from 30 to 5, but the skip goes on from 30 and reaches 40. Going on from
    // the new key would reach 10 again.
    ASSERT_EQ(d4skip(d_, 1), 0);
    EXPECT_EQ(sgrp(), 40);
    EXPECT_EQ(d4skip(d_, 1), r4eof);
    EXPECT_EQ(walk("L_ID_TAG"), (std::vector<long>{5, 10, 40}));
    // Deleting every record in a scan visits each once.
    std::vector<long> seen;
    // Each skip writes back the deletion of the record it leaves, so the order shrinks during the
    // scan and is empty at the end.
    for (int rc = d4top(d_); rc == 0; rc = d4skip(d_, 1)) {
        seen.push_back(sgrp());
        d4delete(d_);
    }
    EXPECT_EQ(seen, (std::vector<long>{5, 10, 40}));
    EXPECT_EQ(d4top(d_), r4eof);
}

TEST_F(TagTest, SeeksMatchOverTheGivenTextAndNumbers) {
    for (auto& r : std::vector<std::array<long, 3>>{{1, 2, 7}, {1, 2, 3}, {1, 3, 3}, {2, 2, 9}, {1, 2, 12}})
        ASSERT_EQ(add(r[0], r[1], r[2]), 0);
    d4tagSelect(d_, d4tag(d_, "LOOKUP_TAG"));
    // rc is the code the seek must return and sgrp the record it must stop on; the -1 is not
    // compared, because at the end of the file there is no record to read.
    struct Case { std::string text; int rc; long sgrp; };
    const Case cases[] = {
        {key(1, 2, 7), 0, 7},
        {key(1, 2), 0, 3},           // prefix: first record of plan 1, year 2
        {key(1, 4), r4after, 9},     // no match: on the next greater key
        {key(1, 2, 8), r4after, 12},
        {key(3, 0), r4eof, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(d4seek(d_, c.text.c_str()), c.rc);
        if (c.rc != r4eof) {
            EXPECT_EQ(sgrp(), c.sgrp);
        } else {
            EXPECT_EQ(d4eof(d_), 1);
        }
    }
    // Numeric tag: seekDouble, seekNextDouble, and a text seek converted to a number.
    d4tagSelect(d_, d4tag(d_, "L_ID_TAG"));
    EXPECT_EQ(d4seekDouble(d_, 3), 0);
    const long first = d4recNo(d_);
    // Two records have ID_SGRP 3. The second is reached here with a different record number; a
    // further call finds no more and stops on 7 with r4after.
    EXPECT_EQ(d4seekNextDouble(d_, 3), 0);
    EXPECT_NE(d4recNo(d_), first);
    EXPECT_EQ(sgrp(), 3);
    EXPECT_EQ(d4seekNextDouble(d_, 3), r4after);
    EXPECT_EQ(sgrp(), 7);
    EXPECT_EQ(d4seekDouble(d_, 8), r4after);
    EXPECT_EQ(sgrp(), 9);
    EXPECT_EQ(d4seek(d_, "12"), 0);
    EXPECT_EQ(sgrp(), 12);
    EXPECT_EQ(d4seekDouble(d_, 13), r4eof);
    // seekNext on a text key: the next record of the same prefix.
    d4tagSelect(d_, d4tag(d_, "L_PY_TAG"));
    ASSERT_EQ(d4seek(d_, key(1, 2).c_str()), 0);
    // Starts at 1 for the record the seek itself found; the loop adds the other two with plan 1
    // and year 2.
    int found = 1;
    while (d4seekNext(d_, key(1, 2).c_str()) == 0) ++found;
    EXPECT_EQ(found, 3);
    d4tagSelect(d_, nullptr);
    EXPECT_LT(d4seek(d_, "x"), 0);  // no order to seek in
}

TEST_F(TagTest, ReopenRebuildsTagsFromTheIndexDefinitions) {
    for (long s : {3, 1, 2}) ASSERT_EQ(add(5, 5, s), 0);
    ASSERT_EQ(d4close(d_), 0);
    // The name differs in case from the one used to create the table and must still open it.
    d_ = d4open(&code_, path("SGRPLOOK.DBF").c_str());
    ASSERT_NE(d_, nullptr);
    INDEX4* index = d4index(d_, nullptr);
    ASSERT_NE(index, nullptr);
    // The returned array ends with an entry whose name is null and belongs to the caller, who
    // releases it with u4freeDefault.
    TAG4INFO* info = i4tagInfo(index);
    ASSERT_NE(info, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(info[i].name, kLookTags[i].name);
        EXPECT_STREQ(info[i].expression, kLookTags[i].expression);
        EXPECT_STREQ(info[i].filter, ".NOT. DELETED()");
        EXPECT_EQ(info[i].unique, kLookTags[i].unique);
        EXPECT_EQ(info[i].descending, 0);
    }
    EXPECT_EQ(info[3].name, nullptr);
    u4freeDefault(info);
    EXPECT_EQ(walk("L_ID_TAG"), (std::vector<long>{1, 2, 3}));
    // The unique rule holds after reopening too, not just the order.
    EXPECT_EQ(add(5, 5, 3), r4unique);
}

TEST(KeyExpressions, StrUpperValAndConcatenation) {
    // first and last are the NAME values at the top and bottom of the tag. For STR(STA,14,4) the
    // eighth byte decides: a blank for 2.5000, a minus for -1.0000 and a 1 for 10.2500, and these
    // sort in that order.
    struct Case { const char* expr; const char* first; const char* last; };
    // Records: (NAME, STA) = ("beta", 2.5), ("Alpha", 10.25), ("gamma", -1)
    const Case cases[] = {
        {"UPPER(NAME)", "Alpha", "gamma"},
        {"NAME", "Alpha", "gamma"},                           // upper case sorts first
        {"STR(STA, 14, 4)", "beta", "Alpha"},                 // text order: "  2.5" < " -1.0" < " 10.25"
        {"STR(STA,14,4)+UPPER(NAME)", "beta", "Alpha"},
        {"STA", "gamma", "Alpha"},
        {"VAL(CODE)", "Alpha", "beta"},                       // CODE holds "3", "1", "2 "
        {"STR(ID,10,0) + NAME", "Alpha", "gamma"},            // all ids 1: then NAME
    };
    const testsupport::TempFolder folder("xbase_keys");
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path& dir = folder.path();
    const FIELD4INFO fields[] = {{"NAME", 'C', 8, 0, 0}, {"STA", 'F', 14, 4, 0}, {"CODE", 'C', 3, 0, 0},
                                 {"ID", 'N', 10, 0, 0}, {nullptr, 0, 0, 0, 0}};
    // Each case creates k.dbf again in the same folder, so code4initUndo has to finish with the
    // former table first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        CODE4 code;
        EXPECT_EQ(code4initLow(&code, nullptr, 6200), 0);
        const TAG4INFO tags[] = {{"T", c.expr, "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
        DATA4* d = d4create(&code, (dir / "k.dbf").string().c_str(), fields, tags);
        ASSERT_NE(d, nullptr);
        const char* names[] = {"beta", "Alpha", "gamma"};
        const double sta[] = {2.5, 10.25, -1};
        const char* codes[] = {"3", "1", "2 "};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d4appendStart(d, 0), 0);
            EXPECT_EQ(f4assign(d4field(d, "NAME"), names[i]), 0);
            EXPECT_EQ(f4assignDouble(d4field(d, "STA"), sta[i]), 0);
            EXPECT_EQ(f4assign(d4field(d, "CODE"), codes[i]), 0);
            EXPECT_EQ(f4assignLong(d4field(d, "ID"), 1), 0);
            ASSERT_EQ(d4append(d), 0);
        }
        d4tagSelect(d, d4tag(d, "T"));
        ASSERT_EQ(d4top(d), 0);
        EXPECT_EQ(trimmed(f4str(d4field(d, "NAME"))), c.first);
        ASSERT_EQ(d4bottom(d), 0);
        EXPECT_EQ(trimmed(f4str(d4field(d, "NAME"))), c.last);
        EXPECT_EQ(code4initUndo(&code), 0);
    }
    // Expressions that are not understood are refused, never run.
    for (const char* bad : {"STR(NAME,10,0)", "NOPE", "UPPER(STA)", "STR(ID,10", "ID; rm", "SYSTEM(\"x\")", "ID +"}) {
        // The cases cover text given to STR, a number given to UPPER, unknown names and functions,
        // an unclosed call, trailing text and a missing operand.
        SCOPED_TRACE(bad);
        // A new CODE4 for each expression, so that errorCode cannot be left over from the one
        // before.
        CODE4 code;
        EXPECT_EQ(code4initLow(&code, nullptr, 6200), 0);
        const TAG4INFO tags[] = {{"T", bad, "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
        EXPECT_EQ(d4create(&code, (dir / "bad.dbf").string().c_str(), fields, tags), nullptr);
        EXPECT_EQ(code.errorCode, e4expr);
        EXPECT_EQ(code4initUndo(&code), 0);
    }
}

TEST_F(XbaseTest, DescendingTagReversesTheOrder) {
    const FIELD4INFO fields[] = {{"N", 'N', 5, 0, 0}, {nullptr, 0, 0, 0, 0}};
    // The final 1 makes a tag descending; one has a numeric key and one a text key, as both kinds
    // must reverse.
    const TAG4INFO tags[] = {{"DOWN", "N", "", 0, 1}, {"DOWNC", "STR(N,5,0)", "", 0, 1}, {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(&code_, path("d.dbf").c_str(), fields, tags);
    ASSERT_NE(d, nullptr);
    for (long v : {2, 9, 4}) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "N"), v), 0);
        EXPECT_EQ(d4append(d), 0);
    }
    for (const char* t : {"DOWN", "DOWNC"}) {
        d4tagSelect(d, d4tag(d, t));
        std::vector<long> got;
        for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) got.push_back(f4long(d4field(d, "N")));
        EXPECT_EQ(got, (std::vector<long>{9, 4, 2}));
    }
    d4tagSelect(d, d4tag(d, "DOWN"));
    // In a descending order the record after a missing 5 is the next smaller one, 4.
    EXPECT_EQ(d4seekDouble(d, 5), r4after);
    EXPECT_EQ(f4long(d4field(d, "N")), 4);
    d4tagSelect(d, d4tag(d, "DOWNC"));
    // The text is given as STR writes it, padded to five bytes; the caller does nothing special
    // for a descending tag.
    EXPECT_EQ(d4seek(d, "    9"), 0);
}

}  // namespace

namespace {

// Large enough for the tags to be rebuilt on several threads when the table opens.
TEST_F(XbaseTest, LargeTableReopensWithEveryTagInOrder) {
    const FIELD4INFO fields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 16, 0, 0}, {nullptr, 0, 0, 0, 0}};
    const TAG4INFO tags[] = {{"ID_TAG", "ID", ".NOT. DELETED()", 20, 0},
                             {"NAME_TAG", "UPPER(NAME) + STR(ID,10,0)", "", 0, 0},
                             {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(&code_, path("Large.dbf").c_str(), fields, tags);
    ASSERT_NE(d, nullptr);
    const long n = 20000;
    for (long i = 0; i < n; ++i) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        // 7919 shares no factor with 20000, so the IDs are 0 to 19999 once each, in scattered
        // order, and none breaks the unique tag.
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), (i * 7919) % n), 0);
        // Only 977 names occur, so each is shared by about 20 records and the ID part of NAME_TAG
        // has to order them.
        EXPECT_EQ(f4assign(d4field(d, "NAME"), ("n" + std::to_string((i * 31) % 977)).c_str()), 0);
        ASSERT_EQ(d4append(d), 0);
    }
    ASSERT_EQ(d4close(d), 0);
    d = d4open(&code_, path("Large.dbf").c_str());
    ASSERT_NE(d, nullptr);
    d4tagSelect(d, d4tag(d, "ID_TAG"));
    long expected = 0;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) ASSERT_EQ(f4long(d4field(d, "ID")), expected++);
    // The loop also ends on an early error, so the count proves that no record was missed.
    EXPECT_EQ(expected, n);
    d4tagSelect(d, d4tag(d, "NAME_TAG"));
    std::string previous;
    long seen = 0;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1), ++seen) {
        char key[40];
        // Rebuilds the tag's key of 16 + 10 bytes. Leaving out UPPER does not change the order,
        // because the names differ only in their digits.
        std::snprintf(key, sizeof key, "%-16s%10ld", trimmed(f4str(d4field(d, "NAME"))).c_str(), f4long(d4field(d, "ID")));
        // Strictly less, since the IDs make the keys distinct: a record visited twice would fail
        // here. The empty start value sorts before the first key.
        ASSERT_LT(previous, std::string(key));
        previous = key;
    }
    EXPECT_EQ(seen, n);
}

}  // namespace
