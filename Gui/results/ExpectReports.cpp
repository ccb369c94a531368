/*
 * Shows the expected-annual-damage summaries in report windows and copies what they show,
 * tab-separated, into the study's results log. Each Open works in one order: result label, log
 * title lines, header placeholders, column titles, table rows, closing blank lines, then the base
 * Open. ExpectReport1 and ExpectReport9 are the exceptions that write no log. The selection must
 * be set between LoadInit, which clears it, and Open, which reads it for labels, placeholders and
 * report arguments. The log is one shared stream, so the order of the calls is the order of the
 * text in it.
 */
#include "ExpectReports.h"

#include "CategoryColumns.h"
#include "PlanYearTable.h"
#include "Table.h"
#include "TableEditors.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"
#include "Notices.h"

#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "ListWalk.h"
#include "QueryObject.h"
#include "ResultCurrency.h"
#include "RowMark.h"
#include "Stream.h"
#include "StreamList.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "VersionInfo.h"
#include "WithoutTargetStage.h"
#include "Year.h"
#include "YearList.h"

namespace {

// The heading line of the damage-reduced columns, after the name and description headings.
const char* const kReducedHeadings = "Total Without Project\tTotal With Project\tDamage Reduced\t"
                                     "Prob Damg Reduced Exceeds Values 0.75\tProb Damg Reduced Exceeds Values 0.50\t"
                                     "Prob Damg Reduced Exceeds Values 0.25\t";

} // namespace

// ---- The results log -----------------------------------------------------------------------------

ResultsLogWriter::ResultsLogWriter()
{
    // The log is looked up once, here. Without an open study the pointer stays null and every
    // later write, flush or number output does nothing, so callers need no check. The writer does
    // not own the log and must not outlive the study.
    if (Study* study = getStudy()) m_log = &study->logs().results();
}

// Ends no line and flushes nothing, so a line can be built from several calls and closed with
// endLine.
void ResultsLogWriter::write(const std::string& text)
{
    if (m_log) m_log->write(text);
}

void ResultsLogWriter::line(const std::string& text)
{
    write(text);
    endLine();
}

// The flush after each line end puts finished lines into the file at once, at the price of one
// flush per table row.
void ResultsLogWriter::endLine()
{
    write("\n");
    flush();
}

void ResultsLogWriter::flush()
{
    if (m_log) m_log->flush();
}

// ---- The base ------------------------------------------------------------------------------------

void ExpectReportWindow::LoadInit(QWidget* form)
{
    // A selection handed over before this call is lost, so SetSelection has to follow LoadInit.
    m_selection = ReportSelection{};
    ReportDialog::LoadInit(form);
}

// Without a study or its parameters the name is empty, and the title lines and the header are
// still produced with the empty text.
std::string ExpectReportWindow::StudyName() const
{
    Study* study = getStudy();
    return study && study->mp_studyParameters ? study->mp_studyParameters->getStudyName() : std::string();
}

std::string ExpectReportWindow::MonetaryUnits() const
{
    Study* study = getStudy();
    return study && study->mp_studyParameters ? study->mp_studyParameters->getMonetaryUnits() : std::string();
}

// Takes the label from the computation options of the study, not from stored results as the
// Versions labels do by plan or year. ExpectReport9 and ExpectReport12, which have no report
// object to show, use it.
std::string ExpectReportWindow::MethodLabel() const
{
    Study* study = getStudy();
    EconCalcParameters* options = study ? study->getEconCalcParams() : nullptr;
    if (!options || !options->getEconParm()) return {};
    return study->makeResultLabel(options->getEconParm()->getEadProbMatchHi());
}

// The pointer leads into the study's own parameters: the caller must not delete or keep it, and
// must test it for null, as each Open does before asking for a label.
VersionInfo* ExpectReportWindow::Versions() const
{
    Study* study = getStudy();
    return study && study->mp_studyParameters ? &study->mp_studyParameters->getVersionInfo() : nullptr;
}

// The lines given stand between the study line and the units line. The units line is written on
// every call, even when the units are empty, so the block keeps its shape.
void ExpectReportWindow::WriteTitleLines(ResultsLogWriter& log, const std::string& title,
                                         const std::vector<std::string>& lines, const std::string& label)
{
    log.line(title);
    log.line("Study:\t" + StudyName());
    for (const std::string& line : lines) log.line(line);
    log.line("Monetary Units:\t" + MonetaryUnits());
    log.line(label);
}

