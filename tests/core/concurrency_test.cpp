// SPDX-License-Identifier: MIT
// Calculations on many threads at once, as the batch tool runs them, starting together with the
// first calculation of the process (each test runs in a process of its own): the electron-step
// table that they share is built once, while they wait, and they all read the same immutable
// table, so every result is the one a single thread computes.

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data/calculation_state.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "model/spectrum.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

struct Outcome
{
    bool Ok = false;
    BinArray TubeSpectrum{};
    double Hvl = 0.0;
    MaterialFactors SpectrumFactors;
    MaterialFactors ReferenceFactors;
};

Outcome Calculate(const BeamParameters& parameters)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::RealTable();
    state->Parameters = parameters;
    Status status = CalculateSpectrum(*state);
    if (status.Ok())
        status = CalculateSpectrumFactors(*state);
    if (status.Ok())
        status = CalculateReferenceFactors(*state);
    return {status.Ok(), state->TubeSpectrum, state->Hvl, state->SpectrumFactors,
            state->ReferenceFactors};
}

TEST(Concurrency, ThreadsStartingTogetherGetTheResultsOfOneThread)
{
    constexpr int Threads = 8;
    constexpr int RowsPerThread = 6;
    // Every thread a different series of voltages and waveforms, so that they reach the table's
    // rows in different orders.
    auto parametersOf = [](int thread, int row) {
        BeamParameters p = DefaultBeamParameters();
        p.TubeVoltage = 40 + 13 * ((thread * RowsPerThread + row) % 9);
        p.Rectification = static_cast<Rectification>(1 + (thread + row) % 3);
        return p;
    };

    (void)test::RealTable(); // read before the threads start: only the calculation is raced
    std::vector<std::vector<Outcome>> together(Threads, std::vector<Outcome>(RowsPerThread));
    std::atomic<int> ready = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < Threads) {
            }
            for (int r = 0; r < RowsPerThread; ++r)
                together[t][r] = Calculate(parametersOf(t, r));
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < Threads; ++t)
        for (int r = 0; r < RowsPerThread; ++r) {
            const Outcome alone = Calculate(parametersOf(t, r));
            const Outcome& shared = together[t][r];
            ASSERT_TRUE(alone.Ok && shared.Ok);
            for (int i = 0; i <= BinCount; ++i)
                ASSERT_EQ(shared.TubeSpectrum[i], alone.TubeSpectrum[i])
                    << "thread " << t << ", row " << r << ", bin " << i;
            EXPECT_EQ(shared.Hvl, alone.Hvl);
            EXPECT_EQ(shared.SpectrumFactors.Water, alone.SpectrumFactors.Water);
            EXPECT_EQ(shared.ReferenceFactors.Skin, alone.ReferenceFactors.Skin);
        }
}

} // namespace
} // namespace kermacf
