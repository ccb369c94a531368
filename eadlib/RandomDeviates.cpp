#include "RandomDeviates.h"

namespace eadlib {
namespace {
UniformScaling g_scaling = UniformScaling::TimesTwoToMinus31;
}
void setUniformScaling(UniformScaling scaling) { g_scaling = scaling; }
UniformScaling uniformScaling() { return g_scaling; }
}  // namespace eadlib

float RNUNIF(int&) { return 0.5f; }
void PNORM(const int&, int& ierr, int&, float& x1, float& x2) { ierr = 0; x1 = x2 = 0.0f; }
void GPEAR(const int&, const int&, const int&, const int&, const float&, const float&, const float&, const float&,
           const float&, const float&, const float&, const float*, const float*, const float*, float*) {}
float ROUND(const int&, const float& x) { return x; }
