// SPDX-License-Identifier: MIT
// What the windows keep of the last completed calculation, so that copying, the spectrum window
// and the report describe the setting as it was calculated, not the fields as edited since.
#pragma once

#include <optional>
#include <string>

#include <QDateTime>

#include "data/calculation_state.h"
#include "model/beam_descriptors.h"
#include "model/spectrum_table.h"

namespace kermacf {

struct CalculationRecord
{
    // A copy of the state as CalculateSpectrum and CalculateSpectrumFactors left it: the
    // parameters as calculated, the spectra, Hvl, EffectiveEnergy and SpectrumFactors.
    CalculationState State;
    // The factors at the effective energy; none when that calculation is refused.
    std::optional<MaterialFactors> ReferenceFactors;
    // The per-bin table of the beam; none when it cannot be formed.
    std::optional<SpectrumTable> Spectrum;
    std::optional<double> MeanEnergyKeV; // photon-fluence-weighted mean energy
    QDateTime CalculatedAt;
    // When the inherent filtration was fitted to a measured first HVL: that HVL, mm Al.
    std::optional<double> MeasuredHvlMm;
    // The second HVL, the homogeneity coefficient and the mean energy, as the batch tool's
    // columns give them.
    BeamDescriptors Descriptors;
    // A measured second HVL given with the fit, mm Al, set beside the model's.
    std::optional<double> MeasuredHvl2Mm;
    // The SHA-256 of the coefficient table when it is not the shipped one; else empty. The
    // copy, the spectrum window's title and its CSVs say so.
    std::string ForeignTableSha256;
};

// Records a state whose spectrum factors have just been calculated, with the SHA-256 of its
// table when that is not the shipped one; the state itself is left as it is (the reference
// factors are formed on the copy).
[[nodiscard]] CalculationRecord RecordCalculation(const CalculationState& state,
                                                  const std::string& foreignTableSha256 = {});

} // namespace kermacf