// The study title and the label are replaced in every case. A flag left false leaves its
// placeholder in the header untouched, so it should be false only where the header has no such
// text.
void ExpectReportWindow::ReplaceCommonPlaceholders(const std::string& label, bool withUnits, bool withPlan, bool withYear)
{
    ReplaceHeaderText("%StudyTitle%", toQt(StudyName()));
    if (withPlan) {
        ReplaceHeaderText("%PlanName%", toQt(m_selection.planName));
        ReplaceHeaderText("%PlanDescription%", toQt(m_selection.planDescription));
    }
    if (withYear) ReplaceHeaderText("%Year%", toQt(m_selection.year));
    if (withUnits) ReplaceHeaderText("%Units%", toQt(MonetaryUnits()));
    ReplaceHeaderText("%progver%", toQt(label));
}

// In the check column the item's own text is ignored: being there is what switches the box on.
// FillFromReport never calls this for a missing item, so that cell stays empty and its box off.
QString ExpectReportWindow::CellText(int column, const char* item)
{
    return column == m_checkColumn ? QString(checkText(true)) : QString::fromUtf8(item);
}

// Until this is called m_checkColumn is -1, which matches no column, so windows without a check
// box show all items as text.
void ExpectReportWindow::SetCheckColumn(int column)
{
    Table* table = GetTable();
    table->SetColumnEditor(column, newktableCheckEditor(*table));
    for (int c = 0; c < table->GetColumnCount(); ++c) table->SetColumnReadOnly(c, 1);
    m_checkColumn = column;
}

bool ExpectReportWindow::FillFromReport(int number, const std::vector<std::string>& args, int blankColumn,
                                        ResultsLogWriter* log)
{
    // Emptied before the report is made, so rows of an earlier fill are gone whatever createReport
    // does.
    GetTable()->SetRowCount(0);
    return FillFromReport(QueryObject::createReport(number, args), blankColumn, log);
}

// Takes over the report object and releases it on return. True means that a report existed, even
// one without rows; the Open methods here ignore the result and open the window either way.
bool ExpectReportWindow::FillFromReport(std::unique_ptr<QueryObject> report, int blankColumn, ResultsLogWriter* log)
{
    Table* table = GetTable();
    table->SetRowCount(0);
    if (!report) {
        kit::beep();
        return false;
    }
    // The loop below reads a row before it asks for the next one, so a report without rows has to
    // leave here.
    if (report->getRowCount() == 0) return true;
    table->SetRowCount(report->getRowCount());
    int row = 0;
    do {
        // The announced count only sizes the table; nextRow decides where the rows end. With 2
        // rows announced and a third delivered, row is 2, the test holds and the table grows to 3.
        if (row >= table->GetRowCount()) table->SetRowCount(row + 1);
        for (int column = 0; column < report->getColumnCount(); ++column) {
            // Items come in sequence, so nextItem must be called exactly once per column, also for
            // items that turn out to be missing.
            const char* item = report->nextItem();
            // A missing item leaves its cell empty and puts neither text nor tab into the log: the
            // items A, none, C give the log line "A", tab, "C", tab.
            if (!item) continue;
            table->SetCellText(row, column, CellText(column, item));
            if (!log) continue;
            // The blank goes to the log only, not to the cell. A blankColumn of -1 matches no
            // column and so adds none.
            if (column == blankColumn) log->write(" ");
            // The log receives the raw item, not the result of CellText, so an override of
            // CellText changes the table alone.
            log->write(item);
            log->write("\t");
        }
        if (log) log->endLine();
        ++row;
    } while (report->nextRow() != 0);
    return true;
}

