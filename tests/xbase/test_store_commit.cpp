// Every store commits with one write: a process killed at any write of a store, or a store whose
// write the disk refuses, leaves each record as it was before the store or as the store made it,
// reading its own memos, never a mix; a changed memo goes into blocks no record points at, and
// the blocks a store freed take later memos.
#include "XbaseFixture.h"
#include "killed_at_write.h"
#include "refused_writes.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const FIELD4INFO kFields[] = {{"ID", 'N', 10, 0, 0}, {"VERSION", 'N', 4, 0, 0}, {"MARK", 'N', 1, 0, 0},
                              {"S", 'M', 10, 0, 0},  {"T", 'M', 10, 0, 0},       {"U", 'M', 10, 0, 0},
                              {nullptr, 0, 0, 0, 0}};
const TAG4INFO kTags[] = {{"ID_TAG", "ID", ".NOT. DELETED()", 20, 0}, {nullptr, nullptr, nullptr, 0, 0}};
const char* const kMemoFields[] = {"S", "T", "U"};

// A memo of a record at a version: it names both, and its length (one to four blocks) changes
// with them.
std::string memoText(long id, long version, const char* field) {
    std::string text = "record " + std::to_string(id) + " version " + std::to_string(version) + " memo " + field + ":";
    const size_t length = 40 + size_t((id * 131 + version * 317 + field[0] * 7) % 1700);
    while (text.size() < length) text += char('a' + text.size() % 26);
    return text;
}

// A record as stored: which record, at which version, deleted or not.
struct Stored {
    long id = 0;
    long version = 0;
    bool deleted = false;
    bool operator==(const Stored&) const = default;
};
using Records = std::vector<Stored>;

std::ostream& operator<<(std::ostream& out, const Stored& r) {
    return out << "{" << r.id << " v" << r.version << (r.deleted ? " deleted" : "") << "}";
}

// Sets a record's fields and memos to its version; the record is current or being appended.
bool put(DATA4* d, const Stored& r) {
    bool ok = f4assignLong(d4field(d, "ID"), r.id) == 0 && f4assignLong(d4field(d, "VERSION"), r.version) == 0;
    for (const char* field : kMemoFields) ok = ok && f4memoAssign(d4field(d, field), memoText(r.id, r.version, field).c_str()) == 0;
    return ok;
}

// An operation on the table, and the records before and after it.
struct Operation {
    const char* what;
    Records before;
    std::function<int(DATA4*)> run;
    Records after;
    // Only pack-and-compress makes writes after the one that switches to the new version (the
    // index, then the memos' moves): a refusal among those leaves the new records, each with its
    // own memos, and a failure code.
    bool refusalMayLeaveAfter = false;
};

class StoreCommitTest : public XbaseTest {
protected:
    std::string table() const { return path("T.dbf"); }

    // The table with the given records (in this order), closed; each memo written once, those of
    // the records at version 2 written again, so that the memo file holds freed blocks.
    void build(const Records& records) {
        DATA4* d = d4create(&code_, table().c_str(), kFields, kTags);
        ASSERT_NE(d, nullptr);
        for (const Stored& r : records) {
            ASSERT_EQ(d4appendStart(d, 0), 0);
            ASSERT_TRUE(put(d, {r.id, 1}));
            ASSERT_EQ(d4append(d), 0);
        }
        for (long rec = 1; rec <= long(records.size()); ++rec) {
            const Stored& r = records[size_t(rec - 1)];
            ASSERT_EQ(d4go(d, rec), 0);
            if (r.version != 1) {
                ASSERT_TRUE(put(d, r));
            }
            if (r.deleted) d4delete(d);
        }
        ASSERT_EQ(d4close(d), 0);
    }

