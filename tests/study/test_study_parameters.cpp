// Study parameters: the one record of study.dbf, its setters and write-through, and the study
// place on disk (the ".sty" file, the study folder, the copy folder of an old database).

#include "DamagedFiles.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "StudyParameters.h"
#include "dbf_table_check.h"

#include "dbf_field_bytes.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace fs = std::filesystem;

namespace {

using testsupport::readAll;

// Each test gets a fresh temporary folder, its own CODE4 engine and one StudyParameters object
// that is not yet tied to a study. Tests give it its paths through setStudyFile, and through
// buildPath when they need the table. Tests that must prove a value reached the disk read it with
// readRecord, or with a second object on the same paths.
class StudyParametersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine has to be initialised before a table can be created or opened. A failure here
        // is fatal, so gtest skips the test body.
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        // The context is shared by all table managers, not held per object, so it is set once here
        // and also serves the extra StudyParameters objects that tests create locally.
        DbfFileManager::setEngineContext(&code);
        studyFolder = folder.path() / "Levee Study";
        fs::create_directory(studyFolder);
        sty = folder.path() / "Levee Study.sty";
        // A global that would otherwise carry a code over from the test that ran before.
        lastStatusCode = 0;
    }
    void TearDown() override
    {
        // The table is closed before the engine is undone below. Tests that close it themselves,
        // or never open it, skip this step.
        if (parameters.isOpen()) {
            EXPECT_EQ(parameters.close(), 0);
        }
        // The context points into this fixture, so it is cleared before the fixture is destroyed
        // and the pointer would dangle.
        DbfFileManager::setEngineContext(nullptr);
        EXPECT_EQ(code4initUndo(&code), 0);
    }

    // Leaves the new table open with write-through still off. A fatal failure in here returns only
    // from this helper, so the calling test would carry on.
    void createTable()
    {
        parameters.setStudyFile(studyFolder.string(), sty.string());
        parameters.buildPath();
        ASSERT_EQ(parameters.create(), 0);
    }
    // Binary mode keeps line ends byte for byte, which the version tests depend on. The temporary
    // stream is closed at the end of the statement, so the file is complete before the next step
    // reads it.
    void writeSty(const std::string& text) { std::ofstream(sty, std::ios::binary) << text; }
    // The check prints what it finds. Capturing the output keeps it out of the test log where only
    // the answer matters.
    int check()
    {
        testing::internal::CaptureStdout();
        const int exists = parameters.checkStudyFiles();
        testing::internal::GetCapturedStdout();
        return exists;
    }

    // Members are destroyed in reverse order, so the parameters go before the host they report to
    // and the folder goes last.
    dbftest::TempFolder folder;
    fs::path studyFolder;
    fs::path sty;
    CODE4 code;
    RecordingHost host;
    ScopedHost scoped{host};
    StudyParameters parameters;
};

// There are two different sets of defaults. Construction gives a 51 year period at 7.5 percent
// with prices of 2010, while resetToDefaults gives 50 years, 4.0 and 2013, and also turns
// write-through on.
TEST_F(StudyParametersTest, ValuesAfterConstructionAndForANewStudy)
{
    EXPECT_EQ(parameters.getSystemUnits(), 1);
    EXPECT_EQ(parameters.getMonetaryUnits(), "$1,000");
    EXPECT_EQ(parameters.getProjectLife(), 51);
    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 7.5);
    EXPECT_EQ(parameters.getPriceYear(), 2010);
    EXPECT_EQ(parameters.getBasePriceYear(), 2010);
    EXPECT_EQ(parameters.getWithoutPlanId(), -1);
    EXPECT_EQ(parameters.getWriteThrough(), 0);

    parameters.resetToDefaults();
    EXPECT_EQ(parameters.getProjectLife(), 50);
    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 4.0);
    EXPECT_EQ(parameters.getPriceYear(), 2013);
    EXPECT_EQ(parameters.getDatabaseVersion(), "1.701");
    EXPECT_EQ(parameters.getDatabaseVersionNumber(), 10);
    EXPECT_EQ(parameters.getWithoutPlanId(), 0);  // no study open
    EXPECT_EQ(parameters.getWriteThrough(), 1);
}

