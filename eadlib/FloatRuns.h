#pragma once
// Tests over runs of single-precision values that the look-ups make before
// they take their fast paths.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eadlib {

// True when no value of x[0..count) is below the one before it (a value that
// is not a number breaks the run too).
inline bool neverFalls(const float* x, int count) {
    int i = 1;
#if defined(__SSE2__)
    int falls = 0;
    for (; i + 4 <= count; i += 4)
        falls |= _mm_movemask_ps(_mm_cmpnge_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(x + i - 1)));
    if (falls) return false;
#endif
    bool ordered = true;
    for (; i < count; ++i) ordered &= x[i] >= x[i - 1];
    return ordered;
}

}  // namespace eadlib
