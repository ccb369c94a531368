#pragma once
// The graphical frequency editor: a table of exceedance probabilities against discharges or
// stages with an equivalent record length, from which the function's confidence limits are
// computed by order statistics. It checks the table, writes it into its copy of the function
// (the function's inflow-outflow table left as it was, whatever the check finds), computes the
// curve and hands the function back to the frequency function editor; it opens the plot, the
// table of the curve and the inflow-outflow editor.

#include "FrequencyEditorWindow.h"

class QButtonGroup;
class QRadioButton;
class Table;
class TextItem;

class FreqFuncGraphicalDialog : public FrequencyEditorWindow {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;

    // Checks the form and writes it into the function, computing the curve: 1 when the function
    // may be used (also a function with uncertainties of its own, which is left as it is).
    int CheckAndStore() override;
    // The data-type switch: the title and editor of the value column follow "Type".
    void DataTypeChanged();

    Table* GetTable() const { return m_table; }
    bool DischargeChosen() const;
    // The flags of the last check.
    int IsDischargeMissing() const { return m_dischargeMissing; }
    int IsStageMissing() const { return m_stageMissing; }
    int IsRecordLengthMissing() const { return m_recordLengthMissing; }
    int IsProbabilityMissing() const { return m_probabilityMissing; }

protected:
    void ReportFailedCheck(const QString& command) override;

private:
    // The rows of the table that make the function; the missing-probability flag set for a row
    // with a value and no probability.
    int CountRows();
    // Reads and checks the counted rows into the allocated graph: 0 when a row is refused.
    int StoreRows(int rows, bool discharge);
    int PlotCommand();
    int TabulateCommand();

    int m_recordLength = -901;
    int m_dischargeMissing = 0;
    int m_stageMissing = 0;
    int m_recordLengthMissing = 0;
    int m_probabilityMissing = 0;
    TextItem* m_name = nullptr;
    TextItem* m_description = nullptr;
    TextItem* m_equivalent = nullptr;
    QButtonGroup* m_type = nullptr;
    QRadioButton* m_discharge = nullptr;
    QRadioButton* m_stage = nullptr;
    Table* m_table = nullptr;
    QString m_column1Title;
};
