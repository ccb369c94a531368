#pragma once
// One reach's arguments for EADCMPA, held in vectors at the sizes the damage
// analysis passes, with small builders for the relationships.

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "ead/Eadcmpa.h"

struct EadCase {
    int ierr = 0, ichkwn = 0, idebug = 0, ipear = 0, ifreq = 0, igrerr = -1, lmethd = 0, iwave = 0, iunc = 0,
        itarg = 0, iord = 8, ordDebug = 0, itrtyp = 0, isttyp = 0, iwrtyp = 0, idmtyp = 0, levee = 0;
    int nsyst = 40, ispare = 0, nfreq = 0, ncalc = 0, nevent = 0, ntran = 0, nrtmp = 0, nrunup = 0, nover = 0,
        nshape = 0, nfail = 0, next = 0, ncat = 1, nstics = -7, nevstp = 0, nrisk = 0, nfr = 0, netbl = -3;
    int kopt = 6, kcat = 21, kfreqp = 301, kfrdp = 4400, ktran = 50, krat = 50, krunup = 50, kover = 50, kfail = 50,
        kext = 50, kdam = 2200, kcalc = 301, kevp = 10, kead = 1010, kevstp = 1038, krisk = 6, ketbl = 5,
        istics = -9;
    std::vector<int> iopt = std::vector<int>(6, 0), ndam = std::vector<int>(21, 0), ntable = std::vector<int>(301, -1);
    float stlev = 0, tstdup = 0, tstdlw = 0, spare = 0, tlevee = 0, alpha = 0, eadbnd = -5, ptarg = 0.01f,
          fdmtrg = 50, starg = 0, pargmn = 0, pargmd = 0;
    std::vector<float> qfit = v(3), qmom = v(3), qfreq = v(301), pfreq = v(301), fnstd = v(301), flnstd = v(301),
                       ftrilw = v(301), ftriup = v(301), pevent = v(10), xevent = v(10, -3), sevent = v(1038, -3),
                       untran = v(50), tran = v(50), tranup = v(50), tranlw = v(50), tranb = v(50), tranr = v(50),
                       tranlm = v(50), qrat = v(50), srat = v(50), serrup = v(50), serrlw = v(50), serrb = v(50),
                       serrr = v(50), serrlm = v(50), sworun = v(50), wrun = v(50), wrunup = v(50), wrunlw = v(50),
                       wrunb = v(50), wrunr = v(50), swlm = v(50), wover = v(50), wshape = v(50), geofel = v(50),
                       geofp = v(50), sext = v(50), sextin = v(50), sdstg = v(2200), sddam = v(2200), sdup = v(2200),
                       sdlw = v(2200), eadcat = v(21), pstd = v(301), eadqnt = v(301, -3), petbl = v(5),
                       eadtbl = v(5), pfrout = v(301), qfrout = v(301), tfrout = v(301, -3), sfrout = v(301),
                       dfrout = v(4400), eadavg = v(1010, -3), eadsdv = v(1010, -3), eadskw = v(1010, -3),
                       targyr = v(6), risk = v(6), evcnp = v(6, -3);
    float lspar1 = 0.9f, lspar2 = 0.1f;
    int nsimmn = 0, nsimmx = 0, kclass = 711, nsimHist = -4, nclass = -4;
    std::vector<int> eadHits = std::vector<int>(711, -4), aepHits = std::vector<int>(711, -4);
    std::vector<float> eadBound = v(711, -4), aepBound = v(711, -4), eadFreq = v(711, -4), aepFreq = v(711, -4);
    int kstdh = 10, nstdSaved = -4;
    std::vector<float> stdAepSaved = v(10, -4), stdFreqSaved = v(10, -4);

    static std::vector<float> v(size_t n, float x = 0.0f) { return std::vector<float>(n, x); }

