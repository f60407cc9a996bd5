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
#include "markdown.h"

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

// A heading, paragraph, table or list, separated from the one before by a blank line.
void Block(std::string& out, const std::string& block)
{
    if (!out.empty())
        out += "\n";
    out += block;
}

void Paragraph(std::string& out, const std::string& text)
{
    Block(out, Wrapped(text));
}

std::string Bullet(const std::string& text)
{
    return Wrapped(text, "- ", "  ");
}

std::string Quality(const RqrComparison& r)
{
    return std::string(r.Quality.Name);
}

// ---------------------------------------------------------------- Introduction

void WriteIntroduction(std::string& out)
{
    Block(out, "# Validation against published references\n");
    Paragraph(out, "This document compares the numbers of kermacf with references that medical "
                   "physicists already use: the NIST tables the coefficient table is made from, "
                   "the IEC 61267 standard radiation qualities, half-value layers measured at PTB "
                   "and the water-to-air ratios of AAPM TG-61. It also shows how far the "
                   "conventional single-energy method lies from the spectrum-weighted factors, "
                   "which is the reason the program exists, what the model's known softness at "
                   "high tube voltage does to the factors, and ends with an uncertainty "
                   "statement for the factors that a user can cite.");
    Paragraph(out, "Every number here is the program's own output. `kermacf-validation` "
                   "(`tools/validation/`) computes each beam as `kermacf-batch` computes a row "
                   "(the calculate command, then the reference data command) and writes this "
                   "file; section 1 and the beryllium and air of section 3 also read the NIST "
                   "tables in `share/nist-srd126/`. Nobody edits this file by "
                   "hand. After any change of the model or of the table, regenerate it and its "
                   "summary paragraph (`docs/validation-summary.md`) from the project root, in "
                   "the build tree that `./build.sh test` configures, and commit both:");
    Block(out, "```sh\ncmake --build build/default --target validation-doc\n```\n");
    Paragraph(out, "The acceptance tests in `tests/validation/` run the same generator. They "
                   "fail when a value leaves the band stated beside its table, and when this file "
                   "differs from what the generator makes now.");
    Paragraph(out, "Conventions. Every beam is constant potential (the first rectification "
                   "option) with no added filter. Filtrations and half-value layers (HVL) are in "
                   "mm of aluminium. Where a quality is given by its HVL, the inherent filtration "
                   "is fitted to it as `kermacf-batch` fits a row with a `measured_hvl_mm_al` "
                   "column (output `fitted_inherent_filter_mm_al`): a bracketing search from 0 to "
                   "30 mm Al that stops at the first filtration whose computed HVL lies within "
                   "0.0005 mm of the target. A difference in per cent is 100 × (program / "
                   "reference − 1). Factors are given to four decimals, one more than the "
                   "calculator shows.");
}

// ---------------------------------------------------------------- 1. Coefficient table

std::string Scientific(double value, int decimals)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, decimals);
    return std::string(buffer, end.ptr);
}

void WriteNistPoints(std::string& out, const std::vector<ColumnAtNistEnergies>& columns)
{
    std::string energies;
    if (!columns.empty()) {
        for (const NistPoint& p : columns.front().Points)
            energies += (energies.empty() ? "" : ", ") + Energy(p.EnergyKeV);
    }
    Block(out, "## 1. Coefficient table against NIST SRD 126\n");
    Paragraph(out, "`share/Att_coeff2023.dat` is made from NIST SRD 126 (Hubbell and Seltzer, "
                   "version 1.4) by `kermacf-tablegen`; [coefficients.md](coefficients.md) "
                   "describes how. This section checks the file the program reads.");
    Block(out, "### 1.1 At NIST's energies\n");
    Paragraph(out, "NIST's energies from 1 to 150 keV that are bin energies are " + energies +
                       " keV. There the file must hold NIST's value, in the file's unit: "
                       "mu/rho times the density for the three attenuation columns (1/cm), the "
                       "mass-fraction mixture of the element values for skin, NIST's mu_en/rho "
                       "for the others (cm²/g). *Same digits* counts the energies at which the "
                       "file's value and NIST's, both written to the 7 significant digits of "
                       "the file, are the same text. The last two columns show the comparison "
                       "at " +
                       Energy(ExampleKeV) + " keV in full.");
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
    Block(out, table.Text());
    Paragraph(out, "Band (test): at every one of these energies every column holds NIST's value "
                   "to the file's 7 digits. The mu_en/rho columns hold NIST's 4-digit values "
                   "themselves; the products with the densities and the skin mixture have more "
                   "digits, and their rounding to 7 leaves a relative difference below 5e-7, "
                   "half a unit of the 7th digit.");
}

