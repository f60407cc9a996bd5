// SPDX-License-Identifier: MIT
#include "factors/reference_factors.h"

#include <cmath>

#include "factors/factor_band.h"
#include "model/table_derived.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// The bracketing bins of an energy: upper bin n = floor(2 E) + 1 (a floor, never a rounding),
// lower bin n - 1, so that 0.5 (n - 1) <= E < 0.5 n.
int UpperBracketBin(double energyKeV)
{
    return static_cast<int>(std::floor(2.0 * energyKeV)) + 1;
}

// Where an energy lies between its bracketing bins, on the logarithmic scale: the same for every
// column, so formed once.
struct LogBracket
{
    int Upper; // bin n
    double T;  // (ln E - ln E(n - 1)) / (ln E(n) - ln E(n - 1))
};

LogBracket BracketOf(double energyKeV)
{
    const int n = UpperBracketBin(energyKeV);
    const double logLowEnergy = LogBinEnergy(n - 1);
    const double t = (math::Log(energyKeV) - logLowEnergy) / (LogBinEnergy(n) - logLowEnergy);
    return {n, t};
}

// ln y linear in ln E between the bracket's bins, from the logarithms of y there.
double InterpolateLogLog(double logLow, double logHigh, const LogBracket& bracket)
{
    return math::Exp(logLow + bracket.T * (logHigh - logLow));
}

double InterpolateLogLog(const BinArray& column, const LogBracket& bracket)
{
    const int n = bracket.Upper;
    return InterpolateLogLog(math::Log(column[n - 1]), math::Log(column[n]), bracket);
}

// The same for a Muen column of the state's table, its logarithms derived once per table.
double InterpolateLogLog(const CalculationState& state, MuenColumn column,
                         const LogBracket& bracket)
{
    const int n = bracket.Upper;
    return InterpolateLogLog(LogOfMuen(state, column, n - 1), LogOfMuen(state, column, n), bracket);
}

} // namespace

double InterpolateLogLog(const BinArray& column, double energyKeV)
{
    return InterpolateLogLog(column, BracketOf(energyKeV));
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

    const LogBracket bracket = BracketOf(E);
    const double air = InterpolateLogLog(state, MuenColumn::Air, bracket);
    const double water = InterpolateLogLog(state, MuenColumn::Water, bracket);
    const double softTissue = InterpolateLogLog(state, MuenColumn::SoftTissue, bracket);
    const double skin = InterpolateLogLog(state, MuenColumn::Skin, bracket);
    const MaterialFactors computed{water / air, softTissue / air, skin / air};
    if (Status status = CheckFactorBand(computed); !status.Ok())
        return status;
    state.ReferenceFactors = computed;
    return Completed();
}

} // namespace kermacf
