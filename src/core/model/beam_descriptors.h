// SPDX-License-Identifier: MIT
// Beam descriptors beyond the calculator's values, from a completed calculation: the second
// half-value layer and the homogeneity coefficient (mm Al, from the same transmission curve),
// and the photon-fluence-weighted mean energy of the filtered beam (keV).
#pragma once

#include <optional>

#include "data/calculation_state.h"

namespace kermacf {

struct BeamDescriptors
{
    std::optional<double> Hvl2Mm;                 // mm Al, from 50 % to 25 % transmission
    std::optional<double> HomogeneityCoefficient; // first HVL over second HVL
    std::optional<double> MeanEnergyKeV;          // photon-fluence-weighted, keV
};

// Reads Transmission, Hvl, KermaWeights, MuenAir and TubeVoltage of a calculation that
// CalculateSpectrum has completed (running a curve stopped short of 25 % on). The second HVL (and
// so the homogeneity coefficient) is absent when the 25 % point lies beyond the 3 cm of the
// transmission curve; the mean energy is absent when the air coefficient is not positive in a bin
// that carries weight.
[[nodiscard]] BeamDescriptors DescribeBeam(CalculationState& state);

// The photon-fluence-weighted mean energy (keV) over bins 2 to 2 * TubeVoltage: the beam is an
// energy fluence Psi_i proportional to KermaWeights[i] / MuenAir[i], its photon fluence is
// Psi_i / E_i, so the mean is sum Psi_i / sum (Psi_i / E_i).
[[nodiscard]] std::optional<double> MeanPhotonEnergy(const CalculationState& state);

} // namespace kermacf
