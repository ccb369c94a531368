/*
 * Builds a table widget out of a model, a cell view, two headers and a corner button, and runs the
 * editing of one cell at a time. Counts go to the model's stores and sizes to the headers; the
 * model's signals come back here to apply sizes that were set before their row or column existed.
 * Keys pressed in an editing item pass through the event filter to the key handler, which moves
 * the current cell or begins, commits or cancels an edit. The edit state is one flag with a row
 * and a column, and a second flag keeps an ending edit from being ended again. Init, LoadInit or
 * CopyFrom has to run first: until then there are no stores or views to act on.
 */
#include "ktable.h"

#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"
#include "kColumnGroup.h"
#include "ktableModel.h"

#include "KitFailure.h"
#include "Resources.h"
#include "Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// The model's look: the fonts and palette colours of the table's views, the table's own for rows.
class ktableViewsLook : public ktableLook {
public:
    explicit ktableViewsLook(const ktable& table) : m_table(table) {}

    // Fonts and colours are read from the live views at each call, so a later change of a view's
    // font needs no copying here. The Cells, ColumnTitles and RowTitles parts may be asked for
    // only while those views exist; Table needs just the widget itself.
    QFont LookFont(Part part) const override
    {
        switch (part) {
        case Part::Cells: return m_table.GetCellView()->font();
        case Part::Table: return m_table.font();
        case Part::ColumnTitles: return m_table.GetColumnHeaderView()->font();
        case Part::RowTitles: return m_table.GetRowHeaderView()->font();
        }
        return m_table.font();
    }
    QColor LookForeground(Part part) const override
    {
        switch (part) {
        case Part::Cells: return m_table.GetCellView()->Colour(0);
        case Part::Table: return m_table.palette().color(QPalette::Text);
        case Part::ColumnTitles: return m_table.GetColumnHeaderView()->Colour(0);
        case Part::RowTitles: return m_table.GetRowHeaderView()->Colour(0);
        }
        return m_table.palette().color(QPalette::Text);
    }
    QColor LookBackground(Part part) const override
    {
        switch (part) {
        case Part::Cells: return m_table.GetCellView()->Colour(2);
        case Part::Table: return m_table.palette().color(QPalette::Base);
        case Part::ColumnTitles: return m_table.GetColumnHeaderView()->Colour(2);
        case Part::RowTitles: return m_table.GetRowHeaderView()->Colour(2);
        }
        return m_table.palette().color(QPalette::Base);
    }

private:
    const ktable& m_table;
};

// Marks an edit as ending for the scope: a commit or cancel that the ending itself causes (a
// focus change, a written cell) finds nothing to do.
class EndingEdit {
public:
    // The destructor sets the flag to false instead of restoring an earlier value, so two guards
    // on one flag must not nest. CommitEdit and CancelEdit keep to this by returning before they
    // make a guard when the flag is already set.
    explicit EndingEdit(bool& flag) : m_flag(flag) { m_flag = true; }
    ~EndingEdit() { m_flag = false; }
    EndingEdit(const EndingEdit&) = delete;
    EndingEdit& operator=(const EndingEdit&) = delete;

private:
    bool& m_flag;
};

} // namespace

// Only the look is made here; the stores and views come with CreateChildren or CopyFrom. The look
// outlives each rebuild, and every new model is handed a reference to it.
ktable::ktable(QWidget* parent) : QWidget(parent), m_look(std::make_unique<ktableViewsLook>(*this)) {}

// The views are deleted here, while the table's members still exist. Left to QWidget's destructor,
// the child widgets would go only after m_model and the other members had been destroyed.
ktable::~ktable()
{
    BeginDestruction();
    destroyChildren();
}

void ktable::BeginDestruction()
{
    // A second call does nothing, so this may run ahead of the destructor. Once m_destroying is
    // set, CommitEdit, CancelEdit and BeginEditAt all return 0, which also silences the commit
    // that the model requests before a structure change.
    if (m_destroying) return;
    m_destroying = true;
    if (m_editing) {
        // The editing item is hidden through the edited cell's editor; the model hears nothing.
        const EndingEdit ending(m_endingEdit);
        if (ktableEditor* editor = ResolvedEditor(m_editRow, m_editColumn)) editor->CancelEdit(m_editRow, m_editColumn);
    }
    clearEditState();
    // From now on nothing the model or the window reports reaches the table (the views hear the
    // model until they go).
    if (m_model) disconnect(m_model.get(), nullptr, this, nullptr);
    // By its handle: the window may be going itself, no longer a kit window.
    disconnect(m_windowConnection);
}

// ---- Building ----------------------------------------------------------------------------------

void ktable::Init() { CreateChildren(); }

