// Class histograms of simulated damage: counting, exceedance frequencies, and
// the EAD and AEP histograms built from the iteration file.

#include "ead/Histograms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

#include "Interpolation.h"
#include "NumericsFrame.h"
#include "ead/EadFormat.h"

namespace eadlib {

namespace {
HistogramState g_histogram;
thread_local HistogramState* g_current = &g_histogram;

// One realisation line of the iteration file: the iteration number, the EAD
// and the AEP, separated by blanks; further values are not read.
bool parseRealisation(const std::string& line, float& ead, float& aep) {
    const char* p = line.data();
    const char* end = p + line.size();
    double v[3];
    for (double& x : v) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r')) ++p;
        if (p >= end) return false;
        if (*p == '+') ++p;
        auto [next, ec] = std::from_chars(p, end, x);
        if (ec != std::errc()) return false;
        p = next;
    }
    ead = static_cast<float>(v[1]);
    aep = static_cast<float>(v[2]);
    return true;
}

void printTable(int ilog, const char* title, const char* head, int nclass, const int* hits, const float* bound,
                const float* freq, int decimals) {
    writeEmpty(ilog);
    writeEmpty(ilog);
    writeLine(ilog, std::string(title) + ", Number of class intervals" + fmtInt(nclass + 1, 5));
    writeLine(ilog, blanks(4) + "i" + blanks(9) + head + blanks(1) + "Num. Hits" + blanks(9) + "Frequency" + blanks(7) +
                        "1-Frequency");
    const std::string rule = " " + repeat('-', 4) + " " + repeat('-', 11) + " " + repeat('-', 9) + " " +
                             repeat('-', 17) + " " + repeat('-', 17);
    writeLine(ilog, rule);
    for (int i = 1; i <= nclass + 1; ++i)
        writeLine(ilog, fmtInt(i, 5) + fmtFixed(bound[i - 1], 12, decimals) + fmtInt(hits[i - 1], 10) +
                            fmtGeneral(freq[i - 1], 18, 9) + fmtGeneral(1.0f - freq[i - 1], 18, 9));
}

}  // namespace

HistogramState& histogramState() { return *g_current; }
void setHistogramState(HistogramState* state) { g_current = state ? state : &g_histogram; }

void handOnHistograms(const HistogramState& from) {
    if (!from.built) return;
    HistogramState& to = histogramState();
    to.nsimHist = from.nsimHist;
    to.nclass = from.nclass;
    // HISTOGRAM writes the classes 0..nclass of each vector.
    const int n = std::clamp(from.nclass + 1, 0, kHistogramRows);
    std::copy(from.eadHits, from.eadHits + n, to.eadHits);
    std::copy(from.aepHits, from.aepHits + n, to.aepHits);
    std::copy(from.eadBound, from.eadBound + n, to.eadBound);
    std::copy(from.aepBound, from.aepBound + n, to.aepBound);
    std::copy(from.eadFreq, from.eadFreq + n, to.eadFreq);
    std::copy(from.aepFreq, from.aepFreq + n, to.aepFreq);
    // The simulation saves its eight standard AEPs (never more than kept).
    to.nstdSaved = from.nstdSaved;
    const int saved = std::clamp(from.nstdSaved, 0, kHistogramSavedAeps);
    std::copy(from.stdAepSaved, from.stdAepSaved + saved, to.stdAepSaved);
    std::copy(from.stdFreqSaved, from.stdFreqSaved + saved, to.stdFreqSaved);
}

}  // namespace eadlib

using namespace eadlib;

void HISTI(const int& n, const int& /*ldim*/, const float& x, const float* bound, int* hits) {
    if (n <= 0) {
        ++hits[0];
        return;
    }
    // The bounds are evenly spaced and ascend: the first bound above x by
    // binary search. A value that compares false with every bound (not a
    // number) falls into the last class, as a linear scan would put it.
    int b;
    if (bound[0] <= bound[n - 1]) {
        // The halving steps of std::upper_bound, each step chosen without a
        // branch (the class of a realisation cannot be foreseen).
        b = 0;
        int len = n;
        while (len > 0) {
            const int half = len >> 1;
            const int right = -static_cast<int>(!(x < bound[b + half]));  // all bits set or none
            b += right & (half + 1);
            len = half + (right & (len - 2 * half - 1));
        }
    } else {
        b = 0;
        while (b < n && !(x < bound[b])) ++b;
    }
    ++hits[b];
}

