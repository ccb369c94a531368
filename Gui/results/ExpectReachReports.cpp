/*
 * Shows one reach's results as tables: an Open method replaces the placeholders of the header and
 * column titles, and FillReachTable copies the rows of a numbered report object into the table
 * and, for some windows, into the results log. A FillRule carries what differs between the tables:
 * rows and columns passed over, the number format and the form of the log. The selection has to be
 * set before Open. Columns and titles are prepared before the rows, and the log follows the order
 * of the calls.
 */
#include "ExpectReachReports.h"

#include "ExpectPlots.h"
#include "ResultChoosers.h"

#include "CategoryColumns.h"
#include "ComputationWindows.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "Notices.h"
#include "Resources.h"

#include "EadResultAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "QueryObject.h"
#include "Study.h"
#include "VersionInfo.h"

#include <charconv>

namespace {

// Below this exceedance probability a row is not shown.
constexpr double kSmallestProbability = 0.000099;

QString withDecimals(const char* format, const char* item) { return QString::asprintf(format, reportItemNumber(item)); }

// The rule of the tables whose every item but the first is a number printed with the format.
std::function<QString(int, const char*)> numbersAfterFirst(const char* format)
{
    // The lambda keeps the pointer, not a copy of the text, so the format has to outlive the rule;
    // the callers pass string literals. Column 0 keeps the report's own digits, as two decimals
    // would turn a probability of 0.001 into 0.00.
    return [format](int column, const char* item) {
        return column == 0 ? QString::fromUtf8(item) : withDecimals(format, item);
    };
}

// An item as the window shows it, its number in the log's own format: the row's '+' kept, and a
// missing value written as the window shows it, never as a number.
void writeShownNumber(ResultsLogWriter& log, const char* item)
{
    std::string_view text(item ? item : "");
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // The sign is written by hand because reportItemNumber drops it: "+12.5" logs a plus and then
    // the number 12.5.
    if (!text.empty() && text.front() == '+') log.write("+");
    while (!text.empty() && (text.front() == '+' || text.front() == ' ')) text.remove_prefix(1);
    if (text.empty()) return;
    if (text.front() == '*')
        log.write(QueryObject::kMissingText);
    else
        log << reportItemNumber(item);
}

} // namespace

