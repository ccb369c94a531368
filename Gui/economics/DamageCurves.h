#pragma once
// The curves a damage plot or report shows: the damage values of a table with uncertainty and its
// four error-limit curves from the study model (A to D, lowest first: -2 SD to +2 SD, or the
// curves exceeded 95, 75, 25 and 5 percent of the time), and the names of the error types.

#include <QString>

#include <array>
#include <vector>

class QWidget;
class UncertainPairedData;

struct DamageCurves {
    int count = 0;
    std::vector<float> x;
    std::vector<float> damage;
    std::array<std::vector<float>, 4> limits;  // A, B, C, D: lowest first
};

// The curves of the table: 0 when there are curves (a table without uncertainty gives its damage
// values as every curve). Otherwise nothing to show: the model's status (6 when the numerics
// failed, 33 for a uniform table) after a notice over the window.
int computeDamageCurves(const UncertainPairedData& table, DamageCurves& curves, QWidget* over);

// The name of an error type in plot and report headers: 0 "None", 1 "Normal", 2 "Log Normal",
// 3 "Triangular", 4 "Uniform" (empty for any other type).
QString damageErrorTypeName(int type);
