// SPDX-License-Identifier: MIT
#include "model/beam_quality.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>

#include "data/parameter_checks.h"
#include "kernels/vector_exp.h"
#include "kernels/walk_kernels.h"
#include "model/table_derived.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// Steps of the curve whose sums are formed in one pass over the bins.
constexpr int StepsPerPass = CurveStepsPerPass;
static_assert(TransmissionSteps % StepsPerPass == 0);
// ln 2 as the beam quality has always been computed here: rounded to six decimals. The effective
// energy is the energy at which aluminium's linear attenuation coefficient equals ln 2 / HVL: the
// monoenergetic beam with the same first half-value layer.
constexpr double Ln2SixDecimals = 0.693147;

// True when an entry from 2 on among entries first..last lies below `percent` (or is NaN): where
// the search of InterpolateCrossing stops.
bool HoldsEntryBelow(const BinArray& transmission, int first, int last, double percent)
{
    for (int k = std::max(first, 2); k <= last; ++k)
        if (!(transmission[k] >= percent))
            return true;
    return false;
}

// The percentage that a curve of this extent runs until an entry falls below it; none for a
// whole curve.
std::optional<double> StopPercent(CurveExtent extent)
{
    switch (extent) {
    case CurveExtent::ToHalfValue:
        return 50.0;
    case CurveExtent::ToQuarterValue:
        return QuarterTransmissionPercent;
    case CurveExtent::Whole:
        break;
    }
    return std::nullopt;
}

// math::Log(percent), for the half-value layer's 50 % from a value taken once.
double LogOfPercent(double percent)
{
    static const double logOfHalf = math::Log(50.0);
    return percent == 50.0 ? logOfHalf : math::Log(percent);
}

// Finds the first step i >= 2 whose transmission is below `percent` (an entry equal to it does
// not stop the search; entry 1 is never compared) and interpolates ln(transmission) linearly
// between steps i - 1 and i. Reads entries 1 .. stepsDone.
ThicknessResult InterpolateCrossing(const BinArray& transmission, int stepsDone, double percent)
{
    ThicknessResult result;
    const auto refuse = [&result](const Status& status) {
        result.Refusal = status;
        return result;
    };
    int i = 2;
    while (transmission[i] >= percent) {
        ++i;
        if (i > stepsDone)
            return refuse(
                {Limit::HvlBeyondCurve, percent, Subject::Transmission, TransmissionSteps});
    }
    for (const int k : {i - 1, i})
        if (!(transmission[k] > 0.0))
            return refuse(
                {Limit::NonPositiveCoefficient, transmission[k], Subject::Transmission, k});
    // A flat step (possible only between entries 1 and 2, with a table whose aluminium does not
    // attenuate) never reaches the percentage: the thickness would be infinite.
    const double logBefore = math::Log(transmission[i - 1]);
    const double fall = math::Log(transmission[i]) - logBefore;
    if (fall == 0.0)
        return refuse(
            {Limit::HvlNotPositive, std::numeric_limits<double>::infinity(), Subject::None, 0});
    const double f = (LogOfPercent(percent) - logBefore) / fall;
    result.Ok = true;
    result.ThicknessCm = ((i - 1) + f) * AluminiumStep;
    return result;
}

// Runs the passes of the transmission curve from step firstStep (1, or the step after the last
// pass run) to step 300; a stopping extent ends it after the first pass that holds an entry from
// 2 on below its percentage, which is all that is read of it. Returns the last step computed.
int RunTransmissionCurve(CalculationState& state, int firstStep, CurveExtent extent)
{
    const double tubeVoltage = state.Parameters.TubeVoltage;
    const std::optional<double> stopBelow = StopPercent(extent);
    // The one-step factor of a bin is the same at every step and for every setting: it is
    // derived once per table (StepTransmissionOf).
    const double lastBin = 2 * tubeVoltage;
    const int lastWholeBin = lastBin >= 2 ? static_cast<int>(lastBin) : 1;
    // Several steps share one pass over the bins: each bin is still multiplied by its factor
    // once per step, in step order, so the attenuated spectrum is the one that each step in turn
    // gives, to the last bit. The sum of a step is taken in lanes of bins side by side and the
    // lanes then added (AttenuateCurveSteps), the same on every code path; against the sum in bin
    // order it differs in the last bits only.
    // The passes run to floor(2 TubeVoltage), the same bins as i <= 2 TubeVoltage with the bound
    // kept real. The bins are copied into lanes padded with zeros, which add nothing; only the
    // padding is cleared.
    constexpr int MostCurveBins = (BinCount - 1 + CurveLanes - 1) / CurveLanes * CurveLanes;
    alignas(64) double kerma[MostCurveBins];
    alignas(64) double factor[MostCurveBins];
    const int bins = lastWholeBin - 1;
    const int paddedBins = (bins + CurveLanes - 1) / CurveLanes * CurveLanes;
    const BinArray& stepTransmission = StepTransmissionOf(state, lastWholeBin);
    // Whole blocks through memcpy, whose copy runs as wide as the CPU goes.
    const auto bytes = static_cast<std::size_t>(bins) * sizeof(double);
    std::memcpy(kerma, state.KermaSpectrum.data() + 2, bytes);
    std::memcpy(factor, stepTransmission.data() + 2, bytes);
    for (int b = bins; b < paddedBins; ++b) {
        kerma[b] = 0.0;
        factor[b] = 0.0;
    }
    int lastStepDone = TransmissionSteps;
    for (int k = firstStep; k <= TransmissionSteps; k += StepsPerPass) {
        double S[StepsPerPass];
        AttenuateCurveSteps(kerma, factor, paddedBins, S);
        for (int j = 0; j < StepsPerPass; ++j)
            state.Transmission[k + j] = (S[j] / state.UnattenuatedKerma) * 100;
        const int lastStep = k + StepsPerPass - 1;
        if (stopBelow && HoldsEntryBelow(state.Transmission, k, lastStep, *stopBelow)) {
            lastStepDone = lastStep;
            break;
        }
    }
    std::memcpy(state.KermaSpectrum.data() + 2, kerma, bytes);
    return lastStepDone;
}

} // namespace

