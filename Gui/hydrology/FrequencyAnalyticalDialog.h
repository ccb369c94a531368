#pragma once
// The analytical frequency editor: a log-Pearson type III function given either by its
// statistics (mean, standard deviation and skew of the base-10 logarithms of discharge, page
// "LogIII") or by three synthetic discharges at the exceedance probabilities 0.5, 0.1 and 0.01
// (page "CompSynStats"), with an equivalent record length in years. It checks the entries, writes
// them into its copy of the function and hands the function back to the frequency function
// editor; it shows the computed statistics, the plot and the table of the curve, and opens the
// inflow-outflow editor of a function given by its statistics.

#include "FrequencyEditorWindow.h"

class QButtonGroup;
class QRadioButton;
class QTabWidget;
class Table;
class TextItem;

class FrequencyAnalyticalDialog : public FrequencyEditorWindow {
    Q_OBJECT
public:
    enum View { kStatisticsView = 1, kSyntheticView = 2 };

    void LoadInit(QWidget* form) override;
    void Open() override;

    // The checks of the two views: 1 when the entries were accepted and written into the
    // function, else 0 (a message told what was wrong, or a flag tells what was missing).
    int CheckStatistics();
    int CheckSynthetic();
    // The step of "SaveCmd": the check of the chosen view, then the function made ready to hand
    // back.
    int CheckAndStore() override;
    void FillSyntheticTable();

    int GetView() const { return m_view; }
    int IsDischargeMissing() const { return m_dischargeMissing; }
    // 0 valid, 1 not given, 2 out of range.
    int GetRecordLengthFlag() const { return m_recordLengthFlag; }
    Table* GetSyntheticTable() const { return m_synthetic; }
    // The view "Type" chooses: statistics with "LogIII", else synthetic discharges.
    int ChosenView() const;

protected:
    void ReportFailedCheck(const QString& command) override;

private:
    // Runs the check of the chosen view; reports a failure in the command's words.
    bool CheckForCommand(const QString& command);
    // The curve's statistics ready for a window: computed from the statistics, or read back.
    void PrepareCurve();
    void ShowView(int view);
    void ShowStatistics();
    int ComputedStatistics();
    int PlotButton();
    int TabulateButton();

    int m_view = kSyntheticView;
    double m_mean = -901.0;
    double m_standard = -901.0;
    double m_skew = -901.0;
    int m_recordLength = 10;
    double m_discharges[3] = {-901.0, -901.0, -901.0};
    int m_dischargeMissing = 0;
    int m_recordLengthFlag = 0;

    QTabWidget* m_notebook = nullptr;
    QWidget* m_statisticsPage = nullptr;
    QWidget* m_syntheticPage = nullptr;
    QButtonGroup* m_type = nullptr;
    QRadioButton* m_statisticsChoice = nullptr;
    QRadioButton* m_syntheticChoice = nullptr;
    TextItem* m_name = nullptr;
    TextItem* m_description = nullptr;
    TextItem* m_meanItem = nullptr;
    TextItem* m_standardItem = nullptr;
    TextItem* m_skewItem = nullptr;
    TextItem* m_statisticsRecordLength = nullptr;
    TextItem* m_syntheticRecordLength = nullptr;
    Table* m_synthetic = nullptr;
    QString m_column1Title;
};
