// SPDX-License-Identifier: MIT
// The six user parameters of one tube setting, in the units the calculation uses.
#pragma once

#include <cstdint>
#include <optional>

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

// Filters are entered in mm and held in cm: a multiplication by the double nearest 0.1, not a
// division by 10 (3 mm gives a hair above the double nearest 0.3 cm). The windows' fields, the
// batch tool's columns and the HVL match all store a filter this way, so that the same text gives
// the same results to the last bit.
inline constexpr double MillimetresToCentimetres = 0.1;
[[nodiscard]] constexpr double FilterCmFromMm(double mm)
{
    return mm * MillimetresToCentimetres;
}
// Thicknesses held in cm are reported in mm.
inline constexpr double CentimetresToMillimetres = 10.0;

// The setting the calculator starts with: 12 degrees, 2.5 mm Al inherent, 1.0 mm Al added,
// no copper, 75 kV, constant potential.
[[nodiscard]] BeamParameters DefaultBeamParameters();

// Maps the option number 1, 2 or 3 to its waveform; any other number has none.
[[nodiscard]] std::optional<Rectification> RectificationFromNumber(int number);

} // namespace kermacf
