#pragma once
// Cell editors. A cell is editable when its resolved ReadOnly is 0 and it has a resolved editor;
// an editor is given to one cell, a row, a column or the whole table, and the record that holds
// it owns it. Three kinds are provided: a check box (ktableCheckEditor; the cell reads "True" or
// "False"), a drop-down choice (ktablePopdownEditor) and a text field (ktableTextEditor); window
// classes derive their own from these or from ktableEditor.
//
// Each kind shows one editing item over the cell being edited. The item is shared by all editors
// of that kind on one table: it belongs to the kind's delegate for the table (a child of the
// table, made with the table's first editor of the kind and deleted with its last), lives in the
// cell view (so it scrolls with the cells and never paints over the headers) and is hidden and
// disabled between edits.

#include "ktable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>

class QPainter;

// A pointer event over the table's cells: its place in the cell view's viewport and the cell
// under it (-1, -1 for none).
struct ktablePointer {
    QPoint position;
    int row = -1;
    int column = -1;
    Qt::KeyboardModifiers modifiers;
};

class ktableEditor {
public:
    virtual ~ktableEditor() = default;

    // A new editor of the same kind and settings for another table (a table's copy); none when
    // the kind is not copied.
    virtual ktableEditor* Clone(ktable& table) const;
    // Non-zero: the editor drew the cell's background (contents), the view draws nothing more.
    virtual int DrawBackground(QPainter& painter, int row, int column, int selected, const QRect& rect);
    virtual int DrawContent(QPainter& painter, int row, int column, int selected, const QRect& rect);
    // Non-zero: the edit of the cell started over the rectangle (the cell's, in the viewport).
    virtual int BeginEdit(int row, int column, int flag, const QRect& rect);
    virtual int CommitEdit(int row, int column);
    virtual int CancelEdit(int row, int column);
    // The editing item.
    virtual QWidget* GetItem();
    // Non-zero: the editor took the pointer event.
    virtual int HandleButtonDown(const ktablePointer& pointer);
    virtual int HandleButtonUp(const ktablePointer& pointer);
    virtual int HandleDetail(const ktablePointer& pointer);
    virtual int HandleDrag(const ktablePointer& pointer);
};

// Shared by the editors: whether the table is editing exactly that cell.
bool isEditingCell(const ktable& table, int row, int column);
// Gives the editing item the cell's resolved justification, font and colours.
void styleEditingItem(QWidget& item, const ktable& table, int row, int column);

// ---- The shared editing items ------------------------------------------------------------------

// The toggle of check cells; its value is 1 when checked.
class ktableCheck : public QAbstractButton {
    Q_OBJECT
public:
    explicit ktableCheck(QWidget* parent = nullptr);
    int GetValue() const { return isChecked() ? 1 : 0; }
    void SetValue(int value) { setChecked(value == 1); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ktablePopdown : public QComboBox {
    Q_OBJECT
public:
    explicit ktablePopdown(QWidget* parent = nullptr);
};

class ktableTextItem : public QLineEdit {
    Q_OBJECT
public:
    explicit ktableTextItem(QWidget* parent = nullptr);
};

// The delegate of one editor kind on one table: owns the kind's shared item and counts the
// editors of the kind that serve the table.
class ktableEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ~ktableEditorDelegate() override;
    ktable& GetTable() const { return m_table; }
    QWidget* GetItem() const { return m_item; }
    int GetEditorCount() const { return m_editors; }

    // The kind's delegate of the table, made when the table has none; counts one more editor.
    template <class Delegate>
    static Delegate& Acquire(ktable& table);
    // Counts one editor less; the last one deletes the delegate and its item.
    template <class Delegate>
    static void Release(ktable& table);
    template <class Delegate>
    static Delegate* Find(const ktable& table);

    // Puts the item over the rectangle, enabled and shown, with the keyboard focus.
    void ShowItem(const QRect& rect);
    // Hides and disables the item; the focus goes back to the cell view.
    void HideItem();

protected:
    ktableEditorDelegate(ktable& table, QWidget* item);
    // Whether the delete of the delegate also deletes its item (the table keeps some items).
    bool m_deleteItem = true;

private:
    ktable& m_table;
    QWidget* m_item;
    int m_editors = 0;
};

class ktableCheckDelegate : public ktableEditorDelegate {
    Q_OBJECT
public:
    explicit ktableCheckDelegate(ktable& table);
    ktableCheck& Check() const { return static_cast<ktableCheck&>(*GetItem()); }
    // The check mark of a cell, on or off, centred in the rectangle (dimmed when not enabled).
    static void DrawMark(QPainter& painter, const QRect& rect, bool on, bool enabled, const QWidget* widget);
};

class ktablePopdownDelegate : public ktableEditorDelegate {
    Q_OBJECT
public:
    explicit ktablePopdownDelegate(ktable& table);
    ktablePopdown& Popdown() const { return static_cast<ktablePopdown&>(*GetItem()); }
};

class ktableTextDelegate : public ktableEditorDelegate {
    Q_OBJECT
public:
    explicit ktableTextDelegate(ktable& table);
    QLineEdit& Entry() const { return static_cast<QLineEdit&>(*GetItem()); }
};

// ---- The three editors -------------------------------------------------------------------------

class ktableCheckEditor : public ktableEditor {
public:
    explicit ktableCheckEditor(ktable& table);
    ~ktableCheckEditor() override;

