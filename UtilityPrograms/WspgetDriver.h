#pragma once
// wspget: for one plan and analysis year, an exceedance-probability function and (for discharge
// profiles) a stage-discharge function for every damage reach of the study, built from the water
// surface profiles assigned to the plan, year and the reach's stream, and stored with their
// assignments. Each function is named from the short codes of its plan, year and reach that the
// user gives in "nameCodes.txt" (WspNameCodes).

#include "NextSteps.h"
#include "WspNameCodes.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class LookupKey;
class ZbObjectData;

class ProfileFunctionBuilder {
public:
    static constexpr const char* kNameCodeFileName = WspNameCodes::kFileName;
    static constexpr int kMaxNameLength = WspNameCodes::kMaxNameLength;
    using Kind = WspNameCodes::Kind;
    static constexpr Kind kPlan = WspNameCodes::kPlan;
    static constexpr Kind kYear = WspNameCodes::kYear;
    static constexpr Kind kReach = WspNameCodes::kReach;
    static constexpr int kKindCount = WspNameCodes::kKindCount;
    using CodeEntry = WspNameCodes::CodeEntry;

    // Writes its lines to the stream (standard output in the program).
    explicit ProfileFunctionBuilder(std::ostream& out);

    // The study as the command line names it, for the commands its lines name.
    void setStudyName(std::string name) { m_studyName = std::move(name); }
    void setEquivalentRecordLength(int years) { m_equivRecLen = years; }
    void setRatingOrdinate(int row) { m_ordRating = row; }
    void setRatingError(double stdDev) { m_errOrdRating = stdDev; }

    // Every damage reach of the open study with its stream, in name order, each printed.
    void listReaches();
    // Reads the code file: from the working folder, else from the second folder (that of the
    // ".sty" file). The path read is kept; none read leaves the tables empty.
    void readNameCodes(const std::filesystem::path& secondFolder = {});
    // The same from an open stream (the tables are emptied first).
    void readNameCodes(std::istream& in);
    // The generated name of the plan, year and reach; empty when one of them has no code or
    // no codes were read.
    std::string composeFunctionName(std::string_view planName, std::string_view yearName,
                                    std::string_view reachName) const;
    // Whether the codes give the functions of every damage reach a name of its own: 0; else 8, with
    // a line for each reach name that reaches of two streams share (they take one entry) and for
    // each set of entries whose codes compose alike (equal once padded, letter case aside).
    int checkNamesApart();
    // Builds and stores the functions of every reach for the plan and year, once checkNamesApart
    // finds their names apart (else nothing is stored: its code). Returns 0 when every reach got
    // its functions, else the code of the last reach that failed or was skipped.
    int buildAndStore(std::string_view planName, std::string_view yearName);

    int getLongest(Kind kind) const { return m_codes.longest(kind); }
    int getCodeLengthSum() const { return m_codes.lengthSum(); }
    const std::vector<CodeEntry>& entries(Kind kind) const { return m_codes.entries(kind); }
    const std::vector<std::string>& reachNames() const { return m_reachNames; }
    const std::vector<std::string>& streamNames() const { return m_streamNames; }
    // The code file read, empty when none could be opened; and the paths tried.
    const std::filesystem::path& nameCodeFileRead() const { return m_codeFileRead; }
    const std::vector<std::filesystem::path>& nameCodeFilesTried() const { return m_codeFilesTried; }

private:
    void line(std::string_view text);
    // The note of what the function was built from and with, and where, the function made current.
    void noteBuilt(ZbObjectData& function, const std::string& plan, const std::string& year,
                   const std::string& stream, const std::string& reach) const;
    // The line of a function of the user's that a store replaced.
    void tellReplaced(const std::string& kind, const std::string& name, const std::string& plan,
                      const std::string& year, const std::string& reach);
    // A function wspget built before at a key of the run and rewrote for every key that shares it.
    struct RebuiltShared {
        bool frequency = true;
        std::string name, plan, year, stream, reach;
    };
    // After the run, the line of such a function naming the other keys that still use it; none when
    // no other key does.
    void tellRebuiltShared(const RebuiltShared& rebuilt);
    // The line of a function wspget built for another key that the user assigned at a key the run
    // stored at, with how to assign it again (builtShareAgainStep: the function the key it was built
    // for holds now where wspget built it there under another name; nothing to assign again where
    // no wspget run builds it again).
    void tellSharedReplaced(const BuiltShare& share, std::string_view plan, std::string_view year);
    // After a store refused for its name (8): the sentence naming the function that holds it, the
    // other keys that use it and what the user can do.
    template <class Manager>
    void tellNameHeld(Manager& manager, const std::string& kind, const std::string& name, const std::string& plan,
                      const std::string& year, const std::string& stream, const std::string& reach);
    void printCodes();

    std::ostream* m_out;
    std::string m_studyName;
    int m_equivRecLen = 50;
    int m_ordRating = 7;
    double m_errOrdRating = 0.5;
    std::vector<std::string> m_reachNames;
    std::vector<std::string> m_streamNames;
    WspNameCodes m_codes;
    std::filesystem::path m_codeFileRead;
    std::vector<std::filesystem::path> m_codeFilesTried;
};

// The whole program: banner, command line, study, functions, close. Lines go to the stream.
// Exit status (ConsoleOptions::exitStatus): 0 when every reach got its functions; otherwise the
// code of the failure (the study's opening, a refused or missing argument, no usable codes, a
// reach not stored).
int runWspget(int argc, const char* const* argv, std::ostream& out);
