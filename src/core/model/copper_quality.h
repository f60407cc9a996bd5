// SPDX-License-Identifier: MIT
// The quantities of a quality-assurance record that concern copper: the first half-value layer
// in copper (mm Cu), the aluminium equivalent of the added copper for the beam it filters, and the
// total filtration in mm Al that the legal minimum of a diagnostic tube is checked against.
#pragma once

#include <optional>

#include "data/calculation_state.h"

namespace kermacf {

// The thickest copper (cm) a half-value layer is sought in, beyond any diagnostic beam's (from
// about 0.003 mm at 10 kV to above 1 mm at 150 kV behind copper).
inline constexpr double MostCopperCm = 1.0;

// The copper thickness (mm Cu) that halves the air kerma of the filtered beam of a calculation
// that CalculateSpectrum has completed: the thickness at which the air-kerma spectrum
// (KermaWeights) behind copper (MuCu) keeps half its sum, solved for exactly (Newton's method on
// the logarithm of the transmission, as for the aluminium equivalent below). A curve in steps
// as the aluminium HVL's would miss soft beams: their HVL in copper is below a step of 5 um, and
// their transmission bends where the spectrum straddles copper's K edge at 8.98 keV.
// Absent when the transmission does not fall to 50 % within MostCopperCm, or is not positive.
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
