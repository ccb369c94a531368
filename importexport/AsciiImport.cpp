// The run of the keyword text import: reading lines, recognising key records, mapping keywords to
// columns, dispatching data records, progress, the log and the summary.

#include "AsciiImport.h"

#include "AggDamgFuncAssignManager.h"
#include "AssignedFunctionManager.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "EconCalcParameters.h"
#include "FreqFuncAssignManager.h"
#include "HostServices.h"
#include "LeveeAssignManager.h"
#include "NextSteps.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"
#include "WspAssignManager.h"
#include "YearList.h"
#include "NumberFields.h"
#include "NumberConversion.h"
#include "UnsetValue.h"
#include "CharacterCut.h"
#include "CurrentDate.h"
#include "DamagedFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <limits>
#include <sstream>

namespace {

// Indexed by the counter number that countStored is given, so the order here must follow the
// counters. The leading blank parts the label from the number shown before it.
constexpr const char* kImportingLabels[AsciiImport::kCounterCount] = {
    " Plans imported.",
    " Years imported.",
    " Streams imported.",
    " Damage Reaches imported.",
    " Damage Categories imported.",
    " Occupancy Types Imported.",
    " Structures Imported.",
    " Water Surface Profile Sets Imported.",
    " Probability Functions Imported.",
    " Stage-Discharge Rating Functions Imported.",
    " Levee Data Sets Imported.",
    " Stage-Aggregated Damage Functions Imported.",
};

// Indexed by the same counters as the labels above, but worded for the closing list. writeSummary
// puts the count, eight columns wide, directly before the text, so the leading blank is needed
// here too.
constexpr const char* kSummaryLabels[AsciiImport::kCounterCount] = {
    " Plans Imported.",
    " Years Imported.",
    " Streams Imported.",
    " Reaches Imported.",
    " Damage Categories Imported.",
    " Occupancy Types Imported.",
    " Structures Imported.",
    " Water Surface Profile Sets Imported.",
    " Probability Functions Imported.",
    " Stage-Discharge Rating Curves Imported.",
    " Levee Data Sets Imported.",
    " Stage-Damage Data Sets Imported.",
};

// Stands in the progress display until the first record is stored; countStored then replaces it
// with the label of that record's kind.
constexpr const char* kItemsLabel = " Items Imported.";

// Takes blanks and tabs off both ends, and a carriage return off the end only: " \tBear Creek \r"
// gives "Bear Creek". A NUL is not taken off, so callers that may meet one cut the text at it
// first.
std::string trimmed(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    // This index is one past the last character kept. The loop stops at the first kept character,
    // so a text of nothing but blanks gives an empty string and never reads before its start.
    std::size_t last = text.size();
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r')) --last;
    return std::string(text.substr(first, last - first));
}

// A line of NUL bytes counts as blank here, and so does an empty line. The run skips such lines
// before it looks for a key record, so they neither end a section nor count as refused.
bool isBlankLine(std::string_view line)
{
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\0') return false;
    return true;
}

}  // namespace

AsciiImport::AsciiImport()
{
    // The default name fits.
    static_cast<void>(setInputFile(kDefaultInputFile));
    m_workProbabilities.setStandardProbabilities();
    // Indexed by record kind: recognizeKeyRecord takes the entry with the number of the keyword it
    // matched. The order must follow the kind constants, or the lines of one kind would be read by
    // the handler of another.
    m_handlers = {&AsciiImport::importPlan,
                  &AsciiImport::importYear,
                  &AsciiImport::importStream,
                  &AsciiImport::importReach,
                  &AsciiImport::importCategory,
                  &AsciiImport::importOccupancyRecord,
                  &AsciiImport::importModule,
                  &AsciiImport::importStructure,
                  &AsciiImport::importProfileSet,
                  &AsciiImport::importProfileProbabilities,
                  &AsciiImport::importProfileStation,
                  &AsciiImport::importFrequencyRecord,
                  &AsciiImport::importRatingRecord,
                  &AsciiImport::importLeveeRecord,
                  &AsciiImport::importModuleAssignment,
                  &AsciiImport::importStageDamageRecord};
    resetWorkStructure(1);
    // An occupancy row starts filled with -901, the same value readNumber hands back for a field
    // it refuses.
    m_occStageRow.assign(kOccupancyValues, -901.0);
    resetOccupancyComponents();
    resetFrequency();
    resetRating();
    resetStageDamage();
    resetLevee();
}

AsciiImport::~AsciiImport() { m_occupancyTable.release(); }

