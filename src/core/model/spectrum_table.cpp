// SPDX-License-Identifier: MIT
#include "model/spectrum_table.h"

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

} // namespace kermacf
