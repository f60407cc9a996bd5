// SPDX-License-Identifier: MIT
// Section 6 of the validation document: the model's softness and what it does to the factors.
#include <algorithm>
#include <cstddef>
#include <string>

#include "markdown.h"
#include "sections.h"

namespace kermacf::validation::section {

// The change of each factor, per cent, when the inherent filtration is fitted to PTB's measured
// HVL instead of PTB's 2.5 mm Al, by voltage.
std::vector<MaterialDifference> SoftnessShifts(const std::vector<PtbComparison>& rows)
{
    std::vector<MaterialDifference> materials = {{"water", &MaterialFactors::Water, {}},
                                                 {"soft tissue", &MaterialFactors::SoftTissue, {}},
                                                 {"skin", &MaterialFactors::Skin, {}}};
    for (const PtbComparison& r : rows) {
        if (!r.LeftOut.Ok || !r.Fitted.Ok)
            continue;
        for (MaterialDifference& m : materials)
            m.Percent.Add(
                PercentOf(r.Fitted.SpectrumFactors.*m.Member, r.LeftOut.SpectrumFactors.*m.Member),
                Energy(r.Reference.TubeVoltageKv));
    }
    return materials;
}

void Softness(TemplateValues& v, const std::vector<PtbComparison>& rows)
{
    MarkdownTable table({{"kV", Align::Right},
                         {"PTB measured HVL", Align::Right},
                         {"program HVL, 2.5 mm Al (%)", Align::Right},
                         {"fitted filtration", Align::Right},
                         {"water, 2.5 mm Al", Align::Right},
                         {"water, fitted", Align::Right},
                         {"water (%)", Align::Right},
                         {"soft tissue (%)", Align::Right},
                         {"skin (%)", Align::Right}});
    for (const PtbComparison& r : rows) {
        if (!r.LeftOut.Ok || !r.Fitted.Ok) {
            table.AddRow({Energy(r.Reference.TubeVoltageKv), Fixed(r.Reference.HvlMm, 2), "refused",
                          "-", "-", "-", "-", "-", "-"});
            continue;
        }
        const MaterialFactors& a = r.LeftOut.SpectrumFactors;
        const MaterialFactors& b = r.Fitted.SpectrumFactors;
        table.AddRow({Energy(r.Reference.TubeVoltageKv), Fixed(r.Reference.HvlMm, 2),
                      PercentDifference(r.LeftOut.HvlMm, r.Reference.HvlMm),
                      Fixed(r.Fitted.InherentFilterMm, 3), Fixed(a.Water, 4), Fixed(b.Water, 4),
                      PercentDifference(b.Water, a.Water),
                      PercentDifference(b.SoftTissue, a.SoftTissue),
                      PercentDifference(b.Skin, a.Skin)});
    }
    v.Set("softness_table", table.Text());

    // "+0.17 % for water (120 kV), +0.21 % for soft tissue (120 kV) and +0.36 % for skin
    // (120 kV)": the largest change of each factor, where it occurs.
    const std::vector<MaterialDifference> shifts = SoftnessShifts(rows);
    std::string changes;
    double largest = 0.0;
    for (std::size_t k = 0; k < shifts.size(); ++k) {
        const MaterialDifference& m = shifts[k];
        if (!m.Percent.Any)
            continue;
        largest = std::max(largest, LargestMagnitude(m.Percent));
        changes += k == 0 ? "" : (k + 1 == shifts.size() ? " and " : ", ");
        changes += Signed(m.Percent.High, 2) + " % for " + std::string(m.Name) + " (" +
                   m.Percent.AtHigh + " kV)";
    }
    v.SetFlag("softness_any", !changes.empty());
    v.Set("softness_largest_changes", changes);
    v.Set("softness_largest", Fixed(largest, 2));
    v.Set("softness_last_hvl_short",
          rows.empty()
              ? ""
              : Fixed(-PercentOf(rows.back().LeftOut.HvlMm, rows.back().Reference.HvlMm), 1));
    v.SetFlag("softness_water_and_skin", shifts[0].Percent.Any && shifts[2].Percent.Any);
    v.Set("softness_water_most", Signed(shifts[0].Percent.High, 2));
    v.Set("softness_skin_most", Signed(shifts[2].Percent.High, 2));
    v.Set("softness_skin_most_kv", shifts[2].Percent.AtHigh);
}

} // namespace kermacf::validation::section