void FHIST(const int& ilog, const int& iwarn, int& ierr, const int& n, const int& /*ldim*/, const int& nsim,
           const int* hits, float* freq) {
    ierr = 0;
    long sum = 0;
    for (int j = 0; j <= n; ++j) sum += hits[j];
    if (sum != nsim || nsim <= 0) {
        ierr = 1;
        writeFreeBoth(ilog, iwarn, " error fhist - n .ne. nsim ", sum, nsim);
        return;
    }
    long cum = 0;
    for (int j = 0; j <= n; ++j) {
        cum += hits[j];
        freq[j] = static_cast<float>(1.0 - static_cast<double>(cum) / static_cast<double>(nsim));
    }
}

void HISTOGRAM(const int& ilog, const int& iwarn, const int& iead, int& ierr, const int& nsim, const int& /*ievent*/,
               const float& eadlo, const float& eadhi, const float& aeplo, const float& aephi, const int& kstd,
               const int& nstd, const float* stdAep, float* stdFreq, const float* /*pevent*/, const int& /*kevent*/) {
    HistogramState& h = histogramState();
    // 1, 2.
    h.nsimHist = nsim;
    int nclass = static_cast<int>(std::sqrt(static_cast<float>(nsim > 0 ? nsim : 0)));
    nclass = std::clamp(nclass, 10, kHistogramMaxClasses);
    h.nclass = nclass;
    const float eadWidth = (1.1f * eadhi - 0.9f * eadlo) / static_cast<float>(nclass);
    const float aepWidth = (1.01f * aephi - 0.99f * aeplo) / static_cast<float>(nclass);
    for (int i = 0; i <= nclass; ++i) {
        h.eadBound[i] = static_cast<float>(i) * eadWidth + 0.9f * eadlo;
        h.aepBound[i] = static_cast<float>(i) * aepWidth + 0.99f * aeplo;
        h.eadHits[i] = 0;
        h.aepHits[i] = 0;
    }

    // 3. Rewind the iteration file and read its realisation lines. A file that
    // could not be written in full is not read: it holds fewer realisations
    // than the computation drew, or none at all.
    flushChannel(iead);
    const bool fileFailed = channelFailed(iead);
    const std::filesystem::path path = channelPath(iead);
    if (!path.empty() && !fileFailed) {
        std::ifstream in(path);
        std::string line;
        for (int k = 0; k < 3 && std::getline(in, line); ++k) {
        }
        int read = 0;
        float ead = 0, aep = 0;
        while (read < nsim && std::getline(in, line)) {
            if (!parseRealisation(line, ead, aep)) break;
            ++read;
            HISTI(nclass, kHistogramRows, ead, h.eadBound, h.eadHits);
            HISTI(nclass, kHistogramRows, aep, h.aepBound, h.aepHits);
        }
    }

    // 4. Exceedance frequencies; a short file is reported and the tables are
    // printed all the same. A file that could not be written in full is the
    // file's failure, not the computation's, and it is told as such.
    if (fileFailed) {
        ierr = 1;
        writeLineBoth(ilog, iwarn, errorHead("histogram"));
        writeFreeBoth(ilog, iwarn, "    the iteration file", numericsFileName(NumericsFile::EadIterations),
                      "could not be written in full");
    } else {
        int ierrAep = 0;
        FHIST(ilog, iwarn, ierr, nclass, kHistogramRows, nsim, h.eadHits, h.eadFreq);
        FHIST(ilog, iwarn, ierrAep, nclass, kHistogramRows, nsim, h.aepHits, h.aepFreq);
        if (ierrAep > ierr) ierr = ierrAep;
    }
    h.built = true;
    if (ierr != 0) h.keptEarlierFrequencies = true;

    // 5, 6.
    printTable(ilog, "Histogram and Frequency Curve of EAD Distribution", "EAD", nclass, h.eadHits, h.eadBound,
               h.eadFreq, 1);
    printTable(ilog, "Histogram and Frequency Curve of AEP Distribution", "AEP", nclass, h.aepHits, h.aepBound,
               h.aepFreq, 7);

    // 7. The AEP histogram's frequency at each standard AEP.
    const int n = nclass + 1;
    const int ndim = kHistogramRows;
    if (nstd > 0) INTAEP2PROB(n, h.aepBound, h.aepFreq, ndim, nstd, stdAep, stdFreq, kstd);

    // 8.
    writeEmpty(ilog);
    writeEmpty(ilog);
    writeLine(ilog, std::string("Frequency Interpolated at Standard Annual Exceedance ") + "Probabilities");
    writeLine(ilog, blanks(4) + "i" + blanks(9) + "AEP" + blanks(19) + "Frequency" + blanks(7) + "1-Frequency");
    writeLine(ilog, " " + repeat('-', 4) + " " + repeat('-', 11) + " " + repeat('-', 9) + " " + repeat('-', 17) + " " +
                        repeat('-', 17));
    for (int i = 1; i <= nstd; ++i)
        writeLine(ilog, fmtInt(i, 5) + fmtFixed(stdAep[i - 1], 12, 7) + blanks(10) + fmtGeneral(stdFreq[i - 1], 18, 9) +
                            fmtGeneral(1.0f - stdFreq[i - 1], 18, 9));

    // 9.
    if (nstd <= kHistogramSavedAeps) {
        h.nstdSaved = std::max(nstd, 0);
        for (int i = 0; i < h.nstdSaved; ++i) {
            h.stdAepSaved[i] = stdAep[i];
            h.stdFreqSaved[i] = stdFreq[i];
        }
    }
}

