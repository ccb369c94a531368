/*
 * Gives plot and report windows their shared loading, closing and header texts, and runs two
 * question boxes, one for an error distribution with its parameters and one for a name. Both
 * window kinds find their header while loading, have its placeholders replaced afterwards, and
 * hand themselves over for deletion on closing. The boxes exchange data through public members:
 * the caller sets them after loading, the box shows them, and the entries are written back when it
 * is accepted.
 */
#include "ResultWindowBases.h"

#include "Notices.h"
#include "NumberFormat.h"
#include "TextItem.h"
#include "TextUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <cmath>

// The result is written back to the widget, so several placeholders can be replaced by one call
// each. A QTextEdit is handled as plain text and loses its formatting. A null header or another
// kind of widget is left alone.
void replaceHeaderText(QWidget* header, const QString& placeholder, const QString& text)
{
    auto replaceFirst = [&](QString whole) {
        const int at = whole.indexOf(placeholder);
        if (at >= 0) whole.replace(at, placeholder.size(), text);
        return whole;
    };
    if (auto* label = qobject_cast<QLabel*>(header)) label->setText(replaceFirst(label->text()));
    else if (auto* line = qobject_cast<QLineEdit*>(header)) line->setText(replaceFirst(line->text()));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(header)) plain->setPlainText(replaceFirst(plain->toPlainText()));
    else if (auto* rich = qobject_cast<QTextEdit*>(header)) rich->setPlainText(replaceFirst(rich->toPlainText()));
}

QString headerText(const QWidget* header)
{
    if (auto* label = qobject_cast<const QLabel*>(header)) return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(header)) return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(header)) return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(header)) return rich->toPlainText();
    return {};
}

// ---- PlotDialog ----------------------------------------------------------------------------------

void PlotDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_header = FindItem("Header");
    // A plot window may hold its plot in its own way.
    if (HasItem("Plot")) m_plot = graph::Plot::FromTag(form, "Plot");
    InstallCommands({
        {"SaveToDisk", [](kit::Window&) { return 1; }, {}},
        {"PrintReport", [](kit::Window&) { return 1; }, {}},
        {"CloseCmd", [this](kit::Window&) { return Close(), 1; }, {}},
    });
    // Each load starts with new plot data and frees that of an earlier load.
    m_data = std::make_unique<graph::PlotData>();
}

// "CloseCmd" gets here from inside the window's own command handler, so the deletion has to wait
// until that has returned.
void PlotDialog::Close()
{
    Dialog::Close();
    DeferDelete();
}

void PlotDialog::ClosedByUser() { DeferDelete(); }

void PlotDialog::ReplaceHeaderText(const QString& placeholder, const QString& text)
{
    replaceHeaderText(m_header, placeholder, text);
}

// ---- ReportDialog --------------------------------------------------------------------------------

void ReportDialog::LoadInit(QWidget* form)
{
    // Clears what an earlier load left behind, the print job included, before the form is loaded
    // again.
    m_dateText.clear();
    m_dateValid = 0;
    for (std::string& name : m_names) name.clear();
    m_tablePart.ReleasePrintJob();
    kit::Window::LoadInit(form);
    m_header = FindItem("Header");
    m_tablePart.Bind(*this);
    InstallCommands(ReportCommands());
}

kit::CommandTable ReportDialog::ReportCommands()
{
    // "CloseCmd" releases the print job first, while the window is still open.
    kit::CommandTable rows{
        {"SaveToDisk", [](kit::Window&) { return 1; }, {}},
        {"Plot", [](kit::Window&) { return 1; }, {}},
        {"CloseCmd", [this](kit::Window&) { return m_tablePart.ReleasePrintJob(), Close(), 1; }, {}},
    };
    // The header is passed as a function, so the table part gets the text as it stands when it
    // asks, with placeholders already replaced, and not the text at loading.
    for (kit::CommandRow& row : m_tablePart.CommandRows([this] { return headerText(m_header); }))
        rows.push_back(std::move(row));
    return rows;
}

void ReportDialog::Close()
{
    kit::Window::Close();
    DeferDelete();
}

void ReportDialog::ClosedByUser() { DeferDelete(); }

void ReportDialog::ReplaceHeaderText(const QString& placeholder, const QString& text)
{
    replaceHeaderText(m_header, placeholder, text);
}

// ---- ErrorConfirm ----------------------------------------------------------------------------------

