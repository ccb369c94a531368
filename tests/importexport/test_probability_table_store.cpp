// The study's profile-probability table (WspProbV.dbf) under a profile import whose writes the disk
// refuses (one write, or every write from one on, as on a disk that stays full) or that the process
// dies in: at every write of the import the table holds its old list or the import's, whole, and an
// import that could not write it says so, with the note that names the table.

#include "DamagedFiles.h"
#include "import_study_fixture.h"
#include "killed_at_write.h"
#include "program_in_folder.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using importtest::ImportRun;
using importtest::ImportStudy;
using importtest::OpenedStudy;
using importtest::line;

const std::string kStudy = "Probs";
// What mkstudy writes, and what the import writes over it.
const std::vector<double> kOld = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
const std::vector<double> kNew = {0.9, 0.5, 0.25, 0.1, 0.02, 0.01, 0.005, 0.001};

// A stage-frequency set of two cross-sections over the new probabilities, as many as the study's
// standard list holds.
std::string profileImport()
{
    std::string text = line({"WSP_Name", "Plan", "Year", "Stream", "Type"}) +
                       line({"Nine profiles", "Without", "2010", "Main Creek", "STAGE_FREQUENCY"});
    // The probabilities stand over the stage columns, after the station's.
    std::string probabilities, key = "WSP_Station", first = "100", second = "200";
    for (std::size_t i = 0; i < kNew.size(); ++i) {
        probabilities += "\t" + std::to_string(kNew[i]);
        key += "\tStage";
        first += "\t" + std::to_string(90.0 + static_cast<double>(i));
        second += "\t" + std::to_string(91.0 + static_cast<double>(i));
    }
    return text + "WSP_Probability\r\n" + probabilities + "\r\n" + key + "\r\n" + first + "\r\n" + second + "\r\n";
}

std::vector<double> valuesOf(const WspProbabilities& list)
{
    std::vector<double> values;
    for (int i = 0; i < list.getCount(); ++i) values.push_back(list.getProbability(i));
    return values;
}


class ProbabilityTableStore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_base = std::make_unique<testsupport::TempFolder>("zebprobs");
        std::string output;
        ASSERT_EQ(testsupport::runProgramInFolder(s_base->path(), "mkstudy", {kStudy}, &output), 0) << output;
        // The year and the stream of the set are there before the walks, which then cover the
        // writes of the profiles and their probabilities.
        testsupport::writeFile(s_base->path() / "names.txt",
                               line({"Year_Name"}) + line({"2010"}) + line({"Strm_Nme", "Strm_Desc"}) +
                                   line({"Main Creek", "The creek of the profiles"}));
        ASSERT_EQ(testsupport::runProgramInFolder(s_base->path(), "econload", {kStudy, "1", "./names.txt"}, &output), 0)
            << output;
    }
    static void TearDownTestSuite() { s_base.reset(); }

    void SetUp() override
    {
        m_host.setDefaultAnswer(1);
        m_previous = fs::current_path();
        fs::current_path(m_folder.path());
        testsupport::writeFile(m_input, profileImport());
    }
    void TearDown() override { fs::current_path(m_previous); }

    // The walk's study: a fresh copy of the base study.
    void copyStudy() const
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fs::copy(s_base->path() / kStudy, m_root / kStudy, fs::copy_options::recursive);
        fs::copy_file(s_base->path() / (kStudy + ".sty"), m_root / (kStudy + ".sty"));
    }

    // The list the table holds, as the next program to open the study reads it (the table alone,
    // opened with its production index; no study is open).
    std::vector<double> listLeft() const
    {
        CODE4 code{};
        EXPECT_EQ(code4initLow(&code, nullptr, 6200), 0);
        DbfFileManager::setEngineContext(&code);
        WspProbabilities table;
        table.set((m_root / kStudy).string(), "WspProbV");
        std::vector<double> values;
        const int opened = table.open();
        EXPECT_EQ(opened, 0);
        if (opened == 0) {
            EXPECT_EQ(table.readTable(), 0);
            values = valuesOf(table);
            EXPECT_EQ(table.close(), 0);
        }
        DbfFileManager::setEngineContext(nullptr);
        EXPECT_EQ(code4initUndo(&code), 0);
        return values;
    }

    static std::unique_ptr<testsupport::TempFolder> s_base;
    testsupport::TempFolder m_folder{"zebprobwalk"};
    const fs::path m_root = m_folder.path() / "study";
    const fs::path m_input = m_folder.path() / "profiles.txt";
    RecordingHost m_host;
    ScopedHost m_scoped{m_host};
    fs::path m_previous;
};

