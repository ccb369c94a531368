// A table's entry in "KTABLES": its counts, switches, groups, widths and the attributes set on its
// rows, its columns and their defaults. Colours are written "#rrggbb", fonts as QFont writes them.

#include "ktable.h"

#include "TableViews.h"
#include "kColumnGroup.h"

#include "Resources.h"

#include <QJsonArray>
#include <QScopeGuard>

#include <functional>

namespace {

// Does not call use when the key is missing or holds another type, so the table keeps the value it
// had. A missing key comes back from QJsonObject as an undefined value, which fails the type test
// as well.
void readInt(const QJsonObject& entry, const char* key, const std::function<void(int)>& use)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isDouble()) use(value.toInt());
}

// Takes JSON true and false only; a number such as 1 is passed over. The value arrives as 1 or 0
// because the table's switches are set with an int.
void readBool(const QJsonObject& entry, const char* key, const std::function<void(int)>& use)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isBool()) use(value.toBool() ? 1 : 0);
}

// An empty string still counts as a string and is passed on.
void readString(const QJsonObject& entry, const char* key, const std::function<void(const QString&)>& use)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isString()) use(value.toString());
}

// Two tests must pass before use runs: the key holds a string, and QColor can parse it. A misspelt
// colour therefore leaves the current one in place.
void readColour(const QJsonObject& entry, const char* key, const std::function<void(const QColor&)>& use)
{
    readString(entry, key, [&](const QString& text) {
        const QColor colour(text);
        if (colour.isValid()) use(colour);
    });
}

// As for colours, text that QFont::fromString rejects is dropped and the font stays as it was.
void readFont(const QJsonObject& entry, const char* key, const std::function<void(const QFont&)>& use)
{
    readString(entry, key, [&](const QString& text) {
        QFont font;
        if (font.fromString(text)) use(font);
    });
}

// The setters of one row or column (or of all of them) for the eleven attribute keys.
struct AttributeSetters {
    // columnSetters and rowSetters fill this struct by position, so the order of the fields
    // matters: swapping two of the same type would still compile and send the background to the
    // foreground setter. Each function must be filled, since calling an empty std::function
    // throws.
    std::function<void(const QColor&)> background, foreground, titleBackground, titleForeground;
    std::function<void(const QFont&)> font, titleFont;
    std::function<void(int)> justify, readOnly, titleJustify;
    std::function<void(const QString&)> text, title;
};

// The keys must match those in writeAttributes letter for letter, or a stored value is dropped on
// loading without any error. Defaults and single rows or columns share this code; only the setters
// passed in differ.
void readAttributes(const QJsonObject& entry, const AttributeSetters& set)
{
    readColour(entry, "Background", set.background);
    readColour(entry, "Foreground", set.foreground);
    readFont(entry, "Font", set.font);
    readInt(entry, "Justify", set.justify);
    readBool(entry, "ReadOnly", set.readOnly);
    readString(entry, "Text", set.text);
    readColour(entry, "Title Background", set.titleBackground);
    readColour(entry, "Title Foreground", set.titleForeground);
    readFont(entry, "Title Font", set.titleFont);
    readInt(entry, "Title Justify", set.titleJustify);
    readString(entry, "Title", set.title);
}

// Binds the table's setters to one column, with -2 standing for all columns. The lambdas hold the
// table by reference and the index by value, so the result must not outlive the table.
AttributeSetters columnSetters(ktable& table, int column)
{
    return {[&table, column](const QColor& v) { table.SetColumnBackground(column, v); },
            [&table, column](const QColor& v) { table.SetColumnForeground(column, v); },
            [&table, column](const QColor& v) { table.SetColumnTitleBackground(column, v); },
            [&table, column](const QColor& v) { table.SetColumnTitleForeground(column, v); },
            [&table, column](const QFont& v) { table.SetColumnFont(column, v); },
            [&table, column](const QFont& v) { table.SetColumnTitleFont(column, v); },
            [&table, column](int v) { table.SetColumnJustify(column, v); },
            [&table, column](int v) { table.SetColumnReadOnly(column, v); },
            [&table, column](int v) { table.SetColumnTitleJustify(column, v); },
            [&table, column](const QString& v) { table.SetColumnText(column, v); },
            [&table, column](const QString& v) { table.SetColumnTitle(column, v); }};
}