void ErrorConfirm::LoadInit(QWidget* form)
{
    m_pages = kit::findItem<QTabWidget>(form, "Notebook");
    if (m_pages) {
        // Fields are searched within their page, because "Maximum" and "Minimum" exist on both the
        // Triangular and the Uniform page.
        auto page = [this](const char* name) { return kit::findItem<QWidget>(m_pages, name); };
        if (QWidget* normal = page("Normal")) m_standard = TextItem::FromTag(normal, "Standard");
        if (QWidget* triangular = page("Triangular")) {
            m_triangularMax = TextItem::FromTag(triangular, "Maximum");
            m_triangularMin = TextItem::FromTag(triangular, "Minimum");
        }
        if (QWidget* logNormal = page("LogNormal")) m_log = TextItem::FromTag(logNormal, "Log");
        if (QWidget* uniform = page("Uniform")) {
            m_uniformMax = TextItem::FromTag(uniform, "Maximum");
            m_uniformMin = TextItem::FromTag(uniform, "Minimum");
        }
    }
    Confirm::LoadInit(form);
    // Loading resets the values, so a caller must set them after LoadInit and before CanClose(0)
    // shows them.
    valueA = valueB = valueC = kUnset;
}

// Very small and very large values get an exponent and six decimals: 2500000000 becomes
// "2.500000e+09". Others get up to 15 significant digits, so 0.1 shows as "0.1" without rounding
// noise. Zero is kept out of the small values and shows as "0".
QString ErrorConfirm::FormatValue(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude < 1e-8 || magnitude > 1e8)) return QString::number(value, 'e', 6);
    return QString::number(value, 'g', 15);
}

// Flag 0 fills the pages from type and values; any other flag reads the current page back and
// answers 1, or 0 when a number cannot be read.
int ErrorConfirm::CanClose(int flag)
{
    auto showPage = [this](const char* name) {
        if (!m_pages) return;
        if (QWidget* page = kit::findItem<QWidget>(m_pages, name)) m_pages->setCurrentWidget(page);
    };
    if (flag == 0) {
        // Every page is emptied first, so that only the page of the current type carries numbers.
        for (TextItem* item : {m_standard, m_log, m_triangularMax, m_triangularMin, m_uniformMax, m_uniformMin})
            if (item) item->clear();
        // Types 1 and 2 use valueA alone; types 3 and 4 use valueB as maximum and valueC as
        // minimum.
        switch (type) {
        case 1:
            if (m_standard) m_standard->setText(FormatValue(valueA));
            showPage("Normal");
            break;
        case 2:
            if (m_log) m_log->setText(FormatValue(valueA));
            showPage("LogNormal");
            break;
        case 3:
            if (m_triangularMax) m_triangularMax->setText(FormatValue(valueB));
            if (m_triangularMin) m_triangularMin->setText(FormatValue(valueC));
            showPage("Triangular");
            break;
        case 4:
            if (m_uniformMax) m_uniformMax->setText(FormatValue(valueB));
            if (m_uniformMin) m_uniformMin->setText(FormatValue(valueC));
            showPage("Uniform");
            break;
        // Type 0, no distribution, has no page of its own and shows an empty Normal page.
        default:
            showPage("Normal");
        }
        return Confirm::CanClose(0);
    }
    int answer = 1;
    // One bad field does not stop the reading of the next. With maximum "5" and minimum "abc",
    // valueB is 5, valueC is kUnset and the answer is 0.
    auto read = [&answer](TextItem* item, double& value) {
        double number = 0;
        if (item && kit::readNumber(item->text(), number)) {
            value = number;
        } else {
            value = kUnset;
            answer = 0;
        }
    };
    // The page's object name, not its tab position, decides the type, so tabs can be reordered but
    // not renamed. Without a notebook the page counts as Normal.
    const QString page = m_pages && m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : "Normal";
    if (page == "Normal") {
        type = 1;
        read(m_standard, valueA);
    } else if (page == "Triangular") {
        type = 3;
        read(m_triangularMax, valueB);
        read(m_triangularMin, valueC);
    } else if (page == "LogNormal") {
        type = 2;
        read(m_log, valueA);
    } else if (page == "Uniform") {
        type = 4;
        read(m_uniformMax, valueB);
        read(m_uniformMin, valueC);
    }
    if (!answer) kit::beep();
    return answer;
}

// ---- RenameFunctionConfirm ----------------------------------------------------------------------------

void RenameFunctionConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_name = TextItem::FromTag(this, "Name");
}

void RenameFunctionConfirm::Open()
{
    if (m_name) m_name->setText(QString::fromStdString(name));
    Confirm::Open();
}

int RenameFunctionConfirm::Accept()
{
    // The text is held as UTF-8, so kNameLength limits bytes, not characters. Trailing blanks are
    // cut first and do not use up that length.
    std::string entered = m_name ? m_name->text().toStdString() : std::string();
    entered = trimmedTrailingBlanks(entered);
    if (entered.size() > static_cast<std::size_t>(kNameLength)) entered.resize(kNameLength);
    name = entered;
    // An empty name is accepted too; a caller that needs one has to check it.
    return 1;
}

void RenameFunctionConfirm::SetMessage(const QString& text)
{
    if (auto* label = FindItem<QLabel>("MessageLabel")) label->setText(text);
}

void RenameFunctionConfirm::SetNameLabel(const QString& text)
{
    if (auto* label = FindItem<QLabel>("NameLabel")) label->setText(text);
}
