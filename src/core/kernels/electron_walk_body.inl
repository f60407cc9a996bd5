// SPDX-License-Identifier: MIT
// The body of the electron walks and of their exponential, the aluminium curve and the lane sums,
// included once into the namespace of each instruction set (walk_baseline.cpp, walk_avx2_fma.cpp,
// walk_avx512.cpp) and compiled with that set's flags.
// It is written for the compiler's vectoriser: plain loops over plain arrays, no branches inside
// the loops, and no inline function of the standard library (see WalkInput). Before it, the
// including file defines `constexpr bool FusedMultiplyAdd` and includes <cmath>, <cstdint>,
// <cstring>, "kernels/walk_kernels.h" and "portable_math.h".

namespace {

constexpr int BinSlots = 301; // bins 0 .. 300

// Electron steps between two exact evaluations of the self-attenuation. The step factor Q lies
// close to 1 and is carried as q = Q - 1 (from e^x - 1, not e^x), so that its own rounding, which
// would act in the same direction at every step, does not enter R; what remains are the
// roundings of the products, which drift A by 1.6e-13 at most over 128 steps (5.3e-13 over a
// whole walk without reseeding), against the 1e-12 to which the walk must reproduce one
// exponential per step.
constexpr int ExactSeedInterval = 128;
// Electron steps taken in one pass over the bins, so that a bin's running values stay in
// registers for several steps.
constexpr int StepsPerPass = 8;
static_assert(ExactSeedInterval % StepsPerPass == 0);

// a b + c, rounded once where the instruction set fuses it, twice otherwise. The build turns
// off the contraction of other products and sums, so that every other operation rounds as the
// formula's does.
inline double MulAdd(double a, double b, double c)
{
    if constexpr (FusedMultiplyAdd)
        return std::fma(a, b, c);
    else
        return a * b + c;
}

// e^x for x in [-708, 708], where both the power of two and the result are normal numbers. With
// n the nearest whole number to x / ln 2 and r = x - n ln 2 (|r| <= 0.347), e^x = 2^n e^r, and
// e^r is its Taylor series to r^13, whose remainder is below 5e-18 relative. ln 2 is split so
// that n times its leading part is exact. n is rounded by adding 1.5 * 2^52, which leaves it in
// the low bits of the sum, from where it is shifted into the exponent field of 2^n.
constexpr double Log2E = 1.4426950408889634;           // 1 / ln 2
constexpr double Ln2High = 6.93147180369123816490e-01; // its low 21 bits are zero
constexpr double Ln2Low = 1.90821492927058770002e-10;  // ln 2 - Ln2High
constexpr double RoundingShift = 6755399441055744.0;   // 1.5 * 2^52
constexpr double InRangeBound = 708.0;

inline double ExpInRange(double x)
{
    const double shifted = x * Log2E + RoundingShift;
    const double n = shifted - RoundingShift;
    const double r = (x - n * Ln2High) - n * Ln2Low;
    // 1 + r (1 + r (1/2 + r Q(r))), Q(r) = 1/3! + r/4! + ... + r^10/13! by Estrin's scheme: the
    // products of Q are independent of one another, so that its chain of dependent operations is
    // 4 long, not 10; the last three steps keep Horner's order, where the rounding of the sum is
    // decided.
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double q0 = MulAdd(r, 1.0 / 24.0, 1.0 / 6.0);
    const double q1 = MulAdd(r, 1.0 / 720.0, 1.0 / 120.0);
    const double q2 = MulAdd(r, 1.0 / 40320.0, 1.0 / 5040.0);
    const double q3 = MulAdd(r, 1.0 / 3628800.0, 1.0 / 362880.0);
    const double q4 = MulAdd(r, 1.0 / 479001600.0, 1.0 / 39916800.0);
    const double low = MulAdd(r2, q1, q0);
    const double middle = MulAdd(r2, q3, q2);
    const double high = MulAdd(r2, 1.0 / 6227020800.0, q4);
    const double Q = MulAdd(r4, MulAdd(r4, high, middle), low);
    double p = MulAdd(Q, r, 0.5);
    p = MulAdd(p, r, 1.0);
    p = MulAdd(p, r, 1.0);
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    // The low bits of `shifted` hold n (two's complement); the shift drops everything else.
    const std::uint64_t scaleBits = (bits << 52) + (std::uint64_t{1023} << 52);
    double scale;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    return p * scale;
}

// y[k] = e^x[k] for k = 0 .. n - 1. Every argument is taken the same way, so that the loop
// vectorises; one outside the range (or not a number) is flagged, and the caller takes the
// scalar exponential for those (a rare and extreme setting). x is not written.
bool ExpAllInRange(double* x, double* y, int n)
{
    for (int k = 0; k < n; ++k)
        y[k] = ExpInRange(x[k]);
    // The check is a loop of its own on the arguments' bits, an integer comparison of the
    // magnitude's bits with 708's (which orders them as the numbers are ordered; NaN lies above
    // every number): summed beside the exponential as a double, the flag made a chain of
    // dependent additions through the loop.
    constexpr std::uint64_t MagnitudeBits = ~(std::uint64_t{1} << 63);
    constexpr std::uint64_t BoundBits = 0x4086200000000000;
    static_assert(__builtin_bit_cast(std::uint64_t, InRangeBound) == BoundBits);
    std::uint64_t outOfRange = 0;
    for (int k = 0; k < n; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &x[k], sizeof bits);
        outOfRange |= (bits & MagnitudeBits) > BoundBits ? 1 : 0;
    }
    return outOfRange == 0;
}