// The answer tells whether settings were found under the object name, not whether the table was
// built: on 0 the children exist all the same, with the defaults of CreateChildren.
int ktable::LoadInit()
{
    CreateChildren();
    const QString tag = objectName();
    if (tag.isEmpty() || !kit::hasDictionary("KTABLES")) return 0;
    const QJsonValue entry = kit::dictionary("KTABLES").value(tag);
    if (!entry.isObject()) return 0;
    LoadSettings(entry.toObject());
    return 1;
}

void ktable::destroyChildren()
{
    // The stores go first: their editors give back their shared items while the views exist.
    if (m_model && m_observer) m_model->cells().RemoveObserver(m_observer.get());
    if (m_cellView) m_cellView->setModel(nullptr);
    m_model.reset();
    m_observer.reset();
    m_groups.reset();
    // The two headers and the corner button are children of the cell view and are deleted with it,
    // so their pointers are only cleared. On the first build the pointer is null, and deleting
    // null does nothing.
    delete m_cellView;
    m_cellView = nullptr;
    m_columnView = nullptr;
    m_rowView = nullptr;
    m_corner = nullptr;
    clearEditState();
    m_pressedRow = m_pressedColumn = -1;
}

void ktable::clearEditState()
{
    m_editing = 0;
    m_editRow = -1;
    m_editColumn = -1;
}

// Starts again from nothing: stores, groups, pending sizes and any edit state of an earlier build
// are dropped. The scroll bar settings are not reset, so they outlast a rebuild; buildViews
// applies them to the new cell view.
void ktable::CreateChildren()
{
    destroyChildren();
    m_columnsSelectable = m_rowsSelectable = 0;
    m_columnsResizable = m_rowsResizable = 0;
    m_columnHeaderShown = m_rowHeaderShown = 0;
    m_doubleClickEdit = 0;
    m_rowHeaderWidth = kDefaultRowHeaderWidth;
    m_horzGrid = m_vertGrid = 1;
    m_pendingColumnWidths.clear();
    m_pendingRowHeights.clear();
    m_givenColumnWidths.clear();

    std::unique_ptr<klist> cells = NewCellStore();
    std::unique_ptr<kheaderList> rowHeaders = NewRowHeaderStore();
    // The row titles form a single column with one record per row, and the column titles a single
    // row with one record per column. That is why GetHeaderCount reads the column count of the
    // column header store.
    rowHeaders->SetColumnCount(1);
    std::unique_ptr<kheaderList> columnHeaders = NewColumnHeaderStore();
    columnHeaders->SetRowCount(1);
    // The header stores follow the cells before the views hear of a change.
    m_observer = std::make_unique<ktablemainObserver>(*this);
    cells->AddObserver(m_observer.get());
    m_model = std::make_unique<ktableModel>(*m_look, std::move(cells), std::move(rowHeaders), std::move(columnHeaders));
    buildViews();

    SetColumnHeaderShown(1);
    SetColumnsSelectable(1);
    SetColumnsResizable(1);
    SetRowHeaderShown(1);
    SetRowsSelectable(1);
    SetRowsResizable(0);
    Relayout();
}

// Shared by CreateChildren and CopyFrom. It needs m_model in place and the former views gone,
// because it overwrites their pointers without deleting anything.
void ktable::buildViews()
{
    m_cellView = NewCellView();
    m_cellView->setParent(this);
    m_columnView = NewColumnHeaderView();
    m_rowView = NewRowHeaderView();
    m_cellView->setHorizontalHeader(m_columnView);
    m_cellView->setVerticalHeader(m_rowView);
    m_cellView->setModel(m_model.get());
    // The edit is committed before rows or columns shift, while m_editRow and m_editColumn still
    // name the cell being edited. Committed afterwards, the text could land in a neighbouring
    // cell.
    m_model->SetBeforeStructureChange([this] { CommitEdit(); });
    m_corner = NewCornerButton();
    m_corner->setParent(m_cellView);
    m_corner->setFocusPolicy(Qt::NoFocus);

    for (QHeaderView* header : {static_cast<QHeaderView*>(m_columnView), static_cast<QHeaderView*>(m_rowView)}) {
        // Fixed mode turns off Qt's own border dragging but still obeys resizeSection, through
        // which the table sets its sizes. The minimum of 0 below lets a section vanish altogether
        // when its size is set to 0.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(0);
        header->setHighlightSections(false);
        header->setFocusPolicy(Qt::NoFocus);
        // A header is a scroll area, whose mouse presses arrive at its viewport; a filter on the
        // header object itself would miss them.
        watchOutsidePresses(header->viewport());
    }
    watchOutsidePresses(m_corner);
    m_rowView->setDefaultSectionSize(defaultRowSection());
    m_columnView->SetHeaderRowHeight(titleLineHeight(m_columnView->font()));

    SetHorzBar(m_horzBar);
    SetVertBar(m_vertBar);
    // Connected after setModel, so the header has already counted the new sections when this slot
    // runs, and pending widths find their columns. The model reports the new count by then: with 2
    // columns inserted into 5, columnCount() is 7 and 7 - 2 gives the old count, 5.
    connect(m_model.get(), &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        const int count = last - first + 1;
        shiftGivenWidths(first, count, m_model->columnCount() - count);
        applyPendingSizes();
    });
    connect(m_model.get(), &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int first, int last) {
        const int count = last - first + 1;
        // The removed columns are already gone from columnCount(), so adding them back gives the
        // old count.
        shiftGivenWidths(first, -count, m_model->columnCount() + count);
    });
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, [this] { applyPendingSizes(); });
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] { applyPendingSizes(); });
    m_cellView->show();
}

