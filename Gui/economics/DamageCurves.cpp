#include "DamageCurves.h"

#include "HostWindows.h"
#include "Messages.h"

#include "StatusCodes.h"
#include "UncertainPairedData.h"

int computeDamageCurves(const UncertainPairedData& table, DamageCurves& curves, QWidget* over)
{
    const int rc = table.computeErrorLimitCurves(curves.count, curves.x, curves.damage, curves.limits);
    if (rc == 0 || rc == kStatusNoUncertainty) return 0;
    // The model has told already why a uniform table has no curves.
    if (rc != kStatusNotAppropriate) {
        const std::string_view why = statusCodeText(rc);
        showMessageBox(over, "ZEB Notice",
                       messageText("DamageCurvesFailed", {QString::fromUtf8(why.data(), static_cast<int>(why.size()))}));
    }
    return rc;
}

QString damageErrorTypeName(int type)
{
    switch (type) {
    case 0: return "None";
    case 1: return "Normal";
    case 2: return "Log Normal";
    case 3: return "Triangular";
    case 4: return "Uniform";
    default: return {};
    }
}
