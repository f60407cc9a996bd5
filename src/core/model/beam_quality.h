// SPDX-License-Identifier: MIT
// The conventional beam-quality measures: the aluminium transmission curve in steps of 0.1 mm,
// the half-value layer from log-linear interpolation of it, and the effective energy at which
// aluminium's attenuation coefficient equals the beam's (log-log interpolation in MuAl).
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// How much of the transmission curve a calculation runs: all 300 steps, or only as far as the
// half-value layer needs (a search over the filtration reads nothing beyond it; see
// CompleteTransmissionCurve).
enum class CurveExtent
{
    Whole,
    ToHalfValue,
};

// Reads KermaSpectrum, UnattenuatedKerma, TubeVoltage and MuAl; writes Transmission[1..300],
// Hvl (cm Al) and EffectiveEnergy (keV) and leaves KermaSpectrum behind 3 cm of aluminium.
// Refuses when the half-value point lies beyond 3 cm, when the HVL is not positive, when no
// energy bracket exists up to 150 keV, and when a logarithm would be taken of a non-positive
// number. With CurveExtent::ToHalfValue the curve stops within six steps after the first entry
// (from 2 on) below 50 %: Hvl, EffectiveEnergy and the refusals are the same, Transmission holds
// entries 1 .. TransmissionStepsDone and KermaSpectrum lies behind that many steps.
Status CalculateBeamQuality(CalculationState& state);
Status CalculateBeamQuality(CalculationState& state, CurveExtent extent);

// Runs the rest of a curve that CalculateBeamQuality stopped at the half-value layer, leaving
// Transmission and KermaSpectrum to the last bit as a whole curve leaves them. Does nothing to a
// whole curve.
void CompleteTransmissionCurve(CalculationState& state);

struct ThicknessResult
{
    bool Ok = false;
    double ThicknessCm = 0.0; // cm of aluminium, when Ok
    Status Refusal;           // when !Ok
};

// Thickness of aluminium at which the transmission curve of the last calculation falls to the
// given percentage, by the same log-linear interpolation as the half-value layer. Used for the
// second half-value layer (25 %). Refuses (HvlBeyondCurve) when the curve does not fall below the
// percentage within its 300 steps.
[[nodiscard]] ThicknessResult ThicknessAtTransmission(const CalculationState& state,
                                                      double percent);

} // namespace kermacf
