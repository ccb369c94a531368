// Expected annual damage with uncertainty is reproduced bit for bit: every
// output the caller stores and every file the computation writes (the
// iteration file "Zeb_ead.txt", the log, the warnings) hash to the figures
// that the loops gave before they were made faster. A change of a single bit
// in a stored number or a single character in a file fails the case. The
// cases run in the order of the table: the log's first lines show values
// that the previous computation of the process left.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ConsoleStatus.h"
#include "NumericsScratch.h"
#include "ead/EadWorkers.h"
#include "ead/Histograms.h"
#include "ead/ProbFlowStageDamage.h"
#include "test_ead_case.h"

namespace {

// 64-bit FNV-1a over bytes.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const std::vector<T>& v) { add(v.data(), v.size() * sizeof(T)); }
    template <class T>
    void scalar(const T& x) { add(&x, sizeof x); }
    std::string hex() const {
        char buf[20];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
};

// Every argument that EADCMPA writes back to the caller.
std::string outputDigest(const EadCase& c) {
    Digest d;
    for (int x : {c.ierr, c.ichkwn, c.ncalc, c.nevent, c.nstics, c.nevstp, c.nrisk, c.nfr, c.netbl, c.istics,
                  c.nsimHist, c.nclass, c.nstdSaved})
        d.scalar(x);
    for (float x : {c.eadbnd, c.ptarg, c.fdmtrg, c.starg, c.pargmn, c.pargmd}) d.scalar(x);
    d.add(c.ntable);
    for (const auto* v : {&c.qfit, &c.qmom, &c.pevent, &c.xevent, &c.sevent, &c.eadcat, &c.pstd, &c.eadqnt, &c.petbl,
                          &c.eadtbl, &c.pfrout, &c.qfrout, &c.tfrout, &c.sfrout, &c.dfrout, &c.eadavg, &c.eadsdv,
                          &c.eadskw, &c.targyr, &c.risk, &c.evcnp, &c.eadBound, &c.aepBound, &c.eadFreq,
                          &c.aepFreq, &c.stdAepSaved, &c.stdFreqSaved})
        d.add(*v);
    d.add(c.eadHits);
    d.add(c.aepHits);
    return d.hex();
}

// "name=hash" of every file in the folder, in name order.
std::string fileDigests(const std::filesystem::path& folder) {
    std::map<std::string, std::string> byName;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::FILE* f = std::fopen(entry.path().c_str(), "rb");
        if (!f) continue;
        Digest d;
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) d.add(buf, n);
        std::fclose(f);
        byName[entry.path().filename().string()] = d.hex();
    }
    std::string text;
    for (const auto& [name, hash] : byName) text += (text.empty() ? "" : " ") + name + "=" + hash;
    return text;
}

EadCase analyticReach(int realisations) {
    EadCase c = baseReach();
    c.iunc = 1;
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.5f;
    c.idmtyp = 1;
    for (int i = 0; i < 6; ++i) c.sdup[i] = 0.25f * c.sddam[i];
    c.nsimmn = realisations;
    c.nsimmx = realisations;
    return c;
}

// Analytic curve, flow transform, overtopping-only levee and an
// interior-exterior relationship.
EadCase analyticLeveeReach(int realisations) {
    EadCase c = analyticReach(realisations);
    c.transform({0, 1000, 5000, 200000}, {0, 900, 4000, 150000});
    c.itrtyp = 1;
    for (int i = 0; i < c.ntran; ++i) c.tranup[i] = 0.1f * c.tran[i];
    c.iopt[4] = 1;
    c.tlevee = 12.0f;
    c.levee = 0;
    c.iopt[5] = 1;
    c.next = 3;
    c.sext[0] = 0, c.sext[1] = 12, c.sext[2] = 30;
    c.sextin[0] = 0, c.sextin[1] = 10, c.sextin[2] = 29;
    return c;
}

// Graphical stage curve with wave runup on a geotechnically failing levee.
EadCase stageWaveReach(int realisations) {
    EadCase c;
    c.graphical({0.99f, 0.5f, 0.2f, 0.1f, 0.04f, 0.02f, 0.01f, 0.002f}, {3, 7, 9, 10, 11.5f, 12.5f, 13.5f, 16}, true);
    c.category({9, 10, 12, 15, 20, 30}, {0, 10, 50, 200, 500, 1000});
    c.category({8, 10, 14, 30}, {0, 30, 90, 400});
    c.iunc = 1;
    c.iopt[3] = 1;
    c.nrunup = 2;
    c.sworun[0] = 0, c.sworun[1] = 40;
    c.wrun[0] = 0.5f, c.wrun[1] = 1.5f;
    c.iopt[4] = 1;
    c.tlevee = 13.0f;
    c.levee = 1;
    c.nfail = 3;
    c.geofel[0] = 10.0f, c.geofel[1] = 11.5f, c.geofel[2] = 13.0f;
    c.geofp[0] = 0.0f, c.geofp[1] = 0.3f, c.geofp[2] = 1.0f;
    c.nsimmn = realisations;
    c.nsimmx = realisations;
    return c;
}

