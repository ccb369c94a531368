#pragma once
// The table widget of the window program. Every grid of the program (the editors' input tables,
// the result and report tables, printed tables) is a ktable or derives from it.
//
// Cells are addressed (row, column); row -1 addresses the column header (and, for row attributes,
// all rows), column -2 the row header (and, for column attributes, all columns), and (-1, -2) the
// table-wide default. A cell's attribute resolves to its own value, else its row's, else its
// column's resolved value (the column's own, else the columns' default, else the view's). A cell
// for which nothing is set anywhere is read-only; a table is editable only where some level sets
// ReadOnly to 0 and an editor.
//
// Reads of a row or column that does not exist throw std::out_of_range with one of the texts
// kNoSuchRow, kNoSuchColumnInHeader, kNoSuchColumn; so do rows below -1, columns below -2 and
// column -1 for any operation. Writes grow the stores to reach the addressed record.
//
// On Qt: a QAbstractTableModel (ktableModel) owns the three stores and the resolution, and
// answers data and flags by it (the table's reads and writes of attributes go through it); the cell view kMainView is a QTableView whose headers are the column header
// view kcolumnListView and the row header view krowListView; the corner button ktablebutton sits
// where the two meet. Edits run through cell editors (ktableEditor): the view hands a cell to its
// resolved editor, whose kind keeps one shared editing item per table.
//
// A table is built in two steps, as the kit builds its items: construct it, then Init (in code)
// or LoadInit (from its window, applying its "KTABLES" entry).

#include "TableAttributes.h"
#include "TableStores.h"

#include <QCursor>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <set>

class QMouseEvent;
class QKeyEvent;
class kColumnGroup;
class kColumnGroupItem;
class kMainView;
class kcolumnListView;
class krowListView;
class ktablebutton;
class ktableEditor;
class ktableLook;
class ktableModel;
struct ktablePointer;

namespace kit {
class Window;
}

