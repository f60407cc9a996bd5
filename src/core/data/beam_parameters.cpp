// SPDX-License-Identifier: MIT
#include "data/beam_parameters.h"

namespace kermacf {

BeamParameters DefaultBeamParameters()
{
    // The texts of the fields at start ("12", "2.5", "1.0", "0", "75") as the field rule stores
    // them: the filters in mm times the double nearest 0.1.
    BeamParameters p;
    p.TargetAngle = 12.0;
    p.InherentFilter = 2.5 * 0.1;
    p.AddedAl = 1.0 * 0.1;
    p.AddedCu = 0.0 * 0.1;
    p.TubeVoltage = 75.0;
    p.Rectification = Rectification::ConstantPotential;
    return p;
}

bool RectificationFromNumber(int number, Rectification& out)
{
    switch (number) {
    case 1:
        out = Rectification::ConstantPotential;
        return true;
    case 2:
        out = Rectification::ThreePhase12Peak;
        return true;
    case 3:
        out = Rectification::SinglePhaseFullWave;
        return true;
    default:
        return false;
    }
}

} // namespace kermacf
