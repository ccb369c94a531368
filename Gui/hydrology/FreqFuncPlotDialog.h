#pragma once
// The plot of one exceedance-probability function on the normal-probability axis: the computed
// curve of discharge or stage against exceedance probability with its two outer confidence-limit
// curves, a logarithmic y axis for discharges. The window keeps its own copy of the function and
// computes the curve by the analyses' rule; it frees itself when closed.

#include "ResultWindowBases.h"

#include "FrequencyFunction.h"

#include <memory>

class FreqFuncPlotDialog : public PlotDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without a function: the beep, and the window does not open.
    void Open() override;
    void SetFunction(const FrequencyFunction& function);
    const FrequencyFunction* GetFunction() const { return m_function.get(); }

private:
    std::unique_ptr<FrequencyFunction> m_function;
};

// A new plot window of the function over the window, opened.
void openFrequencyPlot(const FrequencyFunction& function, kit::Window* over);