void AddErrorRow(MarkdownTable& table, const std::string& label, const tablegen::ErrorSummary& s)
{
    table.AddRow({label, std::to_string(s.Points), Signed(100.0 * s.Largest.Value, 2),
                  Energy(s.Largest.EnergyKeV), Fixed(100.0 * s.MedianMagnitude, 2)});
}

void WriteLeaveOneOut(std::string& out, const std::vector<tablegen::ColumnLeaveOneOut>& columns)
{
    Block(out, "### 1.2 Between NIST's energies: leave-one-out\n");
    Paragraph(out, "Between NIST's energies the table interpolates log-log within each interval "
                   "between absorption edges. To measure that interpolation, each NIST point from "
                   "1 to 150 keV that is neither an edge nor the end of an edge interval is "
                   "dropped in turn and interpolated from the others (for skin, in every element "
                   "that tabulates it). The figures come from the table generator's own code, as "
                   "`kermacf-tablegen --report` prints them. Dropping a point doubles the local "
                   "spacing, so they overstate the error of the table, which interpolates between "
                   "all the points.");
    MarkdownTable table({{"column", Align::Left},
                         {"points", Align::Right},
                         {"largest error (%)", Align::Right},
                         {"at (keV)", Align::Right},
                         {"median abs. error (%)", Align::Right}});
    for (const tablegen::ColumnLeaveOneOut& c : columns)
        AddErrorRow(table, "`" + c.Column + "`", c.Error);
    Block(out, table.Text());
    Paragraph(out, "The largest errors have known causes, explained in "
                   "[coefficients.md](coefficients.md): tungsten's delayed maximum above its M "
                   "edges near 2 keV, which the remaining points cannot recover without the middle "
                   "one, and the shallow minimum of mu_en/rho of light matter near 100 keV, which "
                   "a monotone interpolant cannot recover once its point is dropped.");
}

void WriteMixtureRule(std::string& out, const tablegen::MixtureRuleCheck& check)
{
    Block(out, "### 1.3 The skin mixture rule against NIST's soft tissue\n");
    Paragraph(out, "NIST has no skin table: the skin column mixes NIST's element tables by the "
                   "ICRU-44 adult-skin composition. The same rule applied to the ICRU-44 "
                   "soft-tissue composition is compared with NIST's own soft-tissue table, at "
                   "NIST's soft-tissue energies (both sides of each edge) and at the bin energies "
                   "(against the interpolated NIST table).");
    MarkdownTable table({{"compared at", Align::Left},
                         {"points", Align::Right},
                         {"largest deviation (%)", Align::Right},
                         {"at (keV)", Align::Right},
                         {"median abs. deviation (%)", Align::Right}});
    AddErrorRow(table, "NIST's soft-tissue energies", check.AtTableEnergies);
    AddErrorRow(table, "bin energies", check.AtBinEnergies);
    Block(out, table.Text());
    Paragraph(out, "At NIST's energies the rule reproduces NIST's mixture to about the rounding "
                   "of 4-digit data. At the bin energies the two routes (mixing interpolated "
                   "elements, interpolating NIST's mixture) part by a few tenths of a per cent "
                   "where NIST's points are sparse, above 60 keV: that measures the "
                   "interpolation, not the rule.");
}

// ---------------------------------------------------------------- 2. RQR qualities