// The same, with every argument flagged outside the range taken again by the project's scalar
// exponential.
void ExpOf(double* x, double* y, int n)
{
    if (ExpAllInRange(x, y, n))
        return;
    for (int k = 0; k < n; ++k)
        if (!(x[k] >= -InRangeBound && x[k] <= InRangeBound))
            y[k] = math::Exp(x[k]);
}

// e^x - 1 for |x| <= ln 2 / 2, without the cancellation of the subtraction where e^x is near 1:
// its own Taylor series, x (1 + x/2! + ... + x^12/13!), whose remainder is below 2e-17 relative.
constexpr double SeriesBound = 0.34657359027997264; // ln 2 / 2

inline double ExpMinusOneNearZero(double x)
{
    double p = 1.0 / 6227020800.0;
    p = MulAdd(p, x, 1.0 / 479001600.0);
    p = MulAdd(p, x, 1.0 / 39916800.0);
    p = MulAdd(p, x, 1.0 / 3628800.0);
    p = MulAdd(p, x, 1.0 / 362880.0);
    p = MulAdd(p, x, 1.0 / 40320.0);
    p = MulAdd(p, x, 1.0 / 5040.0);
    p = MulAdd(p, x, 1.0 / 720.0);
    p = MulAdd(p, x, 1.0 / 120.0);
    p = MulAdd(p, x, 1.0 / 24.0);
    p = MulAdd(p, x, 1.0 / 6.0);
    p = MulAdd(p, x, 1.0 / 2.0);
    p = MulAdd(p, x, 1.0);
    return p * x;
}

// y[k] = e^x[k] - 1 for k = 0 .. n - 1. Near zero (the usual case: the step factors of the walk
// lie close to 1) by the series alone; otherwise e^x - 1 beyond ln 2 / 2, where it loses no more
// than an ulp, and e^x - 1 from the scalar exponential outside [-708, 708] or for NaN, where it
// rounds to e^x or to -1.
void ExpMinusOneOf(double* x, double* y, int n)
{
    for (int k = 0; k < n; ++k)
        y[k] = ExpMinusOneNearZero(x[k]);
    // The check is an integer loop of its own on the arguments' bits, as in ExpAllInRange: the
    // magnitude's bits above the bound's (NaN lies above every number) flag an argument outside.
    constexpr std::uint64_t MagnitudeBits = ~(std::uint64_t{1} << 63);
    constexpr auto BoundBits = __builtin_bit_cast(std::uint64_t, SeriesBound);
    std::uint64_t notSmall = 0;
    for (int k = 0; k < n; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &x[k], sizeof bits);
        notSmall |= (bits & MagnitudeBits) > BoundBits ? 1 : 0;
    }
    if (notSmall == 0)
        return;
    for (int k = 0; k < n; ++k) {
        const double argument = x[k];
        if (argument >= -SeriesBound && argument <= SeriesBound)
            continue;
        if (argument >= -InRangeBound && argument <= InRangeBound)
            y[k] = ExpInRange(argument) - 1.0;
        else
            y[k] = math::Exp(argument) - 1.0;
    }
}

} // namespace

void Exp(const double* x, double* y, int n)
{
    // The arguments are copied in blocks, so that the exponential never writes what it reads.
    constexpr int Block = 64;
    double arguments[Block];
    for (int first = 0; first < n; first += Block) {
        const int count = n - first < Block ? n - first : Block;
        for (int k = 0; k < count; ++k)
            arguments[k] = x[first + k];
        ExpOf(arguments, y + first, count);
    }
}

