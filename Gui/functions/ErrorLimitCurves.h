#pragma once
// The error-limit curves of an uncertain function as its plot and report take them from the model
// (a stage-discharge function's stages, a levee's wave heights): the number of points, the x
// values, the median values and the four curves, lowest first.

#include "WindowTexts.h"

#include "Window.h"

#include <array>
#include <vector>

struct ErrorLimitCurves {
    int count = 0;
    const float* x = nullptr;
    const float* median = nullptr;
    std::array<const float*, 4> curves{};

    // One of the arrays as values of a graph (none: no values).
    std::vector<double> values(const float* array) const
    {
        std::vector<double> result;
        for (int i = 0; i < count && array; ++i) result.push_back(array[i]);
        return result;
    }
};

// Computes the curves through the function's operation into the window's curves: true when they
// can be shown (0, or 53 without uncertainty); any other code is told and the window goes unopened.
template <class Function>
bool computeLimitCurves(Function& function,
                        int (Function::*compute)(int&, const float*&, const float*&, const float*&, const float*&,
                                                 const float*&, const float*&),
                        kit::Window& window, ErrorLimitCurves& out)
{
    const int rc = (function.*compute)(out.count, out.x, out.median, out.curves[0], out.curves[1], out.curves[2],
                                       out.curves[3]);
    if (errorLimitsShown(rc, window.parentWidget())) return true;
    window.DeferDelete();
    return false;
}