    // Analytic log-Pearson type III curve from its statistics.
    void analytic(float mean, float sd, float skew) {
        ifreq = 0;
        ipear = 0;
        iopt[0] = 0;
        qmom = {mean, sd, skew};
    }
    // Graphical curve (discharge, or stage with stage = true).
    void graphical(std::initializer_list<float> p, std::initializer_list<float> x, bool stage = false) {
        ifreq = 1;
        iopt[0] = stage ? 1 : 0;
        nfreq = static_cast<int>(p.size());
        std::copy(p.begin(), p.end(), pfreq.begin());
        std::copy(x.begin(), x.end(), qfreq.begin());
    }
    void rating(std::initializer_list<float> q, std::initializer_list<float> s) {
        iopt[2] = 1;
        nrtmp = static_cast<int>(q.size());
        std::copy(q.begin(), q.end(), qrat.begin());
        std::copy(s.begin(), s.end(), srat.begin());
    }
    void transform(std::initializer_list<float> in, std::initializer_list<float> out) {
        iopt[1] = 1;
        ntran = static_cast<int>(in.size());
        std::copy(in.begin(), in.end(), untran.begin());
        std::copy(out.begin(), out.end(), tran.begin());
    }
    // Appends one damage category.
    void category(std::initializer_list<float> s, std::initializer_list<float> d) {
        int start = 0;
        for (int j = 0; j < 20 && ndam[j] > 0; ++j) start += ndam[j];
        int j = 0;
        while (ndam[j] > 0) ++j;
        ndam[j] = static_cast<int>(s.size());
        std::copy(s.begin(), s.end(), sdstg.begin() + start);
        std::copy(d.begin(), d.end(), sddam.begin() + start);
        ncat = j + 1;
    }

    void run() {
        runEadcmpa(*this);
    }

    // Wave overtopping of a levee of the given top through the interior relationship: run-up
    // rising from 1 to `runup` over fetches 0 to 40, three overtopping shapes, three exterior-
    // interior stages.
    void waveOvertopping(float top, float runup) {
        iopt[3] = iopt[4] = iopt[5] = 1;
        tlevee = top;
        nrunup = 2;
        sworun[0] = 0, sworun[1] = 40;
        wrun[0] = 1, wrun[1] = runup;
        nover = nshape = 3;
        wshape[0] = 0, wshape[1] = 1, wshape[2] = 4;
        wover[0] = 0, wover[1] = 0.5f, wover[2] = 1;
        next = 3;
        sext[0] = 0, sext[1] = 1, sext[2] = 20;
        sextin[0] = 9, sextin[1] = 12, sextin[2] = 25;
    }

    float total() const { return eadcat[ncat]; }
};

// The reach most tests start from: an analytic curve (mean 3.0, standard
// deviation 0.25 of the log flows, no skew, 40 years), a rating curve and
// one stage-damage function that is zero up to stage 9.
inline EadCase baseReach() {
    EadCase c;
    c.analytic(3.0f, 0.25f, 0.0f);
    c.rating({10, 500, 1000, 2000, 5000, 10000, 50000, 200000}, {0, 5, 8, 11, 15, 18, 25, 30});
    c.category({9, 10, 12, 15, 20, 30}, {0, 10, 50, 200, 500, 1000});
    return c;
}

// The reach of the expected-annual-damage benchmark: a graphical frequency
// curve of 20 points with order-statistics limits, a rating curve with normal
// error, three damage categories with uncertain damages and a levee with
// geotechnical failure; minimum = maximum realisations, so every run draws
// them all.
inline EadCase benchReach(int realisations) {
    EadCase c;
    c.graphical({0.99f, 0.95f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.15f, 0.1f, 0.07f, 0.05f, 0.03f,
                 0.02f, 0.01f, 0.005f, 0.002f, 0.001f},
                {150, 260, 340, 470, 580, 690, 800, 920, 1060, 1250, 1400, 1600, 1780, 1950, 2250, 2500, 2950, 3400,
                 4050, 4600});
    c.igrerr = -1;
    c.lmethd = 0;
    c.nsyst = 40;
    c.rating({10, 500, 1000, 2000, 3000, 5000, 10000, 50000}, {0, 5, 8, 11, 13, 15, 18, 25});
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.5f;
    c.category({9, 10, 12, 15, 20, 30}, {0, 50, 250, 1000, 2500, 5000});
    c.category({9, 10, 12, 15, 20, 30}, {0, 20, 100, 400, 900, 1500});
    c.category({9, 10, 12, 15, 20, 30}, {0, 5, 30, 120, 300, 600});
    c.idmtyp = 1;
    for (int i = 0; i < 18; ++i) c.sdup[i] = 0.2f * c.sddam[i];
    c.iopt[4] = 1;
    c.tlevee = 13.0f;
    c.levee = 1;
    c.nfail = 3;
    c.geofel[0] = 10.0f;
    c.geofel[1] = 11.5f;
    c.geofel[2] = 13.0f;
    c.geofp[0] = 0.0f;
    c.geofp[1] = 0.2f;
    c.geofp[2] = 1.0f;
    c.iunc = 1;
    c.nsimmn = realisations;
    c.nsimmx = realisations;
    return c;
}
