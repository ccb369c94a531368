#include "ConsoleOptions.h"

#include "DamagedFiles.h"
#include "EadRunValues.h"
#include "FileOps.h"
#include "NumericsFrame.h"
#include "StatusCodes.h"
#include "Study.h"
#include "UnwrittenFiles.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr ConsoleProgramTexts kProgramTexts[] = {
    {"econload", "econload for ZEB version 1.4.3", "version 07Dec2020", "\nProgram stop", 1},
    {"stagedmg", "stagedmg for ZEB version 1.4.3", "version 07Dec2020", "program stop.", 3},
    {"eadrun", "eadrun for ZEB version 1.4.3", "Version 07Dec2020", "program stop.", 3},
    {"eqadrun", "eqadrun for ZEB version 1.4.3", "version 07Dec2020", "program stop.", 2},
    {"tabout", "tabout for ZEB version 1.4.3", "version 07Dec2020", "program stop.", 1},
    {"wspget", "wspget for ZEB version 1.4.3", "version 07Dec2020 ", "program stop.", 3},
};

constexpr std::string_view kDiagnosticsDefault = "ZEB_impExpEcon_diagnostics.out";

// The text without leading and trailing blanks and tabs.
std::string_view stripBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole number from the first character to the last (blanks around it allowed).
bool toInt(std::string_view text, int& value)
{
    text = stripBlanks(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

// A finite number from the first character to the last (blanks around it allowed).
bool toDouble(std::string_view text, double& value)
{
    text = stripBlanks(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// The copy rule of the fixed-width text fields: at most width - 1 characters.
std::string cutToField(std::string_view text, int width)
{
    return std::string(text.substr(0, static_cast<std::size_t>(width - 1)));
}

std::string argumentLabel(int position, std::string_view name)
{
    return "Argument " + std::to_string(position) + " (" + std::string(name) + ")";
}

// A file name with a folder in it lies in the working folder; a bare name, or a full path, is
// kept as given. Empty when the working folder cannot be read.
std::string pathFromWorkingFolder(const std::string& name)
{
    const fs::path given(name);
    if (name.find('/') == std::string::npos || given.is_absolute()) return name;
    std::error_code ec;
    const fs::path working = fs::current_path(ec);
    if (ec || working.empty()) return {};
    return (working / given).lexically_normal().string();
}

} // namespace

const ConsoleProgramTexts& consoleProgramTexts(ConsoleProgram program)
{
    return kProgramTexts[static_cast<int>(program)];
}

// The arguments after the program name, counted from 1; a missing or null one is not given.
class ConsoleOptions::Args {
public:
    Args(int argc, const char* const* argv) : m_argv(argv)
    {
        m_count = (argv == nullptr || argc < 1) ? 0 : argc - 1;
        // A vector that ends early (a null entry) ends the arguments there.
        for (int i = 1; i <= m_count; ++i) {
            if (argv[i] == nullptr) {
                m_count = i - 1;
                break;
            }
        }
    }
    int count() const { return m_count; }
    bool given(int position) const { return position >= 1 && position <= m_count; }
    std::string_view at(int position) const { return m_argv[position]; }

private:
    const char* const* m_argv;
    int m_count;
};

ConsoleOptions::ConsoleOptions() : ConsoleOptions(std::cout) {}

ConsoleOptions::ConsoleOptions(std::ostream& out) : m_out(&out) {}

ConsoleOptions::~ConsoleOptions()
{
    if (study && getStudy() == study.get()) setStudy(nullptr);
    // The study goes (closing what is still open) before its lock is let go.
    study.reset();
    m_lock.release();
    if (m_numericsFolderSet) eadlib::setNumericsFolder(m_previousNumericsFolder);
}

void ConsoleOptions::printLine(std::string_view text)
{
    *m_out << text << '\n';
    m_out->flush();
}

void ConsoleOptions::printBanner(ConsoleProgram program)
{
    const ConsoleProgramTexts& texts = consoleProgramTexts(program);
    m_program = static_cast<int>(program);
    printLine(texts.bannerFirst);
    printLine(texts.bannerSecond);
}

void ConsoleOptions::printStopLine(ConsoleProgram program)
{
    printLine(consoleProgramTexts(program).stopLine);
}

void ConsoleOptions::printUsageLines()
{
    for (const std::string& line : m_usage)
        if (!line.empty()) printLine(line);
}

int ConsoleOptions::usage(bool asked)
{
    printUsageLines();
    m_usageAsked = asked;
    return status = kUsage;
}

int ConsoleOptions::refuse(int code, const std::string& message)
{
    printLine(message);
    printUsageLines();
    refusalCode = failWith(code);
    return status = kRefused;
}

void ConsoleOptions::noteArguments(const Args& args)
{
    m_givenArguments = args.count();
    m_usageAsked = false;
    m_usageRepeated = false;
}

bool ConsoleOptions::lacksRequiredArguments() const
{
    if (m_program < 0) return false;
    return m_givenArguments < consoleProgramTexts(static_cast<ConsoleProgram>(m_program)).requiredArguments;
}

int ConsoleOptions::exitStatus(int runStatus)
{
    int rc = runStatus;
    // A run that met a damaged file of its study, or could not write one (a table, a log, a
    // trace, a report, a numerics file, an export), names it and is no success: once the study
    // opened, that is the run's failure whatever else failed after it (a report that could not
    // read a damaged result says only that it could not).
    if (study) {
        for (const zebos::UnwrittenFile& file : zebos::unwrittenFiles())
            noteFileNotWritten(file.path.string(), file.error);
        printDamagedFiles();
        if (m_studyOpened && !damagedFileMessages().empty()) rc = failWith(kStatusFileError);
    }
    if (status == kUsage) {
        rc = m_usageAsked ? 0 : kStatusInvalidArgument;
    } else if (status == kRefused) {
        rc = refusalCode != 0 ? refusalCode : kStatusInvalidArgument;
    } else if (lacksRequiredArguments()) {
        // The run's own lines say what went wrong; the usage tells what was missing.
        if (!m_usageRepeated) {
            printUsageLines();
            printStopLine(static_cast<ConsoleProgram>(m_program));
            m_usageRepeated = true;
        }
        if (rc == 0) rc = kStatusInvalidArgument;
    }
    return rc >= 0 && rc <= 255 ? rc : 1;
}

bool ConsoleOptions::takeStudyName(const Args& args, int position)
{
    const std::string_view text = args.at(position);
    if (text.empty()) {
        refuse(kStatusInvalidArgument, argumentLabel(position, "studyName") + " is empty: a study name is needed.");
        return false;
    }
    if (text.size() > static_cast<std::size_t>(kStudyNameWidth - 1)) {
        refuse(kStatusTextTooLong, argumentLabel(position, "studyName") + " is longer than " +
                                       std::to_string(kStudyNameWidth - 1) + " characters.");
        return false;
    }
    studyName.assign(text);
    return true;
}

bool ConsoleOptions::takeInt(const Args& args, int position, std::string_view name, int& value)
{
    if (toInt(args.at(position), value)) return true;
    refuse(kStatusInvalidArgument,
           argumentLabel(position, name) + " is not a whole number: \"" + std::string(args.at(position)) + "\"");
    return false;
}

bool ConsoleOptions::takeDouble(const Args& args, int position, std::string_view name, double& value)
{
    if (toDouble(args.at(position), value)) return true;
    refuse(kStatusInvalidArgument,
           argumentLabel(position, name) + " is not a number: \"" + std::string(args.at(position)) + "\"");
    return false;
}

bool ConsoleOptions::takeFileName(const Args& args, int position, std::string_view name, std::string& value)
{
    const std::string_view text = args.at(position);
    if (text.size() > static_cast<std::size_t>(kPathWidth - 1)) {
        refuse(kStatusTextTooLong,
               argumentLabel(position, name) + " is longer than " + std::to_string(kPathWidth - 1) + " characters.");
        return false;
    }
    const std::string path = pathFromWorkingFolder(std::string(text));
    if (path.empty()) {
        refuse(kStatusFileError, argumentLabel(position, name) + " names a folder, but the working folder cannot be read.");
        return false;
    }
    value = path;
    return true;
}

void ConsoleOptions::setUsage(std::string_view word, std::string_view arguments, std::string_view example)
{
    const std::string w(word);
    m_usage[0] = "\nEnter: " + w + std::string(arguments);
    m_usage[1] = "\tExample: " + w + std::string(example);
    m_usage[2].clear();
}

bool ConsoleOptions::asksForUsage(const Args& args) { return args.count() < 1 || (args.count() == 1 && args.at(1) == "?"); }

bool ConsoleOptions::asksWithQuestionMark(const Args& args) { return args.count() >= 1 && args.at(1) == "?"; }

bool ConsoleOptions::takeStudyPlanYear(const Args& args, bool withYear)
{
    studyName.clear();
    planName.clear();
    if (withYear) year.clear();
    if (!takeStudyName(args, 1)) return false;
    if (args.given(2)) planName = cutToField(args.at(2), kPlanNameWidth);
    if (withYear && args.given(3)) year = cutToField(args.at(3), kYearWidth);
    return true;
}

int ConsoleOptions::parseImportExportArgs(int argc, const char* const* argv, std::string_view word)
{
    ExportFlag = 1;
    diagOutputFileName = kDiagnosticsDefault;
    const std::string w(word);
    m_usage[0] = "\nEnter: " + w + " studyName ExportFlag textData diagOutputFileName";
    m_usage[1] = "\nExample: " + w + " \"BearWs5s\" 1 \"OccType.txt\" ZEB_econload.out";
    m_usage[2] = "\n\tExport flag:  enter 1 to import, 0 (zero) to export";

    const Args args(argc, argv);
    noteArguments(args);
    // "?" with fewer than three arguments asks for the usage; with more it is a study name.
    if (args.count() < 1 || (args.at(1) == "?" && args.count() < 3))
        return usage(asksWithQuestionMark(args));

    if (!takeStudyName(args, 1)) return status;
    if (args.given(2)) {
        int flag = 0;
        if (!takeInt(args, 2, "ExportFlag", flag)) return status;
        // The driver imports for every flag but 0 while the text file would be filed as an
        // export file for every flag up to 0: a negative flag cannot mean one thing.
        if (flag < 0)
            return refuse(kStatusInvalidArgument, argumentLabel(2, "ExportFlag") +
                                                      " must be 1 to import or 0 (zero) to export: \"" +
                                                      std::string(args.at(2)) + "\"");
        ExportFlag = flag;
    }
    if (args.given(3) && !takeFileName(args, 3, "textData", isImport() ? importFile : exportFile))
        return status;
    if (args.given(4) && !takeFileName(args, 4, "diagOutputFileName", diagOutputFileName)) return status;
    return status = kTaken;
}

int ConsoleOptions::parseStageDamageArgs(int argc, const char* const* argv, std::string_view word,
                                         int& compWithRiskOut, int& useSidReaches)
{
    setUsage(word, " studyName planName year compWithRisk useSidReaches", " \"BearWs5s\"  \"Without\" 1 0");
    const Args args(argc, argv);
    noteArguments(args);
    if (asksForUsage(args)) return usage(asksWithQuestionMark(args));

    compWithRiskOut = 1;
    useSidReaches = 0;
    if (!takeStudyPlanYear(args, true)) return status;
    int risk = compWithRiskOut;
    int sid = useSidReaches;
    if (args.given(4) && !takeInt(args, 4, "compWithRisk", risk)) return status;
    if (args.given(5) && !takeInt(args, 5, "useSidReaches", sid)) return status;
    compWithRiskOut = risk;
    useSidReaches = sid;
    return status = kTaken;
}

int ConsoleOptions::parseEadArgs(int argc, const char* const* argv, std::string_view word)
{
    setUsage(word, " studyName planName year compWithRisk Event Residual",
             " \"BearWs5s\"  \"Without\" 1999 1 0.01 5");
    const Args args(argc, argv);
    noteArguments(args);
    if (asksForUsage(args)) return usage(asksWithQuestionMark(args));

    compWithRisk = 1;
    if (!takeStudyPlanYear(args, true)) return status;
    const auto quoted = [&args](int position) { return ": \"" + std::string(args.at(position)) + "\""; };
    if (args.given(4)) {
        if (!takeInt(args, 4, "compWithRisk", compWithRisk)) return status;
        if (compWithRisk != 0 && compWithRisk != 1)
            return refuse(kStatusInvalidArgument, argumentLabel(4, "compWithRisk") +
                                                      " must be 1 (with uncertainty) or 0 (without)" + quoted(4));
    }
    // A value the computation does not cover, or that its results would not keep as given.
    if (args.given(5)) {
        if (!takeDouble(args, 5, "Event", Event)) return status;
        if (const std::string refusal = eadRunValueRefusal(EadRunValue::Event, Event); !refusal.empty())
            return refuse(kStatusInvalidArgument, argumentLabel(5, "Event") + " " + refusal + quoted(5));
    }
    if (args.given(6)) {
        if (!takeDouble(args, 6, "Residual", Residual)) return status;
        if (const std::string refusal = eadRunValueRefusal(EadRunValue::Residual, Residual); !refusal.empty())
            return refuse(kStatusInvalidArgument, argumentLabel(6, "Residual") + " " + refusal + quoted(6));
    }
    return status = kTaken;
}

int ConsoleOptions::parseStudyPlanArgs(int argc, const char* const* argv, std::string_view word)
{
    setUsage(word, " studyName planName", " \"BearWs5s\"  \"Without\"");
    const Args args(argc, argv);
    noteArguments(args);
    if (asksForUsage(args)) return usage(asksWithQuestionMark(args));

    if (!takeStudyPlanYear(args, false)) return status;
    return status = kTaken;
}

int ConsoleOptions::parseStudyPlanYearArgs(int argc, const char* const* argv, std::string_view word)
{
    setUsage(word, " studyName planName year", " \"BearWs5s\"  \"Without\" 1999");
    const Args args(argc, argv);
    noteArguments(args);
    if (asksForUsage(args)) return usage(asksWithQuestionMark(args));

    if (!takeStudyPlanYear(args, true)) return status;
    return status = kTaken;
}

int ConsoleOptions::parseProfileFunctionArgs(int argc, const char* const* argv)
{
    const Args args(argc, argv);
    int recordLength = EquivRecLen;
    int ordinate = OrdRating;
    double error = ErrOrdRating;
    // A refusal prints its message and the usage text of the parse before (the program's).
    const bool taken = (!args.given(4) || takeInt(args, 4, "EquivRecLen", recordLength)) &&
                       (!args.given(5) || takeInt(args, 5, "OrdRating", ordinate)) &&
                       (!args.given(6) || takeDouble(args, 6, "ErrOrdRating", error));
    if (!taken) return status;
    // A record of fewer than two years has no confidence limits, and an error is a standard
    // deviation: the numerics would compute with either as if it were one.
    if (recordLength < 2)
        return refuse(kStatusInvalidArgument, argumentLabel(4, "EquivRecLen") + " must be 2 years or more: \"" +
                                                  (args.given(4) ? std::string(args.at(4)) : std::to_string(recordLength)) +
                                                  "\"");
    if (error < 0.0)
        return refuse(kStatusInvalidArgument, argumentLabel(6, "ErrOrdRating") + " must not be negative: \"" +
                                                  (args.given(6) ? std::string(args.at(6)) : std::to_string(error)) +
                                                  "\"");
    EquivRecLen = recordLength;
    OrdRating = ordinate;
    ErrOrdRating = error;
    return status = kTaken;
}

int ConsoleOptions::composeStudyPaths()
{
    fullPath.clear();
    folder.clear();
    studyFile.clear();

    // "Creek/" (as a shell completes a folder name) names the study Creek, not a study file
    // ".sty" inside the folder.
    std::string name = studyName;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (name.empty() || name == "/") return failWith(kStatusBadPath);
    // "." and ".." name the working folder or its parent, not a study folder of their own: a
    // study made there would write its tables over what that folder holds (and a study file
    // "..sty" beside it), as the study creation program refuses too.
    const std::string last = fs::path(name).filename().string();
    if (last == "." || last == "..") return failWith(kStatusBadPath);

    std::string full;
    std::string studyFolder;
    if (name.front() == '/') {
        full = name;
        studyFolder = full + '/';
    } else {
        std::error_code ec;
        const fs::path working = fs::current_path(ec);
        if (ec || working.empty()) return failWith(kStatusFileError);
        full = (working / name).string();
        studyFolder = full;
    }
    std::string sty = full + ".sty";

    constexpr std::size_t kMaxPath = kPathWidth - 1;
    if (full.size() > kMaxPath || studyFolder.size() > kMaxPath || sty.size() > kMaxPath)
        return failWith(kStatusFileError);

    fullPath = std::move(full);
    folder = std::move(studyFolder);
    studyFile = std::move(sty);
    return kStatusOk;
}

int ConsoleOptions::openStudy()
{
    if (study) return failWith(kStatusInvalidArgument);
    if (folder.empty() || studyFile.empty()) return failWith(kStatusBadPath);
    clearDamagedFiles();
    zebos::clearUnwrittenFiles();
    m_damageTold = 0;
    m_studyMissing = false;
    const auto noStudy = [this]() {
        printLine("no study " + studyName);
        m_studyMissing = true;
        return failWith(kStatusFileNotCreated);
    };
    std::error_code error;
    const bool styThere = fs::exists(zebos::existingNoCase(studyFile), error);
    if (!styThere && !createMissingStudy) return noStudy();

    // The lock first, so that nothing of a study another program holds is read.
    auto lockStudy = [this]() {
        const int rc = m_lock.acquire(studyFile, studyUse);
        if (rc == kStatusFileLocked) printLine(StudyLock::kInUseMessage);
        return rc;
    };
    if (styThere)
        if (const int rc = lockStudy()) return rc;

    if (!m_numericsFolderSet) {
        m_previousNumericsFolder = eadlib::numericsFolder();
        m_numericsFolderSet = true;
    }
    eadlib::setNumericsFolder(folder);

    study = std::make_unique<Study>();
    setStudy(study.get());
    study->setCreateWhenMissing(createMissingStudy);
    // A study made by this opening (the creation program holds it while it makes it, in place of
    // this program), or by another program since the look above, is locked before the opening
    // reads it.
    study->setHold({[this, lockStudy]() { return m_lock.isHeld() ? 0 : lockStudy(); },
                    [this]() { m_lock.release(); }});
    int rc = study->openAt(folder, studyFile);
    if (rc == kStatusFileNotCreated && !createMissingStudy && !study->getStudyExists()) return noStudy();
    if (!study->getOpenRefusal().empty()) printLine(study->getOpenRefusal());
    if (rc == 0 && !study->getTablesNotOpened().empty()) rc = failWith(kStatusFileNotOpened);
    printDamagedFiles();
    m_studyOpened = rc == 0;
    return rc;
}

void ConsoleOptions::printDamagedFiles()
{
    const std::vector<std::string>& damaged = damagedFileMessages();
    for (; m_damageTold < damaged.size(); ++m_damageTold) printLine(damaged[m_damageTold]);
}