// The bench reach without its levee.
EadCase openBenchReach(int realisations) {
    EadCase c = benchReach(realisations);
    c.iopt[4] = 0;
    c.tlevee = 0.0f;
    c.levee = 0;
    c.nfail = 0;
    for (int i = 0; i < 3; ++i) c.geofel[i] = c.geofp[i] = 0.0f;
    return c;
}

void geotechnicalLevee(EadCase& c, float start, float middle, float certain) {
    c.iopt[4] = 1;
    c.tlevee = certain;
    c.levee = 1;
    c.nfail = 3;
    c.geofel[0] = start, c.geofel[1] = middle, c.geofel[2] = certain;
    c.geofp[0] = 0.0f, c.geofp[1] = 0.2f, c.geofp[2] = 1.0f;
}

void interiorStages(EadCase& c) {
    c.iopt[5] = 1;
    c.next = 4;
    c.sext[0] = 0, c.sext[1] = 11, c.sext[2] = 14, c.sext[3] = 30;
    c.sextin[0] = 0, c.sextin[1] = 9.5f, c.sextin[2] = 13, c.sextin[3] = 29;
}

// Graphical flow curve behind a levee that fails only when overtopped.
EadCase overtoppedLeveeReach() {
    EadCase c = openBenchReach(3000);
    c.iopt[4] = 1;
    c.tlevee = 12.0f;
    return c;
}

EadCase overtoppedLeveeInteriorReach() {
    EadCase c = overtoppedLeveeReach();
    interiorStages(c);
    return c;
}

EadCase geotechnicalInteriorReach() {
    EadCase c = openBenchReach(3000);
    geotechnicalLevee(c, 10.0f, 11.5f, 13.0f);
    interiorStages(c);
    return c;
}

// A levee that fails geotechnically below most sampled curves.
EadCase lowLeveeReach() {
    EadCase c = openBenchReach(3000);
    geotechnicalLevee(c, 0.2f, 0.6f, 1.2f);
    return c;
}

// Wave overtopping through the interior relationship.
EadCase waveOvertoppingReach() {
    EadCase c = openBenchReach(3000);
    c.waveOvertopping(13.0f, 1.5f);
    return c;
}

// Graphical flow curve through a flow transform, no levee.
EadCase transformedFlowReach() {
    EadCase c = openBenchReach(3000);
    c.transform({0, 1000, 3000, 200000}, {0, 900, 2800, 150000});
    c.itrtyp = 1;
    for (int i = 0; i < c.ntran; ++i) c.tranup[i] = 0.1f * c.tran[i];
    return c;
}

// Graphical stage curve without levee.
EadCase stageCurveReach() {
    EadCase c;
    c.graphical({0.99f, 0.5f, 0.2f, 0.1f, 0.04f, 0.02f, 0.01f, 0.002f}, {3, 7, 9, 10, 11.5f, 12.5f, 13.5f, 16}, true);
    c.category({9, 10, 12, 15, 20, 30}, {0, 10, 50, 200, 500, 1000});
    c.idmtyp = 1;
    for (int i = 0; i < 6; ++i) c.sdup[i] = 0.2f * c.sddam[i];
    c.iunc = 1;
    c.nsimmn = 3000;
    c.nsimmx = 3000;
    return c;
}

EadCase tracedBenchReach() {
    EadCase c = benchReach(40);
    c.idebug = 6;
    return c;
}

struct BitIdentityCase {
    const char* name;
    EadCase (*make)();
    const char* outputs;  // digest of the outputs
    const char* files;    // digests of the files written
};

