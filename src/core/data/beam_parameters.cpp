// SPDX-License-Identifier: MIT
#include "data/beam_parameters.h"

namespace kermacf {

BeamParameters DefaultBeamParameters()
{
    // The texts of the fields at start ("12", "2.5", "1.0", "0", "75") as the field rule stores
    // them: the filters in mm times the double nearest 0.1.
    BeamParameters p;
    p.TargetAngle = 12.0;
    p.InherentFilter = FilterCmFromMm(2.5);
    p.AddedAl = FilterCmFromMm(1.0);
    p.AddedCu = FilterCmFromMm(0.0);
    p.TubeVoltage = 75.0;
    p.Rectification = Rectification::ConstantPotential;
    return p;
}

std::optional<Rectification> RectificationFromNumber(int number)
{
    switch (number) {
    case 1:
        return Rectification::ConstantPotential;
    case 2:
        return Rectification::ThreePhase12Peak;
    case 3:
        return Rectification::SinglePhaseFullWave;
    default:
        return std::nullopt;
    }
}

} // namespace kermacf
