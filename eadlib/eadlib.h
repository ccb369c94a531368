#pragma once
// The numerics library: its frame and shared routines, and the entry points
// that the study model and the damage analysis call.

// Frame and shared routines.
#include "Vec1.h"
#include "NumericsFrame.h"
#include "Distributions.h"
#include "RandomDeviates.h"
#include "Interpolation.h"
#include "CurveChecks.h"
#include "ConsoleStatus.h"

// Entry points.
#include "LogPearson3.h"          // LPIII
#include "ErrorLimits.h"          // ERRBND
#include "GraphicalFrequency.h"   // LIMCL
#include "UserDefinedFrequency.h" // LIMCLUSERDEF
#include "EquivalentDamage.h"     // EQADAM, BENFIT
#include "ead/Eadcmpa.h"          // EADCMPA, TAMTEST, TAMTEST0