void ktable::watchOutsidePresses(QWidget* widget)
{
    // The property is the mark by which eventFilter tells a header or the corner from an editing
    // item, since this one filter serves them all.
    widget->setProperty("ktableOutsideCells", true);
    widget->installEventFilter(this);
}

// The source must have been built, as its stores and views are read directly. An edit running in
// the source is not taken over: the copy starts with no cell edited. The order matters: model,
// views, sizes and flags, then the editors, which are cloned for this table and put into its new
// stores.
void ktable::CopyFrom(const ktable& source)
{
    destroyChildren();
    if (const kColumnGroup* groups = source.GetColumnGroups()) m_groups = std::make_unique<kColumnGroup>(*groups);
    m_columnsSelectable = source.m_columnsSelectable;
    m_rowsSelectable = source.m_rowsSelectable;
    m_columnsResizable = source.m_columnsResizable;
    m_rowsResizable = source.m_rowsResizable;
    m_columnHeaderShown = source.m_columnHeaderShown;
    m_rowHeaderShown = source.m_rowHeaderShown;
    m_rowHeaderWidth = source.m_rowHeaderWidth;
    m_doubleClickEdit = source.m_doubleClickEdit;
    m_horzGrid = source.m_horzGrid;
    m_vertGrid = source.m_vertGrid;
    m_horzBar = source.m_horzBar;
    m_vertBar = source.m_vertBar;
    m_pendingColumnWidths = source.m_pendingColumnWidths;
    m_pendingRowHeights = source.m_pendingRowHeights;
    m_givenColumnWidths = source.m_givenColumnWidths;

    // Copies of the stores and their records (without editors); no observer on the copy.
    m_model = std::make_unique<ktableModel>(*m_look, std::make_unique<klist>(*source.GetCellStore()),
                                            std::make_unique<kheaderList>(*source.GetRowHeaderStore()),
                                            std::make_unique<kheaderList>(*source.GetColumnHeaderStore()));
    buildViews();

    // The views' sizes.
    m_columnView->setDefaultSectionSize(source.m_columnView->defaultSectionSize());
    for (int c = 0; c < m_columnView->count() && c < source.m_columnView->count(); ++c)
        m_columnView->resizeSection(c, source.m_columnView->sectionSize(c));
    m_rowView->setDefaultSectionSize(source.m_rowView->defaultSectionSize());
    // The default size set above already covers most rows in a plain table, so only rows that
    // differ from it are resized one by one.
    for (int r = 0; r < m_rowView->count() && r < source.m_rowView->count(); ++r)
        if (source.m_rowView->sectionSize(r) != source.m_rowView->defaultSectionSize())
            m_rowView->resizeSection(r, source.m_rowView->sectionSize(r));
    // The groups were copied whole, without AddColumnGroup, so nothing here has worked out the
    // header height they need; it is taken from the source.
    m_columnView->SetHeaderRowHeight(source.m_columnView->GetHeaderRowHeight());

    SetColumnHeaderShown(m_columnHeaderShown);
    SetColumnsSelectable(m_columnsSelectable);
    SetColumnsResizable(m_columnsResizable);
    SetRowHeaderShown(m_rowHeaderShown);
    SetRowsSelectable(m_rowsSelectable);
    SetRowsResizable(m_rowsResizable);

    // Editors are cloned for this table, never shared.
    auto cloneInto = [this](ktableCellAttributes& target, const ktableCellAttributes& from) {
        if (ktableEditor* editor = from.GetEditor()) target.SetEditor(editor->Clone(*this));
    };
    cloneInto(GetColumnHeaderStore()->GetDefault(), source.GetColumnHeaderStore()->GetDefault());
    source.GetColumnHeaderStore()->ForEachRecord([&](int r, int c, const ktableHeaderAttributes& record) {
        // Only records that carry an editor are touched, so RecordAt is not called on the copy for
        // the rest. The same holds for the two loops below.
        if (record.GetEditor()) cloneInto(GetColumnHeaderStore()->RecordAt(r, c), record);
    });
    source.GetRowHeaderStore()->ForEachRecord([&](int r, int c, const ktableHeaderAttributes& record) {
        if (record.GetEditor()) cloneInto(GetRowHeaderStore()->RecordAt(r, c), record);
    });
    source.GetCellStore()->ForEachRecord([&](int r, int c, const ktableCellAttributes& record) {
        if (record.GetEditor()) cloneInto(GetCellStore()->RecordAt(r, c), record);
    });

    m_cellView->SetSelectionMethod(source.m_cellView->GetSelectionMethod());
    Relayout();
}

