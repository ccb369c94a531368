#pragma once
// The host bodies of the six console programs (econload, stagedmg, eadrun, eqadrun, tabout,
// wspget). They differ from the study creation program's ConsoleHost in two ways: notices are
// dropped (a console run has no user to read them; the drivers print every failure code), and
// progress lines are printed as the program's status lines are:
//   - eadrun, eqadrun, econload, tabout, wspget: the text as given and a line end, so a status
//     text that begins with a line end prints an empty line before it;
//   - stagedmg: the text without its leading line end.
// Every question is answered yes without printing it, import and export status lines and
// conversion messages are printed, and a cancel never comes, as in ConsoleHost.

#include "ConsoleHost.h"

#include <iosfwd>
#include <string_view>

// The bodies by themselves, writing to standard output (or the given stream).
// Answers a question yes; the question is neither printed nor kept.
int answerYes(std::string_view question);
// The text and a line end, then a flush.
void printMessageLine(std::string_view text);
void printMessageLine(std::ostream& out, std::string_view text);
// The text without its leading line end (its texts begin with one), a line end, a flush; an
// empty text gives an empty line.
void printMessageSkipFirst(std::string_view text);
void printMessageSkipFirst(std::ostream& out, std::string_view text);

class ConsoleProgramHost : public ConsoleHost {
public:
    enum class ProgressLines {
        AsGiven,      // eadrun, eqadrun, econload, tabout, wspget
        SkipLineEnd,  // stagedmg
    };

    // Prints to standard output.
    explicit ConsoleProgramHost(ProgressLines style = ProgressLines::AsGiven);
    // Prints to the given stream, which must outlive the host.
    ConsoleProgramHost(std::ostream& out, ProgressLines style);

    void showNotice(std::string_view text) override;
    void showNoticeOverMain(std::string_view text) override;
    void progressLine(std::string_view text) override;

    ProgressLines style() const { return m_style; }

private:
    std::ostream* m_out;
    ProgressLines m_style;
};

// The body of stagedmg.
class StageDamageConsoleHost : public ConsoleProgramHost {
public:
    StageDamageConsoleHost() : ConsoleProgramHost(ProgressLines::SkipLineEnd) {}
    explicit StageDamageConsoleHost(std::ostream& out) : ConsoleProgramHost(out, ProgressLines::SkipLineEnd) {}
};
