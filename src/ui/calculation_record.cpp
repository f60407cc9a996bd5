// SPDX-License-Identifier: MIT
#include "calculation_record.h"

#include "factors/reference_factors.h"
#include "model/beam_descriptors.h"

namespace kermacf {

CalculationRecord RecordCalculation(const CalculationState& state)
{
    CalculationRecord record{state, std::nullopt, std::nullopt, std::nullopt,
                             QDateTime::currentDateTime()};
    if (CalculateReferenceFactors(record.State).Ok())
        record.ReferenceFactors = record.State.ReferenceFactors;
    SpectrumTable table;
    if (TabulateSpectrum(record.State, table).Ok())
        record.Spectrum = table;
    record.MeanEnergyKeV = MeanPhotonEnergy(record.State);
    return record;
}

} // namespace kermacf
