// SPDX-License-Identifier: MIT
#include "data/calculation_state.h"

#include "data/field_text.h"

namespace kermacf {

void CopyAllButTable(const CalculationState& from, CalculationState& state)
{
    state.Parameters = from.Parameters;
    state.BinEmission = from.BinEmission;
    state.TubeSpectrum = from.TubeSpectrum;
    state.KermaSpectrum = from.KermaSpectrum;
    state.KermaWeights = from.KermaWeights;
    state.UnattenuatedKerma = from.UnattenuatedKerma;
    state.Transmission = from.Transmission;
    state.TransmissionStepsDone = from.TransmissionStepsDone;
    state.Hvl = from.Hvl;
    state.EffectiveEnergy = from.EffectiveEnergy;
    state.SpectrumFactors = from.SpectrumFactors;
    state.ReferenceFactors = from.ReferenceFactors;
}

void SetDefaults(CalculationState& state)
{
    state.Parameters = DefaultBeamParameters();
}

bool SetRectification(CalculationState& state, int optionNumber)
{
    const std::optional<Rectification> rectification = RectificationFromNumber(optionNumber);
    if (rectification)
        state.Parameters.Rectification = *rectification;
    return rectification.has_value();
}

bool StoreField(CalculationState& state, int fieldNumber, std::string_view text)
{
    const double number = ParseLeadingNumber(text);
    BeamParameters& p = state.Parameters;
    switch (fieldNumber) {
    case 1:
        p.TargetAngle = number;
        return true;
    case 2:
        p.InherentFilter = FilterCmFromMm(number);
        return true;
    case 3:
        p.AddedAl = FilterCmFromMm(number);
        return true;
    case 4:
        p.AddedCu = FilterCmFromMm(number);
        return true;
    case 5:
        p.TubeVoltage = number;
        return true;
    default:
        return false;
    }
}

} // namespace kermacf
