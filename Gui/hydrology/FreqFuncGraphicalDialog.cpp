/*
 * Edits a graphical frequency function as rows of probability and discharge or stage, with an
 * equivalent record length. Open copies the function into the items; nothing goes back until
 * CheckAndStore, which reads the items, rebuilds the graph and computes it. The plot and tabulate
 * commands run that check first, so they show what is typed. A failed check either tells its
 * reason at once or sets one of the missing flags, which ReportFailedCheck then words for the
 * command that was tried. Row insertion and deletion use the shared table helpers.
 */
#include "FreqFuncGraphicalDialog.h"

#include "FreqFuncPlotDialog.h"
#include "FrequencyTables.h"

#include "InputTableRows.h"

#include "HostWindows.h"
#include "Messages.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "StatusCodes.h"
#include "UnsetValue.h"

#include <QButtonGroup>
#include <QItemSelectionModel>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The messages of a failed check by command: discharge (or stage) missing, probability missing,
// record length not given.
struct FailureWords {
    // Compared as text with the command given to ReportFailedCheck; a command without a row here
    // gets no message.
    const char* command;
    const char* discharge;
    const char* probability;
    const char* recordLength;
};

constexpr FailureWords kFailureWords[] = {
    {"SaveCmd", "SaveDischargeNoValueErrorGraphical", "SaveExceedProbNoValueErrorGraphical", "SaveNoEquivValueLPIII"},
    {"Plot", "PlotDischargeNoValueErrorGraphical", "PlotExceedProbNoValueErrorGraphical", "PlotNoEquivValueLPIII"},
    {"Tabulate", "TabulateDischargeNoValueErrorGraphical", "TabulateExceedProbNoValueErrorGraphical",
     "TabulateNoEquivValueGraphical"},
};

const char* const kUserDefinedUncertainty =
    "ZEB Warning, you cannot edit data for this function\n"
    "             because it contains user-defined\n"
    "             uncertainties about the function.\n"
    "             You can only edit it externally from\n"
    "             KOV-ZEB using dBASE or MS Access.\n\n";

// The inflow-outflow table of a function, kept aside while the graph is allocated (which clears
// every table of the function) and put back however the check ends.
class TransformKeeper {
public:
    // The function is held by reference and written again in the destructor, so it must outlive
    // the keeper. A negative row count is taken as zero.
    explicit TransformKeeper(FrequencyFunction& function)
        : m_function(function), m_rows(std::max(function.getTransformRowCount(), 0)),
          m_type(function.getTransformErrorType())
    {
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const std::vector<double>& column = function.transformColumn(static_cast<int>(c));
            // Each column is first filled with unset values to the full row count. With 5 rows and
            // a column of 3 numbers, the copy gives those 3 and leaves 2 unset.
            m_columns[c].assign(static_cast<std::size_t>(m_rows), kUnsetValue);
            std::copy_n(column.begin(), std::min<std::size_t>(column.size(), static_cast<std::size_t>(m_rows)),
                        m_columns[c].begin());
        }
    }
    ~TransformKeeper()
    {
        // The table is allocated again before its columns are set, with the row count and error
        // type it had. The setters follow the column numbers of transformColumn, so m_columns[4]
        // is the triangular low and m_columns[5] the high.
        m_function.allocateTransform(m_rows, m_type);
        const int n = m_rows;
        m_function.setTransformInflows(n, m_columns[0].data());
        m_function.setTransformOutflows(n, m_columns[1].data());
        m_function.setTransformNormalStdDevs(n, m_columns[2].data());
        m_function.setTransformLogNormalStdDevs(n, m_columns[3].data());
        m_function.setTransformTriangularLows(n, m_columns[4].data());
        m_function.setTransformTriangularHighs(n, m_columns[5].data());
    }
    // A copy would write the table back a second time when it is destroyed.
    TransformKeeper(const TransformKeeper&) = delete;
    TransformKeeper& operator=(const TransformKeeper&) = delete;

private:
    FrequencyFunction& m_function;
    int m_rows;
    int m_type;
    std::array<std::vector<double>, 6> m_columns;
};


} // namespace

