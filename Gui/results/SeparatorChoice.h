#pragma once
// The field separators of the keyword text import and export windows: five toggles
// ("Separator_tab", "Separator_semicolon", "Separator_comma", "Separator_space",
// "Separator_other") and the other character ("OtherCharacter"), shown from the separator text
// of the study's computation options and stored back into it when an import or export starts.

#include <QString>

#include <array>
#include <string>
#include <string_view>

class EconGlobalParameters;
class QAbstractButton;
class QLineEdit;
namespace kit {
class Window;
}

// The open study's computation options, none without a study.
EconGlobalParameters* studyComputationOptions();

struct SeparatorChoice {
    enum Toggle { kTab = 0, kSemicolon, kComma, kSpace, kOther, kToggleCount };
    std::array<int, kToggleCount> on{};
    char other = 0;  // 0 for none

    // The stored text read: a tab, a semicolon, a comma and a blank switch their toggles (one
    // occurrence of each taken away); the first character left is the other character, unless it
    // is '*' and the asterisk is not taken (the import window).
    static SeparatorChoice fromText(std::string_view stored, bool takeAsterisk);
    // The text stored: a tab, a semicolon, a comma, a blank and the other character, each when its
    // toggle is on, in this order (no other character without one).
    std::string toText() const;
};

class SeparatorBlock {
public:
    static const std::array<const char*, SeparatorChoice::kToggleCount>& ToggleTags();

    // Finds the toggles and the other character's text of the window.
    void Bind(kit::Window& window);
    // Shows the separators of the study's computation options (at most 80 characters read).
    void Show(bool takeAsterisk);
    // The choice the toggles and "OtherCharacter" hold (the other character: the first of the
    // text once its trailing blanks are gone).
    SeparatorChoice Read() const;
    // Stores the choice shown into the study's computation options (in memory).
    void Take();

    QAbstractButton* Toggle(int which) const { return m_toggles[static_cast<std::size_t>(which)]; }

private:
    std::array<QAbstractButton*, SeparatorChoice::kToggleCount> m_toggles{};
    QLineEdit* m_other = nullptr;
};
