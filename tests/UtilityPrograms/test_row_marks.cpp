// The '+' of a report row on the demo study computed at every plan and year, after stores that
// leave results behind a row out of date: the report objects the result windows show (and write into
// the results log) mark the very rows tabout's file of the same report marks, and no row either shows
// unmarked reads otherwise than the study computed again from scratch. A result computed before a
// damage category was added holds no value for it: it is shown out of date, eqadrun names the eadrun
// that computes it again, and the lines followed as printed lead to the study computed again. The
// programs run in this process.

#include "QueryObject.h"
#include "ResultReportFactories.h"
#include "StatusCodes.h"
#include "Study.h"

#include "computed_studies.h"
#include "printed_roads.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace console_test;

using Rows = std::vector<std::vector<std::string>>;
using Files = std::map<std::string, std::string>;

const std::vector<std::string> kPlanNames = {"Without", "Levee"};
const std::vector<std::string> kYearNames = {"2025", "2075"};
const std::vector<std::string> kReachNames = {"Lower", "Middle", "Upper"};
const std::vector<std::string> kStreamNames = {"Bear Creek"};

bool isOneOf(const std::string& text, const std::vector<std::string>& names)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}

// A report object and tabout's file (files) of the same report: rows marked in any of the files
// count as marked. `plan` names the plan of a report of one plan whose rows do not name it.
struct Twin {
    std::string name;
    int number;
    std::vector<std::string> args;
    bool equivalent;
    std::vector<std::string> files;
    std::string plan;
};

std::vector<Twin> twins()
{
    const auto file = [](const std::string& report, const std::string& suffix) {
        return "Zeb_Results_" + report + suffix + ".txt";
    };
    std::vector<Twin> all = {
        {"EADByPlansAndYears", 7, {}, false, {file("EadByPlansAndYears", "")}, ""},
        {"EquivByCategoriesAndPlans", 13, {}, true, {file("EquivDamageByCats&Plans", "")}, ""},
        {"EquivByPlans", 11, {}, true, {file("EquivDamageReducedByPlan", "")}, ""},
    };
    for (const std::string& year : kYearNames) {
        all.push_back({"EADByCategoriesAndPlans " + year, 4, {year}, false, {file("EadByCats&Plans", "_" + year)}, ""});
        all.push_back({"EADReducedByPlans " + year, 18, {year}, false, {file("EadReducedByPlans", "_" + year)}, ""});
        all.push_back(
            {"ProjectPerformanceFullReport " + year, 23, {year}, false, {file("ProjectPerformance", "_" + year)}, ""});
    }
    for (const std::string& plan : kPlanNames) {
        all.push_back({"EquivByCategoriesAndReaches " + plan, 15, {plan}, true,
                       {file("EquivDamageByCats&Reaches", "_" + plan)}, plan});
        all.push_back(
            {"EquivByReaches " + plan, 12, {plan}, true, {file("EquivDamageReducedByReaches", "_" + plan)}, plan});
        // The target stage of every year against the project performance of each year, the damage by
        // reach of every year against the damage by category of each: reports without a twin of their own.
        Twin stages{"TargetStageReport " + plan, 29, {plan}, false, {}, plan};
        Twin byYears{"EADByReachesAndYears " + plan, 8, {plan}, false, {}, plan};
        for (const std::string& year : kYearNames) {
            const std::string planYear = "_" + plan + "_" + year;
            all.push_back({"EADByCategoriesAndReaches " + plan + " " + year, 5, {plan, year}, false,
                           {file("EadByCats&Reaches", planYear)}, plan});
            all.push_back({"EADReducedByReaches " + plan + " " + year, 19, {plan, year}, false,
                           {file("EadReducedByReaches", planYear)}, plan});
            all.push_back({"ProjectPerformance " + plan + " " + year, 22, {plan, year}, false,
                           {file("ProjectPerformance", "_" + year)}, plan});
            stages.files.push_back(file("ProjectPerformance", "_" + year));
            byYears.files.push_back(file("EadByCats&Reaches", planYear));
        }
        all.push_back(stages);
        all.push_back(byYears);
    }
    return all;
}