// ---- Factories and children --------------------------------------------------------------------

std::unique_ptr<klist> ktable::NewCellStore() { return std::make_unique<klist>(); }
std::unique_ptr<kheaderList> ktable::NewRowHeaderStore() { return std::make_unique<kheaderList>(); }
std::unique_ptr<kheaderList> ktable::NewColumnHeaderStore() { return std::make_unique<kheaderList>(); }
kMainView* ktable::NewCellView() { return new kMainView(*this); }
krowListView* ktable::NewRowHeaderView() { return new krowListView(*this); }
kcolumnListView* ktable::NewColumnHeaderView() { return new kcolumnListView(*this); }
ktablebutton* ktable::NewCornerButton() { return new ktablebutton(*this); }

// The stores belong to the model: these give null before the first build, and a pointer kept from
// an earlier call is stale once CreateChildren or CopyFrom has run again.
klist* ktable::GetCellStore() const { return m_model ? &m_model->cells() : nullptr; }
kheaderList* ktable::GetRowHeaderStore() const { return m_model ? &m_model->rowHeaders() : nullptr; }
kheaderList* ktable::GetColumnHeaderStore() const { return m_model ? &m_model->columnHeaders() : nullptr; }

QCursor ktable::GetColumnResizeCursor() const { return QCursor(Qt::SplitHCursor); }
QCursor ktable::GetRowResizeCursor() const { return QCursor(Qt::SplitVCursor); }

// ---- Headers, counts and sizes -----------------------------------------------------------------

void ktable::SetColumnHeaderShown(int on)
{
    m_columnHeaderShown = on;
    if (m_columnView) m_columnView->setVisible(on != 0);
    Relayout();
}

void ktable::SetRowHeaderShown(int on)
{
    m_rowHeaderShown = on;
    if (m_rowView) m_rowView->setVisible(on != 0);
    Relayout();
}

void ktable::SetColumnsSelectable(int on)
{
    m_columnsSelectable = on;
    if (m_columnView) m_columnView->setSectionsClickable(on != 0);
}

void ktable::SetRowsSelectable(int on)
{
    m_rowsSelectable = on;
    if (m_rowView) m_rowView->setSectionsClickable(on != 0);
}

void ktable::SetHeaderCount(int n)
{
    kheaderList* store = GetColumnHeaderStore();
    if (!store || n < 0) return;
    // Read before the count changes, because only the step from no titles at all to some calls for
    // a new layout here.
    const bool hadNone = store->GetColumnCount() == 0;
    store->SetRowCount(1);
    store->SetColumnCount(n);
    if (hadNone) Relayout();
}

int ktable::GetHeaderCount() const
{
    const kheaderList* store = GetColumnHeaderStore();
    return store ? store->GetColumnCount() : 0;
}

void ktable::SetColumnCount(int n)
{
    if (klist* store = GetCellStore(); store && n >= 0) store->SetColumnCount(n);
}

int ktable::GetColumnCount() const
{
    const klist* store = GetCellStore();
    return store ? store->GetColumnCount() : 0;
}

void ktable::SetRowCount(int n)
{
    if (klist* store = GetCellStore(); store && n >= 0) store->SetRowCount(n);
}

int ktable::GetRowCount() const
{
    const klist* store = GetCellStore();
    return store ? store->GetRowCount() : 0;
}

namespace {

// A view's section size for a content size: grown by the two margins; 0 stays 0.
int sectionFor(int content) { return content > 0 ? content + 2 * kMainView::kCellMargin : 0; }
// The inverse of sectionFor: with a margin of 2, content 80 makes a section of 84, and 84 gives 80
// again. A section of 3 would give -1 and is held at 0.
int contentOf(int section) { return std::max(0, section - 2 * kMainView::kCellMargin); }

}  // namespace