// Compares two keywords without regard to case. Two keywords shorter than ten characters, or two
// longer than ten, must agree over their whole length. In the other cases the first ten characters
// decide: "Struc_Name" matches "struc_name_x", while "Plan_Name" (nine) does not match
// "Plan_Name2" (ten).
bool AsciiImport::keywordsMatch(std::string_view a, std::string_view b)
{
    const std::size_t la = a.size();
    const std::size_t lb = b.size();
    // The number of characters to compare. A length of exactly ten on either side, or one side
    // shorter and the other longer than ten, gives 10; otherwise it is the longer length, so a
    // difference in length shows up as a mismatch below.
    const std::size_t n = ((la < 10 && lb < 10) || (la > 10 && lb > 10)) ? std::max(la, lb) : 10;
    for (std::size_t i = 0; i < n; ++i) {
        // A keyword that ends before the compared length is no match. The test also keeps both
        // indexes inside their texts: with "Cat_Name" against a text of 13 characters, the
        // comparison stops at index 8.
        if (i >= la || i >= lb) return false;
        // The casts matter for bytes above 127: toupper is undefined for a negative char, and the
        // import does meet bytes of accented letters.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// ---- Run ----------------------------------------------------------------------------------------

int AsciiImport::run()
{
    m_occCode = -1;
    m_categoryLimitLine.clear();
    m_damagedNotes.start();
    // A code other than 0 ends the run before any line is read. finishRun is not called then, so
    // openRun itself has to close what it opened.
    if (const int rc = openRun()) return rc;
    m_timer.start();

    std::string raw;
    // Each line is cut to length, split, tested for being blank and for being a key record,
    // checked for reasons to refuse it, and then either mapped as headings or given to the handler
    // of its section. The order matters: the later steps work on the fields and on the kind that
    // the earlier ones set.
    while (std::getline(m_input, raw)) {
        ++m_lineNumber;
        // getline leaves the carriage return of a CR LF line end in place. It goes before the
        // length is measured, so it neither counts as a character nor clings to the last field.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // An editor that saves with a byte-order mark puts it before the first key record.
        if (m_lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        m_line = raw;
        // The import reads 4,999 characters of a line. What lies after them is lost only when it
        // holds a field's text: blanks and separators after a line's last field are not.
        bool cut = false;
        if (m_line.size() > static_cast<std::size_t>(kLineBufferSize - 1)) {
            m_line = std::string(cutAtCharacter(m_line, static_cast<std::size_t>(kLineBufferSize - 1)));
            // The rest is taken from the length really kept, not from the 4,999th character,
            // because the cut may stop a few bytes earlier to keep a character of several bytes
            // whole.
            cut = holdsFieldText(std::string_view(raw).substr(m_line.size()));
        }
        if (m_traceLevel > 49) log() << "Line " << std::setw(6) << m_lineNumber << " -> " << m_line << "\n";
        m_fieldSplitter.split(m_line, 0, kLineBufferSize - 1);
        if (m_traceLevel > 99) writeFieldListing();
        // A blank line leaves m_previousWasKey as it was, so a blank line between a key record and
        // its first data line does not hide that the key record came just before.
        if (isBlankLine(m_line)) {
            if (cut) {
                countFailed();
                logWarning(m_lineNumber, "the line is longer than 4,999 characters and its text lies after the "
                                         "4,999th; the record is refused.");
            }
            continue;
        }

        // When this finds a key record it has already switched m_currentKind and m_kindHandler to
        // the new section. What follows must not use them to learn which section just ended.
        m_lineIsKey = recognizeKeyRecord() == 1;
        if (!m_lineIsKey) tellQuotedKeyRecord();
        if (m_lineIsKey) {
            // Objects gathered over several lines are complete only when the next key record
            // appears, so they are stored here. This has to come before mapKeyColumns replaces the
            // columns and the key line, and before lines of the new section can set refusal flags.
            storePending();
            tellResetColumns();
            const char other = otherSeparatorOfKey();
            m_otherSeparatorSection = other != 0;
            if (m_otherSeparatorSection) refuseOtherSeparatorKey(other);
        }
        // The section of a key record written with another separator is refused whole: its lines
        // are counted, not read.
        if (m_otherSeparatorSection) {
            // The key record is counted along with the lines under it: a key record followed by 12
            // lines that are not blank adds 13 to the refused records. The section flag stays set
            // until the next key record is judged.
            countFailed();
            m_previousWasKey = m_lineIsKey;
            m_line.clear();
            if (cancelRequested()) setCancelFlag(1);
            if (getCancelFlag()) break;
            continue;
        }
        // The refusal flag belongs to one line, so it is cleared before any check can set it. The
        // count kept beside it shows later whether the handler has already counted this record, so
        // that it is not counted twice.
        m_lineRefused = false;
        const int failedBefore = m_failedCount;
        // Each key record sets this anew: its own line number when it was cut, else 0. A whole key
        // record therefore ends the refusals that a cut one before it caused.
        if (m_lineIsKey) {
            m_cutKeyLine = cut ? m_lineNumber : 0;
            if (cut)
                logWarning(m_lineNumber, "the key record is longer than 4,999 characters and was cut there: the "
                                         "keywords after the cut are not read, and the records of its section are "
                                         "refused.");
        } else if (cut) {
            // A data line's own cut is tested before the cut of its key record, so a line that
            // suffers both is warned about once, for its own length.
            refuseCutRecord("the line is longer than 4,999 characters and was cut there, in the middle of its "
                            "fields; the record is refused.");
        } else if (m_cutKeyLine > 0) {
            refuseCutRecord("the key record of line " + std::to_string(m_cutKeyLine) +
                            " was cut at its 4,999th character, so the fields of this record cannot all be read; "
                            "the record is refused.");
        }
        // A line read past its key record's headings (a stray separator, a heading left out, a
        // mistyped key record) would put its fields under other keywords: refused, unless the
        // last heading is a text a separator split. A line already refused is not looked at.
        m_pastHeadingsRefused = m_kindHandler && !m_lineIsKey && !m_lineRefused && refusedPastHeadings();
        // Without a handler no key record has been seen yet, and the line is rejected. A line
        // refused for its extra fields skips its handler only where one line is one record. The
        // kinds gathered over several lines still go to their handler, with m_pastHeadingsRefused
        // set.
        if (m_kindHandler) {
            if (m_lineIsKey)
                mapKeyColumns();
            else if (m_pastHeadingsRefused && isStoredByLine(m_currentKind))
                refuseLinePastHeadings();
            else
                processDataRecord();
        } else {
            rejectRecordWithoutKey();
        }
        // This must run before m_previousWasKey is updated below, since it asks whether the line
        // before this one was the key record.
        if (m_kindHandler && !m_lineIsKey && !m_pastHeadingsRefused) warnAnotherSeparator();
        // A cut record stored line by line is refused and counted, also where its handler drops
        // a record without a word (one without a name); the objects collected over several lines
        // are refused whole when they are stored.
        if (m_lineRefused && !m_lineIsKey && m_kindHandler && isStoredByLine(m_currentKind) &&
            (cut || m_cutKeyLine > 0) && m_failedCount == failedBefore)
            countFailed();
        // A number refused on a line of an object collected over several lines refuses the
        // object (the records stored line by line were refused by their handlers).
        if (m_lineRefused && m_currentKind >= 0) {
            // The refusal passes from the line to its kind, where refusedPending finds it when the
            // object is stored. The reason is written only if the kind was not refused already, so
            // a first refusal over a number leaves it empty and refusedPending gives its own
            // wording.
            const auto kind = static_cast<std::size_t>(m_currentKind);
            if (!m_kindRefused[kind] && m_pastHeadingsRefused)
                m_kindRefusedWhy[kind] = "a line of it holds fields past its key record's headings";
            m_kindRefused[kind] = true;
        }
        // Set only after the line is dealt with, because during the handling it must still
        // describe the line before.
        m_previousWasKey = m_lineIsKey;
        m_line.clear();
        // Cancelling is looked at once the line is finished, so no record is left half handled.
        // The loop then ends as it does at the end of the file, and finishRun still stores what
        // was gathered and writes the summary.
        if (cancelRequested()) setCancelFlag(1);
        if (getCancelFlag()) break;
    }
    finishRun();
    // The answer is 0 even when records were refused or the run was cancelled. Callers learn how
    // the import went from outcomeCode and outcomeLine.
    return 0;
}

// Prepares a run: options and separators first, then the two files, then the study's lists with
// their order and position, and last the state kept from line to line. Each failing exit comes
// before any list position is saved, so a failed start leaves nothing to restore.
int AsciiImport::openRun()
{
    setCancelFlag(0);
    Study* study = getStudy();
    if (!study) return kNoStudyOpen;
    // The options are read again first, because the trace level and the separator text below both
    // come from them.
    mp_options->reloadStudyOptions();
    m_traceLevel = mp_options->getTraceLevel();
    // The switch stays 0 when the study has no computation parameters, and takes the study's
    // import-update option when it has them.
    m_updateSwitch = 0;
    if (EconCalcParameters* params = study->getEconCalcParams())
        if (params->getEconParm()) m_updateSwitch = params->getEconParm()->getEconUpdateImport();
    readSeparator();
    // Without a separator the fields of a line are separated by blanks.
    std::string delimiters = mp_options->getSeparatorText();
    // NUL bytes are dropped first so that a text made of nothing else counts as empty. Traced
    // through the next steps: such a text becomes "", then a blank, then tab and blank; ";"
    // becomes tab and ";"; a text that already holds a tab stays as it is.
    delimiters.erase(std::remove(delimiters.begin(), delimiters.end(), '\0'), delimiters.end());
    if (delimiters.empty()) delimiters = " ";
    // The export follows some fields with two tabs whatever the separator (a levee's fields, a
    // rating line's empty ones): a file written with another separator reads them at the tabs.
    if (delimiters.find('\t') == std::string::npos) delimiters.insert(0, 1, '\t');
    m_fieldSplitter.setDelimiters(delimiters);
    // Kept so that separatorNotSplit can tell which of the usual separators do not split a line in
    // this run.
    m_splitCharacters = delimiters;
    // No character works as a quote, so quotation marks stay part of a field. tellQuotedKeyRecord
    // relies on this to find a quoted keyword.
    m_fieldSplitter.setQuotes("");

    m_markedFunctions.forget();
    if (openInput() != 0) return kFileNotOpened;
    // The input is already open when the log fails, so both are closed before the code is
    // returned.
    if (openLog() != 0) {
        closeLog();
        closeInput();
        return kLogNotOpened;
    }

    // The study owns these lists and managers; the pointers are only borrowed and are fetched
    // again at each run. Some may be null, which is why later code tests them before use.
    mp_plans = study->mp_planList.get();
    mp_years = study->mp_yearList.get();
    mp_streams = study->mp_streamList.get();
    mp_reaches = study->mp_damageReachList.get();
    mp_categories = study->mp_damageCategoryList.get();
    mp_occupancyTypes = study->mp_damageFunctionList.get();
    mp_structures = study->mp_structureList.get();
    mp_moduleManager = study->mp_structureModuleAssignedManager.get();
    mp_modules = mp_moduleManager ? mp_moduleManager->getModuleData() : nullptr;
    mp_wspManager = study->mp_theWspAssignedManager.get();
    mp_frequencyManager = study->mp_theFreqFuncAssignedManager.get();
    mp_ratingManager = study->mp_theRatingCurveAssignedManager.get();
    mp_leveeManager = study->mp_theLeveeAssignedManager.get();
    mp_stageDamageManager = study->mp_theAggDamageAssignedManager.get();

    // The table's own order, which it has.
    if (mp_years) static_cast<void>(mp_years->setOrder(DbfFileZbDataManager::kOrderName));
    // All six lists must be there before any position is saved. m_positionsSaved can then promise
    // finishRun that none of the six pointers is null. Name order is chosen because the records
    // refer to objects by name.
    if (mp_streams && mp_reaches && mp_categories && mp_occupancyTypes && mp_structures && mp_modules) {
        mp_streams->savePosition();
        // The table's own order, which it has.
        static_cast<void>(mp_streams->setOrder(DbfFileZbDataManager::kOrderName));
        mp_reaches->savePosition();
        static_cast<void>(mp_reaches->setOrder(DbfFileZbDataManager::kOrderName));
        mp_categories->savePosition();
        static_cast<void>(mp_categories->setOrder(DbfFileZbDataManager::kOrderName));
        mp_occupancyTypes->savePosition();
        static_cast<void>(mp_occupancyTypes->setOrder(DbfFileZbDataManager::kOrderName));
        mp_structures->savePosition();
        // The table's own order, which it has.
        static_cast<void>(mp_structures->selectSortOrder(DbfFileZbDataManager::kOrderName));
        mp_modules->savePosition();
        // The table's own order, which it has.
        static_cast<void>(mp_modules->setOrder(DbfFileZbDataManager::kOrderName));
        m_positionsSaved = true;
    }
    // The casts give the braced list one element type. A null manager stays null through the cast
    // and is passed over by the test in the loop.
    for (DbfFileZbAssignedManager* manager :
         {static_cast<DbfFileZbAssignedManager*>(mp_frequencyManager),
          static_cast<DbfFileZbAssignedManager*>(mp_ratingManager),
          static_cast<DbfFileZbAssignedManager*>(mp_leveeManager),
          static_cast<DbfFileZbAssignedManager*>(mp_wspManager)})
        if (manager && manager->getDataManager()) manager->getDataManager()->getSelection().bindStudyLists();
    // No stream filter: nothing to refuse.
    if (mp_reaches) static_cast<void>(mp_reaches->setStreamFilter(-1));

    m_reachLocator.load();
    m_occupancyTable.loadFromStudy();
    if (m_traceLevel > 49) m_occupancyTable.print(log());

    m_progress.setInterval(10);
    // The total is given as -1 here and at each change of label: the records are counted as they
    // are stored, and the file is not read beforehand to learn how many it holds.
    m_progress.start();
    m_progress.setTotal(-1, kItemsLabel);
    m_progress.setCurrent(0);

    // What an earlier run on the same object counted or flagged has to go before the first line is
    // read. A failure count left over would make outcomeCode report refusals of the earlier file.
    m_counts.fill(0);
    m_labelFlags.fill(false);
    m_kindRefused.fill(false);
    for (std::string& why : m_kindRefusedWhy) why.clear();
    m_keyLine = 0;
    m_keyHeadings = 0;
    m_lastHeadingColumn = 0;
    m_lastHeading.clear();
    m_keyHeadingTexts.clear();
    m_profileOwed = false;
    m_probabilityLine = 0;
    m_setProbabilityLine = 0;
    m_failedCount = 0;
    m_storedTotal = 0;
    // A second run on the same object starts without a section, as the first did.
    m_currentKind = -1;
    m_kindHandler = nullptr;
    m_previousWasKey = false;
    m_cutKeyLine = 0;
    m_otherSeparatorSection = false;
    m_lineNumber = 0;
    // Line numbers start at 1, so 0 matches no line and the first NUL byte found empties the list
    // of columns already told.
    m_nulLine = 0;
    m_warningCount = 0;
    m_noteCount = 0;
    m_resetNotes.clear();
    m_resetColumns.clear();
    m_resetObjects.clear();
    m_addedCount = 0;
    m_addedNamed.clear();
    m_modulesAdded.clear();
    resetFrequency();
    resetRating();
    resetLevee();
    resetStageDamage();

    // Only this heading depends on the trace level. Warnings, notes, failures and the summary go
    // to the log at every level.
    if (m_traceLevel > 0) {
        const std::string stamp = getClockText(true);
        const StudyParameters* parameters = study->mp_studyParameters.get();
        log() << std::string(80, '=') << "\nEconomics Imported from ASCII file.\n";
        log() << "File: " << getInputPath() << " opened on " << stamp << "\n";
        log() << "Import File:   \t" << getInputPath() << "\n";
        log() << "Output File:   \t" << getLogPath() << "\n\n";
        log() << "Study:        \t" << (parameters ? parameters->getStudyName() : std::string()) << "\n";
        log() << "Description:  \t" << (parameters ? parameters->getStudyDescription() : std::string()) << "\n";
        log() << "Pathname:     \t" << getStudyFolder() << "\n\n";
    }
    clearCurrentNames();
    return 0;
}

// Closes a run that opened, whether it reached the end of the file or was cancelled. The last
// gathered objects are stored before the notes and the summary are written, because storing them
// changes the counts and may add warnings of its own.
void AsciiImport::finishRun()
{
    if (m_positionsSaved) {
        // The position saved above is taken back.
        static_cast<void>(mp_streams->restorePosition());
        static_cast<void>(mp_reaches->restorePosition());
        static_cast<void>(mp_categories->restorePosition());
        static_cast<void>(mp_occupancyTypes->restorePosition());
        static_cast<void>(mp_structures->restorePosition());
        static_cast<void>(mp_modules->restorePosition());
        // Cleared so that a later run that saves no positions, because a list is missing, does not
        // restore old ones.
        m_positionsSaved = false;
    }
    storePending();
    tellSetWithoutSections();
    tellResetColumns();
    tellModulesAssignedNowhere();
    writeSummary();
    // The structure table is written out after the summary. A failure here therefore leaves the
    // summary's structure count as it was but adds to the failed records, which changes the
    // outcome the callers report.
    if (mp_structures && mp_structures->flush() != 0) {
        countFailed();
        log() << "\nThe structure table " << mp_structures->getPath() << " could not be written to the disk.\n";
    }
    // The categories are stored whatever their number; the computations then refuse the study.
    m_categoryLimitLine = categoryLimitStep(StepAudience::Console);
    if (!m_categoryLimitLine.empty()) log() << "\n" << m_categoryLimitLine << "\n";
    log() << "\n\nThe Import Duration is: " << m_timer.formatDuration(m_timer.elapsedSoFar());
    log().flush();
    closeInput();
    closeLog();
}

// Calls the store functions of every gathered kind rather than the one that just ended, because at
// a key record m_currentKind already names the new section. The test on m_currentKind below thus
// looks at the section that begins: profile probabilities or cross-sections continue the current
// set, any other kind ends it.
void AsciiImport::storePending()
{
    storeOccupancyType();
    storeProfileSet();
    // A profile set ends at a key record of none of its own kinds.
    if (m_currentKind != kProfileProbabilities && m_currentKind != kProfileStations) tellSetWithoutSections();
    storeFrequencyFunction();
    storeRatingFunction();
    storeLevee();
    storeStageDamageFunction();
}

// Answers 1 and switches the section when the first field matches the leading keyword of a kind;
// otherwise it answers 0 and leaves the section alone. The first kind that matches wins. A data
// line whose first field happens to be such a keyword is taken as a key record too.
int AsciiImport::recognizeKeyRecord()
{
    // A NUL ends the keyword as it ends every field; the key record's mapping tells it.
    std::string first = textUpToNul(fieldAt(0));
    if (first.size() > 149) first.resize(149);
    for (int kind = 0; kind < kRecordKindCount; ++kind) {
        if (!keywordsMatch(first, getKeyword(kind, 0))) continue;
        m_currentKind = kind;
        m_kindHandler = m_handlers[static_cast<std::size_t>(kind)];
        // Filters are taken off the structure table as a structure section begins, so that looking
        // up a stored structure by name is not limited to a part of the table.
        if (kind == kStructure && mp_structures) mp_structures->clearFilters();
        if (m_traceLevel > 4) log() << std::string(60, '-') << "\nKey Record: " << getKeyword(kind, 0) << "\n";
        return 1;
    }
    if (m_traceLevel > 99) logLine("Data Processing");
    return 0;
}

// Turns the headings of the key record into column numbers. Columns count from 1, and 0 means the
// key record lacks the keyword, which field later answers with an empty text. The headings are
// read once into a list, since each keyword is searched among all of them.
void AsciiImport::mapKeyColumns()
{
    const int kind = m_currentKind;
    const int fields = fieldCount();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i) texts.push_back(fieldUpToNul(i, "heading"));
    // The search runs from the left and stops at the first match, so when a heading appears twice
    // the left column is read.
    auto columnOf = [&](std::string_view keyword) {
        for (int i = 0; i < fields; ++i)
            if (keywordsMatch(texts[static_cast<std::size_t>(i)], keyword)) return i + 1;
        return 0;
    };
    for (int k = 0; k < getKeywordCount(kind); ++k) {
        int column = columnOf(getKeyword(kind, k));
        // "FF_Stage" is accepted as a second spelling of "1F_Stage", but only when the first is
        // absent. With both present, "1F_Stage" supplies the column.
        if (column == 0 && kind == kStructure && getKeyword(kind, k) == "1F_Stage") column = columnOf("FF_Stage");
        // The column is stored even when it is 0. Otherwise a keyword missing from this key record
        // would keep the column that an earlier key record of the same kind gave it.
        setKeywordColumn(kind, k, column);
    }
    // The headings that name the columns of the section's lines: no line is read past the last.
    m_keyLine = m_lineNumber;
    m_keyHeadings = 0;
    m_lastHeadingColumn = 0;
    m_lastHeading.clear();
    m_keyHeadingTexts.clear();
    // Empty headings hold their place but are not counted. For the headings Plan_Name, an empty
    // one and Plan_Desc, this gives 2 headings with the last in column 3, so a line may fill three
    // columns before refusedPastHeadings objects.
    for (int i = 0; i < fields; ++i) {
        std::string heading = trimmed(texts[static_cast<std::size_t>(i)]);
        m_keyHeadingTexts.push_back(heading);
        if (heading.empty()) continue;
        ++m_keyHeadings;
        m_lastHeadingColumn = i + 1;
        m_lastHeading = std::move(heading);
    }
    // A heading the kind does not know is a column no record of it is read from (a mistyped
    // keyword leaves its value unset, or at its default).
    const auto [firstProfile, lastProfile] = profileHeadingSpan();
    for (int i = 0; i < fields; ++i) {
        const std::string& text = texts[static_cast<std::size_t>(i)];
        const std::string heading = trimmed(text);
        if (heading.empty() || isKnownHeading(kind, text)) continue;
        // One among the profile columns is told with what it does to them.
        if (kind == kProfileStations && i > firstProfile && i < lastProfile) continue;
        logWarning(m_lineNumber, "the heading \"" + heading + "\" is no keyword of a " + getKeyword(kind, 0) +
                                     " key record; " + unknownHeadingEffect(kind));
    }
    if (m_traceLevel != 0) {
        log() << " Description                         Field\n";
        log() << " --------------------------------    -----\n";
        for (int k = 0; k < getKeywordCount(kind); ++k)
            log() << ' ' << std::left << std::setw(33) << getKeyword(kind, k) << std::right << std::setw(6)
                  << getKeywordColumn(kind, k) << "\n";
    }
    if (kind == kProfileStations) mapProfileColumns();
}

// Accepts more than the keyword list: the second spelling "FF_Stage" for structures, and the
// profile headings of a cross-section, which vary in number and so cannot be listed. Without these
// exceptions mapKeyColumns would warn about headings that are read.
bool AsciiImport::isKnownHeading(int kind, std::string_view text)
{
    for (int k = 0; k < getKeywordCount(kind); ++k)
        if (keywordsMatch(text, getKeyword(kind, k))) return true;
    if (kind == kStructure) return keywordsMatch(text, "FF_Stage");
    // The profile columns of a cross-section, one heading a profile.
    if (kind == kProfileStations) return isProfileHeading(trimmedBlanks(text));
    return false;
}

// Tells whether a heading names free text, the sort of field in which someone may have typed the
// separator. The numbers in the table are positions in the keyword list of each kind, so a change
// in the order of those keywords has to be made here as well.
bool AsciiImport::isTextHeading(int kind, std::string_view text)
{
    // Keyword indexes of the free texts of each kind.
    static const std::vector<int> kTexts[kRecordKindCount] = {
        {1},          // Plan_Desc
        {},           // an analysis year is its number
        {1},          // Strm_Desc
        {1},          // Rch_Desc
        {1},          // Cat_Description
        {},           // occupancy-type rows are read past their headings
        {1},          // Mod_Desc
        {1, 27, 32},  // Struc_Desc, Notes, PARCEL_NUM
        {1, 6},       // Description, Notes
        {}, {}, {}, {}, {}, {}, {}};  // profile rows, functions and module assignments
    // The kind is -1 until the first key record, so the range is checked before it is used as an
    // index.
    if (kind < 0 || kind >= kRecordKindCount) return false;
    for (int k : kTexts[kind])
        if (keywordsMatch(text, getKeyword(kind, k))) return true;
    return false;
}

// Names the kinds whose lines must end at the last heading. Occupancy types, profile probabilities
// and functions are left out, because their rows may carry more values than the key record has
// headings.
bool AsciiImport::isReadWithinHeadings(int kind)
{
    return isStoredByLine(kind) || kind == kProfileSet || kind == kProfileStations;
}

// Answers true when the line must be refused. It answers false when nothing lies past the
// headings, and also when a split text explains the extra fields, in which case it only warns.
bool AsciiImport::refusedPastHeadings()
{
    if (!isReadWithinHeadings(m_currentKind)) return false;
    // The first field past the last heading that holds text; blanks, empty fields and separators
    // after a line's last field are no loss.
    const int fields = fieldCount();
    // Two positions are needed: the first extra field is the one named in the warning, and the
    // last one marks where the split text ends. With three headings the search starts at index 3,
    // which the message calls column 4.
    int past = -1;
    int lastGiven = -1;
    for (int i = m_lastHeadingColumn; i < fields; ++i) {
        if (trimmed(textUpToNul(fieldAt(i))).empty()) continue;
        if (past < 0) past = i;
        lastGiven = i;
    }
    if (past < 0) return false;
    const std::string where = "the field \"" + trimmed(textUpToNul(fieldAt(past))) + "\" in column " +
                              std::to_string(past + 1) + " lies past the last heading of its " +
                              getKeyword(m_currentKind, 0) + " key record (line " + std::to_string(m_keyLine) + ": " +
                              std::to_string(m_keyHeadings) + " heading(s), the last, \"" + m_lastHeading +
                              "\", in column " + std::to_string(m_lastHeadingColumn) + ")";
    // A text of a file written with another separator may hold that separator; no text the
    // export writes holds a tab, so in a tab file the field is a stray one like any other.
    const bool tabFile = m_separator == '\t' && !m_fixedWidth;
    // Example with ";" as separator and the headings Plan_Name and Plan_Desc: "Base;Levee; north
    // bank" has its extra field in column 3. The full text shown is "Levee; north bank", the
    // stored one "Levee", and the line is read with a warning. Had the last heading been a number,
    // the line would be refused.
    if (!tabFile && m_lastHeadingColumn > 0 && isTextHeading(m_currentKind, m_lastHeading)) {
        // The text of the last heading as the line gives it, up to the end of its last field: what
        // a separator typed into it split.
        const int first = m_fieldSplitter.getFieldFirst(m_lastHeadingColumn - 1);
        const int last = m_fieldSplitter.getFieldLast(lastGiven);
        std::string given;
        if (first >= 0 && last >= first)
            given = trimmed(textUpToNul(
                m_line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1))));
        logWarning(m_lineNumber, where + ": a field held the separator, or the line holds a stray one. The " +
                                     m_lastHeading + " text \"" + given + "\" was cut there, to \"" +
                                     trimmed(textUpToNul(fieldAt(m_lastHeadingColumn - 1))) +
                                     "\", and the line read as it stands; check the fields of the line.");
        return false;
    }
    logWarning(m_lineNumber, where + ": a stray separator, or a heading the key record lacks, shifts the fields of "
                                     "the line under other keywords; the record is refused.");
    return true;
}

