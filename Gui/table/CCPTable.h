#pragma once
// Cut, copy and paste of table cells as plain text: cells separated by tabs, rows by line feeds,
// no separator after the last cell, no quoting. A block is anchored at the selection's top-left
// cell (the smallest selected row and the smallest selected column) and runs down while that
// column stays selected and right while the row stays selected.
//
// A paste fills cells right of and below the anchor, adds rows at the bottom as needed (never
// columns), skips read-only cells silently and stops with one beep at the first field right of the
// last column. A carriage return before a line feed ends the row with it (a spreadsheet's lines);
// a lone carriage return belongs to the cell. A cut or paste that changed a cell marks the window
// that holds the table modified.

#include "TableViews.h"
#include "ktable.h"

class CCPTable : public ktable {
    Q_OBJECT
public:
    explicit CCPTable(QWidget* parent = nullptr) : ktable(parent) {}
    kMainView* NewCellView() override;
};

// The cell view of a CCPTable: Ctrl+X, Ctrl+C and Ctrl+V, and the application's "Cut", "Copy"
// and "Paste" commands (which reach the focused item's slots).
class CCPMainView : public kMainView {
    Q_OBJECT
public:
    explicit CCPMainView(ktable& table) : kMainView(table) {}
    ktable& GetTable() const { return kMainView::GetTable(); }
    // The selected block to the clipboard; with cut set its editable cells are emptied (a
    // read-only cell is kept, with one beep).
    void CopySelection(int cut);
    // The clipboard's text into the table at the selection.
    void Paste();

public slots:
    void cut() { CopySelection(1); }
    void copy() { CopySelection(0); }
    void paste() { Paste(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Pastes the text into the table at its selection (nothing without a selection). Answers whether
// a cell changed.
bool pasteClipboardText(ktable& table, const QString& text);
// The selected block as clipboard text; with cut set, its editable cells are emptied. With row
// titles, each row starts with the row's own title and every cell is preceded by a tab. Answers
// whether a cut changed a cell.
bool copySelectedCells(ktable& table, int cut, bool rowTitles, QString& text);
// The structure inventory's copy: the selected block with each row's title in front, put on the
// clipboard.
void copyTableWithRowTitles(ktable& table, int cut);