// Excess length is treated differently per field. A name that is too long is reported and still
// stored cut to 32 characters, while a description is cut to 64 without an error.
TEST_F(StudyParametersTest, TextsLongerThanTheirFields)
{
    EXPECT_EQ(parameters.setStudyName(std::string(33, 'n')), kStatusInvalidArgument);
    EXPECT_EQ(parameters.getStudyName(), std::string(32, 'n'));
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "A character string is too long for its field");
    // Trailing blanks are dropped, so a padded name compares equal to the plain one.
    EXPECT_EQ(parameters.setStudyName("Levee Study   "), 0);
    EXPECT_EQ(parameters.getStudyName(), "Levee Study");

    // 70 characters go in, 64 are kept and the answer is still 0, so a caller is not told about
    // the loss.
    EXPECT_EQ(parameters.setStudyDescription(std::string(70, 'd')), 0);
    EXPECT_EQ(parameters.getStudyDescription(), std::string(64, 'd'));
    EXPECT_EQ(parameters.setStudyNotes(std::string(1025, 'x')), kStatusInvalidArgument);
    EXPECT_EQ(parameters.setMonetaryUnits(std::string(33, 'm')), kStatusInvalidArgument);
    // These 22 characters pass because the setter's limit is 32, although the table field is
    // narrower and cuts the text on writing.
    EXPECT_EQ(parameters.setMonetaryUnits("Thousand Dollars, 2020"), 0);
}

// Values go through the setters into the table and come back through another object, which shows
// what the record really holds rather than what memory still remembers.
TEST_F(StudyParametersTest, RecordWrittenThroughAndReadBack)
{
    createTable();
    // Write-through is off after construction. Without this line the setters would change memory
    // only and the record would keep its old values.
    parameters.setWriteThrough(1);
    EXPECT_EQ(parameters.setStudyName("Levee Study"), 0);
    EXPECT_EQ(parameters.setMonetaryUnits("12345678901234567890"), 0);  // the field keeps 16
    EXPECT_EQ(parameters.setPriceYear(2024), 0);
    EXPECT_EQ(parameters.setPriceIndex(1.234), 0);
    ASSERT_EQ(parameters.setProjectLife(40), 0);
    ASSERT_EQ(parameters.setDiscountRate(2.875), 0);
    // Creating the table and writing to it do not set this flag, since checkStudyFiles has not
    // been called on this object.
    EXPECT_EQ(parameters.getStudyTableExists(), 0);
    ASSERT_EQ(parameters.close(), 0);

    // A second object starts from the constructor's values, so 2024 or 40 can only have come from
    // the file.
    StudyParameters read;
    read.setStudyFile(studyFolder.string(), sty.string());
    read.buildPath();
    ASSERT_EQ(read.open(), 0);
    ASSERT_EQ(read.readRecord(), 0);
    EXPECT_EQ(read.getStudyName(), "Levee Study");
    EXPECT_EQ(read.getMonetaryUnits(), "1234567890123456");
    EXPECT_EQ(read.getPriceYear(), 2024);
    // Compared with a tolerance because the value has been through the stored form of the field
    // and need not return bit for bit.
    EXPECT_NEAR(read.getPriceIndex(), 1.234, 1e-9);
    EXPECT_EQ(read.getProjectLife(), 40);
    EXPECT_NEAR(read.getDiscountRate(), 2.875, 1e-9);
    EXPECT_EQ(read.getWriteThrough(), 0);
    ASSERT_EQ(read.close(), 0);
}

