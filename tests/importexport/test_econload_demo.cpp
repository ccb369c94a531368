// The demo study of the README's main command (scripts/demo/demo-study.txt) imports whole: no
// refused or warned line, every object stored, and every plan, year and reach has the functions
// the expected-annual-damage computation needs.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "AsciiExport.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "WspProbabilities.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "function_tables.h"
#include "heads_study.h"
#include "import_study_fixture.h"
#include "program_in_folder.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The repository's demo file, found from this test folder's data folder.
fs::path demoFile() { return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "scripts" / "demo" / "demo-study.txt"; }

TEST(DemoStudy, ImportsWithoutRefusedLinesAndHoldsWhatTheComputationNeeds)
{
    ASSERT_TRUE(fs::exists(demoFile())) << demoFile();
    importtest::ImportStudy target("BearCreek");
    ASSERT_EQ(target.openResult(), 0);
    const importtest::ImportRun run = target.runImportFile(demoFile());
    ASSERT_EQ(run.result, 0) << run.log;
    EXPECT_EQ(run.rejected, 0) << run.log;
    EXPECT_EQ(run.warnings, 0) << run.log;

    const struct {
        int counter;
        int expected;
    } counts[] = {
        {AsciiImport::kCountPlans, 2},
        {AsciiImport::kCountYears, 2},
        {AsciiImport::kCountStreams, 1},
        {AsciiImport::kCountReaches, 3},
        {AsciiImport::kCountCategories, 3},
        {AsciiImport::kCountOccupancyTypes, 4},
        {AsciiImport::kCountStructures, 90},
        {AsciiImport::kCountProfileSets, 1},
        {AsciiImport::kCountFrequencyFunctions, 6},
        {AsciiImport::kCountRatingFunctions, 3},
        {AsciiImport::kCountLevees, 1},
        {AsciiImport::kCountStageDamageFunctions, 9},
    };
    for (const auto& c : counts) EXPECT_EQ(run.count(c.counter), c.expected) << "counter " << c.counter << "\n" << run.log;

    Study& study = target.study();
    for (const char* plan : {"Without", "Levee"})
        for (const char* year : {"2025", "2075"})
            for (const char* reach : {"Lower", "Middle", "Upper"}) {
                const std::string where = std::string(plan) + " " + year + " " + reach;
                FrequencyFunction frequency;
                EXPECT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, plan, year, "Bear Creek",
                                                                                   reach, ""),
                          0)
                    << where;
                RatingCurve rating;
                EXPECT_EQ(study.mp_theRatingCurveAssignedManager->readAssignedByNames(rating, plan, year, "Bear Creek",
                                                                                      reach, ""),
                          0)
                    << where;
                for (const char* category : {"Residential", "Commercial", "Public"}) {
                    AggregateDamageFunction damage;
                    EXPECT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(damage, plan, year, "Bear Creek",
                                                                                        reach, category),
                              0)
                        << where << " " << category;
                    EXPECT_EQ(damage.validate(), 0) << where << " " << category;
                }
                Levee levee;
                const int leveeRead =
                    study.mp_theLeveeAssignedManager->readAssignedByNames(levee, plan, year, "Bear Creek", reach, "");
                EXPECT_EQ(leveeRead == 0, std::string(plan) == "Levee" && std::string(reach) == "Lower") << where;
            }
}

} // namespace

namespace {

// The count of the stored function of that name and the lookup records that name it; count -1
// when there is none.
std::pair<int, int> countAndLookups(DbfFileZbAssignedManager& manager, const std::string& name)
{
    testsupport::KindTables tables = testsupport::readKindTables(manager);
    const testsupport::KindTables::Function* function = tables.find(name);
    if (!function) return {-1, 0};
    return {function->count, tables.lookupsNaming(name)};
}

}  // namespace

