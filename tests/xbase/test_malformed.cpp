// Bad files give failure codes, never a crash or a hang.
#include "XbaseFixture.h"
#include "refused_writes.h"

#include <cstring>
#include <functional>

namespace {

// Builds one sound table of three records with a memo field and an index, keeps the bytes of its
// files, and lets the tests damage copies of them before opening the table again. Each case starts
// from the kept bytes, so no damage carries over to the next. Outcomes are read from return codes,
// from code_.errorCode and from the bytes on disk after a close. The last test needs no damaged
// bytes: it builds its own table and limits the file size so that writes fail.
class MalformedTest : public XbaseTest {
protected:
    void SetUp() override {
        // The base goes first: it makes the folder and the engine context used below.
        XbaseTest::SetUp();
        const FIELD4INFO fields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 10, 0, 0}, {"NOTES", 'M', 10, 0, 0},
                                     {nullptr, 0, 0, 0, 0}};
        const TAG4INFO tags[] = {{"ID_TAG", "ID", ".NOT. DELETED()", 20, 0}, {nullptr, nullptr, nullptr, 0, 0}};
        DATA4* d = d4create(&code_, path("T.dbf").c_str(), fields, tags);
        ASSERT_NE(d, nullptr);
        for (long id = 1; id <= 3; ++id) {
            EXPECT_EQ(d4appendStart(d, 0), 0);
            EXPECT_EQ(f4assignLong(d4field(d, "ID"), id), 0);
            // Nine characters take one 512-byte block, so records 1 to 3 get blocks 1 to 3 after
            // the header block 0. The tests below count on these numbers.
            EXPECT_EQ(f4memoAssign(d4field(d, "NOTES"), "memo text"), 0);
            ASSERT_EQ(d4append(d), 0);
        }
        // Closed before the files are read, so that the kept bytes are what a finished program
        // leaves on disk.
        ASSERT_EQ(d4close(d), 0);
        dbf_ = readFile("T.dbf");
        dbt_ = readFile("T.dbt");
        mdx_ = readFile("T.mdx");
    }
    int openCode() {
        // Cleared first, so that the code returned belongs to this open and not to the case
        // before.
        code_.errorCode = 0;
        DATA4* d = d4open(&code_, path("T.dbf").c_str());
        if (d) {
            EXPECT_EQ(d4close(d), 0);
            return 0;
        }
        return code_.errorCode;
    }
    std::vector<unsigned char> dbf_, dbt_, mdx_;
};

TEST_F(MalformedTest, EachBadFileGivesItsFailureCode) {
    using Bytes = std::vector<unsigned char>;
    struct Case {
        const char* what;
        std::function<void(Bytes& dbf, Bytes& dbt, Bytes& mdx)> damage;
        int code;
    };
    // The file header, three field descriptors of 32 bytes and the one-byte terminator: 129 bytes,
    // where record 1 begins.
    const size_t headerLen = 32 + 3 * 32 + 1;
    // Each damage changes one thing in otherwise sound files, and the code names the file at
    // fault: table, memo or index. With 31-byte records, a cut at headerLen + 40 keeps record 1
    // and 9 bytes of record 2.
    const Case cases[] = {
        {"truncated inside the header", [](Bytes& f, Bytes&, Bytes&) { f.resize(40); }, e4data},
        {"truncated inside the records", [&](Bytes& f, Bytes&, Bytes&) { f.resize(headerLen + 40); }, e4data},
        {"record length disagrees", [](Bytes& f, Bytes&, Bytes&) { f[10] = 40; }, e4data},
        {"record count beyond the file", [](Bytes& f, Bytes&, Bytes&) { f[4] = 200; }, e4data},
        // One record past the count is an append stopped before it raised the count; two are
        // records the count lost.
        {"two whole records past the count", [](Bytes& f, Bytes&, Bytes&) { f[4] = 1; }, e4data},
        {"no descriptor terminator", [&](Bytes& f, Bytes&, Bytes&) { f[headerLen - 1] = 'X'; }, e4data},
        {"header length beyond the file", [](Bytes& f, Bytes&, Bytes&) { f[8] = 0xFF; f[9] = 0x7F; }, e4data},
        {"field width 0", [](Bytes& f, Bytes&, Bytes&) { f[32 + 16] = 0; }, e4data},
        {"unknown version", [](Bytes& f, Bytes&, Bytes&) { f[0] = 0x30; }, e4data},
        {"memo block size 0", [](Bytes&, Bytes& m, Bytes&) { m[20] = m[21] = 0; }, e4memo},
        {"memo file missing", [](Bytes&, Bytes& m, Bytes&) { m.clear(); }, e4memo},
        {"index missing", [](Bytes&, Bytes&, Bytes& x) { x.clear(); }, e4index},
        {"index of another version", [](Bytes&, Bytes&, Bytes& x) { x[0] = 3; }, e4index},
        {"index with 200 tags", [](Bytes&, Bytes&, Bytes& x) { x[28] = 200; }, e4index},
        {"tag header outside the index", [](Bytes&, Bytes&, Bytes& x) { x[544] = 0xF0; x[545] = 0xFF; }, e4index},
        {"index cut short", [](Bytes&, Bytes&, Bytes& x) { x.resize(1000); }, e4index},
        {"tag expression of junk", [](Bytes&, Bytes&, Bytes& x) { x[4 * 512 + 24] = 0; }, e4index},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes f = dbf_, m = dbt_, x = mdx_;
        c.damage(f, m, x);
        writeFile("T.dbf", f);
        // Removed because an emptied vector stands for a missing file and is not written below;
        // without this the file of the case before would still be there.
        std::filesystem::remove(path("T.dbt"));
        std::filesystem::remove(path("T.mdx"));
        if (!m.empty()) writeFile("T.dbt", m);
        if (!x.empty()) writeFile("T.mdx", x);
        EXPECT_EQ(openCode(), c.code);
    }
    // The untouched files still open.
    writeFile("T.dbf", dbf_);
    writeFile("T.dbt", dbt_);
    writeFile("T.mdx", mdx_);
    EXPECT_EQ(openCode(), 0);
}

