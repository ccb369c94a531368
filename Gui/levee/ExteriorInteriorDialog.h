#pragma once
// The exterior-interior stage function of a levee: exterior water elevations against the
// interior elevations they give behind the levee ("Exterior/InteriorTable"), written into the
// levee of the levee editor as typed (cells that are not numbers store -901; no other check).

#include "LeveeCompanion.h"

class Table;
class TextItem;

class ExteriorInteriorDialog : public LeveeCompanion {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without a levee: "Levee Ext/Int Stage Cant Open", and the window does not open.
    void Open() override;
    void SetModified(int flag) override;

    Table* GetTable() const { return m_table; }
    void ClearTable();
    void FillTable();
    // Writes the table into the edited levee: 0 only without a levee.
    int StoreTable();
    // The same into another levee (the plot's and report's).
    // The table into the levee: false when the levee refuses a row.
    bool ReadTable(Levee& levee);

private:
    int ShowFunction(bool report);

    TextItem* m_name = nullptr;
    TextItem* m_description = nullptr;
    Table* m_table = nullptr;
    QString m_titles[2];
};