// The same for a row, except that all rows are addressed by -1, not by the -2 used for columns.
AttributeSetters rowSetters(ktable& table, int row)
{
    return {[&table, row](const QColor& v) { table.SetRowBackground(row, v); },
            [&table, row](const QColor& v) { table.SetRowForeground(row, v); },
            [&table, row](const QColor& v) { table.SetRowTitleBackground(row, v); },
            [&table, row](const QColor& v) { table.SetRowTitleForeground(row, v); },
            [&table, row](const QFont& v) { table.SetRowFont(row, v); },
            [&table, row](const QFont& v) { table.SetRowTitleFont(row, v); },
            [&table, row](int v) { table.SetRowJustify(row, v); },
            [&table, row](int v) { table.SetRowReadOnly(row, v); },
            [&table, row](int v) { table.SetRowTitleJustify(row, v); },
            [&table, row](const QString& v) { table.SetRowText(row, v); },
            [&table, row](const QString& v) { table.SetRowTitle(row, v); }};
}

// The own values of one row or column, as the entry holds them; only what is set.
struct OwnValues {
    // Each kind of field has its own mark for unset: an invalid QColor, an empty optional,
    // kJustifyUnset for the two justify fields, -1 for readOnly and null for the two strings.
    QColor background, foreground, titleBackground, titleForeground;
    std::optional<QFont> font, titleFont;
    int justify, readOnly, titleJustify;
    // Neither string is copied or freed here, so the struct should be used up before the table
    // changes; StoreSettings passes it straight to writeAttributes.
    const char* text;
    const char* title;
};

// An unset value gets no key at all, so loading does not call its setter and the value stays unset
// instead of becoming a fixed copy of some default.
void writeAttributes(QJsonObject& entry, const OwnValues& own)
{
    // HexRgb gives six digits without alpha: QColor(255, 128, 0) is written as "#ff8000".
    auto colour = [&entry](const char* key, const QColor& value) {
        if (value.isValid()) entry.insert(QLatin1String(key), value.name(QColor::HexRgb));
    };
    auto font = [&entry](const char* key, const std::optional<QFont>& value) {
        if (value) entry.insert(QLatin1String(key), value->toString());
    };
    colour("Background", own.background);
    colour("Foreground", own.foreground);
    font("Font", own.font);
    if (own.justify != kJustifyUnset) entry.insert(QStringLiteral("Justify"), own.justify);
    // Three states: -1 writes no key, 0 writes false, anything else writes true. The explicit
    // false is kept because it is a setting of its own, distinct from unset.
    if (own.readOnly != -1) entry.insert(QStringLiteral("ReadOnly"), own.readOnly != 0);
    // The test is on the pointer, not the length: an empty text is written as "", while null
    // writes nothing.
    if (own.text) entry.insert(QStringLiteral("Text"), QString::fromUtf8(own.text));
    colour("Title Background", own.titleBackground);
    colour("Title Foreground", own.titleForeground);
    font("Title Font", own.titleFont);
    if (own.titleJustify != kJustifyUnset) entry.insert(QStringLiteral("Title Justify"), own.titleJustify);
    if (own.title) entry.insert(QStringLiteral("Title"), QString::fromUtf8(own.title));
}

// The getters must stay in the order of the OwnValues fields, as they are matched by position.
// Column -2 yields the values set for all columns.
OwnValues ownColumnValues(const ktable& table, int column)
{
    return {table.GetColumnBackground(column),   table.GetColumnForeground(column),
            table.GetColumnTitleBackground(column), table.GetColumnTitleForeground(column),
            table.GetColumnFont(column),         table.GetColumnTitleFont(column),
            table.GetColumnJustify(column),      table.GetColumnReadOnly(column),
            table.GetColumnTitleJustify(column), table.GetColumnTextString(column),
            table.GetColumnTitleString(column)};
}

// Matched by position in the same way; row -1 yields the values set for all rows.
OwnValues ownRowValues(const ktable& table, int row)
{
    return {table.GetRowBackground(row),   table.GetRowForeground(row), table.GetRowTitleBackground(row),
            table.GetRowTitleForeground(row), table.GetRowFont(row),       table.GetRowTitleFont(row),
            table.GetRowJustify(row),      table.GetRowReadOnly(row),   table.GetRowTitleJustify(row),
            table.GetRowTextString(row),   table.GetRowTitleString(row)};
}

}  // namespace