TEST_F(MalformedTest, MemosOutsideTheMemoFileFailTheReadNeverAnEmptyMemo) {
    // Records 1 to 3 point at blocks 1 to 3, one block each.
    struct Case { const char* what; const char* pointer; std::function<void(std::vector<unsigned char>&)> damage; };
    // The pointer replaces that of record 1, so record 1 is the one reported even where the damage
    // lies in block 3. The length at byte 4 of a memo's block counts its own 8-byte header, so 3
    // is impossible. A file cut at 3 * 512 + 12 keeps that header and four characters.
    const Case cases[] = {
        {"block past the end of the memo file", "      9999", [](auto&) {}},
        {"length beyond the file", "         1", [](auto& m) { const uint32_t n = 0x7FFFFFFF; std::memcpy(&m[512 + 4], &n, 4); }},
        {"length shorter than its own header", "         1", [](auto& m) { const uint32_t n = 3; std::memcpy(&m[512 + 4], &n, 4); }},
        {"memo file cut inside the memo", "         3", [](auto& m) { m.resize(3 * 512 + 12); }},
        {"memo file cut before the memo", "         3", [](auto& m) { m.resize(3 * 512); }},
        {"block that starts no memo", "         1", [](auto& m) { std::memcpy(&m[512], "junk", 4); }},
    };
    // A memo pointer follows the delete mark, ID and NAME, at byte 21 of its record.
    const size_t headerLen = 32 + 3 * 32 + 1, memoAt = 1 + 10 + 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = dbf_;
        std::memcpy(&f[headerLen + memoAt], c.pointer, 10);
        auto m = dbt_;
        c.damage(m);
        writeFile("T.dbf", f);
        writeFile("T.dbt", m);
        DATA4* d = d4open(&code_, path("T.dbf").c_str());
        // The open succeeds: a memo's damage shows only when the memo is checked or read.
        ASSERT_NE(d, nullptr);
        long record = 0;
        short field = 0;
        EXPECT_EQ(d4memoCheck(d, &record, &field), e4memo);
        EXPECT_EQ(record, 1);
        // Fields count from 1, so NOTES is 3.
        EXPECT_EQ(field, 3);
        // Cleared so that the read below has to set the code itself.
        code_.errorCode = 0;
        FIELD4* notes = d4field(d, "NOTES");
        EXPECT_EQ(f4memoPtr(notes), nullptr);
        EXPECT_EQ(code_.errorCode, e4memo);
        EXPECT_EQ(f4memoLen(notes), 0u);
        code_.errorCode = 0;
        EXPECT_EQ(f4memoPtr(notes), nullptr) << "a second read fails again";
        EXPECT_EQ(code_.errorCode, e4memo);
        // Compressing the memo file does not turn the memo into an empty one.
        EXPECT_EQ(d4memoCompress(d), e4memo);
        // Record 2 can serve for all cases, since the damages touch only blocks 1 and 3 and the
        // pointer of record 1.
        ASSERT_EQ(d4go(d, 2), 0);  // the other records are unharmed
        EXPECT_STREQ(f4memoStr(d4field(d, "NOTES")), "memo text");
        EXPECT_EQ(d4close(d), 0);
        EXPECT_EQ(readFile("T.dbt"), m) << "the memo file is left as it was";
    }
}

