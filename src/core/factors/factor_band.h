// SPDX-License-Identifier: MIT
// The last check before a conversion factor is shown or written: water, soft tissue and skin
// absorb within a few tens of percent of air at every energy of the grid, so a factor outside
// MinPlausibleFactor to MaxPlausibleFactor can only come from a damaged table.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// FactorOutsideBand for the first of water, soft tissue and skin outside the band (a NaN too),
// with the material and the factor; Completed when all three lie inside it.
Status CheckFactorBand(const MaterialFactors& factors);

} // namespace kermacf
