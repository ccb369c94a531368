#include "ead/TableLookup.h"

#include "FloatRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eadlib {

namespace {

// The first position from `from` on whose value is not at or below top; count when none is.
int firstAbove(const float* x, int from, int count, float top) {
    int i = from;
#if defined(__SSE2__)
    const __m128 t = _mm_set1_ps(top);
    for (; i + 4 <= count; i += 4)
        if (const int above = _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(x + i), t))) return i + __builtin_ctz(above);
#endif
    while (i < count && x[i] <= top) ++i;
    return i;
}

// y = y0 + (x - x0) / d * dy over positions [from, end).
void interpolateStretch(const float* x, float* y, int from, int end, float x0, float d, float y0, float dy) {
    int j = from;
#if defined(__SSE2__)
    const __m128 x0s = _mm_set1_ps(x0), ds = _mm_set1_ps(d), y0s = _mm_set1_ps(y0), dys = _mm_set1_ps(dy);
    for (; j + 4 <= end; j += 4) {
        const __m128 fraction = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(x + j), x0s), ds);
        _mm_storeu_ps(y + j, _mm_add_ps(y0s, _mm_mul_ps(fraction, dys)));
    }
#endif
    for (; j < end; ++j) {
        const float fraction = (x[j] - x0) / d;
        y[j] = y0 + fraction * dy;
    }
}

}  // namespace

void lookupRun(const float* xa, const float* ya, int n, const float* x, float* y, int count) {
    if (count <= 0) return;
    if (n < 2) {
        const float only = n < 1 ? 0.0f : ya[0];
        for (int i = 0; i < count; ++i) y[i] = only;
        return;
    }
    // A table whose abscissas never descend, read at values that never fall:
    // the values below the table come first, then those that stop at element
    // 2, 3, ... n, then those above the table, so each element's stretch of
    // values is read with that element's interval.
    if (!neverFalls(xa, n) || !neverFalls(x, count)) {
        TableCursor cursor(xa, ya, n);
        for (int i = 0; i < count; ++i) y[i] = cursor(x[i]);
        return;
    }
    int i = 0;
    while (i < count && x[i] < xa[0]) y[i++] = ya[0];
    for (int k = 2; k <= n && i < count; ++k) {
        const int end = firstAbove(x, i, count, xa[k - 1]);
        const float x0 = xa[k - 2], d = xa[k - 1] - xa[k - 2], y0 = ya[k - 2], dy = ya[k - 1] - ya[k - 2];
        if (std::fabs(d) < 1e-10f) {
            for (int j = i; j < end; ++j) y[j] = y0 + 0.5f * dy;
        } else {
            interpolateStretch(x, y, i, end, x0, d, y0, dy);
        }
        i = end;
    }
    for (; i < count; ++i) y[i] = ya[n - 1];
}

}  // namespace eadlib