TEST_F(MalformedTest, AMemoThatRunsOverAnotherIsFoundAndNoRewriteTakesTheOthersBlocks) {
    // Records 1 to 3 point at blocks 1 to 3, one block each, the file ending with block 3.
    using Bytes = std::vector<unsigned char>;
    const size_t headerLen = 32 + 3 * 32 + 1, recLen = 31, memoAt = 1 + 10 + 10;
    // The ten characters of a record's memo pointer as stored, records counting from 1. For record
    // 2 they start at 129 + 31 + 21 = 181.
    const auto pointer = [&](const Bytes& f, long rec) {
        return std::string(reinterpret_cast<const char*>(&f[headerLen + size_t(rec - 1) * recLen + memoAt]), 10);
    };
    struct Case {
        const char* what;
        std::function<void(Bytes& dbf, Bytes& dbt)> damage;
        long over, under;  // records of the memo that runs over the other's, and of the other (0: none)
        long rewritten;    // the record whose memo is then written anew
        size_t length;     // with this many bytes
        const char* at;    // its memo pointer afterwards
    };
    // 1527 bytes: three blocks, those of records 2 and 3 with the first.
    const auto firstOverTheOthers = [](Bytes&, Bytes& m) { const uint32_t n = 1527; std::memcpy(&m[512 + 4], &n, 4); };
    // A text of 400 characters takes 408 bytes with its header, one block; 900 takes 908, two
    // blocks. Even a text that would fit its old block moves to another, to block 4 at the end of
    // the file or to a block no memo holds. Writing in place could destroy a memo that shares the
    // block.
    const Case cases[] = {
        {"as written, a memo that fits its block", [](Bytes&, Bytes&) {}, 0, 0, 1, 400, "         4"},
        {"as written, a memo that does not", [](Bytes&, Bytes&) {}, 0, 0, 1, 900, "         4"},
        {"the first memo's length over the two after it", firstOverTheOthers, 1, 2, 1, 900, "         4"},
        {"the first memo's length over the two after it, one block written", firstOverTheOthers, 1, 2, 1, 400,
         "         4"},
        {"the first memo's length over the two after it, the second rewritten", firstOverTheOthers, 1, 2, 2, 400,
         "         4"},
        // The last memo holds two blocks of a longer file; the one after them is free.
        {"the last memo's length over its block",
         [](Bytes&, Bytes& m) { m.resize(6 * 512); const uint32_t n = 1000; std::memcpy(&m[3 * 512 + 4], &n, 4); },
         0, 0, 3, 900, "         5"},
        // Record 2's own memo, at block 2, is free.
        {"two records pointing at one memo",
         [&](Bytes& f, Bytes&) { std::memcpy(&f[headerLen + recLen + memoAt], "         1", 10); }, 1, 2, 1, 400,
         "         2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes f = dbf_, m = dbt_;
        c.damage(f, m);
        writeFile("T.dbf", f);
        writeFile("T.dbt", m);
        writeFile("T.mdx", mdx_);
        DATA4* d = d4open(&code_, path("T.dbf").c_str());
        ASSERT_NE(d, nullptr);
        // The length 1527 from block 1 ends at byte 2039, still inside the four blocks of 2048
        // bytes. This check therefore passes, and only d4memoOverlap finds the fault.
        EXPECT_EQ(d4memoCheck(d, nullptr, nullptr), 0) << "every memo is inside the memo file";
        // Started at -1 to show that the call sets all four, to 0 where no memo runs over another.
        long over = -1, under = -1;
        short overField = -1, underField = -1;
        EXPECT_EQ(d4memoOverlap(d, &over, &overField, &under, &underField), c.over ? e4memo : 0);
        EXPECT_EQ(over, c.over);
        EXPECT_EQ(under, c.under);
        EXPECT_EQ(overField, c.over ? 3 : 0);
        EXPECT_EQ(underField, c.under ? 3 : 0);
        // Taken after the damage: a damaged memo may read differently from what was written, and
        // the rewrite must leave even that reading alone.
        std::vector<std::string> before;
        for (long r = 1; r <= 3; ++r) {
            ASSERT_EQ(d4go(d, r), 0);
            before.emplace_back(f4memoStr(d4field(d, "NOTES")));
        }
        const std::string text(c.length, 'x');
        ASSERT_EQ(d4go(d, c.rewritten), 0);
        EXPECT_EQ(f4memoAssign(d4field(d, "NOTES"), text.c_str()), 0);
        ASSERT_EQ(d4close(d), 0);

        EXPECT_EQ(pointer(readFile("T.dbf"), c.rewritten), c.at);
        // Opened again so that the texts compared come from the files and not from memory.
        d = d4open(&code_, path("T.dbf").c_str());
        ASSERT_NE(d, nullptr);
        // The other records read what they read before.
        for (long r = 1; r <= 3; ++r) {
            ASSERT_EQ(d4go(d, r), 0);
            EXPECT_EQ(f4memoStr(d4field(d, "NOTES")), r == c.rewritten ? text : before[size_t(r - 1)]) << r;
        }
        EXPECT_EQ(d4close(d), 0);
    }
}

TEST_F(MalformedTest, AnInterruptedAppendLosesOnlyThatRecord) {
    // The record was being written when the program stopped: its bytes are there, the count is
    // not. The next append takes its place.
    using Bytes = std::vector<unsigned char>;
    struct Case {
        const char* what;
        std::function<void(Bytes& dbf)> stop;
        long kept;  // records the count holds
    };
    // Byte 4 is the low byte of the record count. Set to 2, it leaves the third record whole but
    // uncounted. The torn cases keep the count of 3 and add 20 of the 31 bytes of a fourth record,
    // after or before the end mark.
    const Case cases[] = {
        {"a whole record and its end mark", [](Bytes& f) { f[4] = 2; }, 2},
        {"a whole record without its end mark", [](Bytes& f) { f.pop_back(); f[4] = 2; }, 2},
        {"a torn record", [](Bytes& f) { f.pop_back(); f.insert(f.end(), 20, ' '); }, 3},
        {"a torn record and its end mark", [](Bytes& f) { f.insert(f.end() - 1, 20, ' '); }, 3},
    };
    const size_t headerLen = 32 + 3 * 32 + 1, recLen = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes f = dbf_;
        c.stop(f);
        writeFile("T.dbf", f);
        writeFile("T.dbt", dbt_);
        writeFile("T.mdx", mdx_);
        DATA4* d = d4open(&code_, path("T.dbf").c_str());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4recCountDo(d), c.kept);
        d4tagSelect(d, d4tag(d, "ID_TAG"));
        // IDs run from 1 with the records, so this finds the last counted record through the
        // index.
        EXPECT_EQ(d4seekDouble(d, double(c.kept)), 0);
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), 10), 0);
        ASSERT_EQ(d4append(d), 0);
        ASSERT_EQ(d4close(d), 0);
        // The exact size shows that the new record replaced the leftover bytes: 129 + 3 * 31 + 1 =
        // 223 where two records were kept, 254 where three were. Nothing trails the end mark.
        EXPECT_EQ(readFile("T.dbf").size(), headerLen + size_t(c.kept + 1) * recLen + 1);
        d = d4open(&code_, path("T.dbf").c_str());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4recCountDo(d), c.kept + 1);
        ASSERT_EQ(d4go(d, c.kept + 1), 0);
        EXPECT_EQ(f4long(d4field(d, "ID")), 10);
        EXPECT_EQ(d4close(d), 0);
    }
}

