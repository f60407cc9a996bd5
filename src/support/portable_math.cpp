// SPDX-License-Identifier: MIT
#include "portable_math.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// The error-free transformations below need every product and sum rounded on its own: the build
// compiles this file with the contraction of multiply-adds turned off. Of the C library only the
// exact operations are used (trunc, round, fmod, fabs, signbit), which every library computes
// alike.

namespace kermacf::math {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// A value carried as an unevaluated sum Hi + Lo, |Lo| at most half an ulp of Hi: about 106 bits.
struct Double2
{
    double Hi;
    double Lo;
};

// a + b exactly, as the rounded sum and its error.
constexpr Double2 TwoSum(double a, double b)
{
    const double s = a + b;
    const double bPart = s - a;
    const double aPart = s - bPart;
    return {s, (a - aPart) + (b - bPart)};
}

// The same when |a| >= |b| (or a is 0).
constexpr Double2 FastTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// a split into a high part of 26 bits and the rest, so that products of parts are exact (Veltkamp;
// |a| below 2^995).
constexpr Double2 Split(double a)
{
    constexpr double Splitter = 134217729.0; // 2^27 + 1
    const double t = Splitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// a b exactly, as the rounded product and its error (Dekker).
constexpr Double2 TwoProduct(double a, double b)
{
    const double p = a * b;
    const Double2 x = Split(a);
    const Double2 y = Split(b);
    const double error = ((x.Hi * y.Hi - p) + x.Hi * y.Lo + x.Lo * y.Hi) + x.Lo * y.Lo;
    return {p, error};
}

constexpr Double2 Add(Double2 a, Double2 b)
{
    Double2 s = TwoSum(a.Hi, b.Hi);
    const Double2 t = TwoSum(a.Lo, b.Lo);
    s = FastTwoSum(s.Hi, s.Lo + t.Hi);
    return FastTwoSum(s.Hi, s.Lo + t.Lo);
}

constexpr Double2 Multiply(Double2 a, Double2 b)
{
    const Double2 p = TwoProduct(a.Hi, b.Hi);
    return FastTwoSum(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
}

constexpr Double2 Divide(Double2 a, double b)
{
    const double q = a.Hi / b;
    const Double2 p = TwoProduct(q, b);
    const double remainder = ((a.Hi - p.Hi) - p.Lo) + a.Lo;
    return FastTwoSum(q, remainder / b);
}

constexpr Double2 Divide(Double2 a, Double2 b)
{
    const double q = a.Hi / b.Hi;
    const Double2 p = TwoProduct(q, b.Hi);
    const double remainder = (((a.Hi - p.Hi) - p.Lo) + a.Lo) - q * b.Lo;
    return FastTwoSum(q, remainder / b.Hi);
}

// ln 2 to 106 bits, for building the tables.
constexpr Double2 Ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// ln 2 in a leading part of 32 bits, so that its product with any exponent of a double is exact,
// and the rest.
constexpr double Ln2High = 0x1.62e42fee00000p-1;
constexpr double Ln2Low = 0x1.a39ef35793c76p-33;

// --- The exponential ---------------------------------------------------------------------------
// e^x = 2^(k / 128) e^r with k the nearest whole number to 128 x / ln 2 and |r| <= ln 2 / 256;
// 2^(j / 128) for j = k mod 128 comes from a table to 106 bits, e^r - 1 from its Taylor series to
// r^6 (remainder below 2^-69 relative).
constexpr int ExpTableBits = 7;
constexpr int ExpTableSize = 1 << ExpTableBits;

// e^x to 106 bits for 0 <= x < 0.7 by its Taylor series, at compile time.
constexpr Double2 ExpSeries(Double2 x)
{
    Double2 sum = {1.0, 0.0};
    Double2 term = {1.0, 0.0};
    for (int k = 1; k <= 30; ++k) {
        term = Divide(Multiply(term, x), static_cast<double>(k));
        sum = Add(sum, term);
    }
    return sum;
}

constexpr std::array<Double2, ExpTableSize> MakeExpTable()
{
    std::array<Double2, ExpTableSize> table{};
    for (int j = 0; j < ExpTableSize; ++j)
        table[j] = ExpSeries(Multiply(Ln2, {j / static_cast<double>(ExpTableSize), 0.0}));
    return table;
}

constexpr std::array<Double2, ExpTableSize> PowersOfTwoIn128ths = MakeExpTable();

constexpr double ExpShift = 0x1.8p52; // rounds to a whole number when added
constexpr double ExpScale = ExpTableSize / 0x1.62e42fefa39efp-1; // 128 / ln 2
constexpr double ExpStepHigh = Ln2High / ExpTableSize;           // ln 2 / 128, exact in k
constexpr double ExpStepLow = Ln2Low / ExpTableSize;
constexpr double ExpOverflowBound = 0x1.62e42fefa39efp9; // the largest x with a finite e^x
constexpr double ExpUnderflowBound = -746.0;             // e^x rounds to 0 below it

// 2^n for -1022 <= n <= 1023.
double PowerOfTwo(int n)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// e^(x + tail), |tail| far below an ulp of x, for ExpUnderflowBound <= x <= ExpOverflowBound + a
// few ulp (an exponent above the range overflows to infinity).
double ExpWithTail(double x, double tail)
{
    const double shifted = x * ExpScale + ExpShift;
    const double kd = shifted - ExpShift;
    const auto k = static_cast<std::int64_t>(kd);
    // x - kd (ln 2 / 128) with the leading product exact and the subtraction exact (Sterbenz).
    const double r = ((x - kd * ExpStepHigh) - kd * ExpStepLow) + tail;
    // By Estrin's scheme, whose products are independent of one another.
    const double r2 = r * r;
    const double expm1 =
        r + r2 * ((0.5 + r * (1.0 / 6)) + r2 * ((1.0 / 24 + r * (1.0 / 120)) + r2 * (1.0 / 720)));
    const Double2 table = PowersOfTwoIn128ths[static_cast<std::size_t>(k & (ExpTableSize - 1))];
    // 2^(j / 128) e^r as table.Hi + rest, rest small against table.Hi.
    const double rest = table.Lo + table.Hi * expm1;
    const auto n = static_cast<int>((k - (k & (ExpTableSize - 1))) / ExpTableSize);
    if (n > 1000) // 2^n itself may not be a double: scale in two exact steps.
        return (table.Hi + rest) * PowerOfTwo(n - 1000) * 0x1p1000;
    if (n >= -1021)
        return (table.Hi + rest) * PowerOfTwo(n);
    // A subnormal result: rounded once, where its last bit lies. Scaled by 2^1022 the result is
    // below 1, whose ulp 2^-52 is that of the subnormals; adding 1 rounds the sum there.
    const double scale = PowerOfTwo(n + 1022);
    const double hi = scale * table.Hi;
    const double lo = scale * rest;
    double y = hi + lo;
    if (y < 1.0) {
        const double yError = (hi - y) + lo;
        const double withOne = 1.0 + y;
        const double withOneError = ((1.0 - withOne) + y) + yError;
        y = (withOne + withOneError) - 1.0;
    }
    return y * 0x1p-1022;
}

// --- The logarithm -----------------------------------------------------------------------------
// x = 2^k m with m in [sqrt(1/2), sqrt(2)); c = 1 + i / 128 the nearest such number to m, so that
// log x = k ln 2 + log c + log(1 + r) with r = (m - c) / c, |r| < 2^-7.4. log c comes from a table
// to 106 bits, r is formed exactly as a sum of two doubles, log(1 + r) from its series to r^9
// (remainder below 2^-70 of the result).
constexpr int LogFirstIndex = -38; // c from 1 - 38 / 128 = 0.703 ...
constexpr int LogLastIndex = 53;   // ... to 1 + 53 / 128 = 1.414
constexpr int LogTableSize = LogLastIndex - LogFirstIndex + 1;
constexpr double LogSteps = 128.0;
constexpr double Sqrt2 = 0x1.6a09e667f3bcdp0;

struct LogEntry
{
    double InverseC; // 1 / c rounded
    Double2 LogC;    // log c to 106 bits
};

// log c to 106 bits for c in [0.7, 1.42], by 2 atanh((c - 1) / (c + 1)), at compile time.
constexpr Double2 LogSeries(double c)
{
    const Double2 s = Divide(Double2{c - 1.0, 0.0}, c + 1.0);
    const Double2 s2 = Multiply(s, s);
    Double2 sum = {0.0, 0.0};
    Double2 power = s;
    for (int k = 1; k <= 61; k += 2) {
        sum = Add(sum, Divide(power, static_cast<double>(k)));
        power = Multiply(power, s2);
    }
    return Add(sum, sum);
}

constexpr std::array<LogEntry, LogTableSize> MakeLogTable()
{
    std::array<LogEntry, LogTableSize> table{};
    for (int i = LogFirstIndex; i <= LogLastIndex; ++i) {
        const double c = 1.0 + i / LogSteps;
        table[i - LogFirstIndex] = {1.0 / c, LogSeries(c)};
    }
    return table;
}

constexpr std::array<LogEntry, LogTableSize> LogTable = MakeLogTable();

// log x to about 70 bits for finite x > 0, as a sum of two doubles.
Double2 LogOfPositive(double x)
{
    int k = 0;
    if (x < 0x1p-1022) { // subnormal: made normal first
        x *= 0x1p52;
        k = -52;
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    k += static_cast<int>(bits >> 52) - 1023;
    auto m = std::bit_cast<double>((bits & ((std::uint64_t{1} << 52) - 1)) |
                                   (std::uint64_t{1023} << 52));
    if (m >= Sqrt2) {
        m *= 0.5;
        ++k;
    }
    const auto i = static_cast<int>((m - 1.0) * LogSteps + (m >= 1.0 ? 0.5 : -0.5));
    const LogEntry& entry = LogTable[static_cast<std::size_t>(i - LogFirstIndex)];
    const double c = 1.0 + i / LogSteps;
    const double d = m - c; // exact: c lies within a factor 2 of m
    // r = d / c as rHi + rLo: the remainder d - rHi c is exact (c has 8 bits, so that the products
    // of c with the halves of rHi are exact).
    const double rHi = d * entry.InverseC;
    const Double2 halves = Split(rHi);
    const double product = rHi * c;
    const double productError = (halves.Hi * c - product) + halves.Lo * c;
    const double rLo = ((d - product) - productError) * entry.InverseC;
    // log(1 + r) - r to r^9 by Estrin's scheme, with the cross term of -r^2 / 2 from rLo.
    const double r2 = rHi * rHi;
    const double r4 = r2 * r2;
    const double series =
        r2 * (((-0.5 + rHi * (1.0 / 3)) + r2 * (-0.25 + rHi * 0.2)) +
              r4 * ((-1.0 / 6 + rHi * (1.0 / 7)) + r2 * (-0.125 + rHi * (1.0 / 9))));
    const auto kd = static_cast<double>(k);
    const Double2 first = TwoSum(kd * Ln2High, entry.LogC.Hi);
    const Double2 second = TwoSum(first.Hi, rHi);
    const double lo =
        (first.Lo + second.Lo) + ((kd * Ln2Low + entry.LogC.Lo) + ((rLo - rHi * rLo) + series));
    return FastTwoSum(second.Hi, lo);
}

// --- Sine and tangent --------------------------------------------------------------------------
// x = k pi/2 + y with |y| <= pi/4, y as a sum of two doubles; pi/2 in three parts of 33 bits and
// a tail, so that each part's product with k (|k| < 2^19) is exact.
constexpr double PiOver2Part1 = 0x1.921fb544p0;
constexpr double PiOver2Part2 = 0x1.0b4611a6p-34;
constexpr double PiOver2Part3 = 0x1.3198a2e0p-69;
constexpr double PiOver2Tail = 0x1.b839a252049c1p-104;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double ReductionShift = 0x1.8p52;

struct Reduced
{
    int Quadrant; // k mod 4
    Double2 Y;
};

Reduced ReduceByQuarterTurns(double x)
{
    // k by the rounding of an added 1.5 * 2^52; beyond 2^51 quarter turns x is taken as it is
    // (|k| >= 2^19 gives inexact products, but still a value of x alone).
    const double turns = x * TwoOverPi;
    const double kd =
        std::fabs(turns) < 0x1p51 ? (turns + ReductionShift) - ReductionShift : std::round(turns);
    const Double2 afterFirst = TwoSum(x - kd * PiOver2Part1, -(kd * PiOver2Part2));
    const Double2 afterSecond = TwoSum(afterFirst.Hi, -(kd * PiOver2Part3));
    const double lo = (afterFirst.Lo + afterSecond.Lo) - kd * PiOver2Tail;
    // k mod 4 from the whole number kd, exactly (fmod is exact).
    const auto quadrant = static_cast<int>(std::fmod(kd, 4.0));
    return {(quadrant + 4) % 4, FastTwoSum(afterSecond.Hi, lo)};
}

// sin y for |y| <= pi/4 (plus a hair): y - y^3/3! + y^5/5! to 106 bits, the rest of the series to
// y^23.
Double2 SinOfReduced(Double2 y)
{
    const Double2 square = TwoProduct(y.Hi, y.Hi);
    const Double2 cube = Multiply(square, {y.Hi, 0.0});
    const Double2 third = Divide(cube, -6.0);
    const Double2 fifthPower = Multiply(cube, square);
    const Double2 fifth = Divide(fifthPower, 120.0);
    const double y2 = square.Hi;
    const double rest =
        y2 * (-1.0 / 5040 +
              y2 * (1.0 / 362880 + y2 * (-1.0 / 39916800 +
                                         y2 * (1.0 / 6227020800 +
                                               y2 * (-1.0 / 1307674368000 +
                                                     y2 * (1.0 / 355687428096000 +
                                                           y2 * (-1.0 / 121645100408832000.0 +
                                                                 y2 / 51090942171709440000.0)))))));
    const Double2 sum = Add(Add({y.Hi, 0.0}, third), fifth);
    const double lo = sum.Lo + (y.Lo * (1.0 - 0.5 * y2) + fifthPower.Hi * rest);
    return FastTwoSum(sum.Hi, lo);
}

// cos y for |y| <= pi/4 (plus a hair): 1 - y^2/2! + y^4/4! - y^6/6! to 106 bits, the rest to
// y^22.
Double2 CosOfReduced(Double2 y)
{
    Double2 square = TwoProduct(y.Hi, y.Hi);
    square.Lo += 2.0 * y.Hi * y.Lo;
    const Double2 half = {-0.5 * square.Hi, -0.5 * square.Lo};
    const Double2 fourthPower = Multiply(square, square);
    const Double2 fourth = Divide(fourthPower, 24.0);
    const Double2 sixthPower = Multiply(fourthPower, square);
    const Double2 sixth = Divide(sixthPower, -720.0);
    const double y2 = square.Hi;
    const double rest =
        y2 * (1.0 / 40320 +
              y2 * (-1.0 / 3628800 +
                    y2 * (1.0 / 479001600 +
                          y2 * (-1.0 / 87178291200 +
                                y2 * (1.0 / 20922789888000 +
                                      y2 * (-1.0 / 6402373705728000 +
                                            y2 * (1.0 / 2432902008176640000.0 +
                                                  y2 * (-1.0 / 1124000727777607680000.0))))))));
    const Double2 sum = Add(Add(Add({1.0, 0.0}, half), fourth), sixth);
    return FastTwoSum(sum.Hi, sum.Lo + sixthPower.Hi * rest);
}

// Below it sin x and tan x round to x itself.
constexpr double TinyAngle = 0x1p-27;

Double2 Negated(Double2 a)
{
    return {-a.Hi, -a.Lo};
}

} // namespace

double Exp(double x)
{
    if (!(x <= ExpOverflowBound))
        return x > 0 ? Infinity : x + x; // +inf, or NaN
    if (!(x >= ExpUnderflowBound))
        return 0.0;
    return ExpWithTail(x, 0.0);
}

double Log(double x)
{
    if (!(x > 0.0)) // 0, negative or NaN
        return x == 0.0 ? -Infinity : NotANumber;
    if (x == Infinity)
        return x;
    const Double2 log = LogOfPositive(x);
    return log.Hi + log.Lo;
}

double Pow(double x, double y)
{
    if (y == 0.0 || x == 1.0)
        return 1.0;
    if (x != x || y != y)
        return x + y; // NaN
    // Whether y is a whole number, and an odd one (every |y| >= 2^53 is even); trunc and fmod
    // are exact.
    const bool yWhole = std::trunc(y) == y;
    const bool yOdd = yWhole && std::fabs(std::fmod(y, 2.0)) == 1.0;
    double sign = 1.0;
    if (std::signbit(x)) {
        if (x != 0.0 && x != -Infinity && !yWhole)
            return NotANumber;
        if (yOdd)
            sign = -1.0;
        x = -x;
    }
    if (y == Infinity || y == -Infinity) {
        if (x == 1.0)
            return 1.0; // (-1)^(+-inf)
        return (x < 1.0) == (y > 0) ? 0.0 : Infinity;
    }
    if (x == 0.0)
        return sign * (y > 0 ? 0.0 : Infinity);
    if (x == Infinity)
        return sign * (y > 0 ? Infinity : 0.0);
    const Double2 log = LogOfPositive(x);
    // y log x; beyond the bounds the result over- or underflows whatever the last bits.
    const double argument = y * log.Hi;
    if (!(argument <= ExpOverflowBound + 1.0))
        return sign * Infinity;
    if (!(argument >= ExpUnderflowBound))
        return sign * 0.0;
    const Double2 product = TwoProduct(y, log.Hi);
    const Double2 exponent = FastTwoSum(product.Hi, product.Lo + y * log.Lo);
    if (exponent.Hi > ExpOverflowBound)
        return sign * Infinity;
    return sign * ExpWithTail(exponent.Hi, exponent.Lo);
}

double Sin(double x)
{
    if (x != x || x == Infinity || x == -Infinity)
        return x - x; // NaN
    if (x > -TinyAngle && x < TinyAngle)
        return x;
    const Reduced reduced = ReduceByQuarterTurns(x);
    Double2 value;
    switch (reduced.Quadrant) {
    case 0:
        value = SinOfReduced(reduced.Y);
        break;
    case 1:
        value = CosOfReduced(reduced.Y);
        break;
    case 2:
        value = Negated(SinOfReduced(reduced.Y));
        break;
    default:
        value = Negated(CosOfReduced(reduced.Y));
        break;
    }
    return value.Hi + value.Lo;
}

double Tan(double x)
{
    if (x != x || x == Infinity || x == -Infinity)
        return x - x; // NaN
    if (x > -TinyAngle && x < TinyAngle)
        return x;
    const Reduced reduced = ReduceByQuarterTurns(x);
    const Double2 sine = SinOfReduced(reduced.Y);
    const Double2 cosine = CosOfReduced(reduced.Y);
    // tan(y + k pi/2) is tan y for even k and -1 / tan y for odd k.
    const Double2 value =
        reduced.Quadrant % 2 == 0 ? Divide(sine, cosine) : Negated(Divide(cosine, sine));
    return value.Hi + value.Lo;
}

double PowerOfTen(int n)
{
    // The standard library's reading of "1e<n>" rounds correctly and reads no locale.
    const std::string text = "1e" + std::to_string(n);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return n > 0 ? Infinity : 0.0;
    return value;
}

} // namespace kermacf::math
