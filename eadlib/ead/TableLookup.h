#pragma once
// Linear look-ups in the small tables of a reach (rating curve, flow
// transform, stage-damage function, levee failure, interior-exterior stages),
// ends held, at the points of one exceedance-probability curve.

#include <cmath>
#include <limits>

namespace eadlib {

// One table read at a run of values that mostly ascend (the points of a
// curve): a value not below the previous one resumes the scan where the
// previous one stopped (every abscissa skipped then lies below this value
// too); a falling value scans from element 2 again. A table without points
// gives 0.
class TableCursor {
public:
    TableCursor(const float* xa, const float* ya, int n) : xa_(xa), ya_(ya), n_(n) {}

    [[gnu::always_inline]] float operator()(float x) {
        if (n_ < 2) return n_ < 1 ? 0.0f : ya_[0];
        if (x < xa_[0]) return ya_[0];
        if (x > xa_[n_ - 1]) return ya_[n_ - 1];
        // k: the first element from 2 on whose abscissa is at or above x
        // (n when none is), 1-based.
        int k = x >= last_ ? k_ : 2;
        while (k < n_ && !(x <= xa_[k - 1])) ++k;
        last_ = x;
        k_ = k;
        const float d = xa_[k - 1] - xa_[k - 2];
        const float fraction = std::fabs(d) < 1e-10f ? 0.5f : (x - xa_[k - 2]) / d;
        return ya_[k - 2] + fraction * (ya_[k - 1] - ya_[k - 2]);
    }

private:
    const float* xa_;
    const float* ya_;
    int n_;
    float last_ = -std::numeric_limits<float>::infinity();
    int k_ = 2;
};

// y[i] for i < count: the table at x[i], exactly what one TableCursor gives
// at x[0], x[1], ... in turn. A table whose abscissas never descend, at values
// that never fall, is read a stretch of values per table interval (the usual
// case: the stages of a curve ascend); any other goes through the cursor.
void lookupRun(const float* xa, const float* ya, int n, const float* x, float* y, int count);

}  // namespace eadlib
