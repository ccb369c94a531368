#pragma once
// The keyword text import: reads a keyword text file line by line into the open study. Key
// records open sections and map their keywords to columns; each data record goes to the
// handler of its kind, which creates the plans, years, streams, reaches, categories and
// occupancy types the study lacks and stores each object through the study's managers.
// Occupancy types, profile sets and functions are collected over several records and stored
// when the next key record arrives or the file ends. Progress lines go to the import status
// (host services); the run log lists what was stored, refused or read with a warning, each
// refusal and warning with its input line number.
//
// Use: with a study open (getStudy), construct, optionally setInputFile and setLogFile, run,
// destroy. Any file path can be imported.

#include "AsciiImportExport.h"
#include "ImportTables.h"
#include "DamagedFiles.h"
#include "StructureList.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PlanList;
class YearList;
class StreamList;
class DamageReachList;
class DamageCategoryList;
class DamageFunctionList;
class StructureList;
class StructureModuleAssignManager;
class StructureModuleData;
class WspAssignManager;
class FreqFuncAssignManager;
class RatingCurveAssignManager;
class LeveeAssignManager;
class AggDamgFuncAssignManager;
class AssignedFunctionManager;

class AsciiImport : public AsciiImportExport {
public:
    static constexpr int kLineBufferSize = 5000;
    static constexpr int kMaxRejectedMessages = 10;
    // Row capacities of the collected functions and occupancy types.
    static constexpr int kFrequencyRows = 200;
    static constexpr int kRatingRows = 100;
    static constexpr int kLeveeRows = 100;
    static constexpr int kStageDamageRows = 60;
    static constexpr int kOccupancyValues = 100;
    // The characters of a record's "Year" field that name its analysis year.
    static constexpr std::size_t kYearNameWidth = 4;
    // Results of run beyond 0 and the open codes 1 (input) and 2 (log).
    static constexpr int kNoStudyOpen = 44;

    // The counters of stored objects, in summary order.
    enum Counter : int {
        kCountPlans = 0,
        kCountYears,
        kCountStreams,
        kCountReaches,
        kCountCategories,
        kCountOccupancyTypes,
        kCountStructures,
        kCountProfileSets,
        kCountFrequencyFunctions,
        kCountRatingFunctions,
        kCountLevees,
        kCountStageDamageFunctions,
        kCounterCount
    };

    AsciiImport();
    ~AsciiImport();

    // Imports the whole input file: 0 when read to its end (also after a cancel); 1 when the
    // input file cannot be opened, 2 when the log cannot be opened (nothing read in either
    // case); 44 when no study is open. Records that cannot be stored are told in the log and do
    // not change the result; getFailedCount and getStoredTotal tell how the run went.
    [[nodiscard]] int run();

    int getStoredCount(int counter) const
    {
        return counter >= 0 && counter < kCounterCount ? m_counts[static_cast<std::size_t>(counter)] : 0;
    }
    int getRejectedCount() const { return m_rejectedCount; }
    // Records of the last run that were refused (a data record before any key record, a record
    // without a name or with a number that cannot be stored, an unknown parameter code) or that
    // failed to store, each told in the log.
    int getFailedCount() const { return m_failedCount; }
    // Objects the last run stored or assigned, counted or not in the summary (structure modules
    // and assignments included).
    int getStoredTotal() const { return m_storedTotal; }
    // Number of warnings written to the log in the last run (names cut, numbers with other
    // characters, lines cut, kinds read as the format says).
    int getWarningCount() const { return m_warningCount; }
    // Number of notes written to the log in the last run: lines read as the format says, though
    // they may have been meant otherwise (probabilities of 1 or more).
    int getNoteCount() const { return m_noteCount; }
    // Of those, the notes of values a block reset on objects the study held (the columns, or the
    // rows of an occupancy type, it leaves out).
    int getResetNoteCount() const { return static_cast<int>(m_resetNotes.size()); }
    // Plans, years, streams, reaches, categories, occupancy types and modules the last run added
    // because a record of another kind names them, each told in the log.
    int getAddedCount() const { return m_addedCount; }
    // The line that counts the warnings, the notes and the objects added and names the log, and
    // names the first objects added with their input lines; then how many of the notes are of
    // values a block reset, naming the first of those notes by their lines with the columns each
    // reset and on what. Empty when the last run had none.
    std::string logNoticeLine() const;
    // How a run read to its end went: 25 when records were refused or not stored, 23 when nothing
    // was stored, else 0 (every record stored, and some were).
    int outcomeCode() const;
    // The line that tells a run read to its end whose outcome is not 0: how many records were
    // refused or not stored and how many stored, or that nothing was imported, naming the log.
    // Empty for an outcome of 0.
    std::string outcomeLine() const;
    // After a run that leaves the study more damage categories than the stage-damage and
    // expected-annual-damage computations take, the line that says so (categoryLimitStep, in the
    // console's words), also written at the end of the log; else empty.
    const std::string& categoryLimitLine() const { return m_categoryLimitLine; }

