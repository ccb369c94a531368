#pragma once
// The equivalent-annual-damage window: the study's project life and discount rate, and every plan
// with the state of its stored equivalent results. "ComputeCmd" stores the two values in the study
// parameters (a changed value discards every stored equivalent result first) and computes the
// equivalent annual damage of each selected plan. A plan computes quickly; the window has no
// status window and reports only a failure.

#include "WindowBases.h"

#include <vector>

class DamageReach;
class RemainingWidthColumn;
class RowSelectionRule;
class Table;
class TextItem;

class EquivalAnnualDamgDialog : public Dialog {
    Q_OBJECT
public:
    enum Column { kDone = 0, kPlan, kDescription, kDate };

    void LoadInit(QWidget* form) override;
    // Fills the two values and the table, then opens.
    void Open() override;
    int ComputeCmd();

    Table* GetTable() const { return m_table; }
    RowSelectionRule* GetSelection() const { return m_selection; }

private:
    void fillTable();
    // The done mark and date of the row's plan (of the id) as its stored results at the reaches
    // give them: done while every reach's result is current (ResultCurrency) and not marked out of
    // date.
    void showStoredState(int row, int planId, const std::vector<DamageReach>& reaches);
    // The done marks and dates of every row read again from the study; rows and selection stay.
    void readRowStates();

    Table* m_table = nullptr;
    TextItem* m_projectLife = nullptr;
    TextItem* m_discountRate = nullptr;
    RowSelectionRule* m_selection = nullptr;
    RemainingWidthColumn* m_descriptionWidth = nullptr;
};
