/*
 * Computes a standard error for each output point of a frequency curve: order statistics give the
 * middle of the curve, and a tail is extrapolated from each end of it. LIMIT drives the work and
 * each step feeds the next: plotting positions and quantiles, moments, the band of usable order
 * statistics, the output points inside that band, their interpolated errors, the matched sizes at
 * both ends, the two tails, then an optional smoothing. Results go into the caller's arrays, while
 * scalars and trace copies stay in a state kept for each thread. The write helpers only format
 * text for the log and order-statistics channels.
 */
#include "OrderStatisticsLimits.h"

#include <algorithm>
#include <array>
#include <string>

#include "BetaBand.h"
#include "CurveChecks.h"
#include "Interpolation.h"
#include "NumericsFrame.h"
#include "TailSmoothing.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtInt;
using eadlib::writeFree;
using eadlib::writeLine;

namespace {

// Working state kept from call to call; every value is set before it is read
// within a call. The three vectors serve the order-statistics trace only.
struct LimitState {
    int iflag = 0;
    // 1 when icurve is 1, otherwise 0. BTCOMP, MATCH and UNNORM receive this flag, while the
    // smoothing at the end of LIMIT tests icurve itself.
    int iflow = 0;
    float xm = 0.0f;
    float sd = 0.0f;
    float pmomx = 0.9f;
    float pmomn = 0.1f;
    // Indices from 1 into the systematic arrays: mbegs and mends bound the band used for
    // interpolation. mposs may be below 1, and then it points at no entry.
    int mbegs = 0;
    int mends = 0;
    int mposs = 0;
    // Plotting positions at mbegs and mends. Positions fall as the index rises, so the first end
    // of the band holds the larger probability.
    float pmx = 0.0f;
    float pmn = 0.0f;
    // First and last output point inside the band, counted from 1. iends below ibegs means that no
    // output point lies there.
    int ibegs = 0;
    int iends = 0;
    // Standard errors at output points ibegs and iends, the values MATCH has to meet at the two
    // ends.
    float sul = 0.0f;
    float suu = 0.0f;
    // Sizes obtained from MATCH and handed on to UNNORM: the first pair belongs to the frequent
    // end, the second to the infrequent end.
    float nxlsys = 0.0f;
    float nmlsys = 0.0f;
    float nxusys = 0.0f;
    float nmusys = 0.0f;
    // These arrays count from 0 while the curve views count from 1, so output point i sits at i -
    // 1. Their fixed length is the reason LIMIT bounds ncurve.
    std::array<float, LIMIT_MAX_CURVE_POINTS> scurveOrig{};
    std::array<float, LIMIT_MAX_CURVE_POINTS> scurveComp{};
    std::array<float, LIMIT_MAX_CURVE_POINTS> smoothedLimit{};
};

// The reference points at one object per thread that outlives the call. A LIMIT call nested inside
// another on the same thread would overwrite the outer call's values.
LimitState& limitState()
{
    // Each thread its own: a worker computes beside the others.
    thread_local LimitState state;
    return state;
}

const std::string kIndent(10, ' ');

// Each blank line is an empty text plus the line end that writeLine adds. A count of zero or less
// writes nothing.
void blankLines(int ch, int n)
{
    for (int i = 0; i < n; ++i)
        writeLine(ch, "");
}

// Sends one message to the log and the warning channel. The free-form layout puts a blank before
// the text, and a channel that is not open drops its copy without affecting the other.
void bothFree(int ilog, int iwarn, const std::string& text)
{
    writeFree(ilog, text);
    writeFree(iwarn, text);
}

// The column widths must add up to the 27 stars of the rule: 2 + 3 + 2 + 9 + 2 + 6 + 3 = 27. A
// value too wide for its column turns into asterisks of the same width, so the right border stays
// in line.
void writeFrequencyCurveBox(int ilog, int nsyst, const Vec1<float>& xsyst, const Vec1<float>& psyst)
{
    const std::string stars = kIndent + std::string(27, '*');
    blankLines(ilog, 3);
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "*     frequency curve     *");
    writeLine(ilog, kIndent + "*   systematic events     *");
    writeLine(ilog, stars);
    for (int i = 1; i <= nsyst; ++i)
        writeLine(ilog, kIndent + "* " + fmtInt(i, 3) + "  " + fmtFixed(xsyst(i), 9, 2) + "  " +
                            fmtFixed(psyst(i), 6, 4) + "  *");
    writeLine(ilog, stars);
}