TEST_F(MalformedTest, ANewMemoGoesPastTheEndOfTheMemoFileWhateverItsHeaderSays) {
    // Records 1 to 3 hold their memos in blocks 1 to 3; the file ends with block 3. Another dBASE
    // program may keep a chain of freed blocks at the header's next-free block.
    struct Case {
        const char* what;
        uint32_t next;
    };
    // Whatever the header says, the expected blocks further down are the same.
    const Case cases[] = {{"the first memo's block", 1}, {"the last memo's block", 3}, {"the end", 4},
                          {"past the end", 9},           {"none", 0}};
    const size_t headerLen = 32 + 3 * 32 + 1, recLen = 31, memoAt = 1 + 10 + 10;
    const std::string longer(600, 'x');  // two blocks: no longer fits its one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = dbt_;
        // The number is stored low byte first; the cases stay below 256, so one byte carries it.
        const unsigned char next[4] = {uint8_t(c.next), 0, 0, 0};
        std::memcpy(&m[0], next, 4);
        writeFile("T.dbf", dbf_);
        writeFile("T.dbt", m);
        writeFile("T.mdx", mdx_);
        DATA4* d = d4open(&code_, path("T.dbf").c_str());
        ASSERT_NE(d, nullptr);
        // 99 is no value of the cases, so an output left unset would show.
        unsigned long header = 99, end = 99;
        d4memoBlocks(d, &header, &end);
        EXPECT_EQ(header, c.next);
        // The end comes from the file's size, not its header: the header block and three memos.
        EXPECT_EQ(end, 4u);
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), 4), 0);
        EXPECT_EQ(f4memoAssign(d4field(d, "NOTES"), "new memo"), 0);
        ASSERT_EQ(d4append(d), 0);
        ASSERT_EQ(d4go(d, 2), 0);
        EXPECT_EQ(f4memoAssign(d4field(d, "NOTES"), longer.c_str()), 0);
        ASSERT_EQ(d4close(d), 0);

        const auto f = readFile("T.dbf");
        // The new memo, written first, takes block 4. The longer text of record 2 then takes
        // blocks 5 and 6, and its old block 2 is not used again.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[headerLen + 3 * recLen + memoAt]), 10), "         4");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[headerLen + recLen + memoAt]), 10), "         5");
        const auto written = readFile("T.dbt");
        // Blocks 0 to 6, and the header's next-free block now names the new end, 7, even where it
        // said 9 before.
        EXPECT_EQ(written.size(), 7u * 512);
        EXPECT_EQ(written[0], 7);
        d = d4open(&code_, path("T.dbf").c_str());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4memoCheck(d, nullptr, nullptr), 0);
        const std::string expected[] = {"memo text", longer, "memo text", "new memo"};
        for (long r = 1; r <= 4; ++r) {
            ASSERT_EQ(d4go(d, r), 0);
            EXPECT_EQ(f4memoStr(d4field(d, "NOTES")), expected[r - 1]) << r;
        }
        EXPECT_EQ(d4close(d), 0);
    }

    // The study-creation program's check sets a header's next-free block below the end to the end.
    auto m = dbt_;
    m[0] = 1;
    writeFile("T.dbf", dbf_);
    writeFile("T.dbt", m);
    DATA4* d = d4open(&code_, path("T.dbf").c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4memoResetNext(d), 0);
    unsigned long header = 0, end = 0;
    d4memoBlocks(d, &header, &end);
    EXPECT_EQ(header, 4u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(d4close(d), 0);
    // The kept bytes with this one changed are compared whole, so a change elsewhere would fail.
    m[0] = 4;
    EXPECT_EQ(readFile("T.dbt"), m) << "only the next-free block changed";
}

