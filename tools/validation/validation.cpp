// SPDX-License-Identifier: MIT
#include "validation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "data/table_reader.h"
#include "document_template.h"
#include "markdown.h"
#include "templates.h"

namespace kermacf::validation {
namespace {

// The range of the comparisons of section 1, as the table generator reports its accuracy.
constexpr double LowKeV = 1.0;
constexpr double HighKeV = 150.0;
// The energy at which section 1.1 shows one comparison in full.
constexpr double ExampleKeV = 30.0;
// Published spectrum models agree with measured HVLs within about this much (per cent).
constexpr double ModelAgreementPercent = 5.0;

double PercentOf(double obtained, double reference)
{
    return 100.0 * (obtained / reference - 1.0);
}

// The smallest and largest of a set of values, with the item each belongs to, and whether the
// values, in the order added, never fall (Rising) or never rise (Falling).
template <typename Item> struct Extremes
{
    double Low = 0.0;
    double High = 0.0;
    Item AtLow{};
    Item AtHigh{};
    bool Any = false;
    bool Rising = true;
    bool Falling = true;
    double Last = 0.0;

    void Add(double value, const Item& item)
    {
        if (Any) {
            Rising = Rising && value >= Last;
            Falling = Falling && value <= Last;
        }
        if (!Any || value < Low) {
            Low = value;
            AtLow = item;
        }
        if (!Any || value > High) {
            High = value;
            AtHigh = item;
        }
        Last = value;
        Any = true;
    }
};

// "-0.54 to +1.13"; a range of values all at or below zero runs from the smallest magnitude to
// the largest, "-1.6 to -10.6".
std::string Span(double low, double high, int decimals)
{
    if (high <= 0.0)
        return Signed(high, decimals) + " to " + Signed(low, decimals);
    return Signed(low, decimals) + " to " + Signed(high, decimals);
}

// Magnitudes from the smallest to the largest: "1.6 to 10.6".
std::string MagnitudeSpan(double a, double b, int decimals)
{
    const double small = std::min(std::abs(a), std::abs(b));
    const double large = std::max(std::abs(a), std::abs(b));
    return Fixed(small, decimals) + " to " + Fixed(large, decimals);
}

std::string Quality(const RqrComparison& r)
{
    return std::string(r.Quality.Name);
}

std::string Scientific(double value, int decimals)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, decimals);
    return std::string(buffer, end.ptr);
}

// ---------------------------------------------------------------- Settings named in the text

void Settings(TemplateValues& v)
{
    v.Set("example_kev", Energy(ExampleKeV));
    v.Set("rqr_angle", Energy(RqrTargetAngleDeg));
    v.Set("enea_angle", Energy(EneaTargetAngleDeg));
    v.Set("ptb_angle", Energy(PtbTargetAngleDeg));
    v.Set("ptb_aluminium", Fixed(PtbAluminiumMm, 1));
    v.Set("ptb_lowest_kv", Energy(PtbMeasuredHvls.front().TubeVoltageKv));
    v.Set("ptb_highest_kv", Energy(PtbMeasuredHvls.back().TubeVoltageKv));
    v.Set("model_agreement_percent", Energy(ModelAgreementPercent));
    v.Set("tg61_lowest_kv", Energy(Tg61LowestKv));
    v.Set("tg61_second_kv", Energy(Tg61LowestKv + Tg61StepKv));
    v.Set("tg61_highest_kv", Energy(Tg61HighestKv));
    v.Set("tg61_least_filter", Energy(Tg61LeastFilterMm));
    v.Set("tg61_most_filter", Energy(Tg61MostFilterMm));
    v.Set("data_uncertainty", Fixed(EnergyAbsorptionUncertaintyPercent, 1));
}

// ---------------------------------------------------------------- 1. Coefficient table