// The value line fills the 40 columns of the rule exactly: 8 for the first caption, 9 for the
// mean, 10 for the second caption, 9 for the deviation and 4 for the border.
void writeMomentsBox(int ilog, float xm, float sd)
{
    const std::string stars = kIndent + std::string(40, '*');
    blankLines(ilog, 3);
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "*   Frequency Curve Integral Moments   *");
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "*  mean=" + fmtFixed(xm, 9, 2) + "  std dev=" + fmtFixed(sd, 9, 2) + "   *");
    writeLine(ilog, stars);
}

// Lists the systematic events with the statistics BTCOMP left in xmu and slbeta, and marks the
// stretch from mbegs to mends. It has to run after BTCOMP, which supplies both the statistics and
// the band.
void writeUncertaintyTable(int ilog, int nsyst, int mbegs, int mends, const Vec1<float>& psyst,
                           const Vec1<float>& xsyst, const Vec1<float>& xmu, const Vec1<float>& slbeta)
{
    const std::string stars = kIndent + std::string(60, '*');
    const std::string empty = kIndent + "*" + std::string(58, ' ') + "*";
    blankLines(ilog, 3);
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "* Statistics of uncertainty distribution systematic events *");
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "*         Frequency             Statistics of Uncertainty  *");
    writeLine(ilog, kIndent + "*           Curve               from Incomplete Beta       *");
    writeLine(ilog, kIndent + "*  probability     quantile         mean          std dev  *");
    // The first and last events are left out: with nsyst 6 the rows are 2 to 5. The begin marker
    // comes before its row and the end marker after its row, so a band of a single event is still
    // enclosed by both.
    for (int i = 2; i <= nsyst - 1; ++i) {
        if (i == mbegs) {
            writeLine(ilog, empty);
            writeLine(ilog, kIndent + "*Begin of data used in interpolation " + std::string(22, ' ') + "*");
            writeLine(ilog, empty);
        }
        writeLine(ilog, kIndent + "*" + fmtFixed(psyst(i), 9, 6) + "     " + fmtFixed(xsyst(i), 12, 5) +
                            "   " + fmtFixed(xmu(i), 12, 5) + "   " + fmtFixed(slbeta(i), 12, 5) + "  *");
        if (i == mends) {
            writeLine(ilog, empty);
            // Two more blanks than in the begin line, because the caption is two letters shorter;
            // both lines come to 60 columns.
            writeLine(ilog, kIndent + "*End of data used in interpolation " + std::string(24, ' ') + "*");
            writeLine(ilog, empty);
        }
    }
    writeLine(ilog, stars);
}

// Shows the final scurve, so it is called after the tails and the smoothing. A row adds up to the
// 40 columns of the rule: 6 + 3 + 10 + 1 + 10 + 2 + 7 + 1.
void writeClosingTable(int ilog, int ncurve, const Vec1<float>& xcurve, const Vec1<float>& scurve,
                       const Vec1<const float>& pcurve)
{
    const std::string stars = kIndent + std::string(40, '*');
    blankLines(ilog, 3);
    writeLine(ilog, " " + std::string(80, '-'));
    writeLine(ilog, " Leaving LIMIT");
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "* Standard error for frequency curve   *");
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "*          quantile    std err   prob  *");
    for (int i = 1; i <= ncurve; ++i)
        writeLine(ilog, kIndent + "*     " + fmtInt(i, 3) + fmtFixed(xcurve(i), 10, 5) + " " +
                            fmtFixed(scurve(i), 10, 5) + "  " + fmtFixed(pcurve(i), 7, 5) + "*");
    writeLine(ilog, stars);
}

