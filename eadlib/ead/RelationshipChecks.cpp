// Extreme realisations of the whole chain from frequency to damage, and the
// checks of the relationships against each other.

#include <cmath>
#include <string>

#include "ErrorLimits.h"
#include "Interpolation.h"
#include "RandomDeviates.h"
#include "Distributions.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"

namespace eadlib {

namespace {

// Runs the chain of relationships at its upper and lower confidence limits and compares the ranges
// that result. RCHECK sets the six limits in climit and calls GENCRV, which moves the curves to
// those limits; callDamqnt then carries them through the chain, and INTQNT picks out the stages of
// the events. GENCRV overwrites the same limit curves on each run, so what the later checks need
// from the maximum run is copied before the minimum run starts. Failures set ierr and return,
// while findings set ichkwn and let the checks go on.
float lookup1(const float* xa, const float* ya, int n, float x) {
    if (n < 1) return 0.0f;
    int ipos = 1, ext = 0;
    float y = 0.0f;
    INTPLD(ipos, n, n, x, y, xa, ya, ext);
    return y;
}

void writeBoth(int ilog, int iwarn, std::initializer_list<std::string> lines) {
    for (const auto& l : lines) writeFree(ilog, l);
    for (const auto& l : lines) writeFree(iwarn, l);
}

}  // namespace

// Moves each relationship in use to the limit held in its climit element: 1 discharge frequency, 2
// flow transform, 3 rating, 4 stage frequency, 5 wave runup, 6 damage. These numbers are not those
// of iopt, where 4 switches the runup. Only one output is filled: stageOut for a stage-frequency
// curve, qfrmxOut for a discharge curve, whose stages have to come from callDamqnt afterwards.
void GENCRV(EadCall& c, int& ierr, float* qfrmxOut, float* stageOut) {
    EadState& w = c.ws;
    int ilog = c.ilog, iwarn = c.iwarn;
    Vec1<int> iopt = c.iopt;
    Vec1<float> qmx(qfrmxOut), stg(stageOut);
    int kfr = kEadPoints;

    if (iopt(1) == 1) {
        if (c.igrerr == 3) {
            TRIANG(c.nsfr, kfr, w.climit(4), w.sfr.data(), w.sfrlo.data(), w.sfrhi.data(), w.sfrbth.data(),
                   w.sfrrat.data(), stageOut);
        } else {
            const float z = SNDISI(ilog, w.climit(4), ierr);
            for (int i = 1; i <= c.nsfr; ++i) {
                const float s = z * w.sfrerr(i) + w.sfr(i);
                // No stage may fall below the first best-estimate stage: for stages 10 and 11 with
                // error 1 and z = -2, the results 8 and 9 both become 10.
                stg(i) = s < w.sfr(1) ? w.sfr(1) : s;
            }
        }
    } else {
        // ifreq 0 describes the flows by the mean and standard deviation of their logarithms, so
        // the error comes from the record length nsyst and not from a stored error per point.
        if (c.ifreq == 0) {
            if (c.nsyst < 10) {
                writeBoth(ilog, iwarn,
                          {"*** error gencrv ***", "  record length to small for algorithm ",
                           "  algorithm used large sample approximation to", "  chi-square distribution"});
                ierr = 1;
                return;
            }
            const float n = static_cast<float>(c.nsyst);
            // Sampling errors of the moments: a record of 25 with fsdev 0.3 gives a standard error
            // of the mean of 0.06, bounds 0.186 either side of fmean, and a scale of sqrt(24) *
            // 0.3, about 1.47, the numerator of the chi-square form of the standard deviation.
            const float s = w.fsdev / std::sqrt(n);
            const float scale = std::sqrt(n - 1.0f) * w.fsdev;
            const float lower = w.fmean - 3.1f * s;
            const float upper = w.fmean + 3.1f * s;
            if (lower <= 1e-7f) {
                writeFree(ilog, "*** error sim ***");
                writeFree(ilog, " minimum bound on mean le zero ");
                writeFree(ilog, " mean ", w.fmean);
                writeFree(ilog, " standard deviation ", w.fsdev);
                writeFree(ilog, " standard deviation of the mean ", s);
            }
            Vec1<float> zcal(w.zcal()), qln(w.qlnorm());
            for (int i = 1; i <= c.nfrw; ++i) {
                zcal(i) = SNDISI(ilog, w.pcalc(i), ierr);
                qln(i) = w.fsdev * zcal(i) + w.fmean;
                // qfrerr is work space on this path: it holds flows, not standard errors, and is
                // handed to INTQFP as such below.
                w.qfrerr(i) = std::pow(10.0f, w.qfrl(i));
            }
            const float z = SNDISI(ilog, w.climit(1), ierr);
            int unusedDim = kfr, tabDim = kEadChiPoints;
            // The probabilities in pgpear() pair with the flows in qfrerr; INTQFP turns the pair
            // into flows at the pcalc probabilities, so the two calls must stay in this order.
            GPEAR(c.nfrw, w.nchi, unusedDim, tabDim, z, w.climit(1), w.fmean, s, scale, lower, upper,
                  w.chival.data(), w.chiprb.data(), w.qlnorm(), w.pgpear());
            INTQFP(ilog, ierr, c.nfrw, c.nfrw, kfr, kfr, w.pgpear(), w.qfrerr.data(), w.pcalc.data(), qfrmxOut);
        } else {
            const float z = SNDISI(ilog, w.climit(1), ierr);
            if (c.igrerr == 3) {
                TRIANG(c.nfrw, kfr, w.climit(1), w.qfrl.data(), w.qfrlo.data(), w.qfrhi.data(), w.qfrbth.data(),
                       w.qfrrat.data(), w.qfrlmx.data());
                for (int i = 1; i <= c.nfrw; ++i) qmx(i) = std::pow(10.0f, w.qfrlmx(i));
            } else {
                for (int i = 1; i <= c.nfrw; ++i) {
                    // The error applies to the logarithm: a best estimate of 3.0 with error 0.2
                    // and z = 2 gives 3.4, a flow of about 2512.
                    const float v = z * w.qfrerr(i) + w.qfrl(i);
                    w.qfrlmx(i) = v;
                    // The largest float is about 3.4e38, so a logarithm above 38 is refused before
                    // pow can overflow. Points before i are already in qmx when this returns.
                    if (v > 38.0f) {
                        ierr = 199;
                        for (int ch : {ilog, iwarn}) {
                            writeEmpty(ch);
                            writeEmpty(ch);
                            writeLine(ch, "Error in GENCRV, computed standard deviation of error");
                            writeLine(ch, "about the discharge-probability function");
                            writeLine(ch, "causes quantile to exceed the limits of the computer.");
                            writeLine(ch, "Ordinate" + fmtInt(i, 4) + " of" + fmtInt(c.nfrw, 4));
                            writeLine(ch, "Quantile Best Estimate: " + fmtGeneral(w.qfrl(i), 17, 8));
                            writeLine(ch, "Standard Deviation of Error: " + fmtGeneral(w.qfrerr(i), 17, 8));
                            writeLine(ch, "Confidence Limit, xk = :" + fmtGeneral(z, 17, 8) + blanks(5) +
                                              "climit(1): " + fmtGeneral(w.climit(1), 17, 8));
                            writeLine(ch, "Sampled quantile: " + fmtGeneral(v, 17, 8));
                        }
                        return;
                    }
                    qmx(i) = std::pow(10.0f, v);
                    if (ierr > 0) {
                        writeBoth(ilog, iwarn, {"*** gencrv error calling sndisi ***"});
                        return;
                    }
                }
            }
        }
        // Transform and rating apply only to a discharge curve, so they sit inside this branch. A
        // relationship that is switched off leaves its limit curve as it was.
        if (iopt(2) == 1)
            ERRCRV(ilog, c.itrtyp, c.ntran, c.ktran, w.climit(2), c.tran.data(), c.dtrup.data(), c.dtrlw.data(),
                   c.tranb.data(), c.tranr.data(), c.tranlm.data());
        if (iopt(3) == 1)
            ERRCRV(ilog, c.isttyp, c.nrat, c.krat, w.climit(3), c.srat.data(), c.dsrup.data(), c.dsrlw.data(),
                   c.serrb.data(), c.serrr.data(), c.serrlm.data());
    }
    if (iopt(4) == 1)
        ERRCRV(ilog, c.iwrtyp, c.nrunup, c.krunup, w.climit(5), c.wrun.data(), c.dwrup.data(), c.dwrlw.data(),
               c.wrunb.data(), c.wrunr.data(), c.swlm.data());
    const int t = c.ncatp1;
    int kd = kEadDamageOrdinates;
    ERRCRV(ilog, c.idmtyp, w.ndampt, kd, w.climit(6), w.damage.col(t), w.edamup.col(t), w.edamlw.col(t),
           w.damb.col(t), w.damr.col(t), w.damlm.col(t));
}

// Works in a fixed order: maximum run, minimum run, then the comparisons. A positive error code
// ends it early, so the warnings after the minimum run appear only if both runs succeeded. The
// call record does not stay as it was: the rating curve may gain a point, and climit ends at pmax.
void RCHECK(EadCall& c) {
    EadState& w = c.ws;
    int& ierr = c.ierr;
    int ilog = c.ilog, iwarn = c.iwarn;
    Vec1<int> iopt = c.iopt;
    const bool discharge = iopt(1) == 0;

    c.ichkwn = 0;
    if (c.idebug > 1) writeFree(ilog, "*** debug rcheck ***");

    // A discharge curve reaches stages only through a rating curve.
    if (discharge && (iopt(3) != 1 || c.nrat < 1)) {
        writeBoth(ilog, iwarn,
                  {"*** error rcheck ***", "    discharge-frequency curve without a rating curve ",
                   "    rating curve points " + freeNumber(c.nrat)});
        ierr = 1;
        return;
    }

    // The record holds pointers to the arrays GENCRV fills, so it can be set up once before either
    // run; only sp, the stage array, changes between the two.
    DamqntCurves k;
    k.idebug = c.idebug;
    k.isim = -3;
    k.isimtr = 0;
    k.qpu = w.qfrmx.data();
    k.qp = w.qfr.data();
    k.pdam = w.pcalc.data();
    k.pdamlv = w.lxhyp.data();
    k.swave = w.evwk1();
    k.sinter = w.evwk2();
    k.seff = w.seff.data();
    k.tran = c.tranlm.data();
    k.srat = c.serrlm.data();
    k.wrun = c.swlm.data();
    k.damage = w.damlm.data();
    k.dp = w.dp.data();
    int ibeg = 1, ifail = 0;
    float rlev = 0, ead = 0, aepgeo = 0;

    // Maximum realisation.
    for (int i = 1; i <= 6; ++i) w.climit(i) = w.pmin;
    GENCRV(c, ierr, w.qfrmx.data(), w.sfrmx.data());
    if (ierr > 0) {
        writeBoth(ilog, iwarn, {"*** error rcheck calling gencrv ***", "    maximum values "});
        return;
    }
    // The rating curve must reach the highest flow, so a final point is added at that flow with
    // nearly the same stage: a curve ending at flow 5000 and stage 20 with a maximum flow of 6000
    // gains (6000, 20.001). The test uses the flow before any transform.
    if (discharge && c.qrat(c.nrat) < w.qfrmx(c.nfrw)) {
        const float oldQ = c.qrat(c.nrat), oldS = c.srat(c.nrat);
        ++c.nrat;
        if (c.nrat > c.krat) {
            --c.nrat;
            writeBoth(ilog, iwarn, {"*** error rcheck ***", "    ran out of ordinates extending ", "    rating curve "});
            ierr = 1;
            return;
        }
        const int n = c.nrat;
        c.qrat(n) = w.qfrmx(c.nfrw);
        c.srat(n) = c.srat(n - 1) + 0.001f;
        c.dsrup[n - 1] = c.dsrup[n - 2];
        c.dsrlw[n - 1] = c.dsrlw[n - 2];
        // GENCRV has already run with the shorter curve, so the limit curve needs its new point
        // added here too.
        c.serrlm(n) = c.serrlm(n - 1) + 0.001f;
        // For these error types serrb and serrr are derived from dsrup and dsrlw, so they have to
        // follow the new point.
        if (c.isttyp == 3 || c.isttyp == 7)
            ANGLE(c.nrat, c.krat, c.dsrup.data(), c.dsrlw.data(), c.serrb.data(), c.serrr.data());
        if (c.idebug > 1) {
            writeFree(ilog, "*** rcheck debug extending rating curve ***");
            writeFree(ilog, "qrat(nrat-1),qrat(nrat)", c.qrat(n - 1), c.qrat(n));
            writeFree(ilog, "srat(nrat-1),srat(nrat)", c.srat(n - 1), c.srat(n));
        }
        c.ichkwn = 1;
        writeFree(iwarn, "*** warning rating curve extended ***");
        writeFree(iwarn, "    the rating curve did not extend to largest");
        writeFree(iwarn, "    upper confidence limit flow value ");
        writeFree(iwarn, "    rating curve flow extended from ", oldQ, " to ", c.qrat(n));
        writeFree(iwarn, "    rating curve stage extended from ", oldS, " to ", c.srat(n));
    }
    if (discharge && iopt(2) == 1) {
        for (int i = 1; i <= c.ntran; ++i)
            if (c.tranlm(i) > c.untran(i)) {
                c.ichkwn = 1;
                writeFree(iwarn, "*** warning flow transform ***");
                writeFree(iwarn, "transform flow ", c.tranlm(i), " greater than ", "untransform flow ", c.untran(i));
            }
    }
    // Kept in variables because the minimum run reuses qfrmx and tranlm. maxTran is the last point
    // of the transform curve, not the transform of maxFlow.
    float maxFlow = 0, maxTran = 0, maxStage = 0;
    if (discharge) maxFlow = w.qfrmx(c.nfrw);
    if (discharge && iopt(2) == 1) maxTran = c.tranlm(c.ntran);
    if (!discharge) maxStage = w.sfrmx(c.nsfr);
    if (c.idebug > 1) {
        writeFree(ilog, "maximum confidence limit values");
        writeFree(ilog, "maximum discharge ", maxFlow);
        writeFree(ilog, "maximum transformed discharge ", maxTran);
        writeFree(ilog, "*** debug calling damqnt max values ***");
    }
    k.sp = w.sfrmx.data();
    callDamqnt(c, k, ibeg, ifail, rlev, ead, aepgeo);
    // The code is saved and acted on only after the maximum values are in the log, so a failed run
    // still leaves its figures there.
    const int damqntMaxErr = ierr;
    w.stgmx = w.sfrmx(c.nsfr);
    // With a rating curve the range checks use the top of its upper-limit curve, which can lie
    // above stgmx, the highest stage of the frequency curve.
    if (iopt(3) == 1 && discharge) maxStage = c.serrlm(c.nrat);
    float maxWind = maxStage;
    float runupAtMax = 0;
    if (iopt(4) == 1) {
        if (c.sworun(c.nrunup) < w.stgmx) {
            c.ichkwn = 1;
            writeFree(ilog, "*** warning rcheck wave runup ***");
            writeFree(ilog, "maximum stillwater stage ", w.stgmx);
            writeFree(ilog, "exceeds maximum stage in stillwater vs wave ", "height table ", c.sworun(c.nrunup));
        }
        runupAtMax = lookup1(c.sworun.data(), c.swlm.data(), c.nrunup, w.stgmx);
        // With iwave 1 and the still water at or above the levee top, only two thirds of the runup
        // counts: stage 10 with runup 3 gives 13 below the top and about 12 from the top on.
        maxWind = w.stgmx + ((c.iwave == 1 && w.stgmx >= c.tlevee) ? 0.667f * runupAtMax : runupAtMax);
    }
    if (c.idebug > 1) {
        writeFree(ilog, "maximum stage ", maxStage);
        writeFree(ilog, "maximum wind stage", maxWind);
    }
    if (damqntMaxErr > 0) {
        writeBoth(ilog, iwarn, {"*** error rcheck calling damqnt max values ***"});
        return;
    }
    {
        int kdim = kEadPoints, kevp = c.kevp;
        INTQNT(ilog, iwarn, ierr, c.nsfr, c.nevent, kdim, kevp, w.pcalc.data(), w.sfrmx.data(), c.pevent.data(),
               w.sevmx.data());
        if (ierr > 0) {
            ierr = 1;
            writeBoth(ilog, iwarn, {"*** error rcheck ***", "    computing max event stages with intqnt"});
            return;
        }
    }
    // damlm is overwritten by the next GENCRV call, and the damage check at the end needs the
    // maximum curve.
    for (int i = 1; i <= w.ndampt; ++i) w.dammx(i) = w.damlm(i, c.ncatp1);
    w.dmgmx = w.ndampt >= 1 ? w.dammx(w.ndampt) : 0.0f;
    if (c.idebug > 5) {
        writeEmpty(ilog);
        writeLine(ilog, "Subroutine RCHECK, dammx");
        for (int i = 1; i <= w.ndampt; ++i) writeLine(ilog, " " + fmtInt(i, 5) + fmtFixed(w.dammx(i), 10, 1));
    }

    // Minimum realisation.
    for (int i = 1; i <= 6; ++i) w.climit(i) = w.pmax;
    Vec1<float> sfrmn(w.sfrmn());
    // qfrmx is reused for the low flows, since k.qpu points to it; the stages go to their own
    // array so that sfrmx survives for the checks below. A point added to the rating curve takes
    // part in this run through nrat.
    GENCRV(c, ierr, w.qfrmx.data(), w.sfrmn());
    if (ierr > 0) {
        writeBoth(ilog, iwarn, {"*** error rcheck calling gencrv ***", "    minimum values "});
        return;
    }
    float minFlow = 0, minTran = 0, minStage = 0;
    if (discharge) minFlow = w.qfrmx(1);
    if (discharge && iopt(2) == 1) minTran = c.tranlm(1);
    if (!discharge) minStage = sfrmn(1);
    if (c.idebug > 1) {
        writeFree(ilog, "minimum confidence limit values");
        writeFree(ilog, "minimum discharge ", minFlow);
        writeFree(ilog, "minimum transformed discharge ", minTran);
        writeFree(ilog, "*** debug calling damqnt min values ***");
    }
    k.sp = w.sfrmn();
    callDamqnt(c, k, ibeg, ifail, rlev, ead, aepgeo);
    const int damqntMinErr = ierr;
    if (iopt(3) == 1) minStage = sfrmn(1);
    float minWind = minStage;
    if (iopt(4) == 1) {
        if (sfrmn(1) < c.sworun(1)) {
            c.ichkwn = 1;
            writeFree(ilog, "*** warning rcheck wave runup ***");
            writeFree(ilog, "minimum stillwater stage ", sfrmn(1));
            writeFree(ilog, "less than minimum stage in stillwater ", "vs wave height table ", c.sworun(1));
        }
        const float r = lookup1(c.sworun.data(), c.swlm.data(), c.nrunup, sfrmn(1));
        minWind = sfrmn(1) + ((c.iwave == 1 && sfrmn(1) >= c.tlevee) ? 0.667f * r : r);
        if (c.idebug > 1) {
            writeFree(ilog, "minimum stage ", minStage);
            writeFree(ilog, "minimum wind stage", minWind);
        }
    }
    if (damqntMinErr > 0) {
        writeBoth(ilog, iwarn, {"*** error rcheck calling damqnt ***"});
        return;
    }
    {
        int kdim = kEadPoints, kevp = c.kevp;
        INTQNT(ilog, iwarn, ierr, c.nsfr, c.nevent, kdim, kevp, w.pcalc.data(), w.sfrmn(), c.pevent.data(),
               w.sevmn.data());
        if (ierr > 0) {
            ierr = 1;
            writeBoth(ilog, iwarn, {"*** error rcheck ***", "    computing min event stages with intqnt"});
            return;
        }
        // With a levee, the lowest event stages are held at its top: 12 against a top of 10
        // becomes 10. The highest stages in sevmx stay uncapped.
        if (iopt(5) == 1)
            for (int j = 1; j <= c.nevent; ++j)
                if (w.sevmn(j) > c.tlevee) w.sevmn(j) = c.tlevee;
    }
    // Positive codes have returned by now; this clears a negative one so that it does not reach
    // the caller.
    ierr = 0;

    // From here on every finding is a warning.
    if (discharge && iopt(2) == 1) {
        if (minFlow < c.untran(1)) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** warning transform relationship ***");
            writeFree(iwarn, "frequency curve minimum flow ", minFlow);
            writeFree(iwarn, "confidence (exceedance) ", w.pmax);
            writeFree(iwarn, "minimum value in transform relationship ", c.untran(1));
        }
        if (c.untran(c.ntran) < maxFlow) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** warning transform relationship ***");
            writeFree(iwarn, "frequency curve maximium flow ", maxFlow);
            writeFree(iwarn, "confidence (exceedance) ", w.pmin);
            writeFree(iwarn, "maximum value in transform relationship ", c.untran(c.ntran));
        }
    }
    if (discharge && iopt(3) == 1) {
        if (iopt(2) != 1) {
            // Only the low end is tested without a transform, because the extension above already
            // made the curve reach the maximum flow.
            if (minFlow < c.qrat(1)) {
                c.ichkwn = 1;
                writeFree(iwarn, "*** warning rating curve ***");
                writeFree(iwarn, "frequency curve minimum flow ", minFlow);
                writeFree(iwarn, "confidence (exceedance) ", w.pmax);
                writeFree(iwarn, "minimum value in rating curve ", c.qrat(1));
            }
        } else {
            // With a transform the rating curve receives transformed flows, so both ends are
            // tested against minTran and maxTran; the extension above looked at untransformed
            // flows.
            if (minTran < c.qrat(1)) {
                c.ichkwn = 1;
                writeFree(iwarn, "*** warning rating curve ***");
                writeFree(iwarn, "transform curve minimum flow ", minTran);
                writeFree(iwarn, "confidence (exceedance) ", w.pmax);
                writeFree(iwarn, "minimum value in rating curve ", c.qrat(1));
            }
            if (c.qrat(c.nrat) < maxTran) {
                c.ichkwn = 1;
                writeFree(iwarn, "*** warning rating curve ***");
                writeFree(iwarn, "transform curve maximum flow ", maxTran);
                writeFree(iwarn, "confidence (exceedance) ", w.pmin);
                writeFree(iwarn, "maximum value in rating curve ", c.qrat(c.nrat));
            }
        }
    }
    if (iopt(4) == 1 && c.iwave == 1) {
        // Overtopping check for the highest wave: with a levee top of 10, a still stage of 9 and a
        // runup of 3, d is 2 and shape 2/3, the part of the runup above the levee.
        const float d = maxWind - c.tlevee;
        if (d > 0.0f) {
            const float shape = d / runupAtMax;
            if (c.wshape(c.nover) < shape) {
                c.ichkwn = 1;
                writeFree(ilog, "*** warning rcheck shape factor ");
                writeFree(ilog, "shape factor for maximum stage with ", "maximum wave ", shape);
                writeFree(ilog, "exceeds maximum shape factor in shape ", "versus overtopping factor ",
                          c.wshape(c.nover));
            }
            // The overtopping factor looked up for shape scales d to an effective height: a factor
            // of 0.5 with d = 2 gives 1. Without exterior-interior points there is nothing to
            // compare it with.
            const float eff = lookup1(c.wshape.data(), c.wover.data(), c.nover, shape) * d;
            if (c.next >= 1 && eff > c.sext(c.next)) {
                c.ichkwn = 1;
                writeFree(iwarn, "*** warning rcheck interior-exterior ***");
                writeFree(iwarn, "effective wave height for max stage ", eff);
                writeFree(iwarn, "exceeds max value in exterior vs ", "interior ", c.sext(c.next));
            }
        }
    }
    if (iopt(4) == 0 && iopt(6) == 1 && c.next >= 1) {
        if (minStage < c.sext(1)) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** warning exterior-interior relationship ***");
            writeFree(iwarn, "minimum simulated stage ", minStage);
            writeFree(iwarn, "less than minimum stage in exterior-interior ", "relationship ", c.sext(1));
        }
        if (c.sext(c.next) < maxStage) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** warning exterior-interior relationship ***");
            writeFree(iwarn, "maximum simulated stage ", maxStage);
            writeFree(iwarn, "greater than maximum stage in ", "exterior-interior relationship ", c.sext(c.next));
        }
    }

    // The lowest stage of the maximum curve, where the frequency curve starts. Without a levee, a
    // damage there above eqtol means that damage already occurs at the curve's first point; with a
    // levee the damage is only printed and the stage is what counts.
    const float s1 = w.sfrmx(1);
    const float dam1 = lookup1(w.sdampt.data(), w.dammx.data(), w.ndampt, s1);
    if (iopt(5) == 0) {
        if (c.idebug > 5) {
            for (int ch : {ilog, iwarn}) {
                for (int q = 0; q < 4; ++q) writeEmpty(ch);
                for (int q = 0; q < 3; ++q) writeLine(ch, repeat('$', 100));
                writeLine(ch, "i, sdampt, dammx");
                for (int i = 1; i <= w.ndampt; ++i)
                    writeLine(ch, fmtInt(i, 5) + fmtGeneral(w.sdampt(i), 20, 12) + fmtGeneral(w.dammx(i), 20, 12));
                writeLine(ch, " sfrmx(1): " + fmtGeneral(s1, 20, 12));
            }
        }
        if (dam1 > w.eqtol) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** warning rcheck ***");
            writeFree(iwarn, "    damage not zero for minimum stage ");
            writeFree(iwarn, "    maximum confidence limit frequency curve");
            writeFree(iwarn, "    stage ", s1);
            writeFree(iwarn, "    damage ", dam1);
        }
    } else if (c.levee == 0) {
        // levee 0 measures against the top of the levee alone; otherwise the limit is enfail, the
        // elevation where failure can begin.
        if (s1 > c.tlevee) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** warning rcheck ***");
            writeFree(iwarn, "   minimum stage for ");
            writeFree(iwarn, "   maximum confidence limit frequency curve");
            writeFree(iwarn, "   greater than top of levee ");
            writeFree(iwarn, "   stage ", s1);
            writeFree(iwarn, "   top of levee ", c.tlevee);
            writeFree(iwarn, "   damage ", dam1);
        }
        if (maxStage < c.tlevee) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** warning levee data ***");
            writeFree(iwarn, "    maximum simulated stage ", maxStage);
            writeFree(iwarn, "    less than top of levee ", c.tlevee);
            writeFree(iwarn, "    zero damage occurs ");
        }
    } else {
        // Despite the wording of the message this is a warning like the others: ichkwn is set and
        // ierr stays 0.
        if (s1 > w.enfail) {
            c.ichkwn = 1;
            writeFree(iwarn, "*** error rcheck ***");
            writeFree(iwarn, "   minimum stage for ");
            writeFree(iwarn, "   maximum confidence limit frequency curve");
            writeFree(iwarn, "   greater than minimum failure elevation");
            writeFree(iwarn, "   stage ", s1);
            writeFree(iwarn, "   top of levee ", w.enfail);
            writeFree(iwarn, "   damage ", dam1);
        }
    }
}

}  // namespace eadlib
