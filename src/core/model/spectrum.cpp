// SPDX-License-Identifier: MIT
#include "model/spectrum.h"

#include "data/parameter_checks.h"
#include "model/beam_quality.h"
#include "model/emission.h"
#include "model/kerma_weights.h"
#include "model/target_angle.h"

namespace kermacf {

namespace {

// Every check of CheckBeamParameters before the target angle's cotangent, in its order.
Status CheckParametersButCotangent(const BeamParameters& p)
{
    if (Status status = CheckFinite({{p.TargetAngle, Subject::TargetAngle},
                                     {p.InherentFilter, Subject::InherentFilter},
                                     {p.AddedAl, Subject::AddedAl},
                                     {p.AddedCu, Subject::AddedCu},
                                     {p.TubeVoltage, Subject::TubeVoltage}});
        !status.Ok())
        return status;
    return CheckTubeVoltageForFactors(p.TubeVoltage);
}

} // namespace

Status CheckBeamParameters(const BeamParameters& p)
{
    if (Status status = CheckParametersButCotangent(p); !status.Ok())
        return status;
    if (!HasFiniteCotangent(p.TargetAngle))
        return {Limit::TargetAngleTangentZero, p.TargetAngle, Subject::TargetAngle, 0};
    return Completed();
}

Status CalculateSpectrum(CalculationState& state)
{
    // The emission refuses an angle without a cotangent as CheckBeamParameters does, before it
    // writes anything, so that the tangent is evaluated once.
    if (Status status = CheckParametersButCotangent(state.Parameters); !status.Ok())
        return status;
    if (Status status = CalculateEmission(state); !status.Ok())
        return status;
    return CalculateFilteredBeam(state);
}

Status CalculateFilteredBeam(CalculationState& state, CurveExtent extent)
{
    if (Status status = CalculateKermaWeights(state); !status.Ok())
        return status;
    // A practically unfiltered beam is refused here already, with the share that the factors
    // would miss, before its half-value layer (which may extrapolate below zero) is sought.
    if (const double share = LowEnergyKermaShare(state); share > MaxLowEnergyKermaShare)
        return LowEnergyKermaRefusal(state, share);
    return CalculateBeamQuality(state, extent);
}

} // namespace kermacf
