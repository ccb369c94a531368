#pragma once
// Equivalent annual damage over the project life and the benefit distribution
// of plans. Damages, the discount rate and the results are 64-bit floats;
// counts and years 32-bit integers. All arguments by reference; vectors are
// passed as a pointer to element 1.

// Marker of an equivalent annual damage that was not computed.
inline constexpr double EQADAM_NOT_COMPUTED = -999.0;
// Marker of a benefit quantile outside the benefit distribution (the 32-bit
// value -1.0E37, widened).
inline constexpr double BENEFIT_OUTSIDE_DISTRIBUTION = static_cast<double>(-1.0E37f);

// Entry point: the equivalent annual damage of the EAD series ead(1..nfut) at
// the strictly increasing analysis years years(1..nfut), over `life` years, at
// the discount rate dratep (percent per year, above 0). EAD is interpolated
// linearly between analysis years and held at the last value to the end of
// the project life. On failure ierr = 1 and eqdam is -999 (or, for analysis
// years that do not increase, the present worth summed so far). Writes to the
// log ("zeblog.txt", opened from the start unless it is already open).
void EQADAM(const int& idebug, int& ierr, const int& nfut, const int& life, const int& kfut, const int* years,
            const double& dratep, double& eqdam, const double* ead);

// Entry point: the equivalent annual damages of nplan plans at nord (5) EAD
// quantiles, and the benefit quantiles of plans 2..nplan against plan 1.
//   nfut(m): analysis years of plan m; years, ead: packed plan after plan
//   (ead: within a plan, year after year, within a year the nord ordinates);
//   benqnt((k - 2) * nord + j): benefit quantile j of plan k.
// Opens the log from the start and the warning file for appending; leaves the
// warning file open, and the log too after a failure of ARRNGE.
void BENFIT(const int& idebug, int& ierr, const int& nplan, const int& nord, const int& life, const int* nfut,
            const int* years, const int& kplans, const int& kyears, const int& keads, const double& dratep,
            const double* ead, double* benqnt);

// Picks each plan's and ordinate's EAD series out of BENFIT's packed input and
// calls EQADAM for it into eqd (kord by kpln, column by column). Stops at the
// first failure.
void ARRNGE(const int& ilog, const int& idebug, int& ierr, const int& nplan, const int& nord, const int& life,
            const int* nfut, const int* years, int* yearsWork, const int& kplans, const int& kfut,
            const int& kyears, const int& keads, const int& kord, const int& kpln, const double& dratep,
            const double* ead, double* eadWork, double* eqd);

// The benefit distribution of one plan: benefits eqd1(i) - eqdk(i) sorted and
// given plotting probabilities by their ordinates' bands, read at the
// standard probabilities 0.95, 0.75, 0.5, 0.25, 0.05. nord must be 5.
void CBFITD(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& nord, const int& kord,
            const double* eqd1, const double* eqdk, double* benqnt);
