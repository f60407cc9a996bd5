// SPDX-License-Identifier: MIT
// The last check before a conversion factor is shown or written: a factor is an air-kerma-weighted
// mean of the material's ratio to air, so a factor outside the band of that ratio (FactorBand)
// can only come from a damaged table.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// FactorOutsideBand for the first of water, soft tissue and skin outside the band (a NaN too),
// with the material and the factor; Completed when all three lie inside their bands.
Status CheckFactorBand(const MaterialFactors& factors);

} // namespace kermacf