    ktableEditor* Clone(ktable& table) const override;
    // The highlight when selected, else the cell's resolved background.
    int DrawBackground(QPainter& painter, int row, int column, int selected, const QRect& rect) override;
    // The mark of the cell's text ("True" on), centred.
    int DrawContent(QPainter& painter, int row, int column, int selected, const QRect& rect) override;
    // The toggle shows the pending value of the click that begins the edit on its own cell, else
    // the cell's state: an edit begun by the keyboard or by the focus arriving turns nothing over.
    int BeginEdit(int row, int column, int flag, const QRect& rect) override;
    // Writes "True" or "False".
    int CommitEdit(int row, int column) override;
    int CancelEdit(int row, int column) override;
    QWidget* GetItem() override;
    // A press drops what an earlier click left pending; on an editable cell that is not being
    // edited it remembers the cell and its state.
    int HandleButtonDown(const ktablePointer& pointer) override;
    // A release over the pressed cell makes the opposite state pending for the edit it starts.
    int HandleButtonUp(const ktablePointer& pointer) override;

    int GetPressValue() const { return m_pressValue; }
    int GetPendingValue() const { return m_pendingValue; }

protected:
    ktable& GetTable() const { return m_table; }
    ktableCheck& Check() const;

private:
    ktable& m_table;
    int m_pressValue = -1;
    int m_pendingValue = -1;
    int m_pendingRow = -1;
    int m_pendingColumn = -1;
};

class ktablePopdownEditor : public ktableEditor {
public:
    explicit ktablePopdownEditor(ktable& table);
    ~ktablePopdownEditor() override;

    ktableEditor* Clone(ktable& table) const override;
    // 1 (nothing drawn) while the drop-down covers this cell.
    int DrawBackground(QPainter& painter, int row, int column, int selected, const QRect& rect) override;
    int DrawContent(QPainter& painter, int row, int column, int selected, const QRect& rect) override;
    // Fills the drop-down with the choices, the last one equal to the cell's text selected (else
    // the first), at most 5 lines shown.
    int BeginEdit(int row, int column, int flag, const QRect& rect) override;
    // Writes the selected choice (nothing when none is selected) when this cell is the one edited.
    int CommitEdit(int row, int column) override;
    int CancelEdit(int row, int column) override;
    QWidget* GetItem() override;

    // The editor keeps the choices; none (nullopt) for no list.
    void SetChoices(std::optional<QStringList> choices) { m_choices = std::move(choices); }
    const std::optional<QStringList>& GetChoices() const { return m_choices; }

private:
    bool editingCell(int row, int column) const;

    ktable& m_table;
    std::optional<QStringList> m_choices;
};

// Shared by the text editors: starts the edit of a cell in the entry (the cell's text, all of it
// selected, its justification, font and colours) and writes the entry's text back.
void beginTextEdit(QLineEdit& entry, const ktable& table, int row, int column);
void commitTextEdit(const QLineEdit& entry, ktable& table, int row, int column);

// The editing of a text cell through the shared line entry of a delegate kind: the entry over the
// cell, 3 pixels larger on every side; the view draws nothing of the cell while it is edited. The
// widget's text editor and the input table's are this with their own kind of entry.
template <class Delegate>
class TextCellEditor : public ktableEditor {
public:
    explicit TextCellEditor(ktable& table) : m_table(table) { ktableEditorDelegate::Acquire<Delegate>(table); }
    ~TextCellEditor() override { ktableEditorDelegate::Release<Delegate>(m_table); }

    int DrawBackground(QPainter&, int row, int column, int, const QRect&) override
    {
        return isEditingCell(m_table, row, column) ? 1 : 0;
    }
    int DrawContent(QPainter&, int row, int column, int, const QRect&) override
    {
        return isEditingCell(m_table, row, column) ? 1 : 0;
    }
    int BeginEdit(int row, int column, int, const QRect& rect) override
    {
        Delegate* shared = delegate();
        if (!shared) return 0;
        PrepareEntry(*shared);
        beginTextEdit(shared->Entry(), m_table, row, column);
        shared->ShowItem(rect.adjusted(-3, -3, 3, 3));
        return 1;
    }
    int CommitEdit(int row, int column) override
    {
        Delegate* shared = delegate();
        if (!shared) return 1;
        commitTextEdit(shared->Entry(), m_table, row, column);
        shared->HideItem();
        return 1;
    }
    int CancelEdit(int, int) override
    {
        if (Delegate* shared = delegate()) shared->HideItem();
        return 1;
    }
    QWidget* GetItem() override
    {
        Delegate* shared = delegate();
        return shared ? shared->GetItem() : nullptr;
    }

protected:
    // What the kind does to its entry before an edit.
    virtual void PrepareEntry(Delegate&) {}
    Delegate* delegate() const { return ktableEditorDelegate::Find<Delegate>(m_table); }

private:
    ktable& m_table;
};

class ktableTextEditor : public TextCellEditor<ktableTextDelegate> {
public:
    explicit ktableTextEditor(ktable& table) : TextCellEditor(table) {}
    ktableEditor* Clone(ktable& table) const override;
};

// The factories for plain code: a new editor for the table.
ktableEditor* newktableCheckEditor(ktable& table);
ktableEditor* createKtablePopdownEditor(ktable& table);
ktableEditor* createKtableTextEditor(ktable& table);

// ---- Templates ------------------------------------------------------------------------------

template <class Delegate>
Delegate* ktableEditorDelegate::Find(const ktable& table)
{
    return table.findChild<Delegate*>(QString(), Qt::FindDirectChildrenOnly);
}

template <class Delegate>
Delegate& ktableEditorDelegate::Acquire(ktable& table)
{
    Delegate* delegate = Find<Delegate>(table);
    if (!delegate) delegate = new Delegate(table);
    ++delegate->m_editors;
    return *delegate;
}

template <class Delegate>
void ktableEditorDelegate::Release(ktable& table)
{
    Delegate* delegate = Find<Delegate>(table);
    if (delegate && --delegate->m_editors <= 0) delete delegate;
}
