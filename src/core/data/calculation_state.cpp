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
        SetRectification(state, *rectification);
    return rectification.has_value();
}

void SetRectification(CalculationState& state, Rectification rectification)
{
    state.Parameters.Rectification = rectification;
}

bool StoreField(CalculationState& state, int fieldNumber, std::string_view text)
{
    if (fieldNumber < 1 || fieldNumber > InputFieldCount)
        return false;
    StoreField(state, static_cast<InputField>(fieldNumber), text);
    return true;
}

void StoreField(CalculationState& state, InputField field, std::string_view text)
{
    const double number = ParseLeadingNumber(text);
    BeamParameters& p = state.Parameters;
    switch (field) {
    case InputField::TargetAngle:
        p.TargetAngle = number;
        break;
    case InputField::InherentFilter:
        p.InherentFilter = FilterCmFromMm(number);
        break;
    case InputField::AddedAl:
        p.AddedAl = FilterCmFromMm(number);
        break;
    case InputField::AddedCu:
        p.AddedCu = FilterCmFromMm(number);
        break;
    case InputField::TubeVoltage:
        p.TubeVoltage = number;
        break;
    }
}

} // namespace kermacf
