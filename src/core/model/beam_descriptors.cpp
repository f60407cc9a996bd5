// SPDX-License-Identifier: MIT
#include "model/beam_descriptors.h"

#include "data/energy_grid.h"
#include "model/beam_quality.h"
#include "model/spectrum_table.h"

namespace kermacf {

std::optional<double> MeanPhotonEnergy(const CalculationState& state)
{
    const PhotonFluence fluence = FormPhotonFluence(state);
    if (!fluence.Refusal.Ok() || !(fluence.PhotonSum > 0.0))
        return std::nullopt;
    return fluence.EnergySum / fluence.PhotonSum;
}

BeamDescriptors DescribeBeam(CalculationState& state)
{
    BeamDescriptors descriptors;
    if (const ThicknessResult quarter = ThicknessAtTransmission(state, QuarterTransmissionPercent);
        quarter.Ok) {
        const double hvl2Cm = quarter.ThicknessCm - state.Hvl;
        if (hvl2Cm > 0.0) {
            descriptors.Hvl2Mm = hvl2Cm * CentimetresToMillimetres;
            descriptors.HomogeneityCoefficient = state.Hvl / hvl2Cm;
        }
    }
    descriptors.MeanEnergyKeV = MeanPhotonEnergy(state);
    return descriptors;
}

} // namespace kermacf
