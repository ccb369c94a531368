/*
 * Fills the project performance report windows from the user's selection. Each Open fetches the
 * result label, replaces the header's placeholders, looks up the run parameters, fills the table
 * and then opens the window, so the selection must be set before Open is called. Two of the
 * reports pass a log writer through the same steps, and the order of those calls is the order of
 * the lines in the log. The steps they share sit in PerformanceReportWindow.
 */
#include "PerformanceReports.h"

#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"

#include "ListWalk.h"
#include "Plan.h"
#include "PlanList.h"
#include "Study.h"
#include "TextUtil.h"
#include "VersionInfo.h"
#include "Year.h"
#include "YearList.h"

namespace {

// The analysis years of the study in "NAME" order, as their numbers' texts.
std::vector<std::string> yearTexts()
{
    // No study or no year list gives an empty list, which StagesReport shows as blank column
    // titles.
    std::vector<std::string> texts;
    Study* study = getStudy();
    if (!study || !study->mp_yearList) return texts;
    // The orders the windows choose are tags of the table's own: the order cannot be refused.
    static_cast<void>(study->mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));
    // The order set above decides which years come first, and StagesReport shows just the first
    // two.
    for (Year& year : readAllEntries<Year>(*study->mp_yearList)) texts.push_back(std::to_string(year.getYear()));
    return texts;
}

std::vector<std::string> planNames()
{
    std::vector<std::string> names;
    Study* study = getStudy();
    if (!study || !study->mp_planList) return names;
    // The names lose their trailing blanks, so "Base   " becomes "Base". The plans come in
    // whatever order the list has at the time, as none is set here.
    for (Plan& plan : readAllEntries<Plan>(*study->mp_planList)) names.push_back(trimmedTrailingBlanks(plan.getName()));
    return names;
}

} // namespace

// ---- Shared steps --------------------------------------------------------------------------------

void PerformanceReportWindow::ReplaceRunParameters(const FoundRunParameters& found, bool withUncertainty)
{
    // A blank replaces the placeholder when nothing was found, or the header would show
    // "%probability%" itself. Two decimals are kept: 12.5 gives "12.50".
    ReplaceHeaderText("%probability%", found.found ? QString::asprintf("%.2lf", found.probability) : " ");
    ReplaceHeaderText("%damage%", found.found ? QString::asprintf("%.2lf", found.damage) : " ");
    if (withUncertainty) ReplaceHeaderText("%uncertainty%", uncertaintyText(found));
}

void PerformanceReportWindow::ReplaceStageUnits(ResultsLogWriter* log)
{
    // One text serves both the header and the log, so the two cannot differ. A null log means the
    // report keeps none.
    const QString units = distanceUnitsText();
    ReplaceHeaderText("%Units%", units);
    if (log) log->line("Units:\t" + units.toStdString());
}

void PerformanceReportWindow::WriteColumnHeadings(ResultsLogWriter& log)
{
    // The tabs place each group title over its first column in the second line. Six tabs put the
    // exceedance title over column 7, "Median"; two more put the risk title over column 9, "10";
    // three more put the last title over column 12, "10%". A column added to one line needs the
    // other changed too.
    log.line(std::string("\t\t\t\t\t\tTarget Stage Annual Exceedance Probability \t\t") + "Long Term Risk (years) \t\t\t" +
             "Conditional Non-Exceedance Probability by Events");
    log.line(std::string("Stream Name \tStream Description \tReach Name \tReach Description \t") + "Target Stage \tGeo Tech \t" +
             "Median \tExpected \t10\t30\t50\t10% \t4% \t2% \t1% \t0.4% \t0.2%");
}

// Each column is treated alike: "A\tB" is shown as "A B".
QString PerformanceReportWindow::CellText(int, const char* item) { return QString::fromUtf8(item).replace('\t', ' '); }

// ---- StagesReport: target stages of a plan -------------------------------------------------------