class ktable : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kNoSuchRow = "This row does not exist in the table.";
    static constexpr const char* kNoSuchColumnInHeader = "This column does not exist in the column header.";
    static constexpr const char* kNoSuchColumn = "This column does not exist in the table.";
    // The row header's width unless set.
    static constexpr int kDefaultRowHeaderWidth = 25;

    explicit ktable(QWidget* parent = nullptr);
    ~ktable() override;

    // ---- Building and copying ----------------------------------------------------------
    // Builds the children with the defaults: both headers shown, rows and columns selectable,
    // columns resizable, rows not, grid lines on, row header width 25, no rows, no columns.
    virtual void Init();
    // Init, then applies the entry named by the table's tag (its object name) in "KTABLES";
    // answers 0 when the dictionary or the entry is missing.
    virtual int LoadInit();
    // Makes this table a copy of the source: stores and their records (no editors), switches,
    // widths, groups, selection modes; every editor of the source is cloned for this table. The
    // copied cell store has no observer, so the header stores do not follow its rows and columns.
    virtual void CopyFrom(const ktable& source);
    void Copy(const ktable& source) { CopyFrom(source); }

    // ---- Settings ("KTABLES") -----------------------------------------------------------
    // Applies one entry of "KTABLES" (missing keys change nothing).
    virtual void LoadSettings(const QJsonObject& entry);
    // The table's entry: counts, switches, groups, widths and every attribute set on a row, a
    // column or the defaults (values that come from fallbacks are not written).
    virtual QJsonObject StoreSettings() const;
    // Writes the entry under the table's tag into the writable copy of "KTABLES".
    void Store() const;

    // ---- Factories (derived tables make their own views) --------------------------------
    virtual std::unique_ptr<klist> NewCellStore();
    virtual std::unique_ptr<kheaderList> NewRowHeaderStore();
    virtual std::unique_ptr<kheaderList> NewColumnHeaderStore();
    virtual kMainView* NewCellView();
    virtual krowListView* NewRowHeaderView();
    virtual kcolumnListView* NewColumnHeaderView();
    virtual ktablebutton* NewCornerButton();

    klist* GetCellStore() const;
    kheaderList* GetRowHeaderStore() const;
    kheaderList* GetColumnHeaderStore() const;
    kMainView* GetCellView() const { return m_cellView; }
    krowListView* GetRowHeaderView() const { return m_rowView; }
    kcolumnListView* GetColumnHeaderView() const { return m_columnView; }
    ktablebutton* GetCornerButton() const { return m_corner; }
    ktableModel* GetModel() const { return m_model.get(); }
    QCursor GetColumnResizeCursor() const;
    QCursor GetRowResizeCursor() const;

    // ---- Columns ------------------------------------------------------------------------
    void SetColumnHeaderShown(int on);
    // The column header store gets n columns.
    void SetHeaderCount(int n);
    void SetColumnsSelectable(int on);
    void SetColumnsResizable(int on) { m_columnsResizable = on; }
    // Content width of the column (-2: every column): -1 restores the default width, 0 makes the
    // column zero wide. A column beyond the cells keeps its width until it exists.
    void SetColumnWidth(int column, int width);
    void SetColumnCount(int n);

    void SetColumnTitleString(int column, const char* title);
    void SetColumnTitle(int column, const QString& title);
    void SetColumnTitleFont(int column, const QFont& font);
    void SetColumnTitleJustify(int column, int justify);
    void SetColumnTitleForeground(int column, const QColor& colour);
    void SetColumnTitleBackground(int column, const QColor& colour);
    void SetColumnTitleExtra(int column, int extra);
    void SetColumnTextString(int column, const char* text);
    void SetColumnText(int column, const QString& text);
    void SetColumnFont(int column, const QFont& font);
    void SetColumnJustify(int column, int justify);
    void SetColumnForeground(int column, const QColor& colour);
    void SetColumnBackground(int column, const QColor& colour);
    // The column's record takes the editor.
    void SetColumnEditor(int column, ktableEditor* editor);
    void SetColumnReadOnly(int column, int readOnly);
    void SetColumnExtra(int column, int extra);

    int IsColumnHeaderShown() const { return m_columnHeaderShown; }
    int GetHeaderCount() const;
    int AreColumnsSelectable() const { return m_columnsSelectable; }
    int AreColumnsResizable() const { return m_columnsResizable; }
    int GetColumnWidth(int column) const;
    // Whether the program gave the column its width (SetColumnWidth after the table's settings
    // were read); a width the settings or the table's own fitting gave is not given.
    bool IsColumnWidthGiven(int column) const { return m_givenColumnWidths.count(column) > 0; }
    int GetColumnCount() const;

    // The column's own values (the unset value when it has none).
    const char* GetColumnTitleString(int column) const;
    QString GetColumnTitle(int column) const;
    std::optional<QFont> GetColumnTitleFont(int column) const;
    int GetColumnTitleJustify(int column) const;
    QColor GetColumnTitleForeground(int column) const;
    QColor GetColumnTitleBackground(int column) const;
    int GetColumnTitleExtra(int column) const;
    const char* GetColumnTextString(int column) const;
    QString GetColumnText(int column) const;
    std::optional<QFont> GetColumnFont(int column) const;
    int GetColumnJustify(int column) const;
    QColor GetColumnForeground(int column) const;
    QColor GetColumnBackground(int column) const;
    ktableEditor* GetColumnEditor(int column) const;
    int GetColumnReadOnly(int column) const;
    int GetColumnExtra(int column) const;

    // The column's resolved values: its own, else the columns' default, else the fallback.
    const char* FindColumnTitleString(int column) const;
    QString FindColumnTitle(int column) const;
    QFont FindColumnTitleFont(int column) const;
    int FindColumnTitleJustify(int column) const;
    QColor FindColumnTitleForeground(int column) const;
    QColor FindColumnTitleBackground(int column) const;
    int FindColumnTitleExtra(int column) const;
    const char* FindColumnTextString(int column) const;
    QString FindColumnText(int column) const;
    QFont FindColumnFont(int column) const;
    int FindColumnJustify(int column) const;
    QColor FindColumnForeground(int column) const;
    QColor FindColumnBackground(int column) const;
    ktableEditor* FindColumnEditor(int column) const;
    int FindColumnReadOnly(int column) const;
    int FindColumnExtra(int column) const;

    // ---- Rows ---------------------------------------------------------------------------
    void SetRowHeaderShown(int on);
    void SetRowsSelectable(int on);
    void SetRowsResizable(int on) { m_rowsResizable = on; }
    // A negative width gives the default of 25.
    void SetRowHeaderWidth(int width);
    // Content height of the row (-1: every row); -1 restores the default height.
    void SetRowHeight(int row, int height);
    void SetRowCount(int n);

    void SetRowTitleString(int row, const char* title);
    void SetRowTitle(int row, const QString& title);
    void SetRowTitleFont(int row, const QFont& font);
    void SetRowTitleJustify(int row, int justify);
    void SetRowTitleForeground(int row, const QColor& colour);
    void SetRowTitleBackground(int row, const QColor& colour);
    void SetRowTitleExtra(int row, int extra);
    void SetRowTextString(int row, const char* text);
    void SetRowText(int row, const QString& text);
    void SetRowFont(int row, const QFont& font);
    void SetRowJustify(int row, int justify);
    void SetRowForeground(int row, const QColor& colour);
    void SetRowBackground(int row, const QColor& colour);
    void SetRowEditor(int row, ktableEditor* editor);
    void SetRowReadOnly(int row, int readOnly);
    void SetRowExtra(int row, int extra);

    int IsRowHeaderShown() const { return m_rowHeaderShown; }
    int AreRowsSelectable() const { return m_rowsSelectable; }
    int AreRowsResizable() const { return m_rowsResizable; }
    int GetRowHeaderWidth() const { return m_rowHeaderWidth; }
    int GetRowHeight(int row) const;
    int GetRowCount() const;

    const char* GetRowTitleString(int row) const;
    QString GetRowTitle(int row) const;
    std::optional<QFont> GetRowTitleFont(int row) const;
    int GetRowTitleJustify(int row) const;
    QColor GetRowTitleForeground(int row) const;
    QColor GetRowTitleBackground(int row) const;
    int GetRowTitleExtra(int row) const;
    const char* GetRowTextString(int row) const;
    QString GetRowText(int row) const;
    std::optional<QFont> GetRowFont(int row) const;
    int GetRowJustify(int row) const;
    QColor GetRowForeground(int row) const;
    QColor GetRowBackground(int row) const;
    ktableEditor* GetRowEditor(int row) const;
    int GetRowReadOnly(int row) const;
    int GetRowExtra(int row) const;

    const char* FindRowTitleString(int row) const;
    QString FindRowTitle(int row) const;
    QFont FindRowTitleFont(int row) const;
    int FindRowTitleJustify(int row) const;
    QColor FindRowTitleForeground(int row) const;
    QColor FindRowTitleBackground(int row) const;
    int FindRowTitleExtra(int row) const;
    const char* FindRowTextString(int row) const;
    QString FindRowText(int row) const;
    QFont FindRowFont(int row) const;
    int FindRowJustify(int row) const;
    QColor FindRowForeground(int row) const;
    QColor FindRowBackground(int row) const;
    ktableEditor* FindRowEditor(int row) const;
    int FindRowReadOnly(int row) const;
    int FindRowExtra(int row) const;

    // ---- Cells --------------------------------------------------------------------------
    void SetCellBackground(int row, int column, const QColor& colour);
    // The record addressed takes the editor.
    void SetCellEditor(int row, int column, ktableEditor* editor);
    void SetCellFont(int row, int column, const QFont& font);
    void SetCellForeground(int row, int column, const QColor& colour);
    void SetCellJustify(int row, int column, int justify);
    void SetCellReadOnly(int row, int column, int readOnly);
    // A copy of the UTF-8 characters; none clears the text.
    void SetCellTextString(int row, int column, const char* text);
    // A null string clears the text.
    void SetCellText(int row, int column, const QString& text);
    void SetCellExtra(int row, int column, int extra);

    QColor GetCellBackground(int row, int column) const;
    ktableEditor* GetCellEditor(int row, int column) const;
    std::optional<QFont> GetCellFont(int row, int column) const;
    QColor GetCellForeground(int row, int column) const;
    int GetCellJustify(int row, int column) const;
    int GetCellReadOnly(int row, int column) const;
    // The stored characters (valid until the text changes), none when the cell has no text.
    const char* GetCellTextString(int row, int column) const;
    QString GetCellText(int row, int column) const;
    int GetCellExtra(int row, int column) const;

    QColor FindCellBackground(int row, int column) const;
    ktableEditor* FindCellEditor(int row, int column) const;
    QFont FindCellFont(int row, int column) const;
    QColor FindCellForeground(int row, int column) const;
    int FindCellJustify(int row, int column) const;
    int FindCellReadOnly(int row, int column) const;
    const char* FindCellTextString(int row, int column) const;
    QString FindCellText(int row, int column) const;
    int FindCellExtra(int row, int column) const;

    // ---- Editing ------------------------------------------------------------------------
    int IsEditing() const { return m_editing; }
    int GetEditColumn() const { return m_editColumn; }
    int GetEditRow() const { return m_editRow; }
    // Ends the edit in progress through the edited cell's editor; 0 when there is none.
    int CommitEdit();
    int CancelEdit();
    void SetPressedCell(int row, int column);
    void GetPressedCell(int& row, int& column) const;
    void SetDoubleClickEdit(int on) { m_doubleClickEdit = on; }
    int IsDoubleClickEdit() const { return m_doubleClickEdit; }
    // Starts the edit of the cell through its resolved editor when it is editable (not read-only,
    // with an editor); 1 when the edit began. The cell view calls it when one cell is chosen.
    int BeginEditAt(int row, int column);

    // The next (previous) editable cell after (before) the given one in row-major order: not
    // read-only, with a width and a height. Column -1 starts before a row's first cell.
    int FindNextEditableCell(int row, int column, int forward, int& outRow, int& outColumn) const;
    // How far the cell view must scroll to show the cell.
    void ScrollOffsetForCell(int row, int column, int& dx, int& dy) const;

    // ---- Column groups ------------------------------------------------------------------
    kColumnGroup* GetColumnGroups() const { return m_groups.get(); }
    // The table takes the group; the column header grows to show it.
    void AddColumnGroup(kColumnGroupItem* group);

    // ---- Layout, scroll bars, events ----------------------------------------------------
    void Relayout();
    void SetHorzBar(int on);
    void SetVertBar(int on);
    int HasHorzBar() const { return m_horzBar; }
    int HasVertBar() const { return m_vertBar; }
    void SetHorzGrid(int on);
    void SetVertGrid(int on);
    int HasHorzGrid() const { return m_horzGrid; }
    int HasVertGrid() const { return m_vertGrid; }
    // The column header's height as the titles and groups need it (it never shrinks here).
    void recomputeColumnHeaderHeight(int column);

    // Pointer presses and releases over the cells go to the cell's resolved editor first; a
    // non-zero answer means the editor took the event.
    int ButtonDown(const ktablePointer& pointer);
    int ButtonUp(const ktablePointer& pointer);
    int Detail(const ktablePointer& pointer);
    int Drag(const ktablePointer& pointer);
    // The table's keys ("Abandon", "Confirm", "Begin", "End", "FocusNext", "FocusPrev", the
    // arrows and Delete); true when the key was taken.
    bool KeyDown(QKeyEvent* event);

    QSize sizeHint() const override;

    // The model's resolution without the index checks (for the views and editors).
    QString ResolvedText(int row, int column) const;
    int ResolvedReadOnly(int row, int column) const;
    ktableEditor* ResolvedEditor(int row, int column) const;
    QFont ResolvedFont(int row, int column) const;
    QColor ResolvedForeground(int row, int column) const;
    QColor ResolvedBackground(int row, int column) const;
    int ResolvedJustify(int row, int column) const;
    // Whether the cell's resolved text is "True" (check cells).
    bool ResolvedTrue(int row, int column) const;