namespace {

// The values of one kind for every bin, indexed by bin number, with bin 2 (where the vector loops
// start) on a 64-byte boundary, as in the kernel's rows: the loads of a loop then never straddle a
// cache line.
struct alignas(64) BinValues
{
    double Lead[6];
    double Bin[BinSlots];
};

// Every bin's walk at the current electron energy T, walking down.
struct Walk
{
    BinValues Sum;       // emission of the steps taken so far
    BinValues A;         // self-attenuation exp(-mu d(T)) of the photon emitted at T
    BinValues R;         // A(T - 0.5) / A(T)
    BinValues q;         // R(T - 0.5) / R(T) - 1, the same at every T
    BinValues Exponent;  // the argument of an exponential, by bin
    BinValues Exponent2; // a second one
};

const double* Row(const WalkInput& input, int t)
{
    return input.Rows[t];
}

// A and R evaluated exactly at electron energy 0.5 t for the bins 2 .. t still walking; A is the
// very exponential of the formula: its argument is formed as the formula forms it.
void SeedSelfAttenuation(const WalkInput& input, int t, Walk& walk)
{
    const double T = 0.5 * t;
    const double d = PathOutOfTarget(input.V, T, input.C, input.Cot);
    // d(T - 0.5) - d(T), exact in the factor T - 0.25, since T^2 - (T - 0.5)^2 = T - 0.25.
    const double step = ((T - 0.25) / (TargetDensity * input.C)) * input.Cot;
    for (int i = 2; i <= t; ++i) {
        walk.Exponent.Bin[i] = -input.MuW[i] * d;
        walk.Exponent2.Bin[i] = -input.MuW[i] * step;
    }
    ExpOf(walk.Exponent.Bin + 2, walk.A.Bin + 2, t - 1);
    ExpOf(walk.Exponent2.Bin + 2, walk.R.Bin + 2, t - 1);
}

// Steps electron steps down, with the kernel rows rows[0], rows[1], ... in turn (electron
// energies falling by 0.5 keV), for the bins firstBin .. lastBin, each of which takes all of them.
template <int Steps>
void TakeSteps(const double* const* rows, int firstBin, int lastBin, Walk& walk)
{
    for (int i = firstBin; i <= lastBin; ++i) {
        double sum = walk.Sum.Bin[i];
        double A = walk.A.Bin[i];
        double R = walk.R.Bin[i];
        const double q = walk.q.Bin[i];
        for (int k = 0; k < Steps; ++k) {
            sum = MulAdd(rows[k][i], A, sum);
            A = A * R;
            R = MulAdd(R, q, R);
        }
        walk.Sum.Bin[i] = sum;
        walk.A.Bin[i] = A;
        walk.R.Bin[i] = R;
    }
}

} // namespace

bool WalkDown(const WalkInput& input)
{
    // Walking down from the highest electron energy, A = exp(-mu d) obeys A(T - 0.5) = A(T) R(T)
    // and R(T - 0.5) = R(T) Q = R(T) + R(T) q, R(T) = exp(-mu (d(T - 0.5) - d(T))) and
    // Q = exp(-mu (d(T - 1) - 2 d(T - 0.5) + d(T))), because d is quadratic in T. With a positive
    // path (target angles above 0 up to 90 degrees) A and R stay at most 1 and q is at least 0:
    // no product overflows, and an A that underflows to 0 stays 0 as the formula's would.
    const int lastT = input.LastT;
    Walk walk;
    const double secondStep = (-0.5 / (TargetDensity * input.C)) * input.Cot;
    for (int i = 2; i <= lastT; ++i)
        walk.Exponent.Bin[i] = -input.MuW[i] * secondStep;
    ExpMinusOneOf(walk.Exponent.Bin + 2, walk.q.Bin + 2, lastT - 1);
    // q must be at least 0 and finite: as bits, +0 up to the largest double, or -0. One integer
    // loop over all bins, without a branch per bin.
    constexpr std::uint64_t LargestBits = 0x7FEFFFFFFFFFFFFF;
    constexpr std::uint64_t NegativeZeroBits = std::uint64_t{1} << 63;
    static_assert(__builtin_bit_cast(std::uint64_t, 1.7976931348623157e308) == LargestBits);
    std::uint64_t refused = 0;
    for (int i = 2; i <= lastT; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &walk.q.Bin[i], sizeof bits);
        refused |= (bits > LargestBits && bits != NegativeZeroBits) ? 1 : 0;
    }
    if (refused != 0)
        return false;

    // All bins walk down together from t = lastT, bin i leaving after row i. The sum of each bin
    // therefore runs from high T to low, the reverse of the formula's order, which changes its
    // rounding by a few ulp at most.
    for (int i = 2; i <= lastT; ++i)
        walk.Sum.Bin[i] = 0;
    for (int t = lastT; t >= 2; t -= StepsPerPass) {
        if ((lastT - t) % ExactSeedInterval == 0)
            SeedSelfAttenuation(input, t, walk);
        const int lowestRow = t - StepsPerPass + 1;
        if (lowestRow >= 2) {
            const double* rows[StepsPerPass];
            for (int k = 0; k < StepsPerPass; ++k)
                rows[k] = Row(input, t - k);
            // The bins above lowestRow leave the walk during this pass, bin i after row i; the
            // rows after it hold exact zeros there (WalkInput::Rows), which add nothing to its
            // sum, so that one pass of whole steps covers them too. Their A and R go on, unread.
            TakeSteps<StepsPerPass>(rows, 2, t, walk);
        } else {
            for (int u = t; u >= 2; --u) {
                const double* row = Row(input, u);
                TakeSteps<1>(&row, 2, u, walk);
            }
        }
    }
    for (int i = 2; i <= lastT; ++i)
        input.BinEmission[i] = walk.Sum.Bin[i];
    return true;
}

