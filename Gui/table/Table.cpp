#include "Table.h"

#include "TableViews.h"
#include "kColumnGroup.h"

#include "ClassRegistry.h"
#include "Window.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "Study.h"
#include "TextUtil.h"

#include <QFontMetrics>

#include <algorithm>

// ---- Table -------------------------------------------------------------------------------------

Table::Table(QWidget* parent) : ktable(parent) {}

Table* Table::FromTag(kit::Window& window, const QString& tag)
{
    auto* table = new Table();
    kit::setClassName(table, QStringLiteral("Table"));
    window.ReplaceItem(tag, table);
    table->LoadInit();
    return table;
}

int Table::LoadInit()
{
    const int loaded = ktable::LoadInit();
    m_headerFit = 0;
    QPalette palette = GetCellView()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    GetCellView()->setPalette(palette);
    return loaded;
}

void Table::Open()
{
    if (m_headerFit || !IsColumnHeaderShown()) return;
    for (int i = 0; i < GetHeaderCount(); ++i) {
        const char* title = GetColumnTitleString(i);
        if (!title) continue;
        const QFontMetrics metrics(FindColumnTitleFont(i));
        int widest = 0;
        for (const QString& line : titleLines(QString::fromUtf8(title))) widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest > GetColumnWidth(i)) SetColumnWidth(i, widest);
    }
    fitGroupTitles();
    m_headerFit = 1;
}

void Table::fitGroupTitles()
{
    // A group title wider than its columns would be cut off: its columns share what it lacks.
    const kColumnGroup* groups = GetColumnGroups();
    if (!groups) return;
    for (int i = 0; i < groups->GetCount(); ++i) {
        const kColumnGroupItem* group = groups->GetItem(i);
        if (!group || !group->GetTitleString() || group->Start > group->End || group->End >= GetColumnCount()) continue;
        const QFontMetrics metrics(FindColumnTitleFont(group->Start));
        int needed = 0;
        for (const QString& line : titleLines(QString::fromUtf8(group->GetTitleString())))
            needed = std::max(needed, metrics.horizontalAdvance(line) + metrics.averageCharWidth());
        int sum = 0;
        for (int c = group->Start; c <= group->End; ++c) sum += GetColumnWidth(c);
        if (sum >= needed) continue;
        const int columns = group->End - group->Start + 1;
        const int extra = needed - sum;
        for (int c = group->Start; c <= group->End; ++c)
            SetColumnWidth(c, GetColumnWidth(c) + extra / columns + (c - group->Start < extra % columns ? 1 : 0));
    }
}

void Table::showEvent(QShowEvent* event)
{
    Open();
    ktable::showEvent(event);
}

void markTableWindowModified(const QWidget& widget, bool dialogsOnly)
{
    kit::Window* window = kit::windowOf(const_cast<QWidget*>(&widget));
    if (!window || window->inherits("ReportDialog")) return;
    if (window->inherits("Dialog") || (!dialogsOnly && window->inherits("Confirm"))) window->SetModified(1);
}

// ---- The text entry ----------------------------------------------------------------------------

namespace {

TableTextEntryMaker& entryMaker()
{
    static TableTextEntryMaker maker;
    return maker;
}

}  // namespace

void setTableTextEntryMaker(TableTextEntryMaker maker) { entryMaker() = std::move(maker); }

namespace {

QLineEdit* makeEntry(ktable& table)
{
    QWidget* area = table.GetCellView()->viewport();
    QLineEdit* entry = nullptr;
    if (entryMaker().make) {
        entry = entryMaker().make(area);
    } else {
        entry = new QLineEdit(area);
        QObject::connect(entry, &QLineEdit::textEdited, entry, [entry] { markTableWindowModified(*entry); });
    }
    // The table's look of the entry: one line inside a black frame.
    entry->setObjectName(QStringLiteral("TableTextItem"));
    entry->setFrame(false);
    entry->setTextMargins(2, 1, 2, 1);
    entry->setStyleSheet(QStringLiteral("QLineEdit#TableTextItem { border: 2px solid black; }"));
    return entry;
}

}  // namespace

TableTextDelegate::TableTextDelegate(ktable& table) : ktableEditorDelegate(table, makeEntry(table))
{
    // The entry stays with the table's cells when the last editor goes.
    m_deleteItem = false;
}

void TableTextDelegate::SetFilterSpec(const std::optional<QString>& spec)
{
    Entry().setProperty("filterSpec", spec ? *spec : QString());
    if (entryMaker().setFilterSpec) entryMaker().setFilterSpec(Entry(), spec ? *spec : QString());
}

// ---- TableTextEditor ---------------------------------------------------------------------------

TableTextEditor* newTableTextEditor(ktable& table) { return new TableTextEditor(table); }

// ---- TableCheckEditor --------------------------------------------------------------------------

int TableCheckEditor::BeginEdit(int row, int column, int, const QRect& rect)
{
    markTableWindowModified(GetTable(), true);
    Check().SetValue(GetTable().ResolvedTrue(row, column) ? 0 : 1);
    ktableEditorDelegate::Find<ktableCheckDelegate>(GetTable())->ShowItem(rect);
    return 1;
}

// ---- Category columns --------------------------------------------------------------------------

int addCategoryColumns(ktable& table, int first)
{
    const QFontMetrics metrics(table.FindColumnTitleFont(first));
    kColumnGroupItem* group = table.GetColumnGroups() ? table.GetColumnGroups()->FindGroup(first, 1) : nullptr;
    const int titleWidth = group ? metrics.horizontalAdvance(qtText(group->GetTitleString())) : 0;

    Study* study = getStudy();
    DamageCategoryList* categories = study ? study->mp_damageCategoryList.get() : nullptr;
    if (!categories) return 0;
    FileOutStream& results = study->logs().results();

    int added = 0;
    int widest = 0;
    categories->savePosition();
    // The orders the windows choose are tags of the table's own: the order cannot be refused.
    static_cast<void>(categories->setOrder(DbfFileZbDataManager::kOrderName));
    const int records = categories->getRecordCount();
    for (int more = categories->goFirst(); more == 0 && added < records; more = categories->goNext()) {
        DamageCategory category;
        if (categories->readCurrent(category) != 0) continue;
        const std::string name = trimmedTrailingBlanks(category.getName());
        if (added > 0) table.GetCellStore()->Insert(first + added, 1, kDimensionColumns);
        table.SetColumnTitle(first + added, QString::fromStdString(name));
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
        results.write(name);
        results.write("\t");
        ++added;
    }
    results.writeLine("Total");
    categories->restorePosition();

    if (added > 0) {
        const int width = std::max(widest * added, titleWidth);
        for (int i = 0; i < added; ++i) table.SetColumnWidth(first + i, std::max(width / added + 4, 100));
        if (group) group->End = first + added - 1;
    }
    return added;
}
