// The '+' of a report row on the demo study computed at every plan and year, after stores that
// leave results behind a row out of date: the report objects the result windows show (and write into
// the results log) mark the very rows tabout's file of the same report marks, and no row either shows
// unmarked reads otherwise than the study computed again from scratch. A result computed before a
// damage category was added holds no value for it: it is shown out of date, eqadrun names the eadrun
// that computes it again, and the lines followed as printed lead to the study computed again. The
// programs run in this process.

#include "DamageReach.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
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
                if (!row.marked) {
                    EXPECT_EQ(row.cells, other->second.cells) << key << " is shown current";
                }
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

namespace {

// ---- A stream's total over a reach without a result ----------------------------------------------

// The blocks of the demo text of a key record (its line and the lines under it, up to an empty line
// or the key record's next line) whose first record holds `value` under `heading`, each edited.
std::string demoBlocks(const std::string& keyword, const std::string& heading, const std::string& value,
                       const std::function<std::string(std::string)>& edit = [](std::string block) { return block; })
{
    std::vector<std::string> lines;
    const std::string text = testsupport::readAll(demoFile());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    std::string blocks;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> headings = fieldsOf(lines[i]);
        if (headings.front() != keyword) continue;
        const auto column = std::find(headings.begin(), headings.end(), heading) - headings.begin();
        const std::vector<std::string> record = fieldsOf(lines[i + 1]);
        if (column >= static_cast<std::ptrdiff_t>(record.size()) || record[static_cast<std::size_t>(column)] != value)
            continue;
        std::string block = lines[i] + "\n";
        for (std::size_t k = i + 1; k < lines.size() && !lines[k].empty() && fieldsOf(lines[k]).front() != keyword; ++k)
            block += lines[k] + "\n";
        blocks += edit(block) + "\n";
    }
    return blocks;
}

std::string everyReplaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

const char* const kReachRecord = "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\n";

// A row of a report by categories and reaches: a reach's ("reach STREAM REACH") or a stream's total
// ("total STREAM"), its mark and its value cells.
struct ReachReportRow {
    std::string key;
    bool marked = false;
    std::vector<std::string> values;
};

bool isMissing(const std::string& cell) { return cell.find("***") != std::string::npos; }

// The rows as ShownRow cells (stream, stream description, reach, reach description, values).
std::vector<ReachReportRow> reachReportRows(const std::vector<ShownRow>& shown)
{
    std::vector<ReachReportRow> rows;
    std::string stream;
    for (const ShownRow& row : shown) {
        if (row.cells.size() < 5) continue;
        const std::string& description = row.cells[1];
        ReachReportRow read{{}, row.marked, std::vector<std::string>(row.cells.begin() + 4, row.cells.end())};
        if (description.rfind("Total for ", 0) == 0) {
            read.key = "total " + description.substr(description.find(": ") + 2);
        } else {
            if (!row.cells[0].empty()) stream = row.cells[0];
            read.key = "reach " + stream + " " + row.cells[2];
        }
        rows.push_back(std::move(read));
    }
    return rows;
}

// tabout's rows of the report file: those after its heading line "Stream\t...", up to an empty line.
std::vector<ReachReportRow> fileRows(const std::string& text)
{
    std::vector<ShownRow> lines = shownLines(text);
    const auto heading = std::find_if(lines.begin(), lines.end(),
                                      [](const ShownRow& line) { return line.cells.front() == "Stream"; });
    std::vector<ShownRow> rows;
    if (heading != lines.end())
        for (auto line = heading + 1; line != lines.end() && (line->cells.size() > 1 || !line->cells.front().empty());
             ++line)
            rows.push_back(*line);
    return reachReportRows(rows);
}

// One report by categories and reaches of a plan (and year): tabout's file and the report object.
struct ReachReport {
    std::string name;
    std::string file;
    int number;
    std::vector<std::string> args;
    bool equivalent;
};

std::vector<ReachReport> reachReports(const std::vector<std::string>& plans)
{
    std::vector<ReachReport> all;
    for (const std::string& plan : plans) {
        for (const std::string& year : kYearNames)
            all.push_back({"EADByCategoriesAndReaches " + plan + " " + year,
                           "Zeb_Results_EadByCats&Reaches_" + plan + "_" + year + ".txt", 5, {plan, year}, false});
        all.push_back({"EquivByCategoriesAndReaches " + plan, "Zeb_Results_EquivDamageByCats&Reaches_" + plan + ".txt", 15,
                       {plan}, true});
    }
    return all;
}

