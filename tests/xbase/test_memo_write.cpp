// A write that the disk refuses, at whatever step, leaves the records, every memo read through
// them and the tags as they were; the table then takes the same write.
#include "XbaseFixture.h"
#include "refused_writes.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

namespace {

struct Row {
    long id = 0;
    std::string name, a, b;  // the memos; "<unreadable>" for one that cannot be read
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.id << ", " << r.name << ", " << r.a.size() << " bytes " << r.a.substr(0, 12) << ", "
               << r.b.size() << " bytes " << r.b.substr(0, 12) << "}";
}

using Rows = std::vector<Row>;

// Records 1 to 3 with two memos each, one block apiece: blocks 1 to 6, the memo file ending there.
class MemoWriteTest : public XbaseTest {
protected:
    void SetUp() override {
        XbaseTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(create());
    }
    // The table anew, open as d_.
    void create() {
        if (d_) {
            ASSERT_EQ(d4close(std::exchange(d_, nullptr)), 0);
        }
        const FIELD4INFO fields[] = {{"ID", 'N', 10, 0, 0}, {"NAME", 'C', 10, 0, 0}, {"A", 'M', 10, 0, 0},
                                     {"B", 'M', 10, 0, 0},  {nullptr, 0, 0, 0, 0}};
        const TAG4INFO tags[] = {{"ID_TAG", "ID", "", 20, 0}, {"NAME_TAG", "NAME", "", 0, 0},
                                 {nullptr, nullptr, nullptr, 0, 0}};
        d_ = d4create(&code_, path("T.dbf").c_str(), fields, tags);
        ASSERT_NE(d_, nullptr);
        for (const Row& r : kStored) {
            ASSERT_EQ(d4appendStart(d_, 0), 0);
            put(r);
            ASSERT_EQ(d4append(d_), 0);
        }
        ASSERT_EQ(d4flush(d_), 0);
    }
    void TearDown() override {
        if (d_) {
            EXPECT_EQ(d4close(d_), 0);
        }
        XbaseTest::TearDown();
    }

    void put(const Row& r) {
        EXPECT_EQ(f4assignLong(d4field(d_, "ID"), r.id), 0);
        EXPECT_EQ(f4assign(d4field(d_, "NAME"), r.name.c_str()), 0);
        EXPECT_EQ(f4memoAssignN(d4field(d_, "A"), r.a.data(), unsigned(r.a.size())), 0);
        EXPECT_EQ(f4memoAssignN(d4field(d_, "B"), r.b.data(), unsigned(r.b.size())), 0);
    }
    // Every record as read through the table, its memos from the memo file.
    Rows rows() {
        Rows out;
        for (long r = 1; r <= d4recCountDo(d_); ++r) {
            EXPECT_EQ(d4go(d_, r), 0);
            Row row{f4long(d4field(d_, "ID")), trimmed(f4str(d4field(d_, "NAME"))), memo("A"), memo("B")};
            out.push_back(row);
        }
        return out;
    }
    std::string memo(const char* field) {
        FIELD4* f = d4field(d_, field);
        const char* p = f4memoPtr(f);
        return p ? std::string(p, f4memoLen(f)) : "<unreadable>";
    }
    // The records, their memos and both tags' orders are those of want; no memo runs over another.
    void expectTable(const Rows& want) {
        EXPECT_EQ(rows(), want);
        for (const Row& r : want) {
            d4tagSelect(d_, d4tag(d_, "ID_TAG"));
            ASSERT_EQ(d4seekDouble(d_, double(r.id)), 0) << r.id;
            EXPECT_EQ(trimmed(f4str(d4field(d_, "NAME"))), r.name);
            d4tagSelect(d_, d4tag(d_, "NAME_TAG"));
            ASSERT_EQ(d4seek(d_, r.name.c_str()), 0) << r.name;
            EXPECT_EQ(f4long(d4field(d_, "ID")), r.id);
        }
        d4tagSelect(d_, nullptr);
        EXPECT_EQ(d4memoCheck(d_, nullptr, nullptr), 0);
        EXPECT_EQ(d4memoOverlap(d_, nullptr, nullptr, nullptr, nullptr), 0);
    }
    void reopen() {
        ASSERT_EQ(d4close(d_), 0);
        d_ = d4open(&code_, path("T.dbf").c_str());
        ASSERT_NE(d_, nullptr);
    }
    std::uintmax_t memoFileSize() const { return std::filesystem::file_size(path("T.dbt")); }

    // Refuses the first write of step, then the second, and so on, until step goes through
    // without reaching the refused one: after each refusal the table reads as before, and with
    // sameTableFile its file holds the bytes it held. The number of refusals.
    int refuseEachWriteOf(const std::function<int()>& step, const Rows& before, bool sameTableFile = true) {
        const auto dbf = readFile("T.dbf");
        const int refused = testsupport::forEachRefusedWrite(
            [] {}, step,
            [&](int n, int rc) {
                if (n == 0) {
                    EXPECT_EQ(rc, 0) << "the step went through";
                    return;
                }
                SCOPED_TRACE("write " + std::to_string(n) + " refused");
                EXPECT_EQ(rc, e4write);
                expectTable(before);
                if (sameTableFile) {
                    EXPECT_EQ(readFile("T.dbf"), dbf);
                }
            },
            64);
        if (refused < 0) ADD_FAILURE() << "the step never went through";
        return refused;
    }

