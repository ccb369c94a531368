/*
 * Exports the open study as a delimited or fixed-width text file and logs what was left out,
 * altered or could not be read. The run opens the files, settles which sections are wanted, calls
 * one writer per section in a fixed order, then adds closing lines to the log and turns write
 * failures into a status. Plain sections walk a list or table and compose records with Line, while
 * function sections are written by their assignment managers, which report back through callbacks.
 * The writers fill shared counters and a list of functions built by wspget, so the summary
 * sentences are composed after them. Opening the files resets the counters.
 */
#include "AsciiExport.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "DbfFileZbLookupManager.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "FreqFuncAssignManager.h"
#include "HostServices.h"
#include "KeptListPosition.h"
#include "LeveeAssignManager.h"
#include "LookupKey.h"
#include "NextSteps.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StatusCodes.h"
#include "StudyParameters.h"
#include "WspAssignManager.h"
#include "WspNameCodes.h"
#include "YearList.h"
#include "NumberConversion.h"
#include "CurrentDate.h"
#include "DamagedFiles.h"
#include "UnwrittenFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

namespace {

// Significant digits of real numbers in delimited mode.
constexpr int kDigitsGeneral = 10;
// Passed to the Line of a damage category, whose one real number is the price factor. It counts in
// delimited mode; in fixed-width mode the decimals given with the number decide instead.
constexpr int kDigitsPriceFactor = 5;

// Compares with a tolerance of 1e-7 rather than for equality, so an unset mark that went through a
// conversion still counts as unset. A NaN fails the comparison and is treated as a set value.
bool isUnsetReal(double value) { return std::fabs(value - Structure::kUnset) < 1.0e-7; }

// Table fields come padded with blanks or NULs; both are cut from the end, in any mixture, and
// leading blanks stay. A text of nothing but padding gives an empty string. The result is a copy,
// so it outlives the text passed in.
std::string trimmedEnd(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return std::string(text.substr(0, n));
}

std::string localTimeText()
{
    // The text ends its own line. The log header in openFiles adds a second line end after it,
    // which leaves a blank line there.
    return getClockText(true) + "\n";
}

// The study's values no record kind carries: a study that reads the file keeps its own. The
// system of units is named as File > Study Information names it (1 English, any other value SI);
// a study without a name is exported with none to lose.
std::string studyValuesText(const StudyParameters& p)
{
    const std::string& name = p.getStudyName();
    // The name clause drops out as a whole, with its comma, when the study has no name, so the
    // sentence still reads correctly. The index and the rate are written with up to 10 significant
    // digits.
    return "The keyword file holds no record of the study's price index " + numconv::general(p.getPriceIndex(), 10) +
           " (price year " + std::to_string(p.getPriceYear()) + ", base price year " +
           std::to_string(p.getBasePriceYear()) + "), discount rate " + numconv::general(p.getDiscountRate(), 10) +
           " % or period of analysis " + std::to_string(p.getProjectLife()) + " years, nor of its " +
           (name.empty() ? std::string() : "name \"" + name + "\", ") + "monetary units \"" + p.getMonetaryUnits() +
           "\" or system of units " + (p.getSystemUnits() == 1 ? "English" : "SI") +
           ": a study that reads the file keeps its own; set them in that study in File > Study Information (name, "
           "monetary units, system of units, price index and years) and Evaluation > Equivalent Annual Damage "
           "(discount rate and period of analysis).";
}

// The name the lines give the study that reads the file, for the user to type.
constexpr const char* kStudyToType = "STUDY";

// The plans of the open study in the order tabout's lines name their runs: the Without plan
// first, then the others by name.
std::vector<std::string> plansInRunOrder()
{
    std::vector<std::string> plans;
    Study* study = getStudy();
    PlanList* list = study ? study->mp_planList.get() : nullptr;
    if (!list) return plans;
    for (const ZbObjectDataIndexed& entry : list->getRecordList(DbfFileZbDataManager::kOrderNameSort)) {
        const std::string name = trimmedEnd(entry.getName());
        // Entries with an id below 1 or a blank name are passed over: these names end up as
        // arguments of command lines, and a run needs a plan that can be named.
        if (entry.getId() >= 1 && !name.empty()) plans.push_back(name);
    }
    return plans;
}

// The place of the name in the names; past their end where they do not hold it.
std::size_t placeOf(const std::vector<std::string>& names, const std::string& name)
{
    // A name that is not held gives names.size(), which is larger than the place of any held name.
    // The sort of the wspget runs relies on this to put runs of unknown plans or years last.
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// Where the study's stage-damage options (Economics > Compute Stage-Damage Functions, Options...)
// differ from a new study's, which a study that reads the file holds: the step that sets them there
// before its stagedmg runs, the window program quit afterwards, for it stores them when the study
// closes. Empty where they are a new study's.
std::string stageDamageOptionsStep(const EconGlobalParameters& held, StepAudience audience)
{
    // The defaults are taken from a fresh object rather than written here as numbers, so the
    // comparison and the text follow when setDefaults changes.
    EconGlobalParameters fresh;
    fresh.setDefaults();
    if (held.getEconSdNumSim() == fresh.getEconSdNumSim() && held.getMinSdOrds() == fresh.getMinSdOrds() &&
        held.getMaxSdOrds() == fresh.getMaxSdOrds())
        return {};
    const auto options = [](const EconGlobalParameters& p) {
        return std::to_string(p.getEconSdNumSim()) + " simulations and " + std::to_string(p.getMinSdOrds()) + " to " +
               std::to_string(p.getMaxSdOrds()) + " stage intervals";
    };
    // This is a fragment, not a sentence: it follows a head ending in a comma and a blank, and
    // ends with "then " so that the first step of the tail, which starts with a verb, can follow
    // directly. Keep both ends when changing the words.
    return std::string(audience == StepAudience::Console ? "open that study in the window program and set"
                                                         : "open that study here and set") +
           " its stage-damage options as this study's (Economics > Compute Stage-Damage Functions, Options...: " +
           options(held) + ", where a new study holds " + options(fresh) + "), then quit the window program (File > " +
           "Quit), which stores them, then ";
}

// Where the study's expected annual damage computes with other simulation settings than a new
// study's (no program sets them; an older study converted keeps its own): the sentence that says a
// study that reads the file computes otherwise. Empty where they are a new study's.
std::string simulationSettingsNote(const EconGlobalParameters& held)
{
    EconGlobalParameters fresh;
    fresh.setDefaults();
    if (held.getEadMinSim() == fresh.getEadMinSim() && held.getEadMaxSim() == fresh.getEadMaxSim() &&
        held.getEadUseNewOrder() == fresh.getEadUseNewOrder() && held.getEadUseMatch() == fresh.getEadUseMatch() &&
        held.getEadProbMatchLo() == fresh.getEadProbMatchLo() && held.getEadProbMatchHi() == fresh.getEadProbMatchHi())
        return {};
    // Starts with a blank because it is appended after the full stop that closes the tail in
    // composeComputationsLines.
    return " Its expected annual damage computes with simulation settings of its own (" +
           std::to_string(held.getEadMinSim()) + " to " + std::to_string(held.getEadMaxSim()) +
           " simulations, where a new study takes " + std::to_string(fresh.getEadMinSim()) + " to " +
           std::to_string(fresh.getEadMaxSim()) +
           "), which the file does not carry and no program sets: a study that reads it computes its expected annual "
           "damage with uncertainty otherwise.";
}

// "6 frequency functions", "1 stage-discharge function".
std::string countedFunctions(std::size_t count, const char* kind)
{
    // Only a count of exactly 1 takes the singular. The kind is put in as it stands, so it must be
    // an adjective that fits before "function".
    return std::to_string(count) + " " + kind + (count == 1 ? " function" : " functions");
}

} // namespace

// One line of a section: fields in writing order, each followed by the separator (delimited
// mode) or padded with blanks to its column width (fixed-width mode).
class AsciiExport::Line {
public:
    Line(bool fixedWidth, char separator, int digits) : m_fixed(fixedWidth), m_separator(separator), m_digits(digits) {}