    // Two keyword texts match when their first n characters agree, letter case ignored: n is the
    // longer length when both are shorter than 10 or both longer, else 10; a text that ends
    // before the n-th character while the other goes on does not match.
    static bool keywordsMatch(std::string_view a, std::string_view b);

    // The row codes the import knows for a record kind: the parameter codes of the occupancy-type
    // rows, and the row codes of the frequency, stage-discharge, levee and stage-damage functions;
    // empty for the other kinds. In the order they are tried.
    static const std::vector<std::string_view>& getRowCodes(int kind);

private:
    using Handler = void (AsciiImport::*)();

    // ---- Run ---------------------------------------------------------------------------------
    [[nodiscard]] int openRun();
    void finishRun();
    [[nodiscard]] int recognizeKeyRecord();
    void mapKeyColumns();
    void processDataRecord();
    void writeFieldListing();
    void storePending();
    void rejectRecordWithoutKey();
    void writeSummary();
    void closeKindProgress();
    void countStored(int counter);
    void checkCancel();

    // ---- Fields ------------------------------------------------------------------------------
    // The field of the current line at the keyword's column; empty when the key record lacked
    // the keyword. A NUL byte ends the text there, as the study's fields end it, with a warning
    // (once a field) that names the line, the keyword and the text as kept.
    std::string field(int kind, int keyword);
    // The field at the index up to a NUL byte, which ends its text as it ends every field's: the
    // cut told once a field and line, naming the field as `name` ("the heading field holds ...").
    std::string fieldUpToNul(int index, std::string_view name);
    // The text up to a NUL byte, when it holds one; nothing told.
    static std::string textUpToNul(std::string text)
    {
        text.erase(std::min(text.find('\0'), text.size()));
        return text;
    }
    // Whether a key record's heading names a keyword of the kind (or, for cross-sections, a profile
    // column; for structures the first floor's other keyword).
    static bool isKnownHeading(int kind, std::string_view text);
    // What the warning of a heading the kind does not know adds: what the objects its block stores
    // hold in place of the value, and whether a stored object keeps its own.
    static std::string unknownHeadingEffect(int kind);
    // Whether the heading names a free text of the kind (a description, notes, a parcel number),
    // which a separator typed into it splits.
    static bool isTextHeading(int kind, std::string_view text);
    // Whether the lines of the kind are read only within their key record's headings (the kinds
    // of one record a line; the rows of occupancy types, profile probabilities and cross-sections
    // and the function rows carry their values past their headings).
    static bool isReadWithinHeadings(int kind);
    // A data line of such a kind that holds a field's text past its key record's last heading:
    // refused with its warning (true), or, when that heading is a free text, read as it stands
    // with a warning that its text was cut (false). False, and nothing told, for any other line.
    bool refusedPastHeadings();
    // The failure line of a line refused by refusedPastHeadings whose kind is stored line by
    // line: nothing of it is read or stored.
    void refuseLinePastHeadings();
    // A data line under a key record of two headings or more that gives one field holding a tab,
    // ";" or "," the import does not split at (a line written with another separator): read as it
    // stands, with a warning that the whole line was taken as the name.
    void warnAnotherSeparator();
    // The file's separator as the import's lines name it: "the tab", "\";\"", "blanks".
    std::string fileSeparatorWords() const;
    // The first of a tab, ";" and "," that the text holds and the run does not split lines at (a
    // field of a line written with another separator), or 0.
    char separatorNotSplit(std::string_view text) const;
    // "a tab", or the character in quotes.
    static std::string separatorNamed(char separator);
    // A key record recognised only by the first ten characters of its first field ("Struc_Name",
    // "Levee_Name") that go on with ";" or "," and further keywords of its kind: a key record
    // written with another separator. Its separator, or 0 for any other line.
    char otherSeparatorOfKey();
    // Refuses such a key record with one line that tells how to read the file; it and every line
    // up to the next key record are refused and counted, and nothing of them is read.
    void refuseOtherSeparatorKey(char separator);
    // A line that is no key record but whose first field, a pair of double quotes around its start
    // set aside, is the first keyword of a kind, alone or followed by ";" or "," (a key record a
    // spreadsheet saved with its text cells in quotes): told with one warning that names the quotes
    // (and that separator) and how to save the file. The line is read as any other line.
    void tellQuotedKeyRecord();
    // The line's first field as the warnings show it: trimmed, and cut after 40 characters.
    std::string shownFirstField();
    // The kinds whose lines after their header are rows opened by a row code.
    static bool isFunctionKind(int kind);
    // "Q" or "Stage": a heading of a cross-section's profile column.
    static bool isProfileHeading(std::string_view text);
    bool hasColumn(int kind, int keyword) const { return getKeywordColumn(kind, keyword) > 0; }
    std::string fieldAt(int index);
    int fieldCount() const;
    // Trimmed text cut to the width; a longer text is cut and the cut told in the log.
    std::string readText(std::string_view text, std::size_t width, std::string_view what);
    std::string readName(std::string_view text) { return readText(text, ZbObjectData::kNameWidth, "name"); }
    std::string readDescription(std::string_view text)
    {
        return readText(text, ZbObjectData::kDescriptionWidth, "description");
    }
    // The number at the start of the text (0 for an empty text); characters after it are told
    // in the log. A text that begins with no number ("abc") and a number that is not finite
    // ("nan", "inf", "1e309") are refused: a warning with the line and the keyword, the record
    // of the line refused, and -901 in its place.
    double readNumber(std::string_view text, std::string_view keyword);
    // The same for a whole number (0 for an empty text); one that does not fit an int is refused
    // too, and a refused one reads 0.
    [[nodiscard]] int readInteger(std::string_view text, std::string_view keyword);
    // The warning of a number that cannot be stored; the record of the line is refused.
    void refuseNumber(std::string_view keyword, std::string_view text, std::string_view why);
    // The warning of a field that holds no number; the record of the line is refused.
    void refuseText(std::string_view keyword, std::string_view text);
    // The warning of a record that lost text to a line cut at its 4,999th character (its own line
    // or its key record's); the record is refused.
    void refuseCutRecord(const std::string& why);
    // Whether the text (what lies after a cut) holds a field's text: a character other than the
    // blanks, control characters and separators around the fields.
    bool holdsFieldText(std::string_view rest);
    // Whether the records of the kind are stored record by record (the others are collected over
    // several records and stored whole).
    static bool isStoredByLine(int kind);
    // Whether the structure field of the keyword holds the number; refused with its warning when not.
    bool fitsStructureField(int keyword, double value, std::string_view text);
    // True (once) when a line of the pending object of the kind held a refused number: the
    // object is refused whole, told in the log and counted.
    bool refusedPending(std::initializer_list<int> kinds, std::string_view what, std::string_view name, int line);
    // The warning of a function or type the model refuses for a standard deviation below 0, at the
    // line of the row (or header) that gives it.
    void warnNegativeSpread(std::string_view what, std::string_view name, int line);
    // The warning of a function refused because the row of `keyword`, whose values it needs in every
    // row (why: its error type, or every row's stage and discharge), gives none for the ordinate
    // (from 0).
    void warnUnsetError(std::string_view what, std::string_view name, std::string_view keyword, int row, int line,
                        std::string_view why = "its error type needs one in every row");
    // Two rows of triangular values (or a pair of fields): the lower values and their row code and
    // input line, the upper values likewise, and the rows to look at.
    struct TriangularRows {
        const std::vector<double>& lows;
        std::string_view lowCode;
        int lowLine;
        const std::vector<double>& highs;
        std::string_view highCode;
        int highLine;
        int rows;
    };
    // The one rule of triangular limits: a lower value may not lie above its upper value. The first
    // row (from 0) that breaks it; -1 when none does. Values not given (-901) are passed over: the
    // check of rows without their values tells them.
    static int firstReversedRow(const std::vector<double>& lows, const std::vector<double>& highs, int rows);
    // True, with the warning at the line of the lower values naming both row codes, the values and
    // the ordinate (or `where`, when given), when a row of the limits breaks that rule.
    bool warnReversedLimits(std::string_view what, std::string_view name, const TriangularRows& limits,
                            std::string_view where = {});
    // The warning of a row whose values go on beyond what is read: `given` values, the first `read`
    // of them taken; `why`, when given, says where the limit lies.
    void warnValuesLeftOut(std::size_t given, int read, std::string_view why = {});
    // The text of a failure's status code; a store or assignment refused for its analysis year
    // (75: the key has no year) says that the study has no year of the record's name and names the
    // years it has; one refused for its plan, stream, reach or category (74, 76, 77, 78) that the
    // record names none, or that the one it names could not be added.
    std::string failureText(int code);
    // Refuses the levee being stored whose tables do not validate (the code of Levee::checkTables,
    // or 95 for triangular limits the wrong way round, whose warning was given): the warning at the
    // line of the row at fault, then the failure line.
    void refuseLeveeTables(const std::string& name, int code);
    // True, with the warning at the line of the row at fault, when the levee's geotechnical table
    // is one the expected-annual-damage computation refuses (the rule it reads the table by).
    bool warnUnusableGeotechTable(const std::string& name);
    // A record refused or failed, told in the log: counted.
    void countFailed() { ++m_failedCount; }

