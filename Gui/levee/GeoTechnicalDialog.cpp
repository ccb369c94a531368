/*
 * Edits a levee's geotechnical function, pairs of elevation and probability, in a table. Saving
 * and showing share ReadRows, which checks the typed rows before it changes the receiving levee:
 * the edited one for a save, a temporary one for plot and report. A value out of range is reported
 * through two flags rather than the return value, so callers have to ask TellRefusal after a
 * successful read.
 */
#include "GeoTechnicalDialog.h"

#include "LeveePlots.h"
#include "LeveeReports.h"

#include "InputTableRows.h"

#include "HostWindows.h"
#include "Messages.h"
#include "NewWindow.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TableViews.h"
#include "WindowTexts.h"

#include "Notices.h"

#include <vector>

void GeoTechnicalDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_table = Table::FromTag(*this, "GeoTechTable");
    useNumberTable(*m_table, *this);
    // Kept with its "%units%" mark, which FillTable replaces in a copy at each filling.
    m_elevationTitle = m_table->GetColumnTitle(0);
    auto always = [](kit::Window&) { return true; };
    InstallCommands({
        {"CloseCmd", [this](kit::Window&) { return CloseWindow(false); }, always},
        {"TabCmd", [this](kit::Window&) { return ShowFunction(true); }, always},
        {"SaveCmd", [this](kit::Window&) { return Save(); }, {}},
        {"PlotCmd", [this](kit::Window&) { return ShowFunction(false); }, always},
        {"editInsertRow", [this](kit::Window&) { return insertRowCommand(*m_table, *this); }, always},
        {"editDeleteRow", [this](kit::Window&) { return deleteRowCommand(*m_table, *this); }, always},
    });
    Forget();
}

void GeoTechnicalDialog::SetModified(int flag)
{
    SetCommandState("SaveCmd", flag == 1);
    Dialog::SetModified(flag);
}

void GeoTechnicalDialog::Open()
{
    ClearTable();
    FillTable();
    Dialog::Open();
}

void GeoTechnicalDialog::ClearTable()
{
    m_table->SetRowCount(0);
    m_table->SetRowCount(50);
    // Emptying the table counts as unmodified, which also disables "SaveCmd".
    SetModified(0);
}

void GeoTechnicalDialog::FillTable()
{
    m_table->SetColumnTitle(0, replaceFirst(m_elevationTitle, "%units%", distanceUnitsText()));
    const Levee* levee = GetLevee();
    if (!levee) return;
    const int rows = levee->getGeotechRowCount();
    if (m_table->GetRowCount() < rows) m_table->SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        double elevation = Levee::kUnset;
        double probability = Levee::kUnset;
        // Rows below the count are the levee's own: none is refused.
        static_cast<void>(levee->getGeotechRow(row, elevation, probability));
        m_table->SetCellText(row, 0, QString::asprintf("%.3lf", elevation));
        m_table->SetCellText(row, 1, QString::asprintf("%.5lf", probability));
    }
}

// True means only that the levee refused nothing; the flags tell whether the rows passed. Both are
// reset on each call and at most one is set, because reading stops at the first bad value. With a
// top of 20 and a tolerance of 0, an elevation of 20.1 sets m_elevationFlag and returns true with
// nothing written.
bool GeoTechnicalDialog::ReadRows(Levee& into, double top, double tolerance)
{
    m_table->CommitEdit();
    const int rows = functionRowCount(*m_table);
    std::vector<std::pair<double, double>> read;
    m_probabilityFlag = m_elevationFlag = false;
    for (int row = 0; row < rows; ++row) {
        const double elevation = cellNumber(*m_table, row, 0);
        // The elevation is tested before the probability, so a row wrong in both is told as an
        // elevation error.
        if (elevation > top + tolerance) {
            m_elevationFlag = true;
            return true;
        }
        const double probability = cellNumber(*m_table, row, 1);
        // Both limits belong to the range: 0 and 1 pass, 1.2 does not.
        if (probability < 0.0 || probability > 1.0) {
            m_probabilityFlag = true;
            return true;
        }
        read.emplace_back(elevation, probability);
    }
    // Reached only when every row has passed, which is why the values were collected first: a
    // range error in the last row leaves the levee as it was.
    if (into.setGeotechRowCount(rows) != 0) return false;
    for (int row = 0; row < rows; ++row)
        if (into.setGeotechRow(row, read[static_cast<std::size_t>(row)].first,
                               read[static_cast<std::size_t>(row)].second) != 0)
            return false;
    return true;
}

int GeoTechnicalDialog::StoreTable()
{
    Levee* levee = GetLevee();
    if (!levee) return 0;
    // A save lets an elevation exceed the top of levee by kStoreTolerance, whereas ReadTable
    // allows no excess for plot and report.
    return ReadRows(*levee, levee->getTopOfLevee(), kStoreTolerance) ? 1 : 0;
}

int GeoTechnicalDialog::ReadTable(Levee& into)
{
    const Levee* levee = GetLevee();
    if (!levee) return 0;
    // The limit comes from the edited levee, not from the one being filled.
    return ReadRows(into, levee->getTopOfLevee(), 0.0) ? 1 : 0;
}

bool GeoTechnicalDialog::TellRefusal()
{
    if (m_probabilityFlag) beepAndTell(this, messageText("GeoTechProbabilityFailureRangeError"));
    else if (m_elevationFlag) beepAndTell(this, messageText("GeoTechExteriorStageRangeError"));
    return m_probabilityFlag || m_elevationFlag;
}

int GeoTechnicalDialog::Save()
{
    const int stored = StoreTable();
    // A range error also arrives here as 1, though nothing was written, so it is told and
    // SaveAnswer is skipped. With 0 the flags are not consulted: without a levee ReadRows never
    // ran, and they could still hold an earlier result.
    if (stored && TellRefusal()) return 1;
    return SaveAnswer(stored);
}

int GeoTechnicalDialog::ShowFunction(bool report)
{
    Levee shown = TemporaryLevee();
    if (!ReadTable(shown)) return 1;
    // Has to come before the row count test, or a range error could end here without its message.
    if (TellRefusal()) return 1;
    if (shown.getGeotechRowCount() < 1) return 1;
    if (report) {
        openNewWindow<GeoTechnicalReport>("GeoTechnicalReport", this, [&](GeoTechnicalReport& window) { window.SetShown(shown); });
    } else {
        // The plot ends its curve at the top of levee.
        shown.setTopOfLevee(GetLevee()->getTopOfLevee());
        openNewWindow<GeoTechnicalPlot>("GeoTechnicalPlot", this, [&](GeoTechnicalPlot& window) { window.SetShown(shown); });
    }
    return 1;
}
