// SPDX-License-Identifier: MIT
// Compiled against the earlier revision's headers, with its namespace renamed by the build.
#include "baseline_calculation.h"

#include "data/calculation_state.h"
#include "data/table_reader.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "model/spectrum.h"

namespace bench_baseline {

struct Calculation::State
{
    kermacf::CalculationState Calculation;
    bool Loaded = false;
};

Calculation::Calculation(const char* tablePath, double tubeVoltage, int rectification)
    : state_(std::make_unique<State>())
{
    state_->Loaded = kermacf::LoadCoefficientTable(state_->Calculation.Table, tablePath).Ok;
    kermacf::SetDefaults(state_->Calculation);
    state_->Calculation.Parameters.TubeVoltage = tubeVoltage;
    (void)kermacf::SetRectification(state_->Calculation, rectification);
}

Calculation::~Calculation() = default;

bool Calculation::Loaded() const
{
    return state_->Loaded;
}

double Calculation::Run()
{
    kermacf::CalculationState& state = state_->Calculation;
    kermacf::Status status = kermacf::CalculateSpectrum(state);
    if (status.Ok())
        status = kermacf::CalculateSpectrumFactors(state);
    if (status.Ok())
        status = kermacf::CalculateReferenceFactors(state);
    return status.Ok() ? state.SpectrumFactors.Water : -1.0;
}

} // namespace bench_baseline