    // ---- Log ---------------------------------------------------------------------------------
    std::ostream& log() { return logStream(); }
    void logLine(std::string_view text);
    // The input line of a refusal or of the record an object came from.
    void logInputLine(int lineNumber);
    void logWarning(int lineNumber, std::string_view text);
    void logNote(int lineNumber, std::string_view text);
    // A value a setter did not take (a name the study does not hold, a text longer than its
    // field, a number out of its range): told in the log with the line it came from; the record
    // goes on with what the setter kept.
    void noteRefused(int code, std::string_view what = "a value was not taken");
    // "<message>\t<name>", the code text and the input line.
    void logFailure(std::string_view message, std::string_view name, int code, int lineNumber);
    // An object the study lacked, added for a structure that names it.
    void logAdded(std::string_view kind, std::string_view added, std::string_view structure);
    // An object the study lacked, added for a record of another kind that names it (a plan a
    // typo in a function record creates shows here): the kind's keyword and the input line.
    // An added year is named as stored, with the text it was read from when that differs.
    void logAddedFor(int recordKind, std::string_view what, std::string_view added, int lineNumber,
                     std::string_view readFrom = {});
    // Counts an object added, and keeps the first ones for the notice line.
    void noteAdded(std::string_view what, std::string_view added, int lineNumber);
    // An object not stored because the results computed from it could not be marked out of date
    // before its write (nothing of it was written): why, then the failure line of its kind
    // (logFailure), counted once.
    void logNotMarked(std::string_view failure, std::string_view what, std::string_view name, int code,
                      int lineNumber);
    // A store or assignment through the manager that failed: logNotMarked when its marks stopped
    // it, else logFailure.
    void logStoreFailed(const AssignedFunctionManager* manager, std::string_view failure, std::string_view what,
                        std::string_view name, int code, int lineNumber);


