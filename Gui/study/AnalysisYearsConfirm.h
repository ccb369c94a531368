#pragma once
// The analysis years window: the base year and the future year of the study, the first two
// records of the year table in name order. OK checks both years first and refuses (the window
// stays open, nothing written) a year that does not fit (1700 to 2200), a future year the study
// cannot hold beside the base year, an emptied future year while one is stored, and a future year
// below the base year; then it stores the base year and the future year, both or neither: when the
// second write is refused, the first year's record is put back as it was.

#include "WindowBases.h"

class TextItem;

class AnalysisYearsConfirm : public Confirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // With 0: shows the stored years; with 1: checks and stores, answering 0 to keep the window
    // open.
    int CanClose(int flag) override;

private:
    void fillForm();
    int storeForm();
    // The numbers and ids of the stored base and future years (0 and -1 when there is none).
    struct StoredYears {
        int base = 0;
        int baseId = -1;
        int future = 0;
        int futureId = -1;
    };
    static StoredYears storedYears();
    // Writes the year number over the stored year of the id, or appends it when there is none
    // (its id into appendedId): 0, or the model's code.
    static int storeYear(int storedId, int number, int& appendedId);
    // The first year written goes back to what it was: the year it held, or none (appended).
    static int takeBackYear(int storedId, int heldNumber, int appendedId);
    // Shows the notice of a refusal, after the beep: 0, the answer that keeps the window open.
    int refuse(const QString& text, bool withCancel = false);

    TextItem* m_base = nullptr;
    TextItem* m_future = nullptr;
};
