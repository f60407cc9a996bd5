// SPDX-License-Identifier: MIT
// The six tube parameters as columns of a table: their names, the units of their values, and the
// texts of a stored setting in those units. The batch tool reads its settings files by these
// names and writes them into its tables; the windows' exports write the same columns.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/beam_parameters.h"

namespace kermacf {

// The six tube parameters, in the order of the calculator's fields and options.
enum class SettingColumn
{
    TargetAngle,    // degrees
    InherentFilter, // mm Al equivalent
    AddedAl,        // mm
    AddedCu,        // mm
    TubeVoltage,    // kV peak
    Rectification,  // waveform name (or 1, 2, 3 in a settings file)
};
inline constexpr int SettingColumnCount = 6;

inline constexpr std::array<std::string_view, SettingColumnCount> SettingColumnNames = {
    "target_angle_deg", "inherent_filter_mm_al", "added_al_mm",
    "added_cu_mm",      "tube_voltage_kv",       "rectification"};

// The name under which a waveform is written ("constant-potential", ...).
[[nodiscard]] std::string_view RectificationName(Rectification rectification);

// The setting in the columns' units: the angle in degrees and the voltage in kV in shortest
// round-trip form, the filters back in mm, the waveform by name. The filters were stored as
// mm times 0.1; back in mm they are written to 15 significant digits, so that the text typed
// ("0.3") comes back rather than the rounding of the two multiplications (0.30000000000000004).
[[nodiscard]] std::array<std::string, SettingColumnCount>
SettingTexts(const BeamParameters& parameters);

} // namespace kermacf