namespace {

// Sizes of one header's sections as the table sets them: content sizes, every section at once
// (all), one section, or one that does not exist yet (pending until it comes). A negative size
// restores the default.
void setSectionSize(QHeaderView& header, std::map<int, int>& pending, int index, bool all, int size, int restored)
{
    if (all) {
        // Sizes still waiting are older than this call and would override the new default when
        // their sections came, so they are dropped.
        pending.clear();
        header.setDefaultSectionSize(size < 0 ? restored : sectionFor(size));
        return;
    }
    if (index < 0) return;
    if (index >= header.count()) {
        // The size is kept as given, even when negative; a negative one is resolved against the
        // default in force when the section arrives.
        pending[index] = size;
        return;
    }
    header.resizeSection(index, size < 0 ? header.defaultSectionSize() : sectionFor(size));
}

// Looks first at the section itself, then at a size waiting for it, then at the default. A waiting
// negative size means the default too, so it falls through to the last line. The answer is a
// content size: a default section of 100 reads as 96.
int sectionSize(const QHeaderView& header, const std::map<int, int>& pending, int index)
{
    if (index >= 0 && index < header.count()) return contentOf(header.sectionSize(index));
    if (auto waiting = pending.find(index); waiting != pending.end() && waiting->second >= 0) return waiting->second;
    return contentOf(header.defaultSectionSize());
}

}  // namespace

int ktable::defaultRowSection() const
{
    // A font 16 pixels high gives a section of 24, which is 20 of content and 4 of cell margins.
    return QFontMetrics(m_cellView->font()).height() + 4 * kMainView::kCellMargin;
}

void ktable::SetColumnWidth(int column, int width)
{
    if (!m_columnView) return;
    // The width unless set is the style's, as a header has it before any is set.
    const int restored = m_columnView->style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeHorizontal, nullptr, m_columnView);
    // Here -2 stands for every column, while -1 is ignored as a negative index. SetRowHeight uses
    // -1 for every row instead.
    setSectionSize(*m_columnView, m_pendingColumnWidths, column, column == -2, width, restored);
    // Only single columns are noted as given; a width for all of them leaves the set as it is.
    if (m_widthsGiven && column >= 0) m_givenColumnWidths.insert(column);
}

// Sets the width without noting the column as given. A column noted earlier stays noted, and the
// flag is always left true afterwards.
void ktable::FitColumnWidth(int column, int width)
{
    m_widthsGiven = false;
    SetColumnWidth(column, width);
    m_widthsGiven = true;
}

void ktable::shiftGivenWidths(int first, int count, int oldCount)
{
    std::set<int> shifted;
    for (int column : m_givenColumnWidths) {
        // Inserting 2 columns at 1 into 5 keeps column 0 and moves 3 to 5. Removing 2 at 1 (count
        // is -2) drops columns 1 and 2, as only those from 1 + 2 = 3 on survive, and moves 3 to 1.
        // A noted index at or past the old count belongs to a column that did not exist yet and
        // stays put.
        if (column < first || column >= oldCount) shifted.insert(column);
        else if (count > 0 || column >= first - count) shifted.insert(column + count);
    }
    m_givenColumnWidths = std::move(shifted);
}

int ktable::GetColumnWidth(int column) const
{
    return m_columnView ? sectionSize(*m_columnView, m_pendingColumnWidths, column) : 0;
}

void ktable::SetRowHeight(int row, int height)
{
    if (m_rowView) setSectionSize(*m_rowView, m_pendingRowHeights, row, row == -1, height, defaultRowSection());
}

int ktable::GetRowHeight(int row) const { return m_rowView ? sectionSize(*m_rowView, m_pendingRowHeights, row) : 0; }

void ktable::applyPendingSizes()
{
    auto apply = [](std::map<int, int>& pending, QHeaderView& header) {
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->first < header.count()) {
                header.resizeSection(it->first, it->second < 0 ? header.defaultSectionSize() : sectionFor(it->second));
                // An applied size leaves the map, so a later insertion cannot undo a resize made
                // since. Entries for sections still to come wait for the next call.
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    };
    if (m_columnView) apply(m_pendingColumnWidths, *m_columnView);
    if (m_rowView) apply(m_pendingRowHeights, *m_rowView);
}

void ktable::SetRowHeaderWidth(int width)
{
    m_rowHeaderWidth = width < 0 ? kDefaultRowHeaderWidth : width;
    Relayout();
}

