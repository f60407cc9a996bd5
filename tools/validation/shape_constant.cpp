// SPDX-License-Identifier: MIT
#include "shape_constant.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "data/beam_parameters.h"
#include "factors/all_factors.h"
#include "factors/spectrum_factors.h"
#include "model/beam_descriptors.h"
#include "model/emission.h"
#include "model/emission_kernel.h"
#include "model/spectrum.h"
#include "number_format.h"

namespace kermacf::validation {
namespace {

// The results compared, from a completed calculation.
struct Results
{
    double Values[7] = {};
};

constexpr const char* QuantityNames[7] = {"water factor", "soft tissue factor", "skin factor",
                                          "first HVL",    "second HVL",         "effective energy",
                                          "mean energy"};

Results Collect(CalculationState& state)
{
    const BeamDescriptors d = DescribeBeam(state);
    if (!d.Hvl2Mm || !d.MeanEnergyKeV)
        throw std::runtime_error("a beam of the A0 grid has no second HVL or mean energy");
    return {{state.SpectrumFactors.Water, state.SpectrumFactors.SoftTissue,
             state.SpectrumFactors.Skin, state.Hvl * CentimetresToMillimetres, *d.Hvl2Mm,
             state.EffectiveEnergy, *d.MeanEnergyKeV}};
}

std::string SettingText(const BeamParameters& p, double copperMm)
{
    const char* const waveforms[] = {"", "constant potential", "three-phase", "single-phase"};
    return FormatShortest(p.TubeVoltage) + " kV " + waveforms[static_cast<int>(p.Rectification)] +
           ", " + FormatShortest(copperMm) + " mm Cu";
}

} // namespace

std::vector<ShapeConstantChange> CompareShapeConstants(const CalculationState& prototype)
{
    const EmissionKernel other(BinCount, OtherShapeConstant);
    std::vector<ShapeConstantChange> changes;
    for (const char* name : QuantityNames)
        changes.push_back({name, 0.0, {}, HUGE_VAL, 0});
    for (double kV = ShapeGridLowestKv; kV <= ShapeGridHighestKv; kV += ShapeGridStepKv)
        for (const Rectification waveform :
             {Rectification::ConstantPotential, Rectification::ThreePhase12Peak,
              Rectification::SinglePhaseFullWave})
            for (const double copperMm : ShapeGridCopperMm) {
                CalculationState state = prototype;
                state.Parameters = {12.0, FilterCmFromMm(ShapeGridInherentMm),
                                    0.0,  FilterCmFromMm(copperMm),
                                    kV,   waveform};
                if (!CalculateAllFactors(state).Ok())
                    throw std::runtime_error("a beam of the A0 grid is refused");
                const Results model = Collect(state);
                if (!CalculateEmission(state, other).Ok() || !CalculateFilteredBeam(state).Ok() ||
                    !CalculateSpectrumFactors(state).Ok())
                    throw std::runtime_error("a beam of the A0 grid is refused with A0 = 3.685e-2");
                const Results read = Collect(state);
                for (std::size_t q = 0; q < changes.size(); ++q) {
                    const double percent = (read.Values[q] / model.Values[q] - 1) * 100;
                    ShapeConstantChange& c = changes[q];
                    ++c.Settings;
                    if (std::fabs(percent) > std::fabs(c.LargestPercent) || c.LargestAt.empty()) {
                        c.LargestPercent = percent;
                        c.LargestAt = SettingText(state.Parameters, copperMm);
                    }
                    if (std::fabs(percent) < std::fabs(c.SmallestPercent))
                        c.SmallestPercent = percent;
                }
            }
    return changes;
}

} // namespace kermacf::validation
