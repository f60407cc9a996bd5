// SPDX-License-Identifier: MIT
#include "model/beam_descriptors.h"

#include <cmath>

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
    descriptors.HvlCuMm = CopperHalfValueLayerMm(state);
    descriptors.Filtration = TotalFiltrationOf(state);
    return descriptors;
}

std::optional<Hvl2Comparison> CompareHvl2(const BeamDescriptors& model, double measuredMm)
{
    if (!model.Hvl2Mm || !(*model.Hvl2Mm > 0.0) || !std::isfinite(measuredMm) ||
        !(measuredMm > 0.0))
        return std::nullopt;
    return Hvl2Comparison{measuredMm, *model.Hvl2Mm,
                          (measuredMm - *model.Hvl2Mm) / *model.Hvl2Mm * 100};
}

} // namespace kermacf
