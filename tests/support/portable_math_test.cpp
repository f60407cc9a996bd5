// SPDX-License-Identifier: MIT
// The project's elementary functions against the C library's: within one ulp on dense and random
// samples over the ranges the model uses and beyond, the same special values, and (where long
// double carries 64 bits and its functions are glibc's) the correctly rounded value wherever the
// exact one is not within 1/64 of an ulp of a rounding boundary.

#include "portable_math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"

namespace kermacf {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Denormal = std::numeric_limits<double>::denorm_min();

// Distance in ulp between two doubles of the same sign (or zeros), counting the subnormals.
std::int64_t UlpDistance(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<std::int64_t>::max();
    const auto order = [](double x) {
        const auto bits = std::bit_cast<std::int64_t>(x);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    return std::llabs(order(a) - order(b));
}

struct Range
{
    double Low;
    double High;
    bool LogScale; // samples spread evenly in ln x (positive ranges)
};

struct FunctionCase
{
    const char* Name;
    double (*Ours)(double);
    double (*Library)(double);
    long double (*Precise)(long double);
    std::vector<Range> Ranges;
    // Whether mingw-w64's function may serve as the reference too: its sin and tan lose up to
    // 3 ulp (sin near multiples of pi) and its pow rounds 1 result in 20 otherwise than glibc's,
    // so that for those only glibc's are a reference.
    bool MingwIsAReference;
};

double PowThreeHalves(double x)
{
    return math::Pow(x, 1.5);
}

double LibraryPowThreeHalves(double x)
{
    return std::pow(x, 1.5);
}

long double PrecisePowThreeHalves(long double x)
{
    return std::pow(x, 1.5L);
}

// The ranges each function is taken over in the model (the first), and wider ones.
const FunctionCase FunctionCases[] = {
    {"Exp",
     math::Exp,
     [](double x) { return std::exp(x); },
     [](long double x) { return std::exp(x); },
     {{-50, 1, false}, {-745.2, 709.79, false}, {-1e-6, 1e-6, false}, {-745.2, -708, false}},
     true},
    {"Log",
     math::Log,
     [](double x) { return std::log(x); },
     [](long double x) { return std::log(x); },
     {{1e-30, 1e4, true},
      {0.9, 1.1, false},
      {1 - 1e-6, 1 + 1e-6, false},
      {1e-308, 1e308, true},
      {Denormal, 2.3e-308, true}},
     true},
    {"Sin",
     math::Sin,
     [](double x) { return std::sin(x); },
     [](long double x) { return std::sin(x); },
     {{0, 1.5708, false}, {-10, 10, false}, {1e-12, 1e-3, true}, {1e3, 8e5, true}},
     false},
    {"Tan",
     math::Tan,
     [](double x) { return std::tan(x); },
     [](long double x) { return std::tan(x); },
     {{1e-4, 3.1416, true}, {-10, 10, false}, {1e-12, 1e-3, true}, {1e3, 8e5, true}},
     false},
    {"PowThreeHalves",
     PowThreeHalves,
     LibraryPowThreeHalves,
     PrecisePowThreeHalves,
     {{0, 1, false}, {1e-300, 1e200, true}},
     false},
};

// The samples of a range: n evenly spaced points, then n random ones (fixed seed).
std::vector<double> Samples(const Range& range, int n)
{
    std::vector<double> x;
    x.reserve(2 * static_cast<std::size_t>(n));
    const auto at = [&range](double u) {
        return range.LogScale ? std::exp(std::log(range.Low) +
                                         u * (std::log(range.High) - std::log(range.Low)))
                              : range.Low + u * (range.High - range.Low);
    };
    for (int k = 0; k < n; ++k)
        x.push_back(at(k / static_cast<double>(n - 1)));
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < n; ++k)
        x.push_back(at(unit(random)));
    return x;
}

void PrintTo(const FunctionCase& c, std::ostream* out)
{
    *out << c.Name;
}

class PortableMath : public testing::TestWithParam<FunctionCase>
{
};

TEST_P(PortableMath, LiesWithinOneUlpOfTheCLibrary)
{
    const FunctionCase& c = GetParam();
#ifdef _WIN32
    if (!c.MingwIsAReference)
        GTEST_SKIP() << "this C library's " << c.Name << " is no reference; glibc's is, on Linux";
#endif
    for (const Range& range : c.Ranges) {
        int differing = 0;
        const std::vector<double> samples = Samples(range, 100000);
        for (const double x : samples) {
            const double ours = c.Ours(x);
            const double library = c.Library(x);
            ASSERT_LE(UlpDistance(ours, library), 1) << c.Name << "(" << std::hexfloat << x
                                                     << ") = " << ours << ", C library " << library;
            differing += ours != library ? 1 : 0;
        }
        // Both are nearly always correctly rounded, so they nearly always agree.
        EXPECT_LT(differing, static_cast<int>(samples.size() / 100))
            << c.Name << " over " << range.Low << " .. " << range.High;
    }
}

TEST_P(PortableMath, IsCorrectlyRoundedAwayFromRoundingBoundaries)
{
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        GTEST_SKIP() << "long double carries fewer than 64 bits here";
    } else {
#ifdef _WIN32
        GTEST_SKIP() << "the long double functions of this C library are not a reference";
#endif
        const FunctionCase& c = GetParam();
        for (const Range& range : c.Ranges) {
            for (const double x : Samples(range, 20000)) {
                const long double precise = c.Precise(x);
                const double nearest = static_cast<double>(precise);
                if (!std::isfinite(nearest) || nearest == 0.0 ||
                    std::fabs(nearest) < std::numeric_limits<double>::min())
                    continue;
                // Where the exact value lies within 1/64 of an ulp of a boundary either neighbour
                // counts as right: the functions' own error reaches a few thousandths of an ulp,
                // the long double reference's an ulp or two of 64 bits (1/2048 of a double's).
                const long double ulp =
                    static_cast<long double>(std::nextafter(nearest, Inf) - nearest);
                const long double offset = (precise - nearest) / ulp; // within +-1/2
                if (std::fabs(std::fabs(offset) - 0.5L) < 1.0L / 64)
                    continue;
                ASSERT_EQ(c.Ours(x), nearest)
                    << c.Name << "(" << std::hexfloat << x << "), ulp offset " << std::defaultfloat
                    << static_cast<double>(offset);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, PortableMath, testing::ValuesIn(FunctionCases),
                         test::CaseName());

// Zeros keep their sign where the C library's do, and NaN is NaN: compared bit for bit, NaNs
// only as NaN.
void ExpectSameValue(double ours, double library, const std::string& what)
{
    if (std::isnan(library)) {
        EXPECT_TRUE(std::isnan(ours)) << what << " = " << ours;
        return;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(library))
        << what << " = " << std::hexfloat << ours << ", C library " << library;
}

TEST(PortableMathSpecialValues, AreTheCLibrarys)
{
    const double everywhere[] = {0.0, -0.0, Inf, -Inf, NaN, Denormal, -Denormal, 1e-300, 0x1p-28};
    for (const double x : everywhere) {
        const std::string at = std::to_string(x);
        ExpectSameValue(math::Exp(x), std::exp(x), "Exp(" + at + ")");
        ExpectSameValue(math::Log(x), std::log(x), "Log(" + at + ")");
        ExpectSameValue(math::Sin(x), std::sin(x), "Sin(" + at + ")");
        ExpectSameValue(math::Tan(x), std::tan(x), "Tan(" + at + ")");
    }
    const double logarithms[] = {
        1.0, -1.0, std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
        2.0, 0.5};
    for (const double x : logarithms)
        ExpectSameValue(math::Log(x), std::log(x), "Log(" + std::to_string(x) + ")");
    // The ends of the exponential's range: overflow, subnormal results, underflow to 0.
    const double exponentials[] = {std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   0x1.62e42fefa39efp9, // the largest argument whose e^x is finite
                                   0x1.62e42fefa39f0p9, // e^x overflows
                                   -745.1332191019411,  // e^x the smallest subnormal
                                   -745.1332191019412,  // e^x rounds to 0
                                   -744.44007192138121, // about 2^-1074
                                   -708.5,
                                   -710.25,
                                   -740.0};
    for (const double x : exponentials)
        ExpectSameValue(math::Exp(x), std::exp(x), "Exp(" + std::to_string(x) + ")");

    // Pow over the special cases of its two arguments.
    const double bases[] = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, -0.5, Inf, -Inf, NaN, Denormal};
    const double exponents[] = {0.0, -0.0, 1.0,  -1.0, 2.0,   3.0,    -3.0,       0.5,       -0.5,
                                1.5, Inf,  -Inf, NaN,  1e300, -1e300, 0x1p53 + 2, 0x1p53 - 1};
    for (const double x : bases)
        for (const double y : exponents)
            ExpectSameValue(math::Pow(x, y), std::pow(x, y),
                            "Pow(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    // Beyond the range of doubles at either end, and whole powers computed exactly.
    EXPECT_EQ(math::Pow(10.0, 400.0), Inf);
    EXPECT_EQ(math::Pow(10.0, -400.0), 0.0);
    EXPECT_EQ(math::Pow(-2.0, 1023.0), -0x1p1023);
    EXPECT_EQ(math::Pow(3.0, 20.0), 3486784401.0);
    EXPECT_EQ(math::Pow(2.0, -1074.0), Denormal);
}

TEST(PortableMathPowerOfTen, IsTheCorrectlyRoundedPower)
{
    // The compiler rounds each literal correctly.
    const struct
    {
        int N;
        double Value;
    } cases[] = {{-400, 0.0},   {-324, 0.0},   {-323, 1e-323}, {-308, 1e-308}, {-300, 1e-300},
                 {-22, 1e-22},  {-5, 1e-5},    {-1, 0.1},      {0, 1.0},       {1, 10.0},
                 {22, 1e22},    {23, 1e23},    {300, 1e300},   {308, 1e308},   {309, Inf},
                 {100000, Inf}, {-100000, 0.0}};
    for (const auto& c : cases)
        EXPECT_EQ(math::PowerOfTen(c.N), c.Value) << "10^" << c.N;
}

} // namespace
} // namespace kermacf