// Four doubles as the compiler's vector type, one register on the AVX2 and AVX-512 paths and two
// on the baseline one: the lanes of the curve go in two of them (wider vector types are split by
// the compiler through memory where the instruction set has no register for them).
using FourLanes = double __attribute__((vector_size(4 * sizeof(double))));

namespace {

// The eight lanes, lanes 0-3 in `low` and 4-7 in `high`, added pairwise:
// ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)).
double AddLanes(const FourLanes& low, const FourLanes& high)
{
    double l[CurveLanes];
    std::memcpy(l, &low, sizeof low);
    std::memcpy(l + 4, &high, sizeof high);
    return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
}

// Lanes 0-3 and 4-7 of the eight values from x.
void LoadLanes(const double* x, FourLanes& low, FourLanes& high)
{
    std::memcpy(&low, x, sizeof low);
    std::memcpy(&high, x + 4, sizeof high);
}

// The values after the last whole group of lanes, x[0 .. count - 1] with count < CurveLanes, each
// added to its lane, and the lanes then added pairwise.
double AddLanesWithTail(const FourLanes& low, const FourLanes& high, const double* x, int count)
{
    double l[CurveLanes];
    std::memcpy(l, &low, sizeof low);
    std::memcpy(l + 4, &high, sizeof high);
    for (int k = 0; k < count; ++k)
        l[k] = l[k] + x[k];
    return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
}

} // namespace

double SumInLanes(const double* x, int n)
{
    FourLanes low = {};
    FourLanes high = {};
    int g = 0;
    for (; g + CurveLanes <= n; g += CurveLanes) {
        FourLanes xLow;
        FourLanes xHigh;
        LoadLanes(x + g, xLow, xHigh);
        low = low + xLow;
        high = high + xHigh;
    }
    return AddLanesWithTail(low, high, x + g, n - g);
}

double FilteredKerma(const FilteredKermaInput& input, double* kerma)
{
    // The exponents of a block of bins go straight into the exponential's arguments, and its
    // results are used from there: no pass of their own over the bins, no copy.
    constexpr int Block = 64;
    double exponents[Block];
    double transmitted[Block];
    const int n = input.Count;
    for (int first = 0; first < n; first += Block) {
        const int count = n - first < Block ? n - first : Block;
        for (int k = 0; k < count; ++k)
            exponents[k] = (-input.MuAl[first + k]) * input.AluminiumCm -
                           input.MuCu[first + k] * input.CopperCm;
        ExpOf(exponents, transmitted, count);
        for (int k = 0; k < count; ++k)
            kerma[first + k] =
                (input.Emission[first + k] * transmitted[k]) * input.MuenAir[first + k];
    }
    return SumInLanes(kerma, n);
}

double DivideAndSumInLanes(double* x, double* copy, double divisor, int n)
{
    for (int k = 0; k < n; ++k) {
        const double quotient = x[k] / divisor;
        x[k] = quotient;
        copy[k] = quotient;
    }
    return SumInLanes(x, n);
}