    // ---- Values a block resets ---------------------------------------------------------------
    // The column (or row kind) of the kind's block left out, reset on the object; keptByOption:
    // the import-update option keeps it.
    void noteReset(int kind, std::string_view column, std::string_view object, bool keptByOption);
    // noteReset when the key record lacks the keyword's column and the stored value differs from
    // the one written.
    void noteLeftOut(int kind, int keyword, std::string_view object, const std::string& stored,
                     const std::string& written, bool keptByOption);
    // The note of the block, once, at its key record's line: counted among the notes and apart.
    void tellResetColumns();
    // A structure's value of a keyword as text (empty for the name and the date).
    static std::string structureValueText(const Structure& s, int keyword);
    void noteStructureReset(const Structure& stored, const Structure& written, std::string_view name);
    void noteOccupancyTypeReset(const DamageFunction& written, std::string_view name);

    // ---- Configuration records and creating lookups -----------------------------------------
    void importPlan();
    void importYear();
    void importStream();
    void importReach();
    void importCategory();
    void importModule();
    void importModuleAssignment();
    // The id of the name, the object added when the study lacks it (created tells whether it was).
    // An object whose write is refused leaves the refusal's code in m_nameWriteCode.
    int ensurePlan(std::string_view name, bool* created = nullptr);
    int ensureYear(std::string_view text, bool* created = nullptr);
    int ensureStream(std::string_view name, bool* created = nullptr);
    int ensureReach(std::string_view streamName, std::string_view reachName, bool* created = nullptr);
    int ensureCategory(std::string_view name, bool* created = nullptr);
    int ensureOccupancyType(std::string_view name, std::string_view categoryName, bool* created = nullptr);
    std::vector<int> firstYearNumbers(int limit);
    // The code of the last refused write of a name the creating lookups add (0: none since the
    // last take); taken, it is 0 again.
    int takeNameWriteCode() { return std::exchange(m_nameWriteCode, 0); }
    // The line that a name the study lacks could not be added (the kind and name).
    void logNotAdded(std::string_view what, std::string_view name);

