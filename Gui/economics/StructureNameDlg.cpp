/*
 * Asks for one structure name in a modal window and accepts it only when the inventory search
 * finds no match. Open clears the field and the flag, OkCmd checks the name and raises the flag,
 * and CancelCmd closes with the flag still 0. The OK command is enabled only while the window
 * counts as modified.
 */
#include "StructureNameDlg.h"

#include "StructureTexts.h"

#include "HostWindows.h"
#include "TextItem.h"

#include "KeptListPosition.h"
#include "StructureList.h"
#include "Study.h"


void StructureNameDlg::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_name = TextItem::FromTag(this, "Name");
    InstallCommands({
        {"OKCmd", [this](kit::Window&) { return OkCmd(); }, [this](kit::Window&) { return IsModified() != 0; }},
        {"CancelCmd", [this](kit::Window&) { return CancelCmd(); }, {}},
    });
    SetModified(0);
}

void StructureNameDlg::Open()
{
    m_name->clear();
    m_accepted = 0;
    RunModal([this] {
        Dialog::Open();
        m_name->setFocus();
    });
}

void StructureNameDlg::SetModified(int flag)
{
    SetCommandState("OKCmd", flag != 0);
    Dialog::SetModified(flag);
}

QString StructureNameDlg::GetName() const { return QString::fromStdString(storedText(m_name->text())); }

int StructureNameDlg::OkCmd()
{
    const QString name = GetName();
    // A text of blanks alone counts as empty too, since GetName cuts them; the window stays open
    // without a message.
    if (name.isEmpty()) return 1;
    Study* study = getStudy();
    StructureList* structures = study ? study->mp_structureList.get() : nullptr;
    bool taken = false;
    if (structures) {
        // The search moves the list shared by the study, so its position is kept for this block,
        // which ends before any message box opens.
        const KeptListPosition kept(structures);
        taken = structures->seekName(name.toStdString()) == 0;
    }
    if (taken) {
        showMessageBox(this, "ZEB Notice", QString("Structure name %1 is not unique.").arg(name));
        return 1;
    }
    m_accepted = 1;
    Close();
    return 1;
}

int StructureNameDlg::CancelCmd()
{
    Close();
    return 1;
}
