// SPDX-License-Identifier: MIT
// The rule of a setting that a tube can have, shared by the calculator's command and the batch
// tool's columns: a target angle above 0 up to 90 degrees, no negative filter.
#include <limits>

#include <gtest/gtest.h>

#include "data/parameter_checks.h"

namespace kermacf {
namespace {

TEST(PhysicalSetting, RefusesTheFirstParameterNoTubeHas)
{
    const struct
    {
        const char* name;
        double angle, inherentMm, alMm, cuMm;
        Limit code;
        Subject subject;
    } cases[] = {
        {"the default setting", 12, 2.5, 1, 0, Limit::None, Subject::None},
        {"a right angle and no filter", 90, 0, 0, 0, Limit::None, Subject::None},
        {"the smallest positive angle", std::numeric_limits<double>::denorm_min(), 0, 0, 0,
         Limit::None, Subject::None},
        {"a negative angle", -12, 2.5, 1, 0, Limit::TargetAngleOutOfRange, Subject::TargetAngle},
        {"zero degrees", 0, 2.5, 1, 0, Limit::TargetAngleOutOfRange, Subject::TargetAngle},
        {"just above a right angle", 90.000001, 2.5, 1, 0, Limit::TargetAngleOutOfRange,
         Subject::TargetAngle},
        {"100 degrees", 100, 2.5, 1, 0, Limit::TargetAngleOutOfRange, Subject::TargetAngle},
        {"an angle that is not a number", std::numeric_limits<double>::quiet_NaN(), 2.5, 1, 0,
         Limit::TargetAngleOutOfRange, Subject::TargetAngle},
        {"negative inherent filtration", 12, -0.5, 1, 0, Limit::NegativeFilter,
         Subject::InherentFilter},
        {"negative aluminium", 12, 2.5, -1, 0, Limit::NegativeFilter, Subject::AddedAl},
        {"negative copper", 12, 2.5, 1, -0.1, Limit::NegativeFilter, Subject::AddedCu},
        {"the angle named before a filter", -1, -1, -1, -1, Limit::TargetAngleOutOfRange,
         Subject::TargetAngle},
        {"negative zero copper", 12, 2.5, 1, -0.0, Limit::None, Subject::None},
    };
    for (const auto& c : cases) {
        BeamParameters p = DefaultBeamParameters();
        p.TargetAngle = c.angle;
        p.InherentFilter = FilterCmFromMm(c.inherentMm);
        p.AddedAl = FilterCmFromMm(c.alMm);
        p.AddedCu = FilterCmFromMm(c.cuMm);
        const Status status = CheckPhysicalSetting(p);
        EXPECT_EQ(status.Code, c.code) << c.name << ": " << Describe(status);
        EXPECT_EQ(status.Subject, c.subject) << c.name;
    }
}

} // namespace
} // namespace kermacf
