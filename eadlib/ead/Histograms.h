#pragma once
// Class histograms of simulated damage.
//
// Class convention: n classes have n + 1 evenly spaced bounds; hits(b) for b
// up to n counts the values below bound(b) and not below bound(b - 1) (b = 1:
// every value below bound(1)); hits(n + 1) counts the values at or above
// bound(n). freq(b) is the fraction of the values at or above bound(b).
//
// The histogram module (HISTOGRAM, HISTOGRAMPASSBACK, HISTOGRAMCUMEAD) keeps
// its saved state in one struct reached through one pointer, like the
// expected-annual-damage working state.

namespace eadlib {

inline constexpr int kHistogramRows = 711;  // nclass + 1 at most
inline constexpr int kHistogramMaxClasses = 710;
inline constexpr int kHistogramSavedAeps = 10;

struct HistogramState {
    int nsimHist = 0;
    int nclass = 0;
    int eadHits[kHistogramRows] = {};
    int aepHits[kHistogramRows] = {};
    float eadBound[kHistogramRows] = {};
    float aepBound[kHistogramRows] = {};
    float eadFreq[kHistogramRows] = {};
    float aepFreq[kHistogramRows] = {};
    int nstdSaved = 0;
    float stdAepSaved[kHistogramSavedAeps] = {};
    float stdFreqSaved[kHistogramSavedAeps] = {};

    // For a worker's state: HISTOGRAM built the histograms in it, and the
    // frequencies it printed were those an earlier computation left (the
    // counts did not add up).
    bool built = false;
    bool keptEarlierFrequencies = false;
};

// The state the histogram module uses on the calling thread: one
// process-wide instance unless the thread installed its own (nullptr restores
// the process-wide one).
HistogramState& histogramState();
void setHistogramState(HistogramState* state);
// Puts what HISTOGRAM wrote in `from` into the calling thread's state, as if
// it had run there.
void handOnHistograms(const HistogramState& from);

}  // namespace eadlib

// Counts x into its class: hits(b) for the first b (1..n) with x < bound(b),
// else hits(n + 1). The bounds ascend.
void HISTI(const int& n, const int& ldim, const float& x, const float* bound, int* hits);

// Exceedance frequencies of the classes from their hit counts. When the
// counts do not add up to nsim: ierr = 1, freq unchanged, and " error fhist -
// n .ne. nsim " with the sum and nsim on the log and the warning channel.
void FHIST(const int& ilog, const int& iwarn, int& ierr, const int& n, const int& ldim, const int& nsim,
           const int* hits, float* freq);

// Builds the EAD and AEP histograms from the iteration file open on channel
// iead (rewound and read from its fourth line), prints them and keeps them.
void HISTOGRAM(const int& ilog, const int& iwarn, const int& iead, int& ierr, const int& nsim, const int& ievent,
               const float& eadlo, const float& eadhi, const float& aeplo, const float& aephi, const int& kstd,
               const int& nstd, const float* stdAep, float* stdFreq, const float* pevent, const int& kevent);

// Hands the kept histograms back: classes 1..nclass of each vector (at most
// kdim) and the saved standard AEPs (at most kstd).
void HISTOGRAMPASSBACK(const int& kdim, int& nsimHist, int& nclass, int* eadHits, int* aepHits, float* eadBound,
                       float* eadFreq, float* aepBound, float* aepFreq, const int& kstd, int& nstdSaved,
                       float* stdAepSaved, float* stdFreqSaved);

// EAD at the n probabilities from the kept EAD histogram, and its table.
void HISTOGRAMCUMEAD(const int& ilog, const int& iwarn, int& ierr, const int& n, const int& kdim, const float* prob,
                     float* ead);