TEST_F(XbaseTest, FailedWritesLeaveEarlierRecordsIntact) {
    const FIELD4INFO fields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 200, 0, 0}, {nullptr, 0, 0, 0, 0}};
    const TAG4INFO tags[] = {{"ID_TAG", "ID", "", 20, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* d = d4create(&code_, path("W.dbf").c_str(), fields, tags);
    ASSERT_NE(d, nullptr);
    // Returns the result of d4append unchecked, because one call below must fail.
    auto append = [&](long id) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "ID"), id), 0);
        EXPECT_EQ(f4assign(d4field(d, "NAME"), ("record " + std::to_string(id)).c_str()), 0);
        return d4append(d);
    };
    for (long id = 1; id <= 5; ++id) ASSERT_EQ(append(id), 0);
    // Flushed so that the size taken next counts all five records.
    ASSERT_EQ(d4flush(d), 0);
    const auto size = std::filesystem::file_size(path("W.dbf"));
    {
        // A record is 211 bytes and the file 97 + 5 * 211 + 1 = 1153. The limit of 1253 lets in
        // 101 bytes of record 6, which starts at 1152.
        testsupport::FileSizeLimit limit(size + 100);  // the next record only half fits
        EXPECT_LT(append(6), 0);
    }
    {
        testsupport::FileSizeLimit limit(300);  // not even the packed copy's header and first record fit
        ASSERT_EQ(d4go(d, 2), 0);
        d4delete(d);
        EXPECT_LT(d4pack(d), 0);          // the packed copy cannot be written
    }
    // Neither the half-written record nor the failed pack may change the count; record 2, though
    // marked deleted, is still there.
    EXPECT_EQ(d4recCountDo(d), 5);
    ASSERT_EQ(d4close(d), 0);
    d = d4open(&code_, path("W.dbf").c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4recCountDo(d), 5);
    d4tagSelect(d, d4tag(d, "ID_TAG"));
    // Read through the index after a new open, which shows that its keys still lead to the right
    // records.
    for (long id = 1; id <= 5; ++id) {
        ASSERT_EQ(d4seekDouble(d, double(id)), 0) << id;
        EXPECT_EQ(trimmed(f4str(d4field(d, "NAME"))), "record " + std::to_string(id));
    }
    // The limits ended with their blocks, so the append that failed before can now succeed.
    EXPECT_EQ(append(6), 0);  // and the table takes records again
}

}  // namespace
