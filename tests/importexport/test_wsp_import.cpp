// Water surface profile files of the three layouts (summary printout, river-program table,
// keyword records) read into a profile set, the refusal of a "SECNO" file without its title,
// and the paths of the profile and output files.

#include "WspFileImport.h"

#include "StatusCodes.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"

#include "test_wsp_import_study.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using importtest::ImportStudyTest;
using importtest::readAll;
using importtest::writeFile;
namespace fs = std::filesystem;

// One cross-section as the set should hold it: station, invert, and per profile stage and
// discharge.
struct Section {
    double station;
    double invert;
    // Stages and discharges run parallel, entry p of each belonging to profile p. Discharges may
    // not be shorter than stages, as the check loop indexes both by the size of stages.
    std::vector<double> stages;
    std::vector<double> discharges;
};

// Compares the whole set with the expected sections in order, so a set with the right sections in
// another order fails. The list may not be empty, because the profile count is taken from its
// first section. A failed ASSERT here returns from this helper only; the calling test runs on.
void expectSections(const Wsp& set, const std::vector<Section>& sections)
{
    ASSERT_EQ(set.getDataType(), 1);
    ASSERT_EQ(set.getNumSections(), static_cast<int>(sections.size()));
    ASSERT_EQ(set.getNumProfiles(), static_cast<int>(sections.front().stages.size()));
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const int section = static_cast<int>(s);
        EXPECT_DOUBLE_EQ(set.stationAt(section), sections[s].station) << "section " << s;
        EXPECT_DOUBLE_EQ(set.invertAt(section), sections[s].invert) << "section " << s;
        for (std::size_t p = 0; p < sections[s].stages.size(); ++p) {
            double stage = 0.0, discharge = 0.0;
            ASSERT_EQ(set.getStageAndDischarge(section, static_cast<int>(p), stage, discharge), 0);
            EXPECT_DOUBLE_EQ(stage, sections[s].stages[p]) << "section " << s << " profile " << p;
            EXPECT_DOUBLE_EQ(discharge, sections[s].discharges[p]) << "section " << s << " profile " << p;
        }
    }
}

// Both the summary printout and the river table spell out these figures, so a change here has to
// be made in both texts too. The stations ascend, which is the order expected of the imported set.
const std::vector<Section> kTwoSections = {
    {1000.0, 95.0, {101.2, 102.3, 103.1}, {500.0, 800.0, 1100.0}},
    {2000.0, 98.5, {105.2, 106.3, 107.1}, {520.0, 810.0, 1150.0}},
};

// A summary printout of the two sections with the given header line (variable names) and the
// frequency line; each data line holds, from its third character, the values in the order
// SECNO Q CWSEL ELMIN.
std::string summaryPrintout(const std::string& header = "  SECNO      Q       CWSEL     ELMIN",
                            const std::string& frequencies = "  FREQUENCIES   0.1   0.02   0.01")
{
    // Only the first line of a group carries its station; the lines after it have 0.00 there and
    // give the next profiles of the same section. Thus the line with 800.0 and 102.30 is the
    // second profile of station 1000. An empty frequencies argument leaves a blank line in its
    // place.
    return "1         T A B R O   SUMMARY PRINTOUT\n"
           "\n" +
           header + "\n" + frequencies +
           "\n"
           "* 1000.00   500.0   101.20    95.00\n"
           "     0.00   800.0   102.30    95.00\n"
           "     0.00  1100.0   103.10    95.00\n"
           "\n"
           "* 2000.00   520.0   105.20    98.50\n"
           "     0.00   810.0   106.30    98.50\n"
           "     0.00  1150.0   107.10    98.50\n";
}

// Adds a single import run to the study fixture and keeps what the test asks about afterwards. The
// study is made anew for each test, so a set stored by one cannot be found by another.
class WspImportTest : public ImportStudyTest {
protected:
    // Writes the text outside the study folder and passes its absolute path, then imports for plan
    // Without and year 1999, which the fixture has set up. The reader is local, so its layout is
    // copied out before it goes, on failure as well. The name check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    int importText(const std::string& text, Wsp& set, const std::string& stream = "Creek")
    {
        writeFile(root / "profiles.tbr", text);
        importWSP reader;
        EXPECT_EQ(reader.setFileName((root / "profiles.tbr").string()), 0);
        const int rc = reader.importFile(set, "Without", "1999", stream);
        layout = reader.getLayout();
        return rc;
    }
    // importText sets no output name, so the reader's messages are looked for under the default
    // name in the study folder.
    std::string log() { return readAll(fs::path(folder) / importWSP::kDefaultOutputName); }

