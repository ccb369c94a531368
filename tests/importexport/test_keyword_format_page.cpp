// The keyword format page (docs/keyword-format.md) names every keyword and every row code the
// import knows, each as code (in backticks), so the page cannot fall behind the import; and it
// calls the row codes of triangular limits what the import takes them for.

#include "import_study_fixture.h"

#include "AsciiImport.h"
#include "DamageFunction.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "RatingCurve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path repositoryFile(const std::string& relative)
{
    return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / relative;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The limit, "lower" or "upper", that the page's tables call each row code by: a table row whose
// first cell names two codes and whose second names both limits pairs them in order; one whose
// second cell names one limit gives it to every code of the first. A code in several tables
// gathers the words of each.
std::map<std::string, std::set<std::string>> documentedLimits(const std::string& text)
{
    std::map<std::string, std::set<std::string>> limits;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::size_t split = line.find(" | ");
        if (split == std::string::npos) continue;
        std::vector<std::string> codes;
        for (std::size_t open = line.find('`'); open < split;) {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            codes.push_back(line.substr(open + 1, close - open - 1));
            open = line.find('`', close + 1);
        }
        const std::string words = line.substr(split + 3);
        const std::size_t lower = words.find("lower"), upper = words.find("upper");
        if (lower == std::string::npos && upper == std::string::npos) continue;
        for (std::size_t k = 0; k < codes.size(); ++k) {
            if (lower != std::string::npos && upper != std::string::npos && codes.size() == 2)
                limits[codes[k]].insert((k == 0) == (lower < upper) ? "lower" : "upper");
            else if (lower == std::string::npos || upper == std::string::npos)
                limits[codes[k]].insert(lower != std::string::npos ? "lower" : "upper");
        }
    }
    return limits;
}

TEST(KeywordFormatPage, NamesEveryKeywordAndRowCodeTheImportKnows)
{
    const fs::path page = repositoryFile("docs/keyword-format.md");
    ASSERT_TRUE(fs::exists(page)) << page;
    const std::string text = readAll(page);
    int keywords = 0;
    for (int kind = 0; kind < AsciiImportExport::kRecordKindCount; ++kind) {
        for (int k = 0; k < AsciiImportExport::getKeywordCount(kind); ++k) {
            const std::string& keyword = AsciiImportExport::getKeyword(kind, k);
            EXPECT_NE(text.find("`" + keyword + "`"), std::string::npos) << "keyword " << keyword;
            ++keywords;
        }
        for (std::string_view code : AsciiImport::getRowCodes(kind))
            EXPECT_NE(text.find("`" + std::string(code) + "`"), std::string::npos) << "row code " << code;
    }
    EXPECT_EQ(keywords, AsciiImportExport::kKeywordTotal);

    // Every record kind has a section whose heading names its first keyword.
    std::string headings;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("### ", 0) == 0) headings += line + "\n";
    for (int kind = 0; kind < AsciiImportExport::kRecordKindCount; ++kind) {
        const std::string& first = AsciiImportExport::getKeyword(kind, 0);
        EXPECT_NE(headings.find("`" + first + "`"), std::string::npos) << "section of " << first;
    }
}

using importtest::ImportStudy;
using importtest::line;

// The function of the kind the manager assigns to Without 2010, Main Creek, R1.
template <class Function, class Manager>
Function assignedFunction(Manager& manager)
{
    Function function;
    EXPECT_EQ(manager.readAssignedByNames(function, "Without", "2010", "Main Creek", "R1", ""), 0);
    return function;
}

// The lower and upper limit of the second row, through the object's getter of a row with bounds.
using Limits = std::pair<double, double>;
template <class Object>
Limits secondRowLimits(const Object& object,
                       int (Object::*rowWithBounds)(int, double&, double&, double&, double&) const)
{
    double x = 0, y = 0, low = 0, high = 0;
    EXPECT_EQ((object.*rowWithBounds)(1, x, y, low, high), 0);
    return Limits{low, high};
}