    static inline const Rows kStored = {{1, "one", "a1", "b1"}, {2, "two", "a2", "b2"}, {3, "three", "a3", "b3"}};
    DATA4* d_ = nullptr;
};

TEST_F(MemoWriteTest, ARefusedWriteOfARecordLeavesItAndEveryMemoAsTheyWere) {
    // Record 2 edited; 900 bytes take two blocks.
    const std::string longer(900, 'x'), other(600, 'y');
    struct Case {
        const char* what;
        Row edited;
        int memosWritten;
    };
    const Case cases[] = {
        {"one memo of one block, the other of two", {2, "TWO", "a2 new", longer}, 2},
        {"the other way round", {2, "TWO", longer, "b2 new"}, 2},
        {"both of one block", {2, "TWO", "a2 new", "b2 new"}, 2},
        {"both stored again as they are", {2, "TWO", "a2", "b2"}, 0},
        {"both of two blocks", {2, "TWO", other, longer}, 2},
        {"one memo emptied, the other changed", {2, "TWO", "", "b2 new"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(create());
        const int refused = refuseEachWriteOf(
            [&] {
                EXPECT_EQ(d4go(d_, 2), 0);
                put(c.edited);
                return d4flush(d_);
            },
            kStored);
        EXPECT_GE(refused, c.memosWritten + 1) << "each changed memo's write and the record's were refused";
        Rows after = kStored;
        after[1] = c.edited;
        expectTable(after);
        // Storing the same record again adds no byte to the memo file.
        const auto size = memoFileSize();
        ASSERT_EQ(d4go(d_, 2), 0);
        put(c.edited);
        ASSERT_EQ(d4flush(d_), 0);
        EXPECT_EQ(memoFileSize(), size);
        reopen();
        expectTable(after);
    }
}

TEST_F(MemoWriteTest, AFullDiskRefusingTheNewMemosLeavesTheRecordAsItWas) {
    // The memo file ends on a whole block of a disk with no room left, and no block inside it is
    // free: the changed memos must go past its end.
    const Row edited{2, "TWO", "a2 new", std::string(900, 'x')};
    ASSERT_EQ(d4go(d_, 2), 0);
    put(edited);
    {
        testsupport::FileSizeLimit full(memoFileSize());
        EXPECT_EQ(d4flush(d_), e4write);
    }
    expectTable(kStored);
    reopen();
    expectTable(kStored);
    ASSERT_EQ(d4go(d_, 2), 0);
    put(edited);
    ASSERT_EQ(d4flush(d_), 0);
    Rows after = kStored;
    after[1] = edited;
    expectTable(after);
}

TEST_F(MemoWriteTest, ARefusedAppendOfARecordWithMemosLeavesTheTableAsItWas) {
    const Row added{4, "four", "a4", std::string(900, 'x')};
    EXPECT_GE(refuseEachWriteOf(
                  [&] {
                      EXPECT_EQ(d4appendStart(d_, 0), 0);
                      put(added);
                      return d4append(d_);
                  },
                  kStored),
              3);
    Rows after = kStored;
    after.push_back(added);
    expectTable(after);
    reopen();
    expectTable(after);
}

TEST_F(MemoWriteTest, ARefusedMemoCompressionLeavesEveryMemoAsItWas) {
    // Record 1's memos move past the end, leaving their blocks unused.
    Rows stored = kStored;
    stored[0] = {1, "one", std::string(700, 'p'), std::string(800, 'q')};
    ASSERT_EQ(d4go(d_, 1), 0);
    put(stored[0]);
    ASSERT_EQ(d4flush(d_), 0);
    const auto size = memoFileSize();
    // The memos' copies and the records' pointers are refused in turn: whichever copy a record
    // then points at, it reads its own memos.
    EXPECT_GE(refuseEachWriteOf([&] { return d4memoCompress(d_); }, stored, false), 3);
    EXPECT_LT(memoFileSize(), size);
    expectTable(stored);
    reopen();
    expectTable(stored);
}

TEST_F(MemoWriteTest, AMemoWhoseLengthEndsTheFileTakesNoBlockPastIt) {
    // Record 3's second memo fills its last block to the end of the file, where other programs
    // write no 0x1F after it: the block past the end is the next memo appended's.
    Rows stored = kStored;
    stored[2].b = std::string(512 - 8, 'f');
    ASSERT_EQ(d4go(d_, 3), 0);
    put(stored[2]);
    ASSERT_EQ(d4close(d_), 0);
    d_ = nullptr;
    auto dbt = readFile("T.dbt");
    ASSERT_EQ(dbt.size(), 9u * 512);
    dbt.resize(8 * 512);
    writeFile("T.dbt", dbt);
    d_ = d4open(&code_, path("T.dbf").c_str());
    ASSERT_NE(d_, nullptr);
    expectTable(stored);
    // Both memos go past the end of the file, where nothing lies: the memo whose length ends the
    // file holds no block past it.
    stored[2] = {3, "three", std::string(900, 'x'), std::string(600, 'y')};
    ASSERT_EQ(d4go(d_, 3), 0);
    put(stored[2]);
    ASSERT_EQ(d4flush(d_), 0);
    expectTable(stored);
    reopen();
    expectTable(stored);
}

}  // namespace