void NistPoints(TemplateValues& v, const std::vector<ColumnAtNistEnergies>& columns)
{
    std::string energies;
    if (!columns.empty()) {
        for (const NistPoint& p : columns.front().Points)
            energies += (energies.empty() ? "" : ", ") + Energy(p.EnergyKeV);
    }
    v.Set("nist_energies", energies);
    MarkdownTable table({{"column", Align::Left},
                         {"NIST table", Align::Left},
                         {"density (g/cm³)", Align::Right},
                         {"energies", Align::Right},
                         {"same digits", Align::Right},
                         {"largest abs(table / NIST − 1)", Align::Right},
                         {"NIST at " + Energy(ExampleKeV) + " keV", Align::Right},
                         {"table at " + Energy(ExampleKeV) + " keV", Align::Right}});
    for (const ColumnAtNistEnergies& c : columns) {
        int same = 0;
        double largest = 0.0;
        std::string nistExample = "-";
        std::string tableExample = "-";
        for (const NistPoint& p : c.Points) {
            same += HoldsNistValue(p) ? 1 : 0;
            largest = std::max(largest, std::abs(p.Table / p.Nist - 1.0));
            if (std::abs(p.EnergyKeV - ExampleKeV) < 1e-9) {
                nistExample = SevenDigits(p.Nist);
                tableExample = SevenDigits(p.Table);
            }
        }
        const bool mixture = c.Source.find(".csv") == std::string::npos;
        table.AddRow({"`" + c.Column + "`", mixture ? c.Source : "`" + c.Source + "`",
                      c.DensityGPerCm3 == 1.0 ? "-" : Fixed(c.DensityGPerCm3, 3),
                      std::to_string(c.Points.size()), std::to_string(same),
                      largest == 0.0 ? "0" : Scientific(largest, 1), nistExample, tableExample});
    }
    v.Set("nist_table", table.Text());

    int points = 0;
    int same = 0;
    for (const ColumnAtNistEnergies& c : columns) {
        for (const NistPoint& p : c.Points) {
            ++points;
            same += HoldsNistValue(p) ? 1 : 0;
        }
    }
    v.SetFlag("nist_all_same", same == points);
    v.Set("nist_points", std::to_string(points));
    v.Set("nist_same", std::to_string(same));
}

void AddErrorRow(MarkdownTable& table, const std::string& label, const tablegen::ErrorSummary& s)
{
    table.AddRow({label, std::to_string(s.Points), Signed(100.0 * s.Largest.Value, 2),
                  Energy(s.Largest.EnergyKeV), Fixed(100.0 * s.MedianMagnitude, 2)});
}

void LeaveOneOut(TemplateValues& v, const std::vector<tablegen::ColumnLeaveOneOut>& columns)
{
    MarkdownTable table({{"column", Align::Left},
                         {"points", Align::Right},
                         {"largest error (%)", Align::Right},
                         {"at (keV)", Align::Right},
                         {"median abs. error (%)", Align::Right}});
    double median = 0.0;
    for (const tablegen::ColumnLeaveOneOut& c : columns) {
        AddErrorRow(table, "`" + c.Column + "`", c.Error);
        median = std::max(median, 100.0 * c.Error.MedianMagnitude);
    }
    v.Set("leave_one_out_table", table.Text());
    v.Set("leave_one_out_median", Fixed(median, 2));
}

void MixtureRule(TemplateValues& v, const tablegen::MixtureRuleCheck& check)
{
    MarkdownTable table({{"compared at", Align::Left},
                         {"points", Align::Right},
                         {"largest deviation (%)", Align::Right},
                         {"at (keV)", Align::Right},
                         {"median abs. deviation (%)", Align::Right}});
    AddErrorRow(table, "NIST's soft-tissue energies", check.AtTableEnergies);
    AddErrorRow(table, "bin energies", check.AtBinEnergies);
    v.Set("mixture_rule_table", table.Text());
}

// ---------------------------------------------------------------- 2. RQR qualities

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

// ---------------------------------------------------------------- 3. PTB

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

// ---------------------------------------------------------------- 4. TG-61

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

// ---------------------------------------------------------------- 5. Conventional factors

struct MaterialDifference
{
    std::string_view Name;
    double MaterialFactors::*Member;
    Extremes<std::string> Percent; // conventional against spectrum-weighted, by quality
};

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

// ---------------------------------------------------------------- 6. Softness and the factors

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