// A full function record under the name of a function other keys share, for a key that holds
// another shared function: the named function is written over and counts the key too, the key's
// old function counts one key fewer; a later removal of one of its keys or the delete of a plan
// takes it only with the last lookup record that names it.
TEST(DemoStudy, AFunctionStoredUnderTheNameOfAnotherKeysFunctionCountsEveryKeyThatNamesIt)
{
    importtest::ImportStudy target("BearCreek");
    ASSERT_EQ(target.openResult(), 0);
    ASSERT_EQ(target.runImportFile(demoFile()).failed, 0);
    using importtest::line;
    const std::string text =
        line({"Freq_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "Yrs", "", "FFtype", "", "DataType",
              "", "UncertType", "", "ProbMatHi", "", "Desc", ""}) +
        line({"Upper 2025", "", "Levee", "", "2075", "", "Bear Creek", "", "Upper", "", "30", "", "G", "", "Q", "",
              "-1", "", "", "", "Raised", ""}) +
        line({"", "", "PROB", "0.999", "0.5", "0.2", "0.1", "0.04", "0.02", "0.01", "0.004", "0.002"}) +
        line({"", "", "FLOW", "250", "1700", "2800", "3600", "4700", "5600", "6500", "7800", "8700"}) + "\r\n" +
        line({"Rate_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "ErrType", "", "stageBase", "",
              "baseSd", "", "baseSdl", "", "baseLo", "", "baseHi", "", "Desc", ""}) +
        line({"Lower rating", "", "Without", "", "2025", "", "Bear Creek", "", "Middle", "", "N", "", "", "", "", "",
              "", "", "", "", "", "", "Raised", ""}) +
        line({"", "", "Q", "0", "500", "1000", "2000", "4000", "8000", "20000", "80000"}) +
        line({"", "", "S", "97.6", "98.4", "98.8", "99.4", "100.4", "101.8", "104.8", "114.1"}) +
        line({"", "", "SN", "0", "0.3", "0.3", "0.3", "0.3", "0.3", "0.3", "0.3"});
    const importtest::ImportRun run = target.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.stored, 2) << run.log;
    EXPECT_EQ(run.failed, 0) << run.log;

    Study& study = target.study();
    FreqFuncAssignManager& frequencies = *study.mp_theFreqFuncAssignedManager;
    RatingCurveAssignManager& ratings = *study.mp_theRatingCurveAssignedManager;
    const struct {
        const char* step;
        std::pair<int, int> upper2025, upper2075, lowerRating, middleRating;
    } steps[] = {
        {"after the import", {3, 3}, {1, 1}, {5, 5}, {3, 3}},
        {"after the removal of Without 2025 Middle's stage-discharge function", {3, 3}, {1, 1}, {4, 4}, {3, 3}},
        {"after the delete of the plan Levee", {1, 1}, {1, 1}, {2, 2}, {1, 1}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (&s == &steps[1]) {
            ASSERT_EQ(ratings.unassignByNames("Without", "2025", "Bear Creek", "Middle"), 0);
        }
        if (&s == &steps[2]) {
            ASSERT_EQ(study.mp_planList->seekId(study.mp_planList->findIdByName("Levee")), 0);
            ASSERT_EQ(study.mp_planList->deleteCurrent(), 0);
        }
        EXPECT_EQ(countAndLookups(frequencies, "Upper 2025"), s.upper2025);
        EXPECT_EQ(countAndLookups(frequencies, "Upper 2075"), s.upper2075);
        EXPECT_EQ(countAndLookups(ratings, "Lower rating"), s.lowerRating);
        EXPECT_EQ(countAndLookups(ratings, "Middle rating"), s.middleRating);
        // Every key of the plan Without still reads its function: the one stored last.
        FrequencyFunction upper;
        ASSERT_EQ(frequencies.readAssignedByNames(upper, "Without", "2025", "Bear Creek", "Upper", ""), 0);
        EXPECT_EQ(upper.getDescription(), "Raised");
        RatingCurve lower;
        ASSERT_EQ(ratings.readAssignedByNames(lower, "Without", "2075", "Bear Creek", "Lower", ""), 0);
        EXPECT_EQ(lower.getDescription(), "Raised");
    }
}

