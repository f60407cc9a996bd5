// SPDX-License-Identifier: MIT
#include "text/setting_text.h"

#include "number_format.h"
#include "setting_columns.h"
#include "text/language.h"
#include "windows/window_layouts.h"

namespace kermacf {
namespace {

QString Column(const BeamParameters& parameters, SettingColumn column)
{
    return QString::fromStdString(SettingTexts(parameters)[static_cast<int>(column)]);
}

// A number as a file name may hold it: a sign or an exponent stays readable, anything else
// (an infinity cannot be calculated, so it never comes here) becomes '_'.
QString FileNamePart(QString text)
{
    for (QChar& c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            c = u'_';
    return text;
}

} // namespace

QString RectificationCaption(Rectification rectification, CaptionLanguage language)
{
    const char* option = rectification == Rectification::ThreePhase12Peak      ? "Option2"
                         : rectification == Rectification::SinglePhaseFullWave ? "Option3"
                                                                               : "Option1";
    const ControlRow& row = *FindControl(Form1Controls(), option);
    return language == CaptionLanguage::Japanese ? QString::fromUtf8(row.Text)
                                                 : CaptionOf(Form1Window(), row);
}

QString FittedFilterNote(const BeamParameters& parameters, double measuredHvlMm)
{
    return Tr("Setting", "固有フィルタ %1 mm Al (実測HVL %2 mm Al から)")
        .arg(Column(parameters, SettingColumn::InherentFilter),
             QString::fromStdString(FormatShortest(measuredHvlMm)));
}

QString SettingSummary(const BeamParameters& parameters, std::optional<double> measuredHvlMm)
{
    const QString inherent = measuredHvlMm
                                 ? FittedFilterNote(parameters, *measuredHvlMm)
                                 : Tr("Setting", "固有フィルタ %1 mm Al")
                                       .arg(Column(parameters, SettingColumn::InherentFilter));
    return Tr("Setting", "%1 kV, %2, ターゲット角度 %3 度, %4, 付加フィルタ %5 mm Al + %6 mm Cu")
        .arg(Column(parameters, SettingColumn::TubeVoltage),
             RectificationCaption(parameters.Rectification),
             Column(parameters, SettingColumn::TargetAngle), inherent,
             Column(parameters, SettingColumn::AddedAl),
             Column(parameters, SettingColumn::AddedCu));
}

QString SettingFileName(const BeamParameters& parameters, const QString& stem,
                        const QString& extension)
{
    const QString waveform = parameters.Rectification == Rectification::ThreePhase12Peak ? "3P12"
                             : parameters.Rectification == Rectification::SinglePhaseFullWave
                                 ? "1PFW"
                                 : "CP";
    return QStringLiteral("%1_%2kV_%3_%4Al_%5Al_%6Cu.%7")
        .arg(stem, FileNamePart(Column(parameters, SettingColumn::TubeVoltage)), waveform,
             FileNamePart(Column(parameters, SettingColumn::InherentFilter)),
             FileNamePart(Column(parameters, SettingColumn::AddedAl)),
             FileNamePart(Column(parameters, SettingColumn::AddedCu)), extension);
}

QString ReportFileName(const BeamParameters& parameters)
{
    return SettingFileName(parameters, QStringLiteral("kermacf"), QStringLiteral("pdf"));
}

} // namespace kermacf
