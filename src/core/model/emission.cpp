// SPDX-License-Identifier: MIT
#include "model/emission.h"

#include <cmath>

#include "data/parameter_checks.h"
#include "model/electron_walk.h"
#include "model/emission_kernel.h"
#include "model/target_angle.h"

namespace kermacf {
namespace {

struct PhaseAngleSet
{
    int First;
    int Last;
    int Step;
};

// Sampling of the voltage waveform: constant potential at its peak only; a 12-pulse supply over
// its ripple band (sin 75 = cos 15); a single-phase half wave over its whole rise.
PhaseAngleSet PhaseAnglesOf(Rectification rectification)
{
    switch (rectification) {
    case Rectification::ThreePhase12Peak:
        return {75, 90, 1};
    case Rectification::SinglePhaseFullWave:
        return {2, 90, 2};
    case Rectification::ConstantPotential:
        break;
    }
    return {90, 90, 1};
}

// Relative tube current at a phase angle: it rises with the 1.5 power of the voltage and
// saturates from 0.75 of the peak voltage on (single-phase only).
double CurrentWeight(Rectification rectification, double phaseSine)
{
    if (rectification != Rectification::SinglePhaseFullWave)
        return 1.0;
    double s = phaseSine / 0.75;
    if (s > 1.0)
        s = 1.0;
    return std::pow(s, 1.5);
}

// Thomson-Whiddington constant at voltage V (keV^2 cm^2/g); each coefficient multiplies its
// power of V, and the terms are summed from left to right.
double WhiddingtonConstant(double V)
{
    const double V2 = V * V;
    const double V3 = V2 * V;
    const double V4 = V3 * V;
    return 141766 + 12157 * V - 111.046 * V2 + 0.552536 * V3 - 0.000970158 * V4;
}

// K-line output in percent of the continuum; zero up to 70 kV, used unclamped above.
double CharacteristicPercent(double V)
{
    if (V > KLineThreshold)
        return (std::sqrt(8.79856 * V - 595.149) - 4.55528) / 4.39928;
    return 0.0;
}

} // namespace

Status CalculateEmission(CalculationState& state)
{
    const BeamParameters& p = state.Parameters;
    if (Status status = CheckFinite(
            {{p.TubeVoltage, Subject::TubeVoltage}, {p.TargetAngle, Subject::TargetAngle}});
        !status.Ok())
        return status;
    if (Status status = CheckTubeVoltageOnGrid(p.TubeVoltage); !status.Ok())
        return status;

    for (int i = 1; i <= BinCount; ++i)
        state.TubeSpectrum[i] = 0.0;

    if (!HasFiniteCotangent(p.TargetAngle))
        return {Limit::TargetAngleTangentZero, p.TargetAngle, Subject::TargetAngle, 0};
    const double cot = 1 / std::tan(Radians(p.TargetAngle));

    // The emission of every electron step, tabulated once for all tube settings.
    const PhaseAngleSet angles = PhaseAnglesOf(p.Rectification);
    const EmissionKernel& kernel = SharedEmissionKernel();

    for (int a = angles.First; a <= angles.Last; a += angles.Step) {
        const double phaseSine = std::sin(Radians(a));
        const double V = p.TubeVoltage * phaseSine;
        const double w = CurrentWeight(p.Rectification, phaseSine);
        const double C = WhiddingtonConstant(V);
        const double k = CharacteristicPercent(V);

        // Continuum: bins from 1 keV while i <= 2V, the bound kept as a real number (the last
        // bin is floor(2V), never the nearest whole number). Slowing down from V, the electron
        // emits photons of energy E at every T >= E it passes, and each photon leaves the target
        // along the path from the depth where the electron has slowed to T.
        const double lastBin = 2 * V;
        CalculateContinuum(kernel, state.Table.MuW, {V, C, cot}, state.BinEmission);

        // Tungsten K lines, a share k % of the continuum of this phase angle.
        if (V > KLineThreshold) {
            double continuumSum = 0;
            for (int i = 2; i <= lastBin; ++i)
                continuumSum = continuumSum + state.BinEmission[i];
            const double P = continuumSum * k * 0.01;
            for (const CharacteristicLine& line : TungstenKLines)
                state.BinEmission[line.Bin] = state.BinEmission[line.Bin] + line.Fraction * P;
        }

        // The waveform sum is weighted by the tube current, never divided by the number of
        // angles or the sum of the weights.
        for (int i = 2; i <= lastBin; ++i)
            state.TubeSpectrum[i] = state.TubeSpectrum[i] + state.BinEmission[i] * w;
    }
    return Completed();
}

} // namespace kermacf