// "LIMIT calls MATCH for ..." dump. The size lines carry the lower-end sizes
// at both ends, as the order-statistics file has always shown them.
void writeMatchDump(int iord, bool smallest, int ipoint, int iflow, int nsyst, float nsu, float nrm,
                    float p, float s)
{
    writeLine(iord, "");
    writeLine(iord, smallest ? "LIMIT calls MATCH for smallest event." : "LIMIT calls MATCH for largest event.");
    writeLine(iord, std::string(smallest ? "ibegs (ipoint) " : "iends (ipoint) ") + fmtInt(ipoint, 12));
    writeLine(iord, "iflow          " + fmtInt(iflow, 12));
    writeLine(iord, "nsyst (nsamp)  " + fmtInt(nsyst, 12));
    writeLine(iord, "nxlysys (nsu)  " + fmtFixed(nsu, 12, 3));
    writeLine(iord, "nmlsys (nrm)   " + fmtFixed(nrm, 12, 3));
    writeLine(iord, std::string(smallest ? "pcurve(ibegs)  " : "pcurve(iends)  ") + fmtFixed(p, 12, 7));
    writeLine(iord, std::string(smallest ? "scurve(ibegs)  " : "scurve(iends)  ") + fmtFixed(s, 12, 4) +
                        (smallest ? "sul / su" : "suu / su"));
}

// Written just before UNNORM runs on the frequent tail, as the counterpart of the output block
// that follows the call. Each caption is padded to 15 columns so that the values line up.
void writeUnnormInput(int iord, int ib, int ie, float xmatch, float smatch, float xm, float sd, float xn,
                      float xnrm)
{
    writeLine(iord, "");
    writeLine(iord, "LIMIT will call UNNORM for smallest event. Input is:");
    writeLine(iord, "ib" + std::string(13, ' ') + fmtInt(ib, 10));
    writeLine(iord, "ie" + std::string(13, ' ') + fmtInt(ie, 10));
    writeLine(iord, "xmatch" + std::string(9, ' ') + fmtFixed(xmatch, 12, 3));
    writeLine(iord, "smatch" + std::string(9, ' ') + fmtFixed(smatch, 12, 7));
    writeLine(iord, "xm" + std::string(13, ' ') + fmtFixed(xm, 12, 3));
    writeLine(iord, "sd" + std::string(13, ' ') + fmtFixed(sd, 12, 7));
    writeLine(iord, "xn" + std::string(13, ' ') + fmtFixed(xn, 12, 3));
    writeLine(iord, "xnrm" + std::string(11, ' ') + fmtFixed(xnrm, 12, 3));
}

// Serves both tails; `frequent` only selects the heading. It is called before LIMIT tests ierr, so
// the block also appears when UNNORM reports a failure.
void writeUnnormOutput(int iord, bool frequent, float xn, float xnrm, int ib, int ie, float xmatch,
                       float smatch, float xm, float sd)
{
    const std::string gap(9, ' ');
    writeLine(iord, "");
    writeLine(iord, frequent ? "LIMIT called UNNORM for frequent events. Output is:"
                             : "LIMIT called UNNORM for infrequent events. Output is:");
    writeLine(iord, "xn    " + gap + fmtFixed(xn, 12, 5));
    writeLine(iord, "xnrm  " + gap + fmtFixed(xnrm, 12, 3));
    writeLine(iord, "ib    " + gap + fmtInt(ib, 12));
    writeLine(iord, "ie    " + gap + fmtInt(ie, 12));
    writeLine(iord, "xmatch" + gap + fmtFixed(xmatch, 12, 4));
    writeLine(iord, "smatch" + gap + fmtFixed(smatch, 12, 5));
    writeLine(iord, "xm    " + gap + fmtFixed(xm, 12, 5));
    writeLine(iord, "sd    " + gap + fmtFixed(sd, 12, 5));
}

// Builds a dashed line that fits under the columns of the extrapolation table. Index, dashes and
// gaps take 5 + 2 + 8 + 4 * 12 = 63 columns, the same as a data row of 5 + 10 + 4 * 12, and the
// label follows to the right.
std::string matchMarker(int index, const char* label)
{
    std::string line = fmtInt(index, 5) + "  " + std::string(8, '-');
    for (int g = 0; g < 4; ++g)
        line += "  " + std::string(10, '-');
    return line + "  " + label;
}