    // Stays -1 until importText has run.
    int layout = -1;
};

TEST_F(WspImportTest, SummaryPrintoutGivesTheStationsInvertsStagesAndDischargesOfItsGroups)
{
    Wsp set;
    ASSERT_EQ(importText(summaryPrintout(), set), 0);
    EXPECT_EQ(layout, importWSP::kSummaryPrintout);
    expectSections(set, kTwoSections);
    EXPECT_EQ(set.getNotes(), (root / "profiles.tbr").string());
}

TEST_F(WspImportTest, SummaryPrintoutWithoutFrequencyLineHasTheStudysStandardProfiles)
{
    Wsp set;
    ASSERT_EQ(importText(summaryPrintout("  SECNO      Q       CWSEL     ELMIN", ""), set), 0);
    EXPECT_EQ(layout, importWSP::kSummaryPrintout);
    // The expected count is what the standard probabilities themselves report, so the test holds
    // no number of its own.
    EXPECT_EQ(set.getNumProfiles(), WspProbabilities().setStandardProbabilities());
    EXPECT_EQ(set.getNumSections(), 2);
    double stage = 0.0, discharge = 0.0;
    ASSERT_EQ(set.getStageAndDischarge(1, 2, stage, discharge), 0);
    EXPECT_DOUBLE_EQ(stage, 107.1);
    // Profiles the file does not give stay unset.
    ASSERT_EQ(set.getStageAndDischarge(1, 5, stage, discharge), 0);
    // Each group has three lines, indexes 0 to 2, so index 5 is a profile for which the file has
    // no line; -901 is the mark for unset.
    EXPECT_DOUBLE_EQ(stage, -901.0);
}

TEST_F(WspImportTest, LinesOfAGroupBeyondTheProfilesAreLoggedAndIgnored)
{
    Wsp set;
    // Two frequencies make two profiles while each group still has three lines, so the third line,
    // 1150.0 and 107.10 in the second group, has nowhere to go.
    ASSERT_EQ(importText(summaryPrintout("  SECNO      Q       CWSEL     ELMIN", "  FREQUENCIES   0.1   0.02"), set), 0);
    EXPECT_EQ(set.getNumProfiles(), 2);
    EXPECT_EQ(set.getNumSections(), 2);
    // The surplus line must not enlarge the storage either. The stage below, 106.3 and not 107.1,
    // shows that it did not overwrite the last profile kept.
    EXPECT_EQ(set.getProfileCapacity(), 2);
    double stage = 0.0, discharge = 0.0;
    ASSERT_EQ(set.getStageAndDischarge(1, 1, stage, discharge), 0);
    EXPECT_DOUBLE_EQ(stage, 106.3);
    EXPECT_NE(log().find("has more lines than the 2 profiles; the line is ignored."), std::string::npos);
}

TEST_F(WspImportTest, QuantitiesWithoutAColumnStayUnset)
{
    // No ELMIN column: the inverts are not in the file, so none may come from elsewhere.
    Wsp set;
    // The data lines still carry their fourth value, 95.00 or 98.50. With no ELMIN in the header
    // it belongs to no variable and must not be taken as an invert.
    ASSERT_EQ(importText(summaryPrintout("  SECNO      Q       CWSEL"), set), 0);
    ASSERT_EQ(set.getNumSections(), 2);
    EXPECT_DOUBLE_EQ(set.invertAt(0), -901.0);
    EXPECT_DOUBLE_EQ(set.invertAt(1), -901.0);
    EXPECT_DOUBLE_EQ(set.stationAt(1), 2000.0);
}

