// A table whose records are replaced whole: the new records go into a file beside the table, which
// takes its place once complete. Killed at any write, or with any write refused (once, or from then
// on as on a full disk), the table holds its old records or the new ones, opens with its tags, and
// answers as it holds them; its unique tag refuses a list that holds a key twice.
#include "XbaseFixture.h"
#include "killed_at_write.h"
#include "refused_writes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const FIELD4INFO kFields[] = {{"PROB_PROF", 'F', 10, 5, 0}, {nullptr, 0, 0, 0, 0}};
const TAG4INFO kTags[] = {{"T_STD_EXC", "PROB_PROF", ".NOT. DELETED()", 20, 0}, {nullptr, nullptr, nullptr, 0, 0}};

const std::vector<double> kOld = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
const std::vector<double> kNew = {0.9, 0.5, 0.25, 0.1, 0.05, 0.02, 0.01, 0.005, 0.001};

// The records of the values as the table stores them.
std::vector<char> recordsOf(DATA4* d, const std::vector<double>& values) {
    std::vector<char> records;
    for (double v : values) {
        EXPECT_EQ(d4appendStart(d, 0), 0);
        EXPECT_EQ(d4blank(d), 0);
        EXPECT_EQ(f4assignDouble(d4fieldJ(d, 1), v), 0);
        records.insert(records.end(), d4record(d), d4record(d) + d4recWidth(d));
    }
    return records;
}

int replace(DATA4* d, const std::vector<double>& values) {
    const std::vector<char> records = recordsOf(d, values);
    return d4replaceRecords(d, records.data(), (unsigned long)values.size());
}

// Every record in record order, deleted ones included.
std::vector<double> valuesOf(DATA4* d) {
    std::vector<double> values;
    d4tagSelect(d, nullptr);
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) values.push_back(f4double(d4fieldJ(d, 1)));
    return values;
}

class ReplaceRecordsTest : public XbaseTest {
protected:
    std::string table() const { return path("WspProbV.dbf"); }

    void build() {
        DATA4* d = d4create(&code_, table().c_str(), kFields, kTags);
        ASSERT_NE(d, nullptr);
        for (double v : kOld) {
            ASSERT_EQ(d4appendStart(d, 0), 0);
            ASSERT_EQ(f4assignDouble(d4fieldJ(d, 1), v), 0);
            ASSERT_EQ(d4append(d), 0);
        }
        ASSERT_EQ(d4close(d), 0);
    }

    // The table as a later run opens it: its values, and whether its tag finds each of them and
    // its index file agrees with them once written again.
    std::vector<double> reopened() {
        DATA4* d = d4open(&code_, table().c_str());
        EXPECT_NE(d, nullptr);
        if (!d) return {};
        const std::vector<double> values = valuesOf(d);
        d4tagSelect(d, d4tag(d, "T_STD_EXC"));
        for (double v : values) EXPECT_EQ(d4seekDouble(d, v), 0) << v;
        EXPECT_EQ(d4close(d), 0);
        return values;
    }
};