bool AsciiImport::isFunctionKind(int kind)
{
    return kind == kFrequencyFunction || kind == kRatingFunction || kind == kLevee || kind == kStageDamageFunction;
}

// Only warns; the record has been handled by now. It speaks up when the key record has at least
// two headings, the line has exactly one field with text, and that field holds a separator that
// did not split it. In a tab file, "Base;No levee" under Plan_Name and Plan_Desc is such a line.
void AsciiImport::warnAnotherSeparator()
{
    // A function row without its code is told as such.
    if (m_keyHeadings < 2 || (isFunctionKind(m_currentKind) && !m_previousWasKey)) return;
    int given = -1;
    for (int i = 0; i < fieldCount(); ++i) {
        if (trimmed(textUpToNul(fieldAt(i))).empty()) continue;
        // A second field with text shows that the line was split, so there is nothing to warn
        // about.
        if (given >= 0) return;
        given = i;
    }
    if (given < 0) return;
    const std::string text = trimmed(textUpToNul(fieldAt(given)));
    const char other = separatorNotSplit(text);
    if (other == 0) return;
    logWarning(m_lineNumber, "the line gives one field, \"" + text + "\", under a key record of " +
                                 std::to_string(m_keyHeadings) + " headings (line " + std::to_string(m_keyLine) +
                                 "), and it holds " + separatorNamed(other) + ", a separator other than the file's (" +
                                 fileSeparatorWords() + "): the whole line was taken as the name. A line written "
                                 "with another separator is read as one field.");
}

