// SPDX-License-Identifier: MIT
#include "beam_checks.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "column_curve.h"
#include "data/beam_parameters.h"
#include "data/status.h"
#include "factors/all_factors.h"
#include "matching/hvl_match.h"
#include "model/beam_descriptors.h"
#include "model/beam_quality.h"
#include "model/spectrum.h"
#include "nist_table.h"

namespace kermacf::validation {
namespace {

struct BeamRequest
{
    double TargetAngleDeg;
    double TubeVoltageKv;
    double InherentFilterMm;          // used when no HVL is to be matched
    std::optional<double> MatchHvlMm; // fit the inherent filtration to this HVL
};

// One beam as kermacf-batch computes a row: with a measured HVL the inherent filtration is
// fitted, and the search leaves the calculation at the fitted value, as the filter field stores
// it, in the state.
BeamResult ComputeBeam(const CalculationState& prototype, const BeamRequest& r)
{
    BeamResult result;
    CalculationState state = prototype;
    state.Parameters = BeamParameters{};
    state.Parameters.TargetAngle = r.TargetAngleDeg;
    state.Parameters.InherentFilter = FilterCmFromMm(r.InherentFilterMm);
    state.Parameters.TubeVoltage = r.TubeVoltageKv;
    state.Parameters.Rectification = Rectification::ConstantPotential;
    double inherentFilterMm = r.InherentFilterMm;
    if (r.MatchHvlMm) {
        const HvlMatchResult match = MatchInherentFilter(state, *r.MatchHvlMm);
        if (!match.Ok) {
            result.Error =
                match.Error.Refusal.Ok() ? match.Error.Reason : Describe(match.Error.Refusal);
            return result;
        }
        inherentFilterMm = match.InherentFilterMm;
    } else if (const Status status = CalculateAllFactors(state); !status.Ok()) {
        result.Error = Describe(status);
        return result;
    }
    result.Ok = true;
    result.InherentFilterMm = inherentFilterMm;
    result.HvlMm = state.Hvl * CentimetresToMillimetres;
    result.EffectiveEnergyKeV = state.EffectiveEnergy;
    result.SpectrumFactors = state.SpectrumFactors;
    result.ReferenceFactors = state.ReferenceFactors;
    result.HomogeneityCoefficient = DescribeBeam(state).HomogeneityCoefficient;
    return result;
}

std::vector<BeamResult> ComputeBeams(const CalculationState& prototype,
                                     const std::vector<BeamRequest>& requests)
{
    std::vector<BeamResult> results;
    results.reserve(requests.size());
    for (const BeamRequest& r : requests)
        results.push_back(ComputeBeam(prototype, r));
    return results;
}

struct HvlResult
{
    bool Ok = false;
    double HvlMm = 0.0; // mm Al, when Ok
    Status Refusal;     // when !Ok
};

// HVL (mm Al) of a beam whose air-kerma spectrum passes an extra filter the program has no
// field for: the program's normalised air kerma per bin times the filter's transmission, then
// the program's own transmission curve and half-value rule.
HvlResult HvlBehindExtraFilter(const CalculationState& prototype, const BeamParameters& parameters,
                               const BinArray& transmission)
{
    HvlResult result;
    CalculationState state = prototype;
    state.Parameters = parameters;
    if (Status status = CalculateSpectrum(state); !status.Ok()) {
        result.Refusal = status;
        return result;
    }
    const double lastBin = 2 * parameters.TubeVoltage;
    double total = 0.0;
    for (int i = 2; i <= lastBin; ++i) {
        state.KermaSpectrum[i] = state.KermaWeights[i] * transmission[i];
        total = total + state.KermaSpectrum[i];
    }
    state.UnattenuatedKerma = total;
    if (Status status = CalculateBeamQuality(state); !status.Ok()) {
        result.Refusal = status;
        return result;
    }
    // Divided by the mm-to-cm factor rather than multiplied by 10, as this figure has always
    // been formed (the two can differ in the last bit).
    result.Ok = true;
    result.HvlMm = state.Hvl / MillimetresToCentimetres;
    return result;
}

} // namespace

std::vector<RqrComparison> CompareRqrQualities(const CalculationState& prototype)
{
    std::vector<BeamRequest> requests;
    for (const RqrQuality& q : RqrQualities) {
        requests.push_back({RqrTargetAngleDeg, q.TubeVoltageKv, 0.0, q.HvlMm});
        requests.push_back({EneaTargetAngleDeg, q.TubeVoltageKv, 0.0, q.HvlMm});
    }
    const std::vector<BeamResult> beams = ComputeBeams(prototype, requests);
    std::vector<RqrComparison> comparisons;
    for (std::size_t k = 0; k < RqrQualities.size(); ++k)
        comparisons.push_back({RqrQualities[k], beams[2 * k], beams[2 * k + 1]});
    return comparisons;
}

BinArray BerylliumAirTransmission(const std::filesystem::path& nistDir)
{
    using tablegen::Coefficient;
    const tablegen::LogLogCurve beryllium(tablegen::PointsOf(
        tablegen::ReadNistTable(nistDir / "elements/z04.csv"), Coefficient::MassAttenuation));
    const tablegen::LogLogCurve air(tablegen::PointsOf(
        tablegen::ReadNistTable(nistDir / "compounds/air.csv"), Coefficient::MassAttenuation));
    const double berylliumGPerCm2 = BerylliumDensityGPerCm3 * PtbBerylliumMm * 0.1;
    const double airGPerCm2 = AirDensityGPerCm3 * PtbAirMm * 0.1;
    BinArray transmission{};
    // From bin 2 (1 keV), where the NIST tables start; bin 1 never carries a filtered beam.
    for (int i = 2; i <= BinCount; ++i) {
        const double E = BinWidth * i;
        transmission[i] = std::exp(-beryllium.At(E) * berylliumGPerCm2 - air.At(E) * airGPerCm2);
    }
    return transmission;
}

std::vector<PtbComparison> ComparePtbHvls(const CalculationState& prototype,
                                          const std::optional<BinArray>& berylliumAir)
{
    std::vector<BeamRequest> requests;
    for (const MeasuredHvl& m : PtbMeasuredHvls) {
        requests.push_back({PtbTargetAngleDeg, m.TubeVoltageKv, PtbAluminiumMm, std::nullopt});
        requests.push_back({PtbTargetAngleDeg, m.TubeVoltageKv, 0.0, m.HvlMm});
    }
    const std::vector<BeamResult> beams = ComputeBeams(prototype, requests);

    std::vector<PtbComparison> comparisons;
    for (std::size_t k = 0; k < PtbMeasuredHvls.size(); ++k) {
        PtbComparison c{PtbMeasuredHvls[k], beams[2 * k], std::nullopt, {}, beams[2 * k + 1]};
        if (berylliumAir) {
            BeamParameters p;
            p.TargetAngle = PtbTargetAngleDeg;
            p.InherentFilter = FilterCmFromMm(PtbAluminiumMm);
            p.TubeVoltage = PtbMeasuredHvls[k].TubeVoltageKv;
            p.Rectification = Rectification::ConstantPotential;
            const HvlResult behind = HvlBehindExtraFilter(prototype, p, *berylliumAir);
            if (behind.Ok)
                c.WithBerylliumAirHvlMm = behind.HvlMm;
            else
                c.WithBerylliumAirError = Describe(behind.Refusal);
        }
        comparisons.push_back(std::move(c));
    }
    return comparisons;
}

std::vector<Tg61Comparison> CompareTg61Ratios(const CalculationState& prototype)
{
    std::vector<BeamRequest> requests;
    std::vector<double> voltages;
    for (double kv = Tg61LowestKv; kv <= Tg61HighestKv; kv += Tg61StepKv)
        voltages.push_back(kv);
    for (const WaterToAirRatio& r : Tg61WaterToAir)
        for (const double kv : voltages)
            requests.push_back({RqrTargetAngleDeg, kv, 0.0, r.HvlMm});
    const std::vector<BeamResult> beams = ComputeBeams(prototype, requests);

    std::vector<Tg61Comparison> comparisons;
    std::size_t next = 0;
    for (const WaterToAirRatio& r : Tg61WaterToAir) {
        Tg61Comparison c{r, {}};
        for (const double kv : voltages) {
            const BeamResult& beam = beams[next++];
            // A voltage that cannot reach the HVL within the batch tool's search range is no
            // beam of this quality; neither is one outside the kept filtrations.
            if (beam.Ok && beam.InherentFilterMm >= Tg61LeastFilterMm &&
                beam.InherentFilterMm <= Tg61MostFilterMm)
                c.Beams.push_back({kv, beam});
        }
        comparisons.push_back(std::move(c));
    }
    return comparisons;
}

} // namespace kermacf::validation
