// SPDX-License-Identifier: MIT
// Beam descriptors beyond the calculator's values, from a completed calculation: the second
// half-value layer and the homogeneity coefficient (mm Al, from the same transmission curve),
// the photon-fluence-weighted mean energy of the filtered beam (keV), the first half-value layer
// in copper (mm Cu) and the total filtration (mm Al); and a measured second HVL set beside the
// model's.
#pragma once

#include <cmath>
#include <optional>

#include "data/calculation_state.h"
#include "model/copper_quality.h"

namespace kermacf {

struct BeamDescriptors
{
    std::optional<double> Hvl2Mm;                 // mm Al, from 50 % to 25 % transmission
    std::optional<double> HomogeneityCoefficient; // first HVL over second HVL
    std::optional<double> MeanEnergyKeV;          // photon-fluence-weighted, keV
    std::optional<double> HvlCuMm;                // mm Cu, first HVL in copper
    TotalFiltration Filtration;                   // 総ろ過, mm Al
};

// Reads Transmission, Hvl, KermaWeights, MuenAir and TubeVoltage of a calculation that
// CalculateSpectrum has completed (running a curve stopped short of 25 % on). The second HVL (and
// so the homogeneity coefficient) is absent when the 25 % point lies beyond the 3 cm of the
// transmission curve; the mean energy is absent when the air coefficient is not positive in a bin
// that carries weight; the copper quantities as CopperHalfValueLayerMm and
// CopperAluminiumEquivalentMm say.
[[nodiscard]] BeamDescriptors DescribeBeam(CalculationState& state);

// The photon-fluence-weighted mean energy (keV) over bins 2 to 2 * TubeVoltage: the beam is an
// energy fluence Psi_i proportional to KermaWeights[i] / MuenAir[i], its photon fluence is
// Psi_i / E_i, so the mean is sum Psi_i / sum (Psi_i / E_i).
[[nodiscard]] std::optional<double> MeanPhotonEnergy(const CalculationState& state);

// A measured second HVL beside the model's for the same setting. The model's beam has the measured
// first HVL when the inherent filtration was fitted to it; a second HVL that still differs by more
// than Hvl2AgreementPercent says that the measured beam's spectrum has another shape (another
// voltage, another filter material, another waveform) than the model's for this setting.
inline constexpr double Hvl2AgreementPercent = 5.0;
struct Hvl2Comparison
{
    double MeasuredMm = 0.0;        // mm Al
    double ModelMm = 0.0;           // mm Al
    double DifferencePercent = 0.0; // (measured - model) / model * 100
    // Beyond 5 % either way; a difference that is 5 % but for the rounding of its two values
    // (4.2 against 4 mm) is not.
    [[nodiscard]] bool Differs() const
    {
        return !(std::fabs(DifferencePercent) <= Hvl2AgreementPercent * (1 + 1e-12));
    }
};
// Absent when the model has no second HVL (beyond its transmission curve) or the measured one is
// not a positive finite number.
[[nodiscard]] std::optional<Hvl2Comparison> CompareHvl2(const BeamDescriptors& model,
                                                        double measuredMm);

} // namespace kermacf