// A setter whose write the disk refuses answers the write's code and keeps the value it had, in
// memory as in the table; with the write-through off it sets the value and writes nothing.
TEST_F(StudyParametersTest, ASetterWhoseWriteIsRefusedKeepsTheValueItHad)
{
    using Set = std::function<int(StudyParameters&)>;
    using Get = std::function<std::string(const StudyParameters&)>;
    // Turns numbers into text so that one string comparison serves all cases. std::to_string keeps
    // six decimals, enough to tell the values used here apart.
    const auto number = [](double value) { return std::to_string(value); };
    // Each case pairs a setter with the getter that shows its effect. The value set must differ
    // from the one held when the case starts, or the later inequality checks would fail. The two
    // price index cases share a field, so the second uses 3.25 after the first has stored 2.5.
    const struct {
        const char* what;
        Set set;
        Get get;
    } cases[] = {
        {"name", [](StudyParameters& p) { return p.setStudyName("Flood Study"); },
         [](const StudyParameters& p) { return p.getStudyName(); }},
        {"description", [](StudyParameters& p) { return p.setStudyDescription("Two levees"); },
         [](const StudyParameters& p) { return p.getStudyDescription(); }},
        {"notes", [](StudyParameters& p) { return p.setStudyNotes("From the 2020 survey"); },
         [](const StudyParameters& p) { return p.getStudyNotes(); }},
        {"monetary units", [](StudyParameters& p) { return p.setMonetaryUnits("$1"); },
         [](const StudyParameters& p) { return p.getMonetaryUnits(); }},
        {"system of units", [](StudyParameters& p) { return p.setSystemUnits(0); },
         [&](const StudyParameters& p) { return number(p.getSystemUnits()); }},
        {"price year", [](StudyParameters& p) { return p.setPriceYear(2030); },
         [&](const StudyParameters& p) { return number(p.getPriceYear()); }},
        {"price index", [](StudyParameters& p) { return p.setPriceIndex(2.5); },
         [&](const StudyParameters& p) { return number(p.getPriceIndex()); }},
        {"price index stored by the study information",
         [](StudyParameters& p) { return p.storePriceIndex(3.25); },
         [&](const StudyParameters& p) { return number(p.getPriceIndex()); }},
        {"base price year", [](StudyParameters& p) { return p.setBasePriceYear(2031); },
         [&](const StudyParameters& p) { return number(p.getBasePriceYear()); }},
        {"base price index", [](StudyParameters& p) { return p.setBasePriceIndex(1.75); },
         [&](const StudyParameters& p) { return number(p.getBasePriceIndex()); }},
        {"period of analysis", [](StudyParameters& p) { return p.setProjectLife(30); },
         [&](const StudyParameters& p) { return number(p.getProjectLife()); }},
        {"discount rate", [](StudyParameters& p) { return p.setDiscountRate(6.25); },
         [&](const StudyParameters& p) { return number(p.getDiscountRate()); }},
    };
    createTable();
    // Also turns write-through on, so setting the name on the next line writes the record and
    // memory and table agree before the first case.
    parameters.resetToDefaults();
    ASSERT_EQ(parameters.setStudyName("Levee Study"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = c.get(parameters);
        int answer = 0;
        {
            // Refuses the first engine write made while this object lives. Its scope ends before
            // the record is read again, so only the setter is affected.
            const testsupport::RefusedEngineWrite refused(1);
            answer = c.set(parameters);
            // Shows that the setter really tried to write, and did not fail for some earlier
            // reason.
            EXPECT_TRUE(refused.reached());
        }
        EXPECT_EQ(answer, kStatusFileError);
        EXPECT_EQ(c.get(parameters), before);
        // Reading replaces the values in memory with those of the table, so the same comparison
        // now tests the disk.
        ASSERT_EQ(parameters.readRecord(), 0);
        EXPECT_EQ(c.get(parameters), before) << "the table";

        parameters.setWriteThrough(0);
        {
            const testsupport::RefusedEngineWrite refused(1);
            EXPECT_EQ(c.set(parameters), 0);
            // With write-through off no write is attempted, so the refusal that is waiting is not
            // used up.
            EXPECT_FALSE(refused.reached());
        }
        EXPECT_NE(c.get(parameters), before);
        // Brings the old value back from the table, which undoes the change made in memory only
        // and prepares the last step.
        ASSERT_EQ(parameters.readRecord(), 0);
        parameters.setWriteThrough(1);

        // The same setter now succeeds, which proves that the earlier refusal left the object and
        // the table usable. The new value stays stored for the cases that follow.
        EXPECT_EQ(c.set(parameters), 0);
        ASSERT_EQ(parameters.readRecord(), 0);
        EXPECT_NE(c.get(parameters), before) << "stored once the disk takes it";
    }
}

// The setters accept values that are too small, and it is readRecord that replaces them. A period
// of 0 comes back as 51 and a rate of 0.005 as 7.5, which are the constructor's values and not the
// 50 and 4.0 of resetToDefaults.
TEST_F(StudyParametersTest, StoredValuesBelowTheirFloorsReadAsDefaults)
{
    createTable();
    parameters.setWriteThrough(1);
    ASSERT_EQ(parameters.setProjectLife(0), 0);
    ASSERT_EQ(parameters.setDiscountRate(0.005), 0);
    ASSERT_EQ(parameters.readRecord(), 0);
    EXPECT_EQ(parameters.getProjectLife(), 51);
    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 7.5);
}