void HISTOGRAMPASSBACK(const int& kdim, int& nsimHist, int& nclass, int* eadHits, int* aepHits, float* eadBound,
                       float* eadFreq, float* aepBound, float* aepFreq, const int& kstd, int& nstdSaved,
                       float* stdAepSaved, float* stdFreqSaved) {
    const HistogramState& h = histogramState();
    nsimHist = h.nsimHist;
    nclass = h.nclass;
    // Never past the caller's vectors.
    const int m = std::min(h.nclass, std::max(kdim, 0));
    for (int i = 0; i < m; ++i) {
        eadHits[i] = h.eadHits[i];
        aepHits[i] = h.aepHits[i];
        eadBound[i] = h.eadBound[i];
        eadFreq[i] = h.eadFreq[i];
        aepBound[i] = h.aepBound[i];
        aepFreq[i] = h.aepFreq[i];
    }
    nstdSaved = h.nstdSaved;
    const int s = std::min(h.nstdSaved, std::max(kstd, 0));
    for (int i = 0; i < s; ++i) {
        stdAepSaved[i] = h.stdAepSaved[i];
        stdFreqSaved[i] = h.stdFreqSaved[i];
    }
}

void HISTOGRAMCUMEAD(const int& ilog, const int& iwarn, int& ierr, const int& n, const int& kdim, const float* prob,
                     float* ead) {
    const HistogramState& h = histogramState();
    const int ndim = kHistogramRows;
    INTQNT(ilog, iwarn, ierr, h.nclass, n, ndim, kdim, h.eadFreq, h.eadBound, prob, ead);
    writeEmpty(ilog);
    writeEmpty(ilog);
    writeLine(ilog, "Derived distribtuion of EAD in histogramCumEad");
    writeLine(ilog, blanks(13) + "EAD" + blanks(7) + "prob");
    for (int i = 0; i < n; ++i) writeLine(ilog, fmtFixed(ead[i], 16, 3) + fmtFixed(prob[i], 9, 5));
}
