#include "Interpolation.h"

void INTQNT(const int&, const int&, int& ierr, const int&, const int&, const int&, const int&, const float*,
            const float*, const float*, float*) { ierr = 0; }
void INT1FP(const int&, int& ierr, const int&, const int&, const int&, const int&, const float*, const float*,
            const float*, float*) { ierr = 0; }
void INT2FP(const int&, int& ierr, const int&, const int&, const int&, const int&, const float*, const float*,
            const float*, const float*, float*, float*) { ierr = 0; }
void INT3FP(const int&, int& ierr, const int&, const int&, const int&, const int&, const float*, const float*,
            const float*, const float*, const float*, float*, float*, float*) { ierr = 0; }
void INTQFP(const int&, int& ierr, const int&, const int&, const int&, const int&, const float*, const float*,
            const float*, float*) { ierr = 0; }
void INTFRQ(const int&, int& ierr, const int&, const int&, const int&, const int&, const float*, const float*,
            float*, const float*) { ierr = 0; }
void INTAEP2PROB(const int&, const float*, const float*, const int&, const int&, const float*, float*, const int&) {}
void INTPQT(const int&, int& ierr, const int&, const int&, const int&, const int&, const float*, const float*,
            const float*, float*, const float*, float*) { ierr = 0; }
void INTPQT3(const int&, int& ierr, const int&, const int&, const int&, const int&, const float*, const float*,
             const float*, const float*, const float*, float*, const float*, float*, float*, float*) { ierr = 0; }
void INTPLD(int&, const int&, const int&, const float&, float& y, const float*, const float*, const int&) { y = 0; }
void INTPLN(int&, const int&, const int&, const int&, const int&, const float&, float*, const float*, const float*,
            const int&) {}
void INTPFQ(const int&, int&, const int&, const int&, const int&, const int&, const int&, const float*, const float*,
            float*, const float*) {}
void INTLVD(const int&, int&, const int&, const int&, const int&, const int&, const int&, const int&, const float*,
            const float*, const float*, float*) {}
void INTSD(const int&, int&, const int&, const int&, const int&, const int&, const int&, const int&, const int&,
           const float*, const float*, float*, float*, const float*, float*) {}
void INTERPCOMPRATIO(const float&, const int&, const float*, const int&, const int&, int& i1, int& i2, float& ratio,
                     int& ierr) { i2 = i1; ratio = 0; ierr = 0; }
float INTERPUSINGRATIO(const int&, const float* ord, const int& i1, const int&, const float&) { return ord[i1 - 1]; }
