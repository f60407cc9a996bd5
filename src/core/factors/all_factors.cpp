// SPDX-License-Identifier: MIT
#include "factors/all_factors.h"

#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "model/spectrum.h"

namespace kermacf {
namespace {

Status CalculateBothFactors(CalculationState& state)
{
    if (Status status = CalculateSpectrumFactors(state); !status.Ok())
        return status;
    return CalculateReferenceFactors(state);
}

} // namespace

Status CalculateAllFactors(CalculationState& state)
{
    if (Status status = CalculateSpectrum(state); !status.Ok())
        return status;
    return CalculateBothFactors(state);
}

Status CalculateAllFactorsOfFilters(CalculationState& state, CurveExtent extent)
{
    if (Status status = CalculateFilteredBeam(state, extent); !status.Ok())
        return status;
    return CalculateBothFactors(state);
}

} // namespace kermacf