namespace {

// The demo study exported with every section chosen and the separator text, into the file; the
// closing line of the export and what its log says.
struct DemoExport {
    std::string closingLine;
    int separatorTexts = 0;
    std::string log;
};

DemoExport exportStudy(importtest::ImportStudy& study, const std::string& separators, const fs::path& file)
{
    study.options().setSeparators(separators);
    importtest::chooseEveryExportSection(study.options());
    DemoExport result;
    AsciiExport exporter;
    EXPECT_EQ(exporter.setOutputFile(file.string()), 0);
    const fs::path log = file.string() + ".log";
    EXPECT_EQ(exporter.setLogFile(log.string()), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(exporter.run(), 0);
    testing::internal::GetCapturedStdout();
    result.closingLine = exporter.leftOutLine();
    result.separatorTexts = exporter.getSeparatorTextCount();
    result.log = testsupport::readAll(log);
    return result;
}

// The lines of the file whose first field names none of the objects (split at the separator, or at
// a tab, which the export writes whatever the separator).
std::vector<std::string> linesNamingNone(const std::string& text, char separator, const std::set<std::string>& names)
{
    std::vector<std::string> kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (names.count(line.substr(0, line.find_first_of(std::string{separator, '\t'}))) == 0) kept.push_back(line);
    }
    return kept;
}

}  // namespace

// The demo's export, written with a tab, a semicolon and a comma, reads into a new study whose
// export is the same file: every levee, rating and function reads back at its headings. With a
// comma, the texts that hold one (descriptions) do not read back as written: the export's closing
// line counts them, its log names each, and only the lines of those objects differ.
TEST(DemoStudy, ItsExportWithEachSeparatorReadsIntoANewStudyThatExportsTheSameFile)
{
    testsupport::TempFolder files("zebdemoexport");
    struct Separator {
        const char* what;
        std::string text;
        char character;
        fs::path first, second;
        DemoExport exported;
    };
    std::vector<Separator> separators = {{"tab", "\t", '\t', {}, {}, {}},
                                         {"semicolon", ";", ';', {}, {}, {}},
                                         {"comma", ",", ',', {}, {}, {}}};
    {
        importtest::ImportStudy source("BearCreek");
        ASSERT_EQ(source.openResult(), 0);
        ASSERT_EQ(source.runImportFile(demoFile()).failed, 0);
        for (std::size_t k = 0; k < separators.size(); ++k) {
            Separator& s = separators[k];
            s.first = files.path() / ("first-" + std::to_string(k) + ".txt");
            s.second = files.path() / ("second-" + std::to_string(k) + ".txt");
            s.exported = exportStudy(source, s.text, s.first);
        }
        // The export's own file writes over the study it came from without a word: every key record
        // carries every keyword of its kind, so no block resets what a stored object holds.
        source.options().setSeparators("\t");
        const importtest::ImportRun again = source.runImportFile(separators[0].first);
        EXPECT_EQ(again.failed + again.warnings + again.notes, 0) << again.log;
    }
    for (const Separator& s : separators) {
        SCOPED_TRACE(s.what);
        std::set<std::string> told;
        const std::regex object("of the [a-z -]+ \"([^\"]*)\" holds the separator");
        for (std::sregex_iterator it(s.exported.log.begin(), s.exported.log.end(), object), end; it != end; ++it)
            told.insert((*it)[1]);
        EXPECT_GE(s.exported.separatorTexts, static_cast<int>(told.size()));
        if (s.character == ',') {
            // The plan Levee, the category Public, the occupancy type RES1 and the frequency functions
            // and levee whose descriptions hold commas.
            for (const char* name : {"Levee", "Public", "RES1", "Lower 2025", "Upper 2025", "Lower levee"})
                EXPECT_EQ(told.count(name), 1U) << name << "\n" << s.exported.log;
            EXPECT_NE(s.exported.closingLine.find("wrote " + std::to_string(s.exported.separatorTexts) +
                                                  " text(s) that hold the separator (,) and will not read back as "
                                                  "written"),
                      std::string::npos)
                << s.exported.closingLine;
        } else {
            EXPECT_EQ(s.exported.separatorTexts, 0) << s.exported.log;
            EXPECT_EQ(s.exported.closingLine, "");
        }

        importtest::ImportStudy target("Copy");
        ASSERT_EQ(target.openResult(), 0);
        target.options().setSeparators(s.text);
        const importtest::ImportRun run = target.runImportFile(s.first);
        ASSERT_EQ(run.result, 0);
        // The export writes no comma in a number: the file reads back without a line, the stages
        // and elevations of the 90 structures among them.
        if (s.character != ',') {
            EXPECT_EQ(run.failed + run.warnings + run.notes, 0) << run.log;
        }
        EXPECT_EQ(run.count(AsciiImport::kCountLevees), 1) << run.log;
        EXPECT_EQ(run.count(AsciiImport::kCountRatingFunctions), 3) << run.log;
        exportStudy(target, s.text, s.second);

        const std::string first = testsupport::readAll(s.first), second = testsupport::readAll(s.second);
        ASSERT_FALSE(first.empty());
        const std::vector<std::string> a = linesNamingNone(first, s.character, told);
        const std::vector<std::string> b = linesNamingNone(second, s.character, told);
        EXPECT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
            if (a[k] != b[k]) {
                ADD_FAILURE() << "first difference at line " << k + 1 << ":\n" << a[k] << "\n" << b[k];
                break;
            }
        if (told.empty()) {
            EXPECT_EQ(first, second);
        }
    }
}