    // The records as the table's files hold them; a record whose memos are not all its own, or
    // a memo file the checks find damaged, fails the test.
    Records read() {
        Records out;
        DATA4* d = d4open(&code_, table().c_str());
        if (!d) {
            ADD_FAILURE() << "the table does not open: " << code_.errorCode;
            return out;
        }
        for (long rec = 1; rec <= d4recCountDo(d); ++rec) {
            EXPECT_EQ(d4go(d, rec), 0);
            const Stored r{f4long(d4field(d, "ID")), f4long(d4field(d, "VERSION")), d4deleted(d) == 1};
            for (const char* field : kMemoFields) {
                FIELD4* f = d4field(d, field);
                const char* p = f4memoPtr(f);
                const std::string memo = p ? std::string(p, f4memoLen(f)) : "<unreadable>";
                EXPECT_TRUE(memo == memoText(r.id, r.version, field))
                    << "record " << rec << " " << r << " memo " << field << " reads \"" << memo.substr(0, 32) << "...\"";
            }
            out.push_back(r);
        }
        EXPECT_EQ(d4memoCheck(d, nullptr, nullptr), 0);
        EXPECT_EQ(d4memoOverlap(d, nullptr, nullptr, nullptr, nullptr), 0);
        // Nothing for the study-creation program's check to set right either.
        unsigned long next = 0, end = 0;
        d4memoBlocks(d, &next, &end);
        EXPECT_GE(next, end) << "the header's next-free block";
        EXPECT_EQ(d4close(d), 0);
        return out;
    }

    // Opens the table in the context, runs the operation and closes the table: the operation's
    // code, else the close's.
    int runOn(const Operation& op, CODE4& code) {
        DATA4* d = d4open(&code, table().c_str());
        if (!d) return code.errorCode ? code.errorCode : e4open;
        const int rc = op.run(d);
        const int closed = d4close(d);
        return rc ? rc : closed;
    }

    // The records read are those before the operation or those after it; once after, they stay
    // after at every later write.
    void expectBeforeOrAfter(const Operation& op, const Records& read, bool& sawAfter) {
        if (read == op.after) {
            sawAfter = true;
        } else {
            EXPECT_EQ(read, op.before);
            EXPECT_FALSE(sawAfter) << "the old version again after the new one";
        }
    }

    static Records numbered(long count, const std::function<Stored(long id)>& make) {
        Records r;
        for (long id = 1; id <= count; ++id) r.push_back(make(id));
        return r;
    }

    // The operations the walks run: a record whose three memos change, an appended record with
    // memos, and a pack of deleted records with the memo compression that follows it.
    std::vector<Operation> operations() const {
        const Records six = numbered(6, [](long id) { return Stored{id, id == 2 ? 2 : 1}; });
        Records changed = six;
        changed[3].version = 3;
        Records appended = six;
        appended.push_back({7, 1});
        // Every third record deleted; records 2 and 5 stored twice.
        const Records twelve = numbered(12, [](long id) { return Stored{id, id == 2 || id == 5 ? 2 : 1, id % 3 == 0}; });
        Records packed;
        for (const Stored& r : twelve)
            if (!r.deleted) packed.push_back(r);
        return {
            {"a record whose three memos change", six,
             [](DATA4* d) -> int {
                 if (d4go(d, 4) != 0 || !put(d, {4, 3})) return e4fail;
                 return d4flush(d);
             },
             changed},
            {"an appended record with three memos", six,
             [](DATA4* d) -> int {
                 if (d4appendStart(d, 0) != 0 || !put(d, {7, 1})) return e4fail;
                 return d4append(d);
             },
             appended},
            {"a pack of every third record and the memo compression", twelve,
             [](DATA4* d) {
                 if (int rc = d4pack(d)) return rc;
                 return d4memoCompress(d);
             },
             packed, true},
        };
    }
};

TEST_F(StoreCommitTest, AProcessKilledAtAnyWriteLeavesEveryRecordAsBeforeOrAfterWithItsOwnMemos) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.what);
        bool sawAfter = false;
        const int writes = testsupport::forEachKillPoint(
            [&] { build(op.before); },
            [&] {
                CODE4 code;
                if (code4initLow(&code, nullptr, 6200) != 0) return false;
                const int rc = runOn(op, code);
                return code4initUndo(&code) == 0 && rc == 0;
            },
            [&](int n) {
                SCOPED_TRACE("killed at write " + std::to_string(n));
                expectBeforeOrAfter(op, read(), sawAfter);
            });
        EXPECT_GT(writes, 0);
        EXPECT_EQ(read(), op.after) << "the operation run to its end";
        if (HasFailure()) return;
    }
}