// The largest magnitude of a set of changes.
double LargestMagnitude(const Extremes<std::string>& e)
{
    return std::max(std::abs(e.Low), std::abs(e.High));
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

// ---------------------------------------------------------------- 7. Uncertainty

struct UncertaintyBudget
{
    std::string_view Name;
    double DataPercent = 0.0;  // the coefficient data
    double TablePercent = 0.0; // the table's interpolation between NIST's energies
    double ModelPercent = 0.0; // the spectrum model's softness
    double CombinedPercent = 0.0;
};

// The leave-one-out median error of a column of section 1.2, per cent; 0 when absent.
double MedianLeaveOneOut(const std::vector<tablegen::ColumnLeaveOneOut>& columns,
                         std::string_view column)
{
    for (const tablegen::ColumnLeaveOneOut& c : columns)
        if (c.Column == column)
            return 100.0 * c.Error.MedianMagnitude;
    return 0.0;
}

std::vector<UncertaintyBudget> Budgets(const ValidationResults& results)
{
    const std::vector<MaterialDifference> shifts = SoftnessShifts(results.Ptb);
    const double air = MedianLeaveOneOut(results.LeaveOneOut, "MuenAir");
    const struct
    {
        std::string_view Name;
        std::string_view Column;
    } materials[] = {
        {"water", "MuenWater"}, {"soft tissue", "MuenSoftTissue"}, {"skin", "MuenSkin"}};
    std::vector<UncertaintyBudget> budgets;
    for (std::size_t k = 0; k < std::size(materials); ++k) {
        UncertaintyBudget b;
        b.Name = materials[k].Name;
        b.DataPercent = EnergyAbsorptionUncertaintyPercent;
        b.TablePercent =
            std::hypot(MedianLeaveOneOut(results.LeaveOneOut, materials[k].Column), air);
        // The largest change of section 6 as the half-width of a rectangular distribution.
        b.ModelPercent = LargestMagnitude(shifts[k].Percent) / std::sqrt(3.0);
        b.CombinedPercent =
            std::sqrt(b.DataPercent * b.DataPercent + b.TablePercent * b.TablePercent +
                      b.ModelPercent * b.ModelPercent);
        budgets.push_back(b);
    }
    return budgets;
}

double LargestCombined(const std::vector<UncertaintyBudget>& budgets)
{
    double largest = 0.0;
    for (const UncertaintyBudget& b : budgets)
        largest = std::max(largest, b.CombinedPercent);
    return largest;
}

// One decimal, rounded up, as an uncertainty is stated.
std::string RoundedUp(double percent)
{
    return Fixed(std::ceil(percent * 10.0 - 1e-9) / 10.0, 1);
}

void Uncertainty(TemplateValues& v, const ValidationResults& results)
{
    const std::vector<UncertaintyBudget> budgets = Budgets(results);
    MarkdownTable table({{"factor", Align::Left},
                         {"coefficient data (%)", Align::Right},
                         {"table (%)", Align::Right},
                         {"spectrum model (%)", Align::Right},
                         {"combined, k = 1 (%)", Align::Right},
                         {"expanded, k = 2 (%)", Align::Right}});
    for (const UncertaintyBudget& b : budgets)
        table.AddRow({std::string(b.Name), Fixed(b.DataPercent, 2), Fixed(b.TablePercent, 2),
                      Fixed(b.ModelPercent, 2), Fixed(b.CombinedPercent, 2),
                      Fixed(2.0 * b.CombinedPercent, 2)});
    v.Set("uncertainty_table", table.Text());

    const Extremes<double> tg61 = Tg61Differences(results.Tg61);
    v.SetFlag("uncertainty_tg61_any", tg61.Any);
    v.Set("uncertainty_tg61_span", Span(tg61.Low, tg61.High, 1));
    const double largest = LargestCombined(budgets);
    v.Set("combined_uncertainty", RoundedUp(largest));
    v.Set("expanded_uncertainty", RoundedUp(2.0 * largest));
}

// Every value the two templates name.
TemplateValues DocumentValues(const ValidationResults& results)
{
    TemplateValues v;
    Settings(v);
    NistPoints(v, results.AtNistEnergies);
    LeaveOneOut(v, results.LeaveOneOut);
    MixtureRule(v, results.MixtureRule);
    RqrFits(v, results.Rqr);
    RqrFactors(v, results.Rqr);
    Enea(v, results.Rqr);
    Ptb(v, results.Ptb);
    Tg61(v, results.Tg61);
    Conventional(v, results.Rqr);
    Softness(v, results.Ptb);
    Uncertainty(v, results);
    return v;
}

} // namespace

CalculationState LoadPrototype(const std::filesystem::path& tableFile)
{
    CalculationState state;
    const TableLoadResult loaded = LoadCoefficientTable(state.Table, tableFile);
    if (!loaded.Ok)
        throw std::runtime_error(Describe(loaded.Error, tableFile));
    return state;
}

ValidationResults ComputeValidation(const std::filesystem::path& tableFile,
                                    const std::filesystem::path& nistDir)
{
    const CalculationState prototype = LoadPrototype(tableFile);
    ValidationResults results;
    results.AtNistEnergies = CompareAtNistEnergies(prototype.Table, nistDir);
    results.LeaveOneOut = tablegen::LeaveOneOutErrors(nistDir, LowKeV, HighKeV);
    results.MixtureRule = tablegen::CheckMixtureRule(nistDir, LowKeV, HighKeV);
    results.Rqr = CompareRqrQualities(prototype);
    results.Ptb = ComparePtbHvls(prototype, BerylliumAirTransmission(nistDir));
    results.Tg61 = CompareTg61Ratios(prototype);
    return results;
}

std::string ValidationSummary(const ValidationResults& results)
{
    return FillOneLine(ValidationSummaryTemplate, DocumentValues(results));
}

std::string ValidationDocument(const ValidationResults& results)
{
    TemplateValues values = DocumentValues(results);
    values.Set("summary", FillOneLine(ValidationSummaryTemplate, values));
    return LayOutDocument(ValidationDocumentTemplate, values);
}

} // namespace kermacf::validation