std::unique_ptr<testsupport::TempFolder> ProbabilityTableStore::s_base;

TEST_F(ProbabilityTableStore, RefusedAtAnyWriteOfAProfileImportTheTableHoldsTheOldListOrTheNewAndTheImportSaysWhich)
{
    int writes = 0;
    {
        copyStudy();
        OpenedStudy opened(m_root, kStudy);
        ASSERT_TRUE(opened.opened());
        writes = testsupport::writesMadeBy(
            [&] { EXPECT_EQ(importtest::importFile(m_input, m_folder.path() / "counted.log").outcome, 0); });
    }
    ASSERT_GT(writes, 0);
    for (const bool fromThenOn : {false, true}) {
        SCOPED_TRACE(fromThenOn ? "every write refused from the n-th on" : "the n-th write refused");
        int keptOld = 0;
        for (int n = 1; n <= writes + 1; ++n) {
            SCOPED_TRACE("write " + std::to_string(n));
            copyStudy();
            clearDamagedFiles();
            std::optional<OpenedStudy> opened(std::in_place, m_root, kStudy);
            ASSERT_TRUE(opened->opened());
            ImportRun run;
            testsupport::withWriteRefused(
                n, fromThenOn, [&] { run = importtest::importFile(m_input, m_folder.path() / "refused.log"); });
            const bool reached = n <= writes;
            // The study's list in memory is the one its table holds.
            const std::vector<double> inMemory = valuesOf(*opened->study().mp_wspProbabilities);
            opened.reset();
            const std::vector<double> left = listLeft();
            EXPECT_EQ(inMemory, left);
            const bool told = run.logHas("The profile probabilities could not be written to the study's probability "
                                         "table; it keeps the probabilities it held.\n");
            if (left == kOld) {
                ++keptOld;
                EXPECT_TRUE(told) << run.log;
                EXPECT_TRUE(run.logHas("WspProbV.dbf could not be written: ")) << run.log;
                EXPECT_GE(run.failed, 1) << run.log;
                EXPECT_EQ(run.outcome, kStatusRecordIncomplete);
            } else {
                EXPECT_EQ(left, kNew);
                EXPECT_FALSE(told) << run.log;
            }
            if (!reached) {
                EXPECT_EQ(left, kNew);
                EXPECT_EQ(run.outcome, 0) << run.log;
                EXPECT_GT(keptOld, 0);
            }
        }
    }
}

TEST_F(ProbabilityTableStore, KilledAtAnyWriteOfAProfileImportTheTableHoldsTheOldListOrTheNew)
{
    std::vector<std::vector<double>> seen;
    const int writes = testsupport::forEachKillPoint(
        [&] { copyStudy(); },
        [&] {
            if (!importtest::openStudyInChild(m_root, kStudy)) return false;
            return importtest::importInChild(m_input, m_folder.path() / "killed.log");
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            const std::vector<double> left = listLeft();
            EXPECT_TRUE(left == kOld || left == kNew) << ::testing::PrintToString(left);
            if (seen.empty() || seen.back() != left) seen.push_back(left);
        });
    EXPECT_GT(writes, 0);
    EXPECT_EQ(seen, (std::vector<std::vector<double>>{kOld, kNew}));
}

}  // namespace
