#pragma once
// The name of a structure copied from a row of the inventory table: a small modal window whose OK
// refuses a name the inventory already holds (compared without regard to case). Open returns when
// the window has closed; IsAccepted tells whether a name was taken.

#include "WindowBases.h"

class TextItem;

class StructureNameDlg : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // "Name" emptied, the accepted flag cleared, then the window open until it closes.
    void Open() override;
    // "OKCmd" follows the flag.
    void SetModified(int flag) override;

    int IsAccepted() const { return m_accepted; }
    // The name typed, trailing blanks cut.
    QString GetName() const;
    TextItem* GetNameItem() const { return m_name; }

    // ---- The commands (each answers 1) --------------------------------------------------------
    int OkCmd();
    int CancelCmd();

private:
    TextItem* m_name = nullptr;
    int m_accepted = 0;
};