// Answers the first of tab, semicolon and comma that the text holds and this run does not split
// at, or 0. The order settles a text with several: "a;b,c" in a tab file is reported for its
// semicolon.
char AsciiImport::separatorNotSplit(std::string_view text) const
{
    for (const char other : {'\t', ';', ','})
        if (m_splitCharacters.find(other) == std::string::npos && text.find(other) != std::string_view::npos)
            return other;
    return 0;
}

std::string AsciiImport::separatorNamed(char separator)
{
    return separator == '\t' ? "a tab" : "\"" + std::string(1, separator) + "\"";
}

std::string AsciiImport::fileSeparatorWords() const
{
    // A separator word longer than one character is a name and takes "the" before it, while a
    // single character is put in quotes. Fixed-width mode comes first because it has no separator
    // to name.
    const std::string word = separatorWord();
    return m_fixedWidth ? "blanks" : word.size() > 1 ? "the " + word : "\"" + word + "\"";
}

// Finds a key record written with a semicolon or comma that this run does not split at. In a tab
// file "Struc_Name,Struc_Desc" is one field, and it still passes as a key record because its first
// ten characters match. Character 11 is the comma, and Struc_Desc after it is a known heading, so
// the comma is returned.
char AsciiImport::otherSeparatorOfKey()
{
    // Only a keyword of ten characters matches a longer first field, by its first ten.
    constexpr std::size_t kMatched = 10;
    const std::string first = trimmed(textUpToNul(fieldAt(0)));
    if (m_currentKind < 0 || getKeyword(m_currentKind, 0).size() != kMatched || first.size() <= kMatched) return 0;
    const char separator = first[kMatched];
    if (separator != ';' && separator != ',') return 0;
    std::size_t from = kMatched + 1;
    // At least one known heading must follow; a comma alone proves nothing. When no further
    // separator is found, the search result is brought down to the length of the text, so the last
    // piece is read and the next start lies past the end, which stops the loop.
    while (from <= first.size()) {
        const std::size_t end = std::min(first.find(separator, from), first.size());
        const std::string heading = trimmed(std::string_view(first).substr(from, end - from));
        if (!heading.empty() && isKnownHeading(m_currentKind, heading)) return separator;
        from = end + 1;
    }
    return 0;
}