TEST_F(StudyParametersTest, StoredRateOrPeriodThatIsNoNumberIsDamageNotADefault)
{
    // Blanks and the asterisks of a number too wide read as the engine reads them (and then as
    // the defaults); bytes that are no number fail the read, naming the table and the field.
    struct Case {
        const char* field;
        std::string stored;
        int status;
        double value;  // the rate or period read
    };
    // The rate field is 10 bytes wide and the period field 3, so each stored text fills its field
    // exactly. Strings with zero bytes are built with an explicit length, since they would
    // otherwise end at the first one. Zero bytes after a number are accepted as filling, but "x0"
    // behind them is damage, as is the blank inside "5 0".
    const Case cases[] = {
        {"STY_DRATE", "    2.8750", 0, 2.875},
        {"STY_DRATE", "          ", 0, 7.5},
        {"STY_DRATE", "**********", 0, 7.5},
        {"STY_DRATE", std::string("3.5\0\0\0\0\0\0\0", 10), 0, 3.5},
        {"STY_DRATE", "  4.0#?x!1", kStatusFileNotOpened, 0.0},
        {"STY_DRATE", std::string("4\0\0\0\0\0\0\0x0", 10), kStatusFileNotOpened, 0.0},
        {"STY_PLIFE", " 40", 0, 40},
        {"STY_PLIFE", "5 0", kStatusFileNotOpened, 0.0},
        {"STY_PLIFE", "\x01\x7fz", kStatusFileNotOpened, 0.0},
    };
    createTable();
    parameters.setWriteThrough(1);
    ASSERT_EQ(parameters.setProjectLife(40), 0);
    ASSERT_EQ(parameters.setDiscountRate(2.875), 0);
    // The table is closed before its bytes are changed directly in the file, behind the engine's
    // back.
    ASSERT_EQ(parameters.close(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.stored + "\"");
        testsupport::overwriteField(studyFolder / "study.dbf", c.field, c.stored);
        // Messages collect in a shared list, so it is emptied to let the count below refer to this
        // case alone.
        clearDamagedFiles();
        StudyParameters read;
        read.setStudyFile(studyFolder.string(), sty.string());
        read.buildPath();
        // Opening succeeds even with a damaged field. The damage shows only when the record is
        // read.
        ASSERT_EQ(read.open(), 0);
        EXPECT_EQ(read.readRecord(), c.status);
        if (c.status == 0) {
            const bool rate = std::string(c.field) == "STY_DRATE";
            EXPECT_DOUBLE_EQ(rate ? read.getDiscountRate() : read.getProjectLife(), c.value);
            EXPECT_TRUE(damagedFileMessages().empty());
        } else {
            // Fatal on purpose, because the next check indexes the first message.
            ASSERT_EQ(damagedFileMessages().size(), 1u);
            EXPECT_EQ(damagedFileMessages()[0], "The table " + (studyFolder / "study.dbf").string() +
                                                     " is damaged: its field " + c.field + " does not hold a number.");
        }
        ASSERT_EQ(read.close(), 0);
        // Puts a good value back so that each case has one altered field. A rate left damaged
        // would make the period cases fail their read as well.
        testsupport::overwriteField(studyFolder / "study.dbf", c.field,
                                    std::string(c.field) == "STY_DRATE" ? "    2.8750" : " 40");
    }
}

