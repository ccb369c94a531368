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

// True when no value of x[0..count) is above the one before it (a value that
// is not a number breaks the run too).
inline bool neverRises(const float* x, int count) {
    int i = 1;
#if defined(__SSE2__)
    int rises = 0;
    for (; i + 4 <= count; i += 4)
        rises |= _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(x + i - 1)));
    if (rises) return false;
#endif
    bool ordered = true;
    for (; i < count; ++i) ordered &= x[i] <= x[i - 1];
    return ordered;
}

#if defined(__SSE2__)
// The stops of four scans that start at element `current` and pass elements
// while passes(element) holds for their value, up to `end` (where every scan
// stops), for four values whose scans pass leading stretches of the elements,
// each value passing every element the one before it passed. passes(element)
// gives the mask of the four values that pass it. Returns the last of the
// four stops, all four in `stop`.
template <class Passes>
inline int stopsOfFour(int current, int end, Passes passes, __m128i& stop) {
    __m128i passed = _mm_setzero_si128();
    int k = current;
    if (k + 8 <= end) {
        for (int e = 0; e < 8; ++e) passed = _mm_sub_epi32(passed, _mm_castps_si128(passes(k + e)));
        k += 8;
    }
    // The last value passed every element counted: count on.
    int lastPassed = _mm_cvtsi128_si32(_mm_shuffle_epi32(passed, 3));
    while (current + lastPassed == k && k < end) {
        passed = _mm_sub_epi32(passed, _mm_castps_si128(passes(k++)));
        lastPassed = _mm_cvtsi128_si32(_mm_shuffle_epi32(passed, 3));
    }
    stop = _mm_add_epi32(passed, _mm_set1_epi32(current));
    return current + lastPassed;
}

// Elements e-1 and e (1-based) of v for four elements e, as the first and the
// second value of four pairs: they lie side by side.
inline void segmentsOfFour(const float* v, const int (&e)[4], __m128& lower, __m128& upper) {
    auto pair = [&](int k) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + e[k] - 2))); };
    const __m128 p01 = _mm_unpacklo_ps(pair(0), pair(1)), p23 = _mm_unpacklo_ps(pair(2), pair(3));
    lower = _mm_movelh_ps(p01, p23);
    upper = _mm_movehl_ps(p23, p01);
}

// The four elements of a vector of four.
inline void elementsOfFour(__m128i v, int (&e)[4]) {
    e[0] = _mm_cvtsi128_si32(v);
    e[1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1));
    e[2] = _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 2));
    e[3] = _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 3));
}
#endif

}  // namespace eadlib
