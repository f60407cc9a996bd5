// SPDX-License-Identifier: MIT
// The target angle in radians, the one place where pi is taken as 3.14159 for the emission and
// for the check of its cotangent alike.
#include "model/target_angle.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kermacf {
namespace {

// Exact comparisons: the conversion is one multiplication and one division, so the expected
// values are the same operations written out.
TEST(TargetAngle, RadiansTakePiAs3_14159)
{
    EXPECT_EQ(Radians(180.0), 3.14159);
    EXPECT_EQ(Radians(12.0), (3.14159 * 12.0) / 180.0);
    // With the exact pi the sine at 90 degrees would be 1 and the peak voltage reached.
    EXPECT_LT(std::sin(Radians(90.0)), 1.0);
}

TEST(TargetAngle, CotangentExistsForEveryAngleButZero)
{
    const struct
    {
        const char* name;
        double degrees;
        bool exists;
    } cases[] = {{"the default 12 degrees", 12.0, true},
                 {"a right angle", 90.0, true},
                 {"zero", 0.0, false},
                 {"negative zero", -0.0, false},
                 {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
                 {"infinity", std::numeric_limits<double>::infinity(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(HasFiniteCotangent(c.degrees), c.exists) << c.name;
}

} // namespace
} // namespace kermacf
