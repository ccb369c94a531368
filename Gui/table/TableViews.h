#pragma once
// The views of the table: the cell view kMainView (a QTableView over the table's model) with its
// two headers, the column header view kcolumnListView (multi-line titles, column-group bands,
// column resizing) and the row header view krowListView (row titles with the row number put in
// for "%d", row resizing), and the corner button ktablebutton (selects every cell; with Ctrl, the
// kit's "Adjust", clears the selection).
//
// Each view draws one cell through virtual operations (DrawCellBackground, DrawCellContents,
// DrawGrid, DrawTitleFrame, DrawGroupFrame) that the print variants override; the printed pages
// are drawn through the same operations.
//
// Colour entries of the views, as the table's look numbers them: 0 text, 1 dimmed text,
// 2 background, 3 dimmed background, 4 light edge, 6 dark edge, 8 highlighted text,
// 10 highlight, 16 outer edge.

#include <QAbstractButton>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <vector>

class QRubberBand;
class ktable;
class kColumnGroupItem;

// The number of lines of a title split at every "\n" or "\r" (a run of them is one break, empty
// lines are dropped); 1 for none.
int countTitleLines(const QString& title);
// The lines of a title, split as countTitleLines splits it.
QStringList titleLines(const QString& title);
// Draws the title's lines in the rectangle: the rectangle less 1 on every side is cut into n
// slots from the top, one line in each, centred vertically; justification 0 left, 1 right (clipped
// to its slot), anything else centred.
void drawTitleLines(QPainter& painter, const QString& title, int n, int justify, const QRectF& rect);
// The height of one title line in the font: its height plus its descent, in whole pixels.
int titleLineHeight(const QFont& font);

class kMainView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kCellMargin = 2;

    explicit kMainView(ktable& table);
    ktable& GetTable() const { return m_table; }
    int CellMargin() const { return kCellMargin; }
    QColor Colour(int entry) const;

    // The kit's selection methods: 1 anything may be selected, 4 nothing stays selected.
    void SetSelectionMethod(int method);
    int GetSelectionMethod() const;

    // One cell: its background, its contents inset by the cell margin, its grid lines.
    void DrawCell(QPainter& painter, int row, int column, int selected, const QRect& rect) const;
    virtual void DrawCellBackground(QPainter& painter, int row, int column, int selected, const QRect& rect) const;
    virtual void DrawCellContents(QPainter& painter, int row, int column, int selected, const QRect& rect) const;
    virtual void DrawGrid(QPainter& painter, const QRect& rect) const;

    // The content margins: the headers' room.
    QMargins GetInsets() const { return viewportMargins(); }
    // The kit's selection notifications: 1 a new selection starts (an edit in progress is
    // committed), 2 the selection is being tracked, 3 it ended (one editable cell begins its edit).
    void SelectionChanged(int kind);
    // Moves the current cell; a single selection follows it.
    void SetCurrentCell(int row, int column);
    // The cell's rectangle in the viewport (its whole extent).
    QRect CellRect(int row, int column) const;
    // The cell under a viewport point; false outside the cells.
    bool CellAt(const QPoint& point, int& row, int& column) const;
    // Moves the current cell as the view's own arrow keys do.
    void NavigationKey(QKeyEvent* event);
    // Moves the keyboard focus to the next (previous) item of the window.
    void MoveFocusOn(bool forward);
    // Lays the headers and the corner button out again.
    void UpdateLayout() { updateGeometries(); }
    // True while a pointer release is handled: an edit begun meanwhile is begun by that click.
    bool IsFinishingClick() const { return m_finishingClick; }
    void keyboardSearch(const QString&) override {}

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void updateGeometries() override;

private:
    ktable& m_table;
    bool m_pointerDown = false;
    int m_clickCount = 0;  // clicks of the pointer event that made the selection; 0 for none
    bool m_finishingClick = false;
};

