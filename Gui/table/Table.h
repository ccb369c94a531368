#pragma once
// The input table: the table of most input windows and of every report window. At load its cells
// become white; at its first opening after a load its columns widen once to fit their titles.
// A column whose width the program did not give widens to fit its cells' texts into the room the
// columns leave empty in the cells' view (never narrowed, a hidden column stays hidden).
// Cells are edited by the program's text editor TableTextEditor (with the column's filter spec)
// and, in check columns, by TableCheckEditor.

#include "TableEditors.h"
#include "ktable.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kit {
class Window;
}

class Table : public ktable {
    Q_OBJECT
public:
    explicit Table(QWidget* parent = nullptr);
    // The open edit is dropped and the handlers that follow the cells are gone before the
    // table's own members go.
    ~Table() override;

    // Puts a new Table in place of the window's item of the tag and loads it (its "KTABLES"
    // entry is the one named by the tag); kit::Failure when the window has no such item.
    static Table* FromTag(kit::Window& window, const QString& tag);
    // The item when it is a Table, else none.
    static Table* Cast(QWidget* item) { return qobject_cast<Table*>(item); }

    // The table's load: the cells' area becomes white; the titles are fitted at the next opening.
    int LoadInit() override;
    // Widens once every column whose own title is wider than the column (never narrows it, adds
    // no margin), and the columns of a group whose title is wider than they are together; waits
    // while the column header is hidden.
    void Open();
    int HasFittedHeaders() const { return m_headerFit; }
    // The widest cell text of the column met so far, with the cell's margins (0 for none).
    int ContentWidth(int column) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitGroupTitles();
    void followCells();
    // Cells whose texts were not measured yet: rows first to last of the columns.
    void noteChangedCells(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void fitColumnsToContent();

    int m_headerFit = 0;
    std::vector<int> m_contentWidths;
    // Per column, the first and last row not measured yet.
    std::map<int, std::pair<int, int>> m_unmeasured;
    bool m_fitQueued = false;
};

// ---- The text entry of the table ---------------------------------------------------------------

// How the table's text editing item is made. The program's text items (their filter spec, undo
// record and the marking of their window) belong to the window framework, which installs its own
// maker at start-up; until one is installed the item is a plain entry that marks its window
// modified when the user types.
struct TableTextEntryMaker {
    std::function<QLineEdit*(QWidget* parent)> make;
    // Gives the entry the filter of a spec (the column's, or none).
    std::function<void(QLineEdit& entry, const QString& spec)> setFilterSpec;
};
void setTableTextEntryMaker(TableTextEntryMaker maker);

// The shared text item of a table's TableTextEditors.
class TableTextDelegate : public ktableEditorDelegate {
    Q_OBJECT
public:
    explicit TableTextDelegate(ktable& table);
    QLineEdit& Entry() const { return static_cast<QLineEdit&>(*GetItem()); }
    void SetFilterSpec(const std::optional<QString>& spec);
};

// The input table's text editor: the shared entry takes the editor's filter spec at each edit.
// It has no clone: a copy of a table carries no TableTextEditor.
class TableTextEditor : public TextCellEditor<TableTextDelegate> {
public:
    explicit TableTextEditor(ktable& table) : TextCellEditor(table) {}

    // The filter spec of the cells this editor edits (a "Messages" spec text); none clears.
    void SetFilterSpec(std::optional<QString> spec) { m_filterSpec = std::move(spec); }
    const std::optional<QString>& GetFilterSpec() const { return m_filterSpec; }

protected:
    void PrepareEntry(TableTextDelegate& shared) override { shared.SetFilterSpec(m_filterSpec); }

private:
    std::optional<QString> m_filterSpec;
};

// A new TableTextEditor for the table.
TableTextEditor* newTableTextEditor(ktable& table);

// The input table's check editor. A cell turns over only by the user's own click or key on it:
// an edit begun by a click shows the cell turned over, as the base editor does, and one begun any
// other way (the focus arriving at the table, a keyboard move) shows it as stored. A Dialog that
// holds the table is marked modified when the user turns a cell over, by the click that begins
// the edit or by the toggle's own click or key.
class TableCheckEditor : public ktableCheckEditor {
public:
    explicit TableCheckEditor(ktable& table);
    int BeginEdit(int row, int column, int flag, const QRect& rect) override;
};

// Marks the window that holds the widget modified, as typing into it does: a Dialog or a Confirm
// (dialogsOnly: a Dialog only); a report window keeps no modified state.
void markTableWindowModified(const QWidget& widget, bool dialogsOnly = false);
