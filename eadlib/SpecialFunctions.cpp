/*
 * Gives each special function a fixed result: the deviate, gamma and beta functions return 0,
 * SNDIST and TDIST return 0.5, and TPROX hands back its k. Functions with an ierr argument set it
 * to 0.
 */
#include "SpecialFunctions.h"

float SNDISI(const int&, const float&, int& ierr) { ierr = 0; return 0.0f; }
float SNDIST(const float&) { return 0.5f; }
float TDIST(const int&, const int&, const float&, int& ierr) { ierr = 0; return 0.5f; }
float TPROX(const float& k, const float&, const float&, const float&) { return k; }
// Neither UNIFRM nor TRIANG writes to its output array, so the caller's earlier contents remain.
void UNIFRM(const int&, const int&, const float&, const float*, const float*, float*) {}
void TRIANG(const int&, const int&, const float&, const float*, const float*, const float*, const float*,
            const float*, float*) {}
float GAMMLN(const float&) { return 0.0f; }
float GAMMP(const float&, const float&) { return 0.0f; }
void GSER(float& gamser, const float&, const float&, float& gln) { gamser = 0.0f; gln = 0.0f; }
void GCF(float& gammcf, const float&, const float&, float& gln) { gammcf = 0.0f; gln = 0.0f; }
float BETAI(const int&, const float&, const float&, const float&, int& ierr) { ierr = 0; return 0.0f; }
float BETACF(const int&, int& ierr, const float&, const float&, const float&) { ierr = 0; return 0.0f; }
