// SPDX-License-Identifier: MIT
// The program's beams for the published references: filtrations fitted to the standard
// qualities' half-value layers, half-value layers of PTB's fixed filtration, and water-to-air
// factors of beams matched to TG-61's half-value layers. Filters in mm Al, HVLs in mm Al.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/calculation_state.h"
#include "data/energy_grid.h"
#include "reference_values.h"

namespace kermacf::validation {

// One beam as kermacf-batch computes a row; with a measured HVL, the inherent filtration is
// fitted to it first.
struct BeamResult
{
    bool Ok = false;   // the beam computed
    std::string Error; // when !Ok: the refusal, in English
    double InherentFilterMm = 0.0;
    double HvlMm = 0.0;
    double EffectiveEnergyKeV = 0.0;
    MaterialFactors SpectrumFactors;
    MaterialFactors ReferenceFactors;
    std::optional<double> HomogeneityCoefficient; // first over second HVL
};

struct RqrComparison
{
    RqrQuality Quality;
    BeamResult At12Deg; // RqrTargetAngleDeg, constant potential
    BeamResult At30Deg; // EneaTargetAngleDeg, constant potential
};

[[nodiscard]] std::vector<RqrComparison> CompareRqrQualities(const CalculationState& prototype);

// Transmission per bin through PTB's 1 mm Be and 950 mm air, from NIST's mu/rho of beryllium
// and dry air. Throws tablegen::NistFormatError when a NIST file is missing or malformed.
[[nodiscard]] BinArray BerylliumAirTransmission(const std::filesystem::path& nistDir);

struct PtbComparison
{
    MeasuredHvl Reference;
    BeamResult LeftOut; // 2.5 mm Al only: the program's value for PTB's tube
    // The program's air-kerma spectrum of that beam, further attenuated by the Be and the air,
    // its HVL by the program's own rule; absent without the transmission.
    std::optional<double> WithBerylliumAirHvlMm;
    std::string WithBerylliumAirError;
    // The same tube with its inherent filtration fitted to the measured HVL, as kermacf-batch
    // fits a row with measured_hvl_mm_al: how far the factors move when the model's beam is
    // hardened to the measured one.
    BeamResult Fitted;
};

[[nodiscard]] std::vector<PtbComparison>
ComparePtbHvls(const CalculationState& prototype, const std::optional<BinArray>& berylliumAir);

// The voltages tried for each TG-61 HVL, and the inherent filtrations kept: from about the
// filtration of a tube's own window and oil to about the thickest aluminium used before copper.
inline constexpr double Tg61LowestKv = 30;
inline constexpr double Tg61HighestKv = 150;
inline constexpr double Tg61StepKv = 10;
inline constexpr double Tg61LeastFilterMm = 1.0;
inline constexpr double Tg61MostFilterMm = 10.0;

struct Tg61Beam
{
    double TubeVoltageKv;
    BeamResult Beam;
};

struct Tg61Comparison
{
    WaterToAirRatio Reference;
    std::vector<Tg61Beam> Beams; // fitted, with a filtration inside the kept range, by voltage
};

[[nodiscard]] std::vector<Tg61Comparison> CompareTg61Ratios(const CalculationState& prototype);

} // namespace kermacf::validation