void FreqFuncGraphicalDialog::LoadInit(QWidget* form)
{
    m_name = TextItem::FromTag(form, "Name");
    m_description = TextItem::FromTag(form, "Description");
    m_equivalent = TextItem::FromTag(form, "Equivalent");
    Dialog::LoadInit(form);
    QWidget* type = FindItem("Type");
    if (!type) throw kit::Failure("The graphical frequency editor has no \"Type\" choice.");
    m_discharge = type->findChild<QRadioButton*>("Discharge");
    m_stage = type->findChild<QRadioButton*>("Stage");
    m_type = new QButtonGroup(this);
    // The ids are fixed by hand, but the handler ignores them and asks DischargeChosen instead.
    m_type->addButton(m_discharge, 1);
    m_type->addButton(m_stage, 0);
    connect(m_type, &QButtonGroup::idClicked, this, [this] { DataTypeChanged(); });
    m_table = Table::FromTag(*this, "FreqFuncGraphicalTable");
    setTextEditorColumn(*m_table, 0, "WSPEC10.2");
    setTextEditorColumn(*m_table, 1, "WSPEC10.2");
    m_table->SetRowsSelectable(1);
    m_table->SetRowTitle(-1, "%d");
    // Kept without units, so that each change of data type builds the title from the same text.
    m_column1Title = m_table->GetColumnTitle(1);
    // Whether "DeleteRow" is allowed depends on the chosen row, so the command states are asked
    // again when the selection changes.
    if (QItemSelectionModel* selection = m_table->GetCellView()->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommandStates(); });
    BindTransformCheck();

    // The commands of this window are added to the shared ones, and the whole table is installed
    // in one call.
    kit::CommandTable rows = SharedCommands();
    auto always = [](kit::Window&) { return true; };
    rows.push_back({"InsertRow", [this](kit::Window&) { return insertRowCommand(*m_table, *this); }, always});
    rows.push_back({"DeleteRow", [this](kit::Window&) { return deleteRowCommand(*m_table, *this); },
                    [this](kit::Window&) { return selectedRowOf(*m_table) >= 0; }});
    rows.push_back({"Plot", [this](kit::Window&) { return PlotCommand(); }, always});
    rows.push_back({"Tabulate", [this](kit::Window&) { return TabulateCommand(); }, always});
    rows.push_back({"Transform", [this](kit::Window&) { return OpenTransformEditor(); }, always});
    rows.push_back({"TransformCheck", [this](kit::Window&) { return RefreshTransformCheck(), 1; }, always});
    InstallCommands(std::move(rows));
}

bool FreqFuncGraphicalDialog::DischargeChosen() const { return m_discharge && m_discharge->isChecked(); }

void FreqFuncGraphicalDialog::DataTypeChanged()
{
    // Committed first, while the column still has the cell editor in which the text was typed.
    m_table->CommitEdit();
    m_table->SetColumnTitle(1, titleWithUnits(m_column1Title, DischargeChosen()));
    setTextEditorColumn(*m_table, 1, "WSPEC10.2");
    m_table->update();
}

void FreqFuncGraphicalDialog::Open()
{
    // The function must have been handed over before this; without one the window beeps and does
    // not open.
    FrequencyFunction* function = GetFunction();
    if (!function) {
        kit::beep();
        return;
    }
    m_name->setText(QString::fromStdString(function->getName()));
    m_description->setText(QString::fromStdString(function->getDescription()));
    const bool discharge = function->getDataType() == FrequencyFunction::kDischarge;
    (discharge ? m_discharge : m_stage)->setChecked(true);
    m_recordLength = function->getEquivalentRecordLength();
    if (m_recordLength == 0 || isMissing(m_recordLength)) m_equivalent->clear();

    m_table->GetCellView()->clearSelection();
    // Zero rows, then 20, so that no text of the function shown before remains.
    m_table->SetRowCount(0);
    m_table->SetRowCount(20);
    // setChecked does not raise idClicked, so the title and the cell editor are brought up to date
    // by hand.
    DataTypeChanged();
    // A function that is not graphical yet starts with an empty table.
    const int rows = function->getFunctionType() == FrequencyFunction::kGraphical ? function->getGraphRowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        double probability = kUnsetValue, value = kUnsetValue;
        // Rows below the count are the function's own: none is refused.
        static_cast<void>(function->getGraphRow(row, probability, value));
        // The check reads this text back, so the printed digits are the ones that count: 0.123456
        // becomes "0.12346", and a stage of 12.3456 becomes "12.346".
        m_table->SetCellText(row, 0, printedOrEmpty("%.5lf", probability));
        m_table->SetCellText(row, 1, printedOrEmpty(discharge ? "%.2lf" : "%.3lf", value));
    }
    // A length of 0 leaves the item empty, a missing one is offered as 10, the smallest the check
    // accepts, and 25 is shown as 25.
    if (m_recordLength != 0) m_equivalent->setText(QString::number(isMissing(m_recordLength) ? 10 : m_recordLength));
    RefreshTransformCheck();
    Dialog::Open();
}