// A row as it is shown: whether it carries '+' and its cells, the mark taken off.
struct ShownRow {
    bool marked = false;
    std::vector<std::string> cells;
};

// The rows of a report by what they show ("plan P", "reach P R", "total S"), the plan and stream
// known from the rows before (a report of one plan starts from `plan`); rows that show none of
// them (the headings of a file) are left out.
std::map<std::string, ShownRow> rowsByWhatTheyShow(const std::vector<ShownRow>& rows, std::string plan)
{
    std::map<std::string, ShownRow> shown;
    std::string stream;
    for (const ShownRow& row : rows) {
        const std::vector<std::string>& cells = row.cells;
        const std::size_t labels = std::min<std::size_t>(cells.size(), 4);
        for (std::size_t i = 0; i < labels; ++i)
            if (isOneOf(cells[i], kStreamNames)) stream = cells[i];
        std::string key;
        if (labels > 1 && (cells[0].rfind("Total ", 0) == 0 || cells[1].rfind("Total ", 0) == 0)) {
            key = "total " + stream;
        } else {
            if (labels > 0 && isOneOf(cells[0], kPlanNames)) plan = cells[0];
            for (std::size_t i = 0; i < labels && key.empty(); ++i)
                if (isOneOf(cells[i], kReachNames)) key = "reach " + plan + " " + cells[i];
            if (key.empty() && labels > 0 && isOneOf(cells[0], kPlanNames)) key = "plan " + cells[0];
        }
        if (!key.empty()) shown[key] = row;
    }
    return shown;
}

// The rows of a report object: a row is marked where one of its labels begins with '+'.
std::vector<ShownRow> shownRows(const Rows& rows)
{
    std::vector<ShownRow> shown;
    for (std::vector<std::string> cells : rows) {
        ShownRow row;
        for (std::size_t i = 0; i < cells.size() && i < 4; ++i)
            if (cells[i].rfind('+', 0) == 0) {
                row.marked = true;
                cells[i].erase(0, 1);
            }
        row.cells = std::move(cells);
        shown.push_back(std::move(row));
    }
    return shown;
}

// The lines of a tabout file: a line is marked where it begins with '+'.
std::vector<ShownRow> shownLines(const std::string& text)
{
    std::vector<ShownRow> shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ShownRow row;
        row.marked = line.rfind('+', 0) == 0;
        if (row.marked) line.erase(0, 1);
        row.cells = fieldsOf(line);
        shown.push_back(std::move(row));
    }
    return shown;
}

// Which rows a report marks, by what they show.
std::map<std::string, bool> marks(const std::map<std::string, ShownRow>& rows)
{
    std::map<std::string, bool> marked;
    for (const auto& [key, row] : rows) marked[key] = row.marked;
    return marked;
}

// Which rows tabout's files of a twin mark: a row marked in any of them is.
std::map<std::string, bool> fileMarks(const Twin& twin, const Files& files)
{
    std::map<std::string, bool> marked;
    for (const std::string& name : twin.files) {
        const auto file = files.find(name);
        if (file == files.end()) {
            ADD_FAILURE() << twin.name << ": tabout wrote no " << name;
            continue;
        }
        for (const auto& [key, row] : rowsByWhatTheyShow(shownLines(file->second), twin.plan)) {
            // A file of every plan's rows holds those of other plans than the twin's own.
            if (!twin.plan.empty() && key.rfind("reach " + twin.plan + " ", 0) != 0 && key.rfind("total ", 0) != 0)
                continue;
            marked[key] = marked[key] || row.marked;
        }
    }
    return marked;
}

// The rows of every twin's report object, run on the study of the folder as the windows run them.
std::map<std::string, std::map<std::string, ShownRow>> reportObjectRows(const std::string& study)
{
    std::map<std::string, std::map<std::string, ShownRow>> rows;
    withOpenStudy(study, [&](Study&) {
        for (const Twin& twin : twins()) {
            std::unique_ptr<QueryObject> report = twin.equivalent
                                                      ? createEquivalentResultsReport(twin.number, twin.args)
                                                      : QueryObject::createReport(twin.number, twin.args);
            if (!report) {
                ADD_FAILURE() << twin.name << ": no report";
                continue;
            }
            rows[twin.name] = rowsByWhatTheyShow(shownRows(readReport(*report)), twin.plan);
        }
    });
    return rows;
}