void WriteRqrFits(std::string& out, const std::vector<RqrComparison>& rows)
{
    Block(out, "## 2. Standard radiation qualities RQR 2 to RQR 10 (IEC 61267)\n");
    Paragraph(out, "IEC 61267:2005 defines the RQR qualities of diagnostic radiology by tube "
                   "voltage and first HVL (values as tabulated in IAEA TRS-457, Table 6.2). For "
                   "each quality the inherent filtration is fitted to the HVL at a " +
                       Energy(RqrTargetAngleDeg) + "° target, the calculator's default angle.");
    Block(out, "### 2.1 Fitted inherent filtration\n");
    MarkdownTable table({{"quality", Align::Left},
                         {"kV", Align::Right},
                         {"HVL, IEC 61267", Align::Right},
                         {"fitted inherent filtration", Align::Right},
                         {"program HVL", Align::Right},
                         {"difference (mm)", Align::Right},
                         {"effective energy (keV)", Align::Right}});
    for (const RqrComparison& r : rows) {
        const BeamResult& b = r.At12Deg;
        if (!b.Ok) {
            table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv), Fixed(r.Quality.HvlMm, 2),
                          "refused: " + b.Error, "-", "-", "-"});
            continue;
        }
        table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv), Fixed(r.Quality.HvlMm, 2),
                      Fixed(b.InherentFilterMm, 3), Fixed(b.HvlMm, 4),
                      Signed(b.HvlMm - r.Quality.HvlMm, 4), Fixed(b.EffectiveEnergyKeV, 2)});
    }
    Block(out, table.Text());
    Paragraph(out, "Band (test): every fitted HVL within 0.0005 mm of the quality's, at " +
                       Energy(RqrTargetAngleDeg) + "° and at " + Energy(EneaTargetAngleDeg) +
                       "° (section 2.3).");
}

void WriteRqrFactors(std::string& out, const std::vector<RqrComparison>& rows)
{
    Block(out, "### 2.2 Conversion factors of the standard qualities\n");
    Paragraph(out, "The six factors of each quality with its fitted filtration at " +
                       Energy(RqrTargetAngleDeg) +
                       "°, constant potential: a ready table of air kerma to absorbed dose "
                       "conversion factors for the RQR qualities. The first three are the "
                       "program's spectrum-weighted factors; the conventional ones are taken at "
                       "the effective energy of section 2.1 and carry the larger theoretical "
                       "error shown in section 5.");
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
    Block(out, table.Text());
}

Extremes<std::string> EneaDifferences(const std::vector<RqrComparison>& rows)
{
    Extremes<std::string> percent;
    for (const RqrComparison& r : rows)
        if (r.At30Deg.Ok)
            percent.Add(PercentOf(r.At30Deg.InherentFilterMm, r.Quality.EneaTotalAlMm), Quality(r));
    return percent;
}

void WriteEnea(std::string& out, const std::vector<RqrComparison>& rows)
{
    Block(out, "### 2.3 Plausibility of the fitted filtrations: a published realisation\n");
    Paragraph(out, "The filtration that gives a quality's HVL depends on the anode angle and on "
                   "the tube. As a check of the fitted values, one published realisation of the "
                   "qualities: ENEA-INMRI's, on a " +
                       Energy(EneaTargetAngleDeg) +
                       "° tube, with its total filtration in mm Al, beside the program's "
                       "filtration fitted at " +
                       Energy(EneaTargetAngleDeg) +
                       "°. With no added filter, the fitted inherent filtration is the "
                       "program's total filtration.");
    MarkdownTable table({{"quality", Align::Left},
                         {"kV", Align::Right},
                         {"ENEA-INMRI total Al", Align::Right},
                         {"program at " + Energy(EneaTargetAngleDeg) + "°", Align::Right},
                         {"difference (mm)", Align::Right},
                         {"difference (%)", Align::Right}});
    for (const RqrComparison& r : rows) {
        const BeamResult& b = r.At30Deg;
        if (!b.Ok) {
            table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv),
                          Fixed(r.Quality.EneaTotalAlMm, 2), "refused: " + b.Error, "-", "-"});
            continue;
        }
        table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv),
                      Fixed(r.Quality.EneaTotalAlMm, 2), Fixed(b.InherentFilterMm, 3),
                      Signed(b.InherentFilterMm - r.Quality.EneaTotalAlMm, 3),
                      PercentDifference(b.InherentFilterMm, r.Quality.EneaTotalAlMm)});
    }
    Block(out, table.Text());
    const Extremes<std::string> percent = EneaDifferences(rows);
    if (!percent.Any)
        return;
    std::string text;
    if (percent.Low > 0.0)
        text = "The program needs more aluminium than ENEA-INMRI's tube for every quality, " +
               Fixed(percent.Low, 1) + " % more at " + percent.AtLow + " and " +
               Fixed(percent.High, 1) + " % more at " + percent.AtHigh + ".";
    else
        text = "The program's filtration differs from ENEA-INMRI's by " +
               Span(percent.Low, percent.High, 1) + " %.";
    Paragraph(out, text + " A real tube's filtration includes glass, oil and a monitor chamber, "
                          "stated as an aluminium equivalent that holds only near one energy, so "
                          "a difference of some tenths of a millimetre is expected. Where the "
                          "program needs much more aluminium than the real tube to reach the same "
                          "HVL, its beam is softer than the real one for the same filtration; "
                          "section 3 tests that directly against measured HVLs.");
}