TEST_F(ReplaceRecordsTest, RefusedAtAnyWriteTheTableHoldsItsOldRecordsOrTheNewAsItsAnswerSays) {
    build();
    DATA4* counted = d4open(&code_, table().c_str());
    ASSERT_NE(counted, nullptr);
    const std::vector<char> records = recordsOf(counted, kNew);
    const int writes = testsupport::writesMadeBy(
        [&] { EXPECT_EQ(d4replaceRecords(counted, records.data(), (unsigned long)kNew.size()), 0); });
    ASSERT_EQ(d4close(counted), 0);
    ASSERT_GT(writes, 1);
    // A write refused once, and refused from then on: the answer tells which list the table holds.
    for (const bool fromThenOn : {false, true}) {
        SCOPED_TRACE(fromThenOn ? "every write refused from the n-th on" : "the n-th write refused");
        std::vector<std::vector<double>> seen;
        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE("write " + std::to_string(n));
            build();
            DATA4* d = d4open(&code_, table().c_str());
            ASSERT_NE(d, nullptr);
            int rc = 0;
            testsupport::withWriteRefused(n, fromThenOn, [&] {
                rc = d4replaceRecords(d, records.data(), (unsigned long)kNew.size());
                // The open table answers as it holds the records.
                EXPECT_EQ(valuesOf(d), rc == e4indexWrite ? kNew : kOld) << rc;
            });
            EXPECT_NE(rc, 0);
            static_cast<void>(d4close(d));
            const std::vector<double> left = reopened();
            EXPECT_EQ(left, rc == e4indexWrite ? kNew : kOld) << rc;
            EXPECT_FALSE(std::filesystem::exists(table() + ".tmp"));
            if (seen.empty() || seen.back() != left) seen.push_back(left);
        }
        // The index file is written after the records are in place.
        EXPECT_EQ(seen, (std::vector<std::vector<double>>{kOld, kNew}));
    }
}

TEST_F(ReplaceRecordsTest, AProcessKilledAtAnyWriteLeavesTheOldRecordsOrTheNew) {
    std::vector<std::vector<double>> seen;
    const int writes = testsupport::forEachKillPoint(
        [&] { build(); },
        [&] {
            DATA4* d = d4open(&code_, table().c_str());
            if (!d || replace(d, kNew) != 0) return false;
            return d4close(d) == 0;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            const std::vector<double> left = reopened();
            EXPECT_TRUE(left == kOld || left == kNew) << ::testing::PrintToString(left);
            if (seen.empty() || seen.back() != left) seen.push_back(left);
        });
    EXPECT_GT(writes, 1);
    EXPECT_EQ(seen, (std::vector<std::vector<double>>{kOld, kNew}));
}

TEST_F(ReplaceRecordsTest, PreparedRecordsChangeNothingUntilCommittedAndDroppedLeaveNoFileBehind) {
    build();
    DATA4* d = d4open(&code_, table().c_str());
    ASSERT_NE(d, nullptr);
    const std::vector<unsigned char> before = readFile("WspProbV.dbf");
    const std::vector<char> records = recordsOf(d, kNew);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        // The engine's count of its changes to files: the file beside the table changes none.
        const unsigned long long changesBefore = file4changesMade();
        REPLACE4* prepared = nullptr;
        ASSERT_EQ(d4replacePrepare(d, records.data(), (unsigned long)kNew.size(), &prepared), 0);
        ASSERT_NE(prepared, nullptr);
        EXPECT_TRUE(std::filesystem::exists(table() + ".tmp"));
        EXPECT_EQ(readFile("WspProbV.dbf"), before);
        EXPECT_EQ(file4changesMade(), changesBefore);
        // A reader that keeps what it read by the table's change stamp.
        const std::vector<double> kept = valuesOf(d);
        const unsigned long long keptUnder = d4changeStamp(d);
        EXPECT_EQ(kept, kOld);
        if (commit)
            EXPECT_EQ(d4replaceCommit(prepared), 0);
        else
            d4replaceDrop(prepared);
        EXPECT_FALSE(std::filesystem::exists(table() + ".tmp"));
        EXPECT_EQ(valuesOf(d), commit ? kNew : kOld);
        // Committed: the rename, and the index brought to the records.
        if (commit) {
            EXPECT_GT(file4changesMade(), changesBefore);
        } else {
            EXPECT_EQ(file4changesMade(), changesBefore);
        }
        if (commit) {
            EXPECT_NE(d4changeStamp(d), keptUnder) << "the old records kept under the new records' stamp";
        }
    }
    REPLACE4* refused = nullptr;
    EXPECT_EQ(d4replacePrepare(d, recordsOf(d, {0.5, 0.5}).data(), 2, &refused), r4unique);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(d4close(d), 0);
    EXPECT_EQ(reopened(), kNew);
}