// The caller has already written the headings of the name columns without ending the line; the
// years continue that line and the last call here ends it. With start 2 and the years 1990 and
// 2040, columns 2 and 3 take these years, the log gets "1990", tab, "2040", tab, and the titles
// from column 4 on have their placeholder blanked.
void ExpectReportWindow::TitleYearColumns(int start, ResultsLogWriter& log)
{
    Table* table = GetTable();
    int column = start;
    if (Study* study = getStudy(); study && study->mp_yearList) {
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(study->mp_yearList->setOrder(DbfFileZbDataManager::kOrderName));
        for (Year& year : readAllEntries<Year>(*study->mp_yearList)) {
            const QString text = QString::number(year.getYear());
            table->SetColumnTitle(column, table->GetColumnTitle(column).replace("%Year%", text));
            log.write(text.toStdString());
            log.write("\t");
            ++column;
        }
    }
    // Carries on from the column the years stopped at. Without a study or a year list that is
    // still the start column, so all year titles are blanked.
    for (; column < table->GetColumnCount(); ++column)
        table->SetColumnTitle(column, table->GetColumnTitle(column).replace("%Year%", " "));
    log.endLine();
}

// Works on the columns present at the time of the call, so columns added later are not covered;
// the category reports therefore call addCategoryColumns first. A lastNameColumn of 3 sets columns
// 0 to 3 left and column 4 onwards right.
void ExpectReportWindow::JustifyColumns(int lastNameColumn)
{
    Table* table = GetTable();
    for (int column = 0; column < table->GetColumnCount(); ++column)
        table->SetColumnJustify(column, column <= lastNameColumn ? 0 : 1);
}

QString ExpectReportWindow::UncertaintyText(bool streamOfReach) const
{
    return uncertaintyText(findRunParameters({m_selection.planName}, {m_selection.year}, streamOfReach));
}

// Stops at the first stored result, so the answer stands for the whole selection without comparing
// the other results. The number of lookups can reach plans times streams times reaches times
// years: 1 plan, 3 streams, 10 reaches and 1 year make up to 30 when nothing is stored.
FoundRunParameters findRunParameters(const std::vector<std::string>& plans, const std::vector<std::string>& years,
                                     bool streamOfReach)
{
    FoundRunParameters found;
    Study* study = getStudy();
    if (!study || !study->mp_streamList || !study->mp_theEadResultsAssignedManager) return found;
    const std::vector<Stream> streams = readAllEntries<Stream>(*study->mp_streamList);
    std::vector<DamageReach> reaches = readEveryReach(*study);
    for (const std::string& plan : plans)
        for (const Stream& stream : streams)
            for (DamageReach& reach : reaches)
                for (const std::string& year : years) {
                    // With streamOfReach false each reach name is tried under every stream, also
                    // under streams it does not belong to; such pairs simply find nothing unless a
                    // result is stored under those names. With it true the walked stream does not
                    // affect the name, but the stream list must still hold at least one entry for
                    // any lookup to happen.
                    const std::string streamName =
                        trimmedTrailingBlanks(streamOfReach ? reach.getStreamName() : stream.getName());
                    EADResult result;
                    // Zero means that a result was read; anything else moves on to the next
                    // combination.
                    if (study->mp_theEadResultsAssignedManager->getResultByNames(
                            result, plan, year, streamName, trimmedTrailingBlanks(reach.getName()), "") != 0)
                        continue;
                    found.found = true;
                    result.getRunParameters(found.uncertainty, found.probability, found.damage);
                    return found;
                }
    return found;
}

QString uncertaintyText(const FoundRunParameters& found)
{
    // One blank rather than an empty text, so that a caller can tell "nothing stored" from "No
    // Uncertainty" in the header.
    if (!found.found) return " ";
    return found.uncertainty ? "Uncertainty" : "No Uncertainty";
}

// ---- ExpectReport1: data-management summary ------------------------------------------------------

void ExpectReport1::LoadInit(QWidget* form)
{
    ExpectReportWindow::LoadInit(form);
    // The fifth item is there exactly when the results were computed with uncertainty.
    SetCheckColumn(4);
}

// Covers the whole study: it uses no part of the selection, passes no arguments to the report and
// writes no log.
void ExpectReport1::Open()
{
    const std::string label = Versions() ? Versions()->getResultLabel() : std::string();
    ReplaceHeaderText("%StudyTitle%Units%", toQt(MonetaryUnits()));
    ReplaceHeaderText("%", toQt(StudyName()));
    ReplaceHeaderText("%progver%", toQt(label));
    FillFromReport(9, {}, -1, nullptr);
    kit::Window::Open();
}

// ---- ExpectReport5: by plans and analysis years --------------------------------------------------

