#pragma once
// Combo boxes whose entries carry a record id: ComboboxPopdown (an editable name list whose entry
// text is a TextItem filtered by the box's "filterSpec") and DescriptionCombobox (a list whose
// pop-down shows each name with its description, the Choicebox). Both are filled lazily: before
// a count, a search or a selection they call their notify handler with kind 0, so the owning
// window refills a list it marked stale. Kind 3 reports a selection change, kind 5 a value chosen.

#include <QComboBox>
#include <QTreeView>

#include <functional>

class TextItem;

struct ComboboxValue {
    QString title;
    int id = -1;
    QString description;
};

class ComboboxBase : public QComboBox {
    Q_OBJECT
public:
    using NotifyHandler = std::function<void(ComboboxBase& box, int kind)>;
    explicit ComboboxBase(QWidget* parent = nullptr);

    void SetNotify(NotifyHandler handler) { m_notify = std::move(handler); }
    void SetStale(int stale) { m_stale = stale; }
    int IsStale() const { return m_stale; }

    void AppendValue(const ComboboxValue& value);
    ComboboxValue ValueAt(int index) const;
    int GetValueCount();
    // The index of the first value with the id or exactly the title (-1 none).
    int FindValueById(int id);
    int FindValueByText(const QString& text);
    void SelectValueById(int id) { SelectIndex(FindValueById(id)); }
    void SelectValueByText(const QString& text) { SelectIndex(FindValueByText(text)); }
    // -1 selects none (and empties the text).
    void SelectIndex(int index);
    int SelectedIndex() const { return currentIndex(); }
    void RemoveAllValues();
    // Sets the description of the value at the index.
    void SetValueText(int index, const QString& description);

protected:
    void notify(int kind);

private:
    NotifyHandler m_notify;
    int m_stale = 1;
    bool m_inNotify = false;
};

class ComboboxPopdown : public ComboboxBase {
    Q_OBJECT
public:
    explicit ComboboxPopdown(QWidget* parent = nullptr);
    static ComboboxPopdown* FromTag(QWidget* windowOrGroup, const QString& tag);
    static ComboboxPopdown* Cast(QWidget* item) { return qobject_cast<ComboboxPopdown*>(item); }
    TextItem* EntryItem() const { return m_entry; }
    void SetFilterSpec(const QString& filterText);

private:
    TextItem* m_entry = nullptr;
};

// The pop-down list of a DescriptionCombobox: the value in column 0, its description in column 1.
class Choicebox : public QTreeView {
    Q_OBJECT
public:
    explicit Choicebox(QWidget* parent = nullptr);
    // Column 0 as wide as the widest value plus 10, column 1 275 wide.
    void FitColumns(const QComboBox& box);
};

class DescriptionCombobox : public ComboboxBase {
    Q_OBJECT
public:
    explicit DescriptionCombobox(QWidget* parent = nullptr);
    static DescriptionCombobox* FromTag(QWidget* windowOrGroup, const QString& tag);
    static DescriptionCombobox* Cast(QWidget* item) { return qobject_cast<DescriptionCombobox*>(item); }
    void showPopup() override;

private:
    Choicebox* m_list = nullptr;
};
