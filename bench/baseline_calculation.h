// SPDX-License-Identifier: MIT
// One calculation on the core of an earlier revision, built into the benchmark beside the current
// core. The interface uses no type of either core, so that the two never meet.
#pragma once

#include <memory>

namespace bench_baseline {

class Calculation
{
public:
    // The calculator's defaults with the given tube voltage (kV) and waveform option (1..3), on
    // the coefficient file at tablePath.
    Calculation(const char* tablePath, double tubeVoltage, int rectification);
    ~Calculation();

    // Whether the table was read.
    [[nodiscard]] bool Loaded() const;
    // The calculate and reference data commands once; the water factor, or a negative number
    // when the calculation was refused.
    double Run();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace bench_baseline
