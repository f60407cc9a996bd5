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

} // namespace

std::optional<double> CopperHalfValueLayerMm(const CalculationState& state)
{
    const int lastBin = LastBeamBin(state);
    const int count = lastBin - 1;
    if (count < 1)
        return std::nullopt;
    BinArray kerma{};
    BinArray stepFactor{};
    double unattenuated = 0.0;
    for (int i = 2; i <= lastBin; ++i) {
        kerma[i] = state.KermaWeights[i];
        unattenuated = unattenuated + kerma[i];
        stepFactor[i] = (-state.Table.MuCu[i]) * CopperStepCm;
    }
    if (!(unattenuated > 0.0) || !std::isfinite(unattenuated))
        return std::nullopt;
    ExpOfEach(stepFactor.data() + 2, stepFactor.data() + 2, count);
    // As on the aluminium curve: cumulative and in place, entry 1 never compared, the first entry
    // from 2 on below 50 % closes the bracket.
    double before = 0.0;
    for (int k = 1; k <= CopperSteps; ++k) {
        double sum = 0.0;
        for (int i = 2; i <= lastBin; ++i) {
            kerma[i] = kerma[i] * stepFactor[i];
            sum = sum + kerma[i];
        }
        const double percent = (sum / unattenuated) * 100;
        if (k >= 2 && !(percent >= 50.0)) {
            if (!(percent > 0.0) || !(before > 0.0))
                return std::nullopt;
            const double logBefore = math::Log(before);
            const double fall = math::Log(percent) - logBefore;
            if (!(fall < 0.0))
                return std::nullopt;
            const double f = (math::Log(50.0) - logBefore) / fall;
            return ((k - 1) + f) * CopperStepCm * CentimetresToMillimetres;
        }
        before = percent;
    }
    return std::nullopt;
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
    const double logTarget = math::Log(behindSum / incidentSum);

    // g(x) = ln(aluminium transmission at x) - ln(copper transmission): convex and falling, so
    // Newton's steps from x = 0 (where g > 0) rise to the root without passing it.
    constexpr int MostSteps = 100;
    constexpr double Converged = 1e-13; // cm
    double x = 0.0;
    BinArray attenuation{};
    for (int step = 0; step < MostSteps; ++step) {
        for (int i = 2; i <= lastBin; ++i)
            attenuation[i] = (-table.MuAl[i]) * x;
        ExpOfEach(attenuation.data() + 2, attenuation.data() + 2, count);
        double s0 = 0.0;
        double s1 = 0.0;
        for (int i = 2; i <= lastBin; ++i) {
            const double w = incident[i] * attenuation[i];
            s0 = s0 + w;
            s1 = s1 + table.MuAl[i] * w;
        }
        if (!(s0 > 0.0) || !(s1 > 0.0))
            return std::nullopt;
        const double g = math::Log(s0 / incidentSum) - logTarget;
        const double dx = g / (s1 / s0);
        if (!std::isfinite(dx))
            return std::nullopt;
        x = x + dx;
        if (std::fabs(dx) <= Converged + 1e-12 * x)
            return x * CentimetresToMillimetres;
    }
    return std::nullopt;
}

TotalFiltration TotalFiltrationOf(const CalculationState& state)
{
    const BeamParameters& p = state.Parameters;
    return {(p.InherentFilter + p.AddedAl) * CentimetresToMillimetres,
            CopperAluminiumEquivalentMm(state)};
}

} // namespace kermacf