// ---- The check ------------------------------------------------------------------------------------

int FreqFuncGraphicalDialog::CountRows()
{
    // Counts the leading rows to be stored. A row with a value but a blank probability is counted
    // too and sets the flag, so StoreRows meets it and refuses; a blank row, or a probability that
    // is not a number, ends the count. Rows (0.5, 10), (blank, 20), (0.1, 30) and a blank row give
    // 3.
    int rows = 0;
    for (; rows < m_table->GetRowCount(); ++rows) {
        const QString probability = m_table->GetCellText(rows, 0);
        double read = 0;
        if (kit::readNumber(probability, read)) continue;
        if (probability.trimmed().isEmpty() && !m_table->GetCellText(rows, 1).trimmed().isEmpty()) {
            m_probabilityMissing = 1;
            continue;
        }
        break;
    }
    return rows;
}

// Writes the counted rows into the allocated graph, checking each against the last one written.
// Missing numbers only set a flag, and other refusals show their message here. When it returns 0,
// earlier rows may already be in the graph and its row count has not been set.
int FreqFuncGraphicalDialog::StoreRows(int rows, bool discharge)
{
    auto refuse = [this](const char* message) {
        beepAndTell(this, messageText(message));
        return 0;
    };
    FrequencyFunction& function = *GetFunction();
    // The start values are limits for the first row. A discharge may not be below 0; a stage may
    // be negative, so it starts from the unset value instead.
    double previousProbability = 1.0;
    double previousValue = discharge ? 0.0 : kUnsetValue;
    int written = 0;
    for (int row = 0; row < rows; ++row) {
        const double probability = cellNumber(*m_table, row, 0);
        if (isMissing(probability)) {
            m_probabilityMissing = 1;
            return 0;
        }
        // The deviate of a probability needs 0 < p < 1.
        if (probability >= 1.0 || probability <= 0.0) return refuse("ExceedProbValueError");
        // Only a rise is refused here; an equal probability is sorted out further down, once the
        // value is known.
        if (probability > previousProbability) return refuse("Graphical_ExceedProb_Entered_Not_Decreasing");
        const double value = cellNumber(*m_table, row, 1);
        if (isMissing(value)) {
            (discharge ? m_dischargeMissing : m_stageMissing) = 1;
            return 0;
        }
        if (discharge && value < 0.0) return refuse("Graphical_Discharge_Values_Cannot_Be_Negative");
        if (written > 0 && probability == previousProbability) {
            // A row repeating the row before is written once; the graph holds one probability
            // once only, so another value at the same probability cannot be kept.
            if (value == previousValue) continue;
            return refuse("Graphical_ExceedProb_Entered_Not_Decreasing");
        }
        // Equal neighbours pass: (0.5, 10) followed by (0.2, 10) is accepted, while (0.2, 9) is
        // refused.
        if (value < previousValue)
            return refuse(discharge ? "Graphical_Discharges_Entered_Not_Increasing" : "Graphical_Stages_Entered_Not_Increasing");
        if (const int rc = function.setGraphRow(written, probability, value)) {
            beepAndTell(this, statusCodeMessage(rc));
            return 0;
        }
        ++written;
        previousProbability = probability;
        previousValue = value;
    }
    // Skipped repeats make this smaller than the allocated count: (0.5, 10), (0.5, 10), (0.1, 20)
    // were allocated as 3 rows and end as 2.
    function.setGraphRowCount(written);
    return 1;
}