    // ---- Occupancy types and structures -----------------------------------------------------
    static const std::vector<std::string_view>& occupancyParameterCodes();
    void importOccupancyRecord();
    bool isNewOccupancyType();
    void startOccupancyType();
    bool readOccupancyHeader();
    void importOccupancyRow();
    void importOccupancyStructRow();
    [[nodiscard]] int readOccupancyValues(std::vector<double>& values);
    void storeOccupancyType();
    void resetOccupancyComponents();
    void importStructure();
    // The warning of a structure number whose text holds a comma that is no thousands separator (a
    // decimal comma, "330,5"), naming the keyword, the text and the value it was read as.
    void warnNoThousandsComma(int keyword, std::string_view text, std::string_view readAs);
    // The warning of a structure stage, elevation or height whose text holds one comma followed by
    // exactly three digits and no decimal point ("50,775"): read as a thousands separator, as every
    // structure number's commas are, it may be a decimal comma.
    void warnStageThousandsComma(int keyword, std::string_view text, std::string_view readAs);
    // The warning of each structure module a structure line added that the end of the run finds
    // assigned to no plan or year, at the line that added it.
    void tellModulesAssignedNowhere();
    // The category, stream, occupancy type and module a structure line names, each kept only when
    // the line applies its column (an empty name clears it; the module's gives the base module).
    struct StructureNames {
        std::optional<std::string> category, stream, occupancyType, module;
    };
    // Sets the work structure's ids of the names, adding what the study lacks, each told in the
    // log. Called only where the line is written: a line refused adds nothing. A name that cannot
    // be added ends it with the refusal's code, told; the line is then refused.
    [[nodiscard]] int resolveStructureNames(const StructureNames& names, std::string_view structure);

    // ---- Profile sets -----------------------------------------------------------------------
    void importProfileSet();
    void importProfileProbabilities();
    void importProfileStation();
    void mapProfileColumns();
    void storeProfileSet();
    // A set that ends before any of its cross-sections came has no store to tell it: told and
    // counted as not stored at the next key record of another kind, when the next set begins or
    // when the run ends, refused or not, so that its refusal passes to no other.
    void tellSetWithoutSections();
    // The note, at the line of the probability record that came with the set, that the study's
    // profile-probability list holds what it gave although the set was not stored.
    void noteProbabilitiesWithoutSet(const std::string& name);
    // The first and last (from 0) of the key record's "Stage" and "Q" headings; -1 without one.
    std::pair<int, int> profileHeadingSpan() const;
    // "the profile 0.04": a profile by its exceedance probability.
    std::string profileName(int profile) const;

