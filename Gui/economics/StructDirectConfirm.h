#pragma once
// The depth-dollar table of a structure's own damage function as a confirm: depths and damages
// with up to two error columns that follow the chosen error type, and buttons that insert and
// delete rows. A resource that names the class gets this behaviour; no command of the program
// opens it, and its OK stores nothing: a structure's own functions are edited in the depth-dollar
// table editor.

#include "WindowBases.h"

class QButtonGroup;
class Table;
class TextItem;

class StructDirectConfirm : public Confirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Every opening starts anew: "None" and 100 empty rows, whatever was entered before.
    void Open() override;
    // Accepts; nothing is stored.
    int Accept() override;

    Table* GetTable() const { return m_table; }
    // The type chosen in "Type": 0 "None", 1 "Normal", 2 "LogNormal", 3 "Triangular", 4 "Uniform".
    int ChosenType() const;

private:
    // The error columns of the chosen type: shown with their titles or hidden.
    void SetErrorColumns();

    QButtonGroup* m_type = nullptr;
    Table* m_table = nullptr;
    TextItem* m_depthError = nullptr;
};
