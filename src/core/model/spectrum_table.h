// SPDX-License-Identifier: MIT
// The spectra of one calculation as a table with one line per 0.5 keV bin: the energy, the
// emitted energy fluence, the air-kerma weight and the relative photon fluence of the filtered
// beam. These are the columns of kermacf-batch --spectrum and of the windows' spectrum export,
// defined here once with their meanings and units.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/calculation_state.h"
#include "data/energy_grid.h"
#include "data/status.h"

namespace kermacf {

// A column of an output table: its name and what its values are, with units.
struct TableColumn
{
    std::string_view Name;
    std::string_view Meaning;
};

// The first column of a spectrum table: which calculation a line belongs to.
inline constexpr TableColumn SpectrumRowColumn{
    "row", "the calculation the line belongs to: the data row of the settings, counted from 1"};
// The last column: empty, or on the single line of a refused calculation the reason.
inline constexpr TableColumn SpectrumErrorColumn{
    "error", "empty; on the single line of a refused calculation, the reason"};

// The per-bin values, in the order of their columns.
enum class SpectrumColumn
{
    EnergyKeV,
    TubeSpectrum,
    KermaWeight,
    PhotonFluence,
};
inline constexpr int SpectrumColumnCount = 4;

inline constexpr std::array<TableColumn, SpectrumColumnCount> SpectrumColumns = {{
    {"energy_kev", "photon energy of the bin, keV: 0.5 to 150 in steps of 0.5 (bins 1 to 300)"},
    {"tube_spectrum", "energy fluence emitted by the target, summed over the voltage waveform, "
                      "before any filter; relative units (the model's own scale)"},
    {"kerma_weight", "share of the air kerma of the filtered beam that falls in the bin; "
                     "dimensionless, the bins of a calculation sum to 1"},
    {"photon_fluence", "relative photon fluence of the filtered beam: share of its photons that "
                       "fall in the bin; dimensionless, the bins of a calculation sum to 1"},
}};

// One line per bin: line k holds bin k + 1 (energy 0.5 * (k + 1) keV).
using SpectrumLine = std::array<double, SpectrumColumnCount>;
using SpectrumTable = std::array<SpectrumLine, BinCount>;

// The photon fluence of the filtered beam over bins 2 to 2 * TubeVoltage of a calculation that
// CalculateSpectrum has completed, before any normalising. The model's spectrum is an energy
// fluence: a bin's air kerma is its energy fluence Psi_i times the air energy-absorption
// coefficient, so Psi_i is proportional to KermaWeights[i] / MuenAir[i], and the photon fluence
// to Psi_i / E_i. Bins without air kerma, and every bin outside the beam, hold 0.
struct PhotonFluence
{
    std::array<double, BinCount + 1> PerBin{}; // Psi_i / E_i, indexed by bin
    double EnergySum = 0.0;                    // sum of Psi_i
    double PhotonSum = 0.0;                    // sum of Psi_i / E_i
    Status Refusal; // NonPositiveCoefficient (MuenAir, the bin) when a bin that carries air
                    // kerma has an air coefficient that is not positive; the sums are then void
};
[[nodiscard]] PhotonFluence FormPhotonFluence(const CalculationState& state);

// Tabulates a calculation that CalculateSpectrum has completed (reads TubeSpectrum,
// KermaWeights, Table.MuenAir and TubeVoltage). Only bins 2 to 2 * TubeVoltage belong to the
// beam; every other bin holds 0 whatever an earlier calculation left in the state. The photon
// fluence column is FormPhotonFluence's, normalised to sum to 1. Refuses as FormPhotonFluence
// does, since a bin's photon fluence cannot then be formed; `table` is then unchanged.
[[nodiscard]] Status TabulateSpectrum(const CalculationState& state, SpectrumTable& table);

} // namespace kermacf