// A study exists when both its ".sty" file and its table are found. The version is judged
// separately, so a corrupt ".sty" file still answers 1, and a missing table answers 0 with version
// number 10 read.
TEST_F(StudyParametersTest, StudyFilesChecked)
{
    // The number is compared only where a ".sty" file is present and not corrupt. In the other
    // rows it is not looked at.
    struct Case {
        const char* what;
        const char* sty;  // nullptr: no ".sty" file
        bool table;
        int exists;
        int number;
        int corrupt;
    };
    const Case cases[] = {
        {"current with a line end", "1.701\n", true, 1, 10, 0},
        {"current without a line end", "1.701", true, 1, 10, 0},
        {"current with CR LF", "1.701\r\n", true, 1, 10, 0},
        {"a second empty line", "1.701\n\n", true, 1, -1, 1},
        {"an unknown version", "3.0\n", true, 1, -1, 1},
        {"an empty file", "", true, 1, -1, 1},
        {"older", "1.700\n", true, 1, 9, 0},
        {"no sty file", nullptr, true, 0, -1, 0},
        {"no study table", "1.701\n", false, 0, 10, 0},
    };
    for (const Case& c : cases) {
        // Folder and file are rebuilt for each case so that nothing from the previous one can be
        // found. Removing a file that is not there is no error.
        fs::remove(sty);
        fs::remove_all(studyFolder);
        fs::create_directory(studyFolder);
        if (c.sty) writeSty(c.sty);
        // One byte is no valid table, so the check goes by the file's presence and does not open
        // it.
        if (c.table) std::ofstream(studyFolder / "STUDY.DBF") << "x";  // any case of the name
        StudyParameters fresh;
        fresh.setStudyFile(studyFolder.string(), sty.string());
        testing::internal::CaptureStdout();
        EXPECT_EQ(fresh.checkStudyFiles(), c.exists) << c.what;
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.corrupt) {
            EXPECT_EQ(fresh.getVersionInfo().isCorruptMark(), 1) << c.what;
        } else if (c.sty) {
            EXPECT_EQ(fresh.getVersionInfo().getVersionNumber(), c.number) << c.what;
        }
        if (c.sty) {
            EXPECT_NE(out.find("Number of lines in sty file: "), std::string::npos) << c.what;
        }
    }

    // No study folder.
    fs::remove_all(studyFolder);
    // The ".sty" file is still read when the folder is gone, so the answer is 0 while the file
    // counts as readable.
    writeSty("1.701\n");
    StudyParameters fresh;
    fresh.setStudyFile(studyFolder.string(), sty.string());
    testing::internal::CaptureStdout();
    EXPECT_EQ(fresh.checkStudyFiles(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("The subdirectory does not exist: "), std::string::npos);
    EXPECT_EQ(fresh.getFolderExists(), 0);
    EXPECT_EQ(fresh.getStyReadable(), 1);
}

TEST_F(StudyParametersTest, ReadOnlyStyFileStillNamesTheStudy)
{
    writeSty("1.701\n");
    std::ofstream(studyFolder / "study.dbf") << "x";
    // Takes away write permission from everyone. A process with root rights could write
    // regardless, so the content is compared afterwards as well.
    fs::permissions(sty, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    parameters.setStudyFile(studyFolder.string(), sty.string());
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(readAll(sty), "1.701\n");  // read, never written
    fs::permissions(sty, fs::perms::owner_all);
}

// Covers the version stamp in the ".sty" file, its backup inside the study folder, and the
// numbered folders beside the study that receive a copy of an old database.
TEST_F(StudyParametersTest, StyVersionBackupAndCopyFolders)
{
    writeSty("1.600\n");
    parameters.setStudyFile(studyFolder.string(), sty.string());
    EXPECT_EQ(parameters.getStudyFileName(), "Levee Study");
    EXPECT_EQ(parameters.writeStyVersion(), 0);
    // The old text is replaced whole and no line end is written, a form that checkStudyFiles
    // accepts as current.
    EXPECT_EQ(readAll(sty), "1.701");
    EXPECT_EQ(parameters.writeStyBackup(), 0);
    EXPECT_EQ(readAll(studyFolder / "Levee Study.styBackup"), "1.701");

    // The answer is the study's folder inside the copy folder, not the copy folder itself, which
    // getCopyFolder gives.
    const std::string first = parameters.makeOldDbCopyFolder();
    EXPECT_EQ(parameters.getCopyFolder(), studyFolder.string() + "_oldDb_Copy_000");
    EXPECT_EQ(first, (fs::path(studyFolder.string() + "_oldDb_Copy_000") / "Levee Study").string());
    EXPECT_EQ(parameters.createCopyFolder(), first);
    EXPECT_TRUE(fs::is_directory(first));
    // Now that the folder ending in 000 is on disk, the next call moves on to 001 instead of
    // reusing it.
    parameters.makeOldDbCopyFolder();
    EXPECT_EQ(parameters.getCopyFolder(), studyFolder.string() + "_oldDb_Copy_001");
}

} // namespace
