// SPDX-License-Identifier: MIT
// The six user parameters of one tube setting, in the units the calculation uses.
#pragma once

#include <cstdint>

namespace kermacf {

// High-voltage waveform of the generator.
enum class Rectification : std::int16_t
{
    ConstantPotential = 1,   // constant potential or inverter generator
    ThreePhase12Peak = 2,    // three-phase twelve-peak
    SinglePhaseFullWave = 3, // single-phase full-wave
};

struct BeamParameters
{
    double TargetAngle = 0.0;    // degrees
    double InherentFilter = 0.0; // cm of aluminium (aluminium equivalent)
    double AddedAl = 0.0;        // cm of aluminium
    double AddedCu = 0.0;        // cm of copper
    double TubeVoltage = 0.0;    // kV (peak)
    kermacf::Rectification Rectification = kermacf::Rectification::ConstantPotential;
};

// The setting the calculator starts with: 12 degrees, 2.5 mm Al inherent, 1.0 mm Al added,
// no copper, 75 kV, constant potential.
[[nodiscard]] BeamParameters DefaultBeamParameters();

// Maps the option number 1, 2 or 3 to its waveform; any other number has none.
[[nodiscard]] bool RectificationFromNumber(int number, Rectification& out);

} // namespace kermacf