TEST_F(StoreCommitTest, ARefusedWriteLeavesEveryRecordAsBeforeAndAFailureCode) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.what);
        bool sawAfter = false;
        // The refusals reach the operation alone, not the close after it.
        DATA4* d = nullptr;
        // The table's files as built, and the engine's count of its changes to files before and
        // after the operation: the same whenever the files are as they were.
        const char* const files[] = {"T.dbf", "T.dbt", "T.mdx"};
        std::vector<std::vector<unsigned char>> built;
        unsigned long long changesBefore = 0;
        unsigned long long changesAfter = 0;
        const auto filesAsBuilt = [&] {
            for (size_t i = 0; i < built.size(); ++i)
                if (readFile(files[i]) != built[i]) return false;
            return true;
        };
        const int writes = testsupport::forEachRefusedWrite(
            [&] {
                build(op.before);
                built.clear();
                for (const char* file : files) built.push_back(readFile(file));
                d = d4open(&code_, table().c_str());
                ASSERT_NE(d, nullptr);
            },
            [&] {
                changesBefore = file4changesMade();
                const int rc = op.run(d);
                changesAfter = file4changesMade();
                return rc;
            },
            [&](int n, int rc) {
                SCOPED_TRACE("write " + std::to_string(n) + " refused");
                EXPECT_EQ(d4close(d), 0);
                if (filesAsBuilt()) {
                    EXPECT_EQ(changesAfter, changesBefore);
                }
                const Records records = read();
                if (n == 0) {
                    EXPECT_EQ(rc, 0);
                    EXPECT_EQ(records, op.after);
                    return;
                }
                EXPECT_EQ(rc, e4write);
                if (op.refusalMayLeaveAfter) {
                    expectBeforeOrAfter(op, records, sawAfter);
                } else {
                    EXPECT_EQ(records, op.before);
                }
            });
        EXPECT_GT(writes, 0);
        if (HasFailure()) return;
    }
}

TEST_F(StoreCommitTest, AKillDuringTheCompressionOfALargeTableLeavesEveryRecordItsOwnMemos) {
    // 3,000 records, every third deleted and packed: the compression moves nearly every memo.
    // Killed at a spread of its writes, from the first to the last.
    const Records all = numbered(3000, [](long id) { return Stored{id, 1, id % 3 == 0}; });
    Records packed;
    for (const Stored& r : all)
        if (!r.deleted) packed.push_back(r);
    const Operation pack{"pack", all, [](DATA4* d) { return d4pack(d); }, packed};
    const Operation compress{"compress", packed, [](DATA4* d) { return d4memoCompress(d); }, packed};
    build(all);
    ASSERT_EQ(runOn(pack, code_), 0);
    const char* const files[] = {"T.dbf", "T.dbt", "T.mdx"};
    std::vector<std::vector<unsigned char>> packedFiles;
    for (const char* file : files) packedFiles.push_back(readFile(file));
    const auto prepare = [&] {
        for (size_t i = 0; i < packedFiles.size(); ++i) writeFile(files[i], packedFiles[i]);
    };
    const auto size = std::filesystem::file_size(path("T.dbt"));
    const int writes = testsupport::writesMadeBy([&] { EXPECT_EQ(runOn(compress, code_), 0); });
    EXPECT_LT(std::filesystem::file_size(path("T.dbt")), size);
    ASSERT_GT(writes, 20);
    for (int n = 1; n <= writes; n += writes / 17) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        prepare();
        const auto end = testsupport::runKilledAtWrite(n, [&] {
            CODE4 code;
            if (code4initLow(&code, nullptr, 6200) != 0) return false;
            const int rc = runOn(compress, code);
            return code4initUndo(&code) == 0 && rc == 0;
        });
        EXPECT_EQ(end, testsupport::ChildEnd::Killed);
        EXPECT_EQ(read(), packed);
        if (HasFailure()) return;
    }
}

