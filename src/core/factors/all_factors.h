// SPDX-License-Identifier: MIT
// The whole calculation of one tube setting: the beam model, then the spectrum-weighted factors,
// then the factors at the effective energy, as the calculator's calculate and reference data
// commands run them one after the other.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"
#include "model/beam_quality.h"

namespace kermacf {

// CalculateSpectrum, then CalculateSpectrumFactors, then CalculateReferenceFactors, stopping at
// the first refusal. Fills every working spectrum and result of the state.
Status CalculateAllFactors(CalculationState& state);

// The same from the filtration on, on the TubeSpectrum already in the state: CalculateFilteredBeam
// and the two kinds of factors. For a search that varies only the filters of one emission.
// With CurveExtent::ToHalfValue the transmission curve stops at the half-value layer (see
// CalculateBeamQuality); everything else is computed.
Status CalculateAllFactorsOfFilters(CalculationState& state,
                                    CurveExtent extent = CurveExtent::ToQuarterValue);

} // namespace kermacf
