#pragma once
// The keyword text export: writes the tables of the open study that the computation options
// choose into one keyword text file and keeps a log of the run.
//
// Use: with a study open (getStudy), construct, optionally setOutputFile and setLogFile, run,
// destroy. The sections come from the options "EXPORT PLANS" ... "EXPORT STAGE-DAMAGE" of the
// computation options, the field separator from their separator text (a tab when the text
// holds one, else its first character; an empty text writes fixed-width columns).
//
// What does not read back as written is told in the log: a text holding the separator
// character (it splits into two fields), a text holding a line end (written with "|"), the
// function sections that fixed-width mode leaves out, and each record left out because it does
// not read or, for a levee or stage-damage function, does not validate or is out of date (one
// line per assignment: its plan, year, stream, reach, category, name and why), and each structure
// of a structure module the study no longer holds, left out, or of a damage category or occupancy
// type it no longer holds, written with that name empty. What the file keeps nothing of is told in
// the log and in the lines the callers print: the study's values no record kind carries
// (studyValuesLine), and how the study was computed, with the commands that compute a study that
// reads the file the same way (computationsLine).

#include "AsciiImportExport.h"
#include "AssignedFunctionManager.h"
#include "ProfileBuildNote.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

class EconGlobalParameters;
class ImportExportOptions;

// The sections an export writes.
struct ExportSections {
    bool plans = false, years = false, streams = false, reaches = false, categories = false, occupancyTypes = false,
         modules = false, structures = false, profileSets = false, frequencyFunctions = false,
         ratingFunctions = false, levees = false, stageDamage = false;

    bool any() const;
    // The choices stored in the study's computation options.
    static ExportSections stored(const EconGlobalParameters& options);
    // The export switches of the options file: "ExportAsciiPlans" ... "ExportAsciiLevee" choose
    // their sections; the stage-damage functions, which have no switch of their own, go with
    // "ExportAsciiAll".
    static ExportSections fromOptionsFile(const ImportExportOptions& options);
};

class AsciiExport : public AsciiImportExport {
public:
    AsciiExport() = default;
    ~AsciiExport() = default;

    // Writes the chosen sections: 0 when done; 1 when the export file cannot be opened, 2 when
    // the log cannot be opened (nothing written in either case); 13 when the export file or the
    // log could not be written in full (getFilesNotWritten); 44 when no study is open.
    [[nodiscard]] int run();
    // After a run that answered 13: the files it could not write in full with the system's
    // reasons ("the file PATH (File too large)"); empty otherwise.
    const std::string& getFilesNotWritten() const { return m_filesNotWritten; }
    // The sections to write in place of the choices stored in the computation options, and the
    // line the log gets to say where they came from.
    void chooseSections(const ExportSections& sections, std::string note);
    // The opening step: 0, 1 or 2 as run; the separator and fixed-width flag read again and the
    // log header written.
    [[nodiscard]] int openFiles();

    // Section writers: the number of records written (module assignments and profile sets: 0).
    int writePlans();
    int writeYears();
    int writeStreams();
    int writeReaches();
    int writeCategories();
    int writeOccupancyTypes();
    int writeModules();
    int writeModuleAssignments();
    int writeStructures();
    int writeProfileSets();
    // The function sections of the assignment managers: the number of functions read. In
    // fixed-width mode nothing is written; the log says so.
    int writeFrequencyFunctions();
    int writeRatingFunctions();
    int writeLevees();
    int writeStageDamageFunctions();