    // The number of bytes just added, not the length of the line so far, decides the padding, so
    // each field is measured by itself. Returning the line lets the writers chain a record in
    // column order.
    Line& text(std::string_view value, int width)
    {
        m_text.append(value);
        finishField(value.size(), width);
        return *this;
    }
    // The last field of a line: no separator after it in delimited mode.
    Line& lastText(std::string_view value, int width)
    {
        // Differs from text in delimited mode, where a trailing separator would read as one more,
        // empty field. In fixed-width mode the column is still padded.
        m_text.append(value);
        if (m_fixed) pad(value.size(), width);
        return *this;
    }
    Line& number(double value, int width, int decimals)
    {
        // The two modes format differently: fixed-width uses the decimals and ignores the digits,
        // delimited does the reverse. With width 18 and 3 decimals, 12.5 becomes "12.500" and 12
        // blanks in fixed-width mode, and is followed by the separator in delimited mode.
        return text(m_fixed ? numconv::fixed(value, decimals) : numconv::general(value, m_digits), width);
    }
    Line& numberOrEmpty(double value, int width, int decimals)
    {
        // An unset value leaves its field empty instead of showing the unset mark. The field
        // itself is still written, so the columns after it keep their places.
        return isUnsetReal(value) ? empty(width) : number(value, width, decimals);
    }
    Line& integer(long value, int width) { return text(std::to_string(value), width); }
    Line& integerOrEmpty(long value, int width)
    {
        // Whole numbers are compared with the unset mark cut to a long, so the test is exact and
        // needs no tolerance, unlike the one for real numbers.
        return value == static_cast<long>(Structure::kUnset) ? empty(width) : integer(value, width);
    }
    // Goes through text, so an empty field still costs one separator or a full column of blanks.
    // Leaving the call out would shift the rest of the record.
    Line& empty(int width) { return text({}, width); }
    // Characters written as they stand, in either mode.
    Line& raw(std::string_view value)
    {
        // No separator and no padding follow, so the caller has to place both. The
        // further-assignment records of the profile sets use it together with separator().
        m_text.append(value);
        return *this;
    }
    Line& separator()
    {
        // Does not look at the mode. Callers test for fixed-width themselves, as a separator there
        // would push the columns out of place.
        m_text.push_back(m_separator);
        return *this;
    }
    void write(std::ostream& out)
    {
        // The text is collected first and sent as one piece with its line end, then cleared. The
        // state of the stream is not tested here; run tests the export file once after the last
        // section.
        m_text.push_back('\n');
        out << m_text;
        m_text.clear();
    }

private:
    void finishField(std::size_t length, int width)
    {
        if (m_fixed)
            pad(length, width);
        else
            m_text.push_back(m_separator);
    }
    void pad(std::size_t length, int width)
    {
        // The test for a width above 0 comes first because a negative width cast to an unsigned
        // size would become huge. A value as long as its column or longer gets no blanks and is
        // written whole, not cut; a width of 0 therefore adds nothing.
        if (width > 0 && length < static_cast<std::size_t>(width)) m_text.append(static_cast<std::size_t>(width) - length, ' ');
    }

