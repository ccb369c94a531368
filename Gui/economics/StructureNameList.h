#pragma once
// The name list of the structure inventory editor: a popdown combo box with an editable text
// whose entries live in a string list model, filled in one pass (an inventory may hold a hundred
// thousand names) and grown by one entry for each structure added. Popping the list down asks its
// owner first (notification 0), so a list marked for a refill is refilled then.

#include "Comboboxes.h"

class QStringListModel;

class StructureNameList : public ComboboxPopdown {
    Q_OBJECT
public:
    explicit StructureNameList(QWidget* parent = nullptr);
    // Puts a name list in place of the item of the tag inside the window or group.
    static StructureNameList* FromTag(QWidget* windowOrGroup, const QString& tag);

    // Every entry replaced by the names, in one pass; no entry selected.
    void SetNames(const QStringList& names);
    // One entry more at the end.
    void AppendName(const QString& name);
    // Takes the entry of the index out.
    void RemoveName(int index);

    void showPopup() override;

private:
    QStringListModel* m_model = nullptr;
};