void ktable::SetHorzBar(int on)
{
    // Kept even when there is no cell view yet, because buildViews passes the stored value on.
    m_horzBar = on;
    if (m_cellView) m_cellView->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ktable::SetVertBar(int on)
{
    m_vertBar = on;
    if (m_cellView) m_cellView->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ktable::SetHorzGrid(int on)
{
    m_horzGrid = on;
    if (m_cellView) m_cellView->viewport()->update();
}

void ktable::SetVertGrid(int on)
{
    m_vertGrid = on;
    if (m_cellView) m_cellView->viewport()->update();
}

void ktable::AddColumnGroup(kColumnGroupItem* group)
{
    if (!group) return;
    if (!m_groups) m_groups = std::make_unique<kColumnGroup>();
    // The list takes ownership of the group, so the caller must not delete it.
    m_groups->Append(std::unique_ptr<kColumnGroupItem>(group));
    const int columns = std::max(GetHeaderCount(), GetColumnCount());
    recomputeColumnHeaderHeight(-2);
    // A new band takes room above every column, not just those it covers, so each column is
    // measured again. The larger of the two counts is used because titles and cell columns can
    // differ in number.
    for (int c = 0; c < columns; ++c) recomputeColumnHeaderHeight(c);
    if (m_columnView) m_columnView->viewport()->update();
}

namespace {

// The lines a title takes at each group level, from level 1 up: the most lines of a group title
// of that level (at least one).
int groupLines(const kColumnGroup* groups)
{
    if (!groups) return 0;
    int lines = 0;
    for (int level = 1; level <= groups->GetMaxLevel(); ++level) {
        // A level with no group of its own still takes one line, so higher bands keep their place.
        // A lone group on level 3 with a two-line title makes 1 + 1 + 2 = 4 lines.
        int most = 1;
        for (int i = 0; i < groups->GetCount(); ++i)
            if (const kColumnGroupItem* group = groups->GetItem(i); group && group->Level == level)
                most = std::max(most, countTitleLines(qtText(group->GetTitleString())));
        lines += most;
    }
    return lines;
}

}  // namespace

void ktable::recomputeColumnHeaderHeight(int column)
{
    if (!m_columnView) return;
    if (column < 0 && column != -2) return;
    const char* title = FindColumnTitleString(column);
    const int lineHeight = titleLineHeight(FindColumnTitleFont(column));
    const int textLines = title ? countTitleLines(QString::fromUtf8(title)) : 0;
    // A title keeps its own lines under the group bands, which would otherwise cut it off.
    const int bandLines = groupLines(m_groups.get());
    // With a line height of 18, a two-line title under one band line needs (2 + 1) * 18 = 54. A
    // column without a title still keeps one line under the bands, (1 + 1) * 18 = 36; with neither
    // bands nor title the result is 0.
    const int required = (bandLines > 0 ? std::max(textLines, 1) + bandLines : textLines) * lineHeight;
    // The height is shared by all columns, so it only grows here: a column with a short title must
    // not cut off the taller title of another.
    if (m_columnView->GetHeaderRowHeight() < required) {
        m_columnView->SetHeaderRowHeight(required);
        Relayout();
    }
}

// ---- Layout ------------------------------------------------------------------------------------

void ktable::Relayout()
{
    if (!m_cellView) return;
    m_cellView->setGeometry(rect());
    // The corner button fills the place where the two headers meet, so it shows only when both do.
    if (m_corner) m_corner->setVisible(m_columnHeaderShown && m_rowHeaderShown);
    m_cellView->UpdateLayout();
}

void ktable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void ktable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    connectToWindow();
    Relayout();
}

QSize ktable::sizeHint() const { return m_cellView ? m_cellView->sizeHint() : QWidget::sizeHint(); }

void ktable::connectToWindow()
{
    kit::Window* window = kit::windowOf(this);
    // The table may be shown many times in one window; without this return each showing would add
    // a connection and with it another commit. A table moved to another window drops the old
    // connection first.
    if (window == m_window) return;
    disconnect(m_windowConnection);
    m_window = window;
    // A window command sees what was typed into the cell being edited.
    if (window) m_windowConnection = connect(window, &kit::Window::commandAboutToRun, this, [this] { CommitEdit(); });
}

// ---- Editing -----------------------------------------------------------------------------------

int ktable::CommitEdit()
{
    // Returns 0 when there is nothing to commit, and also when an ending edit causes a second
    // call. Otherwise the editor's own answer is returned, but the edit ends whatever that answer
    // is.
    if (!m_editing || m_endingEdit || m_destroying) return 0;
    const int row = m_editRow;
    const int column = m_editColumn;
    int answer = 0;
    {
        // The editor still sees its cell as the one edited while it writes it back.
        EndingEdit ending(m_endingEdit);
        if (ktableEditor* editor = ResolvedEditor(row, column)) answer = editor->CommitEdit(row, column);
    }
    clearEditState();
    // Announced after the state is cleared, so that whoever redraws the cell finds it no longer
    // edited. The row and column were copied above because clearing sets both to -1.
    m_model->cellChanged(row, column);
    return answer;
}

int ktable::CancelEdit()
{
    if (!m_editing || m_endingEdit || m_destroying) return 0;
    const int row = m_editRow;
    const int column = m_editColumn;
    int answer = 0;
    {
        EndingEdit ending(m_endingEdit);
        if (ktableEditor* editor = ResolvedEditor(row, column)) answer = editor->CancelEdit(row, column);
    }
    clearEditState();
    m_model->cellChanged(row, column);
    return answer;
}

int ktable::BeginEditAt(int row, int column)
{
    if (m_destroying || !m_cellView || row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount())
        return 0;
    if (m_editing && m_editRow == row && m_editColumn == column) return 1;
    // The former edit is committed before the new cell is checked, so a move to a cell that cannot
    // be edited ends it as well.
    CommitEdit();
    if (!m_model->IsCellEditable(row, column)) return 0;
    ktableEditor* editor = ResolvedEditor(row, column);
    int dx = 0;
    int dy = 0;
    ScrollOffsetForCell(row, column, dx, dy);
    // The offset is how far the cell must move on screen, and a higher scroll value moves the
    // contents the other way, hence the minus. CellRect is asked only after scrolling, so the
    // editor gets the cell's new place.
    if (dx) m_cellView->horizontalScrollBar()->setValue(m_cellView->horizontalScrollBar()->value() - dx);
    if (dy) m_cellView->verticalScrollBar()->setValue(m_cellView->verticalScrollBar()->value() - dy);
    if (!editor->BeginEdit(row, column, 1, m_cellView->CellRect(row, column))) return 0;
    // Set only once the editor has begun. If it refuses, no edit is recorded and there is nothing
    // to undo.
    m_editing = 1;
    m_editRow = row;
    m_editColumn = column;
    m_model->cellChanged(row, column);
    return 1;
}

void ktable::SetPressedCell(int row, int column)
{
    m_pressedRow = row;
    m_pressedColumn = column;
}

void ktable::GetPressedCell(int& row, int& column) const
{
    row = m_pressedRow;
    column = m_pressedColumn;
}

// Searches row by row, starting after the given cell and not wrapping round at the end: in a table
// of 3 columns, forward from (0, 2) looks next at (1, 0). On 0 the out values are left unchanged.
int ktable::FindNextEditableCell(int row, int column, int forward, int& outRow, int& outColumn) const
{
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    if (rows == 0 || columns == 0) return 0;
    int r = row;
    int c = column;
    for (;;) {
        if (forward) {
            if (++c >= columns) {
                c = 0;
                if (++r >= rows) return 0;
            }
        } else {
            if (--c < 0) {
                c = columns - 1;
                if (--r < 0) return 0;
            }
        }
        if (r < 0 || r >= rows) return 0;
        // Cells of zero width or height are passed over along with read-only ones, since an edit
        // there could not be seen.
        if (ResolvedReadOnly(r, c) == 0 && GetColumnWidth(c) != 0 && GetRowHeight(r) != 0) {
            outRow = r;
            outColumn = c;
            return 1;
        }
    }
}

void ktable::ScrollOffsetForCell(int row, int column, int& dx, int& dy) const
{
    dx = dy = 0;
    if (!m_cellView) return;
    const QRect cell = m_cellView->CellRect(row, column);
    const QRect visible = m_cellView->viewport()->rect();
    if (!cell.isValid()) return;
    // In a viewport 300 wide, a cell at 280 with width 60 is moved to 240, so dx is -40; a cell
    // already in full view gives 0. The + 1 is there because QRect::right() is the last pixel
    // inside.
    const int left = std::max(visible.left(), std::min(cell.left(), visible.right() + 1 - cell.width()));
    const int top = std::max(visible.top(), std::min(cell.top(), visible.bottom() + 1 - cell.height()));
    dx = left - cell.left();
    dy = top - cell.top();
    // A cell wider than the viewport is lined up by its right edge. With width 400 at 50 in a
    // viewport of 300, dx is first -50 and then -150, which puts the cell at -100 and its right
    // edge at 300. The height works likewise with the bottom edge.
    if (cell.width() > visible.width()) dx -= cell.width() - visible.width();
    if (cell.height() > visible.height()) dy -= cell.height() - visible.height();
}

// ---- Events ------------------------------------------------------------------------------------

namespace {

// Hands the pointer event to the editor resolved for its cell, whether or not that cell is being
// edited. A negative row or column, or a cell with no editor, gives 0; otherwise the handler's
// answer goes back.
int routePointer(const ktable& table, const ktablePointer& pointer, int (ktableEditor::*handler)(const ktablePointer&))
{
    if (pointer.row < 0 || pointer.column < 0) return 0;
    ktableEditor* editor = table.ResolvedEditor(pointer.row, pointer.column);
    return editor ? (editor->*handler)(pointer) : 0;
}

}  // namespace

int ktable::ButtonDown(const ktablePointer& pointer) { return routePointer(*this, pointer, &ktableEditor::HandleButtonDown); }
int ktable::ButtonUp(const ktablePointer& pointer) { return routePointer(*this, pointer, &ktableEditor::HandleButtonUp); }
int ktable::Detail(const ktablePointer& pointer) { return routePointer(*this, pointer, &ktableEditor::HandleDetail); }
int ktable::Drag(const ktablePointer& pointer) { return routePointer(*this, pointer, &ktableEditor::HandleDrag); }

bool ktable::currentCell(int& row, int& column) const
{
    if (!m_cellView) return false;
    const QModelIndex current = m_cellView->currentIndex();
    if (!current.isValid()) return false;
    row = current.row();
    column = current.column();
    return true;
}

void ktable::selectSingleCell(int row, int column)
{
    if (!m_cellView || row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount()) return;
    const QModelIndex cell = m_model->index(row, column);
    // With method 4 nothing may stay selected, so only the current cell moves and the selection is
    // left alone.
    if (m_cellView->GetSelectionMethod() == 4) {
        m_cellView->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        return;
    }
    m_cellView->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
}

// True means the key is used up. False lets it go on to its usual receiver, for example the text
// field being edited when the key came through eventFilter.
bool ktable::KeyDown(QKeyEvent* event)
{
    if (!m_cellView) return false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    int row = -1;
    int column = -1;

    switch (key) {
    case Qt::Key_Escape:  // "Abandon"
        if (!m_editing) return false;
        CancelEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:  // "Confirm"
        // On the last row nothing moves, yet the key still counts as used.
        if (currentCell(row, column) && row < rows - 1) {
            m_cellView->clearSelection();
            selectSingleCell(row + 1, column);
        }
        return true;
    case Qt::Key_Home:  // "Begin"
    case Qt::Key_End:   // "End"
        if (!control || m_editing || rows == 0 || columns == 0) return false;
        m_cellView->clearSelection();
        if (key == Qt::Key_Home)
            selectSingleCell(0, 0);
        else
            selectSingleCell(rows - 1, columns - 1);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {  // "FocusNext", "FocusPrev"
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Going back can arrive as Backtab or as Tab with Shift; both are taken as backwards.
        const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        if (!currentCell(row, column)) return false;
        m_cellView->clearSelection();
        // The last cell, or the first when going back, leads out of the table. So does any cell
        // with nothing but read-only or zero-sized cells ahead, because the search then finds
        // none.
        const bool atEnd = forward ? (row == rows - 1 && column == columns - 1) : (row == 0 && column == 0);
        int nextRow = -1;
        int nextColumn = -1;
        if (!atEnd && FindNextEditableCell(row, column, forward, nextRow, nextColumn)) {
            selectSingleCell(nextRow, nextColumn);
            return true;
        }
        // Off the table: the focus moves on to the window's next item.
        CommitEdit();
        m_cellView->MoveFocusOn(forward);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!m_editing) return false;
        // While a text is edited, Left and Right move its caret.
        const bool textEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        // Up, Down and the page keys have no use in a one-line text, so they still leave the cell.
        if (textEdit && (key == Qt::Key_Left || key == Qt::Key_Right)) return false;
        m_cellView->NavigationKey(event);
        return true;
    }
    case Qt::Key_Space:
        // A chosen editable cell that is not edited yet (double-click editing) begins its edit.
        if (m_editing || !currentCell(row, column) || modifiers != Qt::NoModifier) return false;
        return BeginEditAt(row, column) != 0;
    case Qt::Key_Delete:
        // Inside an edit the entry deletes as a text field does; a chosen text cell that is not
        // being edited is emptied, as table users expect.
        if (m_editing || modifiers != Qt::NoModifier) return false;
        return clearChosenCell();
    default:
        return false;
    }
}

