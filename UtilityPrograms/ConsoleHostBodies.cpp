/*
 * Prints console programs' messages, flushing after each so that output appears at once even when
 * piped. The host sends progress text to one of two printers according to its style, drops
 * notices, and keeps only a pointer to its stream.
 */
#include "ConsoleHostBodies.h"

#include <iostream>

int answerYes(std::string_view /*question*/) { return 1; }

void printMessageLine(std::ostream& out, std::string_view text)
{
    out << text << '\n';
    out.flush();
}

void printMessageLine(std::string_view text) { printMessageLine(std::cout, text); }

// At most one line end goes: "\n\nDone" still prints an empty line before "Done". The view is a
// copy, so the caller's text is untouched.
void printMessageSkipFirst(std::ostream& out, std::string_view text)
{
    // Only a line end is dropped: a text without one keeps its first character.
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    printMessageLine(out, text);
}

void printMessageSkipFirst(std::string_view text) { printMessageSkipFirst(std::cout, text); }

ConsoleProgramHost::ConsoleProgramHost(ProgressLines style)
    : ConsoleHost(), m_out(&std::cout), m_style(style)
{
}

ConsoleProgramHost::ConsoleProgramHost(std::ostream& out, ProgressLines style)
    : ConsoleHost(out), m_out(&out), m_style(style)
{
}

void ConsoleProgramHost::showNotice(std::string_view /*text*/) {}

void ConsoleProgramHost::showNoticeOverMain(std::string_view /*text*/) {}

void ConsoleProgramHost::progressLine(std::string_view text)
{
    if (m_style == ProgressLines::SkipLineEnd)
        printMessageSkipFirst(*m_out, text);
    else
        printMessageLine(*m_out, text);
}