// Something of the new file's name that the engine did not make (here a folder) refuses the
// replacement and a pack with their own code, before anything is written; it is left as found.
TEST_F(ReplaceRecordsTest, WhatStandsWhereTheNewFileIsMadeRefusesTheWriteAndIsLeftAsFound) {
    build();
    const std::string inTheWay = table() + ".tmp";
    std::filesystem::create_directory(inTheWay);
    DATA4* d = d4open(&code_, table().c_str());
    ASSERT_NE(d, nullptr);
    const std::vector<unsigned char> before = readFile("WspProbV.dbf");
    errno = 0;
    EXPECT_EQ(replace(d, kNew), e4replacement);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(readFile("WspProbV.dbf"), before);
    ASSERT_EQ(d4go(d, 1), 0);
    d4delete(d);
    errno = 0;
    EXPECT_EQ(d4pack(d), e4replacement);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(valuesOf(d), kOld) << "the deleted record is still there";
    EXPECT_TRUE(std::filesystem::is_directory(inTheWay));
    std::filesystem::remove(inTheWay);
    EXPECT_EQ(replace(d, kNew), 0);
    EXPECT_EQ(d4close(d), 0);
    EXPECT_EQ(reopened(), kNew);
}

// What stands under the name of the table's or the index file's new copy. A link, a folder or
// another owner's file is not the engine's: it is left as found (nothing written through the link,
// the other owner's file neither emptied nor removed); at the table's copy the replacement is
// refused with the table as it was, at the index file's the records are stored and the index is
// built at the next open. A regular file of this user (what a killed run left) is replaced and the
// store goes through; so is a hard link of this user's, whose shared file keeps its bytes.
TEST_F(ReplaceRecordsTest, OnlyALeftoverOfItsOwnIsReplacedWhereTheNewCopyIsMade) {
    namespace fs = std::filesystem;
    enum class Standing { Link, Folder, OtherOwner, OwnLeftover, HardLink };
    const struct {
        const char* what;
        Standing standing;
        bool ours;  // taken away and made new
        int err;    // the system's reason when not
    } kinds[] = {
        {"a symbolic link to a file elsewhere", Standing::Link, false, EEXIST},
        {"a folder", Standing::Folder, false, EISDIR},
        {"another owner's writable file", Standing::OtherOwner, false, EEXIST},
        {"a killed run's leftover", Standing::OwnLeftover, true, 0},
        {"a hard link to a file elsewhere", Standing::HardLink, true, 0},
    };
    const std::vector<unsigned char> outsideBytes = {'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 'b', 'l', 'e'};
    const uid_t otherOwner = 65534;
    bool skipped = false;
    for (const bool index : {false, true}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(index ? "the index file's copy: " : "the table's copy: ") + k.what);
            if (k.standing == Standing::OtherOwner && ::geteuid() != 0) {
                skipped = true;  // only root can give a file away
                continue;
            }
            for (const char* name : {"WspProbV.dbf", "WspProbV.mdx", "outside.bin"}) fs::remove(path(name));
            build();
            ASSERT_TRUE(fs::exists(path("WspProbV.mdx")));
            const std::string copy = path(index ? "WspProbV.mdx.tmp" : "WspProbV.dbf.tmp");
            const std::string outside = path("outside.bin");
            writeFile("outside.bin", outsideBytes);
            switch (k.standing) {
            case Standing::Link: fs::create_symlink(outside, copy); break;
            case Standing::Folder:
                fs::create_directory(copy);
                writeFile(fs::path(copy).filename().string() + "/kept.txt", outsideBytes);
                break;
            case Standing::OtherOwner:
                writeFile(fs::path(copy).filename().string(), outsideBytes);
                ASSERT_EQ(::chown(copy.c_str(), otherOwner, otherOwner), 0);
                fs::permissions(copy, fs::perms::all);
                break;
            case Standing::OwnLeftover: writeFile(fs::path(copy).filename().string(), {'h', 'a', 'l', 'f'}); break;
            case Standing::HardLink: fs::create_hard_link(outside, copy); break;
            }

            DATA4* d = d4open(&code_, table().c_str());
            ASSERT_NE(d, nullptr);
            errno = 0;
            const int rc = replace(d, kNew);
            const int err = errno;
            const int refused = index ? e4indexWrite : e4replacement;
            // The close tries the index file again, and meets the same.
            EXPECT_EQ(d4close(d), index && !k.ours ? e4indexWrite : 0);
            EXPECT_EQ(rc, k.ours ? 0 : refused);
            if (!k.ours) {
                EXPECT_EQ(err, k.err);
            }
            EXPECT_EQ(reopened(), k.ours || index ? kNew : kOld);

            EXPECT_EQ(readFile("outside.bin"), outsideBytes);
            switch (k.standing) {
            case Standing::Link:
                EXPECT_TRUE(fs::is_symlink(copy));
                EXPECT_EQ(fs::read_symlink(copy), outside);
                break;
            case Standing::Folder:
                EXPECT_TRUE(fs::is_directory(copy));
                EXPECT_EQ(readFile(fs::path(copy).filename().string() + "/kept.txt"), outsideBytes);
                break;
            case Standing::OtherOwner: {
                EXPECT_EQ(readFile(fs::path(copy).filename().string()), outsideBytes);
                struct stat st {};
                ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
                EXPECT_EQ(st.st_uid, otherOwner);
                break;
            }
            case Standing::OwnLeftover:
            case Standing::HardLink:
                EXPECT_FALSE(fs::exists(fs::symlink_status(copy)));
                EXPECT_EQ(fs::hard_link_count(outside), 1u);
                break;
            }
            fs::remove_all(copy);
        }
    }
    if (skipped) GTEST_SKIP() << "another owner's file needs root to be made";
}