    // Texts that did not read back as written in the last run (separator inside, line ends).
    int getTextWarningCount() const { return m_textWarnings; }
    // Of those, the texts that hold the separator (a name or description of any section's
    // objects, functions included), each told in the log.
    int getSeparatorTextCount() const { return m_separatorTexts; }
    // Records that could not be read in the last run (each told in the log and left out).
    int getUnreadableCount() const { return m_unreadable; }
    // Records the last run left out, each told in the log: those that could not be read, the
    // assignments of functions of every kind that could not be read, those of levees and
    // stage-damage functions that do not validate or (computed) are out of date, and those of
    // frequency and stage-discharge functions wspget built that are out of date.
    int getLeftOutCount() const { return m_unreadable + m_leftOut; }
    // Assignments of levees the last run wrote as they stand although their top is unset (a
    // damaged file), each told in the log.
    int getUnsetTopCount() const { return m_unsetTops; }
    // Assignments of stage-damage functions the engine did not compute that the last run wrote
    // although they are marked out of date (the user's own data), each told in the log.
    int getWrittenOutOfDateCount() const { return m_writtenOutOfDate; }
    // The line that counts them, the levees written with an unset top, the stage-damage functions
    // written out of date, the texts that hold the separator and the structures of a module,
    // category or occupancy type the study no longer holds, and names the log; empty when the
    // run had none of them.
    std::string leftOutLine() const;
    // After a run that opened its files: the line naming the study's values the keyword file has
    // no record for (the price index and price years, the discount rate, the period of
    // analysis, the study's name, monetary units and system of units), with their values and
    // where a study sets them; the run writes it in the log too. Empty before such a run.
    const std::string& studyValuesLine() const { return m_studyValuesLine; }
    // After a run that opened its files: the line naming what the keyword file keeps nothing of,
    // the stagedmg switches, the eadrun options and which functions wspget built, and the commands
    // that compute a study that reads the file as this one was computed: the frequency and
    // stage-discharge functions wspget built that the run wrote (read back they are the user's own,
    // which no profile set marks), the nameCodes.txt their wspget runs read and those runs, one a
    // plan and year with the values the functions were built with; then, for each plan and year in
    // the order tabout names its runs (the Without plan's years first), stagedmg with the switches
    // EconPy.dbf holds for it, where it holds some, and eadrun with the options its stored results
    // were computed with, where it has some; last eqadrun of each plan that holds equivalent annual
    // damage. The study is named STUDY, for the user to type. The run writes it in the log too.
    // Empty when there is none of them to name.
    const std::string& computationsLine() const { return m_computationsLine; }
    // The same for the window program's export, whose user quits it before the console runs.
    const std::string& computationsWindowLine() const { return m_computationsWindowLine; }

    static constexpr int kNoStudyOpen = 44;

private:
    class Line;
    // The text as a field: line ends become "|"; a separator inside (delimited mode) or a line
    // end is told in the log with the object it belongs to.
    std::string fieldText(std::string_view text, std::string_view what, std::string_view objectName,
                          std::string_view field);
    void logLine(std::string_view text);
    void logFixedWidthOmission(std::string_view section, int count);
    void logUnreadable(const char* what, int position, int code);
    // Tells the log of each assignment of a function the section leaves out (none in fixed-width
    // mode, which writes no function section).
    AssignedFunctionManager::LeftOutReport leftOutReport(const char* what, bool withCategory);
    // "the levee "Lower levee" of plan Levee, year 2025, stream Bear Creek, reach Lower", the
    // category after the reach when asked for.
    static std::string assignmentText(const char* what, std::string_view name, const LookupKey& key,
                                      bool withCategory);
    // The names and descriptions of the functions of the kind a section wrote (assigned, and not
    // left out) that hold the separator: told and counted as the other sections' texts are (the
    // function writers write them as the functions hold them). In the same walk, for the kinds
    // wspget builds, the functions it built are kept with their notes (none in fixed-width mode,
    // which writes no function section).
    enum class BuiltKind { None, Frequency, Rating };
    void tellFunctionTexts(AssignedFunctionManager& manager, const char* what, BuiltKind built = BuiltKind::None);
    // computationsLine and computationsWindowLine, read from the open study and the functions kept
    // (the study read once for both).
    void composeComputationsLines();
    void startProgress(int total, const char* label);
    void reportProgress(int index);
    void finishProgress(int lastIndex);

    int m_textWarnings = 0;
    int m_separatorTexts = 0;
    // The functions the section being written left out, by name.
    std::set<std::string> m_sectionLeftOut;
    int m_unreadable = 0;
    int m_leftOut = 0;
    int m_unsetTops = 0;
    int m_writtenOutOfDate = 0;
    // Structures of a module the study no longer holds (left out), and of a damage category or
    // occupancy type it no longer holds (written with that name empty), each told in the log.
    int m_structuresOfGoneModules = 0;
    int m_structuresOfGoneNames = 0;
    bool m_sectionsChosen = false;
    std::string m_filesNotWritten;
    ExportSections m_sections;
    std::string m_sectionsNote;
    std::string m_studyValuesLine;
    // A frequency (else stage-discharge) function wspget built that the run wrote: its name and
    // the note of the profile set and values it was built from.
    struct BuiltFunction {
        bool frequency = true;
        std::string name;
        ProfileBuildNote note;
    };
    std::vector<BuiltFunction> m_builtWritten;
    std::string m_computationsLine;
    std::string m_computationsWindowLine;
};
