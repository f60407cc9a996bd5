// SPDX-License-Identifier: MIT
// The quantities of a quality-assurance record that concern copper: the first half-value layer
// in copper (mm Cu), the aluminium equivalent of the added copper for the beam it filters, and the
// total filtration in mm Al that the legal minimum of a diagnostic tube is checked against.
#pragma once

#include <optional>

#include "data/calculation_state.h"

namespace kermacf {

// The copper curve's step (cm): 5 um. The half-value layers of diagnostic beams in copper run
// from about 0.02 mm (40 kV) to above 1 mm; at 40 kV the log-linear interpolation between steps
// of this size lies within 0.05 % of the exact crossing, where the aluminium curve's 0.1 mm would
// leave it to a few steps.
inline constexpr double CopperStepCm = 0.0005;
// The copper curve runs to 1 cm, beyond any diagnostic beam's half-value layer in copper.
inline constexpr int CopperSteps = 2000;

// The copper thickness (mm Cu) that halves the air kerma of the filtered beam of a calculation
// that CalculateSpectrum has completed, by the method of the aluminium HVL: the air-kerma
// spectrum (KermaWeights) is put behind one more step of copper at a time (MuCu), and the
// logarithm of the transmission is interpolated linearly between the two steps around 50 %.
// Absent when the curve does not fall below 50 % within 1 cm, or a transmission is not positive.
[[nodiscard]] std::optional<double> CopperHalfValueLayerMm(const CalculationState& state);

// The aluminium thickness (mm Al) whose air-kerma transmission for the beam that meets the added
// copper equals the copper's: that beam is the tube spectrum behind the inherent and added
// aluminium, the copper's transmission is its air kerma behind AddedCu over its air kerma, and the
// thickness is solved for exactly (Newton's method on the logarithm of the aluminium
// transmission, which is convex and falls with the thickness, so the steps from 0 never overshoot).
// 0 without copper; absent when the beam carries no air kerma or the copper lets none through.
[[nodiscard]] std::optional<double> CopperAluminiumEquivalentMm(const CalculationState& state);

// 総ろ過: the inherent and added aluminium (mm Al) and the added copper's aluminium equivalent.
struct TotalFiltration
{
    double AluminiumMm = 0.0;                 // inherent + added aluminium, mm Al
    std::optional<double> CopperEquivalentMm; // the added copper as mm Al for this beam
    [[nodiscard]] std::optional<double> TotalMm() const
    {
        if (!CopperEquivalentMm)
            return std::nullopt;
        return AluminiumMm + *CopperEquivalentMm;
    }
};
[[nodiscard]] TotalFiltration TotalFiltrationOf(const CalculationState& state);

} // namespace kermacf
