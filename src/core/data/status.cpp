// SPDX-License-Identifier: MIT
#include "data/status.h"

#include "data/calculation_state.h"
#include "data/energy_grid.h"
#include "data/parameter_checks.h"
#include "number_format.h"

namespace kermacf {

const char* SubjectName(Subject subject)
{
    switch (subject) {
    case Subject::None:
        return "";
    case Subject::TargetAngle:
        return "TargetAngle";
    case Subject::InherentFilter:
        return "InherentFilter";
    case Subject::AddedAl:
        return "AddedAl";
    case Subject::AddedCu:
        return "AddedCu";
    case Subject::TubeVoltage:
        return "TubeVoltage";
    case Subject::MuAl:
        return "MuAl";
    case Subject::MuenAir:
        return "MuenAir";
    case Subject::MuenWater:
        return "MuenWater";
    case Subject::MuenSoftTissue:
        return "MuenSoftTissue";
    case Subject::MuenSkin:
        return "MuenSkin";
    case Subject::Transmission:
        return "Transmission";
    }
    return "";
}

RuleBand FactorBand(Subject material)
{
    switch (material) {
    case Subject::MuenSoftTissue:
        return RatioToAirBand(6);
    case Subject::MuenSkin:
        return RatioToAirBand(7);
    case Subject::MuenWater:
        return RatioToAirBand(8);
    default:
        return {0.0, 0.0};
    }
}

namespace {

// Shortest text that reads back as the same double.
std::string Number(double value)
{
    return FormatShortest(value);
}

} // namespace

std::string Describe(const Status& status)
{
    const std::string value = Number(status.Value);
    const std::string bin = std::to_string(status.Bin);
    switch (status.Code) {
    case Limit::None:
        return "completed";
    case Limit::ParameterNotFinite:
        return std::string(SubjectName(status.Subject)) + " is not a finite number (" + value + ")";
    case Limit::TubeVoltageAboveGrid:
        return "tube voltage " + value + " kV is above " + Number(MaxTubeVoltage) +
               " kV, the end of the energy grid";
    case Limit::TubeVoltageBelowFactorRange:
        return "tube voltage " + value + " kV is below " + Number(MinTubeVoltage) +
               " kV; the conversion factors are defined from " + Number(MinTubeVoltage) +
               " kV to " + Number(MaxTubeVoltage) + " kV";
    case Limit::TargetAngleTangentZero:
        return "target angle " + value + " degrees has a tangent of zero; use an angle such as 12";
    case Limit::TargetAngleOutOfRange:
        return "target angle " + value + " degrees is outside the accepted range: above 0 up to " +
               Number(MaxTargetAngle) + " degrees";
    case Limit::TargetAbsorbsBeam:
        return "target angle " + value +
               " degrees is so small that the target absorbs the whole beam (the path out of "
               "the anode grows as the cotangent of the angle); use the anode angle of the tube, "
               "typically 6 to 20 degrees, such as 12";
    case Limit::NegativeFilter:
        return std::string(SubjectName(status.Subject)) + " is negative (" + value +
               " cm); a thickness of 0 mm or more is accepted";
    case Limit::NoAirKerma:
        return "the filtered beam carries no air kerma (tube voltage too low or filters too thick)";
    case Limit::AirKermaNotFinite:
        return "the air kerma of the beam is not finite (extreme filter or target angle)";
    case Limit::LowEnergyKermaShare:
        if (status.Subject == Subject::TubeVoltage)
            return "bins up to " + Number(LowEnergyEnd) + " keV hold " +
                   FormatFixed(status.Value * 100.0, 2, 1) + " % of the air kerma (at most " +
                   Number(MaxLowEnergyKermaPercent) +
                   " % accepted), and no filtration brings that "
                   "share down: the tube voltage is too low for the factors (aluminium is more "
                   "transparent just below its K edge at 1.56 keV than at a few keV)";
        return "bins up to " + Number(LowEnergyEnd) + " keV hold " +
               FormatFixed(status.Value * 100.0, 2, 1) + " % of the air kerma (at most " +
               Number(MaxLowEnergyKermaPercent) + " % accepted); increase the inherent filtration";
    case Limit::HvlBeyondCurve:
        return "the half-value layer is " + Number(TransmissionCurveCm) +
               " cm of aluminium or more, beyond the transmission curve";
    case Limit::HvlNotPositive:
        return "the half-value layer came out as " + value + " cm, not a positive number";
    case Limit::NoEnergyBracket:
        return "no energy up to " + Number(GridEndEnergy) +
               " keV has an aluminium attenuation coefficient below " + value + " 1/cm";
    case Limit::EffectiveEnergyOutOfRange:
        return "effective energy " + value + " keV is outside " + Number(BinWidth) +
               " keV to below " + Number(GridEndEnergy) + " keV";
    case Limit::NonPositiveCoefficient:
        return std::string(SubjectName(status.Subject)) + " at bin " + bin + " is " + value +
               ", not positive, where its logarithm is needed";
    case Limit::ZeroAirCoefficient:
        return "MuenAir at bin " + bin + " is zero, where the factors divide by it";
    case Limit::FactorOutsideBand:
        return "the " + std::string(SubjectName(status.Subject)) + " factor came out as " + value +
               ", outside " + Number(FactorBand(status.Subject).Low) + " to " +
               Number(FactorBand(status.Subject).High) + ", the band of every beam of " +
               Number(MinTubeVoltage) + " to " + Number(MaxTubeVoltage) +
               " kV: the coefficient table is damaged";
    }
    return "unknown limit";
}

} // namespace kermacf
