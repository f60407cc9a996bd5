// SPDX-License-Identifier: MIT
#include "report.h"

#include "csv.h"
#include "data/energy_grid.h"
#include "data/number_format.h"

namespace kermacf::batch {
namespace {

constexpr std::string_view FittedColumnName = "fitted_inherent_filter_mm_al";
constexpr std::string_view ErrorColumnName = "error";

// The results of a row, in output order, after the optional fitted filtration.
constexpr std::string_view ResultColumnNames[] = {"hvl_mm_al",
                                                  "effective_energy_kev",
                                                  "cf_water",
                                                  "cf_soft_tissue",
                                                  "cf_skin",
                                                  "ref_cf_water",
                                                  "ref_cf_soft_tissue",
                                                  "ref_cf_skin",
                                                  "hvl2_mm_al",
                                                  "homogeneity_coefficient",
                                                  "mean_energy_kev"};

constexpr std::string_view SpectrumColumnNames[] = {"energy_kev", "tube_spectrum", "kerma_weight"};
constexpr std::string_view RowColumnName = "row";

std::string Field(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string{};
}

std::string Optional(const std::optional<double>& value, const NumberText& number)
{
    return value ? number(*value) : std::string{};
}

} // namespace

std::string NumberText::operator()(double value) const
{
    return decimals_ ? FormatFixed(value, *decimals_, 1) : FormatShortest(value);
}

std::vector<std::string_view> ReservedColumnNames()
{
    std::vector<std::string_view> names{FittedColumnName, ErrorColumnName, RowColumnName};
    names.insert(names.end(), std::begin(ResultColumnNames), std::end(ResultColumnNames));
    names.insert(names.end(), std::begin(SpectrumColumnNames), std::end(SpectrumColumnNames));
    return names;
}

std::vector<std::string> ResultHeader(const std::vector<std::string>& inputHeader,
                                      const ColumnMap& map)
{
    std::vector<std::string> header = inputHeader;
    if (map.MeasuredHvl)
        header.emplace_back(FittedColumnName);
    header.insert(header.end(), std::begin(ResultColumnNames), std::end(ResultColumnNames));
    header.emplace_back(ErrorColumnName);
    return header;
}

void AppendResultRow(std::string& out, const std::vector<std::string>& fields, const ColumnMap& map,
                     const RowOutcome& outcome, const NumberText& number)
{
    std::vector<std::string> record;
    record.reserve(map.Width + std::size(ResultColumnNames) + 2);
    for (std::size_t k = 0; k < map.Width; ++k)
        record.push_back(Field(fields, k));
    const bool computed = outcome.Error.empty();
    if (map.MeasuredHvl)
        record.push_back(computed ? Optional(outcome.FittedInherentFilterMm, number) : "");
    if (computed) {
        const BeamDescriptors& d = outcome.Descriptors;
        for (const double value :
             {outcome.HvlMm, outcome.EffectiveEnergyKeV, outcome.SpectrumFactors.Water,
              outcome.SpectrumFactors.SoftTissue, outcome.SpectrumFactors.Skin,
              outcome.ReferenceFactors.Water, outcome.ReferenceFactors.SoftTissue,
              outcome.ReferenceFactors.Skin})
            record.push_back(number(value));
        record.push_back(Optional(d.Hvl2Mm, number));
        record.push_back(Optional(d.HomogeneityCoefficient, number));
        record.push_back(Optional(d.MeanEnergyKeV, number));
    } else {
        record.resize(record.size() + std::size(ResultColumnNames));
    }
    record.push_back(outcome.Error);
    AppendCsvRecord(out, record);
}

std::vector<std::string> SpectrumHeader(const std::vector<std::string>& inputHeader,
                                        const ColumnMap& map)
{
    std::vector<std::string> header{std::string(RowColumnName)};
    for (const std::size_t k : map.Labels)
        header.push_back(inputHeader[k]);
    header.insert(header.end(), std::begin(SpectrumColumnNames), std::end(SpectrumColumnNames));
    header.emplace_back(ErrorColumnName);
    return header;
}

void AppendSpectrumRows(std::string& out, std::size_t rowNumber,
                        const std::vector<std::string>& fields, const ColumnMap& map,
                        const RowOutcome& outcome, const NumberText& number)
{
    std::vector<std::string> record{std::to_string(rowNumber)};
    for (const std::size_t k : map.Labels)
        record.push_back(Field(fields, k));
    const std::size_t first = record.size();
    if (!outcome.Error.empty() || !outcome.HasSpectra) {
        record.resize(first + std::size(SpectrumColumnNames));
        record.push_back(outcome.Error);
        AppendCsvRecord(out, record);
        return;
    }
    record.resize(first + std::size(SpectrumColumnNames) + 1);
    for (int i = 1; i <= BinCount; ++i) {
        record[first] = number(BinWidth * i);
        record[first + 1] = number(outcome.TubeSpectrum[i]);
        record[first + 2] = number(outcome.KermaWeights[i]);
        AppendCsvRecord(out, record);
    }
}

} // namespace kermacf::batch