void ExpectReport5::Open()
{
    const std::string label = Versions() ? Versions()->getResultLabel() : std::string();
    ResultsLogWriter log;
    WriteTitleLines(log, "Report Expected Annual Damage by Plans and Analysis Years.", {}, label);
    // The first two headings of a line that TitleYearColumns completes and ends. Nothing else may
    // be written to the log in between; ReplaceCommonPlaceholders touches only the header.
    log.write("Plan\t");
    log.write("Plan Description\t");
    ReplaceCommonPlaceholders(label, true, false, false);
    TitleYearColumns(2, log);
    FillFromReport(7, {}, 0, &log);
    // The two line ends and the one from endLine leave three after the last row, which set this
    // table apart from the next block in the log.
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// ---- ExpectReport6: by reaches and analysis years ------------------------------------------------

void ExpectReport6::Open()
{
    // The label is asked for the scope of the table: by plan here, by year in ExpectReport8 and
    // ExpectReport11, and by both in ExpectReport10 and ExpectReport13.
    const std::string label = Versions() ? Versions()->getResultLabelForPlan(m_selection.planName) : std::string();
    ResultsLogWriter log;
    WriteTitleLines(log, "Report Expected Annual Damage by Reaches and Analysis Years.",
                    {"Plan:\t" + m_selection.planName, "Description:\t" + m_selection.planDescription}, label);
    // Four name headings, so the years start at column 4. The trailing tab keeps the first year in
    // a field of its own.
    log.write("Stream \tStream Description \tReach \tReach Description \t");
    ReplaceCommonPlaceholders(label, true, true, false);
    TitleYearColumns(4, log);
    // Column 2, the reach name, is the one that gets the leading blank in the log.
    FillFromReport(8, {m_selection.planName}, 2, &log);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// ---- ExpectReport8: by plans and categories ------------------------------------------------------

void ExpectReport8::Open()
{
    const std::string label = Versions() ? Versions()->getResultLabelForYear(m_selection.year) : std::string();
    ResultsLogWriter log;
    WriteTitleLines(log, "Report Expected Annual Damage by Plans and Categories.", {"Year:\t" + m_selection.year},
                    label);
    log.write("Plan\t");
    log.write("Plan Description\t");
    ReplaceCommonPlaceholders(label, true, false, true);
    // Has to come before JustifyColumns and the fill, which both work with the table's columns as
    // they then stand.
    addCategoryColumns(*GetTable(), 2);
    JustifyColumns(1);
    FillFromReport(4, {m_selection.year}, 0, &log);
    log.write("\n\n");
    log.flush();
    kit::Window::Open();
}

// ---- ExpectReport9: no report of its kind --------------------------------------------------------

void ExpectReport9::Open()
{
    // No log writer is made in this window, so neither titles nor rows reach the results log.
    const std::string label = MethodLabel();
    ReplaceCommonPlaceholders(label, false, true, true);
    addCategoryColumns(*GetTable(), 2);
    JustifyColumns(1);
    // The factory offers no report of this number: the window beeps and stays empty.
    FillFromReport(6, {m_selection.planName, m_selection.year}, -1, nullptr);
    kit::Window::Open();
}

// ---- ExpectReport10: by reaches and categories ---------------------------------------------------

void ExpectReport10::Open()
{
    const std::string label =
        Versions() ? Versions()->getResultLabelForPlanYear(m_selection.planName, m_selection.year) : std::string();
    ResultsLogWriter log;
    // The selection's lines, each only when it is there.
    std::vector<std::string> lines;
    // A selection with only a year gives just the "Year:" line here, while the other reports write
    // their selection lines even when the names are empty.
    if (!m_selection.planName.empty()) lines.push_back("Plan:\t" + m_selection.planName);
    if (!m_selection.planDescription.empty()) lines.push_back("Description:\t" + m_selection.planDescription);
    if (!m_selection.year.empty()) lines.push_back("Year:\t" + m_selection.year);
    WriteTitleLines(log, "Report Expected Annual Damage by Reaches and Categories.", lines, label);
    log.write("Stream \tStream Description\tReach\tReach Description\t");
    ReplaceCommonPlaceholders(label, true, true, true);
    // Each reach is looked up under its own stream here; ExpectReport13 looks it up under the
    // streams walked instead.
    ReplaceHeaderText("%uncertainty%", UncertaintyText(true));
    addCategoryColumns(*GetTable(), 4);
    JustifyColumns(3);
    FillFromReport(5, {m_selection.planName, m_selection.year}, 2, &log);
    log.write("\n\n");
    log.flush();
    kit::Window::Open();
}

// ---- ExpectReport11: damage reduced by plans -----------------------------------------------------

void ExpectReport11::Open()
{
    const std::string label = Versions() ? Versions()->getResultLabelForYear(m_selection.year) : std::string();
    ResultsLogWriter log;
    WriteTitleLines(log, "Report Expected Annual Damage Reduced by Plans.", {"Year:\t" + m_selection.year}, label);
    // The two name headings are followed by the six shared damage-reduced headings; ExpectReport13
    // puts four name headings before the same six, so a change to the shared text alters both
    // logs.
    log.line(std::string("Plan Name\tPlan Description\t") + kReducedHeadings);
    ReplaceCommonPlaceholders(label, true, false, true);
    JustifyColumns(1);
    FillFromReport(18, {m_selection.year}, 0, &log);
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// ---- ExpectReport12: no report of its kind -------------------------------------------------------

void ExpectReport12::Open()
{
    const std::string label = MethodLabel();
    ResultsLogWriter log;
    WriteTitleLines(log, "Report Expected Annual Damage Reduced by Streams.",
                    {"Plan:\t" + m_selection.planName, "Plan Description:\t" + m_selection.planDescription,
                     "Year:\t" + m_selection.year},
                    label);
    ReplaceCommonPlaceholders(label, false, true, true);
    JustifyColumns(1);
    // No report object is asked for: the table is emptied and the beep given here, just as
    // FillFromReport does when it gets none. The title lines still go to the log, without any rows
    // below them.
    GetTable()->SetRowCount(0);
    kit::beep();
    log.write("\n\n");
    log.endLine();
    kit::Window::Open();
}

// ---- ExpectReport13: damage reduced and distributed by reaches -----------------------------------

void ExpectReport13::Open()
{
    const std::string label =
        Versions() ? Versions()->getResultLabelForPlanYear(m_selection.planName, m_selection.year) : std::string();
    ResultsLogWriter log;
    WriteTitleLines(log, "Report Expected Annual Damage Reduced and Distributed by Reaches.",
                    {"Plan:\t" + m_selection.planName, "Plan Description:\t" + m_selection.planDescription,
                     "Year:\t" + m_selection.year},
                    label);
    // The second heading stands over the stream's description.
    log.line(std::string("Stream Name\tStream Description\tReach Name\tReach Description\t") + kReducedHeadings);
    ReplaceCommonPlaceholders(label, true, true, true);
    ReplaceHeaderText("%uncertainty%", UncertaintyText(false));
    JustifyColumns(3);
    FillFromReport(19, {m_selection.planName, m_selection.year}, -1, &log);
    log.write("\n\n");
    log.endLine();
    // Must follow the closing lines of the table. WriteHistograms makes its own writer on the same
    // log, so its blocks land directly behind what has been written so far.
    WriteHistograms(m_selection.planName, m_selection.year);
    kit::Window::Open();
}

// Writes two blocks per reach with a stored result, first the expected annual damage, then the
// exceedance probability. Nothing goes to the table, and reaches without a stored result leave no
// trace in the log.
void ExpectReport13::WriteHistograms(const std::string& planName, const std::string& year)
{
    Study* study = getStudy();
    if (!study || !study->mp_streamList || !study->mp_theEadResultsAssignedManager) return;
    ResultsLogWriter log;
    const std::vector<Stream> streams = readAllEntries<Stream>(*study->mp_streamList);
    const std::vector<DamageReach> reaches = readEveryReach(*study);
    // Made once and shared by all reaches; the marks of the individual blocks are built on it
    // inside the loop.
    const ResultCurrency currency(study);
    WithoutTargetStage stages(study);
    for (const Stream& stream : streams) {
        const std::string streamName = trimmedTrailingBlanks(stream.getName());
        for (const DamageReach& reach : reaches) {
            // The stream's own reaches: a reach of the same name on another stream has its own block
            // under its own stream.
            if (reach.getStreamId() != stream.getId()) continue;
            const std::string reachName = trimmedTrailingBlanks(reach.getName());
            EADResult result;
            if (study->mp_theEadResultsAssignedManager->getResultByNames(result, planName, year, streamName, reachName,
                                                                         "") != 0)
                continue;
            int parameter = 0, eadCount = 0, aepCount = 0, eadLength = 0, aepLength = 0;
            std::vector<int> eadHits, aepHits;
            std::vector<double> eadValues, eadFrequencies, eadComplements, aepValues, aepFrequencies, aepComplements;
            result.getDistributionHistograms(parameter, eadCount, aepCount, eadLength, aepLength, eadHits, eadValues,
                                             eadFrequencies, eadComplements, aepHits, aepValues, aepFrequencies,
                                             aepComplements);
            // Each block is shown out of date ("+Reach:", as tabout marks a reach's block) while a
            // result it reads is not current: the simulated expected annual damage is the plan's
            // own result's, the exceedance probability of the target stage also stands on the
            // Without result the stage was taken from.
            RowMark eadBlock(currency);
            // The result has to be noted before aepBlock takes over this block's state two lines
            // on, or the second block would miss a plan result that is out of date.
            eadBlock.note(result);
            RowMark aepBlock(currency);
            aepBlock.noteRow(eadBlock);
            aepBlock.noteOutOfDate(stages.measuredAgainstStaleWithout(planName, year, streamName, reachName));
            // Repeats the full identification before each block, so either block can be read on
            // its own. The mark is passed in because the two blocks of one reach may differ:
            // "+Reach:" on the second and "Reach:" on the first when only the Without result is
            // out of date.
            auto identify = [&](const RowMark& block) {
                log.line("\n\nPlan:\t" + planName);
                log.line("Year:\t" + year);
                log.line("Stream:\t" + streamName + "\tDescription:\t" + trimmedTrailingBlanks(stream.getDescription()));
                log.line(std::string(block.marked() ? "+" : "") + "Reach:\t" + reachName + "\tDescription:\t" +
                         trimmedTrailingBlanks(reach.getDescription()));
            };
            // Each of the four vectors must hold at least count entries, since the loop indexes
            // them without a check. The bin number is counted from 1, so a count of 2 gives lines
            // starting with 1 and 2. The values go through the stream operator and so take the
            // log's number format.
            auto bins = [&log](const char* heading, int count, int length, const std::vector<int>& hits,
                               const std::vector<double>& values, const std::vector<double>& frequencies,
                               const std::vector<double>& complements) {
                log.line(heading);
                // The length is tested apart from the count: below 1 only the heading is written,
                // whatever count says.
                if (length < 1) return;
                for (int i = 0; i < count; ++i) {
                    log << (i + 1) << '\t' << values[i] << '\t' << hits[i] << '\t' << frequencies[i] << '\t'
                        << complements[i];
                    log.endLine();
                }
            };
            identify(eadBlock);
            bins("Bin Number \tEAD \tHits \tFrequency \t1-Frequency", eadCount, eadLength, eadHits, eadValues,
                 eadFrequencies, eadComplements);
            identify(aepBlock);
            bins("Bin Number \tAEP \tHits \tFrequency \t1-Frequency", aepCount, aepLength, aepHits, aepValues,
                 aepFrequencies, aepComplements);
            log.write("\n\n");
            log.flush();
        }
    }
}

// The names are the keys under which the registry finds the classes, so they must stay in step
// with whatever requests a window by name. The base is given as "ReportDialog" because
// ExpectReportWindow, the direct C++ base, is not registered here. The reach reports have a
// registration function of their own.
void registerExpectReports()
{
    kit::registerClass<ExpectReport1>("ExpectReport1", "ReportDialog");
    kit::registerClass<ExpectReport5>("ExpectReport5", "ReportDialog");
    kit::registerClass<ExpectReport6>("ExpectReport6", "ReportDialog");
    kit::registerClass<ExpectReport8>("ExpectReport8", "ReportDialog");
    kit::registerClass<ExpectReport9>("ExpectReport9", "ReportDialog");
    kit::registerClass<ExpectReport10>("ExpectReport10", "ReportDialog");
    kit::registerClass<ExpectReport11>("ExpectReport11", "ReportDialog");
    kit::registerClass<ExpectReport12>("ExpectReport12", "ReportDialog");
    kit::registerClass<ExpectReport13>("ExpectReport13", "ReportDialog");
}