void AsciiImport::refuseOtherSeparatorKey(char separator)
{
    // This only writes the warning; the run refuses the section through m_otherSeparatorSection.
    // Two names suffice for the choice because otherSeparatorOfKey returns nothing but a semicolon
    // or a comma.
    const std::string found = separatorNamed(separator);
    const std::string choice = separator == ';' ? "Semicolon" : "Comma";
    logWarning(m_lineNumber,
               "the key record \"" + shownFirstField() + "\" separates its keywords with " + found +
                   ", a separator other than the study's (" + fileSeparatorWords() +
                   "), so its fields cannot be read: it and every line up to the next key record are refused, and "
                   "nothing of them is stored. To read such a file, save it with a tab between its fields, which "
                   "every study reads, or tick " + choice +
                   " alone under Field separators in the window program's File > Import Study Data and import it "
                   "there: the study keeps that separator, and econload reads with it from then on.");
}

// A key record that was not split is one field as long as the line, so the text is shortened to 40
// characters for the log.
std::string AsciiImport::shownFirstField()
{
    std::string shown = trimmed(textUpToNul(fieldAt(0)));
    constexpr std::size_t kShown = 40;
    if (shown.size() > kShown) shown = std::string(cutAtCharacter(shown, kShown)) + "...";
    return shown;
}

// Warns about a quoted keyword and changes nothing else: the line goes on as a data line of the
// section before it, or is rejected if there is none. In a tab file, a line with Plan_Name and
// Plan_Desc each in quotes and a comma between them is one field; the keyword is found between the
// first two quotes and the comma after them.
void AsciiImport::tellQuotedKeyRecord()
{
    const std::string first = trimmed(textUpToNul(fieldAt(0)));
    if (first.size() < 2 || first[0] != '"') return;
    const std::size_t close = first.find('"', 1);
    if (close == std::string::npos) return;
    const std::string quoted = trimmed(std::string_view(first).substr(1, close - 1));
    int kind = 0;
    while (kind < kRecordKindCount && !keywordsMatch(quoted, getKeyword(kind, 0))) ++kind;
    if (kind == kRecordKindCount) return;
    // What follows the closing quote within the field: nothing, or the separator of a line the
    // run does not split (a tab always splits).
    const std::string after = trimmed(std::string_view(first).substr(close + 1));
    // After the closing quote there may be nothing, a semicolon or a comma. Anything else means
    // that the quotes belong to ordinary text, such as a name that begins with a quoted word, and
    // no warning is due.
    const char other = after.empty() ? 0 : after[0];
    if (other != 0 && other != ';' && other != ',') return;
    const std::string& keyword = getKeyword(kind, 0);
    std::string text = "the line's first field, " + shownFirstField() + ", is the keyword " + keyword +
                       " in double quotes";
    if (other != 0)
        text += ", followed by " + separatorNamed(other) + ", a separator other than the study's (" +
                fileSeparatorWords() + ")";
    text += ": the import keeps quotes around a field as part of it, so the line is no key record, and the lines "
            "under it are not read as " + keyword + " records. To read the file, save it without quotes around its "
            "fields";
    if (other != 0) text += " and with a tab between them, which every study reads";
    logWarning(m_lineNumber, text + " (in a spreadsheet's text export, no quote character).");
}

// Takes the place of the handler for a line refused over its extra fields, so that the log names
// the record in the handler's own words. The fields are taken as they stand under their headings,
// although the stray field may have shifted them.
void AsciiImport::refuseLinePastHeadings()
{
    // The failure line of the kind, naming the record as its handler names it.
    auto given = [&](int keyword) {
        const int column = getKeywordColumn(m_currentKind, keyword);
        return column > 0 ? trimmed(textUpToNul(fieldAt(column - 1))) : std::string();
    };
    std::string failure;
    std::string name = given(0);
    switch (m_currentKind) {
    case kPlan: failure = "Failure to store the following Plan in Configuration: "; break;
    case kYear: failure = "Failure to store the following Year in Configuration: "; break;
    case kStream: failure = "Failure to store the following Stream in Configuration: "; break;
    case kReach:
        failure = "Failure to store the following Stream / Reach in Configuration: ";
        // A reach is known by its stream as well, so the stream goes first. The module assignment
        // below joins its three names in the same way, beginning with its third keyword.
        name = given(2) + ", " + name;
        break;
    case kCategory: failure = "Failure to store the following Damage Category in Configuration: "; break;
    case kModule: failure = "Failure to store the following Structure Module in Configuration: "; break;
    case kStructure: {
        // The table is searched only to choose between "replace" and "append" in the message;
        // nothing is written. The position is saved and restored around the search so that the
        // refused line leaves the table where it was.
        bool stored = false;
        if (mp_structures && !name.empty()) {
            mp_structures->savePosition();
            // The table's own order, which it has.
            static_cast<void>(mp_structures->selectSortOrder(DbfFileZbDataManager::kOrderName));
            stored = mp_structures->seekName(name) == 0;
            // The position saved above is taken back.
            static_cast<void>(mp_structures->restorePosition());
        }
        failure = std::string("Failure to ") + (stored ? "replace" : "append") +
                  " the following Structure Information in the Database: ";
        break;
    }
    case kModuleAssignment:
        failure = "Failure to assign the following Structure Module: ";
        name = given(2) + ", " + name + ", " + given(1);
        break;
    default: return;
    }
    // logFailure also counts the record as failed, so this must stay the one call for the line.
    logFailure(failure, name, kStatusInvalidRecord, m_lineNumber);
}