// Each report's rows as tabout writes them (a tabout of every plan and year) and as the windows show
// them, by report name; the second of each pair the report object's.
using ReachReportsShown = std::map<std::string, std::pair<std::vector<ReachReportRow>, std::vector<ReachReportRow>>>;

}  // namespace

class StreamTotals : public RowMarks {
public:
    ReachReportsShown shownReports(const std::vector<std::string>& plans)
    {
        for (const std::string& plan : plans)
            for (const std::string& year : kYearNames) static_cast<void>(program({"tabout", m_study, plan, year}));
        const Files files = resultReports(m_study);
        ReachReportsShown shown;
        withOpenStudy(m_study, [&](Study&) {
            for (const ReachReport& report : reachReports(plans)) {
                const auto file = files.find(report.file);
                EXPECT_NE(file, files.end()) << report.file;
                std::unique_ptr<QueryObject> object = report.equivalent
                                                          ? createEquivalentResultsReport(report.number, report.args)
                                                          : QueryObject::createReport(report.number, report.args);
                ASSERT_NE(object, nullptr) << report.name;
                shown[report.name] = {file == files.end() ? std::vector<ReachReportRow>{} : fileRows(file->second),
                                      reachReportRows(shownRows(readReport(*object)))};
            }
        });
        return shown;
    }
};

