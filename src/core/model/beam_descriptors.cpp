// SPDX-License-Identifier: MIT
#include "model/beam_descriptors.h"

#include "data/energy_grid.h"
#include "model/beam_quality.h"

namespace kermacf {
namespace {

constexpr double QuarterTransmission = 25.0; // percent: the end of the second half-value layer

} // namespace

std::optional<double> MeanPhotonEnergy(const CalculationState& state)
{
    // The bins of the beam model: from 1 keV while i <= 2 * TubeVoltage, the bound kept real.
    const double lastBin = 2 * state.Parameters.TubeVoltage;
    double energyFluence = 0.0; // sum of Psi_i
    double photonFluence = 0.0; // sum of Psi_i / E_i
    for (int i = 2; i <= lastBin && i <= BinCount; ++i) {
        const double weight = state.KermaWeights[i];
        if (weight == 0.0)
            continue;
        // Air kerma is the energy fluence times the air energy-absorption coefficient.
        if (!(state.Table.MuenAir[i] > 0.0))
            return std::nullopt;
        const double psi = weight / state.Table.MuenAir[i];
        const double E = BinWidth * i; // keV
        energyFluence = energyFluence + psi;
        photonFluence = photonFluence + psi / E;
    }
    if (!(photonFluence > 0.0))
        return std::nullopt;
    return energyFluence / photonFluence;
}

BeamDescriptors DescribeBeam(const CalculationState& state)
{
    BeamDescriptors descriptors;
    if (const ThicknessResult quarter = ThicknessAtTransmission(state, QuarterTransmission);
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