    bool m_fixed;
    char m_separator;
    int m_digits;
    std::string m_text;
};

// ---- Run ------------------------------------------------------------------------------------

int AsciiExport::run()
{
    Study* study = getStudy();
    // Leaves before the results of an earlier run are cleared, so after kNoStudyOpen the lines and
    // the list of files not written are still those of that earlier run.
    if (!study || !study->getEconCalcParams() || !study->getEconCalcParams()->getEconParm()) return kNoStudyOpen;
    m_filesNotWritten.clear();
    m_studyValuesLine.clear();
    m_computationsLine.clear();
    m_computationsWindowLine.clear();
    m_builtWritten.clear();
    // Taken before a file is opened, so that the notes gathered at the end are those made since
    // this export began and not those of earlier work in the program.
    const long notesAtStart = zebos::unwrittenFileNotes();
    const int rc = openFiles();
    if (rc != 0) return rc;
    if (study->mp_studyParameters) m_studyValuesLine = studyValuesText(*study->mp_studyParameters);
    m_timer.start();

    // Sections given through chooseSections take precedence over the choices stored with the
    // study, which are read afresh at each run.
    const ExportSections choice =
        m_sectionsChosen ? m_sections : ExportSections::stored(*study->getEconCalcParams()->getEconParm());
    if (m_sectionsChosen && !m_sectionsNote.empty()) logLine(m_sectionsNote);
    if (!choice.any() && m_traceLevel > 0)
        logLine("No section is chosen for export in the study's computation options; nothing is written.");
    if (choice.plans) writePlans();
    if (choice.years) writeYears();
    if (choice.streams) writeStreams();
    if (choice.reaches) writeReaches();
    if (choice.categories) writeCategories();
    if (choice.occupancyTypes) writeOccupancyTypes();
    if (choice.modules) {
        writeModules();
        writeModuleAssignments();
    }
    if (choice.structures) writeStructures();
    if (choice.profileSets) writeProfileSets();
    if (choice.frequencyFunctions) writeFrequencyFunctions();
    if (choice.ratingFunctions) writeRatingFunctions();
    if (choice.levees) writeLevees();
    if (choice.stageDamage) writeStageDamageFunctions();
    if (!m_studyValuesLine.empty()) m_log << '\n' << m_studyValuesLine << '\n';
    // Has to follow the frequency and rating writers: tellFunctionTexts collects there the
    // functions built by wspget, which the lines name and turn into runs.
    composeComputationsLines();
    if (!m_computationsLine.empty()) m_log << '\n' << m_computationsLine << '\n';

    m_log << "\n\nThe Export Duration is: " << m_timer.formatDuration(m_timer.elapsedSoFar());
    m_export.flush();
    // The state is kept after the flush and before the close, because buffered text may fail at
    // either point. The test below looks at both: the state saved here and the state of the file
    // after closing.
    const bool written = static_cast<bool>(m_export);
    closeOutput();
    if (!written || !m_export)
        m_log << "\nThe export file " << m_outputPath
              << " could not be written in full: " << systemReason(m_export.systemError()) << ".\n";
    // The log is closed before the notes are gathered, since its last buffered text may also fail
    // only on closing. For the same reason the message about the export file has to be logged
    // above this line.
    closeLog();
    // The export file or the log cut short (a full disk, a file-size limit): each is noted as a
    // file not written, with the system's reason, and the export is a file error.
    m_filesNotWritten = zebos::unwrittenFilesText(zebos::unwrittenFilesNotedSince(notesAtStart));
    return m_filesNotWritten.empty() ? 0 : kStatusFileError;
}

// Takes effect at the next run and stays for later ones, as run does not reset the choice. The
// note is logged at the start of that run unless it is empty.
void AsciiExport::chooseSections(const ExportSections& sections, std::string note)
{
    m_sectionsChosen = true;
    m_sections = sections;
    m_sectionsNote = std::move(note);
}

namespace {

// The sections in writing order, which is also the order of the options file's switches 1 to 12
// (the stage-damage functions, last, have no switch of their own).
constexpr bool ExportSections::*kSectionOrder[] = {
    &ExportSections::plans,          &ExportSections::years,          &ExportSections::streams,
    &ExportSections::reaches,        &ExportSections::categories,     &ExportSections::occupancyTypes,
    &ExportSections::modules,        &ExportSections::structures,     &ExportSections::profileSets,
    &ExportSections::frequencyFunctions, &ExportSections::ratingFunctions, &ExportSections::levees,
    &ExportSections::stageDamage,
};

}  // namespace

bool ExportSections::any() const
{
    // Goes through the member pointers of kSectionOrder, so a new section counts here once it is
    // entered in that table.
    for (bool ExportSections::*section : kSectionOrder)
        if (this->*section) return true;
    return false;
}

ExportSections ExportSections::stored(const EconGlobalParameters& o)
{
    // The stored choices of the computation options, section by section.
    const int chosen[] = {o.getExportPlans(),     o.getExportYears(),      o.getExportStreams(),
                          o.getExportReaches(),   o.getExportCategories(), o.getExportOccTypes(),
                          o.getExportModules(),   o.getExportStructures(), o.getExportWsp(),
                          o.getExportProbFuncs(), o.getExportRatingFuncs(), o.getExportLevees(),
                          o.getExportStageDamage()};
    ExportSections s;
    // Pairs the two tables by position: k = 0 sets plans from getExportPlans and k = 7 sets
    // structures from getExportStructures. The loop runs to the size of kSectionOrder, so the list
    // of stored choices must be as long and in the same order. Any value other than 0 means
    // chosen.
    for (std::size_t k = 0; k < std::size(kSectionOrder); ++k) s.*kSectionOrder[k] = chosen[k] != 0;
    return s;
}

ExportSections ExportSections::fromOptionsFile(const ImportExportOptions& o)
{
    // Flag 0 is "ExportAsciiAll"; flags 1 to 12 the sections in their order.
    ExportSections s;
    // Flag 1 sets entry 0, plans, and flag 12 sets entry 11, levees. Because of the shift by one,
    // kExportFlagCount may exceed the number of entries in kSectionOrder by at most one, or the
    // index runs past the table.
    for (int index = 1; index < ImportExportOptions::kExportFlagCount; ++index)
        s.*kSectionOrder[index - 1] = o.getExportFlag(index) != 0;
    // Set apart from the loop, because stage damage takes the flag for everything and the loop
    // does not reach that flag.
    s.stageDamage = o.getExportFlag(0) != 0;
    return s;
}

int AsciiExport::openFiles()
{
    // The counters start again here because the same object can be run more than once; leftOutLine
    // would otherwise add up several exports.
    m_cancelFlag = 0;
    m_textWarnings = 0;
    m_separatorTexts = 0;
    m_unreadable = 0;
    m_leftOut = 0;
    m_unsetTops = 0;
    m_writtenOutOfDate = 0;
    m_structuresOfGoneModules = 0;
    m_structuresOfGoneNames = 0;
    if (openOutput() != 0) return kFileNotOpened;
    if (openLog() != 0) return kLogNotOpened;
    readSeparator();
    // The level governs the header below and the message in run that no section is chosen.
    // Warnings, unreadable records and left-out records are logged at any level.
    m_traceLevel = mp_options->getTraceLevel();
    if (m_traceLevel > 0) {
        Study* study = getStudy();
        std::string name, description;
        if (study && study->mp_studyParameters) {
            name = trimmedEnd(study->mp_studyParameters->getStudyName());
            description = trimmedEnd(study->mp_studyParameters->getStudyDescription());
        }
        m_log << std::string(80, '=') << "\nEconomics Exported to ASCII file.\n";
        m_log << "File: " << m_outputPath << " opened on " << localTimeText() << "\n";
        m_log << "Export File:   \t" << m_outputPath << "\n";
        m_log << "Output File:   \t" << m_logPath << "\n\n";
        m_log << "Study:        \t" << name << "\n";
        m_log << "Description:  \t" << description << "\n";
        m_log << "Pathname:     \t" << m_studyFolder << "\n\n";
    }
    return 0;
}

// ---- Log and progress -------------------------------------------------------------------------

void AsciiExport::logLine(std::string_view text) { m_log << text << '\n'; }

// Texts typed by the user pass through here before they go into a record. It returns the text
// trimmed and free of line ends, which would break a record in two, and logs and counts what was
// changed or will not read back. What, objectName and field serve only to word the warning.
std::string AsciiExport::fieldText(std::string_view text, std::string_view what, std::string_view objectName,
                                   std::string_view field)
{
    std::string value = trimmedEnd(text);
    bool lineEnds = false;
    for (char& c : value) {
        if (c == '\n' || c == '\r') {
            // Characters are replaced one for one, so the length stays the same: "A", carriage
            // return, line feed, "B" becomes "A||B". One warning is given for the text however
            // many line ends it held.
            c = '|';
            lineEnds = true;
        }
    }
    const std::string object = std::string(what) + " \"" + trimmedEnd(objectName) + "\"";
    if (lineEnds) {
        ++m_textWarnings;
        logLine("Warning: the " + std::string(field) + " of the " + object +
                " holds line ends; they are written as \"|\".");
    }
    // Needed in delimited mode alone, as fixed-width fields are found by their column. The text is
    // not altered, only reported, and it counts once even if it holds several separators. The
    // second counter feeds the sentence of leftOutLine.
    if (!m_fixedWidth && value.find(m_separator) != std::string::npos) {
        ++m_textWarnings;
        ++m_separatorTexts;
        logLine("Warning: the " + std::string(field) + " of the " + object + " holds the separator character (" +
                separatorWord() + "); it reads back as more than one field.");
    }
    return value;
}

// The position counts from 1, so callers that walk with an index from 0 pass index + 1. It returns
// nothing, which lets the visitors of walkList leave with it in a return statement and go on to
// the next entry.
void AsciiExport::logUnreadable(const char* what, int position, int code)
{
    ++m_unreadable;
    logLine("The " + std::string(what) + " at position " + std::to_string(position) +
            " could not be read and is not exported: " + std::string(statusCodeText(code)));
}

AssignedFunctionManager::LeftOutReport AsciiExport::leftOutReport(const char* what, bool withCategory)
{
    // In fixed-width mode the function sections are not written, only counted, so there is nothing
    // to report and an empty callback goes to the manager.
    if (m_fixedWidth) return {};
    // Clears the names left out by the previous section. That is why this is called as an argument
    // of writeAsciiExport, before the manager writes, and why tellFunctionTexts, which reads the
    // set, must run before the next section begins.
    m_sectionLeftOut.clear();
    // The callback keeps the pointer what, not a copy of the text, so callers must pass a string
    // that outlives the writing; they pass literals.
    return [this, what, withCategory](std::string_view name, const LookupKey& key, std::string_view why) {
        ++m_leftOut;
        m_sectionLeftOut.insert(trimmedEnd(name));
        std::string line = "Not exported: " + assignmentText(what, name, key, withCategory) + ": " + std::string(why);
        // The reason may or may not bring its own full stop. Taking the last character is allowed
        // here because the line starts with fixed words and so is not empty.
        if (line.back() != '.') line += '.';
        logLine(line);
    };
}

std::string AsciiExport::assignmentText(const char* what, std::string_view name, const LookupKey& key,
                                        bool withCategory)
{
    std::string text = "the " + std::string(what) + " \"" + trimmedEnd(name) + "\" of plan " +
                       trimmedEnd(key.getPlanName()) + ", year " + trimmedEnd(key.getYearName()) + ", stream " +
                       trimmedEnd(key.getStreamName()) + ", reach " + trimmedEnd(key.getReachName());
    // Stage-damage functions are assigned by damage category as well; the other kinds pass false,
    // and their lines end with the reach.
    if (withCategory) text += ", category " + trimmedEnd(key.getCategoryName());
    return text;
}

// Sums up the counters of the last run in one sentence. With 3 records left out and 1 levee
// without a top it reads "The export left out 3 record(s) and wrote 1 levee(s) whose top is unset;
// the log ... names each and why."
std::string AsciiExport::leftOutLine() const
{
    const int count = getLeftOutCount();
    std::vector<std::string> parts;
    if (count > 0) parts.push_back("left out " + std::to_string(count) + " record(s)");
    if (m_unsetTops > 0) parts.push_back("wrote " + std::to_string(m_unsetTops) + " levee(s) whose top is unset");
    if (m_writtenOutOfDate > 0)
        parts.push_back("wrote " + std::to_string(m_writtenOutOfDate) +
                        " record(s) of stage-damage functions of your own marked out of date");
    // Such a text splits into two fields when the file is read back.
    if (m_separatorTexts > 0)
        parts.push_back("wrote " + std::to_string(m_separatorTexts) + " text(s) that hold the separator (" +
                        separatorWord() + ") and will not read back as written");
    // The structures that name a record the study no longer holds, in clauses of their own.
    std::vector<std::string> structures;
    auto agree = [](int n, const char* one, const char* many) { return std::string(n == 1 ? one : many); };
    if (const int n = m_structuresOfGoneModules; n > 0)
        structures.push_back(std::to_string(n) + agree(n, " structure names", " structures name") +
                             " a structure module the study no longer holds and " + agree(n, "counts", "count") +
                             " in no plan or year: left out");
    if (const int n = m_structuresOfGoneNames; n > 0)
        structures.push_back(std::to_string(n) + agree(n, " structure names", " structures name") +
                             " an occupancy type or damage category the study no longer holds: written with that "
                             "name empty, and " +
                             agree(n, "counts", "count") + " nowhere, as in the study");
    // An empty result tells the caller that nothing needs saying.
    if (parts.empty() && structures.empty()) return {};
    std::string line = "The export";
    // The first part follows a blank, the last one "and", those between a comma. With a single
    // part the first rule wins, so no "and" appears.
    for (std::size_t i = 0; i < parts.size(); ++i)
        line += (i == 0 ? " " : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    // The clauses about structures are full statements of their own: a colon introduces the first
    // one when nothing stands before it, otherwise semicolons set them apart.
    for (std::size_t i = 0; i < structures.size(); ++i) line += (i == 0 && parts.empty() ? ": " : "; ") + structures[i];
    return line + "; the log " + m_logPath + " names each and why.";
}

// The managers write their records themselves, so the texts do not pass through fieldText on the
// way. This goes over the table afterwards to give the same warnings, and on the way collects the
// functions that carry a note of a wspget build.
void AsciiExport::tellFunctionTexts(AssignedFunctionManager& manager, const char* what, BuiltKind built)
{
    if (m_fixedWidth || !manager.getDataManager() || !manager.getDataManager()->getTable()) return;
    DbfFileZbDataLookManager& data = *manager.getDataManager();
    // The table is shared with the rest of the program, and the loop moves its current record.
    // There must be no return between this line and the restore at the end.
    data.savePosition();
    const int records = data.getRecordCount();
    for (int recordNo = 1; recordNo <= records; ++recordNo) {
        ZbObjectData function;
        // The order matters: reading places the table on the record, and the deleted mark is then
        // that of the current record.
        if (data.readObjectAt(recordNo, function) != 0 || d4deleted(data.getTable())) continue;
        // Written only where a key assigns it, and not when the section left it out.
        int planId = 0, yearId = 0;
        const std::string name = trimmedEnd(function.getName());
        // A nonzero result means that no key assigns the function, so no record of it was written
        // and a warning would mislead. The names are compared trimmed, as leftOutReport stored
        // them.
        if (manager.firstKeyOfFunction(function.getId(), planId, yearId) != 0 || m_sectionLeftOut.count(name) > 0)
            continue;
        // Called for its warnings and counts; the returned text is dropped because the manager has
        // already written the record.
        static_cast<void>(fieldText(name, what, name, "name"));
        static_cast<void>(fieldText(function.getDescription(), what, name, "description"));
        // Callers that give no kind, for levees and stage-damage functions, gather no notes. For
        // the other two, a function whose metadata holds no build note is left out of the list.
        if (built != BuiltKind::None)
            if (std::optional<ProfileBuildNote> note = ProfileBuildNote::parse(function.getMetaData()))
                m_builtWritten.push_back({built == BuiltKind::Frequency, name, std::move(*note)});
    }
    // The position saved above is taken back.
    static_cast<void>(data.restorePosition());
}

// Builds one long sentence in two wordings, for the console and for the window program. Both share
// the head, which says what the file does not carry, and the tail, which lists the steps; the
// stage-damage options stand between them. Without a single step both lines stay empty, as run
// cleared them.
void AsciiExport::composeComputationsLines()
{
    // The lines read the plan, year and reach lists in orders of their own: the writers, and the
    // windows of the open study, find them as they left them.
    Study* study = getStudy();
    const KeptListPosition keptPlans(study ? study->mp_planList.get() : nullptr);
    const KeptListPosition keptYears(study ? study->mp_yearList.get() : nullptr);
    const KeptListPosition keptReaches(study ? study->mp_damageReachList.get() : nullptr);
    const std::vector<std::string> plans = plansInRunOrder();
    const std::vector<std::string> years = everyYear();

    // The wspget runs that build the functions again: one a plan and year, with the values its
    // first function was built with, by the names the study gives the profile set's plan and year
    // now, in the order tabout names the runs of those plans and years.
    struct WspgetRun {
        std::string plan, year;
        std::vector<std::string> command;
        int ratingOrdinate = 0;
    };
    std::vector<WspgetRun> wspgetRuns;
    std::size_t frequencies = 0;
    for (const BuiltFunction& built : m_builtWritten) {
        // Counted before the test for a repeated plan and year, because the text counts functions
        // and not runs: two frequency functions and one rating function of the same plan and year
        // count as 2 and 1 but need one wspget run.
        if (built.frequency) ++frequencies;
        const ProfileBuildNote::Names names = built.note.currentNames();
        // Names are compared as the study holds them now. The first function met fixes the
        // arguments of the run; later ones of the same plan and year add nothing.
        if (std::any_of(wspgetRuns.begin(), wspgetRuns.end(),
                        [&](const WspgetRun& run) { return run.plan == names.plan && run.year == names.year; }))
            continue;
        std::vector<std::string> command = {"wspget", kStudyToType, names.plan, names.year};
        for (const std::string& argument : built.note.optionalArguments()) command.push_back(argument);
        wspgetRuns.push_back({names.plan, names.year, std::move(command), built.note.ordRating});
    }
    const auto runOrder = [&](const WspgetRun& run) {
        // Pairs compare by plan first, then by year. With plans Without and A and years 2000 and
        // 2050, Without at 2050 gives (0, 1) and A at 2000 gives (1, 0), so Without comes first.
        return std::pair(placeOf(plans, run.plan), placeOf(years, run.year));
    };
    // A stable sort keeps runs with equal places, such as those whose plan and year are both
    // unknown, in the order in which they were found.
    std::stable_sort(wspgetRuns.begin(), wspgetRuns.end(),
                     [&](const WspgetRun& a, const WspgetRun& b) { return runOrder(a) < runOrder(b); });
    std::vector<std::string> steps;
    // A run also replaces the functions of the user's own this study holds where it builds.
    for (const WspgetRun& run : wspgetRuns)
        steps.push_back("run " + commandLine(run.command) +
                        wspgetReplacesOwnAfterImport(kStudyToType, run.plan, run.year, run.ratingOrdinate));

    // Each plan and year as it was computed, in the order tabout names its runs: stagedmg where
    // EconPy.dbf holds its switches, eadrun where it has stored results.
    bool computed = false;
    // Kept apart from computed, because the stage-damage options matter only when a stagedmg run
    // is among the steps; stored eadrun results alone do not call for them.
    bool stageDamageRuns = false;
    for (const std::string& plan : plans)
        for (const std::string& year : years) {
            if (storedStageDamageSwitches(plan, year)) {
                steps.push_back(stageDamageRun(kStudyToType, plan, year));
                computed = true;
                stageDamageRuns = true;
            }
            if (const std::optional<EadRunOptions> options = storedEadRunOptions(plan, year)) {
                std::vector<std::string> command = {"eadrun", kStudyToType, plan, year};
                for (const std::string& argument : options->arguments()) command.push_back(argument);
                steps.push_back("run " + commandLine(command));
                computed = true;
            }
        }
    // Then the equivalent annual damage of each plan that holds some, which the lines of a study
    // without it name only for the Without plan.
    const std::vector<std::string> equivalents = plansWithEquivalentResults();
    // Goes over the plans rather than over the list of results, so the runs come out in plan order
    // and a result whose plan is not in the study's list is not named.
    for (const std::string& plan : plans)
        if (std::find(equivalents.begin(), equivalents.end(), plan) != equivalents.end()) {
            steps.push_back("run " + commandLine({"eqadrun", kStudyToType, plan}));
            computed = true;
        }
    if (steps.empty()) return;

    std::string head = "The keyword file carries no stagedmg switches, no eadrun options and no note of the "
                       "functions wspget built";
    if (!m_builtWritten.empty()) {
        // Each collected function was counted as a frequency function or not, so the difference is
        // the number of stage-discharge functions. With 2 and 1 the text becomes "2 frequency
        // functions and 1 stage-discharge function"; a kind with none is not mentioned.
        const std::size_t ratings = m_builtWritten.size() - frequencies;
        std::string counted = frequencies > 0 ? countedFunctions(frequencies, "frequency") : std::string();
        if (ratings > 0) counted += (counted.empty() ? "" : " and ") + countedFunctions(ratings, "stage-discharge");
        head += ": read back, the " + counted + " wspget built that it holds (\"" + m_builtWritten.front().name +
                "\"" + (m_builtWritten.size() == 1 ? "" : " first") + ") " +
                (m_builtWritten.size() == 1 ? "is a function" : "are functions") +
                " of your own, which no profile set stored afterwards marks out of date";
    }
    // The joining words depend on whether the clause about built functions stands before this one:
    // a colon opens the first clause, ", and" adds a second. The full stop that follows closes
    // whichever form was built.
    if (computed)
        head += std::string(m_builtWritten.empty() ? ":" : ", and") +
                " the lines of a study that reads it name stagedmg and eadrun with their defaults";
    head += ". To compute a study that reads it as this one was computed, ";

    std::string tail;
    if (!m_builtWritten.empty()) {
        // wspget reads the working folder's file first, and the one beside the study file only where
        // the working folder has none.
        WspNameCodes codes;
        // An empty path stands for a file found in neither place, and also for a study without
        // parameters, where no folder can be given. The text below then asks the user to write the
        // file instead of copying it.
        const std::filesystem::path read =
            study && study->mp_studyParameters ? codes.readFile(study->mp_studyParameters->getStyFile().getDirectory())
                                               : std::filesystem::path();
        const std::string file = WspNameCodes::kFileName;
        tail += (read.empty() ? "write the " + file + " that gives the codes of their plans, years and reaches (" +
                                    "this study's lies neither in the working folder nor beside its .sty file now)"
                              : "copy " + file + " (" + read.string() + "), which the file does not carry,") +
                " beside that study's .sty file or into the working folder (wspget reads the working folder's " + file +
                " first, and the one beside the .sty file only where the working folder has none), then ";
    }
    // The steps are commands to be carried out in this order, hence ", then " between them. The
    // first one has no joining words because the text before it ends with "then " or a comma and a
    // blank.
    for (std::size_t i = 0; i < steps.size(); ++i) tail += (i == 0 ? "" : ", then ") + steps[i];
    tail += std::string(", ") + kStudyToType + " standing for that study's name; then follow that study's own lines (" +
            "tabout " + kStudyToType + ")";
    if (computed)
        tail += ", which name these switches and options once the runs are taken (stagedmg stores its switches, and "
                "the lines read eadrun's options from the results)";
    tail += ".";
    const EconGlobalParameters* parameters =
        study && study->getEconCalcParams() ? study->getEconCalcParams()->getEconParm() : nullptr;
    // Without stored computations there is no result to compare with, so the note on differing
    // simulation settings is left out.
    if (computed && parameters) tail += simulationSettingsNote(*parameters);

    // The options the stagedmg runs take, set in the window program before them; the window's user
    // quits it in any case, for the console programs run only while no program holds the study.
    const auto options = [&](StepAudience audience) {
        // Captures parameters and stageDamageRuns by reference, so it must be called after the
        // steps are complete. It is called once for each audience, as the two wordings differ in
        // their opening.
        return parameters && stageDamageRuns ? stageDamageOptionsStep(*parameters, audience) : std::string();
    };
    m_computationsLine = head + options(StepAudience::Console) + tail;
    const std::string windowOptions = options(StepAudience::Window);
    // The window user must quit the program before the runs in either case. The options text
    // already ends with that instruction, so the plain one is used only where there are no options
    // to set.
    m_computationsWindowLine =
        head + (windowOptions.empty() ? std::string("quit the window program (File > Quit), then ") : windowOptions) +
        tail;
}

void AsciiExport::logFixedWidthOmission(std::string_view section, int count)
{
    // The count is what the manager returned, that is the functions read; in this mode none of
    // them reached the file.
    logLine("Fixed-width columns: the " + std::string(section) + " section is not written (" + std::to_string(count) +
            " read); choose a separator to export it.");
}

void AsciiExport::startProgress(int total, const char* label)
{
    m_progress.setInterval(10);
    m_progress.start();
    m_progress.setTotal(total, label);
}

void AsciiExport::reportProgress(int index)
{
    m_progress.setCurrent(index);
    m_progress.reportToExport();
}

void AsciiExport::finishProgress(int lastIndex)
{
    // Callers pass the last index visited, which is -1 for an empty list; it is raised to 0 so
    // that the display does not receive a negative position.
    m_progress.setCurrent(lastIndex < 0 ? 0 : lastIndex);
    m_progress.reportToExport(true);
}

// ---- Plans, years, streams ------------------------------------------------------------------------

namespace {

// Walks a list in its navigator order: the reader gets each entry in turn.
template <typename List, typename Visit>
int walkList(List& list, Visit visit)
{
    // The count is taken once and limits the walk together with the return code, so a list that
    // kept answering 0 would still end. The return value is the number of entries visited,
    // including those the visitor could not read, and 0 if goFirst fails. The list is left at
    // another position.
    const int count = list.getListCount();
    int index = 0;
    for (int rc = list.goFirst(); rc == 0 && index < count; rc = list.goNext(), ++index) visit(index);
    return index;
}

} // namespace

int AsciiExport::writePlans()
{
    Study* study = getStudy();
    if (!study || !study->mp_planList) return 0;
    PlanList& list = *study->mp_planList;
    startProgress(list.getListCount(), " Plan ");
    int written = 0;
    const int last = walkList(list, [&](int index) {
        Plan plan;
        if (const int rc = list.readCurrent(plan)) return logUnreadable("plan", index + 1, rc);
        Line line(m_fixedWidth, m_separator, kDigitsGeneral);
        // The key record waits for the first entry that can be read. An empty or wholly unreadable
        // list thus writes no key record, and an unreadable first entry does not cost the others
        // theirs.
        if (written == 0) {
            Line key(m_fixedWidth, m_separator, kDigitsGeneral);
            key.text("Plan_Name", 34).text("Plan_Desc", 65).write(m_export);
        }
        line.text(fieldText(plan.getName(), "plan", plan.getName(), "name"), 34)
            .lastText(fieldText(plan.getDescription(), "plan", plan.getName(), "description"), 65)
            .write(m_export);
        ++written;
        reportProgress(index);
    });
    finishProgress(last - 1);
    return written;
}

int AsciiExport::writeYears()
{
    Study* study = getStudy();
    if (!study || !study->mp_yearList) return 0;
    YearList& list = *study->mp_yearList;
    startProgress(list.getListCount(), " Year ");
    int written = 0;
    const int last = walkList(list, [&](int index) {
        Year year;
        if (const int rc = list.readCurrent(year)) return logUnreadable("analysis year", index + 1, rc);
        if (written == 0) Line(m_fixedWidth, m_separator, kDigitsGeneral).text("Year_Name", 34).write(m_export);
        // The year goes out as a number and not as its name, so it needs no check for line ends or
        // separators. As the field is closed like any other, a separator follows it in delimited
        // mode.
        Line(m_fixedWidth, m_separator, kDigitsGeneral).integer(year.getYear(), 34).write(m_export);
        ++written;
        reportProgress(index);
    });
    finishProgress(last - 1);
    return written;
}

int AsciiExport::writeStreams()
{
    Study* study = getStudy();
    if (!study || !study->mp_streamList) return 0;
    StreamList& list = *study->mp_streamList;
    startProgress(list.getListCount(), " Stream ");
    int written = 0;
    const int last = walkList(list, [&](int index) {
        Stream stream;
        if (const int rc = list.readCurrent(stream)) return logUnreadable("stream", index + 1, rc);
        if (written == 0)
            Line(m_fixedWidth, m_separator, kDigitsGeneral).text("Strm_Nme", 34).text("Strm_Desc", 65).write(m_export);
        Line(m_fixedWidth, m_separator, kDigitsGeneral)
            .text(fieldText(stream.getName(), "stream", stream.getName(), "name"), 34)
            .lastText(fieldText(stream.getDescription(), "stream", stream.getName(), "description"), 65)
            .write(m_export);
        ++written;
        reportProgress(index);
    });
    // The blank line goes with records only: a study without readable streams adds nothing at all
    // to the file.
    if (written > 0) m_export << '\n';
    finishProgress(last - 1);
    return written;
}

// ---- Reaches and damage categories ----------------------------------------------------------------

int AsciiExport::writeReaches()
{
    Study* study = getStudy();
    if (!study || !study->mp_damageReachList) return 0;
    DamageReachList& list = *study->mp_damageReachList;
    // No stream filter: nothing to refuse.
    static_cast<void>(list.setStreamFilter(-1));
    // The count is asked for after the filter has been lifted; taken earlier, it could be that of
    // one stream, and walkList would stop short.
    startProgress(list.getListCount(), " Reach ");
    int written = 0;
    const int last = walkList(list, [&](int index) {
        DamageReach reach;
        if (const int rc = list.readCurrent(reach)) return logUnreadable("damage reach", index + 1, rc);
        if (written == 0) {
            Line key(m_fixedWidth, m_separator, kDigitsGeneral);
            // One width for each keyword of the reach record, found by the same index. A keyword
            // added to that table needs a width here and a field at the same place in the data
            // record below.
            const int widths[] = {18, 72, 18, 18, 18, 18, 18};
            for (int k = 0; k < getKeywordCount(kReach); ++k) key.text(getKeyword(kReach, k), widths[k]);
            key.write(m_export);
        }
        const std::string name = reach.getName();
        // The stations do not go out in the order of their index: 0 and 2 come first, then the
        // bank, then 1. Turning these calls into a loop over the index would swap columns.
        Line(m_fixedWidth, m_separator, kDigitsGeneral)
            .text(fieldText(name, "damage reach", name, "name"), 18)
            .text(fieldText(reach.getDescription(), "damage reach", name, "description"), 72)
            .text(fieldText(reach.getStreamName(), "damage reach", name, "stream name"), 18)
            .number(reach.getStation(0), 18, 3)
            .number(reach.getStation(2), 18, 3)
            .text(getBankWord(reach.getBank()), 18)
            .number(reach.getStation(1), 18, 3)
            .write(m_export);
        ++written;
        reportProgress(index);
    });
    finishProgress(last - 1);
    return written;
}

int AsciiExport::writeCategories()
{
    Study* study = getStudy();
    if (!study || !study->mp_damageCategoryList) return 0;
    DamageCategoryList& list = *study->mp_damageCategoryList;
    startProgress(list.getListCount(), " Damage Category ");
    int written = 0;
    const int last = walkList(list, [&](int index) {
        DamageCategory category;
        if (const int rc = list.readCurrent(category)) return logUnreadable("damage category", index + 1, rc);
        if (written == 0)
            Line(m_fixedWidth, m_separator, kDigitsGeneral)
                .text("Cat_Name", 18)
                .text("Cat_Description", 72)
                .text("Cost_Factor", 18)
                .write(m_export);
        // The name is fetched once, for the field and for the warnings, which name the category by
        // it.
        const std::string name = category.getName();
        Line(m_fixedWidth, m_separator, kDigitsPriceFactor)
            .text(fieldText(name, "damage category", name, "name"), 18)
            .text(fieldText(category.getDescription(), "damage category", name, "description"), 72)
            .number(category.getPriceFactor(), 18, 2)
            .write(m_export);
        ++written;
        reportProgress(index);
    });
    finishProgress(last - 1);
    return written;
}

// ---- Occupancy types ------------------------------------------------------------------------------

int AsciiExport::writeOccupancyTypes()
{
    Study* study = getStudy();
    if (!study || !study->mp_damageFunctionList) return 0;
    DamageFunctionList& list = *study->mp_damageFunctionList;
    // No category filter: nothing to refuse.
    static_cast<void>(list.setWantedCategory(-1));
    startProgress(list.getListCount(), " Occupancy Type ");
    static const char kTableLetters[4] = {'S', 'C', 'O', 'A'};
    int written = 0;
    const int last = walkList(list, [&](int index) {
        DamageFunction type;
        if (const int rc = list.readCurrentDamageFunction(type)) return logUnreadable("occupancy type", index + 1, rc);
        if (written == 0) {
            Line key(m_fixedWidth, m_separator, kDigitsGeneral);
            const int widths[] = {18, 72, 18, 18, 18};
            for (int k = 0; k < getKeywordCount(kOccupancyType); ++k) key.text(getKeyword(kOccupancyType, k), widths[k]);
            key.write(m_export);
        }
        // The three texts are checked once here and reused by the lines below. Checking them
        // inside lead would repeat the same warning, and its count, on each line of the type.
        const std::string name = fieldText(type.getName(), "occupancy type", type.getName(), "name");
        const std::string description =
            fieldText(type.getDescription(), "occupancy type", type.getName(), "description");
        const std::string category = fieldText(type.getCategoryName(), "occupancy type", type.getName(), "damage category");
        // Whichever line comes first carries the description and the category. For a type without
        // tables that is the line of error distributions, so neither text is lost.
        bool firstLine = true;
        // The four leading columns of every line of the type.
        auto lead = [&](std::string_view label) {
            Line line(m_fixedWidth, m_separator, kDigitsGeneral);
            // The name stands on every line of the type and ties them together; description and
            // category are empty after the first line but keep their columns, so the values start
            // at the fifth field throughout.
            line.text(name, 18).text(firstLine ? description : std::string(), 72).text(firstLine ? category : std::string(), 18).text(label, 18);
            firstLine = false;
            return line;
        };
        auto values = [&](Line& line, const double* column, int rows) {
            // A missing column is written as the unset mark once per row, so the line has as many
            // values as the line of stages above it and the positions still match.
            for (int r = 0; r < rows; ++r) line.number(column ? column[r] : Structure::kUnset, 18, 3);
        };
        for (int t = 0; t < 4; ++t) {
            UncertainPairedData table;
            // A component without a table or without rows writes no line at all, and the other
            // components go on.
            if (type.copyComponentTable(t, table) != 0 || table.getNumRows() < 1) continue;
            const int rows = table.getNumRows();
            const std::string letter(1, kTableLetters[t]);
            Line depth = lead("Stage");
            values(depth, table.getXValues(), rows);
            depth.write(m_export);
            // The label shows the unit of the damages by its second character: for the first
            // component it is "S$" with direct dollars and "S " otherwise.
            Line damage = lead(letter + (type.getDirectDollar() ? "$" : " "));
            values(damage, table.getYValues(), rows);
            damage.write(m_export);
            const int errorType = table.getErrorType();
            if (errorType == 0) continue;
            static const char kErrorLetters[5] = {' ', 'N', 'L', 'T', 'U'};
            // The code joins component and error type. For the first component, type 1 gives "SN"
            // with one line of standard deviations; type 3 gives "STL" for the low values and then
            // a second line, "STU", for the high ones.
            std::string code = letter + (errorType >= 1 && errorType <= 4 ? kErrorLetters[errorType] : 'U');
            if (errorType == 3) code += 'L';
            const double* first = errorType == 1   ? table.getNormalStdDevs()
                                  : errorType == 2 ? table.getLogNormalStdDevs()
                                                   : table.getTriangularLows();
            Line error = lead(code);
            values(error, first, rows);
            error.write(m_export);
            if (errorType == 3) {
                Line upper = lead(letter + "TU");
                values(upper, table.getTriangularHighs(), rows);
                upper.write(m_export);
            }
        }
        // The five error distributions with the value ratios.
        Line structLine = lead("Struct");
        // One entry for each distribution, by its index. The first two are not used, as the loop
        // leaves those fields empty; the content and other ratios stand at 2 and 3.
        const double ratios[5] = {Structure::kUnset, Structure::kUnset, type.getContentRatio(), type.getOtherRatio(),
                                  Structure::kUnset};
        for (int d = 0; d < DamageFunction::kDistributionCount; ++d) {
            ErrorDistribution distribution;
            // The index counts within the type's distributions.
            static_cast<void>(type.getErrorDistribution(d, distribution));
            const int kind = distribution.getType();
            static const char* kLetters[5] = {" ", "N", "L", "T", "U"};
            // Each distribution fills four fields: letter, ratio and two values. After the four
            // leading columns, the one with index 3 therefore takes fields 17 to 20. A kind
            // outside 0 to 4 is written as a blank instead of reading past the letters.
            structLine.text(kind >= 0 && kind <= 4 ? kLetters[kind] : " ", 18);
            if (d < 2)
                structLine.empty(18);
            else
                structLine.number(ratios[d], 18, 3);
            if (kind == 1 || kind == 2) {
                // One standard deviation is enough for these kinds, so the second value is left
                // empty to complete the four fields; dropping it would shift the distributions
                // that follow.
                structLine.number(distribution.getStdDev(), 18, 3).empty(18);
            } else if (kind == 3) {
                double low = 0.0, high = 0.0;
                distribution.getTriangularBounds(low, high);
                structLine.number(low, 18, 3).number(high, 18, 3);
            } else {
                structLine.empty(18).empty(18);
            }
        }
        structLine.write(m_export);
        ++written;
        reportProgress(index);
    });
    finishProgress(last - 1);
    return written;
}

// ---- Structure modules and their assignments ------------------------------------------------------

int AsciiExport::writeModules()
{
    Study* study = getStudy();
    if (!study || !study->mp_structureModuleAssignedManager) return 0;
    StructureModuleData* data = study->mp_structureModuleAssignedManager->getModuleData();
    if (!data || !data->getTable()) return 0;
    const int count = data->getRecordCount();
    startProgress(count, " Module ");
    int written = 0;
    // Goes through the table by record number and not through a list in navigator order. Record
    // numbers start at 1, hence the shift for the progress index.
    for (int recordNo = 1; recordNo <= count; ++recordNo) {
        StructureModule module;
        if (const int rc = data->readAtRecord(recordNo, module)) {
            logUnreadable("structure module", recordNo, rc);
            continue;
        }
        if (written == 0)
            Line(m_fixedWidth, m_separator, kDigitsGeneral).text("Mod_Name", 34).text("Mod_Desc", 65).write(m_export);
        Line(m_fixedWidth, m_separator, kDigitsGeneral)
            .text(fieldText(module.getName(), "structure module", module.getName(), "name"), 34)
            .lastText(fieldText(module.getDescription(), "structure module", module.getName(), "description"), 65)
            .write(m_export);
        ++written;
        reportProgress(recordNo - 1);
    }
    finishProgress(count - 1);
    return written;
}

int AsciiExport::writeModuleAssignments()
{
    Study* study = getStudy();
    if (!study || !study->mp_structureModuleAssignedManager) return 0;
    StructureModuleAssignManager& modules = *study->mp_structureModuleAssignedManager;
    DbfFileZbLookupManager* lookup = modules.getLookupManager();
    StructureModuleData* data = modules.getModuleData();
    if (!lookup || !lookup->getTable() || !data) return 0;
    const int count = static_cast<int>(d4recCountDo(lookup->getTable()));
    startProgress(count, " Module Assignments ");
    // Delimited also in fixed-width mode, with a blank as the separator.
    const char separator = m_fixedWidth ? ' ' : m_separator;
    int written = 0;
    for (int recordNo = 1; recordNo <= count; ++recordNo) {
        // The table must stand on the record before the deleted mark and the key are read, as both
        // come from the current record.
        if (lookup->positionAt(recordNo) != 0) {
            logUnreadable("module assignment", recordNo, kStatusNoCurrentRecord);
            continue;
        }
        // Deleted records are still included in the count of the table, so they have to be passed
        // over here; they are not logged, since they are not assignments.
        if (d4deleted(lookup->getTable())) continue;
        LookupKey key;
        lookup->readKeyFromTable(key);
        // An assignment at a plan or year the study does not hold is what a store of a new plan
        // or year stopped before the plan's or year's own record leaves: no assignment of the study.
        if (trimmedEnd(key.getPlanName()).empty() || trimmedEnd(key.getYearName()).empty()) continue;
        std::string moduleName;
        // A module that is not found is shown as a single blank, and the line below keeps that
        // blank from being trimmed to nothing.
        if (data->findNameById(key.getFunctionId(), moduleName) != 0) moduleName = " ";
        if (written == 0)
            Line(false, separator, kDigitsGeneral).text("SM_PLAN", 0).text("SM_YEAR", 0).text("SM_MODULE", 0).write(m_export);
        Line(false, separator, kDigitsGeneral)
            .text(trimmedEnd(key.getPlanName()), 0)
            .text(trimmedEnd(key.getYearName()), 0)
            .text(moduleName == " " ? moduleName : trimmedEnd(moduleName), 0)
            .write(m_export);
        ++written;
        reportProgress(recordNo - 1);
    }
    finishProgress(count - 1);
    // Unlike the simple list writers this returns 0 whatever was written, so the result cannot
    // serve as a count.
    return 0;
}

// ---- Structures ---------------------------------------------------------------------------------

int AsciiExport::writeStructures()
{
    Study* study = getStudy();
    if (!study || !study->mp_structureList) return 0;
    StructureList& list = *study->mp_structureList;
    Timer sectionTimer;
    sectionTimer.start();
    // Filters left by a window would hide structures. They are cleared before counting, so that
    // the count, which limits the loop, covers the whole list.
    list.clearFilters();
    const int count = list.countRecords();
    std::unique_ptr<DamageReachCache> reaches;
    // The reaches are loaded once for the section, so the name of a structure's own reach is
    // looked up in the cache. Without a reach list the pointer stays empty and that field is
    // written empty.
    if (study->mp_damageReachList) reaches = study->mp_damageReachList->loadAllReaches();
    startProgress(count, " Structure ");

    // Fixed-width columns of the key record and of the data record (same order and widths).
    static const int kWidths[33] = {34, 72, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 36, 36, 18,
                                    18, 18, 18, 18, 18, 144, 18, 18, 18, 256, 0, 0, 0, 0, 0, 0};
    auto width = [](int column) { return kWidths[column]; };
    // The six last columns have no width; in fixed-width mode one blank keeps them apart.
    auto closeFixed = [this](Line& line, int column) {
        // The padding of a column without width adds nothing, so neighbouring texts would run
        // together. The key record and the data records both call this, which keeps their layouts
        // alike.
        if (m_fixedWidth && kWidths[column] == 0) line.raw(" ");
    };

    int written = 0;
    int index = 0;
    // A plain loop instead of walkList, because the body leaves early with continue; the step to
    // the next structure and its index still takes place then.
    for (int rc = list.goFirst(); rc == 0 && index < count; rc = list.goNext(), ++index) {
        Structure s;
        if (const int readRc = list.readCurrentStructure(s)) {
            logUnreadable("structure", index + 1, readRc);
            continue;
        }
        const std::string name = s.getName();
        // A structure of a module deleted counts in no plan or year; written with an empty module,
        // it would read back in the module "Base" and count at every plan and year.
        const std::string moduleName = s.getModuleName();
        if (moduleName.empty()) {
            ++m_structuresOfGoneModules;
            logLine("Not exported: the structure \"" + trimmedEnd(name) +
                    "\" names a structure module the study no longer holds and counts in no plan or year (written "
                    "with no module, it would read back in the module \"Base\").");
            // Leaves before the key record is written, so a study whose structures are all left
            // out gets no key record either.
            continue;
        }
        // A category or occupancy type deleted: written empty, it reads back as none, and the
        // structure counts nowhere there as it counts nowhere here.
        const std::string categoryName = s.getCategoryName();
        const std::string occupancyName = s.getOccupancyTypeName();
        // Either name missing is enough, and a structure that lacks both is counted once. Unlike
        // one without a module it is still exported.
        if (categoryName.empty() || occupancyName.empty()) {
            ++m_structuresOfGoneNames;
            const std::string what = categoryName.empty() && occupancyName.empty() ? "damage category and occupancy type"
                                     : categoryName.empty()                        ? "damage category"
                                                                                   : "occupancy type";
            logLine("Exported with its " + what + " empty: the structure \"" + trimmedEnd(name) + "\" names a " + what +
                    " the study no longer holds, and counts nowhere, as in the study.");
        }
        if (written == 0) {
            Line key(m_fixedWidth, m_separator, kDigitsGeneral);
            for (int k = 0; k < getKeywordCount(kStructure); ++k) {
                key.text(getKeyword(kStructure, k), width(k));
                closeFixed(key, k);
            }
            key.write(m_export);
        }
        Line line(m_fixedWidth, m_separator, kDigitsGeneral);
        // The three helpers below write at this column and then advance it, so the order of the
        // calls is the layout. A call added or moved must match the keywords and the widths, which
        // are read by the same number; the table of widths ends after 33 columns.
        int column = 0;
        auto text = [&](std::string_view value, std::string_view field) {
            line.text(fieldText(value, "structure", name, field), width(column));
            closeFixed(line, column++);
        };
        auto real = [&](double value, int decimals) {
            line.numberOrEmpty(value, width(column), decimals);
            closeFixed(line, column++);
        };
        auto whole = [&](long value) {
            line.integerOrEmpty(value, width(column));
            closeFixed(line, column++);
        };
        text(name, "name");
        text(s.getDescription(), "description");
        text(s.getDate(), "date");
        text(categoryName, "damage category");
        text(s.getStreamName(), "stream name");
        text(occupancyName, "occupancy type");
        real(s.getStation(), 3);
        text(getBankWord(s.getBank()), "bank");
        whole(s.getYearInPlace());
        for (int kind = 0; kind < Structure::kValueCount; ++kind) real(s.getValueQuiet(kind), 2);
        whole(s.getFirstFloorFlag());
        // The first-floor elevation means something only when the flag says the structure is given
        // by it. Otherwise the unset mark is passed on, which real turns into an empty field.
        real(s.getFirstFloorFlag() ? s.elevation(Structure::kFirstFloor) : Structure::kUnset, 2);
        for (int e = Structure::kGround; e < Structure::kElevationCount; ++e) real(s.elevation(e), 2);
        text(s.getStreet(), "street");
        text(s.getCity(), "city");
        text(s.getState(), "state");
        text(s.getZipCode(), "zip");
        real(s.northing, 2);
        real(s.easting, 2);
        real(s.zone, 2);
        whole(s.numberOfStructures);
        text(s.getMetaData(), "notes");
        text(moduleName, "structure module");
        // Only an id above 0 names a reach of the structure's own; for others the field is written
        // empty and the cache is not asked.
        text(reaches && s.getUserReachId() > 0 ? reaches->getNameById(s.getUserReachId()) : std::string(), "own reach");
        text(s.getImageFileName(), "image file name");
        whole(s.numberOfCars);
        text(s.getParcelNumber(), "parcel number");
        line.write(m_export);
        ++written;
        reportProgress(index);
    }
    finishProgress(index - 1);
    writeDuration(m_log, sectionTimer.elapsedSoFar());
    return written;
}

// ---- Profile sets -----------------------------------------------------------------------------------

int AsciiExport::writeProfileSets()
{
    Study* study = getStudy();
    if (!study || !study->mp_planList || !study->mp_yearList || !study->mp_streamList ||
        !study->mp_theWspAssignedManager)
        return 0;
    auto names = [](auto& list, auto object) {
        std::vector<std::string> result;
        walkList(list, [&](int) {
            // Starts each read from a copy of the empty object, so nothing of the previous entry
            // can remain in the item. Entries that cannot be read are passed over without a log
            // line.
            auto item = object;
            if (list.readCurrent(item) == 0) result.push_back(trimmedEnd(item.getName()));
        });
        return result;
    };
    const std::vector<std::string> plans = names(*study->mp_planList, Plan());
    std::vector<std::string> years;
    std::vector<std::string> yearNames;
    walkList(*study->mp_yearList, [&](int) {
        Year year;
        if (study->mp_yearList->readCurrent(year) != 0) return;
        char text[16];
        // Years are shown right-aligned in four characters: 2025 stays "2025" and 5 becomes three
        // blanks and "5". This text goes to the file, while the trimmed name is used to look sets
        // up. Both lists are filled in the same pass because one index serves them.
        std::snprintf(text, sizeof text, "%4.1d", year.getYear());
        years.push_back(std::string(text).substr(0, 4));
        yearNames.push_back(trimmedEnd(year.getName()));
    });
    const std::vector<std::string> streams = names(*study->mp_streamList, Stream());

    // The set assigned at every plan, year and stream (-1 none), and the distinct sets in order
    // of first appearance.
    WspAssignManager& manager = *study->mp_theWspAssignedManager;
    std::vector<int> cells;
    std::vector<int> distinct;
    for (const std::string& plan : plans)
        for (const std::string& year : yearNames)
            for (const std::string& stream : streams) {
                Wsp set;
                int id = -1;
                if (manager.readAssignedByNames(set, plan, year, stream, "", "") == 0) id = set.getId();
                // Also stored for a place without a set, as -1. The plan, year and stream are
                // later worked out from the position alone, so a gap would shift everything after
                // it.
                cells.push_back(id);
                // A set assigned in several places is entered once; the place where it was first
                // met decides its position in the file.
                if (id > 0 && std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
            }

    startProgress(static_cast<int>(distinct.size()), " Water Surface Profile Set ");
    const std::size_t nYears = yearNames.size(), nStreams = streams.size();
    auto keyRecord = [&]() {
        // In delimited mode each word after the name is followed by two separators, so the key
        // record reads, with a comma, "WSP_Name,Description,,Plan,,Year,," and so on. The header
        // record and the ASSIGN record repeat this pattern and must change with it.
        Line key(m_fixedWidth, m_separator, kDigitsGeneral);
        key.text("WSP_Name", 18);
        const char* words[] = {"Description", "Plan", "Year", "Stream", "Type", "Notes"};
        const int widths[] = {72, 18, 18, 18, 18, 130};
        for (int k = 0; k < 6; ++k) {
            key.text(words[k], widths[k]);
            if (!m_fixedWidth) key.separator();
        }
        key.write(m_export);
    };
    for (std::size_t d = 0; d < distinct.size(); ++d) {
        bool full = false;
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            if (cells[cell] != distinct[d]) continue;
            // Undoes the nesting of the loops that filled the cells. With 2 years and 3 streams,
            // cell 10 gives plan 10 / 6 = 1, year (10 / 3) % 2 = 1 and stream 10 % 3 = 1, and 1 *
            // 6 + 1 * 3 + 1 is 10 again. Neither divisor can be 0 here, as there would be no
            // cells.
            const std::size_t p = cell / (nYears * nStreams), y = (cell / nStreams) % nYears, s = cell % nStreams;
            if (full) {
                // A further assignment of the set.
                keyRecord();
                Wsp set;
                if (const int rc = manager.readAssignedByNames(set, plans[p], yearNames[y], streams[s], "", "")) {
                    logUnreadable("profile set", static_cast<int>(d) + 1, rc);
                    continue;
                }
                const std::string setName = fieldText(set.getName(), "profile set", set.getName(), "name");
                Line line(m_fixedWidth, m_separator, kDigitsGeneral);
                if (m_fixedWidth) {
                    line.text(setName, 18).empty(72).text(plans[p], 18).text(years[y], 18).text(streams[s], 18);
                    line.text("ASSIGN", 18);
                } else {
                    // The name and three separators stand for the name field and an empty
                    // description with its extra separator, so the plan falls in the same field as
                    // in the full header record.
                    line.raw(setName).separator().separator().separator();
                    for (const std::string& value : {plans[p], years[y], streams[s]}) line.raw(value).separator().separator();
                    line.raw("ASSIGN").separator().separator();
                }
                line.write(m_export);
                m_export << '\n';
                continue;
            }
            Wsp set;
            if (const int rc = manager.readAssignedByNames(set, plans[p], yearNames[y], streams[s], "", "")) {
                logUnreadable("profile set", static_cast<int>(d) + 1, rc);
                continue;
            }
            // Set only once the set has been read. If the read fails at its first place, the next
            // place writes the full set, and no ASSIGN record appears without one.
            full = true;
            const std::string name = set.getName();
            const bool discharge = set.getDataType() == 1;
            std::string description = set.getDescription();
            // Cut before the check for line ends and separators, so the warnings concern what is
            // really written. Notes are cut in the same way at 254 characters.
            if (description.size() > 64) description.resize(64);
            std::string notes = set.getNotes();
            if (notes.size() > 254) notes.resize(254);
            keyRecord();
            // Header record.
            Line header(m_fixedWidth, m_separator, kDigitsGeneral);
            header.text(fieldText(name, "profile set", name, "name"), 18);
            auto pair = [&](std::string_view value, int widthValue) {
                header.text(value, widthValue);
                if (!m_fixedWidth) header.separator();
            };
            pair(fieldText(description, "profile set", name, "description"), 72);
            pair(plans[p], 18);
            pair(years[y], 18);
            pair(streams[s], 18);
            pair(discharge ? "DISCHARGE_FREQ" : "STAGE_FREQUENCY", 18);
            pair(fieldText(notes, "profile set", name, "notes"), 130);
            header.write(m_export);
            // Probabilities.
            Line(m_fixedWidth, m_separator, kDigitsGeneral).lastText("WSP_Probability", 0).write(m_export);
            int probabilityCount = 0;
            const double* probabilities = set.probabilities().getProbabilities(probabilityCount);
            // Without an array the count is set to 0, so neither loop below touches the pointer;
            // the record of probabilities is then written without values.
            if (!probabilities) probabilityCount = 0;
            Line probabilityLine(m_fixedWidth, m_separator, kDigitsGeneral);
            // Two empty fields stand over the station and the invert, so that each probability is
            // above the stages of its profile in the rows below.
            probabilityLine.empty(18).empty(72);
            for (int k = 0; k < probabilityCount; ++k) probabilityLine.number(probabilities[k], 18, 4);
            // A set with discharges has a second block of columns after one empty column. The
            // probabilities are repeated for it, and the key record and the rows leave the same
            // gap.
            if (discharge) {
                probabilityLine.empty(18);
                for (int k = 0; k < probabilityCount; ++k) probabilityLine.number(probabilities[k], 18, 4);
            }
            probabilityLine.write(m_export);
            // Stations.
            const int profiles = set.getNumProfiles();
            Line stationKey(m_fixedWidth, m_separator, kDigitsGeneral);
            stationKey.text("WSP_Station", 18).text("Invert", 72);
            for (int k = 0; k < profiles; ++k) stationKey.text("Stage", 18);
            if (discharge) {
                stationKey.empty(18);
                for (int k = 0; k < profiles; ++k) stationKey.text("Q", 18);
            }
            stationKey.write(m_export);
            for (int section = 0; section < set.getNumSections(); ++section) {
                Line row(m_fixedWidth, m_separator, kDigitsGeneral);
                row.number(set.stationAt(section), 18, 3).number(set.invertAt(section), 72, 3);
                // Stage and flow of a profile are read together, but the row holds the stages
                // first and then the flows. The flows are therefore kept until the stages are
                // written.
                std::vector<double> flows(static_cast<std::size_t>(profiles), Structure::kUnset);
                for (int k = 0; k < profiles; ++k) {
                    // Both start as the unset mark, as the result of the calls below is not
                    // tested; number is used for them, so an unset value appears as that mark and
                    // not as an empty field.
                    double stage = Structure::kUnset, flow = Structure::kUnset;
                    if (discharge)
                        // The section and the profile count within the set.
                        static_cast<void>(set.getStageAndDischarge(section, k, stage, flow));
                    else
                        static_cast<void>(set.getStage(section, k, stage));
                    row.number(stage, 18, 3);
                    flows[static_cast<std::size_t>(k)] = flow;
                }
                if (discharge) {
                    row.empty(18);
                    for (double flow : flows) row.number(flow, 18, 3);
                }
                row.write(m_export);
            }
        }
        reportProgress(static_cast<int>(d));
    }
    finishProgress(static_cast<int>(distinct.size()) - 1);
    return 0;
}

// ---- Function sections of the assignment managers ---------------------------------------------------

int AsciiExport::writeFrequencyFunctions()
{
    Study* study = getStudy();
    if (!study || !study->mp_theFreqFuncAssignedManager) return 0;
    // The manager writes straight into the export file and returns how many functions it read. The
    // false says that the log lines name no damage category.
    const int read = study->mp_theFreqFuncAssignedManager->writeAsciiExport(m_export, m_fixedWidth, m_separator,
                                                                     leftOutReport("frequency function", false));
    if (m_fixedWidth) logFixedWidthOmission("frequency-function", read);
    // Runs after the manager, because it needs the names that the callback recorded as left out.
    // The kind makes it collect the functions built by wspget.
    tellFunctionTexts(*study->mp_theFreqFuncAssignedManager, "frequency function", BuiltKind::Frequency);
    return read;
}

int AsciiExport::writeRatingFunctions()
{
    Study* study = getStudy();
    if (!study || !study->mp_theRatingCurveAssignedManager) return 0;
    const int read = study->mp_theRatingCurveAssignedManager->writeAsciiExport(
        m_export, m_fixedWidth, m_separator, leftOutReport("stage-discharge function", false));
    if (m_fixedWidth) logFixedWidthOmission("rating-function", read);
    // Passing the rating kind makes composeComputationsLines count these as stage-discharge
    // functions when it words its text.
    tellFunctionTexts(*study->mp_theRatingCurveAssignedManager, "stage-discharge function", BuiltKind::Rating);
    return read;
}

int AsciiExport::writeLevees()
{
    Study* study = getStudy();
    if (!study || !study->mp_theLeveeAssignedManager) return 0;
    // A levee whose top is unset is written as it stands, -901, and named: the computation
    // refuses it until its top is set.
    const int read = study->mp_theLeveeAssignedManager->writeAsciiExport(
        m_export, m_fixedWidth, m_separator, leftOutReport("levee", false),
        [this](std::string_view name, const LookupKey& key, std::string_view why) {
            // Counted apart from the records left out, because this levee is in the file.
            // leftOutLine reports the two in separate parts.
            ++m_unsetTops;
            logLine("Exported as it stands: " + assignmentText("levee", name, key, false) + ": " + std::string(why) +
                    ".");
        });
    if (m_fixedWidth) logFixedWidthOmission("levee", read);
    // No kind is given, so the pass over the table gives warnings about texts and collects no
    // build notes.
    tellFunctionTexts(*study->mp_theLeveeAssignedManager, "levee");
    return read;
}

int AsciiExport::writeStageDamageFunctions()
{
    Study* study = getStudy();
    if (!study || !study->mp_theAggDamageAssignedManager) return 0;
    // Two callbacks serve two outcomes: the first for functions that are left out, the second for
    // those written although marked out of date. Both name the damage category, as the same place
    // can hold one function for each category.
    const int read = study->mp_theAggDamageAssignedManager->writeAsciiExport(
        m_export, m_fixedWidth, m_separator, leftOutReport("stage-damage function", true),
        [this](std::string_view name, const LookupKey& key, std::string_view why) {
            ++m_writtenOutOfDate;
            logLine("Exported as it stands: " + assignmentText("stage-damage function", name, key, true) + ": " +
                    std::string(why) + ".");
        });
    if (m_fixedWidth) logFixedWidthOmission("stage-damage", read);
    tellFunctionTexts(*study->mp_theAggDamageAssignedManager, "stage-damage function");
    return read;
}
