#pragma once
// Non-owning 1-based views over caller storage.
//
// The numerics routines receive arrays as a pointer to element 1 with their
// sizes passed beside them; two-dimensional arrays are stored column by column
// with their declared first (leading) dimension. These views give that storage
// the routine's own indexing, with bounds checked by assert in debug builds.

#include <cassert>

template <class T>
class Vec1 {
public:
    Vec1() = default;
    // first: element 1; size: number of usable elements, or -1 when unknown.
    explicit Vec1(T* first, int size = -1) : first_(first), size_(size) {}

    T& operator()(int i) const {
        assert(first_ != nullptr);
        assert(i >= 1 && (size_ < 0 || i <= size_));
        return first_[i - 1];
    }

    T* data() const { return first_; }
    int size() const { return size_; }

private:
    T* first_ = nullptr;
    int size_ = -1;
};

template <class T>
class Mat1 {
public:
    Mat1() = default;
    // first: element (1,1); leading: declared first dimension;
    // columns: number of usable columns, or -1 when unknown.
    Mat1(T* first, int leading, int columns = -1) : first_(first), leading_(leading), columns_(columns) {}

    T& operator()(int i, int j) const {
        assert(first_ != nullptr);
        assert(i >= 1 && i <= leading_);
        assert(j >= 1 && (columns_ < 0 || j <= columns_));
        return first_[(i - 1) + static_cast<long>(j - 1) * leading_];
    }

    // Column j as a vector view of the leading dimension's length.
    Vec1<T> column(int j) const {
        assert(j >= 1 && (columns_ < 0 || j <= columns_));
        return Vec1<T>(first_ + static_cast<long>(j - 1) * leading_, leading_);
    }

    T* data() const { return first_; }
    int leading() const { return leading_; }
    int columns() const { return columns_; }

private:
    T* first_ = nullptr;
    int leading_ = 0;
    int columns_ = -1;
};