// Paints every cell of the cell view through the view's drawing operations (and through them
// the resolved editor's).
class kMainViewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit kMainViewDelegate(kMainView& view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    kMainView& m_view;
};

// The border between two sections of a header, taken and dragged by the pointer: near a border
// the pointer shows the resize cursor and takes the border of the section before it; while the
// button is down a bar follows the pointer across the header and the cells; the release gives the
// section its new size, or beeps and changes nothing when that size would be 0 or less.
class HeaderBorderDrag {
public:
    // The pointer moved with no button down.
    void PointerMoved(QHeaderView& header, const QPoint& at, bool resizable, const QCursor& cursor);
    // True when the press took a border.
    bool Press(QHeaderView& header, const QPoint& at);
    // True while a border is dragged.
    bool Drag(QHeaderView& header, const QPoint& at);
    // Ends a drag: the section's new content size (from its size before) goes to apply. True when
    // a border was dragged.
    bool Release(QHeaderView& header, const QPoint& at, int sizeBefore, const std::function<void(int, int)>& apply);
    int Section() const { return m_section; }

private:
    void showBar(QHeaderView& header, int at);

    int m_section = -1;  // the section whose border the pointer is on
    bool m_dragging = false;
    int m_start = 0;
    QRubberBand* m_bar = nullptr;
};

class kcolumnListView : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kCellMargin = 2;

    explicit kcolumnListView(ktable& table);
    ktable& GetTable() const { return m_table; }
    QColor Colour(int entry) const;

    // The header's one row: its content height (without the cell margins).
    void SetHeaderRowHeight(int height);
    int GetHeaderRowHeight() const { return m_rowHeight; }
    QSize sizeHint() const override;

    // Where a column's header cell puts its title and its group bands.
    struct Band {
        const kColumnGroupItem* group;
        QRect rect;  // the whole band, over every column of the group
    };
    struct CellLayout {
        QRect title;
        std::vector<Band> bands;
    };
    // The layout of the column's cell in the rectangle; columnSpan gives the left edge and the
    // width of any column as it is drawn.
    CellLayout LayoutOf(int column, const QRect& cellRect, const std::function<QPair<int, int>(int)>& columnSpan) const;

    virtual void DrawCellBackground(QPainter& painter, int column, int selected, const CellLayout& layout) const;
    virtual void DrawCellContents(QPainter& painter, int column, int selected, const CellLayout& layout) const;
    // A group is selected while every one of its columns is.
    virtual int IsGroupSelected(const kColumnGroupItem& group) const;
    virtual void DrawTitleFrame(QPainter& painter, const QRect& rect) const;
    virtual void DrawGroupFrame(QPainter& painter, const QRect& rect) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPair<int, int> sectionSpan(int column) const;

    ktable& m_table;
    int m_rowHeight;
    HeaderBorderDrag m_border;
};

class krowListView : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kCellMargin = 2;

    explicit krowListView(ktable& table);
    ktable& GetTable() const { return m_table; }
    QColor Colour(int entry) const;
    QSize sizeHint() const override;

    virtual void DrawCellBackground(QPainter& painter, int row, int selected, const QRect& rect) const;
    virtual void DrawCellContents(QPainter& painter, int row, int selected, const QRect& rect) const;
    virtual void DrawTitleFrame(QPainter& painter, const QRect& rect) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ktable& m_table;
    HeaderBorderDrag m_border;
};

class ktablebutton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ktablebutton(ktable& table);
    // Selects every cell, or with the kit's "Adjust" (Ctrl) clears the selection; nothing when
    // neither rows nor columns are selectable.
    void Activate(Qt::KeyboardModifiers modifiers);
    void DrawBevel(QPainter& painter, const QColor& topLeft, const QColor& bottomRight) const;
    QSize sizeHint() const override { return {25, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ktable& m_table;
};

// The header bevel shared by the header views: a raised frame inside the rectangle.
void drawHeaderBevel(QPainter& painter, const QRect& rect, const QPalette& palette);
