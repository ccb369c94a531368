#pragma once
// Error-limit curves of uncertain tables: from central values and their error
// description, the four limit curves at the -2, -1, +1, +2 standard-deviation
// levels (normal and log-normal errors) or at the 0.95, 0.75, 0.25, 0.05
// levels (triangular and uniform errors).
//
// Error type itype: 0 none; 1 normal (standard deviation per row); 2
// log-normal (standard deviation of the base-10 logarithm per row); 3
// triangular (largest and smallest value per row); 4 uniform (range width per
// row); 5 to 8 as 1 to 4 with the row errors derived from one global error
// (constant at and above the level stlev, tapering to zero at the bottom of
// the table).
//
// All arguments by reference; reals are 32-bit floats; vectors are passed as a
// pointer to element 1 with their sizes beside them.

// Largest number of values ERRBND takes in one call.
inline constexpr int ERRBND_MAX_VALUES = 100;

// Entry point. Opens the log and warning files for appending and closes them
// before it returns. ierr is set to 1 on failure and otherwise left as the
// caller set it.
//   x: central values (types 2 and 6 need them above 0; they come back as
//      they went in, also when the call fails);
//   errup: row errors (types 1, 2, 4), largest values (type 3), or the
//          derived upper errors (out, types 5 to 8);
//   errlw: smallest values (type 3) or the derived lower errors (out, 5 to 8);
//   width, split: the triangle of each row (out, types 3 and 7);
//   c1 .. c4: the limit curves at the four levels (out).
void ERRBND(int& ierr, const int& idebug, const int& itype, const int& n, const int& ndim, const float& stlev,
            const float& tstdup, const float& tstdlw, float* x, float* errup, float* errlw, float* width,
            float* split, float* c1, float* c2, float* c3, float* c4);

// Row errors from one global error: errors errup/errlw at and above stlev,
// tapering linearly to 0 at srat(1). srat ascends.
void RATERR(const int& ilog, const int& iwarn, const int& idebug, int& ierr, const int& n, const int& ndim,
            const float& stlev, const float& errup, const float& errlw, const float* srat, float* serrup,
            float* serrlw);

// One limit curve at the exceedance probability p.
void ERRCRV(const int& ilog, const int& itype, const int& n, const int& ndim, const float& p, const float* central,
            const float* errup, const float* errlw, const float* width, const float* split, float* curve);

// width(i) = up(i) + lw(i); split(i) = lw(i) / width(i), 0 for a zero width.
void ANGLE(const int& n, const int& ndim, const float* up, const float* lw, float* width, float* split);