bool ktable::clearChosenCell()
{
    int row = -1;
    int column = -1;
    const QModelIndexList chosen = m_cellView->selectionModel()->selectedIndexes();
    // Exactly one cell must be selected and it must be the current one, so Delete does not empty a
    // larger selection.
    if (chosen.size() != 1 || !currentCell(row, column) || chosen.first() != m_cellView->currentIndex()) return false;
    if (!m_model->IsCellEditable(row, column)) return false;
    // Only a cell whose editor works through a text field is emptied; for any other kind the key
    // is left unused.
    if (!qobject_cast<QLineEdit*>(ResolvedEditor(row, column)->GetItem())) return false;
    // Already empty: the key is used up, but the window is not marked as modified for a change
    // that did not happen.
    if (FindCellText(row, column).isEmpty()) return true;
    SetCellTextString(row, column, "");
    markTableWindowModified(*this);
    return true;
}

bool ktable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->property("ktableOutsideCells").toBool()) {
        // A press on a header or the corner ends the edit before they react.
        CommitEdit();
        // The press is only observed, so the header or corner still receives it.
        return false;
    }
    // Keys typed into a marked editing item reach the table first. If KeyDown uses one, such as
    // Tab or Escape, the item does not see it; otherwise the item handles it as usual.
    if (event->type() == QEvent::KeyPress && watched != m_cellView && watched->property("ktableEditingItem").toBool())
        return KeyDown(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}
