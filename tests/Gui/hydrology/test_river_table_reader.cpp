// The river-hydraulics profile table reader without a window: a table of small hand-written
// files, each with the stations, inverts and values the set must get or the refusal it must tell.

#include "RiverTableReader.h"

#include "river_table_fixture.h"
#include "test_folders.h"

#include "Wsp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// One row of the test table. The file is a function and not a string, so its text is built when
// the case runs. A case with a refusal leaves both lists empty, as they are not looked at then.
struct ReaderCase {
    const char* name;
    std::function<std::string()> file;
    std::string refusal;                 // empty: the file is read
    std::vector<double> stations;        // of the set, in order
    std::vector<double> inverts;
};

// A station of eight profiles whose first discharge tells the station apart.
RiverTableStation station(const std::string& text, double invert, double firstFlow = 2000)
{
    RiverTableStation s = demoStation(text, invert);
    // The other seven discharges stay those of the sample station, so the eighth is 10800 in each
    // case that yields sections.
    s.flows[0] = firstFlow;
    return s;
}

// Keeps the order given, which lets a case present stations descending or twice.
std::string lines(std::initializer_list<RiverTableStation> stations)
{
    std::string text;
    for (const RiverTableStation& s : stations) text += riverTableLines(s);
    return text;
}

std::string crlf(std::string text)
{
    std::string out;
    // Puts a carriage return before each line feed, so "a\nb" becomes "a\r\nb".
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Has to stand above kCases: objects at namespace scope in one file are initialized in the order
// of their definitions, and the table copies this string.
const std::string kOpenError = "Error Reading or Openning WSP File";

// Each entry gives a name, the file, the refusal, then the stations and inverts in the order the
// set must hold them, which is ascending by station and not the order in the file.
const ReaderCase kCases[] = {
    {"one plan of eight profiles", [] { return riverTableHeader() + lines({station("100", 95), station("200", 96)}); },
     "", {100, 200}, {95, 96}},
    {"eight plans of one profile each", [] { return riverTableHeader(1, 8, 1) + lines({station("100", 95)}); },
     "", {100}, {95}},
    {"the first line in lower case",
     [] { return "profile" + riverTableHeader().substr(7) + lines({station("100", 95)}); }, kOpenError, {}, {}},
    {"fewer than eleven lines", [] { return std::string("Profile table\nline 2\n# Plans             = 1\n"); }, kOpenError, {}, {}},
    {"one plan of nine profiles", [] { return riverTableHeader(1, 1, 9); }, "File contains data for\n too many profiles.", {}, {}},
    {"two plans of four profiles", [] { return riverTableHeader(1, 2, 4); },
     "File contains data for more than one Plan.\nEdit file to include data for this plan only.", {}, {}},
    {"one plan of seven profiles", [] { return riverTableHeader(1, 1, 7); }, "File contains data for\n fewer than 8 profiles.", {}, {}},
    {"two rivers", [] { return riverTableHeader(2); },
     "File contains data for more than one stream.\nEdit file to include data for this stream only.", {}, {}},
    {"no plans line", [] { return riverTableHeader(1, -1, 8); },
     "File contains data for less than one Plan.\nEdit file to include data for one plan.", {}, {}},
    {"no profiles line", [] { return riverTableHeader(1, 1, -1); }, "File contains data for\n fewer than 8 profiles.", {}, {}},
    {"no rivers line", [] { return riverTableHeader(-1) + lines({station("100", 95)}); }, "", {100}, {95}},
    {"descending stations come out ascending",
     [] { return riverTableHeader() + lines({station("300", 97), station("200", 96), station("100", 95)}); }, "",
     {100, 200, 300}, {95, 96, 97}},
    {"a station met twice keeps both in file order",
     [] { return riverTableHeader() + lines({station("200", 96), station("100", 95), station("200", 99)}); }, "",
     {100, 200, 200}, {95, 96, 99}},
    {"a blank line between profile lines is skipped",
     [] {
         std::string data = riverTableLines(station("100", 95));
         // Inserted after the first profile line, one line empty and one of blanks. If either
         // ended the block, the station would not come out with its eight profiles.
         data.insert(data.find('\n') + 1, "\n   \n");
         return riverTableHeader() + data;
     },
     "", {100}, {95}},
    {"a line with two fields drops its station; the next line starts a new one",
     [] {
         // The second line has a discharge and an invert but no stage. Station 150 is dropped
         // together with its good first line, and 200 must still be read whole.
         return riverTableHeader() + riverTableLine("150", 0, 2000, 95.5, 97) +
                "Bear Creek        150             PF 2         3400.00      95.50\n" + lines({station("200", 96)});
     },
     "", {200}, {96}},
    {"the station and the invert come from the first line of a block",
     [] {
         RiverTableStation s = station("100", 95);
         std::string text = riverTableHeader();
         // Lines after the first carry station 999 and invert 50. Either number in the result
         // would show that a later line had overridden the first.
         for (int k = 0; k < 8; ++k) text += riverTableLine(k == 0 ? "100" : "999", k, s.flows[k], k == 0 ? 95 : 50, s.stages[k]);
         return text;
     },
     "", {100}, {95}},
    {"a bridge label as station drops its block",
     [] { return riverTableHeader() + lines({station("Bridge", 95), station("200", 96)}); }, "", {200}, {96}},
    {"\"Q Total\" at column 0 reads the fields from the line's start",
     [] {
         std::string text = riverTableHeader();
         const std::string headings = "Q Total  Min Ch El  W.S. Elev      River Sta";
         const std::size_t at = text.find("Reach ");
         // Overwrites the heading line from "Reach " up to its line end, so the rest of the header
         // stays valid.
         text.replace(at, text.find('\n', at) - at, headings);
         const RiverTableStation s = station("100", 95);
         for (int k = 0; k < 8; ++k) {
             char fields[80];
             std::snprintf(fields, sizeof fields, "%.2f %.2f %.2f", s.flows[k], s.invert, s.stages[k]);
             std::string line(fields);
             // Pads the three numbers with blanks up to the column where "River Sta" begins, so
             // the station text lands beneath its own heading. The numbers must stay shorter than
             // that column, because resize would also cut.
             line.resize(headings.find("River Sta"), ' ');
             text += line + "100\n";
         }
         return text;
     },
     "", {100}, {95}},
    {"lines ending in CR LF", [] { return crlf(riverTableHeader() + lines({station("100", 95), station("200", 96)})); },
     "", {100, 200}, {95, 96}},
    {"a last line without its line end is read",
     [] {
         std::string text = riverTableHeader() + lines({station("100", 95)});
         // Without its line feed the last line holds the eighth profile, so losing it would spoil
         // the check on profile 7.
         text.pop_back();
         return text;
     },
     "", {100}, {95}},
    {"a header without usable data lines gives no sections", [] { return riverTableHeader() + "\n\n   junk\n"; }, "", {}, {}},
};

class RiverTableReaderTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    TempFolder folder{"zebrivertable"};
};

