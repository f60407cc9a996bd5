// SPDX-License-Identifier: MIT
// Section 4 of the validation document: TG-61's ratios of the water factor.
#include <algorithm>
#include <string>

#include "markdown.h"
#include "sections.h"

namespace kermacf::validation::section {

// The program's water factor against TG-61's ratio, per cent, over every kept beam.
Extremes<double> Tg61Differences(const std::vector<Tg61Comparison>& rows)
{
    Extremes<double> difference;
    for (const Tg61Comparison& r : rows)
        for (const Tg61Beam& b : r.Beams)
            difference.Add(PercentOf(b.Beam.SpectrumFactors.Water, r.Reference.Ratio),
                           r.Reference.HvlMm);
    return difference;
}

void Tg61(TemplateValues& v, const std::vector<Tg61Comparison>& rows)
{
    MarkdownTable table({{"HVL", Align::Right},
                         {"TG-61", Align::Right},
                         {"beams kept (kV)", Align::Right},
                         {"program, lowest (kV)", Align::Right},
                         {"program, highest (kV)", Align::Right},
                         {"spread (%)", Align::Right},
                         {"difference (%)", Align::Right}});
    double largestSpread = 0.0;
    int inside = 0;
    for (const Tg61Comparison& r : rows) {
        Extremes<double> water;
        for (const Tg61Beam& b : r.Beams)
            water.Add(b.Beam.SpectrumFactors.Water, b.TubeVoltageKv);
        if (!water.Any) {
            table.AddRow({Fixed(r.Reference.HvlMm, 1), Fixed(r.Reference.Ratio, 3), "none", "-",
                          "-", "-", "-"});
            continue;
        }
        const double spread = PercentOf(water.High, water.Low);
        largestSpread = std::max(largestSpread, spread);
        inside += water.Low <= r.Reference.Ratio && r.Reference.Ratio <= water.High ? 1 : 0;
        const std::string kept = r.Beams.size() == 1 ? Energy(r.Beams.front().TubeVoltageKv)
                                                     : Energy(r.Beams.front().TubeVoltageKv) + "–" +
                                                           Energy(r.Beams.back().TubeVoltageKv);
        table.AddRow({Fixed(r.Reference.HvlMm, 1), Fixed(r.Reference.Ratio, 3), kept,
                      Fixed(water.Low, 4) + " (" + Energy(water.AtLow) + ")",
                      Fixed(water.High, 4) + " (" + Energy(water.AtHigh) + ")", Fixed(spread, 2),
                      Span(PercentOf(water.Low, r.Reference.Ratio),
                           PercentOf(water.High, r.Reference.Ratio), 2)});
    }
    v.Set("tg61_table", table.Text());
    const Extremes<double> difference = Tg61Differences(rows);
    v.SetFlag("tg61_any", difference.Any);
    v.Set("tg61_span", Span(difference.Low, difference.High, 2));
    v.Set("tg61_span_1", Span(difference.Low, difference.High, 1));
    v.Set("tg61_largest_spread", Fixed(largestSpread, 2));
    v.Set("tg61_inside", std::to_string(inside));
    v.Set("tg61_hvl_count", std::to_string(rows.size()));
}

} // namespace kermacf::validation::section