// Returns 1 when the function may be used and 0 when it may not. The steps depend on each other:
// the data type and record length are set first, then the rows are counted, the graph is allocated
// for them and filled, and the curve is computed last from the stored rows. Type and record length
// stay set in the function even if a later step fails.
int FreqFuncGraphicalDialog::CheckAndStore()
{
    FrequencyFunction* function = GetFunction();
    if (!function) return 0;
    // User-defined uncertainty blocks editing but not viewing: the items are ignored, the function
    // stays as it is, and the answer 1 lets the plot or table go on.
    if (function->getGraphUncertaintyType() >= 0) {
        showMessageBox(this, "ZEB Notice", kUserDefinedUncertainty);
        return 1;
    }
    m_table->CommitEdit();
    // Cleared on each run, so a flag from an earlier failure is not reported again.
    m_dischargeMissing = m_stageMissing = m_recordLengthMissing = m_probabilityMissing = 0;
    // The kinds are the function's own constants: neither is refused.
    static_cast<void>(function->setFunctionType(FrequencyFunction::kGraphical));
    const bool discharge = DischargeChosen();
    const int dataType = discharge ? FrequencyFunction::kDischarge : FrequencyFunction::kStage;
    static_cast<void>(function->setDataType(dataType));

    int recordLength = 0;
    // An empty item and text such as "abc" are both turned into the unset value and so count as
    // not given.
    if (!kit::readInteger(m_equivalent->text(), recordLength)) recordLength = static_cast<int>(kUnsetValue);
    if (isMissing(recordLength) || recordLength == 0) {
        m_recordLengthMissing = 1;
        return 0;
    }
    // Both ends are allowed: 10 and 1000 pass, 9 and 1001 are refused.
    if (recordLength < 10 || recordLength > 1000) {
        beepAndTell(this, messageText("EquivalentRecordLengthRangeError"));
        return 0;
    }
    m_recordLength = recordLength;
    if (const int rc = function->setEquivalentRecordLength(recordLength)) {
        beepAndTell(this, statusCodeMessage(rc));
        return 0;
    }

    const int rows = CountRows();
    if (rows < 1) {
        kit::beep();
        return 0;
    }
    // Has to be a named object made before allocateGraph. A temporary would be destroyed at the
    // end of its own statement and put the table back before it is cleared.
    const TransformKeeper transform(*function);
    if (const int rc = function->allocateGraph(dataType, rows)) {
        beepAndTell(this, statusCodeMessage(rc));
        return 0;
    }
    if (!StoreRows(rows, discharge)) return 0;
    if (const int rc = function->computeGraphical(recordLength)) {
        beepAndTell(this, statusCodeMessage(rc));
        return 0;
    }
    return 1;
}

// Flags are reported one after another, so two messages can follow one attempt. Rows (0.5, blank)
// and (blank, 20) set the probability flag while counting and the value flag while storing. With
// no flag set nothing is said, since the check has already told the reason or beeped.
void FreqFuncGraphicalDialog::ReportFailedCheck(const QString& command)
{
    for (const FailureWords& words : kFailureWords) {
        if (command != words.command) continue;
        auto report = [this](const char* message) {
            beepAndTell(this, messageText(message));
        };
        // A missing stage is told in the words of a missing discharge, which name both.
        if (m_dischargeMissing || m_stageMissing) report(words.discharge);
        if (m_probabilityMissing) report(words.probability);
        if (m_recordLengthMissing) report(words.recordLength);
    }
}

// ---- Windows of the curve ------------------------------------------------------------------------------

int FreqFuncGraphicalDialog::PlotCommand()
{
    // The check also writes the typed rows into the editor's function, and that function is what
    // gets plotted.
    if (!CheckAndStore()) {
        ReportFailedCheck("Plot");
        return 1;
    }
    openFrequencyPlot(*GetFunction(), this);
    return 1;
}

int FreqFuncGraphicalDialog::TabulateCommand()
{
    if (!CheckAndStore()) {
        ReportFailedCheck("Tabulate");
        return 1;
    }
    // Reached only after a successful check, so the report gets the function with its curve just
    // computed, or the unchanged one with user-defined uncertainty.
    openFrequencyTable("FreqFuncGraphicalReport", true, *GetFunction(), GetNames(), this);
    return 1;
}