// Each function kind with triangular limits given row by row, imported with the values 1, 2, 3
// under its first code and 7, 8, 9 under its second: the code whose values the import keeps as
// the lower limits is the one the page calls lower, and the other the one it calls upper.
TEST(KeywordFormatPage, CallsTheTriangularRowsTheLimitsTheImportTakesThemFor)
{
    const std::map<std::string, std::set<std::string>> documented =
        documentedLimits(readAll(repositoryFile("docs/keyword-format.md")));
    const std::string where = "Without\t\t2010\t\tMain Creek\t\tR1\t\t";
    const struct {
        const char* what;
        std::string first, second;
        std::string head;  // the key and header records, the first row codes to follow
        std::function<Limits(Study&)> read;
    } cases[] = {
        {"stage-discharge", "STL", "STU",
         "Rate_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tErrType\t\t\r\nRating\t\t" + where + "T\t\t\r\n" +
             line({"", "", "Q", "0", "100", "500"}) + line({"", "", "S", "4", "5", "6"}),
         [](Study& s) {
             const RatingCurve c = assignedFunction<RatingCurve>(*s.mp_theRatingCurveAssignedManager);
             const double *low = c.getLowColumn(), *high = c.getHighColumn();
             return c.getRowCount() == 3 && low && high ? Limits{low[1], high[1]} : Limits{};
         }},
        {"frequency graph", "UDFTL", "UDFTU",
         "Freq_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tYrs\t\tFFtype\t\tDataType\t\tUncertType\t\t\r\n"
             "Flow\t\t" + where + "50\t\tG\t\tQ\t\t3\t\t\r\n" + line({"", "", "PROB", "0.5", "0.1", "0.01"}) +
             line({"", "", "FLOW", "0", "5", "10"}),
         [](Study& s) {
             FrequencyFunction f = assignedFunction<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager);
             int rows = 0;
             const double *p = nullptr, *q = nullptr, *normal = nullptr, *logNormal = nullptr, *high = nullptr,
                          *low = nullptr;
             f.getGraphColumns(rows, p, q, normal, logNormal, high, low);
             return rows == 3 && low && high ? Limits{low[1], high[1]} : Limits{};
         }},
        {"inflow-outflow", "QTL", "QTU",
         "Freq_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tYrs\t\tFFtype\t\t\r\nFlow\t\t" + where + "50\t\tL\t\t\r\n" +
             line({"", "", "LP3", "3.5", "0.25", "0"}) + line({"", "", "QIN", "0", "5", "10"}) +
             line({"", "", "QOUT", "0", "5", "10"}),
         [](Study& s) {
             return secondRowLimits(assignedFunction<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager),
                                    &FrequencyFunction::getTransformRowWithBounds);
         }},
        {"levee wave heights", "WHTTU", "WHTTL",
         "Levee_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tElTop\t\t\r\nLevee\t\t" + where + "106\t\t\r\n" +
             line({"", "", "WSE", "95", "100", "105"}) + line({"", "", "WHT", "1", "5", "10"}),
         [](Study& s) {
             return secondRowLimits(assignedFunction<Levee>(*s.mp_theLeveeAssignedManager),
                                    &Levee::getWaveHeightRowWithBounds);
         }},
        {"depth-damage", "STL", "STU",
         line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"}) +
             line({"Res", "", "Res", "Stage", "0", "1", "2"}) + line({"Res", "", "", "S", "0", "5", "10"}),
         [](Study& s) {
             DamageFunction type;
             EXPECT_EQ(s.mp_damageFunctionList->readByName("Res", type), 0);
             return secondRowLimits(*type.getComponentTable(0), &UncertainPairedData::getRowWithBounds);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportStudy fixture;
        ASSERT_EQ(fixture.openResult(), 0);
        const bool occupancy = c.head.rfind("Occ_Name", 0) == 0;
        const std::string prefix = occupancy ? "Res" : "";
        const auto run = fixture.runImport(c.head + line({prefix, "", "", c.first, "1", "2", "3"}) +
                                           line({prefix, "", "", c.second, "7", "8", "9"}) + "\r\n");
        ASSERT_EQ(run.failed, 0) << run.log;
        const Limits limits = c.read(fixture.study());
        const bool firstIsLower = limits == Limits{2.0, 8.0};
        ASSERT_TRUE(firstIsLower || (limits == Limits{8.0, 2.0})) << limits.first << " " << limits.second;
        const std::string& lower = firstIsLower ? c.first : c.second;
        const std::string& upper = firstIsLower ? c.second : c.first;
        auto called = [&](const std::string& code) {
            const auto found = documented.find(code);
            return found != documented.end() ? found->second : std::set<std::string>{};
        };
        EXPECT_EQ(called(lower), std::set<std::string>{"lower"}) << lower;
        EXPECT_EQ(called(upper), std::set<std::string>{"upper"}) << upper;
    }
}

} // namespace