TEST_F(ReplaceRecordsTest, TheReplacedTableKeepsItsIndexAndItsUniqueTagRefusesAKeyTwice) {
    build();
    DATA4* d = d4open(&code_, table().c_str());
    ASSERT_NE(d, nullptr);
    // Two values the field's five decimals cannot tell apart: nothing is written.
    const std::vector<unsigned char> before = readFile("WspProbV.dbf");
    EXPECT_EQ(replace(d, {0.5, 0.000004, 0.000001}), r4unique);
    EXPECT_EQ(readFile("WspProbV.dbf"), before);
    EXPECT_EQ(valuesOf(d), kOld);

    ASSERT_EQ(replace(d, kNew), 0);
    EXPECT_EQ(d4check(d), 0) << "the index file holds the keys of the new records";
    ASSERT_EQ(d4appendStart(d, 0), 0);
    ASSERT_EQ(f4assignDouble(d4fieldJ(d, 1), 0.25), 0);
    EXPECT_EQ(d4append(d), r4unique);
    ASSERT_EQ(d4appendStart(d, 0), 0);
    ASSERT_EQ(f4assignDouble(d4fieldJ(d, 1), 0.3), 0);
    EXPECT_EQ(d4append(d), 0);
    ASSERT_EQ(replace(d, {}), 0);
    EXPECT_EQ(d4recCountDo(d), 0);
    EXPECT_EQ(d4close(d), 0);
    EXPECT_EQ(reopened(), std::vector<double>{});

    // A table with memo fields is not replaced this way.
    const FIELD4INFO memoFields[] = {{"ID", 'N', 4, 0, 0}, {"NOTES", 'M', 10, 0, 0}, {nullptr, 0, 0, 0, 0}};
    DATA4* memo = d4create(&code_, path("Notes.dbf").c_str(), memoFields, nullptr);
    ASSERT_NE(memo, nullptr);
    const std::vector<char> record(d4recWidth(memo), ' ');
    EXPECT_EQ(d4replaceRecords(memo, record.data(), 1), e4parm);
    EXPECT_EQ(d4recCountDo(memo), 0);
    EXPECT_EQ(d4close(memo), 0);
}

}  // namespace
