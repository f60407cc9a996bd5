// SPDX-License-Identifier: MIT
#include "data/parameter_checks.h"

#include <cmath>

#include "data/energy_grid.h"

namespace kermacf {

Status CheckFinite(std::initializer_list<CheckedParameter> parameters)
{
    for (const CheckedParameter& p : parameters)
        if (!std::isfinite(p.Value))
            return {Limit::ParameterNotFinite, p.Value, p.Subject, 0};
    return Completed();
}

Status CheckTubeVoltageOnGrid(double tubeVoltage)
{
    if (Status status = CheckFinite({{tubeVoltage, Subject::TubeVoltage}}); !status.Ok())
        return status;
    if (tubeVoltage > MaxTubeVoltage)
        return {Limit::TubeVoltageAboveGrid, tubeVoltage, Subject::TubeVoltage, 0};
    return Completed();
}

Status CheckTubeVoltageForFactors(double tubeVoltage)
{
    if (Status status = CheckTubeVoltageOnGrid(tubeVoltage); !status.Ok())
        return status;
    if (tubeVoltage < MinTubeVoltage)
        return {Limit::TubeVoltageBelowFactorRange, tubeVoltage, Subject::TubeVoltage, 0};
    return Completed();
}

bool TargetAngleAccepted(double degrees)
{
    return degrees > 0.0 && degrees <= MaxTargetAngle;
}

bool FilterThicknessAccepted(double thickness)
{
    return thickness >= 0.0;
}

Status CheckPhysicalSetting(const BeamParameters& p)
{
    if (!TargetAngleAccepted(p.TargetAngle))
        return {Limit::TargetAngleOutOfRange, p.TargetAngle, Subject::TargetAngle, 0};
    const CheckedParameter filters[] = {{p.InherentFilter, Subject::InherentFilter},
                                        {p.AddedAl, Subject::AddedAl},
                                        {p.AddedCu, Subject::AddedCu}};
    for (const CheckedParameter& filter : filters)
        if (!FilterThicknessAccepted(filter.Value))
            return {Limit::NegativeFilter, filter.Value, filter.Subject, 0};
    return Completed();
}

} // namespace kermacf