TEST_F(WspImportTest, SecnoFileWithoutTitleGives64AndChangesNothing)
{
    Wsp set;
    ASSERT_EQ(set.setName("Kept"), 0);
    set.setNotes("earlier notes");
    ASSERT_EQ(set.setDataType(1), 0);
    ASSERT_EQ(set.setStation(0, 10.0), 0);
    ASSERT_EQ(set.setStageAndDischarge(0, 0, 5.0, 50.0), 0);
    // The set is filled before the import, as an empty one could not show a loss. The copy
    // supplies the section and profile counts to compare with afterwards.
    const Wsp before(set);

    std::string text = summaryPrintout();
    // The header line with SECNO remains, so the file still looks like a summary printout but
    // lacks the title that identifies it.
    text.erase(0, text.find('\n') + 1); // no title line
    EXPECT_EQ(importText(text, set), kStatusTabroError);
    EXPECT_EQ(layout, importWSP::kNotRecognised);
    EXPECT_EQ(set.getName(), "Kept");
    EXPECT_EQ(set.getNotes(), "earlier notes");
    EXPECT_EQ(set.getNumSections(), before.getNumSections());
    EXPECT_EQ(set.getNumProfiles(), before.getNumProfiles());
    EXPECT_DOUBLE_EQ(set.stationAt(0), 10.0);
    double stage = 0.0, discharge = 0.0;
    ASSERT_EQ(set.getStageAndDischarge(0, 0, stage, discharge), 0);
    EXPECT_DOUBLE_EQ(stage, 5.0);
    EXPECT_DOUBLE_EQ(discharge, 50.0);
}

TEST_F(WspImportTest, FileWithoutSectionsOrProfilesGives38AndChangesNothing)
{
    // In turn: headers with no data; a frequency line without values, which gives no profiles
    // although a data line follows; a river table that ends after its units row; and an empty
    // file, which counts as having no profiles and not as lacking a title.
    const std::string cases[] = {
        "1   T A B R O\n  SECNO  Q  CWSEL  ELMIN\n",
        "1   T A B R O\n  SECNO  Q  CWSEL  ELMIN\n  FREQUENCIES\n\n* 1000.0  500.0  101.2  95.0\n",
        "KOV-TUL\nRiver\tReach\tRiver Sta.\tQ Total\tMin Ch El\tW.S. Elev\n\t\t\t(cfs)\t(ft)\t(ft)\n",
        "",
    };
    for (const std::string& text : cases) {
        Wsp set;
        ASSERT_EQ(set.setName("Kept"), 0);
        set.setNotes("earlier notes");
        EXPECT_EQ(importText(text, set), kStatusBadProfile) << text;
        EXPECT_EQ(set.getNotes(), "earlier notes") << text;
        EXPECT_EQ(set.getNumSections(), 0) << text;
    }
}

TEST_F(WspImportTest, TitleBeyondTheFiftiethLineGives64)
{
    std::string text = summaryPrintout();
    const std::string title = text.substr(0, text.find('\n') + 1);
    text.erase(0, title.size());
    for (int i = 0; i < 50; ++i) text += "\n";
    text += title;
    Wsp set;
    EXPECT_EQ(importText(text, set), kStatusTabroError);
}

// The river-program table with the columns separated as the case says; stations listed from
// upstream down.
struct RiverCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RiverCase. It shows the short name in messages in place of the structure's raw content.
void PrintTo(const RiverCase& c, std::ostream* out) { *out << c.name; }

std::string riverTable(const std::string& sep, bool withCount)
{
    // The separator goes between cells only, so empty cells at the start of a row become leading
    // separators. With four blanks as separator, the units row begins with 16 blanks. Cells such
    // as "River Sta." and "PF 1" hold a single blank, which must not split them.
    auto row = [&](std::vector<std::string> cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? sep : std::string()) + cells[i];
        return line + "\n";
    };
    std::string text = "KOV-TUL profile output\n";
    // Without this line the number of profiles can come only from the rows themselves, three for
    // each station.
    if (withCount) text += "# Profiles          = 3\n";
    text += row({"River", "Reach", "River Sta.", "Profile", "Q Total", "Min Ch El", "W.S. Elev"});
    text += row({"", "", "", "", "(cfs)", "(ft)", "(ft)"});
    text += row({"Creek", "Main", "2000", "PF 1", "520", "98.5", "105.2"});
    text += row({"Creek", "Main", "2000", "PF 2", "810", "98.5", "106.3"});
    text += row({"Creek", "Main", "2000", "PF 3", "1150", "98.5", "107.1"});
    text += row({"Creek", "Main", "1000", "PF 1", "500", "95", "101.2"});
    text += row({"Creek", "Main", "1000", "PF 2", "800", "95", "102.3"});
    text += row({"Creek", "Main", "1000", "PF 3", "1100", "95", "103.1"});
    return text;
}

