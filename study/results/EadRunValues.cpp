#include "EadRunValues.h"

#include "EadResultData.h"
#include "NumberConversion.h"
#include "NumberText.h"
#include "ead/Eadcmpa.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The text a number field of that width and those decimals keeps of the value, blanks before it
// taken off; empty when the value does not fit the field.
std::string keptText(double value, int width, int decimals)
{
    const std::string text = xb::formatNumber(value, width, decimals);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || text[first] == '*') return {};
    return text.substr(first);
}

// True when the kept text reads back as the value, within a few units of the last place of the
// larger of the two.
bool keptAsGiven(double value, const std::string& kept)
{
    const double read = numconv::toDouble(kept);
    if (read == value) return true;
    const double larger = std::max(std::fabs(read), std::fabs(value));
    const double unit = std::nextafter(larger, std::numeric_limits<double>::infinity()) - larger;
    return std::fabs(read - value) <= 4.0 * unit;
}

// The refusal of a value the field rounds; empty when it keeps it as given.
std::string decimalsRefusal(double value, int width, int decimals)
{
    const std::string kept = keptText(value, width, decimals);
    if (keptAsGiven(value, kept)) return {};
    return "must have at most " + std::to_string(decimals) + " decimals, as many as its results keep (they would keep " +
           kept + ")";
}

} // namespace

std::string eadRunValueRefusal(EadRunValue which, double value)
{
    if (which == EadRunValue::Event) {
        // The computation takes the probability in single precision, as its range is held.
        const float event = static_cast<float>(value);
        const float frequent = eadlib::eadMostFrequentProbability(), rare = eadlib::eadRarestProbability();
        if (!(event >= rare && event <= frequent))
            return "must lie within the exceedance probabilities the computation covers, " + numconv::general(rare, 6) +
                   " to " + numconv::general(frequent, 6);
        return decimalsRefusal(value, EadResultData::kEventWidth, EadResultData::kEventDecimals);
    }
    if (!(value >= 0.0)) return "must not be below 0";
    const int width = EadResultData::kResidualWidth, decimals = EadResultData::kResidualDecimals;
    if (keptText(value, width, decimals).empty()) {
        // The field's largest value has all its whole digits and decimals nines.
        const auto digits = static_cast<std::size_t>(width - decimals - 1);
        return "must be below 1" + std::string(digits, '0') + ", as its results keep at most " +
               std::string(digits, '9') + "." + std::string(static_cast<std::size_t>(decimals), '9');
    }
    return decimalsRefusal(value, width, decimals);
}
