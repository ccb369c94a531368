#pragma once
// The reports of the five levee functions: geotechnical failure, exterior-interior stage, wave
// height (with its four error-limit curves, lowest first), wave factor and interior stage. Each
// keeps a copy of the levee it is given and frees itself when closed; its table is laid out by the
// "KTABLES" entry of its window.

#include "ShowingWindow.h"

#include "ResultWindowBases.h"

#include "Levee.h"

class LeveeReport : public ShowingWindow<ReportDialog, Levee> {
    Q_OBJECT

protected:
    // The levee to list; without one the beep, and the window goes unopened (false). With one the
    // header's "%StudyTitle%" and "%LeveeName%" are replaced.
    bool HasLevee();
    // The title of the column with its unit placeholder replaced by the distance unit text.
    void TitleWithUnits(int column, const char* placeholder);
    // One row per table row, both values printed "%10.2f".
    void FillTable(int rows, int (Levee::*get)(int, double&, double&) const);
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
