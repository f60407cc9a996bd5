// SPDX-License-Identifier: MIT
#include "model/copper_quality.h"

#include <cmath>

#include "data/beam_parameters.h"
#include "data/energy_grid.h"
#include "kernels/vector_exp.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// The bins of the beam, 2 to floor(2 * TubeVoltage), clamped to the grid; 1 when there are none.
int LastBeamBin(const CalculationState& state)
{
    const double lastBin = 2 * state.Parameters.TubeVoltage;
    if (!(lastBin >= 2))
        return 1;
    return lastBin >= BinCount ? BinCount : static_cast<int>(lastBin);
}

// The thickness (cm) of a material with coefficients `mu` behind which the air kerma `weights`
// of bins 2..lastBin falls to exp(logTarget) of itself. The logarithm of the transmission is
// convex and falls with the thickness, so Newton's steps from 0 (where it lies above the target)
// rise to the root without passing it. Absent beyond `mostCm`, or when a sum is not positive.
std::optional<double> ThicknessForTransmissionCm(const BinArray& weights, const BinArray& mu,
                                                 int lastBin, double logTarget, double mostCm)
{
    const int count = lastBin - 1;
    double total = 0.0;
    for (int i = 2; i <= lastBin; ++i)
        total = total + weights[i];
    if (count < 1 || !(total > 0.0) || !std::isfinite(total))
        return std::nullopt;
    constexpr int MostSteps = 100;
    constexpr double Converged = 1e-13; // cm
    double x = 0.0;
    BinArray attenuation{};
    for (int step = 0; step < MostSteps; ++step) {
        for (int i = 2; i <= lastBin; ++i)
            attenuation[i] = (-mu[i]) * x;
        ExpOfEach(attenuation.data() + 2, attenuation.data() + 2, count);
        double s0 = 0.0;
        double s1 = 0.0;
        for (int i = 2; i <= lastBin; ++i) {
            const double w = weights[i] * attenuation[i];
            s0 = s0 + w;
            s1 = s1 + mu[i] * w;
        }
        if (!(s0 > 0.0) || !(s1 > 0.0))
            return std::nullopt;
        const double g = math::Log(s0 / total) - logTarget;
        const double dx = g / (s1 / s0);
        if (!std::isfinite(dx))
            return std::nullopt;
        x = x + dx;
        if (!(x <= mostCm))
            return std::nullopt;
        if (std::fabs(dx) <= Converged + 1e-12 * x)
            return x;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> CopperHalfValueLayerMm(const CalculationState& state)
{
    const std::optional<double> cm = ThicknessForTransmissionCm(
        state.KermaWeights, state.Table.MuCu, LastBeamBin(state), math::Log(0.5), MostCopperCm);
    if (!cm)
        return std::nullopt;
    return *cm * CentimetresToMillimetres;
}

std::optional<double> CopperAluminiumEquivalentMm(const CalculationState& state)
{
    const BeamParameters& p = state.Parameters;
    if (p.AddedCu == 0.0)
        return 0.0;
    if (!(p.AddedCu > 0.0) || !std::isfinite(p.AddedCu))
        return std::nullopt;
    const int lastBin = LastBeamBin(state);
    const int count = lastBin - 1;
    if (count < 1)
        return std::nullopt;
    const CoefficientTable& table = state.Table;
    const double aluminium = p.InherentFilter + p.AddedAl; // cm

    // The air kerma per bin of the beam in front of the copper, and behind it.
    BinArray incident{};
    BinArray copper{};
    for (int i = 2; i <= lastBin; ++i) {
        incident[i] = (-table.MuAl[i]) * aluminium;
        copper[i] = (-table.MuCu[i]) * p.AddedCu;
    }
    ExpOfEach(incident.data() + 2, incident.data() + 2, count);
    ExpOfEach(copper.data() + 2, copper.data() + 2, count);
    double incidentSum = 0.0;
    double behindSum = 0.0;
    for (int i = 2; i <= lastBin; ++i) {
        incident[i] = (state.TubeSpectrum[i] * incident[i]) * table.MuenAir[i];
        incidentSum = incidentSum + incident[i];
        behindSum = behindSum + incident[i] * copper[i];
    }
    if (!(incidentSum > 0.0) || !std::isfinite(incidentSum) || !(behindSum > 0.0))
        return std::nullopt;
    // Any thickness of aluminium: the copper may be the equivalent of many centimetres.
    const std::optional<double> cm = ThicknessForTransmissionCm(
        incident, table.MuAl, lastBin, math::Log(behindSum / incidentSum), HUGE_VAL);
    if (!cm)
        return std::nullopt;
    return *cm * CentimetresToMillimetres;
}

TotalFiltration TotalFiltrationOf(const CalculationState& state)
{
    const BeamParameters& p = state.Parameters;
    return {(p.InherentFilter + p.AddedAl) * CentimetresToMillimetres,
            CopperAluminiumEquivalentMm(state)};
}

} // namespace kermacf
