#pragma once
// The study's exceedance probabilities of the water surface profiles: one column, one row per
// probability, edited as typed (no range or order check). "SaveCmd" stores the leading rows that
// hold numbers (at most 200) as the study's standard probabilities (WspProbs.dbf) and as its
// current ones (WspProbV.dbf); "CancelCmd" stores nothing. The profile editor makes a new one for
// each use; it runs modally until it closes and is gone afterwards.

#include "WindowBases.h"

class Table;

class EditProbabilitiesDialog : public Dialog {
    Q_OBJECT
public:
    static constexpr int kMaximumProbabilities = 200;

    void LoadInit(QWidget* form) override;
    // Fills the table with the study's current probabilities and runs until the window closes.
    void Open() override;
    int HookClose() override;

    Table* GetTable() const { return m_table; }
    // The probabilities of the leading rows that hold numbers.
    std::vector<double> TableProbabilities() const;

private:
    int Save();
    int Finish();

    Table* m_table = nullptr;
};
