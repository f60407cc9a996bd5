// SPDX-License-Identifier: MIT
#include "model/spectrum_table.h"

#include <vector>

#include "data/csv_record.h"
#include "data/number_format.h"
#include "data/setting_columns.h"

namespace kermacf {

PhotonFluence FormPhotonFluence(const CalculationState& state)
{
    PhotonFluence fluence;
    // The bins of the beam model: from 1 keV while i <= 2 * TubeVoltage, the bound kept real.
    const double lastBin = 2 * state.Parameters.TubeVoltage;
    for (int i = 2; i <= lastBin && i <= BinCount; ++i) {
        const double weight = state.KermaWeights[i];
        if (weight == 0.0)
            continue;
        if (!(state.Table.MuenAir[i] > 0.0)) {
            fluence.Refusal =
                Status{Limit::NonPositiveCoefficient, state.Table.MuenAir[i], Subject::MuenAir, i};
            return fluence;
        }
        const double E = BinWidth * i;                      // keV
        const double psi = weight / state.Table.MuenAir[i]; // energy fluence, relative
        fluence.PerBin[i] = psi / E;
        fluence.EnergySum = fluence.EnergySum + psi;
        fluence.PhotonSum = fluence.PhotonSum + psi / E;
    }
    return fluence;
}

Status TabulateSpectrum(const CalculationState& state, SpectrumTable& table)
{
    const PhotonFluence fluence = FormPhotonFluence(state);
    if (!fluence.Refusal.Ok())
        return fluence.Refusal;

    SpectrumTable lines{};
    for (int i = 1; i <= BinCount; ++i)
        lines[i - 1][static_cast<int>(SpectrumColumn::EnergyKeV)] = BinWidth * i;
    const double lastBin = 2 * state.Parameters.TubeVoltage;
    for (int i = 2; i <= lastBin && i <= BinCount; ++i) {
        SpectrumLine& line = lines[i - 1];
        line[static_cast<int>(SpectrumColumn::TubeSpectrum)] = state.TubeSpectrum[i];
        line[static_cast<int>(SpectrumColumn::KermaWeight)] = state.KermaWeights[i];
        // Normalised like the air-kerma weights, so that a bin's value is its share of the
        // photons.
        line[static_cast<int>(SpectrumColumn::PhotonFluence)] =
            fluence.PhotonSum > 0.0 ? fluence.PerBin[i] / fluence.PhotonSum : fluence.PerBin[i];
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
