// SPDX-License-Identifier: MIT
#include "model/spectrum.h"

#include <cmath>

#include "model/beam_quality.h"
#include "model/emission.h"
#include "model/kerma_weights.h"

namespace kermacf {

bool HasFiniteCotangent(double targetAngleDegrees)
{
    // The same angle in radians as the emission step uses; the tangent is tested before it is
    // divided by, so that an angle of 0 never divides by zero.
    const double tangent = std::tan((3.14159 * targetAngleDegrees) / 180);
    return std::isfinite(tangent) && tangent != 0.0 && std::isfinite(1 / tangent);
}

Status CheckBeamParameters(const BeamParameters& p)
{
    const struct
    {
        double value;
        Subject subject;
    } inputs[] = {{p.TargetAngle, Subject::TargetAngle},
                  {p.InherentFilter, Subject::InherentFilter},
                  {p.AddedAl, Subject::AddedAl},
                  {p.AddedCu, Subject::AddedCu},
                  {p.TubeVoltage, Subject::TubeVoltage}};
    for (const auto& input : inputs)
        if (!std::isfinite(input.value))
            return {Limit::ParameterNotFinite, input.value, input.subject, 0};
    if (p.TubeVoltage > MaxTubeVoltage)
        return {Limit::TubeVoltageAboveGrid, p.TubeVoltage, Subject::TubeVoltage, 0};
    if (p.TubeVoltage < MinTubeVoltage)
        return {Limit::TubeVoltageBelowFactorRange, p.TubeVoltage, Subject::TubeVoltage, 0};
    if (!HasFiniteCotangent(p.TargetAngle))
        return {Limit::TargetAngleTangentZero, p.TargetAngle, Subject::TargetAngle, 0};
    return Completed();
}

Status CalculateSpectrum(CalculationState& state)
{
    if (Status status = CheckBeamParameters(state.Parameters); !status.Ok())
        return status;
    if (Status status = CalculateEmission(state); !status.Ok())
        return status;
    return CalculateFilteredBeam(state);
}

Status CalculateFilteredBeam(CalculationState& state)
{
    if (Status status = CalculateKermaWeights(state); !status.Ok())
        return status;
    // A practically unfiltered beam is refused here already, with the share that the factors
    // would miss, before its half-value layer (which may extrapolate below zero) is sought.
    if (const double share = LowEnergyKermaShare(state); share > MaxLowEnergyKermaShare)
        return {Limit::LowEnergyKermaShare, share, Subject::None, 0};
    return CalculateBeamQuality(state);
}

} // namespace kermacf
