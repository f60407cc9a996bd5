// SPDX-License-Identifier: MIT
#include "factors/spectrum_factors.h"

#include <algorithm>
#include <cmath>

#include "data/parameter_checks.h"
#include "factors/factor_band.h"
#include "model/kerma_weights.h"

namespace kermacf {

Status CalculateSpectrumFactors(CalculationState& state)
{
    MaterialFactors& factors = state.SpectrumFactors;
    factors = MaterialFactors{};

    const BeamParameters& p = state.Parameters;
    const CoefficientTable& table = state.Table;
    if (Status status = CheckTubeVoltageForFactors(p.TubeVoltage); !status.Ok())
        return status;

    // A practically unfiltered beam puts much of its air kerma below 2.5 keV, where the sum
    // below does not look; refuse it rather than renormalise.
    if (const double share = LowEnergyKermaShare(state); share > MaxLowEnergyKermaShare)
        return LowEnergyKermaRefusal(state, share);

    const double lastBin = 2 * p.TubeVoltage;
    for (int i = FirstFactorBin; i <= lastBin; ++i)
        if (table.MuenAir[i] == 0.0)
            return {Limit::ZeroAirCoefficient, 0.0, Subject::MuenAir, i};

    // Air-kerma weighted mean of the coefficient ratios material / air: the product first, then
    // the quotient, accumulated in ascending bin order.
    double water = 0.0;
    double softTissue = 0.0;
    double skin = 0.0;
    for (int i = FirstFactorBin; i <= lastBin; ++i) {
        water = water + (state.KermaWeights[i] * table.MuenWater[i]) / table.MuenAir[i];
        softTissue =
            softTissue + (state.KermaWeights[i] * table.MuenSoftTissue[i]) / table.MuenAir[i];
        skin = skin + (state.KermaWeights[i] * table.MuenSkin[i]) / table.MuenAir[i];
    }
    const MaterialFactors computed{water, softTissue, skin};
    if (Status status = CheckFactorBand(computed); !status.Ok())
        return status;
    factors = computed;
    return Completed();
}

} // namespace kermacf