class RowMarks : public ComputedStudies {
public:
    // tabout of every plan and year, as a user writes the reports of each: the files written.
    Files taboutFiles(int expected)
    {
        for (const std::string& plan : kPlanNames)
            for (const std::string& year : kYearNames)
                EXPECT_EQ(program({"tabout", m_study, plan, year}), expected) << plan << " " << year << "\n" << printed;
        return resultReports(m_study);
    }

    // A damage category, its occupancy type and a structure of it in the reach Lower stored as a
    // study stored before its results went out of date with a new category (or one whose mark of
    // them was refused) holds them: the results as they were computed, holding no value for it.
    void storeCategoryTheResultsLack()
    {
        const std::string demo = testsupport::readAll(demoFile());
        std::string structure = structureRecords(demo, "B001");
        for (const auto& [field, value] : std::vector<std::pair<int, std::string>>{
                 {1, "Barn 1"}, {3, "Farm"}, {5, "FARM1"}, {6, "3000"}, {9, "500"}, {0, "F001"}})
            structure = withStructureField(structure, "B001", field, value);
        ASSERT_NE(structure.find("\nF001\t"), std::string::npos) << structure;
        const std::string records =
            "Cat_Name\tCat_Description\tCost_Factor\nFarm\tFarm buildings\t1\n"
            "Occ_Name\tOcc_Description\tCat_Name\tParameter\tStart_Data\n"
            "FARM1\tBarn\tFarm\tStage\t-1\t0\t1\t2\t4\t6\t8\n"
            "FARM1\t\t\tS \t0\t8\t20\t28\t40\t48\t52\n"
            "FARM1\t\t\tSN\t0\t2\t4\t5\t6\t6\t6\n"
            "FARM1\t\t\tStage\t-1\t0\t1\t2\t4\t6\t8\n"
            "FARM1\t\t\tC \t0\t10\t30\t45\t65\t75\t80\n"
            "FARM1\t\t\tCN\t0\t3\t5\t6\t7\t7\t7\n"
            "FARM1\t\t\tStruct\tN\t\t0.5\t\tN\t\t10\t\tT\t50\t90\t110\t \t0\t\t\t \t0\t\t\t\n" +
            structure;
        testsupport::withResultTablesKept(m_study, [&] { ASSERT_EQ(import(records), 0) << printed; });
    }
};

// A store on the computed demo, as a user makes it.
struct Store {
    const char* name;
    std::function<void(RowMarks&)> make;
};

}  // namespace