class RiverTableTest : public WspImportTest, public ::testing::WithParamInterface<RiverCase> {};

// The table lists station 2000 before 1000 and the expected sections begin with 1000, so the
// import has to reverse them, each section keeping its own stages and discharges.
TEST_P(RiverTableTest, GivesTheSectionsInAscendingStationOrder)
{
    Wsp set;
    ASSERT_EQ(importText(GetParam().text, set), 0);
    EXPECT_EQ(layout, importWSP::kRiverTable);
    expectSections(set, kTwoSections);
}

INSTANTIATE_TEST_SUITE_P(Separators, RiverTableTest,
                         ::testing::Values(RiverCase{"Tabs", riverTable("\t", true)},
                                           RiverCase{"Blanks", riverTable("    ", true)},
                                           RiverCase{"TabsWithoutCountLine", riverTable("\t", false)}),
                         [](const auto& river) { return std::string(river.param.name); });

// A keyword file with one discharge profile set of two sections and the eight standard
// probabilities, assigned at the stream given.
std::string keywordFile(const std::string& stream, const std::string& name = "Imported")
{
    const std::vector<double> probabilities = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    std::ostringstream out;
    // The fixture makes the tab the separator, so doubled tabs are empty columns. Titles and
    // values must keep the same number of tabs: Plan and its value Without both stand in column 3,
    // counted from 0.
    out << "WSP_Name\tDescription\t\tPlan\t\tYear\t\tStream\t\tType\t\tNotes\t\t\n";
    out << name << "\tFrom the river program\t\tWithout\t\t1999\t\t" << stream << "\t\tDISCHARGE_FREQ\t\t\t\t\n";
    // The probabilities are written twice, to stand over the columns of the station table below:
    // columns 2 to 9 over the stages and 11 to 18 over the discharges, counted from 0, with column
    // 10 empty.
    out << "WSP_Probability\n\t\t";
    for (double p : probabilities) out << p << "\t";
    out << "\t";
    for (double p : probabilities) out << p << "\t";
    out << "\nWSP_Station\tInvert\t";
    for (int i = 0; i < 8; ++i) out << "Stage\t";
    out << "\t";
    for (int i = 0; i < 8; ++i) out << "Q\t";
    out << "\n";
    // Each figure differs by section and profile, so a shifted column shows. For s = 1 and p = 7
    // the station is 2000, the invert 91, the stage 100 + 10 + 7 = 117 and the discharge 2000 +
    // 700 = 2700.
    for (int s = 0; s < 2; ++s) {
        out << (s + 1) * 1000 << "\t" << 90 + s << "\t";
        for (int p = 0; p < 8; ++p) out << 100 + s * 10 + p << "\t";
        out << "\t";
        for (int p = 0; p < 8; ++p) out << 1000 * (s + 1) + 100 * p << "\t";
        out << "\n";
    }
    return out.str();
}

// The last profile of the second section is checked because a column lost anywhere before it would
// change its values.
TEST_F(WspImportTest, KeywordFileIsStoredThenReadBackAtThePlanYearAndStream)
{
    Wsp set;
    ASSERT_EQ(importText(keywordFile("Creek"), set), 0);
    EXPECT_EQ(layout, importWSP::kKeywordRecords);
    EXPECT_EQ(set.getName(), "Imported");
    ASSERT_EQ(set.getNumSections(), 2);
    ASSERT_EQ(set.getNumProfiles(), 8);
    EXPECT_DOUBLE_EQ(set.stationAt(1), 2000.0);
    EXPECT_DOUBLE_EQ(set.invertAt(1), 91.0);
    double stage = 0.0, discharge = 0.0;
    ASSERT_EQ(set.getStageAndDischarge(1, 7, stage, discharge), 0);
    EXPECT_DOUBLE_EQ(stage, 117.0);
    EXPECT_DOUBLE_EQ(discharge, 2700.0);
}