// Lays the entry over the table's current state through its own setters; nothing is reset first,
// so absent keys change nothing. Order matters: counts, then groups, then for columns and rows the
// values for all before those of single ones.
void ktable::LoadSettings(const QJsonObject& entry)
{
    // The widths of the settings are the table's own, not given by the program.
    m_widthsGiven = false;
    // The guard runs on every way out, also when a setter throws. It leaves the flag true whatever
    // it was before the call.
    const auto givenAgain = qScopeGuard([this] { m_widthsGiven = true; });
    // Both counts are applied first because the groups, columns and rows that follow refer to
    // positions in the table.
    readInt(entry, "ColumnCount", [this](int n) { SetColumnCount(n); });
    readInt(entry, "RowCount", [this](int n) { SetRowCount(n); });
    readBool(entry, "DoubleClickEdit", [this](int on) { SetDoubleClickEdit(on); });
    readBool(entry, "VertGrid", [this](int on) { SetVertGrid(on); });
    readBool(entry, "HorzGrid", [this](int on) { SetHorzGrid(on); });
    readBool(entry, "VertBar", [this](int on) { SetVertBar(on); });
    readBool(entry, "HorzBar", [this](int on) { SetHorzBar(on); });

    // A missing key gives an empty array and the loop does not run. The loop clears no existing
    // groups before adding.
    for (const QJsonValue& element : entry.value(QStringLiteral("Column Groups")).toArray()) {
        const QJsonObject group = element.toObject();
        const QJsonValue start = group.value(QStringLiteral("Start"));
        const QJsonValue end = group.value(QStringLiteral("End"));
        const QJsonValue level = group.value(QStringLiteral("Level"));
        const QJsonValue title = group.value(QStringLiteral("Title"));
        // A group needs all four keys.
        if (!start.isDouble() || !end.isDouble() || !level.isDouble() || !title.isString()) continue;
        auto* item = new kColumnGroupItem(start.toInt(), end.toInt(), level.toInt());
        item->SetTitle(title.toString());
        AddColumnGroup(item);
    }

    // Without an object here the whole block is skipped, including "ColumnWidth", although that
    // key lies in the outer entry.
    const QJsonValue columnsValue = entry.value(QStringLiteral("Columns"));
    if (columnsValue.isObject()) {
        const QJsonObject columns = columnsValue.toObject();
        readBool(columns, "ShowHeader", [this](int on) { SetColumnHeaderShown(on); });
        // The header count is separate from "ColumnCount" and decides how many column elements
        // StoreSettings writes, so it is applied before those elements are read.
        readInt(columns, "HeaderCount", [this](int n) { SetHeaderCount(n); });
        readBool(columns, "Selectable", [this](int on) { SetColumnsSelectable(on); });
        readBool(columns, "Resizable", [this](int on) { SetColumnsResizable(on); });
        // The width of all columns comes before each column's own.
        readInt(entry, "ColumnWidth", [this](int width) { SetColumnWidth(-2, width); });
        // Values for all columns go in before any single column's, so that the own values are the
        // last ones set.
        readAttributes(columns, columnSetters(*this, -2));
        const QJsonArray each = columns.value(QStringLiteral("Columns")).toArray();
        // The place in the array is the column index. An element that is not an object becomes an
        // empty one: it sets nothing but still uses up its index.
        for (int i = 0; i < each.size(); ++i) {
            const QJsonObject column = each.at(i).toObject();
            readInt(column, "Width", [this, i](int width) { SetColumnWidth(i, width); });
            readAttributes(column, columnSetters(*this, i));
        }
    }

    const QJsonValue rowsValue = entry.value(QStringLiteral("Rows"));
    if (rowsValue.isObject()) {
        const QJsonObject rows = rowsValue.toObject();
        readBool(rows, "ShowHeader", [this](int on) { SetRowHeaderShown(on); });
        readBool(rows, "Selectable", [this](int on) { SetRowsSelectable(on); });
        readBool(rows, "Resizable", [this](int on) { SetRowsResizable(on); });
        // This "Width" belongs to the row header as a whole; single rows have no width in the
        // entry.
        readInt(rows, "Width", [this](int width) { SetRowHeaderWidth(width); });
        readAttributes(rows, rowSetters(*this, -1));
        const QJsonArray each = rows.value(QStringLiteral("Rows")).toArray();
        for (int i = 0; i < each.size(); ++i) readAttributes(each.at(i).toObject(), rowSetters(*this, i));
    }
}

