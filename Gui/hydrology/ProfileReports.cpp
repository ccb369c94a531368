/*
 * Fills the tables of the hydrology report windows from the profile set or stage-discharge
 * function each window shows. The two open functions start a window and pass it the data and the
 * selection names through SetShown. For profile sets, ProfileReport::Open runs FillSections, which
 * writes the header, lets the subclass lay out its columns in TitleProfileColumns, and then calls
 * FillProfiles once per cross section. The subclasses differ only in that layout: a discharge and
 * stage pair per profile, or a single stage column. RatingCurveReport::Open computes its error
 * limits before it writes anything.
 */
#include "ProfileReports.h"

#include "ErrorLimitCurves.h"

#include "Messages.h"
#include "NewWindow.h"
#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "Notices.h"

#include "TextUtil.h"

#include <array>

// ---- Profile sets ---------------------------------------------------------------------------------------

void ProfileReport::Open()
{
    if (!HasShown()) return;
    FillSections();
    ReportDialog::Open();
}

void ProfileReport::FillSections()
{
    replaceSelectionPlaceholders<ReportDialog>(*this, Names());
    ReplaceHeaderText("%WSPName%", QString::fromStdString(trimmedTrailingBlanks(Set().getName())));
    Table& table = *GetTable();
    // The columns come before the rows, because this call may add the columns that FillProfiles
    // writes to below.
    TitleProfileColumns(table);
    const int sections = Set().getNumSections();
    table.SetRowCount(sections);
    for (int s = 0; s < sections; ++s) {
        const double station = Set().stationAt(s);
        // Unlike the profile cells, the invert cell is written even when the lookup finds nothing,
        // so a missing invert prints as -901.000.
        double invert = -901.0;
        // A station without an invert keeps the missing value.
        static_cast<void>(Set().getInvertAtStation(station, invert));
        table.SetCellText(s, 0, QString::asprintf("%12.4f", station));
        table.SetCellText(s, 1, QString::asprintf("%12.3f", invert));
        FillProfiles(table, s);
    }
}

// Profile k owns columns 2k+2 (discharge) and 2k+3 (stage), after station and invert. Eight
// profiles therefore need 18 columns, the last pair being 16 and 17. The table is only widened, so
// columns the template has beyond that remain.
void DischargeFrequencyReport::TitleProfileColumns(Table& table)
{
    const WspProbabilities& probabilities = Set().probabilities();
    const int profiles = Set().getNumProfiles();
    // Every profile of the set has its pair of columns.
    const int widthQ = table.GetColumnCount() > 2 ? table.GetColumnWidth(2) : 90;
    // Both widths are read before the table grows, so that added columns match the first pair; 90
    // serves when the template has no such column.
    const int widthStage = table.GetColumnCount() > 3 ? table.GetColumnWidth(3) : 90;
    const int before = table.GetColumnCount();
    if (before < 2 + 2 * profiles) table.SetColumnCount(2 + 2 * profiles);
    for (int c = before; c < table.GetColumnCount(); ++c) table.SetColumnWidth(c, c % 2 == 0 ? widthQ : widthStage);
    const QString q = profileColumnTitle(true);
    const QString stage = profileColumnTitle(false);
    for (int c = 2; c < table.GetColumnCount(); ++c) table.SetColumnTitle(c, c % 2 == 0 ? q : stage);
    // Stops at the shorter of the two counts, so a profile without a probability gets no new group
    // title here.
    for (int k = 0; k < profiles && k < probabilities.getCount(); ++k)
        levelOneGroupAt(table, 2 * k + 2, 2 * k + 3)->SetTitle(ErrorConfirm::FormatValue(probabilities.getProbability(k)));
    table.SetColumnTitle(1, replaceFirst(table.GetColumnTitle(1), "%Units%", distanceUnitsText()));
}

void DischargeFrequencyReport::FillProfiles(Table& table, int section)
{
    for (int k = 0; k < Set().getNumProfiles(); ++k) {
        double stage = -901.0;
        double flow = -901.0;
        // A nonzero status skips the profile and leaves both of its cells as they are, so the
        // missing value is not printed.
        if (Set().getStageAndDischarge(section, k, stage, flow) != 0) continue;
        table.SetCellText(section, 2 * k + 2, QString::asprintf("%12.0f", flow));
        table.SetCellText(section, 2 * k + 3, QString::asprintf("%12.3f", stage));
    }
}