Status CalculateBeamQuality(CalculationState& state, CurveExtent extent)
{
    const BeamParameters& p = state.Parameters;
    const BinArray& muAl = state.Table.MuAl;
    if (Status status = CheckTubeVoltageOnGrid(p.TubeVoltage); !status.Ok())
        return status;
    if (!(state.UnattenuatedKerma > 0.0) || !std::isfinite(state.UnattenuatedKerma))
        return {Limit::NoAirKerma, state.UnattenuatedKerma, Subject::None, 0};

    // Transmission curve: 0.01 cm of aluminium more at every step, applied cumulatively and in
    // place, so that after step k the spectrum lies behind k * 0.01 cm.
    state.TransmissionStepsDone = RunTransmissionCurve(state, 1, extent);

    // Half-value layer: where ln(transmission) crosses ln 50.
    const ThicknessResult crossing =
        InterpolateCrossing(state.Transmission, state.TransmissionStepsDone, 50);
    if (!crossing.Ok)
        return crossing.Refusal;
    const double hvl = crossing.ThicknessCm;
    state.Hvl = hvl;
    if (!(hvl > 0.0) || !std::isfinite(hvl))
        return {Limit::HvlNotPositive, hvl, Subject::None, 0};

    // The beam's effective attenuation coefficient over its first half-value layer.
    const double effectiveMu = Ln2SixDecimals / state.Hvl;

    // Energy bracket: the first bin j >= 2 whose MuAl is below the effective coefficient (a bin
    // equal to it does not stop the search; bin 1 is never compared).
    int j = 2;
    while (effectiveMu <= muAl[j]) {
        ++j;
        if (j > BinCount)
            return {Limit::NoEnergyBracket, effectiveMu, Subject::MuAl, BinCount};
    }
    for (const int bin : {j - 1, j})
        if (!(muAl[bin] > 0.0))
            return {Limit::NonPositiveCoefficient, muAl[bin], Subject::MuAl, bin};

    // Effective energy: ln E linear in ln MuAl between bins j - 1 and j.
    // Equal coefficients at bins 1 and 2 (the only pair the search can stop at without a fall)
    // give no slope to interpolate along: the energy would run off to infinity.
    const double logMuAbove = LogOfMuAl(state, j);
    const double span = logMuAbove - LogOfMuAl(state, j - 1);
    if (span == 0.0)
        return {Limit::EffectiveEnergyOutOfRange, std::numeric_limits<double>::infinity(),
                Subject::None, 0};
    const double q = (logMuAbove - math::Log(effectiveMu)) / span;
    const double logEnergyAbove = LogBinEnergy(j);
    state.EffectiveEnergy = math::Exp(logEnergyAbove - q * (logEnergyAbove - LogBinEnergy(j - 1)));
    if (!(state.EffectiveEnergy >= BinWidth && state.EffectiveEnergy < GridEndEnergy))
        return {Limit::EffectiveEnergyOutOfRange, state.EffectiveEnergy, Subject::None, 0};
    return Completed();
}

void CompleteTransmissionCurve(CalculationState& state, CurveExtent extent)
{
    // The passes go on where they stopped, each bin multiplied once more per step in step order,
    // so the curve is the one a run to that extent at once computes.
    const int done = state.TransmissionStepsDone;
    if (done >= TransmissionSteps)
        return;
    if (const std::optional<double> stopBelow = StopPercent(extent);
        stopBelow && HoldsEntryBelow(state.Transmission, 1, done, *stopBelow))
        return;
    state.TransmissionStepsDone = RunTransmissionCurve(state, done + 1, extent);
}

Status CalculateBeamQuality(CalculationState& state)
{
    return CalculateBeamQuality(state, CurveExtent::Whole);
}

ThicknessResult ThicknessAtTransmission(CalculationState& state, double percent)
{
    if (!HoldsEntryBelow(state.Transmission, 1, state.TransmissionStepsDone, percent))
        CompleteTransmissionCurve(state);
    return InterpolateCrossing(state.Transmission, state.TransmissionStepsDone, percent);
}

} // namespace kermacf
