// SPDX-License-Identifier: MIT
#include "model/kerma_weights.h"

#include <algorithm>
#include <cmath>

#include "data/parameter_checks.h"
#include "kernels/vector_exp.h"
#include "model/electron_walk.h"
#include "portable_math.h"

namespace kermacf {

Status CalculateKermaWeights(CalculationState& state)
{
    const BeamParameters& p = state.Parameters;
    const CoefficientTable& table = state.Table;
    if (Status status = CheckFinite({{p.InherentFilter, Subject::InherentFilter},
                                     {p.AddedAl, Subject::AddedAl},
                                     {p.AddedCu, Subject::AddedCu},
                                     {p.TubeVoltage, Subject::TubeVoltage}});
        !status.Ok())
        return status;
    if (Status status = CheckTubeVoltageOnGrid(p.TubeVoltage); !status.Ok())
        return status;

    // Every pass runs over the bins from 1 keV while i <= 2 * TubeVoltage, the bound kept real:
    // to floor(2 TubeVoltage), a whole number, so that the loops vectorise.
    const int lastWholeBin = std::max(LastBinAt(p.TubeVoltage), 1);

    // Transmission through the aluminium (inherent plus added, one layer) and the copper filter,
    // as one exponential, times the air energy-absorption coefficient: air kerma per bin, in one
    // pass of the selected path with the exponentials of all bins taken together. The sum is
    // taken in lanes of bins (SumInLanes), the same on every code path; against the sum in bin
    // order it differs in the last bits only.
    const int bins = lastWholeBin - 1;
    const FilteredKermaInput input{state.TubeSpectrum.data() + 2,
                                   table.MuAl.data() + 2,
                                   table.MuCu.data() + 2,
                                   table.MuenAir.data() + 2,
                                   p.InherentFilter + p.AddedAl,
                                   p.AddedCu,
                                   bins};
    const double kermaTotal = FilteredKerma(input, state.KermaSpectrum.data() + 2);
    if (!std::isfinite(kermaTotal))
        return {Limit::AirKermaNotFinite, kermaTotal, Subject::None, 0};
    if (!(kermaTotal > 0.0))
        return {Limit::NoAirKerma, kermaTotal, Subject::None, 0};

    // Normalise to unit sum; UnattenuatedKerma is the sum of the values as stored, which is 1
    // only up to rounding, and is the 100 % of the transmission curve.
    state.UnattenuatedKerma = DivideAndSumInLanes(state.KermaSpectrum.data() + 2,
                                                  state.KermaWeights.data() + 2, kermaTotal, bins);
    return Completed();
}

double LowEnergyKermaShare(const CalculationState& state)
{
    const double lastBin = 2 * state.Parameters.TubeVoltage;
    double share = 0.0;
    for (int i = 2; i < FirstFactorBin && i <= lastBin; ++i)
        share = share + state.KermaWeights[i];
    return share;
}

Status LowEnergyKermaRefusal(const CalculationState& state, double share)
{
    // Extra aluminium tried, in cm: from 10 um up to the 3 cm that the transmission curve spans,
    // in steps of a quarter more each.
    constexpr double FirstExtraCm = 1e-3;
    constexpr double LastExtraCm = TransmissionCurveCm;
    constexpr double Step = 1.25;
    const int lastBin = static_cast<int>(std::floor(2 * state.Parameters.TubeVoltage));
    const BinArray& weights = state.KermaWeights;
    const BinArray& muAl = state.Table.MuAl;
    for (double t = FirstExtraCm; t <= LastExtraCm; t *= Step) {
        // The weights behind t more aluminium, scaled by their largest so that none underflows.
        double largest = -HUGE_VAL;
        for (int i = 2; i <= lastBin && i <= BinCount; ++i)
            if (weights[i] > 0.0)
                largest = std::max(largest, math::Log(weights[i]) - muAl[i] * t);
        if (largest == -HUGE_VAL)
            break;
        double low = 0.0;
        double total = 0.0;
        for (int i = 2; i <= lastBin && i <= BinCount; ++i) {
            if (!(weights[i] > 0.0))
                continue;
            const double w = math::Exp(math::Log(weights[i]) - muAl[i] * t - largest);
            total += w;
            if (i < FirstFactorBin)
                low += w;
        }
        if (low <= MaxLowEnergyKermaShare * total)
            return {Limit::LowEnergyKermaShare, share, Subject::None, 0};
    }
    return {Limit::LowEnergyKermaShare, share, Subject::TubeVoltage, 0};
}

} // namespace kermacf
