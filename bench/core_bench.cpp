// SPDX-License-Identifier: MIT
// One calculation as the calculate and reference commands run it, CalculateAllFactors (emission,
// kerma weights, half-value layer and effective energy, then both kinds of factors), on the
// committed coefficient table. The defaults (75 kV, one phase
// angle), three-phase twelve-peak at 150 kV (16 phase angles) and the heaviest setting
// (single-phase full-wave at 150 kV: 45 phase angles over up to 299 bins) bracket the cost.
//
// Built with KERMACF_BENCH_BASELINE, every iteration also runs the same calculation on the core
// of that earlier revision, right after the current one: the reported time is the current
// core's, "baseline_us" the earlier core's and "ratio" the one over the other, so that a busy
// host slows both alike. The label names the code path the current core took on this CPU.

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "data/beam_parameters.h"
#include "data/calculation_state.h"
#include "data/table_reader.h"
#include "factors/all_factors.h"
#include "kernels/code_path.h"
#include "matching/hvl_match.h"
#include "model/copper_quality.h"

#ifdef KERMACF_BENCH_BASELINE
#include "baseline_calculation.h"
#endif

namespace {

using namespace kermacf;
using Clock = std::chrono::steady_clock;

std::unique_ptr<CalculationState> LoadedState(benchmark::State& bench)
{
    auto state = std::make_unique<CalculationState>();
    const TableLoadResult loaded = LoadCoefficientTable(state->Table, KERMACF_COMMITTED_TABLE);
    if (!loaded.Ok)
        bench.SkipWithError(Describe(loaded.Error, KERMACF_COMMITTED_TABLE).c_str());
    SetDefaults(*state);
    return state;
}

// The calculate and reference data commands; the water factor, or a negative number when the
// calculation was refused.
double Calculate(CalculationState& state)
{
    return CalculateAllFactors(state).Ok() ? state.SpectrumFactors.Water : -1.0;
}

double Seconds(Clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

void Calculation(benchmark::State& bench, double tubeVoltage, Rectification rectification)
{
    auto state = LoadedState(bench);
    state->Parameters.TubeVoltage = tubeVoltage;
    state->Parameters.Rectification = rectification;
    bench.SetLabel(std::string(NameOf(SelectedCodePath())));
    if (Calculate(*state) < 0) {
        bench.SkipWithError("the calculation was refused");
        return;
    }
#ifdef KERMACF_BENCH_BASELINE
    bench_baseline::Calculation baseline(KERMACF_COMMITTED_TABLE, tubeVoltage,
                                         static_cast<int>(rectification));
    // Both cores must give the same result (to the last bits that fused multiply-add moves).
    const double expected = baseline.Run();
    if (!baseline.Loaded() ||
        !(std::fabs(Calculate(*state) - expected) <= 1e-12 * std::fabs(expected))) {
        bench.SkipWithError("the baseline core disagrees or failed");
        return;
    }
    double baselineSeconds = 0;
#endif
    double currentSeconds = 0;
    for (auto _ : bench) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(Calculate(*state));
        benchmark::ClobberMemory();
        const Clock::time_point currentDone = Clock::now();
        currentSeconds += Seconds(currentDone - start);
        bench.SetIterationTime(Seconds(currentDone - start));
#ifdef KERMACF_BENCH_BASELINE
        benchmark::DoNotOptimize(baseline.Run());
        benchmark::ClobberMemory();
        baselineSeconds += Seconds(Clock::now() - currentDone);
#endif
    }
#ifdef KERMACF_BENCH_BASELINE
    const double iterations = static_cast<double>(bench.iterations());
    bench.counters["baseline_us"] = baselineSeconds * 1e6 / iterations;
    bench.counters["ratio"] = currentSeconds / baselineSeconds;
    bench.SetLabel(std::string(NameOf(SelectedCodePath())) + " vs " KERMACF_BENCH_BASELINE);
#endif
}

BENCHMARK_CAPTURE(Calculation, Defaults, 75.0, Rectification::ConstantPotential)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculation, ThreePhase150kV, 150.0, Rectification::ThreePhase12Peak)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculation, SinglePhase150kV, 150.0, Rectification::SinglePhaseFullWave)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A batch row with a measured HVL against a plain row of the same setting, each on a fresh copy
// of the state: single-phase full-wave at 150 kV, 1.0 mm of
// added aluminium, the inherent filtration fitted to a measured HVL of 4.0 mm. The reported time
// is the matched row's; "plain_us" is the plain row's and "ratio_to_plain" the one over the other.
void HvlMatchedRow(benchmark::State& bench)
{
    auto prototype = LoadedState(bench);
    prototype->Parameters.TubeVoltage = 150;
    prototype->Parameters.Rectification = Rectification::SinglePhaseFullWave;
    prototype->Parameters.AddedAl = FilterCmFromMm(1.0);
    prototype->Parameters.InherentFilter = FilterCmFromMm(2.5);
    constexpr double MeasuredHvlMm = 4.0;
    auto state = std::make_unique<CalculationState>(*prototype);
    // A batch thread's state keeps the values derived from its table from its first row on
    // (CopyAllButTable leaves them); so does the prototype here.
    if (Calculate(*state) < 0) {
        bench.SkipWithError("the calculation was refused");
        return;
    }
    prototype->FromTable = state->FromTable;
    if (!MatchInherentFilter(*state, MeasuredHvlMm).Ok) {
        bench.SkipWithError("the measured HVL was not matched");
        return;
    }
    double matchedSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : bench) {
        const Clock::time_point start = Clock::now();
        *state = *prototype;
        benchmark::DoNotOptimize(MatchInherentFilter(*state, MeasuredHvlMm).Ok);
        benchmark::ClobberMemory();
        const Clock::time_point matchedDone = Clock::now();
        *state = *prototype;
        benchmark::DoNotOptimize(Calculate(*state));
        benchmark::ClobberMemory();
        const Clock::time_point plainDone = Clock::now();
        matchedSeconds += Seconds(matchedDone - start);
        plainSeconds += Seconds(plainDone - matchedDone);
        bench.SetIterationTime(Seconds(matchedDone - start));
    }
    bench.counters["plain_us"] = plainSeconds * 1e6 / static_cast<double>(bench.iterations());
    bench.counters["ratio_to_plain"] = matchedSeconds / plainSeconds;
    bench.SetLabel(std::string(NameOf(SelectedCodePath())));
}
BENCHMARK(HvlMatchedRow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first HVL in copper of a calculated beam (a column of every batch row): the defaults, and
// three-phase twelve-peak at 120 kV behind 0.3 mm of copper.
void CopperHvl(benchmark::State& bench, double tubeVoltage, Rectification rectification,
               double addedCuMm)
{
    auto state = LoadedState(bench);
    state->Parameters.TubeVoltage = tubeVoltage;
    state->Parameters.Rectification = rectification;
    state->Parameters.AddedCu = FilterCmFromMm(addedCuMm);
    if (Calculate(*state) < 0 || !CopperHalfValueLayerMm(*state)) {
        bench.SkipWithError("the calculation was refused");
        return;
    }
    for (auto _ : bench)
        benchmark::DoNotOptimize(CopperHalfValueLayerMm(*state));
    bench.SetLabel(std::string(NameOf(SelectedCodePath())));
}
BENCHMARK_CAPTURE(CopperHvl, Defaults, 75.0, Rectification::ConstantPotential, 0.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CopperHvl, ThreePhase120kVBehind03mmCu, 120.0, Rectification::ThreePhase12Peak,
                  0.3)
    ->Unit(benchmark::kMicrosecond);

} // namespace
