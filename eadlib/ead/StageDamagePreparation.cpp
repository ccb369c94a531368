// Stage-damage functions on one common stage grid, and the parameters of
// the triangular and logarithmic error distributions.

#include <cmath>
#include <string>

#include "CurveChecks.h"
#include "ErrorLimits.h"
#include "Interpolation.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"

namespace eadlib {

// Puts the stage-damage curves of all categories on one stage grid and builds their total in
// column ncatp1. The input arrays hold the categories packed end to end, nd(j) points each, while
// the results are matrices with kdampt rows and one column per category. A grid that would outgrow
// kdampt, or a failed sort, sets ierr and returns before any damage is interpolated.
void NEWDAM(int& ilog, int& iwarn, int& ierr, int& idebug, int& idmtyp, int& ncat, int& ndampt, int& levee,
            int& ncatp1, int& kcat, int& kdam, int& kdampt, int& kcol, int& kopt, int* ndam, int* iopt,
            float& tlevee, float& enfail, float& efail, float& eqtol, float* sdstg, float* sddam, float* work,
            float* sdup, float* sdlw, float* sdampt, float* damage, float* edamup, float* edamlw, int& iextrp) {
    ierr = 0;
    Vec1<int> nd(ndam);
    // These are one-based views of the caller's arrays: ORDER1 is handed work itself, and the code
    // after it reads the result through wk.
    Vec1<float> grid(sdampt), wk(work);
    Mat1<float> dam(damage, kdampt), eup(edamup, kdampt), elw(edamlw, kdampt);

    // Common grid.
    if (ncat < 2) {
        ndampt = nd(1);
        if (ndampt > kdampt) {
            writeFreeBoth(ilog, iwarn, "*** error newdam ***");
            writeFreeBoth(ilog, iwarn, " number of interpolated damage points ", ndampt);
            writeFreeBoth(ilog, iwarn, " exceeds working array dimension ", kdampt);
            ierr = 1;
            return;
        }
        // A single category keeps its own stages as the grid, in the given order and without
        // merging close ones.
        for (int i = 1; i <= ndampt; ++i) grid(i) = sdstg[i - 1];
    } else {
        int count = 0;
        int total = 0;
        for (int j = 1; j <= ncat; ++j) total += nd(j);
        for (int p = 1; p <= total; ++p) {
            const float s = sdstg[p - 1];
            bool close = false;
            // A stage is kept only if it lies at least eqtol from every stage kept so far, so the
            // first one met wins. With eqtol 0.01, the stages 10.0, 10.005 and 10.02 leave 10.0
            // and 10.02.
            for (int q = 1; q <= count && !close; ++q) close = std::fabs(wk(q) - s) < eqtol;
            if (close) continue;
            ++count;
            // The limit is tested before the store, so at most kdampt stages are ever written to
            // wk.
            if (count > kdampt) {
                writeFreeBoth(ilog, iwarn, "*** error newdam ***");
                writeFreeBoth(ilog, iwarn, " number of interpolated damage points ", count);
                writeFreeBoth(ilog, iwarn, " exceeds working array dimension ", kdampt);
                ierr = 1;
                return;
            }
            wk(count) = s;
        }
        // Stages were collected category by category, so they can be out of order; the neighbour
        // comparison below needs them ascending.
        int idir = 0, icarry = 0;
        int dummy[1] = {0};
        ORDER1(ilog, iwarn, idir, icarry, count, work, dummy, ierr);
        if (ierr > 0) {
            writeFreeBoth(ilog, iwarn, "*** error newdam calling order ***");
            return;
        }
        ndampt = 0;
        if (count >= 1) {
            grid(1) = wk(1);
            ndampt = 1;
            // This test is stricter than the search above, which lets a gap of exactly eqtol
            // through. With eqtol 0.5, stages 1.0 and 1.5 both reach wk, but 1.5 is dropped here.
            for (int q = 2; q <= count; ++q)
                if (wk(q) - wk(q - 1) > eqtol) grid(++ndampt) = wk(q);
        }
    }

    if (idebug >= 5) {
        writeFree(ilog, "*** debug from newdam ***");
        writeFree(ilog, "    stage vs damage  ");
        int b = 1;
        for (int j = 1; j <= ncat; ++j) {
            writeFree(ilog, "category ", j);
            writeLine(ilog, " stage " + freeVector(sdstg + b - 1, nd(j)).substr(1));
            writeLine(ilog, " damage " + freeVector(sddam + b - 1, nd(j)).substr(1));
            b += nd(j);
        }
    }

    // The total column is a running sum, so it must start at zero. SETANG looks for it at column
    // ncat + 1, so ncatp1 has to equal that. The lower bound is cleared for every idmtyp because
    // its square root is taken unconditionally at the end.
    const int tot = ncatp1;
    for (int i = 1; i <= ndampt; ++i) {
        dam(i, tot) = 0.0f;
        eup(i, tot) = 0.0f;
        elw(i, tot) = 0.0f;
    }

    // One-based start of the current category within the packed input arrays.
    int b = 1;
    for (int j = 1; j <= ncat; ++j) {
        const int e = b + nd(j) - 1;
        const int n = nd(j);
        if (idebug >= 5) {
            writeFree(ilog, "interpolating from input data ");
            writeFree(ilog, "category ", j, " begin pt ", b, " end pt ", e);
        }
        const float* xs = sdstg + b - 1;
        for (int i = 1; i <= ndampt; ++i) {
            // The position is set back to 1 before each lookup, so that none starts from where the
            // previous one ended.
            int ipos = 1;
            float y = 0.0f;
            if (n >= 1) {
                INTPLD(ipos, n, n, grid(i), y, xs, sddam + b - 1, iextrp);
                dam(i, j) = y;
                ipos = 1;
                INTPLD(ipos, n, n, grid(i), y, xs, sdup + b - 1, iextrp);
                eup(i, j) = y;
                if (idmtyp == 3) {
                    ipos = 1;
                    INTPLD(ipos, n, n, grid(i), y, xs, sdlw + b - 1, iextrp);
                    elw(i, j) = y;
                }
            } else {
                // A category without points adds nothing to the totals, and INTPLD is not called
                // with an empty curve.
                dam(i, j) = 0.0f;
                eup(i, j) = 0.0f;
                if (idmtyp == 3) elw(i, j) = 0.0f;
            }
            dam(i, tot) += dam(i, j);
            // Damages add directly, but error bounds add as squares, the rule for independent
            // errors. Bounds of 3 and 4 collect 9 + 16 = 25 here and become 5 after the root
            // below, not 7.
            eup(i, tot) += eup(i, j) * eup(i, j);
            if (idmtyp == 3) elw(i, tot) += elw(i, j) * elw(i, j);
        }
        if (idebug >= 2) {
            writeFree(ilog, "interpolated damages category ", j);
            writeLine(ilog, " stage " + freeVector(sdampt, ndampt).substr(1));
            writeLine(ilog, " damage " + freeVector(dam.column(j).data(), ndampt).substr(1));
            writeLine(ilog, " damage upper bound " + freeVector(eup.column(j).data(), ndampt).substr(1));
            if (idmtyp == 3) writeLine(ilog, " damage lower bound " + freeVector(elw.column(j).data(), ndampt).substr(1));
        }
        // For an empty category e is b - 1, so b stays where it is.
        b = e + 1;
    }
    for (int i = 1; i <= ndampt; ++i) {
        // The root can be taken only once all categories have been added; the damage total itself
        // needs none.
        eup(i, tot) = std::sqrt(eup(i, tot));
        elw(i, tot) = std::sqrt(elw(i, tot));
    }
    if (idebug >= 2) {
        writeFree(ilog, "total damages ");
        writeLine(ilog, " stage " + freeVector(sdampt, ndampt).substr(1));
        writeLine(ilog, " damage " + freeVector(dam.column(tot).data(), ndampt).substr(1));
        writeLine(ilog, " damage upper bound " + freeVector(eup.column(tot).data(), ndampt).substr(1));
        if (idmtyp == 3) writeLine(ilog, " damage lower bound " + freeVector(elw.column(tot).data(), ndampt).substr(1));
    }
}

namespace {

void angleTrace(int ilog, const char* title, const char* columns, int n, const float* up, const float* lw,
                const float* both, const float* ratio) {
    writeFree(ilog, "*** debug setang ***");
    writeFree(ilog, title);
    writeFree(ilog, columns);
    for (int i = 0; i < n; ++i) writeFree(ilog, i + 1, up[i], lw[i], both[i], ratio[i]);
}

}  // namespace

// Derives the triangular distribution parameters by passing each relationship's upper and lower
// arrays to ANGLE. Type 3 selects this, and for all but damage the matching iopt entry must also
// be 1. Run it after NEWDAM, since the damage part works on ndampt grid points and on the total
// column.
void SETANG(int& ilog, int& idebug, int& itrtyp, int& isttyp, int& iwrtyp, int& idmtyp, int& ntran, int& nrat,
            int& nrunup, int& ncat, int& ndampt, int& ktran, int& krat, int& krunup, int& kcol, int& kdampt,
            int& kopt, int* iopt, float* tranup, float* tranlw, float* tranb, float* tranr, float* serrup,
            float* serrlw, float* serrb, float* serrr, float* wrunup, float* wrunlw, float* wrunb, float* wrunr,
            float* edamup, float* edamlw, float* damb, float* damr) {
    Vec1<int> opt(iopt);
    if (itrtyp == 3 && opt(2) == 1) {
        ANGLE(ntran, ktran, tranup, tranlw, tranb, tranr);
        if (idebug > 1)
            angleTrace(ilog, "    transform relationship ", "    tranup,tranlw,tranb,tranr ", ntran, tranup, tranlw,
                       tranb, tranr);
    }
    // Type 7 needs no option flag, unlike type 3.
    if (isttyp == 7 || (isttyp == 3 && opt(3) == 1)) {
        ANGLE(nrat, krat, serrup, serrlw, serrb, serrr);
        if (idebug > 1)
            angleTrace(ilog, "    rating curve ", "    serrup,serrlw,serrb,serrr", nrat, serrup, serrlw, serrb, serrr);
    }
    if (iwrtyp == 3 && opt(4) == 1) {
        ANGLE(nrunup, krunup, wrunup, wrunlw, wrunb, wrunr);
        if (idebug > 1)
            angleTrace(ilog, "    wave runup ", "    wrunup,wrunlw,wrunb,wrunr ", nrunup, wrunup, wrunlw, wrunb, wrunr);
    }
    if (idmtyp == 3) {
        if (idebug > 1) {
            writeFree(ilog, "*** debug setang ***");
            writeFree(ilog, "    damage ");
            writeFree(ilog, "    edamup,edamlw,damb,dam ");
        }
        // The categories and the total column: the sampled curves of the
        // relationship checks and the integration read the total column.
        for (int j = 1; j <= ncat + 1; ++j) {
            // Columns lie kdampt apart even when fewer points are used: with kdampt 50, column 3
            // starts at offset 100.
            const long off = static_cast<long>(j - 1) * kdampt;
            ANGLE(ndampt, kdampt, edamup + off, edamlw + off, damb + off, damr + off);
            // The total column is computed like the others but left out of the trace.
            if (idebug > 1 && j <= ncat) {
                writeFree(ilog, "    damage category ", j);
                for (int i = 0; i < ndampt; ++i)
                    writeFree(ilog, edamup[off + i], edamlw[off + i], damb[off + i], damr[off + i]);
            }
        }
    }
}

// Stores base-10 logarithms of the relationships that use the logarithmic error type, 2 for each
// of them or also 6 for the rating curve. A value without a logarithm ends only its own
// relationship, so one call can report several bad ones. Results are complete only when ierr comes
// back 0, as a block that stops early leaves the rest of its output unwritten.
void SETLOG(int& ilog, int& iwarn, int& ierr, int& itrtyp, int& isttyp, int& iwrtyp, int& idmtyp, int& ntran,
            int& nrat, int& nrunup, int& ncat, int& ndampt, int& ktran, int& krat, int& krunup, int& kcol,
            int& kdampt, int& kopt, int* iopt, float* tran, float* tranb, float* srat, float* serrb, float* wrun,
            float* wrunb, float* damage, float* damb) {
    ierr = 0;
    Vec1<int> opt(iopt);
    bool failed = false;
    auto logBlock = [&](int n, const float* v, float* out, const char* what) {
        for (int i = 0; i < n; ++i) {
            // The negated comparison rejects NaN as well as zero and negative values.
            if (!(v[i] > 0.0f)) {
                writeFreeBoth(ilog, iwarn, "*** error setlog ***");
                writeFreeBoth(ilog, iwarn, what);
                writeFreeBoth(ilog, iwarn, "    zero value for log error ");
                failed = true;
                // Leaves only the lambda; the relationships after this one are still checked.
                return;
            }
            out[i] = std::log10(v[i]);
        }
    };
    if (itrtyp == 2 && opt(2) == 1) logBlock(ntran, tran, tranb, "    untransform/transform relationship ");
    if (isttyp == 6 || (isttyp == 2 && opt(3) == 1)) logBlock(nrat, srat, serrb, "    rating curve ");
    if (iwrtyp == 2 && opt(4) == 1) logBlock(nrunup, wrun, wrunb, "    wind runup relationship ");
    if (idmtyp == 2) {
        // One block over the categories in order: it stops at its first value.
        bool stop = false;
        for (int j = 1; j <= ncat && !stop; ++j) {
            const long off = static_cast<long>(j - 1) * kdampt;
            for (int i = 0; i < ndampt; ++i) {
                if (!(damage[off + i] > 0.0f)) {
                    writeFreeBoth(ilog, iwarn, "*** error setlog ***");
                    writeFreeBoth(ilog, iwarn, "    stage-damage relationship ");
                    writeFreeBoth(ilog, iwarn, "    zero value for log error ");
                    failed = true;
                    // The break leaves just the point loop, so stop is needed to end the category
                    // loop too and keep to one message.
                    stop = true;
                    break;
                }
                // A damage of 100 is stored as 2, at the same offset as its source.
                damb[off + i] = std::log10(damage[off + i]);
            }
        }
    }
    ierr = failed ? 1 : 0;
}

}  // namespace eadlib
