// SPDX-License-Identifier: MIT
#include "factors/spectrum_factors.h"

#include <algorithm>
#include <cmath>

#include "data/parameter_checks.h"
#include "factors/factor_band.h"
#include "kernels/vector_exp.h"
#include "model/electron_walk.h"
#include "model/kerma_weights.h"
#include "model/table_derived.h"

namespace kermacf {

Status CalculateSpectrumFactors(CalculationState& state)
{
    MaterialFactors& factors = state.SpectrumFactors;
    factors = MaterialFactors{};

    const BeamParameters& p = state.Parameters;
    if (Status status = CheckTubeVoltageForFactors(p.TubeVoltage); !status.Ok())
        return status;

    // A practically unfiltered beam puts much of its air kerma below 2.5 keV, where the sum
    // below does not look; refuse it rather than renormalise.
    if (const double share = LowEnergyKermaShare(state); share > MaxLowEnergyKermaShare)
        return LowEnergyKermaRefusal(state, share);

    // Bins from FirstFactorBin while i <= 2 TubeVoltage, the bound kept real: to its floor.
    // Air-kerma weighted mean of the coefficient ratios material / air, the ratios formed once
    // per table (MuenRatiosOf), each weight times its ratio summed in lanes of bins
    // (WeightedSumsInLanes), the same on every code path. A bin where air absorbs nothing is
    // refused; it is sought once per table with the ratios.
    const int lastWholeBin = LastBinAt(p.TubeVoltage);
    int zeroAirBin = 0;
    const BinArray(&ratios)[3] = MuenRatiosOf(state, lastWholeBin, zeroAirBin);
    if (zeroAirBin > 0)
        return {Limit::ZeroAirCoefficient, 0.0, Subject::MuenAir, zeroAirBin};
    const WeightedSumsInput input{state.KermaWeights.data() + FirstFactorBin,
                                  {ratios[0].data() + FirstFactorBin,
                                   ratios[1].data() + FirstFactorBin,
                                   ratios[2].data() + FirstFactorBin},
                                  lastWholeBin - FirstFactorBin + 1};
    double sums[WeightedSums];
    WeightedSumsInLanes(input, sums);
    const MaterialFactors computed{sums[0], sums[1], sums[2]};
    if (Status status = CheckFactorBand(computed); !status.Ok())
        return status;
    factors = computed;
    return Completed();
}

} // namespace kermacf