TEST_F(StoreCommitTest, AStoreWritesOnlyTheMemosThatChanged) {
    const Records records = numbered(4, [](long id) { return Stored{id, 1}; });
    build(records);
    DATA4* d = d4open(&code_, table().c_str());
    ASSERT_NE(d, nullptr);
    const auto dbt = readFile("T.dbt");
    // A mark on a record whose memos are stored again as they are: the record's write alone.
    EXPECT_EQ(testsupport::writesMadeBy([&] {
                  ASSERT_EQ(d4go(d, 2), 0);
                  ASSERT_TRUE(put(d, records[1]));
                  ASSERT_EQ(f4assignLong(d4field(d, "MARK"), 1), 0);
                  ASSERT_EQ(d4flush(d), 0);
              }),
              1);
    EXPECT_EQ(readFile("T.dbt"), dbt);
    // One memo of three changed: that memo, past the end of the file (and the header's next-free
    // block with it), then the record.
    EXPECT_EQ(testsupport::writesMadeBy([&] {
                  ASSERT_EQ(d4go(d, 3), 0);
                  ASSERT_EQ(f4memoAssign(d4field(d, "T"), "a new memo"), 0);
                  ASSERT_EQ(d4flush(d), 0);
              }),
              3);
    ASSERT_EQ(d4go(d, 3), 0);
    EXPECT_STREQ(f4memoStr(d4field(d, "T")), "a new memo");
    EXPECT_STREQ(f4memoStr(d4field(d, "S")), memoText(3, 1, "S").c_str());
    EXPECT_EQ(d4close(d), 0);
}

TEST_F(StoreCommitTest, ChangingTheSameRecordsAgainAndAgainReusesTheBlocksTheirOldMemosFreed) {
    // 20 records, each round storing every record at a new version, whose memos have other lengths.
    const long kRecords = 20;
    build(numbered(kRecords, [](long id) { return Stored{id, 1}; }));
    DATA4* d = d4open(&code_, table().c_str());
    ASSERT_NE(d, nullptr);
    const auto round = [&](long version) {
        for (long id = 1; id <= kRecords; ++id) {
            ASSERT_EQ(d4go(d, id), 0);
            ASSERT_TRUE(put(d, {id, version}));
        }
        ASSERT_EQ(d4flush(d), 0);
    };
    round(2);
    const auto oneRound = std::filesystem::file_size(path("T.dbt"));
    for (long version = 3; version <= 51; ++version) round(version);
    EXPECT_LE(std::filesystem::file_size(path("T.dbt")), 2 * oneRound);
    EXPECT_EQ(d4close(d), 0);
    EXPECT_EQ(read(), numbered(kRecords, [](long id) { return Stored{id, 51}; }));
}

