#include "LeveeReports.h"

#include "HydrologyTexts.h"

#include "ReportFilling.h"
#include "Table.h"
#include "kColumnGroup.h"

#include "Notices.h"

#include "TextUtil.h"

#include <array>

void LeveeReport::LoadInit(QWidget* form)
{
    ReportDialog::LoadInit(form);
    m_levee.reset();
}

void LeveeReport::SetLevee(const Levee& levee) { m_levee = std::make_unique<Levee>(levee); }

bool LeveeReport::HasLevee()
{
    if (!m_levee) {
        kit::beep();
        DeferDelete();
        return false;
    }
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    ReplaceHeaderText("%LeveeName%", QString::fromStdString(trimmedTrailingBlanks(m_levee->getName())));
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
    table.SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        double a = Levee::kUnset;
        double b = Levee::kUnset;
        (m_levee.get()->*get)(row, a, b);
        table.SetCellText(row, 0, QString::asprintf("%10.2f", a));
        table.SetCellText(row, 1, QString::asprintf("%10.2f", b));
    }
}

void GeoTechnicalReport::Open()
{
    if (!HasLevee()) return;
    TitleWithUnits(0, "%units%");
    FillTable(GetLevee().getGeotechRowCount(), &Levee::getGeotechRow);
    ReportDialog::Open();
}

void ExteriorInteriorReport::Open()
{
    if (!HasLevee()) return;
    TitleWithUnits(0, "%Distance%");
    TitleWithUnits(1, "%Distance%");
    FillTable(GetLevee().getInteriorExteriorRowCount(), &Levee::getInteriorExteriorRow);
    ReportDialog::Open();
}

void WaveHeightReport::Open()
{
    if (!HasLevee()) return;
    Levee& levee = GetLevee();
    int count = 0;
    const float* stillwater = nullptr;
    const float* height = nullptr;
    std::array<const float*, 4> curves{};
    const int rc = levee.computeWaveHeightErrorLimits(count, stillwater, height, curves[0], curves[1], curves[2], curves[3]);
    if (!errorLimitsShown(rc, parentWidget())) {
        DeferDelete();
        return;
    }
    const int type = levee.getWaveHeightErrorType();
    const QString typeName = type == Levee::kUniform ? QString("Uniform") : errorTypeName(type);
    if (!typeName.isEmpty()) ReplaceHeaderText("%ErrorType%", typeName);

    Table& table = *GetTable();
    if (kColumnGroup* groups = table.GetColumnGroups())
        if (kColumnGroupItem* group = groups->FindGroup(2, 1))
            group->SetTitle(replaceFirst(qtText(group->GetTitleString()), "%Units%", distanceUnitsText()));
    TitleWithUnits(0, "%Units%");
    TitleWithUnits(1, "%Units%");
    const char* const deviations[4] = {"-2 SD", "-1 SD", "+1 SD", "+2 SD"};
    const char* const exceedances[4] = {"0.95", "0.75", "0.25", "0.05"};
    for (int c = 0; c < 4; ++c)
        table.SetColumnTitle(c + 2, (type == 1 || type == 2) ? deviations[c] : (type == 3 || type == 4) ? exceedances[c] : " ");

    table.SetRowCount(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        if (stillwater) table.SetCellText(i, 0, QString::asprintf("%10.2lf", stillwater[i]));
        if (height) table.SetCellText(i, 1, QString::asprintf("%10.2lf", height[i]));
        if (type != 0)
            for (int c = 0; c < 4; ++c)
                if (curves[static_cast<std::size_t>(c)])
                    table.SetCellText(i, c + 2, QString::asprintf("%10.2lf", curves[static_cast<std::size_t>(c)][i]));
    }
    ReportDialog::Open();
}

void WaveFactorReport::Open()
{
    if (!HasLevee()) return;
    FillTable(GetLevee().getWaveShapeRowCount(), &Levee::getWaveShapeRow);
    ReportDialog::Open();
}

void InteriorStageReport::Open()
{
    if (!HasLevee()) return;
    FillTable(GetLevee().getWaveInteriorExteriorRowCount(), &Levee::getWaveInteriorExteriorRow);
    ReportDialog::Open();
}
