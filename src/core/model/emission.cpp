// SPDX-License-Identifier: MIT
#include "model/emission.h"

#include <cmath>
#include <optional>

#include "data/parameter_checks.h"
#include "kernels/vector_exp.h"
#include "model/electron_walk.h"
#include "model/emission_kernel.h"
#include "model/target_angle.h"
#include "portable_math.h"

namespace kermacf {
namespace {

struct PhaseAngleSet
{
    int First;
    int Last;
    int Step;
};

// Sampling of the voltage waveform, in degrees of phase: constant potential at its peak only; a
// 12-pulse supply over its ripple band, since a p-pulse rectifier's output swings between
// cos(180/p degrees) and 1 of the peak (p = 12: cos 15 = sin 75, a 3.4 % ripple); a single-phase
// half wave over its whole rise, every 2 degrees.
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

// The share of the peak voltage from which a single-phase tube's current no longer rises: there
// every electron the filament emits reaches the anode, and the current is the filament's
// temperature-limited emission (the Richardson-Dushman law: S. Dushman, Phys. Rev. 21, 623
// (1923)), which the voltage does not change. The knee at three quarters of the peak is this
// model's assumption for a tube run at its rated current, not a measured value.
constexpr double CurrentSaturationShare = 0.75; // of the peak voltage

// Relative tube current at a phase angle (single-phase only): below saturation the current of a
// space-charge-limited diode rises with the 1.5 power of the voltage (the Child-Langmuir law:
// C. D. Child, Phys. Rev. 32, 492 (1911); I. Langmuir, Phys. Rev. 2, 450 (1913)); from
// CurrentSaturationShare of the peak voltage on it is constant. Dimensionless.
double CurrentWeight(Rectification rectification, double phaseSine)
{
    if (rectification != Rectification::SinglePhaseFullWave)
        return 1.0;
    double s = phaseSine / CurrentSaturationShare;
    if (s > 1.0)
        s = 1.0;
    return math::Pow(s, 1.5);
}

// Thomson-Whiddington constant C at voltage V (keV^2 cm^2/g), from the law T0^2 - T^2 = C rho x
// for the energy T left after a mass depth rho x (R. Whiddington, Proc. R. Soc. Lond. A 86, 360
// (1912)); its dependence on the incident energy as a quartic in V, fitted in the tungsten-target
// model of Tucker, Barnes and Chakraborty, Med. Phys. 18, 211 (1991). Each coefficient multiplies
// its power of V, and the terms are summed from left to right.
double WhiddingtonConstant(double V)
{
    const double V2 = V * V;
    const double V3 = V2 * V;
    const double V4 = V3 * V;
    return 141766 + 12157 * V - 111.046 * V2 + 0.552536 * V3 - 0.000970158 * V4;
}

// K-line output in percent of the continuum at voltage V (kV). The lines are added as a ratio to
// the continuum that grows with the voltage above the K edge, the approach of the spectrum model
// of R. Birch and M. Marshall, Phys. Med. Biol. 24, 505 (1979), fitted to measured tungsten
// spectra. Here the ratio is the inverse of a quadratic fit of the voltage against the
// percentage, V = 70 + 4.55528 k + 2.19964 k^2 (kV, k in %): 1.3 % at 80 kV, 2.8 % at 100 kV,
// 5.1 % at 150 kV. Zero up to 70 kV, used unclamped above.
double CharacteristicPercent(double V)
{
    if (V > KLineThreshold)
        return (std::sqrt(8.79856 * V - 595.149) - 4.55528) / 4.39928;
    return 0.0;
}

} // namespace

Status CalculateEmission(CalculationState& state)
{
    // The emission of every electron step, tabulated once for all tube settings.
    return CalculateEmission(state, SharedEmissionKernel());
}

Status CalculateEmission(CalculationState& state, const EmissionKernel& kernel)
{
    const BeamParameters& p = state.Parameters;
    if (Status status = CheckFinite(
            {{p.TubeVoltage, Subject::TubeVoltage}, {p.TargetAngle, Subject::TargetAngle}});
        !status.Ok())
        return status;
    if (Status status = CheckTubeVoltageOnGrid(p.TubeVoltage); !status.Ok())
        return status;

    const std::optional<double> cotangent = Cotangent(p.TargetAngle);
    if (!cotangent)
        return {Limit::TargetAngleTangentZero, p.TargetAngle, Subject::TargetAngle, 0};
    const double cot = *cotangent;

    for (int i = 1; i <= BinCount; ++i)
        state.TubeSpectrum[i] = 0.0;

    const PhaseAngleSet angles = PhaseAnglesOf(p.Rectification);

    for (int a = angles.First; a <= angles.Last; a += angles.Step) {
        const double phaseSine = PhaseSine(a);
        const double V = p.TubeVoltage * phaseSine;
        const double w = CurrentWeight(p.Rectification, phaseSine);
        const double C = WhiddingtonConstant(V);
        const double k = CharacteristicPercent(V);

        // Continuum: bins from 1 keV while i <= 2V, the bound kept as a real number (the last
        // bin is floor(2V), never the nearest whole number). Slowing down from V, the electron
        // emits photons of energy E at every T >= E it passes, and each photon leaves the target
        // along the path from the depth where the electron has slowed to T.
        const int lastBin = LastBinAt(V);
        CalculateContinuum(kernel, state.Table.MuW, {V, C, cot}, state.BinEmission);

        // Tungsten K lines, a share k % of the continuum of this phase angle.
        // The continuum's sum is taken in lanes of bins (SumInLanes), the same on every code
        // path; against the sum in bin order it differs in the last bits only.
        if (V > KLineThreshold) {
            const double continuumSum = SumInLanes(state.BinEmission.data() + 2, lastBin - 1);
            const double P = continuumSum * k * 0.01;
            for (const CharacteristicLine& line : TungstenKLines)
                state.BinEmission[line.Bin] = state.BinEmission[line.Bin] + line.Fraction * P;
        }

        // The waveform sum is weighted by the tube current, never divided by the number of
        // angles or the sum of the weights.
        for (int i = 2; i <= lastBin; ++i)
            state.TubeSpectrum[i] = state.TubeSpectrum[i] + state.BinEmission[i] * w;
    }
    // Without self-absorption every bin below the peak voltage emits (the bin at it does not); a
    // spectrum of zeros means that the path out of the target, which grows as the cotangent of
    // the angle, absorbed it all (an angle of 1e-300 degrees), and the angle is named rather than
    // the filtered beam's kerma.
    bool emits = false;
    for (int i = 2; i <= LastBinAt(p.TubeVoltage) && !emits; ++i)
        emits = state.TubeSpectrum[i] > 0.0;
    if (!emits && 2 * p.TubeVoltage > 2)
        return {Limit::TargetAbsorbsBeam, p.TargetAngle, Subject::TargetAngle, 0};
    return Completed();
}

} // namespace kermacf
