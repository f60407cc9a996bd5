// SPDX-License-Identifier: MIT
// The X-ray spectrum leaving the tungsten target, before any filtration: bremsstrahlung of the
// electrons slowing down in the target (Thomson-Whiddington range, each photon attenuated on its
// way out) plus the four tungsten K lines above 70 kV, summed over the sampled voltage waveform.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// A tungsten K line of the emission at its nearest grid bin.
struct CharacteristicLine
{
    enum class Series
    {
        Alpha,
        Beta,
    };
    int Bin;
    double Fraction; // of the total K-line output
    Series Group;
};

// Tungsten K alpha 1, K alpha 2, K beta 1, K beta 2 at the grid bins nearest to their energies
// (59.32, 57.98, 67.24 and 69.1 keV: R. D. Deslattes et al., Rev. Mod. Phys. 75, 35 (2003)),
// that is 59.5, 58, 67 and 69 keV, added in this order. The fractions are the lines' shares of
// the K output (1 : 0.576 : 0.321 : 0.084 relative to K alpha 1), in line with the radiative
// transition rates of tungsten (J. H. Scofield, At. Data Nucl. Data Tables 14, 121 (1974)).
inline constexpr CharacteristicLine TungstenKLines[] = {
    {119, 0.5048, CharacteristicLine::Series::Alpha},
    {116, 0.2908, CharacteristicLine::Series::Alpha},
    {134, 0.162, CharacteristicLine::Series::Beta},
    {138, 0.0424, CharacteristicLine::Series::Beta}};

// The K lines are emitted only at phase voltages above this, just above the tungsten K edge
// (69.525 keV: Deslattes et al. 2003, as above).
inline constexpr double KLineThreshold = 70.0; // kV

// Reads TargetAngle, TubeVoltage, Rectification and MuW; clears and fills TubeSpectrum (bins 2 up
// to twice the peak voltage, relative units) and leaves the 90-degree emission in BinEmission.
// Refuses a non-finite angle or voltage, a voltage above 150 kV and a target angle whose tangent
// is zero; a voltage of 1 kV or less fills no bin.
Status CalculateEmission(CalculationState& state);

class EmissionKernel;
// The same with the electron-step terms of `kernel` instead of the shared table: for comparing the
// model with another value of one of its constants.
Status CalculateEmission(CalculationState& state, const EmissionKernel& kernel);

} // namespace kermacf
