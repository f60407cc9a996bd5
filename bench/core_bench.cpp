// SPDX-License-Identifier: MIT
// One calculation as the calculate and reference commands run it: CalculateSpectrum (emission,
// kerma weights, half-value layer and effective energy), CalculateSpectrumFactors and
// CalculateReferenceFactors, on the committed coefficient table. The defaults (75 kV, one phase
// angle) and the heaviest setting (single-phase full-wave at 150 kV: 45 phase angles over up to
// 299 bins) bracket the cost.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "data/calculation_state.h"
#include "data/table_reader.h"
#include "factors/all_factors.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "model/spectrum.h"

namespace {

using namespace kermacf;

std::unique_ptr<CalculationState> LoadedState(benchmark::State& bench)
{
    auto state = std::make_unique<CalculationState>();
    const TableLoadResult loaded = LoadCoefficientTable(state->Table, KERMACF_REAL_TABLE);
    if (!loaded.Ok)
        bench.SkipWithError(Describe(loaded.Error, KERMACF_REAL_TABLE).c_str());
    SetDefaults(*state);
    return state;
}

void RunCalculation(benchmark::State& bench, CalculationState& state)
{
    for (auto _ : bench) {
        const Status status = CalculateAllFactors(state);
        if (!status.Ok()) {
            bench.SkipWithError(Describe(status).c_str());
            break;
        }
        benchmark::DoNotOptimize(state.SpectrumFactors);
        benchmark::DoNotOptimize(state.ReferenceFactors);
        benchmark::ClobberMemory();
    }
}

void Defaults(benchmark::State& bench)
{
    auto state = LoadedState(bench);
    RunCalculation(bench, *state);
}
BENCHMARK(Defaults)->Unit(benchmark::kMicrosecond);

void SinglePhase150kV(benchmark::State& bench)
{
    auto state = LoadedState(bench);
    state->Parameters.TubeVoltage = 150;
    state->Parameters.Rectification = Rectification::SinglePhaseFullWave;
    RunCalculation(bench, *state);
}
BENCHMARK(SinglePhase150kV)->Unit(benchmark::kMicrosecond);

} // namespace
