// SPDX-License-Identifier: MIT
#include "factors/reference_factors.h"

#include <cmath>

#include "factors/factor_band.h"

namespace kermacf {
namespace {

// The bracketing bins of an energy: upper bin n = floor(2 E) + 1 (a floor, never a rounding),
// lower bin n - 1, so that 0.5 (n - 1) <= E < 0.5 n.
int UpperBracketBin(double energyKeV)
{
    return static_cast<int>(std::floor(2.0 * energyKeV)) + 1;
}

} // namespace

double InterpolateLogLog(const BinArray& column, double energyKeV)
{
    const int n = UpperBracketBin(energyKeV);
    const double lowEnergy = 0.5 * (n - 1);
    const double highEnergy = 0.5 * n;
    const double t =
        (std::log(energyKeV) - std::log(lowEnergy)) / (std::log(highEnergy) - std::log(lowEnergy));
    const double L = std::log(column[n - 1]) + t * (std::log(column[n]) - std::log(column[n - 1]));
    return std::exp(L);
}

Status CalculateReferenceFactors(CalculationState& state)
{
    state.ReferenceFactors = MaterialFactors{};
    const double E = state.EffectiveEnergy;
    if (!(E >= BinWidth && E < GridEndEnergy))
        return {Limit::EffectiveEnergyOutOfRange, E, Subject::None, 0};

    const CoefficientTable& table = state.Table;
    const int n = UpperBracketBin(E);
    const struct
    {
        const BinArray& column;
        Subject subject;
    } columns[] = {{table.MuenAir, Subject::MuenAir},
                   {table.MuenWater, Subject::MuenWater},
                   {table.MuenSoftTissue, Subject::MuenSoftTissue},
                   {table.MuenSkin, Subject::MuenSkin}};
    for (const auto& entry : columns)
        for (const int bin : {n - 1, n})
            if (!(entry.column[bin] > 0.0))
                return {Limit::NonPositiveCoefficient, entry.column[bin], entry.subject, bin};

    const double air = InterpolateLogLog(table.MuenAir, E);
    const double water = InterpolateLogLog(table.MuenWater, E);
    const double softTissue = InterpolateLogLog(table.MuenSoftTissue, E);
    const double skin = InterpolateLogLog(table.MuenSkin, E);
    const MaterialFactors computed{water / air, softTissue / air, skin / air};
    if (Status status = CheckFactorBand(computed); !status.Ok())
        return status;
    state.ReferenceFactors = computed;
    return Completed();
}

} // namespace kermacf
