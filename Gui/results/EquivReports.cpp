/*
 * Fills the windows of the equivalent annual damage reports and writes most of them to the results
 * log as well. Each Open replaces the header's placeholders, asks a factory for the report by
 * number, fills the table from it and only then opens the window. The log is written in the order
 * of the calls: title, column headings, rows, closing blank lines. Reports about one plan take it
 * from the selection, which must therefore be set before Open; the others pass no plan and use the
 * label of the whole study.
 */
#include "EquivReports.h"

#include "Table.h"
#include "CategoryColumns.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"
#include "Notices.h"

#include "ListWalk.h"
#include "QueryObject.h"
#include "ResultReportFactories.h"
#include "Study.h"
#include "StudyParameters.h"
#include "VersionInfo.h"
#include "Year.h"
#include "YearList.h"

namespace {

// Null while no study is open; the callers then show a discount rate and a project life of 0.
StudyParameters* studyParameters()
{
    Study* study = getStudy();
    return study ? study->mp_studyParameters.get() : nullptr;
}

} // namespace

// ---- The base --------------------------------------------------------------------------------------

QString EquivReportWindow::DiscountText(bool defaultNumberText) const
{
    const double rate = studyParameters() ? studyParameters()->getDiscountRate() : 0;
    // The default form prints up to six significant digits without padding, so a rate of 4.875
    // reads "4.875". Only EquivReport1 asks for it; the others use the "10.3" format.
    return defaultNumberText ? QString::number(rate) : formattedNumber("10.3", rate);
}

QString EquivReportWindow::LifeText() const { return QString::number(studyParameters() ? studyParameters()->getProjectLife() : 0); }

// Gives an empty text without version information, so that "%progver%" is still replaced and does
// not show in the header.
std::string EquivReportWindow::Label(bool ofPlan) const
{
    if (!Versions()) return {};
    return ofPlan ? Versions()->getResultLabelForPlan(m_selection.planName) : Versions()->getResultLabel();
}

// With withPlan false the plan placeholders are not replaced, so the headers of reports over all
// plans should not contain them.
void EquivReportWindow::ReplaceEquivalentPlaceholders(const std::string& label, bool withPlan, bool defaultNumberText)
{
    ReplaceHeaderText("%StudyTitle%", toQt(StudyName()));
    ReplaceHeaderText("%Units%", toQt(MonetaryUnits()));
    if (withPlan) {
        ReplaceHeaderText("%PlanName%", toQt(m_selection.planName));
        ReplaceHeaderText("%PlanDescription%", toQt(m_selection.planDescription));
    }
    ReplaceHeaderText("%Discount%", DiscountText(defaultNumberText));
    ReplaceHeaderText("%Life%", LifeText());
    ReplaceHeaderText("%progver%", toQt(label));
}

// Puts the facts of the window's header into the log, each name parted from its value by a tab. It
// has to be called before any headings or rows are logged.
void EquivReportWindow::WriteEquivalentTitle(ResultsLogWriter& log, const std::string& title, bool withPlan,
                                             const std::string& label)
{
    log.line(title);
    log.line("Study:\t" + StudyName());
    log.line("Monetary Units:\t" + MonetaryUnits());
    if (withPlan) {
        // Both lines begin "Plan:\t": the name, then the description.
        log.line("Plan:\t" + m_selection.planName);
        log.line("Plan:\t" + m_selection.planDescription);
    }
    // The number is streamed on its own, so the line is put together from pieces and ended by
    // hand.
    log.write("Discount Rate:\t");
    log << (studyParameters() ? studyParameters()->getDiscountRate() : 0.0);
    log.endLine();
    log.write("Period of Analysis:\t");
    log << (studyParameters() ? studyParameters()->getProjectLife() : 0);
    log.endLine();
    log.line(label);
}

// Describes the uncertainty of the selected plan's runs for at most two analysis years. Without a
// year list the search is made with no years.
QString EquivReportWindow::PlanUncertaintyText() const
{
    std::vector<std::string> years;
    if (Study* study = getStudy(); study && study->mp_yearList) {
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(study->mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));
        for (Year& year : readAllEntries<Year>(*study->mp_yearList)) {
            // Of three years in the list's name order, the first two are used and the third is
            // passed over.
            if (years.size() == 2) break;
            years.push_back(std::to_string(year.getYear()));
        }
    }
    return uncertaintyText(findRunParameters({m_selection.planName}, years, false));
}

// An empty list of plans asks for a report over the whole study. The result may be null when the
// factory has no report of the number, so a caller that uses it directly must test it, as
// EquivReport3 does.
std::unique_ptr<QueryObject> EquivReportWindow::Report(int number, bool withPlan) const
{
    return createEquivalentResultsReport(number, withPlan ? std::vector<std::string>{m_selection.planName}
                                                          : std::vector<std::string>{});
}

// ---- EquivReport1: data-management summary ---------------------------------------------------------

void EquivReport1::LoadInit(QWidget* form)
{
    EquivReportWindow::LoadInit(form);
    // The fourth item is there exactly when the plan's results were computed with uncertainty.
    SetCheckColumn(3);
}

void EquivReport1::Open()
{
    const std::string label = Label(false);
    ReplaceEquivalentPlaceholders(label, false, true);
    // This report keeps no log, hence the null writer; the other windows that fill a table here,
    // except EquivReport7, pass theirs.
    FillFromReport(Report(16, false), -1, nullptr);
    kit::Window::Open();
}

// ---- EquivReport3: damage reduced by plans ---------------------------------------------------------

