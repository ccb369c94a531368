/*
 * Converts between the study's stored separator text and the toggles of a window. Show goes from
 * text through fromText to the toggles, and Take goes back through Read and toText. Bind has to
 * come first, since it finds the items the others use; an item that was not found is skipped by
 * Show and counts as off or empty in Read.
 */
#include "SeparatorChoice.h"

#include "Window.h"

#include "EconCalcParameters.h"
#include "Study.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr std::size_t kStoredSeparatorsRead = 80;
// Subscripted by SeparatorChoice::Toggle from kTab to kSpace, so the order here must match that
// enum. kOther has no entry.
constexpr char kSeparatorCharacters[] = {'\t', ';', ',', ' '};

} // namespace

EconGlobalParameters* studyComputationOptions()
{
    Study* study = getStudy();
    EconCalcParameters* holder = study ? study->getEconCalcParams() : nullptr;
    return holder ? holder->getEconParm() : nullptr;
}

// For example, a text of comma, semicolon, semicolon switches on the semicolon and comma toggles
// and leaves one semicolon, which becomes the other character. toText then writes semicolon,
// comma, semicolon, so a round trip may reorder the text.
SeparatorChoice SeparatorChoice::fromText(std::string_view stored, bool takeAsterisk)
{
    SeparatorChoice choice;
    std::string rest(stored.substr(0, kStoredSeparatorsRead));
    for (int which = kTab; which <= kSpace; ++which) {
        const std::size_t at = rest.find(kSeparatorCharacters[which]);
        if (at == std::string::npos) continue;
        choice.on[static_cast<std::size_t>(which)] = 1;
        rest.erase(at, 1);
    }
    // Only the first remaining character counts: with "*|" and the asterisk not taken, the "|"
    // behind it is not used either.
    if (!rest.empty() && (takeAsterisk || rest.front() != '*')) {
        choice.other = rest.front();
        choice.on[kOther] = 1;
    }
    return choice;
}

std::string SeparatorChoice::toText() const
{
    std::string text;
    for (int which = kTab; which <= kSpace; ++which)
        if (on[static_cast<std::size_t>(which)]) text.push_back(kSeparatorCharacters[which]);
    // An other toggle that is on without a character adds nothing, so it shows as off when the
    // text is read again.
    if (on[kOther] && other != 0) text.push_back(other);
    return text;
}

const std::array<const char*, SeparatorChoice::kToggleCount>& SeparatorBlock::ToggleTags()
{
    static const std::array<const char*, SeparatorChoice::kToggleCount> tags = {
        "Separator_tab", "Separator_semicolon", "Separator_comma", "Separator_space", "Separator_other"};
    return tags;
}

void SeparatorBlock::Bind(kit::Window& window)
{
    for (int which = 0; which < SeparatorChoice::kToggleCount; ++which)
        m_toggles[static_cast<std::size_t>(which)] = window.FindItem<QAbstractButton>(ToggleTags()[static_cast<std::size_t>(which)]);
    m_other = window.FindItem<QLineEdit>("OtherCharacter");
}

void SeparatorBlock::Show(bool takeAsterisk)
{
    const EconGlobalParameters* options = studyComputationOptions();
    const SeparatorChoice choice = SeparatorChoice::fromText(options ? options->getSeparators() : std::string(), takeAsterisk);
    for (int which = 0; which < SeparatorChoice::kToggleCount; ++which) {
        QAbstractButton* toggle = Toggle(which);
        if (!toggle) continue;
        // Setting the toggles from stored text must not run the handlers meant for clicks.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(choice.on[static_cast<std::size_t>(which)] != 0);
    }
    if (m_other) m_other->setText(choice.other ? QString(QChar::fromLatin1(choice.other)) : QString());
}

SeparatorChoice SeparatorBlock::Read() const
{
    SeparatorChoice choice;
    for (int which = 0; which < SeparatorChoice::kToggleCount; ++which)
        choice.on[static_cast<std::size_t>(which)] = Toggle(which) && Toggle(which)->isChecked() ? 1 : 0;
    QString text = m_other ? m_other->text() : QString();
    while (!text.isEmpty() && text.back() == ' ') text.chop(1);
    const QByteArray characters = text.toLatin1();
    choice.other = characters.isEmpty() ? 0 : characters.front();
    return choice;
}

void SeparatorBlock::Take()
{
    if (EconGlobalParameters* options = studyComputationOptions()) options->setSeparators(Read().toText());
}
