#pragma once
// The plot and the report of one aggregated stage-damage function with its uncertainty: the
// total table's damage against stage and its four error-limit curves. The stage-damage editor
// hands a new window its function and the texts of its five selections; the window fills itself
// when it opens and keeps no reference to the function. When the curves cannot be computed the
// window does not open.

#include "ResultWindowBases.h"

#include <array>

class AggregateDamageFunction;
struct DamageCurves;

// What a stage-damage window is handed before it opens.
class StageDamageSource {
public:
    // The selection levels, as the function editor numbers them.
    enum Level { kPlan = 0, kYear, kStream, kReach, kCategory, kLevelCount };

    virtual ~StageDamageSource() = default;
    // The function, read only while the window opens (none: the plot beeps and opens nothing).
    void SetFunction(const AggregateDamageFunction* function) { m_function = function; }
    void SetSelectionText(int level, const QString& text);

protected:
    void Forget();
    // The curves of the function's total table with its error type, the header's placeholders
    // replaced (a log-normal type under the name given); the function is not read afterwards.
    // False (the window released unopened) when there is nothing to show.
    template <class Window>
    bool TakeCurves(Window& window, DamageCurves& curves, int& type, const QString& logNormalName);

    const AggregateDamageFunction* m_function = nullptr;
    std::array<QString, kLevelCount> m_texts;
};

class StageDamagePlot : public PlotDialog, public StageDamageSource {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The header, the axis titles and the curves: series 0 the damage, series 1 to 4 the
    // error-limit curves highest first.
    void Open() override;
};

class StageDamageReport : public ReportDialog, public StageDamageSource {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The header, the titles and one row per point: stage, damage and the curves lowest first.
    void Open() override;
};