// ---------------------------------------------------------------- 3. PTB

Extremes<double> PtbDifferences(const std::vector<PtbComparison>& rows,
                                std::optional<double>& agreesUpToKv)
{
    Extremes<double> percent;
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
    return percent;
}

void WritePtb(std::string& out, const std::vector<PtbComparison>& rows)
{
    Block(out, "## 3. Measured half-value layers: PTB-Dos-34\n");
    Paragraph(out, "PTB's catalogue of X-ray spectra (U. Ankerhold, PTB-Dos-34, 2000) gives "
                   "measured first HVLs for a " +
                       Energy(PtbTargetAngleDeg) +
                       "° tungsten anode at constant potential, filtered by 2.5 mm Al, a 1 mm "
                       "beryllium window and 950 mm of air. The program has filters of "
                       "aluminium and copper only, so the beam is computed twice:");
    Block(out,
          Bullet("*2.5 mm Al*: what the calculator gives for PTB's tube with its aluminium; the "
                 "beryllium and the air are left out. Both only harden the beam, so this HVL is "
                 "too low by their share.") +
              Bullet("*with Be and air*: the program's air-kerma spectrum of that beam, "
                     "attenuated further by 1 mm of beryllium (1.848 g/cm³) and 950 mm of dry air "
                     "(1.205 × 10⁻³ g/cm³) with NIST's mu/rho, interpolated log-log, and its HVL "
                     "taken by the program's own transmission curve and half-value rule. This is "
                     "the model's HVL for PTB's whole filtration. An aluminium equivalent entered "
                     "as inherent filtration would overstate the hardening: aluminium's "
                     "attenuation falls faster with energy than beryllium's and air's, so the "
                     "aluminium that removes as much air kerma hardens the beam more."));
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
    Block(out, table.Text());

    std::optional<double> agreesUpToKv;
    const Extremes<double> percent = PtbDifferences(rows, agreesUpToKv);
    std::string text = "Published spectrum models agree with measured HVLs within about 3 to 5 %.";
    if (percent.Any) {
        if (percent.High < 0.0)
            text += " With the beryllium and the air, the program's HVL falls short of PTB's at "
                    "every voltage, by " +
                    Fixed(-percent.High, 1) + " % at " + Energy(percent.AtHigh) + " kV to " +
                    Fixed(-percent.Low, 1) + " % at " + Energy(percent.AtLow) + " kV";
        else
            text += " With the beryllium and the air, the program's HVL differs from PTB's by " +
                    Span(percent.Low, percent.High, 1) + " %";
        if (agreesUpToKv)
            text += "; it stays within " + Energy(ModelAgreementPercent) + " % from " +
                    Energy(rows.front().Reference.TubeVoltageKv) + " to " + Energy(*agreesUpToKv) +
                    " kV";
        text += ".";
        if (percent.Falling)
            text += " The shortfall grows steadily with the tube voltage: the model's beams come "
                    "out softer than PTB's at high voltage, as the larger filtrations of section "
                    "2.3 already suggest.";
    }
    Paragraph(out, text);
    Paragraph(out, "Bands (test): with the beryllium and the air, the program's HVL lies below "
                   "the measured one at every voltage, within 5 % of it from 40 to 80 kV (the "
                   "agreement published models reach) and at most 11 % below it up to 120 kV "
                   "(the model's known shortfall at high voltage, the largest observed rounded up "
                   "to the next per cent, pinned so that it cannot grow unnoticed). With 2.5 mm "
                   "Al alone it lies below the value with beryllium and air, and at most 13 % "
                   "below the measured one (likewise the largest observed, rounded up).");
}

// ---------------------------------------------------------------- 4. TG-61

