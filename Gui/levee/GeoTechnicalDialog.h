#pragma once
// The geotechnical failure function of a levee: exterior water elevations against the probability
// that the levee fails there ("GeoTechTable"), written into the levee of the levee editor. Every
// row is checked before any is written: an elevation above the top of levee (beyond 0.0001), or a
// probability missing or outside 0 to 1, refuses the whole table and leaves the levee as it was.
// Its plot and report show the table as typed, checked against the top of levee without a
// tolerance.

#include "LeveeCompanion.h"

class Table;

class GeoTechnicalDialog : public LeveeCompanion {
    Q_OBJECT
public:
    static constexpr double kStoreTolerance = 0.0001;

    void LoadInit(QWidget* form) override;
    void Open() override;
    void SetModified(int flag) override;

    Table* GetTable() const { return m_table; }
    // All rows removed, then 50 empty rows; unchanged.
    void ClearTable();
    void FillTable();
    // Writes the table into the edited levee: 0 only without a levee; a refused row sets its flag
    // and writes nothing.
    int StoreTable();
    // The same reading into another levee (the plot's and report's), the top of the edited levee
    // the limit: 0 only without a levee.
    int ReadTable(Levee& levee);
    bool ProbabilityRefused() const { return m_probabilityFlag; }
    bool ElevationRefused() const { return m_elevationFlag; }

private:
    // Checks every row of the function against the top (plus the tolerance) and writes them
    // into the levee when all pass.
    // false when the levee refuses a row (rows out of range set the flags and are not read).
    bool ReadRows(Levee& into, double top, double tolerance);
    // The flags told with the beep: true when one is set.
    bool TellRefusal();
    int Save();
    int ShowFunction(bool report);

    Table* m_table = nullptr;
    QString m_elevationTitle;
    bool m_probabilityFlag = false;
    bool m_elevationFlag = false;
};