    // ---- Functions ----------------------------------------------------------------------------
    void importFrequencyRecord();
    void importFrequencyHeader();
    void readFrequencyRow();
    // The note of probabilities of 1 or more, which the curve takes as events per year of its
    // partial-duration part: a row typed in percent reads so too.
    void noteEventsPerYear(const std::vector<double>& probabilities);
    void storeFrequencyFunction();
    void resetFrequency();
    void importRatingRecord();
    void importRatingHeader();
    void readRatingRow();
    void storeRatingFunction();
    void resetRating();
    void importLeveeRecord();
    void importLeveeHeader();
    void readLeveeRow();
    void storeLevee();
    void resetLevee();
    void importStageDamageRecord();
    void importStageDamageHeader();
    void readStageDamageRow();
    void storeStageDamageFunction();
    // The warning of a structure, content, other or car row that leaves an ordinate without its
    // stage or damage; the function is stored all the same (only its total is computed with).
    void warnIncompleteComponentRows(const AggregateDamageFunction& function, const std::string& name);
    void resetStageDamage();
    // The values after the row code of an 8-character code match (a prefix match when asked): the
    // code's index in the codes, or -1 when no field holds one, told in the log when the line
    // holds any field. A NUL ends a field's text as it ends every field's.
    [[nodiscard]] int findRowCode(const std::vector<std::string_view>& codes, bool prefix, std::vector<double>& values);
    struct RecordKey;
    // A record that assigns the stored function of its name to its key: refused when the key
    // does not resolve (nothing written), else assigned by assign through the manager; told in
    // the log under the kind's failure line or as stored (counted), then the key.
    void assignStoredFunction(const AssignedFunctionManager* manager, int recordKind, std::string_view failure,
                              std::string_view what, const std::string& name, bool withReach, bool withCategory,
                              const std::function<int(const RecordKey& key)>& assign);
    // The assignment line after an assign-only record.
    void logAssignment(bool withReach, bool withCategory);
    void readCurrentNames(int kind, int planKeyword, int yearKeyword, int streamKeyword, int reachKeyword);
    // The current plan, year, stream (and reach, and category) made sure of for a record of the
    // kind read from the input line, their ids kept in the current key; each one added is told in
    // the log. Called only where the record is written: one refused before adds nothing.
    void ensureCurrentNames(int recordKind, bool withReach, int lineNumber, bool withCategory = false);
    // ensureCurrentNames, then unresolvedKeyCode.
    [[nodiscard]] int resolvedKeyCode(int recordKind, bool withReach, int lineNumber, bool withCategory = false);
    // 0 when the current key holds every id a record of it needs (the reach, the category when
    // asked for), else the code of the first it lacks: 74 plan, 75 year, 76 stream, 77 reach, 78
    // category. A record whose key does not resolve writes nothing: no function, lookup or mark.
    [[nodiscard]] int unresolvedKeyCode(bool withReach, bool withCategory) const;

