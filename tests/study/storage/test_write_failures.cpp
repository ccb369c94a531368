// Writes the disk refuses: a table that may only be read (refused when it is opened), a disk that
// takes no more bytes (refused at the write). Each operation answers a non-zero code (or, for an
// id, none handed out), and nothing is reported as stored.

#include "NextIdMgr.h"
#include "dbf_table_check.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

enum class Refusal {
    ReadOnly,  // the table's files may be read, not written
    DiskFull,  // no file may grow beyond the size it has
};

// Runs the step in a child process under the refusal: true when the step answered a failure.
// A read-only table refuses nothing to the superuser, so the child then runs as "nobody".
bool failsUnder(Refusal refusal, const fs::path& folder, const std::function<bool()>& step)
{
    if (refusal == Refusal::ReadOnly) {
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const int status = testsupport::runInChild([&] {
        if (refusal == Refusal::ReadOnly && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
        // A full disk: no file grows beyond the largest there is.
        rlim_t largest = RLIM_INFINITY;
        if (refusal == Refusal::DiskFull) {
            largest = 0;
            for (const auto& entry : fs::directory_iterator(folder))
                largest = std::max(largest, static_cast<rlim_t>(fs::file_size(entry.path())));
        }
        const testsupport::FileSizeLimit limit(largest);
        if (!limit.active()) return 3;
        return step() ? 0 : 1;
    });
    if (status == -1) return false;
    if (refusal == Refusal::ReadOnly)
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(WIFEXITED(status)) << "the step ended by a signal";
    EXPECT_NE(WEXITSTATUS(status), 3) << "the refusal could not be set up";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WriteFailures : public dbftest::TableTest {
protected:
    // The NextId table with its one record written (withRecord) or still empty.
    void makeCounterTable(bool withRecord)
    {
        NextIdMgr ids;
        ids.set(folder.str(), "NextId");
        ASSERT_EQ(ids.create(), 0);
        if (withRecord) {
            ids.setWriteThrough(1);
            ASSERT_EQ(ids.writeRecord(), 0);
        }
        ASSERT_EQ(ids.close(), 0);
    }
};

TEST_F(WriteFailures, EveryStepAnswersAFailure)
{
    struct Case {
        const char* what;
        Refusal refusal;
        bool withRecord;
        std::function<bool(NextIdMgr&)> step;  // true when the step answered a failure
    };
    const Case cases[] = {
        {"an id drawn from a read-only counter table", Refusal::ReadOnly, true,
         [](NextIdMgr& ids) { return ids.nextPlanId() < 0; }},
        {"the counters written into a read-only table", Refusal::ReadOnly, true,
         [](NextIdMgr& ids) { return ids.writeRecord() != 0; }},
        {"a record deleted from a read-only table", Refusal::ReadOnly, true,
         [](NextIdMgr& ids) {
             int recordNo = 1;
             return ids.deleteRecord(recordNo) != 0;
         }},
        {"the first id drawn on a full disk (its record is added)", Refusal::DiskFull, false,
         [](NextIdMgr& ids) { return ids.nextPlanId() < 0; }},
        {"the counters' first record written on a full disk", Refusal::DiskFull, false,
         [](NextIdMgr& ids) { return ids.writeRecord() != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        makeCounterTable(c.withRecord);
        EXPECT_TRUE(failsUnder(c.refusal, folder.path(), [&] {
            NextIdMgr ids;
            ids.set(folder.str(), "NextId");
            // The engine opens a table for writing: a read-only one is refused there already.
            if (ids.open() != 0) return c.refusal == Refusal::ReadOnly;
            if (c.withRecord && ids.readRecord() != 0) return true;
            ids.setWriteThrough(1);
            return c.step(ids);
        }));
    }
}

} // namespace
