/*
 * Writes the tables of a levee into report windows as text. Each Open first calls HasLevee, which
 * also fills in the header, then sets column titles where they carry units, fills the rows, and
 * opens the window last. Four reports share the two-column FillTable; the wave height report fills
 * its own table from computed limit curves.
 */
#include "LeveeReports.h"

#include "ErrorLimitCurves.h"

#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "Notices.h"

#include "TextUtil.h"

#include <array>

// More than a question: when a levee is there, the study title and levee name are put into the
// header, so each report calls this before anything else.
bool LeveeReport::HasLevee()
{
    if (!HasShown()) return false;
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    ReplaceHeaderText("%LeveeName%", QString::fromStdString(trimmedTrailingBlanks(Shown().getName())));
    return true;
}

void LeveeReport::TitleWithUnits(int column, const char* placeholder)
{
    Table& table = *GetTable();
    table.SetColumnTitle(column, replaceFirst(table.GetColumnTitle(column), placeholder, distanceUnitsText()));
}

void LeveeReport::FillTable(int rows, int (Levee::*get)(int, double&, double&) const)
{
    Table& table = *GetTable();
    // Sized first, so that the cells written below exist; a count of 0 leaves the table without
    // rows.
    table.SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        double a = Levee::kUnset;
        double b = Levee::kUnset;
        (Shown().*get)(row, a, b);
        // Ten characters wide with two decimals: 7.5 becomes six blanks and "7.50".
        table.SetCellText(row, 0, QString::asprintf("%10.2f", a));
        table.SetCellText(row, 1, QString::asprintf("%10.2f", b));
    }
}

void GeoTechnicalReport::Open()
{
    if (!HasLevee()) return;
    TitleWithUnits(0, "%units%");
    FillTable(Shown().getGeotechRowCount(), &Levee::getGeotechRow);
    ReportDialog::Open();
}

void ExteriorInteriorReport::Open()
{
    if (!HasLevee()) return;
    TitleWithUnits(0, "%Distance%");
    TitleWithUnits(1, "%Distance%");
    FillTable(Shown().getInteriorExteriorRowCount(), &Levee::getInteriorExteriorRow);
    ReportDialog::Open();
}

void WaveHeightReport::Open()
{
    if (!HasLevee()) return;
    ErrorLimitCurves curves;
    // Done before the table is touched; when it fails the report does not open.
    if (!computeLimitCurves(Shown(), &Levee::computeWaveHeightErrorLimits, *this, curves)) return;
    const int type = Shown().getWaveHeightErrorType();
    const QString typeName = errorTypeName(type);
    if (!typeName.isEmpty()) ReplaceHeaderText("%ErrorType%", typeName);

    Table& table = *GetTable();
    if (kColumnGroup* groups = table.GetColumnGroups())
        if (kColumnGroupItem* group = groups->FindGroup(2, 1))
            group->SetTitle(replaceFirst(qtText(group->GetTitleString()), "%Units%", distanceUnitsText()));
    TitleWithUnits(0, "%Units%");
    TitleWithUnits(1, "%Units%");
    // Columns 2 to 5 take curves.curves[0] to [3] as they come, lowest first, so column 2 is "-2
    // SD" for types 1 and 2; the plot runs the other way. Type 0 gets blank titles, and its limit
    // cells are not written.
    const char* const deviations[4] = {"-2 SD", "-1 SD", "+1 SD", "+2 SD"};
    const char* const exceedances[4] = {"0.95", "0.75", "0.25", "0.05"};
    for (int c = 0; c < 4; ++c)
        table.SetColumnTitle(c + 2, (type == 1 || type == 2) ? deviations[c] : (type == 3 || type == 4) ? exceedances[c] : " ");

    // A negative count is taken as no rows, and the loop below then does not run.
    table.SetRowCount(std::max(curves.count, 0));
    for (int i = 0; i < curves.count; ++i) {
        // A curve that is absent leaves its column unwritten while the others are still filled.
        if (curves.x) table.SetCellText(i, 0, QString::asprintf("%10.2lf", curves.x[i]));
        if (curves.median) table.SetCellText(i, 1, QString::asprintf("%10.2lf", curves.median[i]));
        if (type != 0)
            for (int c = 0; c < 4; ++c)
                if (const float* curve = curves.curves[static_cast<std::size_t>(c)])
                    table.SetCellText(i, c + 2, QString::asprintf("%10.2lf", curve[i]));
    }
    ReportDialog::Open();
}

void WaveFactorReport::Open()
{
    if (!HasLevee()) return;
    FillTable(Shown().getWaveShapeRowCount(), &Levee::getWaveShapeRow);
    ReportDialog::Open();
}

void InteriorStageReport::Open()
{
    if (!HasLevee()) return;
    FillTable(Shown().getWaveInteriorExteriorRowCount(), &Levee::getWaveInteriorExteriorRow);
    ReportDialog::Open();
}