// Reads the number out of an item that may carry plus signs, asterisks and blanks around it.
// from_chars accepts neither a leading plus nor a leading blank, so these go first, the marks
// before the blanks: "+ 12.5*" becomes " 12.5", then "12.5". The value stays 0 for a null item or
// one of marks alone, so a caller that must tell missing from zero has to look at the text.
double reportItemNumber(const char* item)
{
    std::string_view text(item ? item : "");
    auto strip = [&text](char c) {
        while (!text.empty() && text.front() == c) text.remove_prefix(1);
        while (!text.empty() && text.back() == c) text.remove_suffix(1);
    };
    strip('+');
    strip('*');
    strip(' ');
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// ---- The base of the reach reports -------------------------------------------------------------

void ExpectReachReportWindow::LoadInit(QWidget* form)
{
    ExpectReportWindow::LoadInit(form);
    kit::CommandTable rows{{"PlotReport", [this](kit::Window&) { return PlotReport(); }, {}}};
    for (kit::CommandRow& row : ReportCommands()) rows.push_back(std::move(row));
    InstallCommands(std::move(rows));
}

std::vector<std::string> ExpectReachReportWindow::ReachArgs() const
{
    return {m_selection.planName, m_selection.year, m_selection.streamName, m_selection.reachName};
}

// Returns 1 whether or not this window has a plot; an empty entry opens nothing. The selection is
// handed over in the callback because ExpectPlotWindow::Open takes its header texts and report
// arguments from it.
int ExpectReachReportWindow::PlotReport()
{
    const QString entry = PlotEntry();
    if (entry.isEmpty()) return 1;
    openResultWindow("ExpectedPlots", entry, *this,
                     [this](kit::Window& window) {
                         if (auto* plot = dynamic_cast<ExpectPlotWindow*>(&window)) plot->SetSelection(m_selection);
                     },
                     ResultPlacement::Centred);
    return 1;
}

// Takes over the report and writes it to the table, and to the log if one is given. Old rows go
// first, so a null report leaves an empty table and a beep. Items come strictly left to right, so
// columns passed over are still read. A null item leaves its cell unset.
void ExpectReachReportWindow::FillReachTable(std::unique_ptr<QueryObject> report, const FillRule& rule,
                                             ResultsLogWriter* log)
{
    Table* table = GetTable();
    table->SetRowCount(0);
    if (!report) {
        kit::beep();
        return;
    }
    int more = report->getRowCount() > 0 ? 1 : 0;
    if (more && rule.firstRowPassed) more = report->nextRow();
    // The row number counts filtered rows too, so a row left empty by the filter keeps its place
    // in the table.
    for (int row = 0; more; ++row, more = report->nextRow()) {
        if (row >= table->GetRowCount()) table->SetRowCount(row + 1);
        for (int column = 0; column < report->getColumnCount(); ++column) {
            const char* item = report->nextItem();
            if (!item) continue;
            // A row of a probability too small to show stays empty.
            if (column == 0 && rule.rowFilter && reportItemNumber(item) < kSmallestProbability) break;
            if (rule.columnsOneTwoDropped && (column == 1 || column == 2)) continue;
            // Report column 3 goes to table column 1 and column 4 to 2, while column 0 stays. The
            // cell rule below is still given the report's column number.
            const int tableColumn = rule.columnsOneTwoDropped && column > 2 ? column - 2 : column;
            const QString text = rule.cell ? rule.cell(column, item) : QString::fromUtf8(item);
            table->SetCellText(row, tableColumn, text);
            if (!log) continue;
            if (rule.log == FillRule::Log::Items) {
                log->write(text.toStdString());
                log->write("\t");
            } else if (rule.log == FillRule::Log::Numbers) {
                writeShownNumber(*log, item);
                log->write("\t");
            }
        }
        if (log && rule.log != FillRule::Log::None) log->endLine();
    }
}

// Does nothing when the group, its title or the placeholder is absent. The 7 is the length of
// "%Units%": in "Damage (%Units%)" the match is at 8, and characters 8 to 14 are replaced.
void ExpectReachReportWindow::ReplaceGroupUnits(int column, const QString& units)
{
    kColumnGroup* groups = GetTable()->GetColumnGroups();
    kColumnGroupItem* group = groups ? groups->FindGroup(column, 1) : nullptr;
    if (!group || !group->GetTitleString()) return;
    QString title = QString::fromUtf8(group->GetTitleString());
    const int at = title.indexOf("%Units%");
    if (at < 0) return;
    group->SetTitle(title.replace(at, 7, units));
}

// The members are cleared first so that a failed lookup cannot leave an earlier date behind.
// Without a study, a result manager or a result under these names the text is empty. m_dateValid
// keeps what getDate returned, and callers get the text cut at 80 characters.
std::string ExpectReachReportWindow::ResultDate()
{
    m_dateText.clear();
    m_dateValid = 0;
    Study* study = getStudy();
    if (!study || !study->mp_theEadResultsAssignedManager) return {};
    if (study->mp_theEadResultsAssignedManager->getResultByNames(m_result, m_selection.planName, m_selection.year,
                                                                m_selection.streamName, m_selection.reachName, "") != 0)
        return {};
    std::string date;
    m_dateValid = m_result.getDate(date);
    m_dateText = date.substr(0, 80);
    return m_dateText;
}

void ExpectReachReportWindow::WriteReachTitle(ResultsLogWriter& log, const std::string& title)
{
    // This label stands unless the reach's frequency function can be read and is graphical; then
    // Versions(), if there is one, supplies the label for the reach.
    std::string version = "Analytical Curve";
    Study* study = getStudy();
    if (study && study->mp_theFreqFuncAssignedManager) {
        FrequencyFunction function;
        if (study->mp_theFreqFuncAssignedManager->readAssignedByNames(function, m_selection.planName, m_selection.year,
                                                                      m_selection.streamName, m_selection.reachName, "") == 0 &&
            function.getFunctionType() == FrequencyFunction::kGraphical && Versions())
            version = Versions()->getResultLabelForReach(m_selection.planName, m_selection.year, m_selection.streamName,
                                                         m_selection.reachName);
    }
    const std::string date = ResultDate();
    log.line(title);
    log.line("Study:\t" + StudyName());
    log.line("Plan:\t" + m_selection.planName);
    log.line("Plan Description:\t" + m_selection.planDescription);
    log.line("Stream Name:\t" + m_selection.streamName);
    log.line("Reach Name:\t" + m_selection.reachName);
    log.line("Year:\t" + m_selection.year);
    log.line(version);
    log.line("Run date:\t" + date);
    ReplaceHeaderText("%StudyTitle%", toQt(StudyName()));
    ReplaceHeaderText("%ReachName%", toQt(m_selection.reachName));
    ReplaceHeaderText("%Units%", toQt(MonetaryUnits()));
    ReplaceHeaderText("%PlanName%", toQt(m_selection.planName));
    ReplaceHeaderText("%PlanDescription%", toQt(m_selection.planDescription));
    ReplaceHeaderText("%StreamName%", toQt(m_selection.streamName));
    ReplaceHeaderText("%Year%", toQt(m_selection.year));
    ReplaceHeaderText("%progver%", toQt(version));
    ReplaceHeaderText("%calcDate%", toQt(date));
}

// ---- ExpectReport2: Monte Carlo summary ----------------------------------------------------------

void ExpectReport2::Open()
{
    const std::string label = Versions() ? Versions()->getResultLabelForReach(m_selection.planName, m_selection.year,
                                                                            m_selection.streamName, m_selection.reachName)
                                         : std::string();
    ReplaceHeaderText("%StudyTitle%", toQt(StudyName()));
    ReplaceHeaderText("%PlanName%", toQt(m_selection.planName));
    ReplaceHeaderText("%StreamName%", toQt(m_selection.streamName));
    ReplaceHeaderText("%ReachName%", toQt(m_selection.reachName));
    ReplaceHeaderText("%Year%", toQt(m_selection.year));
    ReplaceHeaderText("%progver%", toQt(label));
    JustifyColumns(-1);
    ReplaceGroupUnits(1, toQt(MonetaryUnits()));
    FillRule rule;
    // ExpectPlot2 takes item 0 of this same report as a plain x value, not a probability, so the
    // limit for small probabilities must not blank rows here.
    rule.rowFilter = false;
    rule.cell = numbersAfterFirst("%.2lf");
    FillReachTable(QueryObject::createReport(21, ReachArgs()), rule, nullptr);
    // The qualified call goes straight to the kit's open; plain Open() would call this override
    // again without end.
    kit::Window::Open();
}

// ---- ExpectReport3 and 4: the reach summary and damage by distance -------------------------------

namespace {

// The placeholders of the reach summary and the distance table.
void replaceReachSummaryPlaceholders(ExpectReportWindow& window, const ReportSelection& selection,
                                     const std::string& study, const std::string& units)
{
    window.ReplaceHeaderText("%StudyTitle%", toQt(study));
    window.ReplaceHeaderText("%PlanName%", toQt(selection.planName));
    window.ReplaceHeaderText("%PlanDescription%", toQt(selection.planDescription));
    window.ReplaceHeaderText("%StreamName%", toQt(selection.streamName));
    window.ReplaceHeaderText("%ReachName%", toQt(selection.reachName));
    window.ReplaceHeaderText("%ReachDescription%", toQt(selection.reachDescription));
    window.ReplaceHeaderText("%Year%", toQt(selection.year));
    window.ReplaceHeaderText("%Units%", toQt(units));
}

} // namespace

void ExpectReport3::Open()
{
    replaceReachSummaryPlaceholders(*this, m_selection, StudyName(), MonetaryUnits());
    // The category names and "Total" are this window's only line of the results log.
    addCategoryColumns(*GetTable(), 1);
    JustifyColumns(-1);
    FillRule rule;
    rule.firstRowPassed = true;
    // With items 1 and 2 left out, the categories, which start at item 3, land from table column 1
    // on, and the total follows them.
    rule.columnsOneTwoDropped = true;
    FillReachTable(QueryObject::createReport(17, ReachArgs()), rule, nullptr);
    kit::Window::Open();
}

// Calls ExpectReportWindow::LoadInit directly, past the reach base, so the PlotReport command is
// not installed for this window.
void ExpectReport4::LoadInit(QWidget* form)
{
    // No command of its own: the report's.
    ExpectReportWindow::LoadInit(form);
}

void ExpectReport4::Open()
{
    replaceReachSummaryPlaceholders(*this, m_selection, StudyName(), MonetaryUnits());
    ReplaceHeaderText("%progver%", toQt(MethodLabel()));
    replaceColumnTitle(*GetTable(), 1, "%Distance%", distanceUnitsText());
    addCategoryColumns(*GetTable(), 1);
    kit::Window::Open();
}

// ---- ExpectReport7: the distribution of expected annual damage -----------------------------------

void ExpectReport7::Open()
{
    const std::string label = MethodLabel();
    ResultsLogWriter log;
    log.line("Report Expected Annual Damage Distributed.");
    log.line("Study:\t" + StudyName());
    log.line("Plan:\t" + m_selection.planName);
    log.line("Plan Description:\t" + m_selection.planDescription);
    log.line(label);
    replaceReachSummaryPlaceholders(*this, m_selection, StudyName(), MonetaryUnits());
    ReplaceHeaderText("%progver%", toQt(label));
    JustifyColumns(-1);
    ReplaceGroupUnits(1, toQt(MonetaryUnits()));
    // No log is passed, so the results log gets the title lines above but none of the rows.
    FillReachTable(QueryObject::createReport(10, ReachArgs()), FillRule{}, nullptr);
    kit::Window::Open();
}

// ---- ExpectReport14, 16, 17: discharge, stage and mean damage reduced -------------------------

void ExpectReachReportWindow::OpenCalculationTable(const std::string& title, const std::string& heading,
                                                   const QString& units, int report, const char* format)
{
    // The log is written as the calls come: title block, column headings, then rows, so
    // WriteReachTitle has to stay before the fill. It also replaces the header's placeholders.
    ResultsLogWriter log;
    WriteReachTitle(log, title);
    log.line(heading);
    if (!units.isEmpty()) replaceColumnTitle(*GetTable(), 1, "%units%", units);
    FillRule rule;
    rule.log = FillRule::Log::Items;
    // Because the log takes the cell text, this format governs both: with "%.0lf" a discharge of
    // 1234.6 is shown and logged as 1235.
    rule.cell = numbersAfterFirst(format);
    FillReachTable(QueryObject::createReport(report, ReachArgs()), rule, &log);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

void ExpectReport14::Open()
{
    OpenCalculationTable("Report Exceedance Probability versus Discharge.", "Exceedance Probability\tDischarge",
                         dischargeUnitText(), 25, "%.0lf");
}

void ExpectReprot16::Open()
{
    OpenCalculationTable("Report Exceedance Probability versus Stage.", "Exceedance Probability\tStage",
                         distanceUnitsText(), 26, "%.2lf");
}

void ExpectReport17::Open()
{
    // The four tab-separated headings stand for report items 0 to 3, in that order; ExpectPlot17
    // draws items 1 to 3 of the same report.
    OpenCalculationTable("Report Exceedance Probability versus Mean Damage Reduced.",
                         std::string("Exceedance Probability\t") + "Without Project Total Mean Damage\t" +
                             "With Project Total Mean Damage\t" + "Mean Damage Reduced",
                         {}, 24, "%.2lf");
}

// ---- ExpectReport15: damage by category against exceedance probability -------------------------

void ExpectReport15::Open()
{
    ResultsLogWriter log;
    WriteReachTitle(log, "Report Exceedance Probability versus Damage.");
    // The line is left open: addCategoryColumns carries it on with the category names and the
    // total, so nothing else may be logged between the two.
    log.write("Probability\t");
    addCategoryColumns(*GetTable(), 1);
    JustifyColumns(-1);
    FillRule rule;
    rule.firstRowPassed = true;
    rule.columnsOneTwoDropped = true;
    rule.log = FillRule::Log::Numbers;
    FillReachTable(QueryObject::createReport(2, ReachArgs()), rule, &log);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

void registerExpectReachReports()
{
    using kit::registerClass;
    // Windows are registered under these strings, so a string changed here has to change wherever
    // the window is asked for by name.
    registerClass<ExpectReport2>("ExpectReport2", "ReportDialog");
    registerClass<ExpectReport3>("ExpectReport3", "ReportDialog");
    registerClass<ExpectReport4>("ExpectReport4", "ReportDialog");
    registerClass<ExpectReport7>("ExpectReport7", "ReportDialog");
    registerClass<ExpectReport14>("ExpectReport14", "ReportDialog");
    registerClass<ExpectReport15>("ExpectReport15", "ReportDialog");
    registerClass<ExpectReprot16>("ExpectReprot16", "ReportDialog");
    registerClass<ExpectReport17>("ExpectReport17", "ReportDialog");
}
