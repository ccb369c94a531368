#pragma once
// Table look-ups. A table is a vector of abscissas and one or more vectors of
// ordinates of the same length n (element 1 first). Probability tables hold
// exceedance probabilities in descending order (most frequent event first);
// the values asked for are expected in the same order, since several look-ups
// resume their search where the previous value stopped. Quantity tables
// ascend unless said otherwise.
//
// All arguments by reference; arrays as a pointer to element 1. n is the
// table length, m the number of values asked for; the table and value
// dimensions are declared sizes that are passed but not used. Extrapolation
// flags are logical: true when their low bit is set.

// ---- Probability scale ----

// Quantities at the asked probabilities, interpolated in standard normal
// deviates. Fails (ierr = 1) for a probability below the table.
void INTQNT(const int& ilog, const int& iwarn, int& ierr, const int& n, const int& m, const int& ndim,
            const int& mdim, const float* prob, const float* ord, const float* probAsked, float* result);

// Linear in probability; ends held; search resumes where it stopped.
void INT1FP(const int& ilog, int& ierr, const int& n, const int& m, const int& ndim, const int& mdim,
            const float* prob, const float* ord, const float* probAsked, float* result);
void INT2FP(const int& ilog, int& ierr, const int& n, const int& m, const int& ndim, const int& mdim,
            const float* prob, const float* ord1, const float* ord2, const float* probAsked, float* result1,
            float* result2);
// As INT2FP with a third ordinate; the first ordinate is extended beyond the
// table ends (raised to 0 above the first probability).
void INT3FP(const int& ilog, int& ierr, const int& n, const int& m, const int& ndim, const int& mdim,
            const float* prob, const float* ord1, const float* ord2, const float* ord3, const float* probAsked,
            float* result1, float* result2, float* result3);
// Linear in probability, extended along the end segments beyond the table.
void INTQFP(const int& ilog, int& ierr, const int& n, const int& m, const int& ndim, const int& mdim,
            const float* prob, const float* ord, const float* probAsked, float* result);

// Exceedance probabilities at the asked quantities (quantities ascending),
// interpolated in standard normal deviates.
void INTFRQ(const int& ilog, int& ierr, const int& n, const int& m, const int& ndim, const int& mdim,
            const float* prob, const float* quant, float* probResult, const float* quantAsked);

// Probabilities at the asked annual exceedance probabilities (aep ascending).
// Writes its entry and exit lines to the log channel on every call.
void INTAEP2PROB(const int& n, const float* aep, const float* prob, const int& ndim, const int& m,
                 const float* aepAsked, float* probResult, const int& mdim);

// Flows (and a second ordinate through the flow) at the asked probabilities
// through a probability-flow-stage table (pfr descending, p descending).
void INTPQT(const int& ilog, int& ierr, const int& n, const int& m, const int& ndim, const int& mdim,
            const float* flow, const float* pfr, const float* ord2, float* flowResult, const float* p,
            float* ord2Result);
void INTPQT3(const int& ilog, int& ierr, const int& n, const int& m, const int& ndim, const int& mdim,
             const float* flow, const float* pfr, const float* ord2, const float* ord3, const float* ord4,
             float* flowResult, const float* p, float* ord2Result, float* ord3Result, float* ord4Result);

// ---- Linear scale ----

// One ordinate y at x, searching from ipos (in/out: the lower element of the
// segment used). Abscissas ascending.
void INTPLD(int& ipos, const int& n, const int& ndim, const float& x, float& y, const float* xa, const float* ya,
            const int& iextrp);

// INTPLD for k curves at once: ya holds n rows by k curves, column by column
// with leading dimension ldim; results y(1..k).
void INTPLN(int& ipos, const int& n, const int& k, const int& ldim, const int& kdim, const float& x, float* y,
            const float* xa, const float* ya, const int& iextrp);

// Ordinates at the asked abscissas (ascending); 0 beyond the last abscissa.
// istart is the starting element. The results share no storage with the
// table or the asked abscissas.
void INTPFQ(const int& ilog, int& ierr, const int& istart, const int& n, const int& m, const int& ndim,
            const int& mdim, const float* ord, const float* absc, float* result, const float* abscAsked);

// Adds column j of the table ord (n rows, abscissas descending), read at the
// m positions (descending), into column j of the accumulator. Both 2-D arrays
// have leading dimension ndim1.
void INTLVD(const int& ilog, int& ierr, const int& istart, const int& m, const int& n, const int& j,
            const int& ndim1, const int& ndim2, const float* positions, const float* absc, const float* ord,
            float* acc);

// Standard-deviation curve at x(ibeg..iend) from the record's standard errors
// sd at xsyst (elements mxbeg..mxend); xs and ss are work vectors (filled).
// ierr is only ever set to 1.
void INTSD(const int& ilog, int& ierr, const int& idebug, const int& mxbeg, const int& mxend, const int& mpos,
           const int& ibeg, const int& iend, const int& ndim, const float* xsyst, const float* sd, float* xs,
           float* ss, const float* x, float* scurve);

// Finds the segment i1..i2 and the fraction ratio for x in the abscissas
// (ascending or descending). i1 is the search start on entry. ierr = 1 for
// n <= 0, 2 for n = 1.
void INTERPCOMPRATIO(const float& x, const int& n, const float* absc, const int& extrapolateBelow,
                     const int& extrapolateAbove, int& i1, int& i2, float& ratio, int& ierr);
// ord(i1) + (ord(i2) - ord(i1)) * ratio. The first argument is not used.
float INTERPUSINGRATIO(const int& unused, const float* ord, const int& i1, const int& i2, const float& ratio);