TEST_F(WspImportTest, KeywordFileForAnotherStreamFailsAndLeavesTheSet)
{
    // The file's stream has to exist in the study, so that the failure comes from asking for Creek
    // and not from an unknown stream.
    addStream("Dry Run");
    Wsp set;
    ASSERT_EQ(set.setName("Editor set"), 0);
    EXPECT_EQ(importText(keywordFile("Dry Run"), set), kStatusNotFound);
    EXPECT_EQ(set.getName(), "Editor set");
}

TEST_F(WspImportTest, KeywordFileDoesNotPassAnOlderSetOffAsImported)
{
    // A set assigned at the editor's key before the import; the file stores its set elsewhere.
    Wsp older;
    ASSERT_EQ(older.setName("Older"), 0);
    ASSERT_EQ(older.setDataType(1), 0);
    older.setNumProfiles(8);
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(older.setStation(s, 500.0 * (s + 1)), 0);
        ASSERT_EQ(older.setInvert(s, 80.0), 0);
        for (int p = 0; p < 8; ++p) ASSERT_EQ(older.setStageAndDischarge(s, p, 81.0 + p + s, 100.0 * (p + 1)), 0);
    }
    // Puts the older set at the very plan, year and stream the import is asked for, so a plain
    // lookup there would succeed. Only its store date tells it from a newly imported set, hence
    // the wait of more than one second before the import.
    ASSERT_EQ(study->mp_theWspAssignedManager->saveByNames(older, 1, 0, "Without", "1999", "Creek", "", ""), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // the store dates have whole seconds
    addStream("Dry Run");

    Wsp set;
    EXPECT_EQ(importText(keywordFile("Dry Run"), set), kStatusNotFound);
    EXPECT_NE(set.getName(), "Older");
    // The message names the stream asked for, Creek, and not the file's Dry Run.
    EXPECT_NE(log().find("stored no water surface profile set for plan Without, year 1999, stream Creek"),
              std::string::npos);
}

TEST_F(WspImportTest, KeywordFileWithoutAProfileSetFails)
{
    Wsp set;
    ASSERT_EQ(set.setName("Editor set"), 0);
    // A title line without a value line stores no set, so the result is the not-found status and
    // not the bad-profile one of the other layouts.
    EXPECT_EQ(importText("WSP_Name\tDescription\n", set), kStatusNotFound);
    EXPECT_EQ(set.getName(), "Editor set");
}

TEST_F(WspImportTest, MissingProfileFileGives15)
{
    importWSP reader;
    // Setting the name succeeds although no such file exists; its absence shows only when the
    // import tries to open it.
    ASSERT_EQ(reader.setFileName("no such file.tbr"), 0);
    Wsp set;
    EXPECT_EQ(reader.importFile(set, "Without", "1999", "Creek"), kStatusFileNotOpened);
}

TEST_F(WspImportTest, RelativeNamesLieInTheStudyFolderAndAbsoluteNamesStand)
{
    importWSP reader;
    EXPECT_EQ(reader.getFileName(), (fs::path(folder) / importWSP::kDefaultInputName).string());
    EXPECT_EQ(reader.getOutputFileName(), (fs::path(folder) / importWSP::kDefaultOutputName).string());
    struct Case {
        std::string name;
        std::string path;
    };
    // The backslash name is expected to be joined to the folder unchanged. The absolute name has
    // to stay last, because the check after the loop expects it to be still in force.
    const std::vector<Case> cases = {
        {"creek.tbr", (fs::path(folder) / "creek.tbr").string()},
        {"sub/creek.tbr", (fs::path(folder) / "sub/creek.tbr").string()},
        {"old\\creek.tbr", (fs::path(folder) / "old\\creek.tbr").string()},
        {"/data/creek.tbr", "/data/creek.tbr"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader.setFileName(c.name), 0) << c.name;
        EXPECT_EQ(reader.getFileName(), c.path) << c.name;
        EXPECT_EQ(reader.setOutputFileName(c.name), 0) << c.name;
        EXPECT_EQ(reader.getOutputFileName(), c.path) << c.name;
    }
    // An empty name is refused with 1 and leaves the earlier path in place.
    EXPECT_EQ(reader.setFileName(""), 1);
    EXPECT_EQ(reader.getFileName(), "/data/creek.tbr");
}

} // namespace