// After each store on the computed demo that leaves a reach of the stream without a result for a plan
// and year, the reports by categories and reaches (tabout's files and the report objects the windows
// show and log alike) show no figure in the stream's total row while a reach it sums has no result;
// no figure either shows unmarked reads otherwise than the study computed again from scratch; the
// window's rows and tabout's are marked alike; and the reports of the plans and years the store left
// whole keep their totals to the digit.
TEST_F(StreamTotals, AStreamsTotalShowsNoFigureWhileAReachItSumsHasNoResult)
{
    const auto upperBlocks = [](const std::function<std::string(std::string)>& edit) {
        return demoBlocks("Freq_Name", "Reach", "Upper", edit) + demoBlocks("Rate_Name", "Reach", "Upper", edit);
    };
    const auto same = [](std::string block) { return block; };
    struct Store {
        const char* name;
        std::function<void(StreamTotals&)> make;
        std::vector<std::string> plans;
        // The files the store leaves as they were.
        std::vector<std::string> unchanged;
    };
    const Store stores[] = {
        {"Upper deleted as its editor deletes it, then stored back with its functions by econload",
         [&](StreamTotals& test) {
             withOpenStudy(test.m_study, [](Study& study) {
                 DamageReach reach;
                 ASSERT_EQ(study.mp_damageReachList->readByName("Upper", reach), 0);
                 ASSERT_EQ(study.mp_damageReachList->deleteCurrent(), 0);
             });
             const std::string records = std::string(kReachRecord) +
                                         "Upper\tFarmsteads above the mill\tBear Creek\t10000\t15000\tBoth\t12500\n\n" +
                                         upperBlocks(same);
             ASSERT_EQ(test.import(records), 0) << test.printed;
         },
         {"Without", "Levee"},
         {}},
        {"a plan Alt added with the Without plan's functions at every key and nothing computed",
         [&](StreamTotals& test) {
             const auto alt = [](std::string block) {
                 return everyReplaced(block, "\tLevee\t", "\tAlt\t");
             };
             std::string records = "Plan_Name\tPlan_Desc\nAlt\tAnother plan\n\n";
             for (const char* keyword : {"WSP_Name", "Freq_Name", "Rate_Name"})
                 records += demoBlocks(keyword, "Plan", "Levee", alt);
             ASSERT_NE(records.find("\tAlt\t"), std::string::npos);
             ASSERT_EQ(test.import(records), 0) << test.printed;
         },
         {"Without", "Levee", "Alt"},
         {"Zeb_Results_EadByCats&Reaches_Without_2025.txt", "Zeb_Results_EadByCats&Reaches_Without_2075.txt",
          "Zeb_Results_EadByCats&Reaches_Levee_2025.txt", "Zeb_Results_EadByCats&Reaches_Levee_2075.txt",
          "Zeb_Results_EquivDamageByCats&Reaches_Without.txt", "Zeb_Results_EquivDamageByCats&Reaches_Levee.txt"}},
        {"a reach Top added at the upper end of the stream with Upper's functions",
         [&](StreamTotals& test) {
             const std::string records =
                 std::string(kReachRecord) + "Upper\tFarmsteads above the mill\tBear Creek\t10000\t14000\tBoth\t12500\n" +
                 "Top\tAbove the farmsteads\tBear Creek\t14000\t15000\tBoth\t14500\n\n" +
                 upperBlocks([](std::string block) { return everyReplaced(block, "Upper", "Top"); });
             ASSERT_EQ(test.import(records), 0) << test.printed;
         },
         {"Without", "Levee"},
         {}},
        {"the Levee plan's result of 2025 at Lower removed",
         [](StreamTotals& test) {
             withOpenStudy(test.m_study, [](Study& study) {
                 EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
                 int lookupRecord = -1, dataRecord = -1;
                 ASSERT_EQ(results.locateByNames("Levee", "2025", "Bear Creek", "Lower", "", lookupRecord, dataRecord), 0);
                 ASSERT_EQ(results.unassignCurrent(), 0);
                 ASSERT_EQ(results.pack(), 0);
             });
         },
         {"Without", "Levee"},
         {"Zeb_Results_EadByCats&Reaches_Without_2025.txt", "Zeb_Results_EadByCats&Reaches_Without_2075.txt",
          "Zeb_Results_EadByCats&Reaches_Levee_2075.txt"}},
    };
    for (const Store& store : stores) {
        SCOPED_TRACE(store.name);
        log.clear();
        computedStudy(testsupport::readAll(demoFile()));
        if (HasFatalFailure()) return;
        shownReports(kPlanNames);
        const Files before = resultReports(m_study);
        store.make(*this);
        if (HasFatalFailure()) return;

        const ReachReportsShown shown = shownReports(store.plans);
        const Files after = resultReports(m_study);
        ReachReportsShown right;
        withCopyComputedAgain([&] { right = shownReports(store.plans); });
        if (HasFatalFailure()) return;

        int totalsWithoutFigure = 0;
        for (const auto& [name, pair] : shown) {
            SCOPED_TRACE(name);
            const auto& [file, object] = pair;
            for (const std::vector<ReachReportRow>* rows : {&file, &object}) {
                SCOPED_TRACE(rows == &file ? "tabout's file" : "the report object");
                ASSERT_FALSE(rows->empty());
                // A stream's reach without a result: its total row shows no figure.
                bool reachMissing = false;
                for (const ReachReportRow& row : *rows) {
                    const bool noFigure = std::all_of(row.values.begin(), row.values.end(), isMissing);
                    if (row.key.rfind("reach ", 0) == 0) {
                        reachMissing = reachMissing || noFigure;
                        continue;
                    }
                    EXPECT_EQ(noFigure, reachMissing) << row.key;
                    totalsWithoutFigure += noFigure ? 1 : 0;
                    reachMissing = false;
                }
                // No figure shown unmarked differs from the study computed again.
                const auto& rightRows = rows == &file ? right[name].first : right[name].second;
                for (const ReachReportRow& row : *rows) {
                    if (row.marked) continue;
                    const auto other = std::find_if(rightRows.begin(), rightRows.end(),
                                                    [&](const ReachReportRow& r) { return r.key == row.key; });
                    ASSERT_NE(other, rightRows.end()) << row.key;
                    ASSERT_EQ(other->values.size(), row.values.size()) << row.key;
                    for (std::size_t j = 0; j < row.values.size(); ++j) {
                        if (isMissing(row.values[j])) continue;
                        EXPECT_EQ(row.values[j], other->values[j]) << row.key << " is shown current";
                    }
                }
            }
            // The window marks the rows tabout marks (each in its own order of the reaches).
            const auto marked = [](const std::vector<ReachReportRow>& rows) {
                std::map<std::string, bool> marks;
                for (const ReachReportRow& row : rows) marks[row.key] = row.marked;
                return marks;
            };
            EXPECT_EQ(marked(file), marked(object));
            EXPECT_EQ(marked(file).size(), file.size());
        }
        EXPECT_GT(totalsWithoutFigure, 0);
        for (const std::string& name : store.unchanged) {
            ASSERT_TRUE(before.count(name) && after.count(name)) << name;
            EXPECT_EQ(after.at(name), before.at(name)) << name;
        }
    }
}

