#pragma once
// The event probability and residual an expected-annual-damage computation takes: values the
// computation covers and that its stored results keep as they were given. A result keeps them in
// number fields of a fixed number of decimals (EadResultData); a value they would round is
// refused before anything is computed, so that no result is stored with other values than it was
// computed with, and an eadrun command that names the kept values computes it again alike. eadrun
// refuses its arguments 5 and 6 with it, the window program's computation its two entries.
//
//     const std::string refusal = eadRunValueRefusal(EadRunValue::Event, 0.000125);
//     // "must have at most 5 decimals, as many as its results keep (they would keep 0.00013)"

#include <string>

enum class EadRunValue { Event, Residual };

// Empty when the value is taken; else why it is not, as the rest of a sentence that begins with
// the value's name:
//   - the event probability must lie within the exceedance probabilities the computation covers
//     (taken in single precision, as the computation takes it) and have no more decimals than
//     its results keep;
//   - the residual must not be below 0, must fit its results' field (below 1000000) and have no
//     more decimals than they keep.
// A value "has more decimals" when the text its field would hold, read back, is another number:
// the text is written as the table engine writes it, and read back within a few units of the
// last place, so that a value typed with the decimals the field keeps is always taken.
std::string eadRunValueRefusal(EadRunValue which, double value);
