#pragma once
// Log-Pearson type III frequency curves: the curve of annual peak flows at the
// 44 standard exceedance probabilities, from the mean, standard deviation and
// skew of the base-10 logarithms of the flows or from three flows read off a
// graph, with four confidence-limit curves for the record length.
//
// All arguments by reference; reals are 32-bit floats; vectors are passed as a
// pointer to element 1 with their sizes beside them. `ilog`/`iwarn` are the log
// and warning channels and `ierr` the failure flag (0 success, 1 failure).

// Number of standard exceedance probabilities of an analytical curve.
inline constexpr int LP3_STANDARD_ORDINATES = 44;

// The 44 standard exceedance probabilities, 0.999 down to 0.0001.
extern const float LP3_STANDARD_PROBABILITIES[LP3_STANDARD_ORDINATES];

// Entry point. Opens the log ("zeblog.txt") and warning ("warn.txt") files for
// appending and closes them before it returns.
//   itype 0: stats = mean, standard deviation, skew of the log flows (in);
//   itype 1: q3 = 50 %, 10 % and 1 % exceedance flows (in), stats receive the
//            derived statistics (out).
//   nrec: record length in years (at least 2 for the confidence limits).
//   nord: set to 44; ndim: dimension of the result vectors (at least 44).
//   flow, prob: the curve; cl95 .. cl05: confidence-limit flows at the levels
//   0.95, 0.75, 0.25 and 0.05 (the 0.95 curve lies below the curve).
// Fails (ierr = 1) on flows that do not rise, on a skew beyond +/-3.049 and on
// a record length below 2.
void LPIII(int& ierr, const int& idebug, const int& itype, const int& nrec, int& nord, const int& ndim,
           const float* q3, float* stats, float* flow, float* prob, float* cl95, float* cl75, float* cl25,
           float* cl05);

// The curve: K(i) = PT3(SNDISI(pstd(i)), skew), logflow(i) = mean + K(i) * sd.
// For itype 1 the statistics are derived from q3 and written back.
void LP3CRV(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& itype, const int& nstd,
            int& nord, const int& nwork, const int& ndim, float& mean, float& sd, float& skew, const float* q3,
            float* flow, float* logflow, float* kfac, const float* pstd, float* prob);

// One confidence-limit curve at level clevel (an exceedance probability of the
// confidence statement): logflow(i) = mean + TPROX(kfac(i), en, en2, zc) * sd.
// en is the record length and en2 = 2 en - 2, both as reals.
void LP3CL(const int& ilog, const int& iwarn, int& ierr, const int& nord, const int& ndim, const float& clevel,
           const float& mean, const float& sd, const float& en, const float& en2, const float* kfac,
           float* logflow, float* clflow);

// Pearson type III frequency factor by look-up in the frequency-factor table.
// idir <= 0: value is a standard normal deviate z, returns K; idir > 0: value
// is a factor K, returns z. A skew beyond +/-3.049 sets ierr = 1 (the result
// uses skew 3.0) and, unless iwarnsw > 0, writes the skew warning to ilog.
float PT3(const int& ilog, const int& iwarnsw, const int& idir, const float& value, const float& skew, int& ierr);

// Mean, standard deviation and skew of the curve (ptmp, x) over the
// probabilities from pmin to pmax, by the trapezoid rule. ptmp descends.
// Writes its listing to ilog whatever idebug is.
void MOMEN3(const int& ilog, int& ierr, const int& idebug, const int& nsyst, const int& ndim, const float& pmax,
            const float& pmin, float& xmu, float& su, float& skew, const float* ptmp, const float* x);
