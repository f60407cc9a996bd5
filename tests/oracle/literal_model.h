// SPDX-License-Identifier: MIT
// The reference evaluation of the beam model and the conversion factors that the optimised core
// must agree with: every formula written out plainly, in the order of operations of its
// definition (3.14159 for pi, 0.693147 for ln 2, loop ends compared as real numbers, sums from 0.0
// in ascending bin order, product before quotient, the aluminium steps cumulative and in place,
// the strict and non-strict bracket comparisons). It shares only the data types with the core.
// Its one guard is that no loop reads or writes outside bins 0..300; where a search would run
// past the grid it stops and says so. Which settings the calculation refuses is decided in
// Evaluate, from the limits of the data model, not inside the formulas.
#pragma once

#include "data/beam_parameters.h"
#include "data/calculation_state.h"
#include "data/coefficient_table.h"
#include "data/energy_grid.h"
#include "data/status.h"

namespace kermacf::literal {

// The electron walk and photon exit of one phase angle at instantaneous voltage V (kV): fills
// binEmission[2 .. floor(2 V)] with the continuum, nothing else. cot is 1 / tan of the target
// angle.
void PhaseContinuum(const CoefficientTable& table, double V, double cot, BinArray& binEmission);

// Adds the four tungsten K lines to binEmission when V > 70 kV (strictly).
void AddCharacteristicLines(double V, BinArray& binEmission);

// Tube emission summed over the phase angles of the waveform: tubeSpectrum[1..300] cleared, then
// the weighted emission of every angle added.
void Emission(const CoefficientTable& table, const BeamParameters& parameters,
              BinArray& tubeSpectrum);

struct KermaSums
{
    double KermaTotal = 0.0;        // sum of the air kerma before normalisation
    double UnattenuatedKerma = 0.0; // sum of the normalised values as stored
};

// Filtration, air-kerma weighting and normalisation over bins 2 .. 2 * TubeVoltage (at most 300).
KermaSums KermaWeights(const CoefficientTable& table, const BeamParameters& parameters,
                       const BinArray& tubeSpectrum, BinArray& kermaSpectrum,
                       BinArray& kermaWeights);

struct BeamQualityResult
{
    BinArray Transmission{};  // entries 1..300, percent
    int HalfValueStep = 0;    // i, the first entry from 2 on below 50 %; 0 when none up to 300
    double Hvl = 0.0;         // cm of aluminium
    double EffectiveMu = 0.0; // 1/cm
    int EnergyBin = 0;        // j, the first bin from 2 on with MuAl below EffectiveMu; 0 if none
    double EffectiveEnergy = 0.0; // keV
};

// Transmission curve, half-value layer and effective energy; kermaSpectrum is attenuated in
// place by 300 steps of 0.01 cm of aluminium.
BeamQualityResult BeamQuality(const CoefficientTable& table, double tubeVoltage,
                              double unattenuatedKerma, BinArray& kermaSpectrum);

// Air-kerma weighted mean of Muen(material) / MuenAir over bins 5 .. 2 * TubeVoltage.
MaterialFactors SpectrumFactors(const CoefficientTable& table, double tubeVoltage,
                                const BinArray& kermaWeights);

// Value of a column at energy E (keV), log-log between the bins that bracket E; 0 when the
// bracket lies outside bins 1..300.
double InterpolateLogLog(const BinArray& column, double E);

// Coefficient ratios at the effective energy.
MaterialFactors ReferenceFactors(const CoefficientTable& table, double effectiveEnergy);

// One setting through the whole calculate road. Refusal names the first limit of the data model
// the setting meets (Limit::None when every result is defined); the arrays and numbers hold what
// was computed up to that point.
struct Result
{
    Limit Refusal = Limit::None;
    BinArray TubeSpectrum{};
    BinArray KermaWeights{};
    KermaSums Sums;
    BeamQualityResult Quality;
    MaterialFactors SpectrumFactors;
    MaterialFactors ReferenceFactors;
};

Result Evaluate(const CoefficientTable& table, const BeamParameters& parameters);

} // namespace kermacf::literal
