// SPDX-License-Identifier: MIT
// Everything one calculation shares: the coefficient table, the tube setting, the working spectra
// of the beam model and the results. One state per calculator window or batch worker; there is
// nothing global, so states compute side by side.
#pragma once

#include <string_view>

#include "data/beam_parameters.h"
#include "data/coefficient_table.h"
#include "data/energy_grid.h"

namespace kermacf {

// Air kerma to absorbed dose conversion factors, one per material.
// The transmission curve of the half-value layers: the beam behind 1 to TransmissionSteps steps
// of AluminiumStep. A half-value layer (and a second one) beyond its end, TransmissionCurveCm,
// is refused.
inline constexpr int TransmissionSteps = 300;
inline constexpr double AluminiumStep = 0.01; // cm, 0.1 mm per step of the transmission curve
inline constexpr double TransmissionCurveCm = TransmissionSteps * AluminiumStep; // cm Al
static_assert(TransmissionSteps <= BinCount && TransmissionCurveCm == 3.0);

struct MaterialFactors
{
    double Water = 0.0;
    double SoftTissue = 0.0;
    double Skin = 0.0;
};

// What the calculation derives from the coefficient table alone, kept from one calculation to
// the next together with the columns it was derived from. A calculation compares those, bit for
// bit over the bins it reads, with the table's and derives the values afresh where they differ,
// so that a table loaded or changed in place is never read through values of another.
struct TableDerivedValues
{
    // One step of the aluminium curve, exp(-MuAl AluminiumStep), bins 2 .. BinCount.
    bool HasStepTransmission = false;
    BinArray StepTransmissionMuAl{}; // MuAl as it was derived from
    BinArray StepTransmission{};
    BinArray MuAlLogs{}; // math::Log of StepTransmissionMuAl, bins 1 .. BinCount

    // The coefficient ratios material / air of the conversion factors, bins FirstFactorBin ..
    // BinCount: water, soft tissue and skin, each derived from MuenAir and its own column.
    bool HasMuenRatios = false;
    BinArray MuenRatioColumns[4]{}; // MuenAir, MuenWater, MuenSoftTissue, MuenSkin derived from
    BinArray MuenRatios[3]{};
    BinArray MuenLogs[4]{}; // math::Log of MuenRatioColumns, bins 1 .. BinCount
    // The first bin from FirstFactorBin on where MuenAir is 0, BinCount + 1 for none.
    int FirstZeroMuenAirBin = BinCount + 1;
};

struct CalculationState
{
    CoefficientTable Table;
    // Values derived from Table; copied with the table and left alone by CopyAllButTable.
    TableDerivedValues FromTable;
    BeamParameters Parameters;

    // Working spectra, indexed by bin (see the step that writes each).
    BinArray BinEmission{};   // emission at the current phase angle
    BinArray TubeSpectrum{};  // emission summed over the voltage waveform (relative units)
    BinArray KermaSpectrum{}; // air kerma per bin, normalised; attenuated in place by the HVL curve
    BinArray KermaWeights{};  // normalised air kerma per bin, the weights of the factors
    double UnattenuatedKerma = 0.0; // sum of the normalised air kerma: 1 up to rounding
    BinArray Transmission{};        // entry k: percent of the air kerma behind k * AluminiumStep,
    int TransmissionStepsDone = 0;  // for k up to this: TransmissionSteps for a whole curve

    double Hvl = 0.0;             // half-value layer, cm of aluminium
    double EffectiveEnergy = 0.0; // keV
    MaterialFactors SpectrumFactors;
    MaterialFactors ReferenceFactors;
};

// Sets every member of `state` but its table (and the values derived from it) as they are in
// `from`: a state whose table was copied once starts each calculation afresh without copying the
// table again. A member added to CalculationState is added here too.
void CopyAllButTable(const CalculationState& from, CalculationState& state);

// Sets the parameters to the calculator's starting setting.
void SetDefaults(CalculationState& state);

// Sets the waveform from the option number 1, 2 or 3 (the values of Rectification, as the main
// window numbers its options Option1 to Option3); returns false (and changes nothing) for any
// other number.
bool SetRectification(CalculationState& state, int optionNumber);
void SetRectification(CalculationState& state, Rectification rectification);

// The input fields, by the numbers of the main window's fields Text1 to Text5.
enum class InputField
{
    TargetAngle = 1,    // degrees
    InherentFilter = 2, // mm Al equivalent
    AddedAl = 3,        // mm
    AddedCu = 4,        // mm
    TubeVoltage = 5,    // kV
};
inline constexpr int InputFieldCount = 5;

// Stores the text of input field 1..5 into its parameter: field 1 the target angle in degrees,
// fields 2 to 4 the inherent filtration, added aluminium and added copper entered in mm (stored
// in cm, times 0.1), field 5 the tube voltage in kV. The number is read by ParseLeadingNumber.
// Returns false (and changes nothing) for a field number outside 1..5.
bool StoreField(CalculationState& state, int fieldNumber, std::string_view text);
void StoreField(CalculationState& state, InputField field, std::string_view text);

} // namespace kermacf