// One column per profile, at k+2: eight profiles need ten columns. As with the pairs, the table
// grows when it is too narrow and is not shrunk.
void StageFrequencyReport::TitleProfileColumns(Table& table)
{
    const WspProbabilities& probabilities = Set().probabilities();
    const int profiles = Set().getNumProfiles();
    const int width = table.GetColumnCount() > 2 ? table.GetColumnWidth(2) : 90;
    const int before = table.GetColumnCount();
    if (before < 2 + profiles) table.SetColumnCount(2 + profiles);
    for (int c = before; c < table.GetColumnCount(); ++c) table.SetColumnWidth(c, width);
    for (int k = 0; k < profiles && k < probabilities.getCount(); ++k)
        table.SetColumnTitle(k + 2, ErrorConfirm::FormatValue(probabilities.getProbability(k)));
    // The group is looked up after the growth, so its range runs to the final column. Without a
    // third column the range would be empty.
    if (table.GetColumnCount() > 2) {
        kColumnGroupItem* group = levelOneGroupAt(table, 2, table.GetColumnCount() - 1);
        group->SetTitle(replaceFirst(qtText(group->GetTitleString()), "%Units%", distanceUnitsText()));
    }
    table.SetColumnTitle(1, replaceFirst(table.GetColumnTitle(1), "%Units%", distanceUnitsText()));
}

void StageFrequencyReport::FillProfiles(Table& table, int section)
{
    for (int k = 0; k < Set().getNumProfiles(); ++k) {
        double stage = -901.0;
        if (Set().getStage(section, k, stage) == 0) table.SetCellText(section, k + 2, QString::asprintf("%12.3f", stage));
    }
}

QString profileColumnTitle(bool discharge)
{
    if (!getStudy()) return {};
    return messageText(discharge ? "Q" : "Stage", {unitTextOf(discharge)});
}

// The callbacks capture the set and the names by reference, so they are valid only while this call
// lasts.
void openProfileReport(const Wsp& set, const SelectionNames& names, kit::Window* over)
{
    if (set.getDataType() == 1)
        openNewWindow<DischargeFrequencyReport>("DischargeFrequencyReport", over,
                                                [&](DischargeFrequencyReport& report) { report.SetShown(set, names); });
    else
        openNewWindow<StageFrequencyReport>("StageFrequencyReport", over,
                                            [&](StageFrequencyReport& report) { report.SetShown(set, names); });
}

// ---- Stage-discharge functions ----------------------------------------------------------------------------

void RatingCurveReport::Open()
{
    if (!HasShown()) return;
    ErrorLimitCurves limits;
    // Stops before the header or table is touched when the limits cannot be computed.
    if (!computeLimitCurves(Shown(), &RatingCurve::computeErrorLimitCurves, *this, limits)) return;
    const int type = Shown().getErrorType();
    replaceRatingCurvePlaceholders<ReportDialog>(*this, Shown(), Names());

    Table& table = *GetTable();
    const QString distance = distanceUnitsText();
    if (kColumnGroup* groups = table.GetColumnGroups())
        if (kColumnGroupItem* group = groups->FindGroup(2, 1))
            group->SetTitle(replaceFirst(qtText(group->GetTitleString()), "%Units%", distance));
    table.SetColumnTitle(0, replaceFirst(table.GetColumnTitle(0), "%Units%", dischargeUnitText()));
    table.SetColumnTitle(1, replaceFirst(table.GetColumnTitle(1), "%Units%", distance));
    // Both lists run from the lowest stage to the highest: a stage exceeded with probability 0.95
    // lies below one exceeded with 0.05. A type outside 1 to 4 gets blank titles.
    const char* const deviations[4] = {"-2 SD", "-1 SD", "+1 SD", "+2 SD"};
    const char* const exceedances[4] = {"0.95", "0.75", "0.25", "0.05"};
    for (int c = 0; c < 4; ++c)
        table.SetColumnTitle(c + 2, (type == 1 || type == 2) ? deviations[c] : (type == 3 || type == 4) ? exceedances[c] : " ");

    table.SetRowCount(std::max(limits.count, 0));
    for (int i = 0; i < limits.count; ++i) {
        table.SetCellText(i, 0, QString::asprintf("%10.2f", limits.x[i]));
        table.SetCellText(i, 1, QString::asprintf("%10.3f", limits.median[i]));
        // Type 0 has no limit columns to fill, and a curve that is null leaves its column blank
        // while the others are still written.
        if (type != 0)
            for (int c = 0; c < 4; ++c)
                if (const float* curve = limits.curves[static_cast<std::size_t>(c)])
                    table.SetCellText(i, c + 2, QString::asprintf("%10.3f", curve[i]));
    }
    ReportDialog::Open();
}

void openRatingCurveReport(const RatingCurve& function, const SelectionNames& names, kit::Window* over)
{
    openNewWindow<RatingCurveReport>("RatingCurveReport", over,
                                     [&](RatingCurveReport& report) { report.SetShown(function, names); });
}
