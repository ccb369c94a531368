/*
 * Carries a set of computation options between a record and the entries of a modal window. Open
 * splits the separator text into switches and fills the entries and buttons; Accept does the
 * reverse on a copy, joins the switches into a separator text again and replaces the record once
 * the counts have read. The separator text is the lasting form: the switches and the other
 * character are derived from it at each opening. LoadInit must run first, since both use the items
 * it finds.
 */
#include "SdOptionsConfirm.h"

#include "HostWindows.h"
#include "Messages.h"
#include "Notices.h"
#include "NumberFormat.h"
#include "TextItem.h"

#include <QAbstractButton>

#include <charconv>

namespace {

// The order is shared with toggleFields and m_toggles: index i names the button here and its field
// there, so a change to one list needs the same change in the other.
const char* const kToggleTags[9] = {"WriteStructDetails", "AppendTrace",         "AppendStdDevTrace",
                                    "AppendStructDetail", "Separator_tab",       "Separator_semicolon",
                                    "Separator_comma",    "Separator_space",     "Separator_other"};

int* toggleFields(SdOptionValues& values, int index)
{
    int* fields[9] = {&values.writeStructDetails, &values.appendTrace,        &values.appendStdDevTrace,
                      &values.appendStructDetail, &values.separatorTab,       &values.separatorSemicolon,
                      &values.separatorComma,     &values.separatorSpace,     &values.separatorOther};
    return fields[index];
}

} // namespace

// ---- The separator codec -----------------------------------------------------------------------

void SdOptionValues::DeriveSeparatorSwitches()
{
    // Cleared first, so that a switch from an earlier call does not outlast its character.
    separatorTab = separatorSemicolon = separatorComma = separatorSpace = separatorOther = 0;
    otherCharacter = 0;
    std::string rest = separators;
    // Only the first occurrence goes: ",,;" sets the semicolon and comma switches and leaves ","
    // over, which becomes the other character; RebuildSeparators then gives ";,,".
    auto take = [&rest](char c, int& flag) {
        const std::size_t at = rest.find(c);
        if (at == std::string::npos) return;
        flag = 1;
        rest.erase(at, 1);
    };
    take('\t', separatorTab);
    take(';', separatorSemicolon);
    take(',', separatorComma);
    take(' ', separatorSpace);
    if (!rest.empty()) {
        separatorOther = 1;
        otherCharacter = rest.front();
    }
}

void SdOptionValues::RebuildSeparators()
{
    separators.clear();
    if (separatorTab) separators += '\t';
    if (separatorSemicolon) separators += ';';
    if (separatorComma) separators += ',';
    if (separatorSpace) separators += ' ';
    // A set switch without a character adds nothing, so the next opening shows it cleared.
    if (separatorOther && otherCharacter != 0) separators += otherCharacter;
}

QString integerEntryError(const QString& text, int& value)
{
    if (kit::readInteger(text, value)) return {};
    const std::string trimmed = text.trimmed().toStdString();
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // from_chars takes no plus sign, so it is skipped here; "+12x" then reads 12, stops at "x" and
    // gets the extra-text message, while "x12" gets the other one.
    if (first != last && *first == '+') ++first;
    int leading = 0;
    const auto result = std::from_chars(first, last, leading);
    if (result.ec == std::errc() && result.ptr != last) return messageText("ExtraTextAfterInteger");
    return messageText("NotAnInteger", {text});
}

// ---- The window --------------------------------------------------------------------------------

void SdOptionsConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_numSimulations = TextItem::FromTag(this, "NuSimulation");
    m_minIntervals = TextItem::FromTag(this, "MinNumIntervals");
    m_maxIntervals = TextItem::FromTag(this, "MaxNumIntervals");
    m_traceLevel = TextItem::FromTag(this, "TraceLevel");
    m_otherCharacter = TextItem::FromTag(this, "OtherCharacter");
    for (int i = 0; i < 9; ++i) m_toggles[i] = FindItem<QAbstractButton>(kToggleTags[i]);
}

void SdOptionsConfirm::Open()
{
    m_numSimulations->setText(QString::asprintf("%d", values.numSimulations));
    m_minIntervals->setText(QString::asprintf("%d", values.minIntervals));
    m_maxIntervals->setText(QString::asprintf("%d", values.maxIntervals));
    m_traceLevel->setText(QString::asprintf("%d", values.traceLevel));
    values.DeriveSeparatorSwitches();
    for (int i = 0; i < 9; ++i)
        if (m_toggles[i]) m_toggles[i]->setChecked(*toggleFields(values, i) != 0);
    m_otherCharacter->setText(values.otherCharacter ? QString(QChar::fromLatin1(values.otherCharacter)) : QString());
    Confirm::Open();
}

int SdOptionsConfirm::Accept()
{
    // Every entry is read before any is taken: a refused count leaves the record as it was.
    SdOptionValues read = values;
    TextItem* counts[4] = {m_numSimulations, m_minIntervals, m_maxIntervals, m_traceLevel};
    int* fields[4] = {&read.numSimulations, &read.minIntervals, &read.maxIntervals, &read.traceLevel};
    for (int i = 0; i < 4; ++i) {
        const QString error = integerEntryError(counts[i]->text(), *fields[i]);
        if (error.isEmpty()) continue;
        kit::beep();
        showMessageBox(this, "ZEB Error", error);
        counts[i]->setFocus();
        counts[i]->selectAll();
        return 0;
    }
    // A button that was not found reads as 0.
    for (int i = 0; i < 9; ++i) *toggleFields(read, i) = m_toggles[i] && m_toggles[i]->isChecked() ? 1 : 0;
    QString other = m_otherCharacter->text();
    while (other.endsWith(' ')) other.chop(1);
    // Blanks alone count as no character, and so does a character outside Latin-1, for which
    // toLatin1 gives 0.
    read.otherCharacter = other.isEmpty() ? 0 : other.front().toLatin1();
    read.RebuildSeparators();
    values = read;
    return 1;
}