void WeightedSumsInLanes(const WeightedSumsInput& input, double* sums)
{
    // The three sums side by side, so that their chains of additions overlap.
    static_assert(WeightedSums == 3);
    const int n = input.Count;
    const double* const w = input.Weight;
    const double* const f0 = input.Factor[0];
    const double* const f1 = input.Factor[1];
    const double* const f2 = input.Factor[2];
    FourLanes low0 = {}, low1 = {}, low2 = {};
    FourLanes high0 = {}, high1 = {}, high2 = {};
    int g = 0;
    for (; g + CurveLanes <= n; g += CurveLanes) {
        FourLanes wLow;
        FourLanes wHigh;
        FourLanes fLow;
        FourLanes fHigh;
        LoadLanes(w + g, wLow, wHigh);
        LoadLanes(f0 + g, fLow, fHigh);
        low0 = low0 + wLow * fLow;
        high0 = high0 + wHigh * fHigh;
        LoadLanes(f1 + g, fLow, fHigh);
        low1 = low1 + wLow * fLow;
        high1 = high1 + wHigh * fHigh;
        LoadLanes(f2 + g, fLow, fHigh);
        low2 = low2 + wLow * fLow;
        high2 = high2 + wHigh * fHigh;
    }
    double t0[CurveLanes];
    double t1[CurveLanes];
    double t2[CurveLanes];
    for (int k = 0; g + k < n; ++k) {
        t0[k] = w[g + k] * f0[g + k];
        t1[k] = w[g + k] * f1[g + k];
        t2[k] = w[g + k] * f2[g + k];
    }
    sums[0] = AddLanesWithTail(low0, high0, t0, n - g);
    sums[1] = AddLanesWithTail(low1, high1, t1, n - g);
    sums[2] = AddLanesWithTail(low2, high2, t2, n - g);
}

// Whether x[0 .. n - 1] and y[0 .. n - 1] hold the same bits: one pass of integer operations,
// without a branch a value.
bool SameBits(const double* x, const double* y, int n)
{
    std::uint64_t differ = 0;
    for (int k = 0; k < n; ++k) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, &x[k], sizeof a);
        std::memcpy(&b, &y[k], sizeof b);
        differ |= a ^ b;
    }
    return differ == 0;
}

void AttenuateSteps(double* kerma, const double* factor, int bins, double* sums)
{
    // Each bin's kerma is multiplied by its factor once per step, in step order, as a bin on its
    // own would be; only the sums are taken in lanes, which lets the passes run as wide as the
    // instruction set goes instead of one addition after another in bin order. The sums are
    // named, not an array, so that they stay in registers: lanes 0-3 of step j in lowJ, lanes
    // 4-7 in highJ.
    static_assert(CurveStepsPerPass == 6 && CurveLanes == 8);
    FourLanes low0 = {}, low1 = {}, low2 = {}, low3 = {}, low4 = {}, low5 = {};
    FourLanes high0 = {}, high1 = {}, high2 = {}, high3 = {}, high4 = {}, high5 = {};
    for (int g = 0; g < bins; g += CurveLanes) {
        FourLanes kLow;
        FourLanes kHigh;
        FourLanes fLow;
        FourLanes fHigh;
        std::memcpy(&kLow, kerma + g, sizeof kLow);
        std::memcpy(&kHigh, kerma + g + 4, sizeof kHigh);
        std::memcpy(&fLow, factor + g, sizeof fLow);
        std::memcpy(&fHigh, factor + g + 4, sizeof fHigh);
        const auto step = [&](FourLanes& low, FourLanes& high) {
            kLow = kLow * fLow;
            kHigh = kHigh * fHigh;
            low = low + kLow;
            high = high + kHigh;
        };
        step(low0, high0);
        step(low1, high1);
        step(low2, high2);
        step(low3, high3);
        step(low4, high4);
        step(low5, high5);
        std::memcpy(kerma + g, &kLow, sizeof kLow);
        std::memcpy(kerma + g + 4, &kHigh, sizeof kHigh);
    }
    const FourLanes* const lows[CurveStepsPerPass] = {&low0, &low1, &low2, &low3, &low4, &low5};
    const FourLanes* const highs[CurveStepsPerPass] = {&high0, &high1, &high2,
                                                       &high3, &high4, &high5};
    for (int j = 0; j < CurveStepsPerPass; ++j)
        sums[j] = AddLanes(*lows[j], *highs[j]);
}
