// SPDX-License-Identifier: MIT
// The conventional beam-quality measures: the aluminium transmission curve in steps of 0.1 mm,
// the half-value layer from log-linear interpolation of it, and the effective energy at which
// aluminium's attenuation coefficient equals the beam's (log-log interpolation in MuAl).
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// The transmission at which the second half-value layer ends, percent.
inline constexpr double QuarterTransmissionPercent = 25.0;

// How much of the transmission curve a calculation runs: all 300 steps; only as far as the
// second half-value layer needs (the results of a calculation read nothing beyond 25 %); or only
// as far as the half-value layer needs (a search over the filtration reads nothing beyond 50 %).
// A stopped curve ends with the pass of six steps that holds its first entry (from 2 on) below
// the percentage; CompleteTransmissionCurve runs it on.
enum class CurveExtent
{
    Whole,
    ToQuarterValue,
    ToHalfValue,
};

// Reads KermaSpectrum, UnattenuatedKerma, TubeVoltage and MuAl; writes Transmission[1..300],
// Hvl (cm Al) and EffectiveEnergy (keV) and leaves KermaSpectrum behind 3 cm of aluminium.
// Refuses when the half-value point lies beyond 3 cm, when the HVL is not positive, when no
// energy bracket exists up to 150 keV, and when a logarithm would be taken of a non-positive
// number. With a stopping extent (see CurveExtent) Hvl, EffectiveEnergy and the refusals are the
// same, Transmission holds entries 1 .. TransmissionStepsDone, each to the last bit as a whole
// curve has it, and KermaSpectrum lies behind that many steps.
Status CalculateBeamQuality(CalculationState& state);
Status CalculateBeamQuality(CalculationState& state, CurveExtent extent);

// Runs a curve that CalculateBeamQuality stopped on as far as `extent` asks, leaving Transmission
// and KermaSpectrum to the last bit as a curve run that far at once leaves them. Does nothing to
// a curve that already reaches that far.
void CompleteTransmissionCurve(CalculationState& state, CurveExtent extent = CurveExtent::Whole);

struct ThicknessResult
{
    bool Ok = false;
    double ThicknessCm = 0.0; // cm of aluminium, when Ok
    Status Refusal;           // when !Ok
};

// Thickness of aluminium at which the transmission curve of the last calculation falls to the
// given percentage, by the same log-linear interpolation as the half-value layer. Used for the
// second half-value layer (25 %). A curve stopped before it falls below the percentage is
// completed first. Refuses (HvlBeyondCurve) when the curve does not fall below the percentage
// within its 300 steps.
[[nodiscard]] ThicknessResult ThicknessAtTransmission(CalculationState& state, double percent);

} // namespace kermacf