namespace {

// The text with every tab saved as the separator, as a spreadsheet of a locale that separates by
// it saves the file.
std::string withEveryTabAs(std::string text, char separator)
{
    std::replace(text.begin(), text.end(), '\t', separator);
    return text;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The key records of the tab file that begin with the keyword and a tab.
int keyRecords(const std::string& text, const std::string& keyword)
{
    return occurrences("\n" + text, "\n" + keyword + "\t");
}

// The lines of the sections the file's Struc_Name and Levee_Name key records open, each key record
// with the lines up to the next line the import takes for a key record (none but a WSP_Probability
// line of its own, in a file whose every tab is another separator).
int linesOfSections(const std::string& text, char separator)
{
    int count = 0;
    bool within = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (line.rfind("Struc_Name" + std::string(1, separator), 0) == 0 ||
            line.rfind("Levee_Name" + std::string(1, separator), 0) == 0)
            within = true;
        else if (line == "WSP_Probability")
            within = false;
        if (within) ++count;
    }
    return count;
}

}  // namespace

// The demo's export with every tab saved as ";" or ",": its Struc_Name and Levee_Name key records
// are one field each, whose first ten characters are the keyword. Each is refused with every line
// up to the next key record, told once with the separator it holds, the study's and how to read
// the file; the lines above the first of them belong to no key record, and those of the profile
// probabilities' own key record are refused as lines of another separator. Read into the demo and
// into a new study, nothing is added, and the lines of those sections are counted refused. Saved with that separator
// chosen alone, as the import window stores its choice in the study, econload reads the file whole.
TEST(DemoStudy, ItsExportWithEveryTabSavedAsAnotherSeparatorAddsNothing)
{
    testsupport::TempFolder files("zebdemoother");
    struct Other {
        char character;
        std::string text;
        fs::path file;
    };
    std::vector<Other> others = {{';', {}, {}}, {',', {}, {}}};
    // Each such key record is told once.
    int sections = 0;
    auto expectNothingAdded = [&](importtest::ImportStudy& target, const Other& o) {
        const std::string s(1, o.character);
        headstest::StudyTables before = headstest::readStudyTables(target.study());
        // The study's profile probabilities, which a probability record writes.
        before.push_back(testsupport::readWholeRecords(*target.study().mp_wspProbabilities));
        const importtest::ImportRun run = target.runImportFile(o.file);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.stored, 0) << run.log;
        // The last line counts every line of those sections among the refused records.
        EXPECT_GE(run.failed, linesOfSections(o.text, o.character)) << run.log;
        EXPECT_EQ(run.outcome, kStatusRecordIncomplete) << run.log;
        const std::string told = "\" separates its keywords with \"" + s +
                                 "\", a separator other than the study's (the tab), so its fields cannot be read: it "
                                 "and every line up to the next key record are refused, and nothing of them is stored. "
                                 "To read such a file, save it with a tab between its fields, which every study reads, "
                                 "or tick " + std::string(o.character == ';' ? "Semicolon" : "Comma") +
                                 " alone under Field separators in the window program's File > Import Study Data and "
                                 "import it there: the study keeps that separator, and econload reads with it from "
                                 "then on.\n";
        EXPECT_EQ(occurrences(run.log, told), sections) << run.log;
        EXPECT_TRUE(run.logHas(": the key record \"Struc_Name" + s + "Struc_Desc" + s + "Date" + s)) << run.log;
        EXPECT_TRUE(run.logHas(": the key record \"Levee_Name" + s + s + "Plan" + s + s + "Year")) << run.log;
        // The structure lines are not read as names.
        EXPECT_FALSE(run.logHas("longer than 32 characters")) << run.log;
        headstest::StudyTables after = headstest::readStudyTables(target.study());
        after.push_back(testsupport::readWholeRecords(*target.study().mp_wspProbabilities));
        EXPECT_TRUE(after == before) << "after:\n" << headstest::describe(after) << "before:\n"
                                     << headstest::describe(before);
    };
    {
        importtest::ImportStudy demo("BearCreek");
        ASSERT_EQ(demo.openResult(), 0);
        ASSERT_EQ(demo.runImportFile(demoFile()).failed, 0);
        const fs::path tabFile = files.path() / "demo-tab.txt";
        exportStudy(demo, "\t", tabFile);
        const std::string tabText = testsupport::readAll(tabFile);
        ASSERT_NE(tabText.find("\nStruc_Name\tStruc_Desc\tDate\t"), std::string::npos) << tabText;
        ASSERT_NE(tabText.find("\nLevee_Name\t\tPlan\t\tYear"), std::string::npos) << tabText;
        sections = keyRecords(tabText, "Struc_Name") + keyRecords(tabText, "Levee_Name");
        ASSERT_EQ(sections, 3);
        for (std::size_t k = 0; k < others.size(); ++k) {
            Other& o = others[k];
            o.text = withEveryTabAs(tabText, o.character);
            o.file = files.path() / ("demo-other-" + std::to_string(k) + ".txt");
            testsupport::writeFile(o.file, o.text);
        }
        for (const Other& o : others) {
            SCOPED_TRACE(std::string("into the demo, every tab saved as ") + o.character);
            expectNothingAdded(demo, o);
        }
    }
    for (const Other& o : others) {
        SCOPED_TRACE(std::string("into a new study, every tab saved as ") + o.character);
        importtest::ImportStudy fresh("Fresh");
        ASSERT_EQ(fresh.openResult(), 0);
        expectNothingAdded(fresh, o);
    }

    // Semicolon alone, as the import window stores it, is the separator econload reads the study
    // with (a study keeps one separator character: a choice of the tab and the semicolon keeps the
    // tab).
    testsupport::TempFolder folder("zebdemosemi");
    ASSERT_EQ(testsupport::runProgramInFolder(folder.path(), "mkstudy", {"Semi"}), 0);
    {
        importtest::OpenedStudy semi(folder.path(), "Semi");
        ASSERT_TRUE(semi.opened());
        EconGlobalParameters& options = *semi.study().getEconCalcParams()->getEconParm();
        options.setSeparators(";");
        ASSERT_EQ(options.writeAndFlush(), 0);
    }
    std::string output;
    EXPECT_EQ(testsupport::runProgramInFolder(folder.path(), "econload", {"Semi", "1", others[0].file.string()}, &output),
              0)
        << output;
    importtest::OpenedStudy semi(folder.path(), "Semi");
    ASSERT_TRUE(semi.opened());
    EXPECT_EQ(semi.study().mp_structureList->getRecordCount(), 90);
    Levee levee;
    EXPECT_EQ(semi.study().mp_theLeveeAssignedManager->readAssignedByNames(levee, "Levee", "2025", "Bear Creek", "Lower",
                                                                            ""),
              0);
}