// After each store: every report object marks the rows tabout's file of the same report marks, some
// rows are marked, and no row shown unmarked (reach, plan or total, in a report object or a file)
// reads otherwise than the same row of the study computed again from scratch.
TEST_F(RowMarks, TheReportObjectsMarkTheRowsTaboutsFilesMarkAndNoUnmarkedRowDiffersFromTheStudyComputedAgain)
{
    const Store stores[] = {
        {"an input of the Without plan alone: its own frequency function of 2025 at Middle",
         [](RowMarks& test) {
             ASSERT_EQ(test.import("Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tUncertType\tProbMatHi"
                                   "\tDesc\nMiddle 2025 W\tWithout\t2025\tBear Creek\tMiddle\t50\tL\tQ\t-1\t\tRaised\n"
                                   "\tLP3\t3.35\t0.25\t-0.1\n"),
                       0)
                 << test.printed;
         }},
        {"an input of the Levee plan alone: its levee's top at Lower",
         [](RowMarks& test) {
             ASSERT_EQ(test.import("Levee_Name\tPlan\tYear\tStream\tReach\tElTop\tDesc\n"
                                   "Lower levee\tLevee\t2025\tBear Creek\tLower\t102.4\tRaised levee\n"),
                       0)
                 << test.printed;
         }},
        {"the Without plan's equivalent annual damage not computed again after its result at Upper 2075",
         [](RowMarks& test) {
             ASSERT_EQ(test.import("Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tUncertType\tProbMatHi"
                                   "\tDesc\nUpper 2075 W\tWithout\t2075\tBear Creek\tUpper\t50\tL\tQ\t-1\t\tWithout only\n"
                                   "\tLP3\t3.45\t0.25\t-0.1\n"),
                       0)
                 << test.printed;
             for (const std::vector<std::string>& command :
                  std::vector<std::vector<std::string>>{{"stagedmg", test.m_study, "Without", "2075"},
                                                        {"eadrun", test.m_study, "Without", "2075"},
                                                        {"eadrun", test.m_study, "Levee", "2075"},
                                                        {"eqadrun", test.m_study, "Levee"}})
                 ASSERT_EQ(test.program(command), 0) << commandLine(command) << "\n" << test.printed;
         }},
        {"one reach of the stream: the value of B041 at Middle",
         [](RowMarks& test) {
             const std::string demo = testsupport::readAll(demoFile());
             ASSERT_EQ(test.import(structureRecords(withStructureField(demo, "B041", 9, "400"), "B041")), 0)
                 << test.printed;
         }},
        {"a damage category the results hold no value for", [](RowMarks& test) { test.storeCategoryTheResultsLack(); }},
    };
    for (const Store& store : stores) {
        SCOPED_TRACE(store.name);
        log.clear();
        computedStudy(testsupport::readAll(demoFile()));
        if (HasFatalFailure()) return;
        store.make(*this);
        if (HasFatalFailure()) return;

        const Files files = taboutFiles(kStatusRecalculationRequired);
        const auto objects = reportObjectRows(m_study);
        Files rightFiles;
        std::map<std::string, std::map<std::string, ShownRow>> rightObjects;
        withCopyComputedAgain([&] {
            rightFiles = taboutFiles(0);
            rightObjects = reportObjectRows(m_study);
        });
        if (HasFatalFailure()) return;

        bool anyMarked = false;
        for (const Twin& twin : twins()) {
            SCOPED_TRACE(twin.name);
            const auto found = objects.find(twin.name);
            if (found == objects.end()) continue;
            const std::map<std::string, bool> shown = marks(found->second);
            EXPECT_FALSE(shown.empty());
            EXPECT_EQ(shown, fileMarks(twin, files));
            for (const auto& [key, marked] : shown) anyMarked = anyMarked || marked;
            const std::map<std::string, ShownRow>& right = rightObjects[twin.name];
            for (const auto& [key, row] : found->second) {
                const auto other = right.find(key);
                ASSERT_NE(other, right.end()) << key;
                EXPECT_FALSE(other->second.marked) << key;
                if (!row.marked) EXPECT_EQ(row.cells, other->second.cells) << key << " is shown current";
            }
        }
        EXPECT_TRUE(anyMarked);
        EXPECT_EQ(figuresShownCurrentDiffering(files, rightFiles), std::vector<std::string>{});
    }
}

// Results computed before a category was added (a study stored so, or one whose mark of its results
// was refused): every report shows them out of date, eqadrun ends with its line that names the
// eadrun computing the first of them again (the Without plan's of 2025) instead of failing in the
// numerics, and tabout's lines followed as printed lead to the reports of the study computed again.
TEST_F(RowMarks, AResultThatHoldsNoValueForACategoryIsShownOutOfDateAndTheLinesComputeItAgain)
{
    computedStudy(testsupport::readAll(demoFile()));
    if (HasFatalFailure()) return;
    storeCategoryTheResultsLack();
    if (HasFatalFailure()) return;

    EXPECT_EQ(program({"eqadrun", m_study, "Levee"}), kStatusWithoutPlanIncomplete) << printed;
    const std::vector<std::vector<std::string>> named = commandsNamed(printed, m_study);
    ASSERT_FALSE(named.empty()) << printed;
    const std::vector<std::string>& first = named.front();
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + std::min<std::ptrdiff_t>(4, first.size())),
              (std::vector<std::string>{"eadrun", m_study, "Without", "2025"}))
        << printed;

    expectShownCurrentRightAndLinesLeadThere();
}
