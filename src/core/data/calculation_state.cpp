// SPDX-License-Identifier: MIT
#include "data/calculation_state.h"

#include "data/field_text.h"

namespace kermacf {

void SetDefaults(CalculationState& state)
{
    state.Parameters = DefaultBeamParameters();
}

bool SetRectification(CalculationState& state, int optionNumber)
{
    return RectificationFromNumber(optionNumber, state.Parameters.Rectification);
}

bool StoreField(CalculationState& state, int fieldNumber, std::string_view text)
{
    const double number = ParseLeadingNumber(text);
    // Filters are typed in mm and held in cm: a multiplication by the double nearest 0.1, not a
    // division by 10 (3 mm gives a hair above the double nearest 0.3 cm).
    constexpr double MillimetresToCentimetres = 0.1;
    BeamParameters& p = state.Parameters;
    switch (fieldNumber) {
    case 1:
        p.TargetAngle = number;
        return true;
    case 2:
        p.InherentFilter = number * MillimetresToCentimetres;
        return true;
    case 3:
        p.AddedAl = number * MillimetresToCentimetres;
        return true;
    case 4:
        p.AddedCu = number * MillimetresToCentimetres;
        return true;
    case 5:
        p.TubeVoltage = number;
        return true;
    default:
        return false;
    }
}

} // namespace kermacf