namespace {

// The tab file as a spreadsheet saves it with every text cell in double quotes and the separator
// between its cells: a cell that is not a number is quoted, an empty one left empty.
std::string withTextCellsQuoted(const std::string& text, char separator)
{
    std::string saved;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Every cell, the empty ones after the last tab included.
        for (std::size_t from = 0; from <= line.size();) {
            const std::size_t end = std::min(line.find('\t', from), line.size());
            const std::string cell = line.substr(from, end - from);
            char* after = nullptr;
            const bool number = !cell.empty() && (std::strtod(cell.c_str(), &after), *after == '\0');
            saved += cell.empty() || number ? cell : "\"" + cell + "\"";
            if (end < line.size()) saved += separator;
            from = end + 1;
        }
        saved += "\r\n";
    }
    return saved;
}

// The tab file's key records: their line numbers (from 1), and how many of them hold one keyword.
struct KeyRecordLines {
    std::vector<int> lines;
    int alone = 0;
};

KeyRecordLines keyRecordLines(const std::string& text)
{
    KeyRecordLines keys;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::size_t end = line.find_first_of("\t\r");
        if (AsciiImport::findKindByFirstKeyword(line.substr(0, end)) < 0) continue;
        keys.lines.push_back(number);
        if (end == std::string::npos || line[end] == '\r') ++keys.alone;
    }
    return keys;
}

}  // namespace