// Gives the second half of the warning that mapKeyColumns begins, which is why the texts start in
// lower case. The object names are indexed by record kind; the two null entries belong to kinds
// that the first switch has answered already.
std::string AsciiImport::unknownHeadingEffect(int kind)
{
    // The objects of the kind and whether a stored one keeps the values its record leaves out
    // when the study's import-update option is set (the others start from their defaults).
    static const char* const kObjects[kRecordKindCount] = {
        "plan", "analysis year", "stream", "damage reach", "damage category", "occupancy type",
        "structure module", "structure", "profile set", nullptr, "cross-section", "frequency function",
        "stage-discharge function", "levee", nullptr, "stage-damage function"};
    switch (kind) {
    case kYear: return "its column is not read (an analysis year takes nothing but its number).";
    case kModuleAssignment: return "its column is not read (an assignment takes only its plan, year and module).";
    case kProfileProbabilities:
        return "the line after it is read whole, each field that is not empty a probability, whatever its headings.";
    default: break;
    }
    const char* object = kind >= 0 && kind < kRecordKindCount ? kObjects[kind] : nullptr;
    if (!object) return "its column is not read.";
    const std::string unset =
        "its column is not read, so the value it was meant to give is left unset (or at its default) on each " +
        std::string(object) + " this block stores";
    switch (kind) {
    case kPlan:
    case kStream:
    case kCategory:
    case kOccupancyType:
    case kModule:
    case kStructure:
        return unset + "; one already in the study keeps its stored value only when the study's import-update "
                       "option is set.";
    case kReach:
        // A stored reach is rewritten from the defaults of a new one, whatever the option.
        return unset + ", one already in the study too, whether or not the study's import-update option is set.";
    default: return unset + ".";
    }
}

void AsciiImport::processDataRecord()
{
    if (!m_kindHandler) {
        logLine("The data function not defined in AsciiImport::processDataRecord.");
        return;
    }
    (this->*m_kindHandler)();
}

void AsciiImport::writeFieldListing()
{
    log() << "\n\nField Information\n";
    log() << "Number of fields " << fieldCount() << "\n";
    for (int i = 0; i < fieldCount(); ++i) {
        const int length = m_fieldSplitter.getFieldLength(i);
        log() << std::setw(6) << i + 1 << std::setw(6) << m_fieldSplitter.getFieldFirst(i) << std::setw(6)
              << m_fieldSplitter.getFieldLast(i) << std::setw(6) << length << '\t';
        if (length > 0) log() << fieldAt(i);
        log() << "\n";
    }
}

// Reached while no key record has been seen. Each such line is counted, but the explanation is
// written only when tracing is on and for a limited number of lines. The 10 in the closing message
// is typed into the text, so it has to be kept in step with kMaxRejectedMessages by hand.
void AsciiImport::rejectRecordWithoutKey()
{
    countFailed();
    if (m_traceLevel <= 0 || m_rejectedCount >= kMaxRejectedMessages) return;
    ++m_rejectedCount;
    logLine("Error, KOV-ZEB does not know the type of data which you are importing.");
    logLine("       You must include an input record with one of the following keywords:");
    logLine("           Cat_Name");
    logLine("           Occ_Name");
    logLine("           Struc_Name");
    logLine("       and include field keywords such as \"Struc_Val\".");
    logInputLine(m_lineNumber);
    if (m_rejectedCount == kMaxRejectedMessages)
        logLine("Number of rejected records exceeds 10;  Error message discontinued.");
}

// ---- Progress and summary -----------------------------------------------------------------------

void AsciiImport::closeKindProgress()
{
    // Finds the kind whose label is on display; countStored keeps at most one flag set. The
    // progress takes an index from 0, so 12 stored plans are reported as 11, and -1 is given when
    // no kind was shown yet.
    int shown = -1;
    for (int k = 0; k < kCounterCount; ++k)
        if (m_labelFlags[static_cast<std::size_t>(k)]) {
            shown = k;
            break;
        }
    m_progress.setCurrent(shown < 0 ? -1 : m_counts[static_cast<std::size_t>(shown)] - 1);
    m_progress.reportToImport(true);
    m_progress.setInterval(10);
}

// Counts one stored record and moves the progress display along. When the kind changes, the old
// kind's final count is shown before the label is replaced: after 3 plans the first year closes
// the plans' line and then starts its own. Going back to an earlier kind goes on from its old
// count.
void AsciiImport::countStored(int counter)
{
    const auto k = static_cast<std::size_t>(counter);
    ++m_counts[k];
    ++m_storedTotal;
    if (!m_labelFlags[k]) {
        closeKindProgress();
        m_progress.setTotal(-1, kImportingLabels[k]);
        m_labelFlags.fill(false);
        m_labelFlags[k] = true;
    }
    m_progress.setCurrent(m_counts[k] - 1);
    m_progress.reportToImport(false);
}

void AsciiImport::writeSummary()
{
    m_labelFlags.fill(false);
    importStatusAppend("\n\nSummary of Import");
    log() << "\n\nSummary of Import\n";
    for (int k = 0; k < kCounterCount; ++k) {
        const int count = m_counts[static_cast<std::size_t>(k)];
        // Kinds with nothing stored are passed over, so an import that stored nothing shows the
        // heading alone.
        if (count <= 0) continue;
        m_progress.setTotal(-1, kSummaryLabels[k]);
        m_progress.setCurrent(count - 1);
        m_progress.reportToImport(true);
        log() << std::setw(8) << count << kSummaryLabels[k] << "\n";
    }
}

void AsciiImport::checkCancel()
{
    if (cancelRequested()) setCancelFlag(1);
}

// ---- Fields -------------------------------------------------------------------------------------

int AsciiImport::fieldCount() const { return m_fieldSplitter.getFieldCount(); }

// An index outside the line gives an empty text. A line shorter than its key record is therefore
// read as if its missing fields had been left empty.
std::string AsciiImport::fieldAt(int index)
{
    if (index < 0 || index >= fieldCount()) return std::string();
    return m_fieldSplitter.getFieldText(index);
}

// Reads a field by keyword, turning the column that counts from 1 into an index from 0. A keyword
// missing from the key record and a field left empty give the same empty text; a handler that must
// tell them apart has to look at the column.
std::string AsciiImport::field(int kind, int keyword)
{
    const int column = getKeywordColumn(kind, keyword);
    if (column <= 0) return std::string();
    return fieldUpToNul(column - 1, getKeyword(kind, keyword));
}

// Cuts the field at its first NUL and warns. The columns already told are remembered for the
// current line only: the list is emptied when a NUL turns up on another line, so the same column
// is reported again there.
std::string AsciiImport::fieldUpToNul(int index, std::string_view name)
{
    std::string text = fieldAt(index);
    const std::size_t nul = text.find('\0');
    if (nul == std::string::npos) return text;
    text.erase(nul);
    // A handler may read a field more than once: told once.
    if (m_nulLine != m_lineNumber) {
        m_nulLine = m_lineNumber;
        m_nulColumns.clear();
    }
    const int column = index + 1;
    if (std::find(m_nulColumns.begin(), m_nulColumns.end(), column) == m_nulColumns.end()) {
        m_nulColumns.push_back(column);
        logWarning(m_lineNumber, "the " + std::string(name) + " field holds a NUL byte; its text was cut there, to \"" +
                                     trimmed(text) + "\".");
    }
    return text;
}

// Trims a text and cuts it to the width of its table field, with a warning that shows both forms.
// It is trimmed again after the cut, which may fall just behind a blank: "Lower Creek" at width 6
// becomes "Lower " and then "Lower".
std::string AsciiImport::readText(std::string_view text, std::size_t width, std::string_view what)
{
    std::string value = trimmed(text);
    if (value.size() > width) {
        // The cut never splits a character of several bytes.
        const std::string cut = trimmed(cutAtCharacter(value, width));
        std::ostringstream warning;
        warning << "the " << what << " \"" << value << "\" is longer than " << width << " characters; it was cut to \""
                << cut << "\".";
        value = cut;
        logWarning(m_lineNumber, warning.str());
    }
    return value;
}

