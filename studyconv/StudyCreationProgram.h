#pragma once
// The study creation program "mkstudy": creates a study at the path given on its command line,
// or opens (and checks) the study that is there. Its console body of the host services prints
// the conversion status, answers every question yes and drops notices.

#include "HostServices.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The longest study name the program takes, and the longest path it forms. A name is as long as
// a path may be: the window program hands over a study folder's whole path, and a study in a
// deeper folder must not be refused for the length of its folder's name.
inline constexpr std::size_t kMaxStudyPathLength = 511;
inline constexpr std::size_t kMaxStudyNameLength = kMaxStudyPathLength;

// The console body of the host services of the study creation program.
class StudyCreationHost : public HostServices {
public:
    StudyCreationHost();                      // prints to standard output
    explicit StudyCreationHost(std::ostream& out);

    void showNotice(std::string_view text) override;          // dropped
    void showNoticeOverMain(std::string_view text) override;  // dropped
    int showCaution(std::string_view text) override;          // yes, nothing printed
    // The text as it stands and a line end.
    void conversionStatusMessage(std::string_view text) override;
    // "Percent complete " and the value, as a line.
    void conversionStatusPercent(float percent) override;
    void conversionStatusPercentInt(int percent) override;
    void progressLine(std::string_view text) override;
    int importStatusAppend(std::string_view text) override;
    int exportStatusAppend(std::string_view text) override;
    bool cancelRequested() override;  // never

private:
    void printLine(std::string_view text);
    std::ostream* m_out;
};

// The study folder and ".sty" paths of a study name: a name beginning with "/" is the folder
// itself, any other name lies in the working folder; the ".sty" file is the folder's path
// followed by ".sty". Trailing "/" of the name are dropped. 0; 30 for a name longer than 64
// characters; 35 for an empty name or one that names no folder of its own ("/", ".", "..");
// 13 when the working folder cannot be read or a path would be longer than 511 characters.
int formStudyPaths(const std::string& studyName, std::string& studyFolder, std::string& styPath);
// The same with the working folder given.
int formStudyPaths(const std::string& studyName, const std::string& workingFolder, std::string& studyFolder,
                   std::string& styPath);

// Creates the program's one Study, makes it the open study, forms the paths and creates or
// opens the study there, holding the study's lock from before any file of a new study is made
// (11 with a line when another program holds it or is making it) and with the study folder as
// the numerics folder, then checks that every table opens (checkStudyTables). The code (0
// success) is also kept as the last status code.
int createStudyFromArgument(const std::string& studyName);
// Closes and ends the program's Study: the close code (0 when none was made). The study's lock
// and the numerics folder the program found are given back.
int closeStudy();

// The whole program on its arguments (without the program name), printing to standard
// output: the exit status, 0 after a creation, an opening or the usage text asked for with "?";
// 27 after the usage text of a command line without the study; 13 after a creation or an opening
// that left a file unwritten (its trace, a log: each is named with the reason); else the failing
// code (never 0).
int runStudyCreationProgram(const std::vector<std::string>& arguments);