void writeExtrapolationTable(int iord, int ncurve, int ibegs, int iends, const Vec1<const float>& pcurve,
                             const Vec1<float>& xcurve, const Vec1<float>& scurve, const LimitState& st)
{
    writeLine(iord, std::string(5, ' ') + "    pcurve   xcurve(i)  scurveOrig  scurveComp   scurve(i)");
    // Starts at 0, which has no data row, so that the lower marker can precede the first point:
    // with ibegs 1 it is printed at i = 0, with ibegs 4 after row 3. The upper marker follows row
    // iends, which may be the last row.
    for (int i = 0; i <= ncurve; ++i) {
        if (i >= 1)
            writeLine(iord, fmtInt(i, 5) + fmtFixed(pcurve(i), 10, 5) + fmtFixed(xcurve(i), 12, 3) +
                                fmtFixed(st.scurveOrig[i - 1], 12, 5) + fmtFixed(st.scurveComp[i - 1], 12, 5) +
                                fmtFixed(scurve(i), 12, 5));
        if (i == ibegs - 1)
            writeLine(iord, matchMarker(ibegs, "Lower Match Point"));
        if (i == iends)
            writeLine(iord, matchMarker(iends, "Upper Match Point"));
    }
    writeLine(iord, "");
    writeLine(iord, "Note: scurveComp is computed in UNNORM before adjustment Using btmp.      scurve is the final result.");
    writeLine(iord, "");
}

// Traces one tail after UNNORM has filled it. When ib is above ie the tail has no points and only
// the headings appear.
void writeTailTrace(int ilog, const char* title, int ib, int ie, float xn, const Vec1<float>& xcurve,
                    const Vec1<const float>& pcurve, const Vec1<float>& scurve)
{
    blankLines(ilog, 3);
    writeFree(ilog, title);
    writeFree(ilog, "ib,ie,xn ", ib, ie, xn);
    writeFree(ilog, "xcurve,pcurve,scurve");
    for (int i = ib; i <= ie; ++i)
        writeFree(ilog, i, xcurve(i), pcurve(i), scurve(i));
}

}  // namespace