// The demo's export saved with every text cell in double quotes, with tabs and with ";", into a
// new study: the import keeps the quotes, so no key record is one. Each is told once, at its line,
// naming the quotes (and the other separator, where a key record of more than one keyword shows it)
// and how to save the file; the lines are dispatched as before, and nothing is stored.
TEST(DemoStudy, ItsExportWithEveryTextCellQuotedTellsEachKeyRecordOnce)
{
    testsupport::TempFolder files("zebdemoquoted");
    std::string tabText;
    {
        importtest::ImportStudy demo("BearCreek");
        ASSERT_EQ(demo.openResult(), 0);
        ASSERT_EQ(demo.runImportFile(demoFile()).failed, 0);
        exportStudy(demo, "\t", files.path() / "demo-tab.txt");
        tabText = testsupport::readAll(files.path() / "demo-tab.txt");
    }
    const KeyRecordLines keys = keyRecordLines(tabText);
    const auto keyCount = static_cast<int>(keys.lines.size());
    ASSERT_GT(keyCount, 10);
    ASSERT_GT(keys.alone, 0);
    for (const char separator : {'\t', ';'}) {
        const bool tab = separator == '\t';
        SCOPED_TRACE(tab ? "tabs" : "\";\"");
        const fs::path file = files.path() / (tab ? "quoted-tab.txt" : "quoted-semicolon.txt");
        testsupport::writeFile(file, withTextCellsQuoted(tabText, separator));
        importtest::ImportStudy fresh("Fresh");
        ASSERT_EQ(fresh.openResult(), 0);
        const importtest::ImportRun run = fresh.runImportFile(file);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.stored, 0) << run.log;
        EXPECT_EQ(run.outcome, kStatusRecordIncomplete) << run.log;
        // The dispatch lines of a record before any key record stay.
        EXPECT_EQ(run.rejected, AsciiImport::kMaxRejectedMessages) << run.log;
        const std::string told = std::string(" in double quotes") +
                                 (tab ? "" : ", followed by \";\", a separator other than the study's (the tab)") +
                                 ": the import keeps quotes around a field as part of it, so the line is no key "
                                 "record, and the lines under it are not read as ";
        // The WSP_Probability key record is one keyword: no separator follows its quotes.
        EXPECT_EQ(occurrences(run.log, told), tab ? keyCount : keyCount - keys.alone) << run.log;
        EXPECT_EQ(run.warnings, keyCount) << run.log;
        const std::string how = std::string(" records. To read the file, save it without quotes around its fields") +
                                (tab ? "" : " and with a tab between them, which every study reads") +
                                " (in a spreadsheet's text export, no quote character).\n";
        EXPECT_EQ(occurrences(run.log, how), tab ? keyCount : keyCount - keys.alone) << run.log;
        for (const int line : keys.lines)
            EXPECT_EQ(occurrences(run.log, "Warning, line " + std::to_string(line) + ": the line's first field, \""),
                      1)
                << line;
        EXPECT_TRUE(run.logHas(tab ? ": the line's first field, \"Struc_Name\", is the keyword Struc_Name in double"
                                   : ": the line's first field, \"Struc_Name\";\"Struc_Desc\";\"Date\";\"Cat_Na..., "
                                     "is the keyword Struc_Name in double"))
            << run.log;
    }
}
