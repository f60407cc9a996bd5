// SPDX-License-Identifier: MIT
// Section 3 of the validation document: PTB's measured half-value layers.
#include <cmath>
#include <optional>
#include <string>

#include "markdown.h"
#include "sections.h"

namespace kermacf::validation::section {

void Ptb(TemplateValues& v, const std::vector<PtbComparison>& rows)
{
    MarkdownTable table({{"kV", Align::Right},
                         {"PTB measured HVL", Align::Right},
                         {"program, 2.5 mm Al", Align::Right},
                         {"difference (%)", Align::Right},
                         {"program, with Be and air", Align::Right},
                         {"difference (%)", Align::Right}});
    for (const PtbComparison& r : rows) {
        const double measured = r.Reference.HvlMm;
        std::string leftOut = "refused: " + r.LeftOut.Error;
        std::string leftOutDiff = "-";
        if (r.LeftOut.Ok) {
            leftOut = Fixed(r.LeftOut.HvlMm, 3);
            leftOutDiff = PercentDifference(r.LeftOut.HvlMm, measured);
        }
        std::string full = r.WithBerylliumAirError.empty() ? "-" : "refused";
        std::string fullDiff = "-";
        if (r.WithBerylliumAirHvlMm) {
            full = Fixed(*r.WithBerylliumAirHvlMm, 3);
            fullDiff = PercentDifference(*r.WithBerylliumAirHvlMm, measured);
        }
        table.AddRow({Energy(r.Reference.TubeVoltageKv), Fixed(measured, 2), leftOut, leftOutDiff,
                      full, fullDiff});
    }
    v.Set("ptb_table", table.Text());

    // With the beryllium and the air, per cent against the measured HVL, by voltage; the
    // voltages from the first on within the agreement of published models.
    Extremes<double> percent;
    std::optional<double> agreesUpToKv;
    bool agreeing = true;
    for (const PtbComparison& r : rows) {
        if (!r.WithBerylliumAirHvlMm)
            continue;
        const double p = PercentOf(*r.WithBerylliumAirHvlMm, r.Reference.HvlMm);
        percent.Add(p, r.Reference.TubeVoltageKv);
        agreeing = agreeing && std::abs(p) <= ModelAgreementPercent;
        if (agreeing)
            agreesUpToKv = r.Reference.TubeVoltageKv;
    }
    v.SetFlag("ptb_any", percent.Any);
    v.SetFlag("ptb_all_short", percent.High < 0.0);
    v.Set("ptb_least_short", Fixed(-percent.High, 1));
    v.Set("ptb_least_short_kv", Energy(percent.AtHigh));
    v.Set("ptb_most_short", Fixed(-percent.Low, 1));
    v.Set("ptb_most_short_kv", Energy(percent.AtLow));
    v.Set("ptb_span", Span(percent.Low, percent.High, 1));
    v.SetFlag("ptb_agrees", agreesUpToKv.has_value());
    v.Set("ptb_agrees_up_to_kv", agreesUpToKv ? Energy(*agreesUpToKv) : "");
    v.Set("ptb_first_kv", rows.empty() ? "" : Energy(rows.front().Reference.TubeVoltageKv));
    v.SetFlag("ptb_falling", percent.Falling);
    v.SetFlag("ptb_increasingly_soft", percent.Falling && percent.High < 0.0);
    // The HVL at the voltages where it comes closest to and farthest from the measured one.
    v.SetFlag("ptb_high_below", percent.High < 0.0);
    v.Set("ptb_high_magnitude", Fixed(-percent.High, 1));
    v.Set("ptb_high_signed", Signed(percent.High, 1));
    v.Set("ptb_high_kv", Energy(percent.AtHigh));
    v.SetFlag("ptb_low_below", percent.Low < 0.0);
    v.Set("ptb_low_magnitude", Fixed(-percent.Low, 1));
    v.Set("ptb_low_signed", Signed(percent.Low, 1));
    v.Set("ptb_low_kv", Energy(percent.AtLow));
}

} // namespace kermacf::validation::section