// Fills scurve with standard errors and xcurve with quantiles at the probabilities in pcurve. The
// systematic arrays must hold ksyst entries, xwork and pwork nin entries, and the curve arrays
// ncurve entries. The scurve entries are built up in stages, so after a return with ierr set the
// output arrays may be only partly filled.
void LIMIT(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& icurve, const int& nsyst,
           int& neq, const int& nin, int& ninCopy, const int& ncurve, const int& ksyst, const int& iord,
           const int& ordDebug, int* iwork, const float& unused15, float& pevent, const float& pmax, const float& pmin,
           float* xworkIn, float* pworkIn, const float* xinIn, const float* pinIn, float* zwork, float* fbeta,
           float* xmuIn, float* slbetaIn, float* unused27, float* unused28, float* xsystIn, float* psystIn,
           float* unused31, float* unused32, float* xcurveIn, const float* pcurveIn, float* scurveIn, float* ywork)
{
    (void)unused15;
    (void)unused27;
    (void)unused28;
    (void)unused31;
    (void)unused32;
    LimitState& st = limitState();

    ierr = 0;
    if (ordDebug >= 1) {
        blankLines(iord, 2);
        writeLine(iord, "SUBROUTINE LIMIT");
    }
    // ninCopy, neq and pevent are set ahead of the checks, so the caller finds them defined on the
    // failing returns too.
    ninCopy = nin;
    neq = 0;
    pevent = 0.0f;
    st.iflow = icurve == 1 ? 1 : 0;
    // Takes only the values 2 and 0. A count of zero or less in either nsyst or nin gives 0 and
    // ends the call before an array is touched.
    st.iflag = (nsyst >= 1 && nin >= 1) ? 2 : 0;

    if (st.iflag == 0) {
        bothFree(ilog, iwarn, "*** limiterror insufficient data for an execution ");
        ierr = 1;
        return;
    }
    // ksyst is the room in the caller's systematic arrays. Without this test the loop that fills
    // psyst would write past their end.
    if (ksyst < nsyst) {
        for (int ch : {ilog, iwarn}) {
            writeFree(ch, "*** error limit ***");
            writeFree(ch, "    systematic record length gt array dimension");
            writeFree(ch, "    nsyst, ksyst ", nsyst, ksyst);
        }
        ierr = 1;
        return;
    }
    // With 5 years or less no frequent plotting position passes the band
    // test, so no band of order statistics exists.
    if (nsyst <= 5) {
        for (int ch : {ilog, iwarn}) {
            writeFree(ch, "*** error limit ***");
            writeFree(ch, "    systematic record too short for order statistics");
            writeFree(ch, "    nsyst, least record length ", nsyst, 6);
        }
        ierr = 1;
        return;
    }
    // The upper bound protects the fixed arrays in LimitState, which take one value for each
    // output point further down.
    if (ncurve < 1 || ncurve > LIMIT_MAX_CURVE_POINTS) {
        for (int ch : {ilog, iwarn}) {
            writeFree(ch, "*** error limit ***");
            writeFree(ch, "    number of output points outside 1 to the limit");
            writeFree(ch, "    ncurve, limit ", ncurve, LIMIT_MAX_CURVE_POINTS);
        }
        ierr = 1;
        return;
    }

    // The views lie over the caller's memory and count from 1. The numerical routines get the raw
    // pointers to the same storage, so what they write is read back through the views.
    Vec1<float> psyst(psystIn, ksyst);
    Vec1<float> xsyst(xsystIn, ksyst);
    Vec1<float> xmu(xmuIn, ksyst);
    Vec1<float> slbeta(slbetaIn, ksyst);
    Vec1<const float> xin(xinIn, nin);
    Vec1<const float> pin(pinIn, nin);
    Vec1<float> xwork(xworkIn, nin);
    Vec1<float> pwork(pworkIn, nin);
    Vec1<const float> pcurve(pcurveIn, ncurve);
    Vec1<float> xcurve(xcurveIn, ncurve);
    Vec1<float> scurve(scurveIn, ncurve);

    // Positions fall from nsyst / (nsyst + 1) to 1 / (nsyst + 1) and never reach 0 or 1: with
    // nsyst 9 they run from 0.9 down to 0.1. The casts come before the division, since an integer
    // division would give 0 throughout.
    for (int i = 1; i <= nsyst; ++i)
        psyst(i) = static_cast<float>(nsyst - i + 1) / static_cast<float>(nsyst + 1);
    // The later routines work on this copy, so the caller's input curve keeps its values.
    for (int i = 1; i <= nin; ++i) {
        xwork(i) = xin(i);
        pwork(i) = pin(i);
    }

    // Reads the input curve at the plotting positions to get the quantiles xsyst. psyst and the
    // working copy must be complete by now, and BTCOMP and INTSD need the result.
    INTQNT(ilog, iwarn, ierr, nin, nsyst, nin, ksyst, pworkIn, xworkIn, psystIn, xsystIn);
    if (ierr != 0) {
        bothFree(ilog, iwarn, "limit error computing systematic quantiles ");
        return;
    }
    if (ordDebug >= 5) {
        writeLine(iord, "");
        writeLine(iord, "Computed plotting positions and interpolated quantiles for equivalent length of record");
        writeLine(iord, "IFLAG     " + fmtInt(st.iflag, 8));
        writeLine(iord, "NSYST     " + fmtInt(nsyst, 8));
        writeLine(iord, "INSYST    " + fmtInt(1, 8));
        writeLine(iord, std::string(5, ' ') + "       PSYST       XSYST");
        for (int i = 1; i <= nsyst; ++i)
            writeLine(iord, fmtInt(i, 5) + fmtFixed(psyst(i), 12, 5) + fmtFixed(xsyst(i), 12, 3));
    }
    if (idebug > 0)
        writeFrequencyCurveBox(ilog, nsyst, xsyst, psyst);

    // The moments come from the whole input curve of nin points, not from the nsyst quantiles. The
    // mean and deviation are then used by BTCOMP, MATCH and UNNORM.
    MOMENT(ilog, ierr, idebug, nin, nin, pmax, pmin, st.xm, st.sd, pworkIn, xworkIn);
    if (ordDebug >= 5) {
        writeLine(iord, "");
        writeLine(iord, "LIMIT calls MOMENT to compute integral moments using the original user input curve that was extended.");
        writeLine(iord, "XM" + fmtFixed(st.xm, 12, 3));
        writeLine(iord, "SD" + fmtFixed(st.sd, 12, 5));
    }
    if (idebug > 0)
        writeMomentsBox(ilog, st.xm, st.sd);

    // Set again in each call, because the state outlives a call and BTCOMP must not start from
    // values left by an earlier one.
    st.pmomx = 0.9f;
    st.pmomn = 0.1f;
    if (ordDebug >= 5) {
        writeLine(iord, "PMOMX" + fmtFixed(st.pmomx, 12, 5));
        writeLine(iord, "PMOMN" + fmtFixed(st.pmomn, 12, 5));
    }
    // Supplies the band mbegs to mends together with the mean and deviation of each order
    // statistic. It depends on xsyst and on the moments, so it follows both; slbeta, zwork and
    // fbeta go on to INTSD.
    BTCOMP(ilog, ierr, idebug, st.iflow, st.mbegs, st.mends, st.mposs, nsyst, ksyst, iwork, pmin, pmax,
           st.xm, st.sd, st.pmomx, st.pmomn, psystIn, fbeta, xmuIn, slbetaIn, xsystIn, zwork);
    if (ierr != 0) {
        bothFree(ilog, iwarn, "error calling btcomp for systematic events ");
        return;
    }
    if (idebug > 0)
        writeUncertaintyTable(ilog, nsyst, st.mbegs, st.mends, psyst, xsyst, xmu, slbeta);

    // The same interpolation as for the systematic events, now at the caller's output
    // probabilities. INTSD, MATCH and UNNORM all take the resulting xcurve.
    INTQNT(ilog, iwarn, ierr, nin, ncurve, nin, ncurve, pworkIn, xworkIn, pcurveIn, xcurveIn);
    if (ierr != 0) {
        bothFree(ilog, iwarn, "limit error calling intqnt computing xcurve");
        return;
    }

    // Turns the band from event indices into probabilities, the scale it shares with the output
    // points. With nsyst 9, mbegs 2 and mends 8, pmx is 0.8 and pmn is 0.2.
    st.pmx = psyst(st.mbegs);
    st.pmn = psyst(st.mends);
    if (idebug >= 2) {
        blankLines(ilog, 3);
        writeFree(ilog, "limit calling index systematic events");
        writeFree(ilog, "limit mbegs,mends,pmx,pmn", st.mbegs, st.mends, st.pmx, st.pmn);
    }
    // Finds the output points that lie between the two probabilities. ibegs and iends then split
    // the curve into a frequent tail, an interpolated middle and an infrequent tail.
    INDEX(ilog, ierr, ncurve, st.ibegs, st.iends, ncurve, st.pmx, st.pmn, pcurveIn);
    if (idebug >= 2) {
        writeFree(ilog, "limit ibegs,iends ", st.ibegs, st.iends);
        writeFree(ilog, "limit pcurve,xcurve ");
        for (int i = 1; i <= ncurve; ++i)
            writeFree(ilog, i, pcurve(i), xcurve(i));
    }
    if (ierr != 0) {
        bothFree(ilog, iwarn, "limit error calling index systematic 905");
        return;
    }
    // No output point inside the band leaves nothing to interpolate or to
    // match the tails to.
    if (st.iends < st.ibegs) {
        for (int ch : {ilog, iwarn}) {
            writeFree(ch, "*** error limit ***");
            writeFree(ch, "    no output point inside the band of the order statistics");
            writeFree(ch, "    pmx, pmn ", st.pmx, st.pmn);
        }
        ierr = 1;
        return;
    }

    if (idebug >= 2) {
        blankLines(ilog, 3);
        writeFree(ilog, "limit calls intsd systematic events");
    }
    // Interpolates the errors of the order statistics at the quantiles of output points ibegs to
    // iends. The points outside that range get their errors from UNNORM.
    INTSD(ilog, ierr, idebug, st.mbegs, st.mends, st.mposs, st.ibegs, st.iends, ksyst, xsystIn, slbetaIn, zwork,
          fbeta, xcurveIn, scurveIn);
    // Written ahead of the test of ierr, so the trace also covers a call that failed.
    if (ordDebug >= 5) {
        writeLine(iord, "");
        writeLine(iord, "After call to INTSD");
        const std::string gap(10, ' ');
        writeLine(iord, "MBEGS" + gap + fmtInt(st.mbegs, 10));
        writeLine(iord, "MENDS" + gap + fmtInt(st.mends, 10));
        writeLine(iord, "MPOSS" + gap + fmtInt(st.mposs, 10));
        writeLine(iord, "IBEGS" + gap + fmtInt(st.ibegs, 10));
        writeLine(iord, "IENDS" + gap + fmtInt(st.iends, 10));
        writeLine(iord, "XSYST(MBEGS)   " + fmtFixed(xsyst(st.mbegs), 12, 3));
        writeLine(iord, "SLBETA(MBEGS)  " + fmtFixed(slbeta(st.mbegs), 12, 5));
        // An mposs below 1 has no entry in arrays that count from 1, so its two lines are skipped.
        if (st.mposs >= 1) {
            writeLine(iord, "XSYST(MPOSS)   " + fmtFixed(xsyst(st.mposs), 12, 3));
            writeLine(iord, "SLBETA(MPOSS)  " + fmtFixed(slbeta(st.mposs), 12, 5));
        }
        writeLine(iord, "XSYST(MENDS)   " + fmtFixed(xsyst(st.mends), 12, 3));
        writeLine(iord, "SLBETA(MENDS)  " + fmtFixed(slbeta(st.mends), 12, 5));
        writeLine(iord, "");
        writeLine(iord, "Results from INTSD (SCURVE is interpolated)");
        writeLine(iord, std::string(5, ' ') + "      PCURVE      XCURVE      SCURVE");
        for (int i = st.ibegs; i <= st.iends; ++i)
            writeLine(iord, fmtInt(i, 5) + fmtFixed(pcurve(i), 12, 7) + fmtFixed(xcurve(i), 12, 3) +
                                fmtFixed(scurve(i), 12, 5));
    }
    // A failure writes these details to the log even with debugging off, and whatever error number
    // INTSD gave is returned to the caller as 1.
    if (idebug >= 2 || ierr != 0) {
        writeFree(ilog, "limit called intsd systematic events ");
        writeFree(ilog, "limit mbegs,mends,mposs,ibegs,iends ", st.mbegs, st.mends, st.mposs, st.ibegs, st.iends);
        writeFree(ilog, "xcurve,scurve ");
        for (int i = st.ibegs; i <= st.iends; ++i)
            writeFree(ilog, i, xcurve(i), scurve(i));
        if (ierr != 0) {
            ierr = 1;
            return;
        }
    }

    // The error at the first interpolated point is the target for the frequent end. The sizes
    // MATCH returns for it let UNNORM carry on from the band's edge.
    st.sul = scurve(st.ibegs);
    MATCH(ilog, st.ibegs, st.iflow, ncurve, nsyst, st.nxlsys, st.nmlsys, ierr, ncurve, st.xm, st.sd, st.sul,
          pcurveIn, xcurveIn);
    if (ordDebug >= 5)
        writeMatchDump(iord, true, st.ibegs, st.iflow, nsyst, st.nxlsys, st.nmlsys, pcurve(st.ibegs), st.sul);
    if (ierr != 0) {
        bothFree(ilog, iwarn, "limit error calling match smallest systematic ");
        return;
    }
    // The infrequent end is matched on its own and keeps its own pair of sizes, so the two tails
    // do not depend on each other's match.
    st.suu = scurve(st.iends);
    MATCH(ilog, st.iends, st.iflow, ncurve, nsyst, st.nxusys, st.nmusys, ierr, ncurve, st.xm, st.sd, st.suu,
          pcurveIn, xcurveIn);
    if (ordDebug >= 5)
        writeMatchDump(iord, false, st.iends, st.iflow, nsyst, st.nxlsys, st.nmlsys, pcurve(st.iends), st.suu);
    if (ierr != 0) {
        bothFree(ilog, iwarn, "limit error calling match largest systematic ");
        return;
    }
    if (idebug >= 2) {
        blankLines(ilog, 3);
        writeFree(ilog, "limit equivalent standard deviation ");
        writeFree(ilog, "systematic events ibegs,iends", st.ibegs, st.iends);
        writeFree(ilog, "sul,suu,nxlsys,nxusys ", st.sul, st.suu, st.nxlsys, st.nxusys);
    }

    // Must come before the tails, since UNNORM changes scurve: scurveOrig keeps the earlier values
    // for the trace table. scurveComp starts out equal, so a point UNNORM does not write still
    // shows the earlier value.
    for (int i = 1; i <= ncurve; ++i) {
        st.scurveOrig[i - 1] = scurve(i);
        st.scurveComp[i - 1] = scurve(i);
    }

    // Frequent-event tail.
    {
        // The frequent tail covers points 1 to ibegs - 1: with ibegs 4 these are 1 to 3. With
        // ibegs 1 the range is 1 to 0, which is empty.
        int direction = -1;
        int ib = 1;
        int ie = st.ibegs - 1;
        // The tail is joined at ibegs, the nearest point with an interpolated error, so its
        // quantile and error go to UNNORM as the match point.
        float xmatch = xcurve(st.ibegs);
        float smatch = scurve(st.ibegs);
        if (ordDebug >= 5)
            writeUnnormInput(iord, ib, ie, xmatch, smatch, st.xm, st.sd, st.nxlsys, st.nmlsys);
        // Gets the whole curve arrays plus the range ib to ie. It delivers two results: the final
        // errors in scurve and the values before adjustment in scurveComp.
        UNNORM(ilog, idebug, st.iflow, direction, st.nxlsys, st.nmlsys, ib, ie, ncurve, ierr, ncurve, st.xm, st.sd,
               smatch, xmatch, pcurveIn, xcurveIn, scurveIn, zwork, ywork, st.scurveComp.data());
        if (ordDebug >= 5)
            writeUnnormOutput(iord, true, st.nxlsys, st.nmlsys, ib, ie, xmatch, smatch, st.xm, st.sd);
        if (ierr != 0) {
            bothFree(ilog, iwarn, "*** limit error unnorm systematic lower limit ");
            return;
        }
        if (idebug >= 2)
            writeTailTrace(ilog, "limit computed sd err high frequencies ", ib, ie, st.nxlsys, xcurve, pcurve,
                           scurve);
    }

    // Infrequent-event tail.
    {
        // The mirror case, with the opposite sign: points iends + 1 to ncurve, joined at iends.
        // When iends equals ncurve, say 9, the range is 10 to 9 and holds no points.
        int direction = 1;
        int ib = st.iends + 1;
        int ie = ncurve;
        float xmatch = xcurve(st.iends);
        float smatch = scurve(st.iends);
        UNNORM(ilog, idebug, st.iflow, direction, st.nxusys, st.nmusys, ib, ie, ncurve, ierr, ncurve, st.xm, st.sd,
               smatch, xmatch, pcurveIn, xcurveIn, scurveIn, zwork, ywork, st.scurveComp.data());
        // The table waits for this second tail because it shows the whole curve. It appears from
        // level 1 on, while the frequent tail's own blocks need level 5.
        if (ordDebug >= 1) {
            writeUnnormOutput(iord, false, st.nxusys, st.nmusys, ib, ie, xmatch, smatch, st.xm, st.sd);
            writeExtrapolationTable(iord, ncurve, st.ibegs, st.iends, pcurve, xcurve, scurve, st);
        }
        if (ierr != 0) {
            bothFree(ilog, iwarn, "*** limit error unnorm systematic upper limit ");
            return;
        }
        if (idebug >= 2)
            writeTailTrace(ilog, "limit computed sd err low freq systematic", ib, ie, st.nxusys, xcurve, pcurve,
                           scurve);
    }

    // Comes last among the computations because it takes the complete curve, both tails included.
    // The extrapolation table has been written by then and shows scurve as it was before this
    // step.
    if (icurve == 1) {
        int flag = 1;
        float xk = 1.0f;
        PROBSTAGESMOOTH(ilog, idebug, flag, xk, ncurve, ncurve, pcurveIn, xcurveIn, scurveIn,
                        st.smoothedLimit.data());
    }

    // Tests for any nonzero level, whereas the other log output here needs a positive one; a
    // negative idebug therefore gets this table without the rest of LIMIT's debug listing.
    if (idebug != 0)
        writeClosingTable(ilog, ncurve, xcurve, scurve, pcurve);
}