void EquivReport3::Open()
{
    const std::string label = Label(false);
    ResultsLogWriter log;
    WriteEquivalentTitle(log, "Report Equivalent Annual Damage Analysis Reduced and Distributed by Plans.", false, label);
    JustifyColumns(1);
    ReplaceEquivalentPlaceholders(label, false, false);
    // Held in a variable because the log's headings depend on it; after the move below it is empty
    // and must not be used again.
    std::unique_ptr<QueryObject> report = Report(11, false);
    // The column headings only above a table.
    if (report)
        log.line(std::string("Plan\t") + "Plan Description\t" + "Total Without Project \t" + "Total With Project \t" +
                 "Damage Reduced \t" + "Prob Damg Reduced Exceeds 0.75 \t" + "Prob Damg Reduced Exceeds 0.50 \t" +
                 "Prob Damg Reduced Exceeds 0.25");
    FillFromReport(std::move(report), 0, &log);
    // Blank lines part this report from whatever follows it in the log.
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// ---- EquivReport4 and 7: no report of their kind --------------------------------------------------

void EquivReport4::Open()
{
    const std::string label = Label(true);
    ResultsLogWriter log;
    WriteEquivalentTitle(log, "Report Equivalent Annual Damage Analysis by Streams.", true, label);
    JustifyColumns(1);
    ReplaceEquivalentPlaceholders(label, true, false);
    // No report is asked for here: the table is emptied and the beep tells the user, while the log
    // still gets its title.
    GetTable()->SetRowCount(0);
    kit::beep();
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

void EquivReport7::Open()
{
    const std::string label = Label(true);
    ResultsLogWriter log;
    WriteEquivalentTitle(log, "Report Equivalent Annual Damage Analysis by Categories and Streams.", true, label);
    JustifyColumns(1);
    ReplaceEquivalentPlaceholders(label, true, false);
    // The category columns follow the two fixed ones and are added before the filling step.
    addCategoryColumns(*GetTable(), 2);
    // The factory offers no report of this number: the window beeps and stays empty.
    FillFromReport(Report(14, true), -1, nullptr);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// ---- EquivReport5: damage reduced by the reaches of a plan -----------------------------------------

void EquivReport5::Open()
{
    const std::string label = Label(true);
    ResultsLogWriter log;
    WriteEquivalentTitle(log, "Report Equivalent Annual Damage Analysis Reduced and Distributed by Damage Reach.", true,
                         label);
    // Unlike in EquivReport3, these headings are logged before the report is asked for, so they
    // appear even without one.
    log.line(std::string("Stream Name\t") + "Stream Description\t" + "Damage Reach Name\t" + "Damage Reach Description\t" +
             "Total Without Project\t" + "Total With Project\t" + "Damage Reduced\t" +
             "Prob Damg Reduced Exceeds 0.75\t" + "Prob Damg Reduced Exceeds 0.50\t" + "Prob Damg Reduced Exceeds 0.25\t");
    JustifyColumns(3);
    ReplaceEquivalentPlaceholders(label, true, false);
    // The uncertainty text belongs to a single plan, which is why only the two reports by reaches
    // replace this placeholder.
    ReplaceHeaderText("%uncertainty%", PlanUncertaintyText());
    FillFromReport(Report(12, true), 2, &log);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// ---- EquivReport6 and 8: damage by categories ------------------------------------------------------

void EquivReport6::Open()
{
    const std::string label = Label(false);
    ResultsLogWriter log;
    WriteEquivalentTitle(log, "Report Equivalent Annual Damage Analysis by Damage Categories.", false, label);
    // Written without a line end, so the heading line stays open for what is logged next. The two
    // names match the 2 passed to addCategoryColumns below.
    log.write("Plan\tPlan Description\t");
    JustifyColumns(1);
    ReplaceEquivalentPlaceholders(label, false, false);
    // The columns depend on the study's damage categories, so they have to be in the table before
    // its rows are filled.
    addCategoryColumns(*GetTable(), 2);
    FillFromReport(Report(13, false), 0, &log);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// The counterpart of EquivReport6 for one plan: a row names stream and reach, each with a
// description. That makes four fixed columns, so the categories start at column 4 instead of 2.
void EquivReport8::Open()
{
    const std::string label = Label(true);
    ResultsLogWriter log;
    WriteEquivalentTitle(log, "Report Equivalent Annual Damage Analysis by Categories and Damage Reaches.", true, label);
    log.write("Stream\tStream Description\tReach\tReach Description\t");
    JustifyColumns(3);
    ReplaceEquivalentPlaceholders(label, true, false);
    ReplaceHeaderText("%uncertainty%", PlanUncertaintyText());
    addCategoryColumns(*GetTable(), 4);
    FillFromReport(Report(15, true), 2, &log);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// The class name and the name given to reportClassTags must be the same in each line, and equal to
// what the chooser's ReportClass returns. The number in a class name is not the factory's number:
// EquivReport5, for example, asks for report 12.
void registerEquivReports()
{
    using kit::registerClass;
    registerClass<EquivReport1>("EquivReport1", "ReportDialog", reportClassTags("EquivReport1"));
    registerClass<EquivReport3>("EquivReport3", "ReportDialog", reportClassTags("EquivReport3"));
    registerClass<EquivReport4>("EquivReport4", "ReportDialog", reportClassTags("EquivReport4"));
    registerClass<EquivReport5>("EquivReport5", "ReportDialog", reportClassTags("EquivReport5"));
    registerClass<EquivReport6>("EquivReport6", "ReportDialog", reportClassTags("EquivReport6"));
    registerClass<EquivReport7>("EquivReport7", "ReportDialog", reportClassTags("EquivReport7"));
    registerClass<EquivReport8>("EquivReport8", "ReportDialog", reportClassTags("EquivReport8"));
}
