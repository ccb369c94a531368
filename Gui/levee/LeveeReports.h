#pragma once
// The reports of the five levee functions: geotechnical failure, exterior-interior stage, wave
// height (with its four error-limit curves, lowest first), wave factor and interior stage. Each
// keeps a copy of the levee it is given and frees itself when closed; its table is laid out by the
// "KTABLES" entry of its window.

#include "ResultWindowBases.h"

#include "Levee.h"

#include <memory>

class LeveeReport : public ReportDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void SetLevee(const Levee& levee);

protected:
    // The levee to list; without one the beep, and the window goes unopened (false). With one the
    // header's "%StudyTitle%" and "%LeveeName%" are replaced.
    bool HasLevee();
    Levee& GetLevee() { return *m_levee; }
    // The title of the column with its unit placeholder replaced by the distance unit text.
    void TitleWithUnits(int column, const char* placeholder);
    // One row per table row, both values printed "%10.2f".
    void FillTable(int rows, int (Levee::*get)(int, double&, double&) const);

private:
    std::unique_ptr<Levee> m_levee;
};

class GeoTechnicalReport : public LeveeReport {
    Q_OBJECT
public:
    void Open() override;
};

class ExteriorInteriorReport : public LeveeReport {
    Q_OBJECT
public:
    void Open() override;
};

class WaveHeightReport : public LeveeReport {
    Q_OBJECT
public:
    // Error limits that cannot be computed are told and no window opens.
    void Open() override;
};

class WaveFactorReport : public LeveeReport {
    Q_OBJECT
public:
    void Open() override;
};

class InteriorStageReport : public LeveeReport {
    Q_OBJECT
public:
    void Open() override;
};