// Writes the keys LoadSettings reads, with the switches turned from int into JSON booleans by the
// comparisons with 0, since readBool ignores numbers.
QJsonObject ktable::StoreSettings() const
{
    QJsonObject entry;
    entry.insert(QStringLiteral("ColumnCount"), GetColumnCount());
    entry.insert(QStringLiteral("RowCount"), GetRowCount());
    entry.insert(QStringLiteral("DoubleClickEdit"), m_doubleClickEdit != 0);
    entry.insert(QStringLiteral("VertGrid"), m_vertGrid != 0);
    entry.insert(QStringLiteral("HorzGrid"), m_horzGrid != 0);
    entry.insert(QStringLiteral("VertBar"), m_vertBar != 0);
    entry.insert(QStringLiteral("HorzBar"), m_horzBar != 0);

    // With no group list the key is left out; with an empty list it is written as an empty array.
    if (m_groups) {
        QJsonArray groups;
        for (int i = 0; i < m_groups->GetCount(); ++i) {
            QJsonObject element;
            // A null item still takes up an element, written as {}, which LoadSettings skips
            // because the four keys are missing.
            if (const kColumnGroupItem* group = m_groups->GetItem(i)) {
                element.insert(QStringLiteral("Start"), group->Start);
                element.insert(QStringLiteral("End"), group->End);
                element.insert(QStringLiteral("Level"), group->Level);
                if (const char* title = group->GetTitleString()) element.insert(QStringLiteral("Title"), QString::fromUtf8(title));
            }
            groups.append(element);
        }
        entry.insert(QStringLiteral("Column Groups"), groups);
    }

    QJsonObject columns;
    columns.insert(QStringLiteral("ShowHeader"), m_columnHeaderShown != 0);
    columns.insert(QStringLiteral("HeaderCount"), GetHeaderCount());
    columns.insert(QStringLiteral("Selectable"), m_columnsSelectable != 0);
    columns.insert(QStringLiteral("Resizable"), m_columnsResizable != 0);
    // The values for all columns share this object with the switches, so an attribute key must
    // never have the same name as a switch or the nested "Columns".
    writeAttributes(columns, ownColumnValues(*this, -2));
    QJsonArray eachColumn;
    // Runs over the headers, not the table's columns: with 3 columns and 5 headers, five elements
    // are written.
    for (int i = 0; i < GetHeaderCount(); ++i) {
        QJsonObject column;
        column.insert(QStringLiteral("Width"), GetColumnWidth(i));
        writeAttributes(column, ownColumnValues(*this, i));
        eachColumn.append(column);
    }
    columns.insert(QStringLiteral("Columns"), eachColumn);
    entry.insert(QStringLiteral("Columns"), columns);

    QJsonObject rows;
    rows.insert(QStringLiteral("ShowHeader"), m_rowHeaderShown != 0);
    rows.insert(QStringLiteral("Selectable"), m_rowsSelectable != 0);
    rows.insert(QStringLiteral("Resizable"), m_rowsResizable != 0);
    rows.insert(QStringLiteral("Width"), GetRowHeaderWidth());
    writeAttributes(rows, ownRowValues(*this, -1));
    QJsonArray eachRow;
    // A row with nothing set is still appended as {}, because the position is the index. If only
    // row 2 of three has a text, the array is {}, {}, {"Text": ...}.
    for (int i = 0; i < GetRowCount(); ++i) {
        QJsonObject row;
        writeAttributes(row, ownRowValues(*this, i));
        eachRow.append(row);
    }
    rows.insert(QStringLiteral("Rows"), eachRow);
    entry.insert(QStringLiteral("Rows"), rows);
    return entry;
}

// The table's objectName serves as the name of its entry, so it must be set before this is called.
void ktable::Store() const { kit::storeDictionaryEntry(QStringLiteral("KTABLES"), objectName(), StoreSettings()); }
