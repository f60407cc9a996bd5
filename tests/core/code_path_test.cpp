// SPDX-License-Identifier: MIT
// The instruction-set paths of the electron walks: the choice made once per process (and the
// environment override that forces a narrower path, so that its tests do run it), the two fused
// paths' agreement to the bit, and the vectorised exponential of each path against the C
// library's, over the whole range where it computes by itself and at the edges where it hands
// over to the scalar one.

#include "kernels/code_path.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "data/energy_grid.h"
#include "data/table_reader.h"
#include "kernels/walk_kernels.h"
#include "model/emission_kernel.h"

namespace kermacf {

// Names a path in the test's messages; found by argument-dependent lookup.
void PrintTo(CodePath path, std::ostream* out);
void PrintTo(CodePath path, std::ostream* out)
{
    *out << NameOf(path);
}

namespace {

constexpr CodePath AllPaths[] = {CodePath::Baseline, CodePath::Avx2Fma, CodePath::Avx512};

TEST(CodePath, IsTheWidestTheCpuRunsUnlessANarrowerOneIsRequested)
{
    CodePath widest = CodePath::Baseline;
    for (const CodePath path : AllPaths)
        if (CanRun(path))
            widest = path;
    CodePath expected = widest;
    if (const char* requested = std::getenv("KERMACF_CODE_PATH"))
        for (const CodePath path : AllPaths)
            if (NameOf(path) == requested && CanRun(path))
                expected = path;
    EXPECT_EQ(SelectedCodePath(), expected);
    EXPECT_TRUE(CanRun(SelectedCodePath()));
}

// The walks of one phase angle on the real kernel, as CalculateContinuum hands them over.
std::vector<double> WalkedBins(CodePath path, double V, double targetAngleDegrees)
{
    CoefficientTable table;
    const TableLoadResult loaded = LoadCoefficientTable(table, KERMACF_COMMITTED_TABLE);
    EXPECT_TRUE(loaded.Ok);
    std::vector<double> bins(BinCount + 1, -1.0);
    const WalkInput input{SharedEmissionKernel().RowPointers(),
                          table.MuW.data(),
                          V,
                          141766 + 12157 * V - 111.046 * V * V + 0.552536 * V * V * V -
                              0.000970158 * V * V * V * V,
                          1 / std::tan(targetAngleDegrees * 3.14159 / 180),
                          static_cast<int>(2 * V),
                          bins.data()};
    EXPECT_TRUE(WalkFunctionsOf(path).WalkDown(input)) << V << " kV, " << targetAngleDegrees;
    return bins;
}

TEST(CodePath, TheTwoFusedPathsGiveTheSameBits)
{
    if (!CanRun(CodePath::Avx512))
        GTEST_SKIP() << "this CPU does not run the avx512 path";
    // Every bin of walks long and short, at angles steep and shallow.
    for (const double V : {150.0, 97.5, 40.0, 3.0})
        for (const double angle : {6.0, 12.0, 45.0, 90.0})
            EXPECT_EQ(WalkedBins(CodePath::Avx512, V, angle),
                      WalkedBins(CodePath::Avx2Fma, V, angle))
                << V << " kV, " << angle << " degrees";
    const std::vector<double> x = {-700.5, -3.25, -1e-3, 0.0, 1e-9, 0.125, 2.5, 700.25, 800.0};
    std::vector<double> wide(x.size());
    std::vector<double> narrow(x.size());
    WalkFunctionsOf(CodePath::Avx512).Exp(x.data(), wide.data(), static_cast<int>(x.size()));
    WalkFunctionsOf(CodePath::Avx2Fma).Exp(x.data(), narrow.data(), static_cast<int>(x.size()));
    EXPECT_EQ(wide, narrow);
}

// Arguments: a dense sweep of the range the walks' exponential computes itself (|x| <= 708),
// with the small and the exactly representable values that a reduction by ln 2 can get wrong.
std::vector<double> InRangeArguments()
{
    std::vector<double> x;
    for (double v = -708.0; v <= 708.0; v += 0.00731)
        x.push_back(v);
    for (int n = -1021; n <= 1021; ++n) // near multiples of ln 2 and halfway between them
        for (const double offset : {-1e-9, 0.0, 1e-9, 0.5})
            x.push_back(std::fmax(-708.0, std::fmin(708.0, (n + offset) * 0.6931471805599453)));
    for (const double v : {0.0, -0.0, 1e-300, -1e-300, 1e-17, -1e-17, 2.2e-16, 1e-8, -1e-8,
                           0.3465735902799727, -0.3465735902799727, 708.0, -708.0})
        x.push_back(v);
    return x;
}

class WalkExponential : public testing::TestWithParam<CodePath>
{
protected:
    void SetUp() override
    {
        if (!CanRun(GetParam()))
            GTEST_SKIP() << "this CPU does not run the " << NameOf(GetParam()) << " path";
    }
};

TEST_P(WalkExponential, IsWithinTwoUlpOfTheLibraryWhereItComputesItself)
{
    const std::vector<double> x = InRangeArguments();
    std::vector<double> y(x.size());
    WalkFunctionsOf(GetParam()).Exp(x.data(), y.data(), static_cast<int>(x.size()));
    // The C library's exponential is within about half an ulp; two ulp of this one keep every
    // seed of the walks far inside the 1e-12 to which they must follow the formula.
    const double bound = 2 * std::numeric_limits<double>::epsilon();
    double worst = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double reference = std::exp(x[k]);
        const double relative = std::fabs(y[k] - reference) / reference;
        worst = std::fmax(worst, relative);
        ASSERT_LE(relative, bound) << "e^" << x[k] << " = " << y[k] << ", library " << reference;
    }
    RecordProperty("worst_difference_in_epsilons",
                   std::to_string(worst / std::numeric_limits<double>::epsilon()));
}

TEST_P(WalkExponential, LeavesTheEdgesOfTheRangeToTheLibrary)
{
    // Subnormal and zero results, overflow, infinities and NaN, each between two arguments in
    // the range, which keep their own value.
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const double edges[] = {-708.0000001, -709,  -740,  -745.1, -745.2, -1e5,        -Inf,
                            708.0000001,  709.7, 709.8, 1e5,    Inf,    std::nan("")};
    for (const double edge : edges) {
        const double x[] = {-1.0, edge, 2.0};
        double y[3];
        WalkFunctionsOf(GetParam()).Exp(x, y, 3);
        if (std::isnan(edge))
            EXPECT_TRUE(std::isnan(y[1]));
        else
            EXPECT_EQ(y[1], std::exp(edge)) << "e^" << edge;
        EXPECT_NEAR(y[0], std::exp(-1.0), 1e-15);
        EXPECT_NEAR(y[2], std::exp(2.0), 1e-14);
    }
}

// The lane sums as they are defined, one value after another: x[k] in lane k % 8, ascending in
// each lane, the lanes added pairwise.
double LaneSumOf(const std::vector<double>& x, int n)
{
    double lanes[8] = {};
    for (int k = 0; k < n; ++k)
        lanes[k % 8] = lanes[k % 8] + x[k];
    return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) +
           ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
}

