// SPDX-License-Identifier: MIT
// The conventional conversion factors: the beam represented by its effective energy, each factor
// the ratio of a material's energy-absorption coefficient to air's at that one energy, the
// coefficients interpolated log-log between the two bins that bracket it.
#pragma once

#include "data/calculation_state.h"
#include "data/energy_grid.h"
#include "data/status.h"

namespace kermacf {

// Value of one table column at energy E (keV), linear in ln(value) against ln(energy) between
// bins n - 1 and n, n = floor(2 E) + 1. The caller guarantees 0.5 <= E < 150 keV and positive
// values in both bins (CalculateReferenceFactors checks them).
[[nodiscard]] double InterpolateLogLog(const BinArray& column, double energyKeV);

// Reads EffectiveEnergy and the four energy-absorption columns; writes ReferenceFactors (water,
// soft tissue, skin). Refuses an effective energy outside 0.5 keV to below 150 keV and a
// non-positive coefficient in a bracketing bin and a factor outside the plausible band (a
// damaged table); ReferenceFactors is zero after a refusal.
Status CalculateReferenceFactors(CalculationState& state);

} // namespace kermacf
