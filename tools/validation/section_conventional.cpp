// SPDX-License-Identifier: MIT
// Section 5 of the validation document: the conventional factors against the spectrum-weighted
// ones.
#include <cstddef>
#include <string>

#include "markdown.h"
#include "sections.h"

namespace kermacf::validation::section {
namespace {

std::vector<MaterialDifference> ConventionalDifferences(const std::vector<RqrComparison>& rows)
{
    std::vector<MaterialDifference> materials = {{"water", &MaterialFactors::Water, {}},
                                                 {"soft tissue", &MaterialFactors::SoftTissue, {}},
                                                 {"skin", &MaterialFactors::Skin, {}}};
    for (const RqrComparison& r : rows) {
        if (!r.At12Deg.Ok)
            continue;
        for (MaterialDifference& m : materials)
            m.Percent.Add(PercentOf(r.At12Deg.ReferenceFactors.*m.Member,
                                    r.At12Deg.SpectrumFactors.*m.Member),
                          Quality(r));
    }
    return materials;
}

// "0.1 to 1.8 % for water, 0.1 to 0.8 % for soft tissue and 0.2 to 2.3 % for skin" (magnitudes
// when every factor lies below), or with signed ranges.
std::string ConventionalRanges(const std::vector<MaterialDifference>& materials, int decimals,
                               bool below)
{
    std::string text;
    for (std::size_t k = 0; k < materials.size(); ++k) {
        const MaterialDifference& m = materials[k];
        text += k == 0 ? "" : (k + 1 == materials.size() ? " and " : ", ");
        text += (below ? MagnitudeSpan(m.Percent.Low, m.Percent.High, decimals)
                       : Span(m.Percent.Low, m.Percent.High, decimals)) +
                " % for " + std::string(m.Name);
    }
    return text;
}

} // namespace

void Conventional(TemplateValues& v, const std::vector<RqrComparison>& rows)
{
    MarkdownTable table({{"quality", Align::Left},
                         {"kV", Align::Right},
                         {"effective energy (keV)", Align::Right},
                         {"water (%)", Align::Right},
                         {"soft tissue (%)", Align::Right},
                         {"skin (%)", Align::Right}});
    for (const RqrComparison& r : rows) {
        const BeamResult& b = r.At12Deg;
        if (!b.Ok)
            continue;
        table.AddRow(
            {Quality(r), Energy(r.Quality.TubeVoltageKv), Fixed(b.EffectiveEnergyKeV, 2),
             PercentDifference(b.ReferenceFactors.Water, b.SpectrumFactors.Water),
             PercentDifference(b.ReferenceFactors.SoftTissue, b.SpectrumFactors.SoftTissue),
             PercentDifference(b.ReferenceFactors.Skin, b.SpectrumFactors.Skin)});
    }
    v.Set("conventional_table", table.Text());
    const std::vector<MaterialDifference> materials = ConventionalDifferences(rows);
    bool below = true;
    bool growing = true;
    for (const MaterialDifference& m : materials) {
        below = below && m.Percent.Any && m.Percent.High < 0.0;
        growing = growing && m.Percent.Falling;
    }
    v.SetFlag("conventional_below", below);
    v.SetFlag("conventional_growing", growing);
    v.Set("conventional_ranges", ConventionalRanges(materials, 2, below));
    v.Set("conventional_ranges_1", ConventionalRanges(materials, 1, below));
}

} // namespace kermacf::validation::section