protected:
    // The first step of a table's destruction, taken by the destructor of every table class before
    // its own members go: the open edit is dropped (the cells go with the table, so nothing is
    // written and nothing reports a changed cell) and no signal of the model or the window reaches
    // a handler of the table any more; the table begins no edit after it. Later calls do nothing.
    void BeginDestruction();
    virtual void CreateChildren();
    // Sets the width as the table's own fitting does: the column's width is not given by it.
    void FitColumnWidth(int column, int width);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class kMainView;

    void destroyChildren();
    void buildViews();
    void applyHeaderSwitches();
    void connectToWindow();
    void clearEditState();
    void selectSingleCell(int row, int column);
    bool currentCell(int& row, int& column) const;
    // Empties the one chosen cell when it is an editable text cell (the window marked modified);
    // false when the choice is not one such cell.
    bool clearChosenCell();
    void growRowsForColumnFont(const QFont& font);
    void growRowForFont(int row, const QFont& font);
    void applyPendingSizes();
    // Keeps the given widths with their columns when columns come or go before them (columns
    // beyond the old count are still to come and keep their place).
    void shiftGivenWidths(int first, int count, int oldCount);
    // The height of a row unless set: the cells' font with the margins.
    int defaultRowSection() const;
    void watchOutsidePresses(QWidget* widget);

    // Checks of an address: std::out_of_range when it cannot be read.
    void checkCellRead(int row, int column) const;
    void checkCellAddress(int row, int column) const;
    void checkColumnAddress(int column) const;
    void checkRowAddress(int row) const;

    // The generic forms of the attribute operations (A is an attribute of TableAttributeTraits.h).
    template <class A> void setCellAttribute(int row, int column, typename A::Value value);
    template <class A> typename A::Value getCellAttribute(int row, int column) const;
    template <class A> typename A::Value findCellAttribute(int row, int column) const;
    template <class A> void setColumnAttribute(int column, typename A::Value value);
    template <class A> typename A::Value getColumnAttribute(int column) const;
    template <class A> typename A::Value findColumnAttribute(int column) const;
    template <class A> void setRowAttribute(int row, typename A::Value value);
    template <class A> typename A::Value getRowAttribute(int row) const;
    template <class A> typename A::Value findRowAttribute(int row) const;

    // The fonts and colours of the views, for the model's fallbacks.
    std::unique_ptr<ktableLook> m_look;
    std::unique_ptr<ktableModel> m_model;
    std::unique_ptr<ktablemainObserver> m_observer;
    std::unique_ptr<kColumnGroup> m_groups;
    kMainView* m_cellView = nullptr;
    kcolumnListView* m_columnView = nullptr;
    krowListView* m_rowView = nullptr;
    ktablebutton* m_corner = nullptr;
    QPointer<kit::Window> m_window;
    QMetaObject::Connection m_windowConnection;

    int m_columnsSelectable = 0;
    int m_rowsSelectable = 0;
    int m_columnsResizable = 0;
    int m_rowsResizable = 0;
    int m_columnHeaderShown = 0;
    int m_rowHeaderShown = 0;
    int m_rowHeaderWidth = kDefaultRowHeaderWidth;
    int m_horzBar = 1;
    int m_vertBar = 1;
    int m_horzGrid = 1;
    int m_vertGrid = 1;
    int m_editing = 0;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_pressedRow = -1;
    int m_pressedColumn = -1;
    int m_doubleClickEdit = 0;
    bool m_endingEdit = false;
    bool m_destroying = false;
    // Widths (heights) set for columns (rows) that do not exist yet, applied when they come.
    std::map<int, int> m_pendingColumnWidths;
    std::map<int, int> m_pendingRowHeights;
    // Columns whose width the program gave; widths set while this is false are the table's own.
    std::set<int> m_givenColumnWidths;
    bool m_widthsGiven = true;
};
