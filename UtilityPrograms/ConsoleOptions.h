#pragma once
// The options of a console program run: its command line, the study paths made from it and the
// study it opens.
//
// Every console main makes one ConsoleOptions, prints its banner, hands the command line to the
// parser of its program and, when the parser took it, composes the study paths and opens the
// study:
//
//     ConsoleOptions options;
//     options.printBanner(ConsoleProgram::Eadrun);
//     if (options.parseEadArgs(argc, argv, "eadrun") != ConsoleOptions::kTaken) {
//         options.printStopLine(ConsoleProgram::Eadrun);
//         return ...;
//     }
//     if (int rc = options.composeStudyPaths()) ...
//     if (int rc = options.openStudy()) ...
//
// Arguments are taken as they stand: nothing in them is expanded or interpreted. Text arguments
// longer than their field are cut to it (plan name 32, year 4 characters); study and file names,
// which are paths, are refused when too long, never cut. A numeric argument must be a number
// from its first character to its last; anything else is refused with a message naming the
// argument, followed by the usage text. A file name with a folder in it ("./x.txt",
// "data/x.txt") lies in the working folder, as a study name does; a bare file name is left to
// the run, which places it in the study folder.
//
// Every return of a console main after the banner goes through exitStatus, the one exit-status
// rule of the console programs.

#include "StudyLock.h"
#include "TextUtil.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class Study;

enum class ConsoleProgram { Econload, Stagedmg, Eadrun, Eqadrun, Tabout, Wspget };

// The fixed texts of a console program: the word its usage lines show, its two banner lines
// and the line printed after its usage text; and how many of its arguments the usage marks as
// required (econload and tabout the study: econload without its flag imports; stagedmg, eadrun
// and wspget the study, the plan and the year; eqadrun the study and the plan).
struct ConsoleProgramTexts {
    std::string_view word;
    std::string_view bannerFirst;
    std::string_view bannerSecond;
    std::string_view stopLine;
    int requiredArguments;
};

const ConsoleProgramTexts& consoleProgramTexts(ConsoleProgram program);

class ConsoleOptions {
public:
    // Results of a parse, kept in status.
    static constexpr int kTaken = 0;   // the command line was taken
    static constexpr int kUsage = 1;   // the usage text was printed (no argument, or "?")
    static constexpr int kRefused = 2; // a wrong argument: its message and the usage printed

    // Field widths, terminator included: a text keeps at most width - 1 characters.
    static constexpr int kStudyNameWidth = 512;
    static constexpr int kPlanNameWidth = 33;
    static constexpr int kYearWidth = 5;
    static constexpr int kPathWidth = 512;

    // Prints to standard output.
    ConsoleOptions();
    // Prints to the given stream, which must outlive the options.
    explicit ConsoleOptions(std::ostream& out);
    // Closes nothing: the program's driver closes the study. Frees the study made by openStudy
    // and empties the program's study slot when it still holds it; then releases the study's
    // lock and gives the numerics their folder back.
    ~ConsoleOptions();

    ConsoleOptions(const ConsoleOptions&) = delete;
    ConsoleOptions& operator=(const ConsoleOptions&) = delete;

    // The program's two banner lines, and the line that ends a run after its usage text. The
    // banner also names the program whose exit-status rule exitStatus applies.
    void printBanner(ConsoleProgram program);
    void printStopLine(ConsoleProgram program);

    // The exit status of the run, one rule for every console program, given the status of the
    // run's own work (0 when it did its work):
    //   - the usage text asked for with "?" (econload: "?" with at most one more argument): 0;
    //   - no argument at all (the usage text printed): 27;
    //   - a refused argument (its message and the usage printed): its code, 27 or 30;
    //   - fewer arguments than the program's usage marks as required: the run went on as far as
    //     the arguments given let it, and its lines are followed by the usage text and the stop
    //     line; the run's failure code, or 27 when the run itself did not fail;
    //   - otherwise the run's status.
    // A study file found damaged, or not written, is named in a line of its own; once the study
    // opened, such a file makes the status 13. A status outside 0 to 255 becomes 1, so that no failure wraps
    // to success.
    int exitStatus(int runStatus);

    // The parsers, one per program. Each takes the argument count and vector of main and the
    // word its usage lines show, and returns kTaken, kUsage or kRefused (also kept in status).
    //
    // econload studyName ExportFlag textData diagOutputFileName
    int parseImportExportArgs(int argc, const char* const* argv, std::string_view word);
    // stagedmg studyName planName year compWithRisk useSidReaches (defaults 1 and 0, into the
    // caller's variables)
    int parseStageDamageArgs(int argc, const char* const* argv, std::string_view word,
                             int& compWithRiskOut, int& useSidReaches);
    // eadrun studyName planName year compWithRisk Event Residual; compWithRisk must be 0 or 1,
    // Event and Residual values the computation takes and its results keep as given
    // (eadRunValueRefusal: Event 0.0001 to 0.999 with at most 5 decimals, Residual 0 to
    // 999999.999 with at most 3).
    int parseEadArgs(int argc, const char* const* argv, std::string_view word);
    // eqadrun studyName planName
    int parseStudyPlanArgs(int argc, const char* const* argv, std::string_view word);
    // tabout and wspget: studyName planName year
    int parseStudyPlanYearArgs(int argc, const char* const* argv, std::string_view word);

