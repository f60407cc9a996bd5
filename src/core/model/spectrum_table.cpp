// SPDX-License-Identifier: MIT
#include "model/spectrum_table.h"

#include <vector>

#include "data/csv_record.h"
#include "data/number_format.h"
#include "data/setting_columns.h"

namespace kermacf {

Status TabulateSpectrum(const CalculationState& state, SpectrumTable& table)
{
    SpectrumTable lines{};
    for (int i = 1; i <= BinCount; ++i)
        lines[i - 1][static_cast<int>(SpectrumColumn::EnergyKeV)] = BinWidth * i;

    // The bins of the beam model: from 1 keV while i <= 2 * TubeVoltage, the bound kept real.
    const double lastBin = 2 * state.Parameters.TubeVoltage;
    double photonSum = 0.0; // sum of Psi_i / E_i over the beam's bins
    for (int i = 2; i <= lastBin && i <= BinCount; ++i) {
        SpectrumLine& line = lines[i - 1];
        const double weight = state.KermaWeights[i];
        line[static_cast<int>(SpectrumColumn::TubeSpectrum)] = state.TubeSpectrum[i];
        line[static_cast<int>(SpectrumColumn::KermaWeight)] = weight;
        if (weight == 0.0)
            continue;
        if (!(state.Table.MuenAir[i] > 0.0))
            return Status{Limit::NonPositiveCoefficient, state.Table.MuenAir[i], Subject::MuenAir,
                          i};
        const double E = BinWidth * i;                      // keV
        const double psi = weight / state.Table.MuenAir[i]; // energy fluence, relative
        line[static_cast<int>(SpectrumColumn::PhotonFluence)] = psi / E;
        photonSum = photonSum + psi / E;
    }
    // Normalised like the air-kerma weights, so that a bin's value is its share of the photons.
    if (photonSum > 0.0) {
        for (int i = 2; i <= lastBin && i <= BinCount; ++i)
            lines[i - 1][static_cast<int>(SpectrumColumn::PhotonFluence)] /= photonSum;
    }
    table = lines;
    return Completed();
}

Status AppendSpectrumCsv(const CalculationState& state, std::string& out)
{
    SpectrumTable table;
    if (const Status status = TabulateSpectrum(state, table); !status.Ok())
        return status;

    std::vector<std::string> record{std::string(SpectrumRowColumn.Name)};
    for (const std::string_view name : SettingColumnNames)
        record.emplace_back(name);
    for (const TableColumn& column : SpectrumColumns)
        record.emplace_back(column.Name);
    record.emplace_back(SpectrumErrorColumn.Name);
    AppendCsvRecord(out, record);

    record.assign({"1"});
    for (std::string& text : SettingTexts(state.Parameters))
        record.push_back(std::move(text));
    const std::size_t first = record.size();
    record.resize(first + SpectrumColumnCount + 1);
    for (const SpectrumLine& line : table) {
        for (int c = 0; c < SpectrumColumnCount; ++c)
            record[first + c] = FormatShortest(line[c]);
        AppendCsvRecord(out, record);
    }
    return Completed();
}

} // namespace kermacf
