// SPDX-License-Identifier: MIT
// Refusals of the calculation steps. A step that meets a limit of the data model stops before it
// reads outside the energy grid, divides by zero or takes the logarithm of a non-positive number,
// and returns which limit it met, the value that broke it and, where it matters, the quantity and
// the bin concerned. The windows and the batch tool turn a Status into words.
#pragma once

#include <string>

#include "data/table_rules.h"

namespace kermacf {

enum class Limit
{
    None, // the step completed
    // A parameter is NaN or infinite (Status::Subject names it).
    ParameterNotFinite,
    // The tube voltage is above 150 kV: the bins would run past the end of the energy grid.
    TubeVoltageAboveGrid,
    // The tube voltage is below 2.5 kV: no bin from 2.5 keV on carries air kerma, so the
    // conversion factors are undefined.
    TubeVoltageBelowFactorRange,
    // The tangent of the target angle is zero (or the cotangent overflows): no photon path.
    TargetAngleTangentZero,
    // The target angle is not above 0 and up to 90 degrees: no tube has such an anode face.
    // Value: the angle in degrees.
    TargetAngleOutOfRange,
    // The target angle is so small that nothing leaves the target: the path of the X-rays out
    // of the anode grows as the cotangent of the angle, and every bin of the tube spectrum is
    // absorbed to zero. Value: the angle in degrees.
    TargetAbsorbsBeam,
    // A filter (Subject names it) has a negative thickness. Value: the thickness in cm.
    NegativeFilter,
    // The filtered beam carries no air kerma: the sum over the bins is zero.
    NoAirKerma,
    // The sum of the air kerma over the bins is infinite or NaN (an extreme negative filter or
    // a target angle that makes the self-attenuation overflow).
    AirKermaNotFinite,
    // Bins 1 to 4 (up to 2 keV) hold more than 0.1 % of the air kerma; the factors sum from
    // 2.5 keV on, so they would miss that share. Value: the share as a fraction.
    LowEnergyKermaShare,
    // The transmission stays at or above 50 % through all 3 cm of aluminium: HVL >= 3 cm.
    HvlBeyondCurve,
    // The half-value layer came out zero, negative or not finite. Value: the HVL in cm.
    HvlNotPositive,
    // No bin up to 150 keV has an aluminium coefficient below the beam's effective one.
    // Value: the effective attenuation coefficient in 1/cm.
    NoEnergyBracket,
    // The effective energy lies outside 0.5 keV to below 150 keV. Value: the energy in keV.
    EffectiveEnergyOutOfRange,
    // A coefficient whose logarithm is taken is zero or negative (Subject names the column, Bin
    // the row), or a transmission value whose logarithm is taken is not positive.
    NonPositiveCoefficient,
    // The air energy-absorption coefficient is zero in a bin that the factors divide by.
    ZeroAirCoefficient,
    // A conversion factor came out outside the band of its material (FactorBand), which no beam
    // of 2.5 to 150 kV reaches: the table is damaged. Subject names the material, Value is the
    // factor.
    FactorOutsideBand,
};

// The quantity a refusal is about.
enum class Subject
{
    None,
    TargetAngle,
    InherentFilter,
    AddedAl,
    AddedCu,
    TubeVoltage,
    MuAl,
    MuenAir,
    MuenWater,
    MuenSoftTissue,
    MuenSkin,
    Transmission,
};

struct [[nodiscard]] Status
{
    Limit Code = Limit::None;
    double Value = 0.0;
    kermacf::Subject Subject = kermacf::Subject::None;
    int Bin = 0; // bin or transmission step concerned, 0 when none

    [[nodiscard]] bool Ok() const { return Code == Limit::None; }
};

inline Status Completed()
{
    return Status{};
}

// Short English description of a status, for logs and the batch tool (e.g.
// "tube voltage 151 kV is above 150 kV, the end of the energy grid").
[[nodiscard]] std::string Describe(const Status& status);

// The band a conversion factor of water, soft tissue or skin (Subject MuenWater, MuenSoftTissue,
// MuenSkin) lies in for every beam of 2.5 to 150 kV: the band of the material's ratio to air,
// since the factor is an air-kerma-weighted mean of that ratio; {0, 0} for other subjects.
[[nodiscard]] RuleBand FactorBand(Subject material);

// The code name of a subject ("TubeVoltage", "MuAl", ...).
[[nodiscard]] const char* SubjectName(Subject subject);

} // namespace kermacf