// An empty field gives 0 without a word. A text without a number, or a number that is not finite,
// gives -901 and marks the line refused, so the caller must look at m_lineRefused before it stores
// the value. A number followed by other text is kept, with a warning.
double AsciiImport::readNumber(std::string_view text, std::string_view keyword)
{
    const std::string value = trimmed(text);
    if (value.empty()) return 0.0;
    // Read as the C locale reads it, whatever locale the program runs under.
    const numconv::Reading reading = numconv::readDouble(value);
    if (!reading.found()) {
        refuseText(keyword, value);
        return -901.0;
    }
    const double number = reading.value;
    if (!std::isfinite(number)) {
        refuseNumber(keyword, value, "is not a finite number");
        return -901.0;
    }
    if (!reading.rest.empty()) logWarning(m_lineNumber, numberFieldWarning(value, reading));
    return number;
}

// Works as readNumber does but answers 0 for a refused field as well as for an empty one; only
// m_lineRefused tells the two apart. The limits are even on both sides: 2147483647 and -2147483647
// pass, while 2147483648 and -2147483648 are refused.
int AsciiImport::readInteger(std::string_view text, std::string_view keyword)
{
    const std::string value = trimmed(text);
    if (value.empty()) return 0;
    const numconv::IntegerReading reading = numconv::readInteger(value);
    if (!reading.found()) {
        refuseText(keyword, value);
        return 0;
    }
    if (reading.outOfRange || reading.value > std::numeric_limits<int>::max() ||
        reading.value < -std::numeric_limits<int>::max()) {
        refuseNumber(keyword, value, "does not fit a whole-number field");
        return 0;
    }
    if (!reading.rest.empty()) logWarning(m_lineNumber, wholeNumberFieldWarning(value, reading, reading.value));
    return static_cast<int>(reading.value);
}

void AsciiImport::noteRefused(int code, std::string_view what)
{
    // Adds a warning with the text of the code and nothing more: the record is not marked refused
    // and the failed count does not change.
    if (code != 0)
        logWarning(m_lineNumber, std::string(what) + ": " + std::string(statusCodeText(code)) + ".");
}

void AsciiImport::refuseNumber(std::string_view keyword, std::string_view text, std::string_view why)
{
    // Marks the line and lets its reading go on, so that further bad fields on it are warned about
    // too. The record itself is dropped later, by its handler or when the gathered object is
    // stored.
    m_lineRefused = true;
    logWarning(m_lineNumber, "the number \"" + std::string(text) + "\" of " + std::string(keyword) + " " +
                                 std::string(why) + "; the record is refused.");
}

void AsciiImport::refuseCutRecord(const std::string& why)
{
    m_lineRefused = true;
    logWarning(m_lineNumber, why);
}

bool AsciiImport::holdsFieldText(std::string_view rest)
{
    // Splits with a copy, because the run still needs the fields that the real splitter holds for
    // the kept part of the line.
    FieldSplitter splitter = m_fieldSplitter;
    splitter.split(rest);
    for (int i = 0; i < splitter.getFieldCount(); ++i)
        if (splitter.getFieldLength(i) > 0) return true;
    return false;
}

// One line is one complete record for these kinds, so a refusal can be counted at once. The other
// kinds are gathered and stored by storePending. A kind added here also needs its case in
// refuseLinePastHeadings, or its refused lines would be neither told nor counted.
bool AsciiImport::isStoredByLine(int kind)
{
    switch (kind) {
    case kPlan:
    case kYear:
    case kStream:
    case kReach:
    case kCategory:
    case kModule:
    case kStructure:
    case kModuleAssignment: return true;
    default: return false;
    }
}

void AsciiImport::refuseText(std::string_view keyword, std::string_view text)
{
    m_lineRefused = true;
    logWarning(m_lineNumber, "the field \"" + std::string(text) + "\" of " + std::string(keyword) +
                                 " holds no number; the record is refused.");
}

void AsciiImport::warnNegativeSpread(std::string_view what, std::string_view name, int line)
{
    // The caller gives the line, because such an object is judged when it is stored, and by then
    // m_lineNumber may have moved on to the next key record.
    logWarning(line, "the " + std::string(what) + " \"" + std::string(name) +
                         "\" holds a standard deviation below 0, which no spread can be; it is refused.");
}

void AsciiImport::warnUnsetError(std::string_view what, std::string_view name, std::string_view keyword, int row,
                                 int line, std::string_view why)
{
    logWarning(line, "the " + std::string(what) + " \"" + std::string(name) + "\" gives no " + std::string(keyword) +
                         " value for ordinate " + std::to_string(row + 1) + " (" + std::string(why) +
                         "); it is refused.");
}

// Finds the first row whose lower value lies above its upper one, or -1. Equal values pass, and a
// row with either value missing is skipped. The shortest of the two lists and the row count sets
// the end, and a negative count is taken as 0. Lows 1 and 5 with highs 2 and 4 give row 1.
int AsciiImport::firstReversedRow(const std::vector<double>& lows, const std::vector<double>& highs, int rows)
{
    const std::size_t n = std::min({lows.size(), highs.size(), static_cast<std::size_t>(std::max(rows, 0))});
    for (std::size_t r = 0; r < n; ++r)
        if (!isMissing(lows[r]) && !isMissing(highs[r]) && lows[r] > highs[r]) return static_cast<int>(r);
    return -1;
}

// Answers true when it has told of a reversed row, and leaves it to the caller to refuse the
// object. Row 1 is shown as "ordinate 2" unless the caller gives its own words for the place.
bool AsciiImport::warnReversedLimits(std::string_view what, std::string_view name, const TriangularRows& limits,
                                     std::string_view where)
{
    const int row = firstReversedRow(limits.lows, limits.highs, limits.rows);
    if (row < 0) return false;
    const auto r = static_cast<std::size_t>(row);
    std::string codes(limits.lowCode);
    // The code is named once when both limits share it. With two codes, the second gets its own
    // line number only if it was read from another line than the first.
    if (limits.highCode != limits.lowCode)
        codes += limits.highLine != limits.lowLine
                     ? ", and " + std::string(limits.highCode) + " on line " + std::to_string(limits.highLine)
                     : " and " + std::string(limits.highCode);
    logWarning(limits.lowLine, "the " + std::string(what) + " \"" + std::string(name) + "\" gives the lower value " +
                                   numconv::shortest(limits.lows[r]) + " above the upper value " +
                                   numconv::shortest(limits.highs[r]) + " for " +
                                   (where.empty() ? "ordinate " + std::to_string(row + 1) : std::string(where)) +
                                   " (" + codes + "); it is refused.");
    return true;
}

void AsciiImport::warnValuesLeftOut(std::size_t given, int read, std::string_view why)
{
    // Nothing is said when the row holds no more values than were read. With 20 given and 18 read,
    // the warning names both numbers; a negative count of values read is taken as 0.
    if (given <= static_cast<std::size_t>(std::max(read, 0))) return;
    std::string text = "the row holds " + std::to_string(given) + " values; only the first " + std::to_string(read) +
                       " were read";
    if (!why.empty()) text += " (" + std::string(why) + ")";
    logWarning(m_lineNumber, text + ".");
}

// Puts the name of the missing plan, stream, reach, category or year into the text where the code
// alone would not say which. It reads the current names, so it has to be called while these still
// belong to the record that failed.
std::string AsciiImport::failureText(int code)
{
    // A record's plan, stream, reach or category is found or added: a key without one names none,
    // or one that could not be added.
    auto unresolved = [](std::string_view what, const std::string& name) {
        if (name.empty()) return "The record names no " + std::string(what) + ".";
        return "The " + std::string(what) + " \"" + name + "\" is not in the study and could not be added.";
    };
    switch (code) {
    case kStatusNoPlanIdField: return unresolved("plan", m_currentPlan);
    case kStatusNoStreamIdField: return unresolved("stream", m_currentStream);
    case kStatusNoReachIdField: return unresolved("damage reach", m_currentReach);
    case kStatusNoCategoryIdField: return unresolved("damage category", m_currentCategory);
    default: break;
    }
    if (code != kStatusNoYearIdField) return std::string(statusCodeText(code));
    // A year whose write was refused.
    if (m_nameWriteCode != 0) return unresolved("analysis year", m_currentYear);
    // A record's analysis year is found or, while the study holds fewer than two, added: a key
    // without one names a year the study cannot take.
    std::string years;
    // Shows whether the year of the record is among those listed. If it is, the year is not the
    // cause and the plain status text is used. Otherwise, for a study with 2025 and 2050 and a
    // record of 2030, the text names 2030 and lists the two years.
    bool held = false;
    if (mp_years) {
        mp_years->savePosition();
        // The table's own order, which it has.
        static_cast<void>(mp_years->setOrder(DbfFileZbDataManager::kOrderName));
        for (int number : firstYearNumbers(10)) {
            years += (years.empty() ? "" : ", ") + std::to_string(number);
            held = held || std::to_string(number) == m_currentYear;
        }
        // The position saved above is taken back.
        static_cast<void>(mp_years->restorePosition());
    }
    if (held) return std::string(statusCodeText(code));
    if (years.empty()) years = "none";
    if (m_currentYear.empty()) return "The record names no analysis year (the study's years: " + years + ").";
    return "The study has no analysis year \"" + m_currentYear + "\" (its years: " + years + ").";
}

