#pragma once
// The analysis years window: the base year and the future year of the study, the first two
// records of the year table in name order. OK checks each year (1700 to 2200), stores the base
// year, then the future year, and refuses (the window stays open) a year that does not fit, a
// future year the study cannot hold beside the base year, an emptied future year while one is
// stored, and a future year below the base year (both already stored then, for the correction).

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
    // Writes the year number over the stored year of the id, or appends it when there is none:
    // 0, or the model's code.
    static int storeYear(int storedId, int number);
    // Shows the notice of a refused step, after the beep.
    void refuseWith(const QString& text, bool withCancel = false);

    TextItem* m_base = nullptr;
    TextItem* m_future = nullptr;
};
