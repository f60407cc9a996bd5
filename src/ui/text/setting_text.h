// SPDX-License-Identifier: MIT
// A tube setting in words for the windows, the report and file names: the option caption of its
// waveform, one line summing the setting up, and the name proposed for its report file.
#pragma once

#include <optional>

#include <QString>

#include "data/beam_parameters.h"

namespace kermacf {

// The caption of the waveform's option button on the main window ("定電圧・インバータ", ...).
// The main window's caption of the waveform: in the windows' current language, or always in
// Japanese for the copy, which the batch tool reads back by these captions.
enum class CaptionLanguage
{
    Current,
    Japanese,
};
[[nodiscard]] QString RectificationCaption(Rectification rectification,
                                           CaptionLanguage language = CaptionLanguage::Current);

// "75 kV, 定電圧・インバータ, ターゲット角度 12 度, 固有フィルタ 2.5 mm Al, 付加フィルタ 1 mm Al
// + 0 mm Cu"; with a measured HVL the inherent filtration was fitted to, "固有フィルタ 3.405 mm Al
// (実測HVL 3.2 mm Al から)".
[[nodiscard]] QString SettingSummary(const BeamParameters& parameters,
                                     std::optional<double> measuredHvlMm = std::nullopt);

// "固有フィルタ 3.405 mm Al (実測HVL 3.2 mm Al から)": the note of a fitted filtration.
[[nodiscard]] QString FittedFilterNote(const BeamParameters& parameters, double measuredHvlMm);

// "<stem>_75kV_CP_2.5Al_1Al_0Cu.<extension>": voltage, waveform (CP, 3P12, 1PFW), inherent
// filtration, added aluminium and copper in mm. The setting adds only digits, letters, '.', '-'
// and '_'.
[[nodiscard]] QString SettingFileName(const BeamParameters& parameters, const QString& stem,
                                      const QString& extension);

// The report's: "kermacf_75kV_CP_2.5Al_1Al_0Cu.pdf".
[[nodiscard]] QString ReportFileName(const BeamParameters& parameters);

} // namespace kermacf
