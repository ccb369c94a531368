#pragma once
// The curves a damage plot or report shows: the damage values of a table with uncertainty and its
// four error-limit curves from the study model (A to D, lowest first: -2 SD to +2 SD, or the
// curves exceeded 95, 75, 25 and 5 percent of the time), how the plots draw them (the damage,
// then the curves highest first under their legends) and how the reports list them (the damage,
// then the curves in the model's order), and the names of the error types.

#include <QString>

#include <array>
#include <vector>

class PlotDialog;
class QWidget;
class Table;
class UncertainPairedData;

struct DamageCurves {
    int count = 0;
    std::vector<float> x;
    std::vector<float> damage;
    std::array<std::vector<float>, 4> limits;  // A, B, C, D: lowest first
};

// The curves of the table: 0 when there are curves (a table without uncertainty gives its damage
// values as every curve). Otherwise nothing to show, after a notice over the window: 33 for a
// uniform table (the computations offer no uniform distribution), else the model's status (6 when
// the numerics failed).
int computeDamageCurves(const UncertainPairedData& table, DamageCurves& curves, QWidget* over);

// The legends of a plot's five series by error type: series 0 the damage ("Median Damage", for
// triangular and uniform tables the name given), series 1 to 4 "+2 SD" ... "-2 SD" or "5% Limit"
// ... "95% Limit"; without uncertainty series 0 alone, "Mode".
std::array<QString, 5> damageLegends(int type, const QString& boundedMedianName);

// Draws the curves in the plot window: x the depths or stages, series 0 the damage values, series
// 1 to 4 the curves D, C, B, A (highest first, as their legends say); the window's background.
void drawDamageCurves(PlotDialog& window, const DamageCurves& curves, const std::array<QString, 5>& legends);

// Replaces the placeholder in the title of the report's column group over the curves (the group
// of level 1 that starts at column 2).
void replaceInCurvesTitle(Table& table, const QString& placeholder, const QString& text);

// One report row per point: x, the damage and the curves A to D in columns 0 to 5, each printed
// with its format.
void fillDamageCurveRows(Table& table, const DamageCurves& curves, const char* xFormat, const char* valueFormat);

// The name of an error type in plot and report headers: 0 "None", 1 "Normal", 2 "Log Normal",
// 3 "Triangular", 4 "Uniform" (empty for any other type).
QString damageErrorTypeName(int type);