const BitIdentityCase kCases[] = {
    {"bench reach", [] { return benchReach(20000); }, 
     "ac2deb3bb1af8fb8",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=819aa5db6f90b7cd warn.txt=c10c75db6698a3dd zeblog.txt=6736b1e128cf39f5"},
    {"analytic reach", [] { return analyticReach(6000); }, 
     "c1728d8078afcc93",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=a606e5c053f017ad warn.txt=e1101206a18873c6 zeblog.txt=64e43fa2e929ba8f"},
    {"analytic reach, transform, levee, interior", [] { return analyticLeveeReach(4000); }, 
     "6cfe0099fdcdbecf",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=4fe0b50e50551d1b warn.txt=d80e3011b665bcaf zeblog.txt=aa0022c4a45bf36d"},
    {"stage curve, waves, geotechnical levee", [] { return stageWaveReach(4000); }, 
     "3a2b7740228ee423",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=96b9eba235ca3b22 warn.txt=00a34fcc926512f7 zeblog.txt=ede59a3c32f5369d"},
    {"bench reach traced", tracedBenchReach, 
     "ebf6dd6a5879d982",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=0ac73e98961475aa warn.txt=60c0d5141ef2272c zeblog.txt=d3cc5e1456785f51"},
    {"overtopped levee", overtoppedLeveeReach,
     "b1ceaae996790349",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=b5c13516d4578e7b warn.txt=6fad9e20cad9faa2 zeblog.txt=6a05bce68b622dfd"},
    {"overtopped levee, interior", overtoppedLeveeInteriorReach,
     "c1e215d03a4f5516",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=b400706b6976144f warn.txt=404c116d6d283294 zeblog.txt=61a9e0c9d4051583"},
    {"geotechnical levee, interior", geotechnicalInteriorReach,
     "e82dd40bacfa2b9f",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=7acc01bfa5a5c572 warn.txt=149108984ea3168e zeblog.txt=d5ecf0ecf0ffd6fb"},
    {"geotechnical levee below the curves", lowLeveeReach,
     "708a0508eceea744",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=3c2b6e00caa50f54 warn.txt=f1989add021e3937 zeblog.txt=643cb204613fc8e6"},
    {"wave overtopping", waveOvertoppingReach,
     "8cf0f30e6ef4b8cf",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=fc52262fed24ace6 warn.txt=b66c05a0877e5e17 zeblog.txt=db9f40016af52034"},
    {"transformed flows", transformedFlowReach,
     "7b24da262a492745",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=c735db00bf71127a warn.txt=614074bbf0e1e36f zeblog.txt=b735c632a3016cc9"},
    {"stage curve", stageCurveReach,
     "103233cae901d0f3",
     "OrderStats.txt=14650fb0739d0383 Zeb_ead.txt=c81a0264464b8ad3 warn.txt=4577c1aa1d55cf72 zeblog.txt=44637e9afdf9d4d8"},
};

TEST(EadBitIdentity, OutputsAndFilesAreThoseOfTheReferenceRun) {
    for (const BitIdentityCase& k : kCases) {
        SCOPED_TRACE(k.name);
        NumericsScratch s;
        eadlib::setSimulationProgressHandler([](int, float) {});
        EadCase c = k.make();
        c.run();
        eadlib::closeAllChannels();
        eadlib::setSimulationProgressHandler({});
        ASSERT_EQ(c.ierr, 0);
        EXPECT_GT(c.total(), 0.0f);
        EXPECT_EQ(outputDigest(c), k.outputs);
        EXPECT_EQ(fileDigests(s.folder()), k.files);
    }
}

// Reaches whose logs show what the computation before them left in the working state: a
// partial-duration curve and a global rating error before traced analytic reaches, and reaches
// that fail in SETUP and before it.
EadCase partialDurationReach() {
    EadCase c = stageCurveReach();
    c.graphical({1.5f, 0.99f, 0.5f, 0.2f, 0.1f, 0.04f, 0.02f, 0.01f, 0.002f}, {2, 3, 7, 9, 10, 11.5f, 12.5f, 13.5f, 16},
                true);
    c.nsimmn = c.nsimmx = 1500;
    return c;
}

EadCase tracedAnalyticReach() {
    EadCase c = analyticReach(1500);
    c.idebug = 2;
    return c;
}

EadCase globalRatingErrorReach() {
    EadCase c = analyticReach(1500);
    c.isttyp = 7;
    c.stlev = 8.0f;
    c.tstdup = 9.0f;
    c.tstdlw = 7.5f;
    return c;
}

EadCase setupFailureReach() {
    EadCase c = openBenchReach(500);
    c.qfreq[3] = c.qfreq[2];
    return c;
}

EadCase transferFailureReach() {
    EadCase c = baseReach();
    c.krat = 3;
    return c;
}

// What one computation gave: its outputs, the files it left in its folder and the
// probability-flow-stage-damage table the analysis stores with the result.
struct Outcome {
    std::string outputs, files, table, progress;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.outputs << " | " << o.files << " | " << o.table << " | " << o.progress;
}

std::string tableDigest() {
    eadlib::ProbFlowStageDamageTable t;
    const bool complete = eadlib::lastProbFlowStageDamage(t);
    Digest d;
    for (int x : {int(complete), t.ncat, t.nval}) d.scalar(x);
    for (const auto* v : {&t.categoryValue, &t.prob, &t.flow, &t.stage, &t.damage}) d.add(*v);
    return d.hex();
}

// The saved states of the numerics as a new process has them, on this thread for the guard's
// lifetime; the simulation's progress reports are collected.
class FreshNumerics {
public:
    FreshNumerics() {
        std::memset(static_cast<void*>(state_.get()), 0, sizeof(eadlib::EadState));
        eadlib::setEadWorkingState(state_.get());
        eadlib::setHistogramState(histograms_.get());
        eadlib::setProbFlowStageDamageState(table_.get());
        eadlib::setSimulationProgressHandler([this](int count, float percent) {
            progress += std::to_string(count) + ":" + std::to_string(percent) + " ";
        });
    }
    ~FreshNumerics() {
        eadlib::setSimulationProgressHandler({});
        eadlib::setProbFlowStageDamageState(nullptr);
        eadlib::setHistogramState(nullptr);
        eadlib::setEadWorkingState(nullptr);
    }

    std::string progress;

private:
    std::unique_ptr<eadlib::EadState> state_ = std::make_unique<eadlib::EadState>();
    std::unique_ptr<eadlib::HistogramState> histograms_ = std::make_unique<eadlib::HistogramState>();
    std::unique_ptr<eadlib::ProbFlowStageDamageState> table_ = std::make_unique<eadlib::ProbFlowStageDamageState>();
};

using CaseMaker = EadCase (*)();

// The cases in order, each taken back in a folder of its own: on this thread alone (workers 0)
// or through the workers.
std::vector<Outcome> runInOrder(const std::vector<CaseMaker>& makers, int workers) {
    FreshNumerics fresh;
    std::vector<EadCase> cases;
    for (CaseMaker make : makers) cases.push_back(make());
    std::vector<Outcome> outcomes;
    auto takeBack = [&](EadCase& c, const NumericsScratch& s) {
        eadlib::closeAllChannels();
        outcomes.push_back({outputDigest(c), fileDigests(s.folder()), tableDigest(), fresh.progress});
        fresh.progress.clear();
    };
    if (workers == 0) {
        for (EadCase& c : cases) {
            NumericsScratch s;
            c.run();
            takeBack(c, s);
        }
        return outcomes;
    }
    eadlib::EadWorkers pool(workers);
    std::vector<eadlib::EadWorkers::Ticket> tickets;
    for (EadCase& c : cases) tickets.push_back(pool.start([&c] { c.run(); }));
    for (size_t k = 0; k < cases.size(); ++k) {
        NumericsScratch s;
        EXPECT_TRUE(pool.finish(tickets[k])) << k;
        takeBack(cases[k], s);
    }
    return outcomes;
}

// The whole table, and the reaches that show what the one before left, computed on 1, 2 and 8
// workers: every output, file and table is that of the computations one after the other.
TEST(EadBitIdentity, WorkersGiveTheOutcomeOfTheComputationsInTurn) {
    std::vector<CaseMaker> makers;
    for (const BitIdentityCase& k : kCases) makers.push_back(k.make);
    for (CaseMaker m : {partialDurationReach, tracedAnalyticReach, globalRatingErrorReach, tracedAnalyticReach,
                        setupFailureReach, tracedAnalyticReach, transferFailureReach, tracedAnalyticReach})
        makers.push_back(m);
    const std::vector<Outcome> inTurn = runInOrder(makers, 0);
    for (size_t k = 0; k < std::size(kCases); ++k) {
        SCOPED_TRACE(kCases[k].name);
        EXPECT_EQ(inTurn[k].outputs, kCases[k].outputs);
        EXPECT_EQ(inTurn[k].files, kCases[k].files);
    }
    for (int workers : {1, 2, 8}) {
        SCOPED_TRACE(workers);
        const std::vector<Outcome> outcomes = runInOrder(makers, workers);
        ASSERT_EQ(outcomes.size(), inTurn.size());
        for (size_t k = 0; k < outcomes.size(); ++k) EXPECT_EQ(outcomes[k], inTurn[k]) << "computation " << k;
    }
}

}  // namespace
