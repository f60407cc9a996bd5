// SPDX-License-Identifier: MIT
#include "plot/spectrum_plot.h"

#include "data/energy_grid.h"
#include "factors/display_format.h"
#include "model/emission.h"
#include "text/language.h"
#include "text/quantity_text.h"

namespace kermacf {
namespace {

const QColor FluenceColour(0, 70, 200);
const QColor KermaColour(210, 90, 0);
const QColor EffectiveColour(0, 140, 60);
const QColor MeanColour(170, 0, 150);

PlotCurve Curve(const QString& name, const QColor& colour, const SpectrumTable& table,
                SpectrumColumn column, int lastBin)
{
    PlotCurve curve{name, colour, {}, BinWidth, true};
    for (int i = 1; i <= lastBin; ++i) {
        const SpectrumLine& line = table[i - 1];
        curve.Points.emplace_back(line[static_cast<int>(SpectrumColumn::EnergyKeV)],
                                  line[static_cast<int>(column)]);
    }
    return curve;
}

QString Energy(double keV)
{
    return QString::fromStdString(FormatEnergy(keV)) + QStringLiteral(" keV");
}

} // namespace

QString PhotonFluenceName()
{
    return Tr("SpectrumPlot", "相対光子フルエンス");
}

QString KermaWeightName()
{
    return Tr("SpectrumPlot", "空気カーマ重み");
}

PlotData SpectrumPlot(const CalculationRecord* record)
{
    PlotData data;
    data.XTitle = Tr("SpectrumPlot", "光子エネルギー (keV)");
    data.YTitle = Tr("SpectrumPlot", "0.5 keV ごとの割合 (合計 1)");
    data.XLow = 0.0;
    data.XHigh = 150.0;
    data.EmptyText =
        Tr("SpectrumPlot", "スペクトルはありません (計算されていないか、計算できない条件です)");
    if (record == nullptr || !record->Spectrum)
        return data;

    const BeamParameters& p = record->State.Parameters;
    data.XHigh = p.TubeVoltage;
    // The bins of the beam: up to the last one whose energy does not exceed the tube voltage.
    const int lastBin = std::min(BinCount, static_cast<int>(2 * p.TubeVoltage));
    data.Curves.push_back(Curve(PhotonFluenceName(), FluenceColour, *record->Spectrum,
                                SpectrumColumn::PhotonFluence, lastBin));
    data.Curves.push_back(Curve(KermaWeightName(), KermaColour, *record->Spectrum,
                                SpectrumColumn::KermaWeight, lastBin));

    data.Markers.push_back({record->State.EffectiveEnergy,
                            CaptionText(RowOf(Quantity::EffectiveEnergy)) + u' ' +
                                Energy(record->State.EffectiveEnergy),
                            EffectiveColour});
    if (record->MeanEnergyKeV)
        data.Markers.push_back(
            {*record->MeanEnergyKeV,
             CaptionText(RowOf(Quantity::MeanEnergy)) + u' ' + Energy(*record->MeanEnergyKeV),
             MeanColour});

    // The K lines stand one bin wide on the continuum; each series is named over its strongest
    // line, the first of its group.
    if (p.TubeVoltage > KLineThreshold) {
        bool alphaNamed = false;
        bool betaNamed = false;
        for (const CharacteristicLine& line : TungstenKLines) {
            const bool alpha = line.Group == CharacteristicLine::Series::Alpha;
            bool& named = alpha ? alphaNamed : betaNamed;
            if (named || line.Bin > lastBin)
                continue;
            named = true;
            data.PeakLabels.push_back(
                {BinWidth * line.Bin, alpha ? QStringLiteral("W Kα") : QStringLiteral("W Kβ")});
        }
    }
    return data;
}

} // namespace kermacf
