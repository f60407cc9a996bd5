// SPDX-License-Identifier: MIT
// Section 2 of the validation document: the RQR qualities of IEC 61267.
#include <string>

#include "markdown.h"
#include "reference_values.h"
#include "sections.h"

namespace kermacf::validation::section {

void RqrFits(TemplateValues& v, const std::vector<RqrComparison>& rows)
{
    MarkdownTable table({{"quality", Align::Left},
                         {"kV", Align::Right},
                         {"HVL, IEC 61267", Align::Right},
                         {"fitted inherent filtration", Align::Right},
                         {"program HVL", Align::Right},
                         {"difference (mm)", Align::Right},
                         {"effective energy (keV)", Align::Right}});
    Extremes<std::string> fitted;
    for (const RqrComparison& r : rows) {
        const BeamResult& b = r.At12Deg;
        if (!b.Ok) {
            table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv), Fixed(r.Quality.HvlMm, 2),
                          "refused: " + b.Error, "-", "-", "-"});
            continue;
        }
        fitted.Add(b.InherentFilterMm, Quality(r));
        table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv), Fixed(r.Quality.HvlMm, 2),
                      Fixed(b.InherentFilterMm, 3), Fixed(b.HvlMm, 4),
                      Signed(b.HvlMm - r.Quality.HvlMm, 4), Fixed(b.EffectiveEnergyKeV, 2)});
    }
    v.Set("rqr_fit_table", table.Text());
    v.Set("rqr_least_filter", Fixed(fitted.Low, 2));
    v.Set("rqr_most_filter", Fixed(fitted.High, 2));
    v.SetFlag("rqr_fitted", fitted.Any);
}

void RqrFactors(TemplateValues& v, const std::vector<RqrComparison>& rows)
{
    MarkdownTable table({{"quality", Align::Left},
                         {"kV", Align::Right},
                         {"HVL", Align::Right},
                         {"water", Align::Right},
                         {"soft tissue", Align::Right},
                         {"skin", Align::Right},
                         {"water, conventional", Align::Right},
                         {"soft tissue, conventional", Align::Right},
                         {"skin, conventional", Align::Right}});
    for (const RqrComparison& r : rows) {
        const BeamResult& b = r.At12Deg;
        if (!b.Ok)
            continue;
        table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv), Fixed(r.Quality.HvlMm, 2),
                      Fixed(b.SpectrumFactors.Water, 4), Fixed(b.SpectrumFactors.SoftTissue, 4),
                      Fixed(b.SpectrumFactors.Skin, 4), Fixed(b.ReferenceFactors.Water, 4),
                      Fixed(b.ReferenceFactors.SoftTissue, 4), Fixed(b.ReferenceFactors.Skin, 4)});
    }
    v.Set("rqr_factor_table", table.Text());
}

void Enea(TemplateValues& v, const std::vector<RqrComparison>& rows)
{
    MarkdownTable table({{"quality", Align::Left},
                         {"kV", Align::Right},
                         {"ENEA-INMRI total Al", Align::Right},
                         {"program at " + Energy(EneaTargetAngleDeg) + "°", Align::Right},
                         {"difference (mm)", Align::Right},
                         {"difference (%)", Align::Right}});
    Extremes<std::string> percent;
    for (const RqrComparison& r : rows) {
        const BeamResult& b = r.At30Deg;
        if (!b.Ok) {
            table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv),
                          Fixed(r.Quality.EneaTotalAlMm, 2), "refused: " + b.Error, "-", "-"});
            continue;
        }
        percent.Add(PercentOf(b.InherentFilterMm, r.Quality.EneaTotalAlMm), Quality(r));
        table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv),
                      Fixed(r.Quality.EneaTotalAlMm, 2), Fixed(b.InherentFilterMm, 3),
                      Signed(b.InherentFilterMm - r.Quality.EneaTotalAlMm, 3),
                      PercentDifference(b.InherentFilterMm, r.Quality.EneaTotalAlMm)});
    }
    v.Set("enea_table", table.Text());
    v.SetFlag("enea_any", percent.Any);
    v.SetFlag("enea_all_more", percent.Low > 0.0);
    v.Set("enea_least", Fixed(percent.Low, 1));
    v.Set("enea_most", Fixed(percent.High, 1));
    v.Set("enea_least_at", percent.AtLow);
    v.Set("enea_most_at", percent.AtHigh);
    v.Set("enea_span", Span(percent.Low, percent.High, 1));
    v.Set("enea_magnitudes", MagnitudeSpan(percent.Low, percent.High, 0));
    v.Set("enea_span_whole", Span(percent.Low, percent.High, 0));
    v.SetFlag("rqr_fitted_any", v.Flag("rqr_fitted") && percent.Any);
}

} // namespace kermacf::validation::section