void WriteTg61(std::string& out, const std::vector<Tg61Comparison>& rows)
{
    Block(out, "## 4. Water-to-air ratios: AAPM TG-61, Table IV\n");
    Paragraph(out, "TG-61 (Ma et al., Med. Phys. 28, 868 (2001)) tabulates by first HVL the "
                   "ratio of the mass energy-absorption coefficients of water and air averaged "
                   "over the spectrum, which is the program's water factor. For each HVL the "
                   "inherent filtration is fitted at " +
                       Energy(Tg61LowestKv) + ", " + Energy(Tg61LowestKv + Tg61StepKv) + ", … " +
                       Energy(Tg61HighestKv) + " kV (" + Energy(RqrTargetAngleDeg) +
                       "°); a beam is kept when its fitted filtration lies from " +
                       Energy(Tg61LeastFilterMm) + " to " + Energy(Tg61MostFilterMm) +
                       " mm Al, from about what a tube's own window and oil amount to up to "
                       "about the thickest aluminium used before one turns to copper. TG-61's "
                       "beams are therapy beams, so a diagnostic beam of the same HVL may differ "
                       "from its value.");
    MarkdownTable table({{"HVL", Align::Right},
                         {"TG-61", Align::Right},
                         {"beams kept (kV)", Align::Right},
                         {"program, lowest (kV)", Align::Right},
                         {"program, highest (kV)", Align::Right},
                         {"spread (%)", Align::Right},
                         {"difference (%)", Align::Right}});
    Extremes<double> difference;
    double largestSpread = 0.0;
    int inside = 0;
    for (const Tg61Comparison& r : rows) {
        Extremes<double> water;
        for (const Tg61Beam& b : r.Beams) {
            water.Add(b.Beam.SpectrumFactors.Water, b.TubeVoltageKv);
            difference.Add(PercentOf(b.Beam.SpectrumFactors.Water, r.Reference.Ratio),
                           r.Reference.HvlMm);
        }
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
    Block(out, table.Text());
    std::string text;
    if (difference.Any)
        text = "Over all kept beams the program's water factor differs from TG-61's ratio by " +
               Span(difference.Low, difference.High, 2) +
               " %. At one HVL it rises with the tube voltage, by up to " +
               Fixed(largestSpread, 2) +
               " % over the kept voltages; TG-61's value lies inside the program's range for " +
               std::to_string(inside) + " of the " + std::to_string(rows.size()) + " HVLs. ";
    Paragraph(out, text + "A table with one value per HVL cannot show that dependence: a lightly "
                          "filtered high-voltage beam and a heavily filtered low-voltage one of "
                          "the same HVL differ in how much of their air kerma lies above 50 keV, "
                          "where water's coefficient rises faster than air's.");
    Paragraph(out, "Band (test): every kept beam within ±1.2 % of TG-61's ratio. That is the "
                   "largest difference observed, rounded up to the next tenth of a per cent. It is "
                   "narrower than the program's own spread at one HVL, so a change of the water or "
                   "air column, or of the weighting, that moves the factors by a few tenths of a "
                   "per cent leaves it.");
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

// "by 0.1 to 1.8 % for water, 0.1 to 0.8 % for soft tissue and 0.2 to 2.3 % for skin", or with
// signed ranges when some factor lies above; `below` tells which.
std::string ConventionalRanges(const std::vector<MaterialDifference>& materials, int decimals,
                               bool& below, bool& growing)
{
    below = true;
    growing = true;
    for (const MaterialDifference& m : materials) {
        below = below && m.Percent.Any && m.Percent.High < 0.0;
        growing = growing && m.Percent.Falling;
    }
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

void WriteConventional(std::string& out, const std::vector<RqrComparison>& rows)
{
    Block(out, "## 5. Spectrum-weighted versus conventional factors\n");
    Paragraph(out, "The conventional method represents the beam by one energy, the effective "
                   "energy of its HVL, and takes the coefficient ratio there; the program weights "
                   "the ratio over the whole air-kerma spectrum. For the RQR qualities with the "
                   "filtrations of section 2 (" +
                       Energy(RqrTargetAngleDeg) +
                       "°), the conventional factor differs from the spectrum-weighted one by:");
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
    Block(out, table.Text());
    bool below = false;
    bool growing = false;
    const std::string ranges = ConventionalRanges(ConventionalDifferences(rows), 2, below, growing);
    std::string text = below ? "The conventional factor is the lower one for every quality and "
                               "material, by " +
                                   ranges + (growing ? ", the more the higher the voltage. " : ". ")
                             : "The conventional factor differs by " + ranges + ". ";
    Paragraph(out, text + "The ratios of the materials' coefficients to air's have their minimum "
                          "near 30 keV and rise on both sides of it, so their mean over a spectrum "
                          "exceeds their value at one energy inside it, and the more so the "
                          "broader the spectrum. That is the theoretical error of the conventional "
                          "values that the calculator shows beside its results.");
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

void WriteSoftness(std::string& out, const std::vector<PtbComparison>& rows)
{
    Block(out, "## 6. What the model's softness does to the factors\n");
    Paragraph(out, "Section 3 shows the model's beams softer than PTB's measured ones, the more "
                   "the higher the voltage. How much that matters for the conversion factors is "
                   "measured here: for each of PTB's voltages the inherent filtration is fitted to "
                   "PTB's measured HVL, as `kermacf-batch` does with a `measured_hvl_mm_al` "
                   "column, and the factors of that beam are compared with those of PTB's tube as "
                   "the calculator computes it (" +
                       Energy(PtbTargetAngleDeg) + "°, " + Fixed(PtbAluminiumMm, 1) +
                       " mm Al, whose HVL section 3 shows too low). The fit makes up both for the "
                       "beryllium and the air the program has no field for and for the model's "
                       "own softness.");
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
    Block(out, table.Text());

    const std::vector<MaterialDifference> shifts = SoftnessShifts(rows);
    std::string text;
    double largest = 0.0;
    for (std::size_t k = 0; k < shifts.size(); ++k) {
        const MaterialDifference& m = shifts[k];
        if (!m.Percent.Any)
            continue;
        largest = std::max(largest, LargestMagnitude(m.Percent));
        text += k == 0 ? "" : (k + 1 == shifts.size() ? " and " : ", ");
        text += Signed(m.Percent.High, 2) + " % for " + std::string(m.Name) + " (" +
                m.Percent.AtHigh + " kV)";
    }
    if (!text.empty())
        Paragraph(out,
                  "The changes grow with the voltage, as the shortfall of the HVL does. The "
                  "largest are " +
                      text + ", where the HVL of PTB's tube as computed falls " +
                      Fixed(-PercentOf(rows.back().LeftOut.HvlMm, rows.back().Reference.HvlMm), 1) +
                      " % short of the measured one; no factor moves by more than " +
                      Fixed(largest, 2) +
                      " %. An HVL some 10 % too low therefore moves the factors by a few "
                      "tenths of a per cent, skin the most: the factors depend on the "
                      "spectrum only through the ratios of the materials' coefficients to "
                      "air's, which change slowly with energy between 30 and 80 keV. Where "
                      "the HVL of a tube has been measured, give it to `kermacf-batch` in "
                      "`measured_hvl_mm_al`: the factors are then those of a beam with the "
                      "measured HVL, and this error no longer applies.");
    Paragraph(out, "Band (test): fitting moves no factor by more than 0.5 % at any of PTB's "
                   "voltages (the largest change observed, rounded up to the next half per "
                   "cent).");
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

void WriteUncertainty(std::string& out, const ValidationResults& results)
{
    Block(out, "## 7. Uncertainty of the factors\n");
    Paragraph(out, "The spectrum-weighted factors are air-kerma weighted means of the ratio of a "
                   "material's mass energy-absorption coefficient to air's. Their uncertainty has "
                   "three parts, each a relative standard uncertainty (k = 1) in per cent:");
    Block(out,
          Bullet("*coefficient data*: the combined standard uncertainty of mu_en/rho for "
                 "kilovoltage X-ray spectra up to 100 kV, " +
                 Fixed(EnergyAbsorptionUncertaintyPercent, 1) +
                 " % (P. Andreo, D. T. Burns and F. Salvat, Phys. Med. Biol. 57, 2117 (2012), "
                 "from the spread of the published data sets, NIST's among them; 2.5 % for "
                 "mammography spectra; J. H. Hubbell, Phys. Med. Biol. 44, R1 (1999), gives 1 to 2 "
                 "% as the envelope of the photon data). It "
                 "is taken whole for the ratio to air: the errors of the materials' and air's "
                 "coefficients are largely shared, so this overstates the ratio's uncertainty "
                 "rather than understating it.") +
              Bullet("*the table*: the leave-one-out median errors of section 1.2 of the "
                     "material's column and of the air column, added in quadrature. Dropping a "
                     "point doubles NIST's spacing, so this too overstates.") +
              Bullet("*the spectrum model*: the largest change of section 6 for the material, "
                     "taken as the half-width of a rectangular distribution (divided by √3)."));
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
    Block(out, table.Text());

    Extremes<double> tg61;
    for (const Tg61Comparison& r : results.Tg61)
        for (const Tg61Beam& b : r.Beams)
            tg61.Add(PercentOf(b.Beam.SpectrumFactors.Water, r.Reference.Ratio), r.Reference.HvlMm);
    const double largest = LargestCombined(budgets);
    if (tg61.Any)
        Paragraph(out, "The measured comparisons agree with this: the water factors of section 4 "
                       "lie within " +
                           Span(tg61.Low, tg61.High, 1) +
                           " % of TG-61's ratios, inside the expanded uncertainty. The budget "
                           "holds from " +
                           Energy(PtbMeasuredHvls.front().TubeVoltageKv) + " to " +
                           Energy(PtbMeasuredHvls.back().TubeVoltageKv) +
                           " kV, where the model's softness was measured against PTB. Above "
                           "that it was not measured, and the shortfall of section 3 grows with "
                           "the voltage, so give a measured HVL there.");
    Paragraph(out, "A statement to cite, with the largest combined uncertainty of the table "
                   "rounded up:");
    Block(out, Wrapped("The spectrum-weighted conversion factors from air kerma to absorbed dose "
                       "in water, soft tissue and skin computed by kermacf for diagnostic X-ray "
                       "beams from " +
                           Energy(PtbMeasuredHvls.front().TubeVoltageKv) + " to " +
                           Energy(PtbMeasuredHvls.back().TubeVoltageKv) +
                           " kV (tungsten target, aluminium and copper filtration) have a "
                           "relative standard uncertainty of " +
                           RoundedUp(largest) + " % (k = 1), an expanded uncertainty of " +
                           RoundedUp(2.0 * largest) +
                           " % (k = 2, about 95 %), dominated by the uncertainty of the "
                           "energy-absorption coefficients. The factors at the effective energy "
                           "(the conventional values) are not covered: they differ from the "
                           "spectrum-weighted ones by up to the amounts of section 5.",
                       "> ", "> "));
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
    int points = 0;
    int same = 0;
    for (const ColumnAtNistEnergies& c : results.AtNistEnergies) {
        for (const NistPoint& p : c.Points) {
            ++points;
            same += HoldsNistValue(p) ? 1 : 0;
        }
    }
    double median = 0.0;
    for (const tablegen::ColumnLeaveOneOut& c : results.LeaveOneOut)
        median = std::max(median, 100.0 * c.Error.MedianMagnitude);
    std::string text =
        "The coefficient table holds NIST SRD 126's values at " +
        (same == points ? "all " + std::to_string(points)
                        : std::to_string(same) + " of the " + std::to_string(points)) +
        " points where a NIST energy falls on its grid; between them, a NIST point "
        "left out is interpolated back with a median error of at most " +
        Fixed(median, 2) + " % per column.";

    Extremes<std::string> fitted;
    for (const RqrComparison& r : results.Rqr)
        if (r.At12Deg.Ok)
            fitted.Add(r.At12Deg.InherentFilterMm, Quality(r));
    const Extremes<std::string> enea = EneaDifferences(results.Rqr);
    if (fitted.Any && enea.Any) {
        text += " Fitted to the half-value layers of the IEC 61267 qualities RQR 2 to RQR 10 at "
                "a " +
                Energy(RqrTargetAngleDeg) + "° target, the model needs " + Fixed(fitted.Low, 2) +
                " to " + Fixed(fitted.High, 2) + " mm Al of inherent filtration; at " +
                Energy(EneaTargetAngleDeg) + "° it needs ";
        text += enea.Low > 0.0 ? MagnitudeSpan(enea.Low, enea.High, 0) +
                                     " % more aluminium than ENEA-INMRI's realisation"
                               : Span(enea.Low, enea.High, 0) +
                                     " % of the aluminium of ENEA-INMRI's realisation";
        text += " (" + enea.AtLow + " and " + enea.AtHigh + ").";
    }

    std::optional<double> agreesUpToKv;
    const Extremes<double> ptb = PtbDifferences(results.Ptb, agreesUpToKv);
    if (ptb.Any) {
        // "1.6 % low" when the computed HVL is below the measured one, "+0.4 % off" otherwise.
        auto off = [](double percent) {
            return percent < 0.0 ? Fixed(-percent, 1) + " % low" : Signed(percent, 1) + " % off";
        };
        text += " Against PTB's measured half-value layers (" + Energy(PtbTargetAngleDeg) +
                "°, 2.5 mm Al, with the beryllium window and the air path applied to the "
                "program's spectrum) the computed HVL is " +
                off(ptb.High) + " at " + Energy(ptb.AtHigh) + " kV";
        if (agreesUpToKv)
            text += ", within the 3 to 5 % of published spectrum models up to " +
                    Energy(*agreesUpToKv) + " kV,";
        text += " but " + off(ptb.Low) + " at " + Energy(ptb.AtLow) + " kV";
        text += ptb.Falling && ptb.High < 0.0 ? ": the model's beams are too soft at high tube "
                                                "voltage, and increasingly so."
                                              : ".";
    }

    Extremes<double> tg61;
    for (const Tg61Comparison& r : results.Tg61)
        for (const Tg61Beam& b : r.Beams)
            tg61.Add(PercentOf(b.Beam.SpectrumFactors.Water, r.Reference.Ratio), r.Reference.HvlMm);
    if (tg61.Any)
        text += " The water factors of beams matched to the half-value layers of AAPM TG-61's "
                "Table IV lie within " +
                Span(tg61.Low, tg61.High, 1) +
                " % of its water-to-air ratios; most of that is the dependence on the tube "
                "voltage at one half-value layer, which a table by half-value layer cannot show.";

    bool below = false;
    bool growing = false;
    const std::string ranges =
        ConventionalRanges(ConventionalDifferences(results.Rqr), 1, below, growing);
    text += below ? " For every RQR quality the conventional single-energy factors lie below the "
                    "spectrum-weighted ones, by " +
                        ranges + (growing ? ", the more the higher the voltage." : ".")
                  : " For the RQR qualities the conventional single-energy factors differ from "
                    "the spectrum-weighted ones by " +
                        ranges + ".";

    const std::vector<MaterialDifference> shifts = SoftnessShifts(results.Ptb);
    if (shifts[0].Percent.Any && shifts[2].Percent.Any)
        text += " Fitting the inherent filtration to PTB's measured half-value layers moves the "
                "water factor by at most " +
                Signed(shifts[0].Percent.High, 2) + " % and the skin factor by " +
                Signed(shifts[2].Percent.High, 2) + " % (" + shifts[2].Percent.AtHigh +
                " kV); with the coefficient data's own uncertainty, the spectrum-weighted "
                "factors have a relative standard uncertainty of " +
                RoundedUp(LargestCombined(Budgets(results))) + " % (k = 1) from " +
                Energy(PtbMeasuredHvls.front().TubeVoltageKv) + " to " +
                Energy(PtbMeasuredHvls.back().TubeVoltageKv) + " kV.";
    return text;
}

std::string ValidationDocument(const ValidationResults& results)
{
    std::string out;
    WriteIntroduction(out);
    WriteNistPoints(out, results.AtNistEnergies);
    WriteLeaveOneOut(out, results.LeaveOneOut);
    WriteMixtureRule(out, results.MixtureRule);
    WriteRqrFits(out, results.Rqr);
    WriteRqrFactors(out, results.Rqr);
    WriteEnea(out, results.Rqr);
    WritePtb(out, results.Ptb);
    WriteTg61(out, results.Tg61);
    WriteConventional(out, results.Rqr);
    WriteSoftness(out, results.Ptb);
    WriteUncertainty(out, results);
    Block(out, "## Summary\n");
    Paragraph(out, ValidationSummary(results));
    return out;
}

} // namespace kermacf::validation
