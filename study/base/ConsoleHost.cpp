/*
 * Serves a program without windows by writing notices and progress to a stream, standard output
 * unless another is given. Questions get fixed answers, so a run does not wait for a user.
 */
#include "ConsoleHost.h"

#include <iostream>

ConsoleHost::ConsoleHost() : m_out(&std::cout) {}

// Only the address is kept, so the stream must outlive the host.
ConsoleHost::ConsoleHost(std::ostream& out) : m_out(&out) {}

void ConsoleHost::printLine(std::string_view text)
{
    *m_out << text << '\n';
    // Flushed after each line so that progress shows at once, even when the stream is buffered.
    m_out->flush();
}

void ConsoleHost::showNotice(std::string_view text) { printLine(text); }

void ConsoleHost::showNoticeOverMain(std::string_view text) { printLine(text); }

// Answers 1 without printing the text.
int ConsoleHost::showCaution(std::string_view /*text*/) { return 1; }

namespace {

// The window bodies start each progress line with a line end; a console line needs none.
std::string_view withoutLeadingLineEnd(std::string_view text)
{
    // Removes one line end at most; a text that starts with two still prints a blank line first.
    if (!text.empty() && text.front() == '\n')
        text.remove_prefix(1);
    return text;
}

} // namespace

void ConsoleHost::conversionStatusMessage(std::string_view text) { printLine(withoutLeadingLineEnd(text)); }

void ConsoleHost::conversionStatusPercent(float percent)
{
    *m_out << "Percent complete " << percent << '\n';
    m_out->flush();
}

void ConsoleHost::conversionStatusPercentInt(int percent)
{
    *m_out << "Percent complete " << percent << '\n';
    m_out->flush();
}

void ConsoleHost::progressLine(std::string_view text)
{
    printLine(withoutLeadingLineEnd(text));
}

int ConsoleHost::importStatusAppend(std::string_view text)
{
    printLine(withoutLeadingLineEnd(text));
    return 0;
}

int ConsoleHost::exportStatusAppend(std::string_view text)
{
    printLine(withoutLeadingLineEnd(text));
    return 0;
}

bool ConsoleHost::cancelRequested() { return false; }