    // wspget's optional arguments 4 to 6: EquivRecLen, OrdRating (whole numbers) and
    // ErrOrdRating; those not given keep their values. kTaken or kRefused (with its message and
    // the usage text of the parse before; the values are then unchanged): an EquivRecLen below 2
    // or an ErrOrdRating that is negative or not finite is refused. The usage text does not name
    // them.
    int parseProfileFunctionArgs(int argc, const char* const* argv);

    // fullPath, folder and studyFile from studyName. A name beginning with '/' is a full path
    // and its folder ends with '/'; any other name lies in the working folder, and its folder is
    // the full path itself. Trailing '/' of the name are dropped first, so "Creek/" names the
    // study Creek. Returns 0; 35 for a name of '/' only or one ending in "." or ".." (no folder
    // of its own); 13 when the working folder cannot be read or a path would exceed 511
    // characters (the three paths are then empty).
    int composeStudyPaths();

    // Makes the program's one Study, puts it in the study slot (getStudy) and opens it at
    // folder and studyFile; returns the opening's code. Every question the opening asks goes
    // to the installed host. 35 when the paths are not composed, 27 when a study was already
    // made by this object.
    //
    // For the run the program holds the study's lock (studyUse: exclusive to write, shared to
    // read), from before it reads anything of it: a study another program holds, or is making,
    // is refused with StudyLock::kInUseMessage and 11. A study that is not there is made only
    // when createMissingStudy is set; otherwise the line "no study NAME" and 12, nothing made.
    // A study with a table that did not open is refused (15) with a line naming each file; a
    // study that must be converted first is refused with the line that says so, one without a
    // "Without" plan (50) with "The study has no "Without" plan.". The numerics write their files
    // in the study folder for the run (the study lock keeps them to this program).
    int openStudy();
    // Whether the last openStudy found no study and said "no study NAME".
    bool studyMissing() const { return m_studyMissing; }

    // How openStudy takes the study; the driver sets them before it opens the study.
    bool createMissingStudy = false;
    StudyLock::Use studyUse = StudyLock::Use::Write;

    // Fields as the console programs read them.
    int status = kTaken;
    std::unique_ptr<Study> study;
    std::string studyName;
    std::string planName;
    std::string year;
    std::string fullPath;
    std::string folder;
    std::string studyFile;
    int compWithRisk = 1;
    double Event = 0.01;
    double Residual = 5.0;
    int ExportFlag = 1;
    std::string importFile;
    std::string exportFile;
    std::string diagOutputFileName = "ZEB_impExpEcon_diagnostics.out";
    // wspget
    int EquivRecLen = 50;
    int OrdRating = 7;
    double ErrOrdRating = 0.5;

    // The status code of the last refused argument (27 a wrong value, 30 a name too long).
    int refusalCode = 0;

    // econload imports for every flag above 0 and exports for 0.
    bool isImport() const { return ExportFlag > 0; }

private:
    class Args;

    void printLine(std::string_view text);
    void printUsageLines();
    int usage(bool asked);
    // Keeps the number of arguments given, for the exit-status rule.
    void noteArguments(const Args& args);
    bool lacksRequiredArguments() const;
    int refuse(int code, const std::string& message);

    // The usage lines "Enter: <word><arguments>" and "Example: <word><example>" of the running parser.
    void setUsage(std::string_view word, std::string_view arguments, std::string_view example);
    // No argument, or "?" alone.
    static bool asksForUsage(const Args& args);
    // "?" as the first argument.
    static bool asksWithQuestionMark(const Args& args);
    // Clears and takes the study name (argument 1), the plan (2) and, withYear, the year (3).
    bool takeStudyPlanYear(const Args& args, bool withYear);
    bool takeStudyName(const Args& args, int position);
    bool takeInt(const Args& args, int position, std::string_view name, int& value);
    bool takeDouble(const Args& args, int position, std::string_view name, double& value);
    bool takeFileName(const Args& args, int position, std::string_view name, std::string& value);

    std::ostream* m_out;
    TextUtilRef m_textUtil;
    std::string m_usage[3]; // the usage lines of the running parser
    // The damaged-file lines not yet printed.
    void printDamagedFiles();

    StudyLock m_lock;
    std::size_t m_damageTold = 0;
    bool m_studyOpened = false;
    bool m_studyMissing = false;
    bool m_numericsFolderSet = false;
    std::filesystem::path m_previousNumericsFolder;
    int m_program = -1;      // the ConsoleProgram of the banner; -1 before it
    int m_givenArguments = 0;
    bool m_usageAsked = false;
    bool m_usageRepeated = false;
};
