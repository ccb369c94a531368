#pragma once
// The numerics library: frame, special functions, random deviates, table
// look-ups, curve checks and simulation progress.
#include "Vec1.h"
#include "NumericsFrame.h"
#include "SpecialFunctions.h"
#include "RandomDeviates.h"
#include "Interpolation.h"
#include "CurveChecks.h"
#include "ConsoleStatus.h"