// n values of magnitudes from 1e-6 to 1e6, so that any other order of the additions shows in the
// last bits, followed by NaN, which a read past the end would carry into the sums.
std::vector<double> Scattered(int n, double seed)
{
    std::vector<double> x(static_cast<std::size_t>(n) + 8, std::nan(""));
    for (int k = 0; k < n; ++k)
        x[k] = std::pow(10.0, std::fmod(seed * (k + 1), 12.0) - 6.0) * (1 + 0.37 * seed);
    return x;
}

using LaneSums = WalkExponential;

TEST_P(LaneSums, AddInTheirDefinedOrderOnEveryPath)
{
    const WalkFunctions& path = WalkFunctionsOf(GetParam());
    // Empty, a part of a group, whole groups, and many.
    for (const int n : {0, 1, 7, 8, 9, 63, 64, 65, 146, 299}) {
        SCOPED_TRACE(n);
        const std::vector<double> x = Scattered(n, 0.731);
        EXPECT_EQ(path.SumInLanes(x.data(), n), LaneSumOf(x, n));

        std::vector<double> divided = x;
        std::vector<double> copy(x.size(), -1.0);
        const double divisor = 3.7;
        const double sum = path.DivideAndSumInLanes(divided.data(), copy.data(), divisor, n);
        std::vector<double> quotients(x.size());
        for (int k = 0; k < n; ++k) {
            quotients[k] = x[k] / divisor;
            ASSERT_EQ(divided[k], quotients[k]) << k;
            ASSERT_EQ(copy[k], quotients[k]) << k;
        }
        EXPECT_EQ(copy[n], -1.0) << "written past the end";
        EXPECT_EQ(sum, LaneSumOf(quotients, n));

        const std::vector<double> weight = Scattered(n, 0.913);
        const std::vector<double> factors[3] = {Scattered(n, 0.419), Scattered(n, 0.283),
                                                Scattered(n, 0.661)};
        const WeightedSumsInput input{
            weight.data(), {factors[0].data(), factors[1].data(), factors[2].data()}, n};
        double sums[3];
        path.WeightedSumsInLanes(input, sums);
        for (int m = 0; m < 3; ++m) {
            std::vector<double> terms(x.size());
            for (int k = 0; k < n; ++k)
                terms[k] = weight[k] * factors[m][k];
            EXPECT_EQ(sums[m], LaneSumOf(terms, n)) << "factor " << m;
        }

        // The filtered beam's kerma, its exponentials taken in blocks of bins: every bin as the
        // path's own exponential of its exponent gives it, nothing written past the last.
        const std::vector<double> muAl = Scattered(n, 0.557);
        const std::vector<double> muCu = Scattered(n, 0.347);
        const FilteredKermaInput kermaInput{
            x.data(), muAl.data(), muCu.data(), weight.data(), 0.35, 0.02, n};
        std::vector<double> kerma(x.size(), -1.0);
        const double kermaSum = path.FilteredKerma(kermaInput, kerma.data());
        std::vector<double> expected(x.size());
        for (int k = 0; k < n; ++k) {
            double transmitted = (-muAl[k]) * 0.35 - muCu[k] * 0.02;
            path.Exp(&transmitted, &transmitted, 1);
            expected[k] = (x[k] * transmitted) * weight[k];
            ASSERT_EQ(kerma[k], expected[k]) << k;
        }
        EXPECT_EQ(kerma[n], -1.0) << "written past the end";
        EXPECT_EQ(kermaSum, LaneSumOf(expected, n));
    }
}

const auto PathName = [](const testing::TestParamInfo<CodePath>& info) {
    std::string name(NameOf(info.param));
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
};
INSTANTIATE_TEST_SUITE_P(CodePath, WalkExponential, testing::ValuesIn(AllPaths), PathName);
INSTANTIATE_TEST_SUITE_P(CodePath, LaneSums, testing::ValuesIn(AllPaths), PathName);

} // namespace
} // namespace kermacf
