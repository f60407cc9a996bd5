// SPDX-License-Identifier: MIT
#include "plot/pinned_curves.h"

#include "csv_record.h"
#include "model/spectrum_table.h"
#include "number_format.h"
#include "quantities.h"
#include "setting_columns.h"
#include "text/language.h"
#include "text/setting_text.h"

namespace kermacf {
namespace {

// Colours and line styles apart from the window's blue and orange solid curves, told apart by
// either alone (in a grey print as on a screen).
const struct
{
    QColor Colour;
    Qt::PenStyle Style;
} PinStyles[MaxPinnedCurves] = {
    {QColor(0, 0, 0), Qt::DashLine},
    {QColor(0, 150, 150), Qt::DotLine},
    {QColor(200, 0, 40), Qt::DashDotLine},
    {QColor(110, 70, 170), Qt::DashDotDotLine},
};

QString Column(const BeamParameters& p, SettingColumn column)
{
    return QString::fromStdString(SettingTexts(p)[static_cast<int>(column)]);
}

} // namespace

QString PinLabel(const CalculationRecord& record)
{
    const BeamParameters& p = record.State.Parameters;
    QString label =
        Tr("SpectrumPlot", "%1 kV %2, 固有 %3 mm Al + Al %4 mm, Cu %5 mm, %6°")
            .arg(Column(p, SettingColumn::TubeVoltage), RectificationCaption(p.Rectification),
                 Column(p, SettingColumn::InherentFilter), Column(p, SettingColumn::AddedAl),
                 Column(p, SettingColumn::AddedCu), Column(p, SettingColumn::TargetAngle));
    if (record.MeasuredHvlMm)
        label += Tr("SpectrumPlot", " (実測HVL %1 mm Al)")
                     .arg(QString::fromStdString(FormatShortest(*record.MeasuredHvlMm)));
    return label;
}

PinnedCurve PinCurve(const CalculationRecord& record)
{
    PinnedCurve pin;
    pin.Label = PinLabel(record);
    pin.Setting = SettingSummary(record.State.Parameters, record.MeasuredHvlMm);
    pin.TubeVoltage = record.State.Parameters.TubeVoltage;
    pin.Record = std::make_shared<const CalculationRecord>(record);
    if (record.Spectrum)
        for (int k = 0; k < BinCount; ++k)
            pin.PhotonFluence[k] =
                (*record.Spectrum)[k][static_cast<int>(SpectrumColumn::PhotonFluence)];
    return pin;
}

PlotCurve PinnedPlotCurve(const PinnedCurve& pin, std::size_t index)
{
    const auto& style = PinStyles[index % MaxPinnedCurves];
    // Numbered as the window's buttons that remove them.
    PlotCurve curve{Tr("SpectrumPlot", "比較%1: %2").arg(index + 1).arg(pin.Label),
                    style.Colour,
                    {},
                    BinWidth,
                    true,
                    style.Style};
    // The bins of the beam, as the window's own curve has them.
    const int lastBin = std::min(BinCount, static_cast<int>(2 * pin.TubeVoltage));
    for (int bin = 1; bin <= lastBin; ++bin)
        curve.Points.emplace_back(BinWidth * bin, pin.PhotonFluence[bin - 1]);
    return curve;
}

std::string ComparisonCsv(const std::vector<ComparisonColumn>& columns,
                          std::string_view foreignTableSha256)
{
    const std::string note = ForeignTableText(foreignTableSha256, false);
    std::string out;
    std::vector<std::string> fields{std::string(SpectrumColumns[0].Name)};
    for (const ComparisonColumn& column : columns)
        fields.push_back(column.Header.toStdString());
    if (!note.empty())
        fields.emplace_back(RowOf(Quantity::CoefficientTable).Csv);
    AppendCsvRecord(out, fields);
    for (int k = 0; k < BinCount; ++k) {
        fields.assign(1, FormatShortest(BinWidth * (k + 1)));
        for (const ComparisonColumn& column : columns)
            fields.push_back(FormatShortest(column.Values[k]));
        if (!note.empty())
            fields.push_back(note);
        AppendCsvRecord(out, fields);
    }
    return out;
}

} // namespace kermacf