    // ---- State of the run ----------------------------------------------------------------------
    std::string m_line;
    int m_lineNumber = 0;
    int m_currentKind = -1;
    Handler m_kindHandler = nullptr;
    bool m_lineIsKey = false;
    bool m_previousWasKey = false;
    int m_rejectedCount = 0;
    int m_warningCount = 0;
    int m_noteCount = 0;
    // The notes of values a block reset on objects the study held: the key record's line, its
    // keyword, the objects written over as the note names them, and the columns (or rows) reset.
    struct ResetNote {
        int line = 0;
        std::string keyword;
        std::string objects;
        std::vector<std::string> columns;
    };
    static constexpr std::size_t kResetNotesNamed = 3;
    std::vector<ResetNote> m_resetNotes;
    int m_addedCount = 0;
    // The first objects added, as the notice line names them: kind, name and input line.
    struct AddedObject {
        std::string what;
        std::string name;
        int line = 0;
    };
    static constexpr std::size_t kAddedObjectsNamed = 3;
    std::vector<AddedObject> m_addedNamed;
    std::string m_categoryLimitLine;
    // The structure modules structure lines added: the module's id, its name, the structure and the line.
    struct AddedModule {
        int id = -1;
        std::string name;
        std::string structure;
        int line = 0;
    };
    std::vector<AddedModule> m_modulesAdded;
    int m_failedCount = 0;
    int m_nameWriteCode = 0;
    // The files found damaged or not written not yet told in the log.
    DamagedFileNotesSince m_damagedNotes;
    int m_storedTotal = 0;
    bool m_lineRefused = false;                         // the current line held a refused number
    int m_cutKeyLine = 0;                               // the line of the section's key record when it was cut
    // The last key record: its line, its headings that are not empty, and the column (from 1) and
    // text of the last of them.
    int m_keyLine = 0;
    int m_keyHeadings = 0;
    int m_lastHeadingColumn = 0;
    std::string m_lastHeading;
    // The last key record's headings by column, trimmed (empty ones kept).
    std::vector<std::string> m_keyHeadingTexts;
    bool m_pastHeadingsRefused = false;                 // the current line was refused for a field past them
    bool m_otherSeparatorSection = false;               // the section's key record is in another separator
    // Per kind, why its pending object is refused; empty: a number of it cannot be stored.
    std::array<std::string, kRecordKindCount> m_kindRefusedWhy{};
    int m_nulLine = 0;                                  // the line whose fields below were cut at a NUL
    std::vector<int> m_nulColumns;
    std::array<bool, kRecordKindCount> m_kindRefused{}; // per kind: its pending object is refused
    int m_updateSwitch = 0;
    // The characters the run splits lines at.
    std::string m_splitCharacters;
    // What the current block reset: each column with the objects it was reset on and the first of
    // them, the objects, the kind and the key record's line.
    struct ResetColumn {
        std::string label;
        int objects = 0;
        std::string first;
        bool keptByOption = false;
    };
    std::vector<ResetColumn> m_resetColumns;
    std::vector<std::string> m_resetObjects;
    int m_resetKind = -1;
    int m_resetKeyLine = 0;
    std::array<int, kCounterCount> m_counts{};
    std::array<bool, kCounterCount> m_labelFlags{};
    std::array<Handler, kRecordKindCount> m_handlers{};

    PlanList* mp_plans = nullptr;
    YearList* mp_years = nullptr;
    StreamList* mp_streams = nullptr;
    DamageReachList* mp_reaches = nullptr;
    DamageCategoryList* mp_categories = nullptr;
    DamageFunctionList* mp_occupancyTypes = nullptr;
    StructureList* mp_structures = nullptr;
    StructureModuleAssignManager* mp_moduleManager = nullptr;
    StructureModuleData* mp_modules = nullptr;
    WspAssignManager* mp_wspManager = nullptr;
    FreqFuncAssignManager* mp_frequencyManager = nullptr;
    RatingCurveAssignManager* mp_ratingManager = nullptr;
    LeveeAssignManager* mp_leveeManager = nullptr;
    AggDamgFuncAssignManager* mp_stageDamageManager = nullptr;
    // Whether restoring the saved positions is owed at the finish.
    bool m_positionsSaved = false;
    // The ids of the plan, year, stream, reach and category the current function or profile
    // record names, as the creating lookups found or added them; -1 where they found none.
    struct RecordKey {
        int plan = -1, year = -1, stream = -1, reach = -1, category = -1;
    } m_currentKey;
    // The aggregated stage-damage functions the run's structures marked out of date; forgotten
    // when the run stores or assigns a stage-damage function, which may make one current again.
    MarkedFunctionKeys m_markedFunctions;

    OccupancyTypeTable m_occupancyTable;

