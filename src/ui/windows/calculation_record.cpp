// SPDX-License-Identifier: MIT
#include "windows/calculation_record.h"

#include "factors/reference_factors.h"
#include "model/beam_descriptors.h"

namespace kermacf {

CalculationRecord RecordCalculation(const CalculationState& state,
                                    const std::string& foreignTableSha256)
{
    CalculationRecord record{
        state,        std::nullopt, std::nullopt, std::nullopt,      QDateTime::currentDateTime(),
        std::nullopt, {},           std::nullopt, foreignTableSha256};
    if (CalculateReferenceFactors(record.State).Ok())
        record.ReferenceFactors = record.State.ReferenceFactors;
    SpectrumTable table;
    if (TabulateSpectrum(record.State, table).Ok())
        record.Spectrum = table;
    record.Descriptors = DescribeBeam(record.State);
    record.MeanEnergyKeV = record.Descriptors.MeanEnergyKeV;
    return record;
}

} // namespace kermacf