TEST_P(RiverTableReaderTest, ReadsOrRefusesTheFile)
{
    const ReaderCase& c = GetParam();
    const auto path = folder.path() / "profiles.txt";
    writeFile(path, c.file());
    Wsp set;
    std::vector<std::string> refusals;
    // The reader reports a refusal in two ways, by returning 1 and by passing the text to the
    // callback. The test collects the texts in a list to see that there is exactly one.
    const int rc = readRiverTable(path.string(), set, [&](const std::string& text) { refusals.push_back(text); });
    if (!c.refusal.empty()) {
        EXPECT_EQ(rc, 1);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0], c.refusal);
        // A refused case ends here; what the set holds afterwards is not checked.
        return;
    }
    ASSERT_EQ(rc, 0) << (refusals.empty() ? std::string() : refusals[0]);
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(set.getDataType(), 1);
    EXPECT_EQ(set.getDescription(), "Imported from KOV-TUL");
    EXPECT_EQ(set.getNotes(), path.string()) << "the notes name the file";
    // Fatal on purpose, since the loop below indexes the expected lists by the section count of
    // the set.
    ASSERT_EQ(set.getNumSections(), static_cast<int>(c.stations.size()));
    for (int s = 0; s < set.getNumSections(); ++s) {
        EXPECT_EQ(set.stationAt(s), c.stations[static_cast<std::size_t>(s)]) << s;
        EXPECT_EQ(set.invertAt(s), c.inverts[static_cast<std::size_t>(s)]) << s;
    }
    // The file with a header and no usable data is read successfully with no sections, so there is
    // no section 0 to look at.
    if (set.getNumSections() > 0) {
        EXPECT_EQ(set.getNumProfiles(), 8);
        double stage = 0.0;
        double flow = 0.0;
        ASSERT_EQ(set.getStageAndDischarge(0, 7, stage, flow), 0);
        EXPECT_EQ(flow, 10800.0);
        // The eighth stage of the sample station lies 5 above its invert: 95 gives 100. It is
        // checked against the first section after sorting.
        EXPECT_DOUBLE_EQ(stage, c.inverts[0] + 5.0);
    }
}

// The test names use the index because the case names contain blanks and punctuation, which
// GoogleTest does not accept there. Inserting a case therefore renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(Files, RiverTableReaderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& reader) { return "case" + std::to_string(reader.index); });

TEST(RiverTableReader, AFileThatCannotBeOpenedIsRefused)
{
    Wsp set;
    std::string told;
    EXPECT_EQ(readRiverTable("/nonexistent/folder/profiles.txt", set, [&](const std::string& text) { told = text; }), 1);
    EXPECT_EQ(told, kOpenError);
}

TEST(RiverTableReader, RiverStaWithoutQTotalReadsTheDataFromColumn18Or35)
{
    TempFolder folder{"zebrivertable"};
    // One plan: the data from column 18, just after the reach name; eight plans: from column 35.
    for (const int plans : {1, 8}) {
        // Either one plan of eight profiles or eight plans of one profile; both give the eight
        // profiles a set needs.
        std::string text = riverTableHeader(1, plans, plans == 1 ? 8 : 1);
        const std::size_t headings = text.find("Reach ");
        text.replace(headings, text.find('\n', headings) - headings, "Reach River Sta");
        const std::size_t dataColumn = plans == 1 ? 18 : 35;
        const int lines = 8;
        for (int k = 0; k < lines; ++k) {
            std::string line(dataColumn, ' ');
            // Column 6 is where "River Sta" begins in the heading "Reach River Sta". The same
            // station on all eight lines makes them one section.
            line.replace(6, 3, "100");
            // Discharge, invert and stage, in that order. The last line, k = 7, gives 8000, 95.0
            // and 103, the values checked below for profile 7.
            line += std::to_string(1000 * (k + 1)) + " 95.0 " + std::to_string(96 + k) + "\n";
            text += line;
        }
        writeFile(folder.path() / "table.txt", text);
        Wsp set;
        ASSERT_EQ(readRiverTable((folder.path() / "table.txt").string(), set, {}), 0) << plans;
        ASSERT_EQ(set.getNumSections(), 1) << plans;
        EXPECT_EQ(set.stationAt(0), 100.0) << plans;
        double stage = 0.0;
        double flow = 0.0;
        ASSERT_EQ(set.getStageAndDischarge(0, 7, stage, flow), 0);
        EXPECT_EQ(flow, 8000.0) << plans;
        EXPECT_EQ(stage, 103.0) << plans;
    }
}

} // namespace