TEST_F(StoreCommitTest, AWriteThatCannotBePutBackGivesItsOwnCode) {
    // A store's failed write is put back: the record's stored bytes, an append's end of the table
    // file (its end-of-file mark where it was, the file cut after it), and the store gives the
    // write's code. When the disk takes no write from there on, the put-back fails too and the
    // table may be damaged where the failed write moved bytes (a record write torn part way, an
    // append's count after its record); a write refused before it moved a byte (a rewrite's or an
    // append's record write) left the table as it was, and the store gives the write's code.
    // Either way the table reads as before and then takes the store. A write put back counts as
    // no change the engine made.
    enum Store { Rewrite, Append };
    enum Write { RecordWrite, CountWrite };
    struct Case {
        const char* what;
        Store store;
        Write refused;
        bool everyWriteAfter;  // the disk takes no write from the refused one on
        int code;
        bool torn = false;     // the refused write moves half of its bytes
    };
    const Case cases[] = {
        {"a rewrite's record write refused", Rewrite, RecordWrite, false, e4write},
        {"a rewrite's record write and every one after it refused", Rewrite, RecordWrite, true, e4write},
        {"a rewrite's record write torn", Rewrite, RecordWrite, false, e4write, true},
        {"a rewrite's record write torn and every one after it refused", Rewrite, RecordWrite, true, e4restore, true},
        {"an append's record write refused", Append, RecordWrite, false, e4write},
        {"an append's record write and every one after it refused", Append, RecordWrite, true, e4write},
        {"an append's count refused", Append, CountWrite, false, e4write},
        {"an append's count and every write after it refused", Append, CountWrite, true, e4restore},
    };
    const Records records = numbered(3, [](long id) { return Stored{id, 1}; });
    const Stored added{4, 1}, next{5, 1};
    const auto store = [&](DATA4* d, Store what) -> int {
        if (what == Rewrite) {
            if (d4go(d, 2) != 0 || f4assignLong(d4field(d, "MARK"), 1) != 0) return e4fail;
            return d4flush(d);
        }
        if (d4appendStart(d, 0) != 0 || !put(d, added)) return e4fail;
        return d4append(d);
    };
    // An append writes its three memos, then its record, then the count: the last two writes.
    build(records);
    int appendWrites = 0;
    {
        DATA4* d = d4open(&code_, table().c_str());
        ASSERT_NE(d, nullptr);
        appendWrites = testsupport::writesMadeBy([&] { EXPECT_EQ(store(d, Append), 0); });
        EXPECT_EQ(d4close(d), 0);
    }
    ASSERT_GE(appendWrites, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(records);
        const auto tableFile = readFile("T.dbf");
        DATA4* d = d4open(&code_, table().c_str());
        ASSERT_NE(d, nullptr);
        const int write = c.store == Rewrite ? 1 : c.refused == RecordWrite ? appendWrites - 1 : appendWrites;
        const unsigned long long changesBefore = file4changesMade();
        int rc = 0;
        if (c.torn) {
            const testsupport::TornEngineWrite torn(write, c.everyWriteAfter);
            rc = store(d, c.store);
        } else if (c.everyWriteAfter) {
            const testsupport::EngineWritesRefusedFrom refused(write);
            rc = store(d, c.store);
        } else {
            const testsupport::RefusedEngineWrite refused(write);
            rc = store(d, c.store);
            EXPECT_TRUE(refused.reached());
        }
        EXPECT_EQ(rc, c.code);
        // What was put back counts as no change; an append's memos, written before its record
        // into blocks no record points at, stay.
        if (c.code == e4write) {
            EXPECT_EQ(file4changesMade() - changesBefore, c.store == Rewrite ? 0u : unsigned(appendWrites - 2));
        } else {
            EXPECT_GT(file4changesMade(), changesBefore + (c.store == Rewrite ? 0 : appendWrites - 2));
        }
        if (c.store == Rewrite) {
            EXPECT_EQ(f4long(d4field(d, "MARK")), 0) << "the record buffer holds the stored record";
        } else if (c.code != e4restore) {
            EXPECT_EQ(readFile("T.dbf"), tableFile) << "the table file ends as it did";
        }
        EXPECT_EQ(d4recCountDo(d), 3);
        // The buffer of a failed append is appended again, its memos written anew where no later
        // memo goes.
        if (c.store == Append) {
            EXPECT_EQ(d4append(d), 0);
            EXPECT_EQ(d4appendStart(d, 0), 0);
            EXPECT_TRUE(put(d, next));
            EXPECT_EQ(d4append(d), 0);
        }
        EXPECT_EQ(d4close(d), 0);
        Records after = records;
        if (c.store == Append) after.insert(after.end(), {added, next});
        EXPECT_EQ(read(), after);
    }
}

TEST_F(StoreCommitTest, StoresAfterAPackAndAMemoCompressionOfTheOpenTableWriteOverNoMemo) {
    // The compression moves the memos down into the blocks that the deleted records' memos and
    // the earlier versions freed: a store after it, in the table still open, must know that
    // those blocks are taken now.
    const Records twelve = numbered(12, [](long id) { return Stored{id, id == 2 || id == 5 ? 2 : 1, id % 3 == 0}; });
    build(twelve);
    Records after;
    for (const Stored& r : twelve)
        if (!r.deleted) after.push_back(r);
    DATA4* d = d4open(&code_, table().c_str());
    ASSERT_NE(d, nullptr);
    // A store first, so that the table knows where its memos lie.
    after[0].version = 3;
    ASSERT_EQ(d4go(d, 1), 0);
    ASSERT_TRUE(put(d, after[0]));
    ASSERT_EQ(d4flush(d), 0);
    ASSERT_EQ(d4pack(d), 0);
    ASSERT_EQ(d4memoCompress(d), 0);
    for (const long rec : {1L, 4L}) {
        after[size_t(rec - 1)].version += 2;
        ASSERT_EQ(d4go(d, rec), 0);
        ASSERT_TRUE(put(d, after[size_t(rec - 1)]));
        ASSERT_EQ(d4flush(d), 0);
    }
    EXPECT_EQ(d4close(d), 0);
    EXPECT_EQ(read(), after);
}

}  // namespace
