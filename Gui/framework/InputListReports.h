#pragma once
// The input list windows: one kind of study input listed in a table, a new window for every use
// (an editor's "viewList" or a view command of the main window opens it from its entry of
// "InputReports"). Streams, plans, damage categories and structure modules are walked in their
// lists (blank new records left out; the list's position kept); damage reaches and the five kinds
// of functions come from their managers' list reports; occupancy types and structures are walked
// record by record. A list whose source is empty or cannot be built says so and opens no window
// where its message is given.

#include "ResultWindowBases.h"

#include <memory>

class QueryObject;

// What the list windows share: the header's study name, then their own filling.
class InputListReport : public ReportDialog {
    Q_OBJECT
public:
    // Fills the table; a list that cannot be shown beeps, gives its message and is discarded
    // without opening.
    void Open() override;

protected:
    // Fills the table: true to open the window.
    virtual bool Fill(Table& table) = 0;
    // The notice of a list that cannot be shown (discarded without opening), after the beep.
    bool Refuse(const QString& messageTag);
    // The list report of a manager into the table: false (and the notice) when none comes back.
    bool FillFromReport(Table& table, std::unique_ptr<QueryObject> report, const QString& messageTag);
};

class StreamsReport : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListPlans : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListDamageReaches : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListWSP : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListFrequencyFunctions : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListStageDischargeFunctions : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListLevees : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListStageDamageFunctions : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListDamageCategories : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListStructureModules : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListStructureOccupancyTypesAll : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListStructureOccupancyTypesDC : public InputListReport {
    Q_OBJECT
protected:
    bool Fill(Table& table) override;
};

class ListStructuresAll : public InputListReport {
    Q_OBJECT
public:
    // The structure table's sort order 0 to 7 (any other: 1, by name), set by the opener.
    void SetSortOrder(int order) { m_sortOrder = order >= 0 && order <= 7 ? order : 1; }
    int GetSortOrder() const { return m_sortOrder; }

protected:
    bool Fill(Table& table) override;

private:
    int m_sortOrder = 1;
};

// The input list windows in the class registry.
void registerInputListReports();