// Called when a gathered object is about to be stored; true means that it has been told and
// counted as refused and must be dropped. Several kinds can be given because one object may be
// gathered from lines of more than one kind.
bool AsciiImport::refusedPending(std::initializer_list<int> kinds, std::string_view what, std::string_view name,
                                 int line)
{
    bool refused = false;
    for (int kind : kinds) {
        refused = refused || m_kindRefused[static_cast<std::size_t>(kind)];
        // The flag is cleared whether it was set or not, and for every kind given, so the refusal
        // of one object does not carry over to the next.
        m_kindRefused[static_cast<std::size_t>(kind)] = false;
    }
    if (!refused) return false;
    std::string why;
    for (int kind : kinds) {
        std::string& given = m_kindRefusedWhy[static_cast<std::size_t>(kind)];
        // The first reason found is the one told, but all of them are emptied. An empty result
        // means a number was the cause, since the run writes a reason only for fields past the
        // headings.
        if (why.empty()) why = given;
        given.clear();
    }
    if (why.empty()) why = "a number of it cannot be stored";
    log() << "The " << what << " " << name << " is refused: " << why << " (see the warning above).\n";
    logInputLine(line);
    countFailed();
    return true;
}

// ---- Log ----------------------------------------------------------------------------------------

std::string AsciiImport::logNoticeLine() const
{
    // Gives an empty line when the run had no warning, note or added object, so callers can print
    // it without asking first.
    if (m_warningCount == 0 && m_noteCount == 0 && m_addedCount == 0) return {};
    std::string line = "The log " + m_logPath + " holds " + std::to_string(m_warningCount) + " warning(s)";
    if (m_noteCount > 0) line += ", " + std::to_string(m_noteCount) + " note(s)";
    line += " and names " + std::to_string(m_addedCount) + " object(s) added to the study for the records that name them";
    // A name misspelt in a record adds an object of its own: the first ones are named here.
    std::vector<std::string> named;
    for (const AddedObject& added : m_addedNamed)
        named.push_back("the " + added.what + " \"" + added.name + "\" (line " + std::to_string(added.line) + ")");
    // noteAdded keeps the names of the first objects only but counts them all. If 7 were added and
    // 5 are named, the list ends with "2 more".
    if (const int more = m_addedCount - static_cast<int>(named.size()); more > 0)
        named.push_back(std::to_string(more) + " more");
    // The first name is tested before the last one, so a single name is introduced by "it added"
    // and not by "and".
    for (std::size_t i = 0; i < named.size(); ++i)
        line += (i == 0 ? "; it added " : i + 1 == named.size() ? " and " : ", ") + named[i];
    line += ".";
    // A record that wrote over a stored object reset what its block leaves out (a structure's SID
    // reach among them): the console names what, not only the log.
    if (m_resetNotes.empty()) return line;
    const std::size_t resets = m_resetNotes.size();
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < resets && i < kResetNotesNamed; ++i) {
        const ResetNote& note = m_resetNotes[i];
        notes.push_back("\"Note, line " + std::to_string(note.line) + "\" (the " + note.keyword + " block reset " +
                        listed(note.columns) + " on " + note.objects + ")");
    }
    if (resets > kResetNotesNamed) notes.push_back(std::to_string(resets - kResetNotesNamed) + " more");
    return line + " " + std::to_string(resets) + " of the notes " + (resets == 1 ? "tells" : "tell") +
           " values a block reset on objects the study held, to what a new object holds: " + listed(notes) + ".";
}

// Refused records outweigh an empty result: 2 refused with none stored answers incomplete, not
// that nothing was imported. A 0 needs at least one stored record and no failure.
int AsciiImport::outcomeCode() const
{
    if (m_failedCount > 0) return kStatusRecordIncomplete;
    if (m_storedTotal == 0) return kStatusInputIncomplete;
    return 0;
}

std::string AsciiImport::outcomeLine() const
{
    switch (outcomeCode()) {
    case kStatusRecordIncomplete:
        return "Import incomplete: " + std::to_string(m_failedCount) + " record(s) refused or not stored, " +
               std::to_string(m_storedTotal) + " stored; see the log " + m_logPath;
    case kStatusInputIncomplete: return "Nothing was imported from " + getInputPath() + "; see the log " + m_logPath;
    default: return {};
    }
}

void AsciiImport::logLine(std::string_view text) { log() << text << "\n"; }

void AsciiImport::logInputLine(int lineNumber) { log() << "    Input line " << lineNumber << ".\n"; }

void AsciiImport::logWarning(int lineNumber, std::string_view text)
{
    // A warning does not make a record fail. Where one is refused, countFailed is called
    // separately, so the two numbers need not agree.
    ++m_warningCount;
    log() << "Warning, line " << lineNumber << ": " << text << "\n";
}

void AsciiImport::logNote(int lineNumber, std::string_view text)
{
    ++m_noteCount;
    log() << "Note, line " << lineNumber << ": " << text << "\n";
}

void AsciiImport::noteAdded(std::string_view what, std::string_view added, int lineNumber)
{
    // The count goes on past the limit of names kept; logNoticeLine needs the difference to say
    // how many more there were.
    ++m_addedCount;
    if (m_addedNamed.size() < kAddedObjectsNamed)
        m_addedNamed.push_back({std::string(what), std::string(added), lineNumber});
}

void AsciiImport::logAdded(std::string_view kind, std::string_view added, std::string_view structure)
{
    noteAdded(kind, added, m_lineNumber);
    log() << "The " << kind << " " << added << " was not in the study; it was added for the structure " << structure
          << " (input line " << m_lineNumber << ").\n";
}

void AsciiImport::logAddedFor(int recordKind, std::string_view what, std::string_view added, int lineNumber,
                              std::string_view readFrom)
{
    // The line number is passed in because an object gathered over several lines is stored after
    // its own lines have been read. The text it was read from is added only when it differs from
    // the stored name.
    noteAdded(what, added, lineNumber);
    log() << "The " << what << " " << added;
    if (!readFrom.empty() && readFrom != added) log() << " (read from \"" << readFrom << "\")";
    log() << " was not in the study; it was added for the " << getKeyword(recordKind, 0) << " record (input line "
          << lineNumber << ").\n";
}

void AsciiImport::logNotAdded(std::string_view what, std::string_view name)
{
    log() << "The " << what << " \"" << name << "\" is not in the study and could not be added.\n";
}

void AsciiImport::logNotMarked(std::string_view failure, std::string_view what, std::string_view name, int code,
                               int lineNumber)
{
    log() << what << " " << name << " was not stored: the results computed from it could not be marked out of date.\n";
    logFailure(failure, name, code, lineNumber);
}

void AsciiImport::logStoreFailed(const AssignedFunctionManager* manager, std::string_view failure,
                                 std::string_view what, std::string_view name, int code, int lineNumber)
{
    // A failed mark means that the results computed from the function could not be flagged as out
    // of date, which is told as the cause. Without a manager, or without such a mark, it is an
    // ordinary failure.
    if (manager && manager->getFailedMark() != 0)
        logNotMarked(failure, what, name, code, lineNumber);
    else
        logFailure(failure, name, code, lineNumber);
}

// Tells and counts one failed record. Call it once for each: the run compares the failed count
// before and after a line to decide whether that line still has to be counted.
void AsciiImport::logFailure(std::string_view message, std::string_view name, int code, int lineNumber)
{
    countFailed();
    log() << message << "\t" << name << "\n" << failureText(code) << "\n";
    logInputLine(lineNumber);
    // A file of the study that could not be written (a full disk) is the cause of this failure
    // and of those that follow it: told once, where it first shows.
    for (const std::string& file : m_damagedNotes.take()) log() << file << "\n";
}
