/*
 * Computes a frequency function's curve and writes it into a report table, one row per probability
 * with up to five value columns. The function and the names have to be set before Open, which
 * replaces the header placeholders, titles the columns, fills the rows and only then shows the
 * window. The graphical variant reuses that whole path and changes only the number formats and
 * whether the kind is named, through virtual methods. openFrequencyTable creates either window and
 * hands it its data.
 */
#include "FrequencyTables.h"

#include "HostWindows.h"
#include "OpeningWindows.h"
#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "Notices.h"

#include "FrequencyCurve.h"

FrequencyTabulateDialog* FrequencyTabulateDialog::FromResource(const QString& tag)
{
    auto* window = new FrequencyTabulateDialog();
    kit::setClassName(window, "FrequencyTabulateDialog");
    // Until the load succeeds nobody else owns the window, so a failure deletes it here and passes
    // the same exception on.
    try {
        window->LoadFromResource(tag);
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

void FrequencyTabulateDialog::SetFunction(const FrequencyFunction& function)
{
    m_function = std::make_unique<FrequencyFunction>(function);
}

QString FrequencyTabulateDialog::ProbabilityText(double probability) const
{
    return QString::asprintf("%.5lf", probability);
}

QString FrequencyTabulateDialog::ValueText(double value, bool discharge) const
{
    // A discharge of 1234.567 reads 1234.57, while a stage of 12.3456 keeps three decimals and
    // reads 12.346.
    return QString::asprintf(discharge ? "%.2lf" : "%.03f", value);
}

QString FreqFuncGraphicalTable::ProbabilityText(double probability) const
{
    return QString::asprintf("%.4lf", probability);
}

QString FreqFuncGraphicalTable::ValueText(double value, bool discharge) const
{
    return formattedNumber(discharge ? "10.2" : "10.3", value);
}

void FrequencyTabulateDialog::Open()
{
    if (!m_function) {
        kit::beep();
        // A window that never opens is never closed either, so it is freed here. The deletion is
        // deferred because this method is still running on the object.
        DeferDelete();
        return;
    }
    FrequencyFunction& function = *m_function;
    const bool analytical = function.getFunctionType() == FrequencyFunction::kAnalytical;
    // Where the kind is named, an analytical function counts as discharge whatever its data type
    // says. The graphical variant goes by the data type alone.
    const bool discharge = NamesKind() ? analytical || function.getDataType() == FrequencyFunction::kDischarge
                                       : function.getDataType() == FrequencyFunction::kDischarge;
    ReplaceHeaderText("%PlanName%", QString::fromStdString(m_names.plan));
    ReplaceHeaderText("%Year%", QString::fromStdString(m_names.year));
    ReplaceHeaderText("%StreamName%", QString::fromStdString(m_names.stream));
    ReplaceHeaderText("%ReachName%", QString::fromStdString(m_names.reach));
    replaceFunctionPlaceholders(GetHeader(), function, NamesKind(), discharge);

    Table* table = GetTable();
    // The second column group exists only in some forms, so the count and the item are checked
    // before its title is given its units.
    if (kColumnGroup* groups = table->GetColumnGroups(); groups && groups->GetCount() > 1 && groups->GetItem(1))
        groups->GetItem(1)->SetTitle(titleWithUnits(qtText(groups->GetItem(1)->GetTitleString()), discharge));
    table->SetColumnTitle(1, titleWithUnits(table->GetColumnTitle(1), discharge));

    // Emptied before the computation, so a curve that cannot be computed leaves an empty table in
    // a window that still opens.
    table->SetRowCount(0);
    int rows = 0;
    std::array<const double*, 6> columns{};
    if (computeFrequencyCurve(function, rows, columns)) {
        table->SetRowCount(rows);
        for (int i = 0; i < rows; ++i) {
            // Column 0 holds the probabilities and is read unchecked, so a successful computation
            // must supply it. Columns 1 to 5 may be null, and their cells are then left unwritten.
            table->SetCellText(i, 0, ProbabilityText(columns[0][i]));
            for (std::size_t c = 1; c < 6; ++c)
                if (columns[c]) table->SetCellText(i, static_cast<int>(c), ValueText(columns[c][i], discharge));
        }
    }
    ReportDialog::Open();
}

void openFrequencyTable(const QString& tag, bool graphicalVariant, const FrequencyFunction& function,
                        const FunctionKey& names, kit::Window* over)
{
    NewWindowOptions options;
    // The plain table is this class whatever class the tag's form names.
    if (!graphicalVariant) options.make = [](const QString& plain) { return FrequencyTabulateDialog::FromResource(plain); };
    openNewWindow(
        tag, over,
        [&](kit::Window& made) {
            // The cast checks the class of the window actually made. A form that yields another
            // class gives null, and the callback reports false without setting any data.
            FrequencyTabulateDialog* window = graphicalVariant ? qobject_cast<FreqFuncGraphicalTable*>(&made)
                                                               : qobject_cast<FrequencyTabulateDialog*>(&made);
            if (!window) return false;
            window->SetFunction(function);
            window->SetNames(names);
            return true;
        },
        options);
}

void replaceFunctionPlaceholders(QWidget* header, const FrequencyFunction& function, bool replaceType, bool discharge)
{
    replaceHeaderText(header, "%StudyTitle%", studyTitleText());
    replaceHeaderText(header, "%FreqFuncName%", QString::fromStdString(function.getName()));
    if (replaceType)
        replaceHeaderText(header, "%FreqFuncType%",
                          function.getFunctionType() == FrequencyFunction::kAnalytical ? "Analytical" : "Graphical");
    replaceHeaderText(header, "%Stage%", discharge ? "Discharge" : "Stage");
}
