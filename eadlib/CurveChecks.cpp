#include "CurveChecks.h"

void MOMENT(const int&, int& ierr, const int&, const int&, const int&, const float&, const float&, float& xmu,
            float& su, const float*, const float*) { ierr = 0; xmu = su = 0; }
void ORDER(const int&, const int&, const int&, const int&, const int&, float*, int*, int& ierr) { ierr = 0; }
void ORDER1(const int&, const int&, const int&, const int&, const int&, float*, int*, int& ierr) { ierr = 0; }
void MONO(const int&, const int&, int& ierr, const int&, const int&, const int&, const int&, const int&, const int&,
          const float*, const float*, const float*, const float*) { ierr = 0; }