    // ---- Occupancy-type accumulator ---------------------------------------------------------
    struct OccupancyComponent {
        int stageCount = 0;
        std::vector<double> stages;
        int valueCount = 0;
        std::array<std::vector<double>, 3> columns;
        int uncertaintyType = 0;
        // The input line of the last row read into each column, and of the stage row the
        // component took; 0 for none.
        std::array<int, 3> lines{};
        int stageLine = 0;
    };
    std::string m_occPendingName;
    bool m_occNewType = false;
    bool m_occDirect = false;
    int m_occCode = -1;          // index of the parameter code whose row handler runs
    int m_occComponent = -1;
    int m_occColumn = 0;
    int m_occType = -1;
    std::vector<double> m_occStageRow;
    int m_occStageCount = 0;
    int m_occStageLine = 0;
    std::array<OccupancyComponent, 4> m_occComponents;
    int m_occLine = 0;
    // The input line of the type's STRUCT row; 0 for none.
    int m_occStructLine = 0;
    // The damage category a line of the type names, taken when the type is stored, and its line.
    std::string m_occCategory;
    int m_occCategoryLine = 0;
    bool m_occDescriptionGiven = false;
    // The type of that name the study held when the block began it.
    DamageFunction m_occStored;
    bool m_occStoredRead = false;

    // ---- Profile-set accumulator ------------------------------------------------------------
    int m_profileTypeState = -100;
    std::vector<double> m_rawProbabilities;
    int m_probabilityFieldCount = 0;
    int m_sectionIndex = 0;
    int m_sectionCount = 0;
    int m_profileLine = 0;
    // The set's header was read and its cross-sections are owed.
    bool m_profileOwed = false;
    // The line of the last probability record of the run; the line of the one that came with the
    // current set and wrote the study's list (0 for none), and that list.
    int m_probabilityLine = 0;
    int m_setProbabilityLine = 0;
    std::string m_setProbabilities;
    // The profile of each column of the last WSP_Station key record (-1 for none).
    std::vector<int> m_stationColumnProfiles;

    // ---- Function accumulators --------------------------------------------------------------
    struct FrequencyRows {
        int ordinates = 0;
        // The input line of the row the curve is computed from ("PROB", "LP3" or "SYN"); 0 for none.
        int curveLine = 0;
        std::vector<double> probabilities, flows, stages;
        bool statisticsGiven = false, syntheticGiven = false, graphical = false, stageGraph = false;
        std::array<double, 3> statistics{-901.0, -901.0, -901.0};
        std::array<double, 3> synthetic{-901.0, -901.0, -901.0};
        int functionType = 0;
        int dataType = 1;
        std::vector<double> normal, logNormal, lows, highs;
        int normalCount = 0, logNormalCount = 0, triangularCount = 0;
        int transformRows = 0;
        std::vector<double> inflows, outflows, errors, transformHighs;
        int transformErrorType = 0;
        // A header was read that was not an assignment alone: a function is owed.
        bool owed = false;
        // The input line of the last row of each code read (by the code's index).
        std::map<int, int> lines;
    } m_freq;
    int m_freqLine = 0;

    struct RatingRows {
        int rows = 0;
        std::vector<double> stages, flows, errors, highs;
        int errorType = 0;
        bool baseGiven = false;
        double baseStage = -901.0, baseSd = -901.0, baseSdl = -901.0, baseLo = -901.0, baseHi = -901.0;
        // The input line of the last row of each code read (by the code's index).
        std::map<int, int> lines;
    } m_rating;
    int m_ratingLine = 0;

    struct LeveeRows {
        double top = -901.0;
        int intExtRows = 0, geoRows = 0, waveRows = 0, shapeRows = 0, waveIntExtRows = 0;
        std::vector<double> exterior, interior, geoStage, geoProbability, stillwater, waveHeight, waveFirst,
            waveSecond, shapeFactor, overtoppingFactor, overtoppingDepth, overtoppingInterior;
        int waveErrorType = 0;
        // The input line of the last row of each code read (by the code's index).
        std::map<int, int> lines;
    } m_levee;
    int m_leveeLine = 0;

    struct StageDamageRows {
        std::array<int, 5> rows{};
        std::array<std::vector<double>, 5> stages, damages, deviations;
        // The input line of the last row of each code read (by the code's index).
        std::map<int, int> lines;
    } m_stageDamage;
    int m_stageDamageLine = 0;
};
