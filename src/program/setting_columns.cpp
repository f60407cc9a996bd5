// SPDX-License-Identifier: MIT
#include "setting_columns.h"

#include <charconv>
#include <system_error>

#include "data/beam_parameters.h"
#include "number_format.h"

namespace kermacf {
namespace {

// Enough digits to recover any text of up to 15 significant digits, few enough to drop the last
// bit that the mm-to-cm-and-back multiplications may leave.
constexpr int FilterSignificantDigits = 15;

std::string FilterMillimetres(double cm)
{
    const double mm = cm * CentimetresToMillimetres;
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, mm, std::chars_format::general,
                                         FilterSignificantDigits);
    double rounded = mm;
    if (ec == std::errc{})
        std::from_chars(text, end, rounded);
    return FormatShortest(rounded);
}

} // namespace

std::string_view RectificationName(Rectification rectification)
{
    switch (rectification) {
    case Rectification::ConstantPotential:
        return "constant-potential";
    case Rectification::ThreePhase12Peak:
        return "three-phase-12-peak";
    case Rectification::SinglePhaseFullWave:
        return "single-phase-full-wave";
    }
    return "";
}

std::array<std::string, SettingColumnCount> SettingTexts(const BeamParameters& parameters)
{
    return {FormatShortest(parameters.TargetAngle),
            FilterMillimetres(parameters.InherentFilter),
            FilterMillimetres(parameters.AddedAl),
            FilterMillimetres(parameters.AddedCu),
            FormatShortest(parameters.TubeVoltage),
            std::string(RectificationName(parameters.Rectification))};
}

} // namespace kermacf
