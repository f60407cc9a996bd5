// SPDX-License-Identifier: MIT
// The published reference values the program is compared with, each with its source: standard
// radiation qualities with their half-value layers (mm Al), one laboratory's realisation of them,
// measured half-value layers of a fixed filtration, and water-to-air ratios by half-value layer.
#pragma once

#include <array>
#include <string_view>

namespace kermacf::validation {

// IEC 61267:2005 RQR 2 to RQR 10, as tabulated in IAEA TRS-457 (2007), Table 6.2: tube voltage
// and first half-value layer. EneaTotalAlMm is the total filtration (mm Al) with which the
// ENEA-INMRI realises the quality on its 30 degree tube. Homogeneity is the quality's homogeneity
// coefficient h (first over second HVL) of IEC 61267:2005, Table 3.
struct RqrQuality
{
    std::string_view Name;
    double TubeVoltageKv;
    double HvlMm;
    double EneaTotalAlMm;
    double Homogeneity;
};

inline constexpr std::array<RqrQuality, 9> RqrQualities = {{
    {"RQR 2", 40, 1.42, 2.70, 0.81},
    {"RQR 3", 50, 1.78, 2.59, 0.76},
    {"RQR 4", 60, 2.19, 2.88, 0.74},
    {"RQR 5", 70, 2.58, 3.19, 0.71},
    {"RQR 6", 80, 3.01, 3.39, 0.69},
    {"RQR 7", 90, 3.48, 3.57, 0.68},
    {"RQR 8", 100, 3.97, 3.70, 0.68},
    {"RQR 9", 120, 5.00, 4.13, 0.68},
    {"RQR 10", 150, 6.57, 4.72, 0.72},
}};

// The tube on which the fitted filtrations are reported (the calculator's default angle), and
// the anode angle of the ENEA-INMRI tube.
inline constexpr double RqrTargetAngleDeg = 12.0;
inline constexpr double EneaTargetAngleDeg = 30.0;

// PTB's catalogue of X-ray spectra (U. Ankerhold, PTB-Dos-34, 2000): a 20 degree tungsten anode,
// constant potential, 2.5 mm Al plus 1 mm Be and 950 mm of air; measured first HVL (mm Al).
struct MeasuredHvl
{
    double TubeVoltageKv;
    double HvlMm;
};

inline constexpr std::array<MeasuredHvl, 8> PtbMeasuredHvls = {{
    {40, 1.36},
    {50, 1.72},
    {60, 2.02},
    {70, 2.29},
    {80, 2.59},
    {90, 2.91},
    {100, 3.23},
    {120, 3.88},
}};

inline constexpr double PtbTargetAngleDeg = 20.0;
inline constexpr double PtbAluminiumMm = 2.5;
inline constexpr double PtbBerylliumMm = 1.0;
inline constexpr double PtbAirMm = 950.0;
// Densities for the beryllium window and the air path: NIST's Table 1 for Be, and dry air at
// 20 degrees C and 101.325 kPa.
inline constexpr double BerylliumDensityGPerCm3 = 1.848;
inline constexpr double AirDensityGPerCm3 = 1.205e-3;

// AAPM TG-61 (C.-M. Ma et al., Med. Phys. 28, 868 (2001)), Table IV: the ratio of the mass
// energy-absorption coefficients of water and air, averaged over the spectrum, by first HVL.
struct WaterToAirRatio
{
    double HvlMm;
    double Ratio;
};

inline constexpr std::array<WaterToAirRatio, 8> Tg61WaterToAir = {{
    {1.0, 1.020},
    {1.5, 1.017},
    {2.0, 1.018},
    {3.0, 1.021},
    {4.0, 1.025},
    {5.0, 1.029},
    {6.0, 1.034},
    {8.0, 1.045},
}};

// The stated uncertainty of the energy-absorption coefficients: the combined standard
// uncertainty of mu_en/rho for kilovoltage X-ray spectra up to 100 kV, per cent (P. Andreo,
// D. T. Burns and F. Salvat, Phys. Med. Biol. 57, 2117 (2012); 2.5 % for mammography spectra).
inline constexpr double EnergyAbsorptionUncertaintyPercent = 1.6;

} // namespace kermacf::validation
