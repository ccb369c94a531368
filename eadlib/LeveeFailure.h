#pragma once
// The levee failure probability routine of one replicate of a stage-probability curve and one
// damage category (LEVPRB): from which stage ordinate on the levee fails, the probabilities
// with which the damage of the affected ordinates occurs, their damages, one minus the
// exceedance probability of failure and, in the geotechnical case, the expected annual damage
// of the category.
//
// Every argument is passed by reference; arrays point to element 1, two-dimensional arrays
// column by column with their first dimensions beside them; logicals are 32-bit integers
// (0 false). Reals are single precision.

// Arguments, in order:
//  1 ilog      log channel                     23 enfail   no-failure elevation EN
//  2 ierr      0; 1 when two equal stages      24 rlevee   out: 1 - exceedance probability of
//              bound an interval that must be              failure
//              interpolated (with a record)    25 unused
//  3 idebug    trace level                     26 ead      out: expected annual damage E
//  4 isim      simulation number (CEAD trace)  27 geofel   geotechnical curve stages G(1..m)
//  5 ibeg      out: first ordinate i1           28 geofp    failure probabilities PF(1..m)
//  6 ifail     out: 1 when the levee fails      29 sext     exterior stages of the interior
//  7 igeo      1 geotechnical, else overtopping             relation
//  8 n         stage ordinates                 30 sextin   interior stages at them
//  9 ndam      points of the damage function   31 S        stillwater stages (moved during the
// 10 unused                                                call, given back)
// 11 jcat      damage category k               32 W        wave stages
// 12 m         points of the geotechnical curve 33 I       out: interior stages
// 13 next      points of the interior relation 34 P0       exceedance probabilities (read)
// 14 kfr       dimension of 31-36, first       35 P        exceedance probabilities (in, out)
//              dimension of 40, 41             36 GP       out: failure probabilities of the
// 15 kdam      dimension of 38, first of 39                intervals S(j)..S(j+1)
// 16 kcat      categories: second dimension    37 unused
//              of 39-41                        38 sdampt   damage-function stages
// 17 kopt      dimension of 20                 39 damage   damages (kdam x kcat)
// 18 kfail     dimension of 27, 28             40 dp       damage table (kfr x kcat; column k
// 19 kext      dimension of 29, 30                         in and out)
// 20 iopt      option switches: 4 wave,        41 unused
//              6 interior                      42 iext1    extrapolation on the damage
// 21 tlevee    top of levee T                              function, the stage-probability
// 22 efail     failure elevation EF                        curve and the geotechnical curve
//                                              43 iext2    extrapolation on the interior
//                                                          relation
//
// The geotechnical case with the wave switch 1 and no wave stage above the top examines the
// whole range of stages (the waves never overtop the levee). A call without a stage ordinate,
// with a damage function of fewer than 2 points, a geotechnical curve of fewer than 2 points
// (geotechnical case) or an interior relation of fewer than 2 points (interior switch set)
// computes nothing: ierr = 1 with a record, GP cleared, the other outputs 0 or as they were.
void LEVPRB(const int& ilog, int& ierr, const int& idebug, const int& isim, int& ibeg, int& ifail, const int& igeo,
            const int& n, const int& ndam, const int& unused10, const int& jcat, const int& m, const int& next,
            const int& kfr, const int& kdam, const int& kcat, const int& kopt, const int& kfail, const int& kext,
            const int* iopt, const float& tlevee, const float& efail, const float& enfail, float& rlevee,
            float& unused25, float& ead, const float* geofel, const float* geofp, const float* sext,
            const float* sextin, float* S, const float* W, float* I, const float* P0, float* P, float* GP,
            float* unused37, const float* sdampt, const float* damage, float* dp, float* unused41, const int& iext1,
            const int& iext2);
