#pragma once
// The stage-damage options window: the Monte Carlo and interval counts, the trace level, the trace
// and detail switches and the separator characters of the engine's text outputs. The computation
// window hands it its option record, runs it modally and on "Ok" takes the record back; the window
// itself touches neither the study nor any file, and tests no ranges (the engine checks them).

#include "WindowBases.h"

#include <string>

class QAbstractButton;
class TextItem;

// The option record of the stage-damage computation window, in the order the window keeps it.
struct SdOptionValues {
    int numSimulations = 0;
    int minIntervals = 0;
    int maxIntervals = 0;
    int traceLevel = 0;
    int writeStructDetails = 0;
    int appendTrace = 0;
    int appendStdDevTrace = 0;
    int appendStructDetail = 0;
    // Derived from the separator text each time the options window opens.
    int separatorTab = 0;
    int separatorSemicolon = 0;
    int separatorComma = 0;
    int separatorSpace = 0;
    int separatorOther = 0;
    char otherCharacter = 0;  // 0: none
    // The separator characters as the parameters hold them (at most 19).
    std::string separators;

    // The five switches and the other character from the separator text: a tab, a semicolon, a
    // comma and a blank each set their switch (one occurrence taken away); what is left sets the
    // "other" switch with its first character.
    void DeriveSeparatorSwitches();
    // The separator text from the switches: tab, semicolon, comma, blank, then the other
    // character, each when its switch is set.
    void RebuildSeparators();
};

class SdOptionsConfirm : public Confirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Shows the record, then the confirm's opening.
    void Open() override;
    // Reads the entries into the record: 1; a count that does not read as a whole number is
    // refused with the kit's number error, nothing is taken and the window stays open (0).
    int Accept() override;

    SdOptionValues values;

private:
    TextItem* m_numSimulations = nullptr;
    TextItem* m_minIntervals = nullptr;
    TextItem* m_maxIntervals = nullptr;
    TextItem* m_traceLevel = nullptr;
    TextItem* m_otherCharacter = nullptr;
    QAbstractButton* m_toggles[9] = {};
};

// The kit's reading of a whole number from an entry: empty text when it reads, else the kit's
// number error ("Extra text after integer." when a number is followed by anything).
QString integerEntryError(const QString& text, int& value);
