#pragma once
// The wave-overtopping functions of a levee: the wave height against the stillwater elevation
// with its uncertainty ("WaveHeightTable", the error type chosen in "DistributionGroup"), the
// overtopping factor against the shape factor ("WaveFactorTable") and the interior elevation
// against the depth of overtopping ("InteriorStageTable"), written into the levee of the levee
// editor as typed. The levee editor does not offer it.

#include "LeveeCompanion.h"

class QButtonGroup;
class QTabWidget;
class Table;
class TextItem;

class WaveOvertoppingDialog : public LeveeCompanion {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without a levee: "Levee Wave Overtopping Cant Open", and the window does not open.
    void Open() override;
    void SetModified(int flag) override;

    Table* GetWaveHeightTable() const { return m_heights; }
    Table* GetWaveFactorTable() const { return m_factors; }
    Table* GetInteriorStageTable() const { return m_interior; }
    QTabWidget* GetNotebook() const { return m_notebook; }
    // The error type of the chosen distribution (0 none ... 4 uniform), -1 without a choice.
    int ChosenType() const;
    // The table the row commands act on: the wave heights while their page is in front, else the
    // wave factors when they were chosen last, else the interior stages.
    Table* CurrentTable() const;

    void ClearForm();
    void FillForm();
    // Chooses the levee's wave-height error type.
    void ShowErrorType();
    // The widths and headings of columns 2 and 3 of the wave heights by the chosen type.
    void ArrangeColumns();
    // Writes the three tables into the edited levee: 0 only without a levee.
    int StoreTables();
    // One table each into another levee (the plots' and reports').
    void ReadWaveHeights(Levee& levee);
    void ReadWaveFactors(Levee& levee);
    void ReadInteriorStages(Levee& levee);

private:
    void ErrorTypeChanged();
    // Reads the function of the table, opens the window of the tag over it when it has rows.
    template <class W>
    int ShowFunction(const QString& tag, void (WaveOvertoppingDialog::*read)(Levee&), int (Levee::*rows)() const);

    TextItem* m_name = nullptr;
    TextItem* m_description = nullptr;
    QTabWidget* m_notebook = nullptr;
    QWidget* m_heightPage = nullptr;
    QWidget* m_overtoppingPage = nullptr;
    Table* m_heights = nullptr;
    Table* m_factors = nullptr;
    Table* m_interior = nullptr;
    Table* m_lastOvertoppingTable = nullptr;
    QButtonGroup* m_distribution = nullptr;
    QString m_titles[4];  // columns 0 and 1 of the wave heights and of the interior stages
};