void StagesReport::Open()
{
    const std::string label = Versions() ? Versions()->getResultLabelForPlan(m_selection.planName) : std::string();
    ReplaceHeaderText("%StudyTitle%", toQt(StudyName()));
    ReplaceHeaderText("%PlanName%", toQt(m_selection.planName));
    ReplaceHeaderText("%PlanDescription%", toQt(m_selection.planDescription));
    ReplaceStageUnits(nullptr);
    ReplaceHeaderText("%progver%", toQt(label));

    std::vector<std::string> years = yearTexts();
    Table* table = GetTable();
    // Columns 4 and 5 carry the first two analysis years. With the single year 2000 they read
    // "2000" and a blank.
    for (int k = 0; k < 2; ++k)
        replaceColumnTitle(*table, 4 + k, "%Year%",
                           k < static_cast<int>(years.size()) ? toQt(years[static_cast<std::size_t>(k)]) : QString(" "));
    // Cut to the years in the column titles, so the run parameters are not looked up in a year the
    // table does not name.
    if (years.size() > 2) years.resize(2);
    ReplaceRunParameters(findRunParameters({m_selection.planName}, years, false), true);

    FillFromReport(29, {m_selection.planName}, -1, nullptr);
    // The qualified name runs the kit window's own Open and passes by any override in the classes
    // between.
    kit::Window::Open();
}

// ---- ReachReport: a plan and year by damage reach ------------------------------------------------

void ReachReport::Open()
{
    const std::string label =
        Versions() ? Versions()->getResultLabelForPlanYear(m_selection.planName, m_selection.year) : std::string();
    ResultsLogWriter log;
    // These lines and the column headings must be written before FillFromReport, which gets the
    // same log, so that they stand above whatever it adds.
    log.line("Report Project Performance by Reaches.");
    log.line("Study:\t" + StudyName());
    log.line("Plan:\t" + m_selection.planName);
    log.line("Description:\t" + m_selection.planDescription);
    log.line("Year:\t" + m_selection.year);
    log.line(label);
    WriteColumnHeadings(log);

    ReplaceHeaderText("%StudyTitle%", toQt(StudyName()));
    ReplaceHeaderText("%Plan%", toQt(m_selection.planName));
    ReplaceHeaderText("%PlanDescription%", toQt(m_selection.planDescription));
    ReplaceHeaderText("%Year%", toQt(m_selection.year));
    ReplaceStageUnits(&log);
    ReplaceHeaderText("%progver%", toQt(label));
    ReplaceRunParameters(findRunParameters({m_selection.planName}, {m_selection.year}, false), true);

    FillFromReport(22, {m_selection.planName, m_selection.year}, -1, &log);
    // The line breaks part this report from the one written after it, and the flush comes before
    // the window opens.
    log.write("\n\n");
    log.flush();
    kit::Window::Open();
}

// ---- plnDmgRchReport: every plan and reach for a year --------------------------------------------

void plnDmgRchReport::Open()
{
    // No plan is chosen for this report, so the label is asked for without one.
    const std::string label = Versions() ? Versions()->getResultLabel() : std::string();
    ResultsLogWriter log;
    log.line("Report Project Performance by Plans and Reaches.");
    log.line("Study:\t" + StudyName());
    log.line("Year:\t" + m_selection.year);
    log.line(label);
    WriteColumnHeadings(log);

    ReplaceHeaderText("%StudyTitle%", toQt(StudyName()));
    ReplaceHeaderText("%Year%", toQt(m_selection.year));
    ReplaceStageUnits(&log);
    ReplaceHeaderText("%progver%", toQt(label));
    // With no plan in the selection, all plan names are offered for the search. The false at the
    // end leaves "%uncertainty%" untouched.
    ReplaceRunParameters(findRunParameters(planNames(), {m_selection.year}, false), false);

    FillFromReport(23, {m_selection.year}, -1, &log);
    log.write("\n\n");
    log.flush();
    kit::Window::Open();
}

void registerPerformanceReports()
{
    // All three classes are registered with the same two unit tags.
    const QStringList units = {"EnglishDistance", "OtherDistance"};
    kit::registerClass<StagesReport>("StagesReport", "ReportDialog", reportClassTags("StagesReport", {}, units));
    kit::registerClass<ReachReport>("ReachReport", "ReportDialog", reportClassTags("ReachReport", {}, units));
    kit::registerClass<plnDmgRchReport>("plnDmgRchReport", "ReportDialog", reportClassTags("plnDmgRchReport", {}, units));
}
