// SPDX-License-Identifier: MIT
#include "text/result_text.h"

#include "factors/display_format.h"
#include "number_format.h"
#include "setting_columns.h"
#include "text/beam_descriptor_text.h"
#include "text/program_identity.h"
#include "text/setting_text.h"

namespace kermacf {
namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QStringList ResultHeader()
{
    return {QStringLiteral("ターゲット角度 (度)"), QStringLiteral("固有フィルタ (mm Al)"),
            QStringLiteral("付加フィルタ Al (mm)"), QStringLiteral("付加フィルタ Cu (mm)"),
            QStringLiteral("管電圧 (kV)"), QStringLiteral("高電圧整流方式"),
            QStringLiteral("水吸収線量 CF"), QStringLiteral("軟部組織吸収線量 CF"),
            QStringLiteral("皮膚組織吸収線量 CF"), QStringLiteral("半価層 (mm Al)"),
            QStringLiteral("実効エネルギー (keV)"), QStringLiteral("水吸収線量 CF (従来法)"),
            QStringLiteral("軟部組織吸収線量 CF (従来法)"),
            QStringLiteral("皮膚組織吸収線量 CF (従来法)"), QStringLiteral("プログラム"),
            // Added after the columns that sheets were built on.
            QStringLiteral("第2半価層 (mm Al)"), QStringLiteral("均等度"),
            QStringLiteral("平均エネルギー (keV)"), QStringLiteral("実測HVL (mm Al)")};
}

QStringList ResultValues(const CalculationRecord& record)
{
    const CalculationState& s = record.State;
    const auto setting = SettingTexts(s.Parameters);
    QStringList values;
    for (int c = 0; c < static_cast<int>(SettingColumn::Rectification); ++c)
        values << Text(setting[c]);
    values << RectificationCaption(s.Parameters.Rectification);
    values << Text(FormatFactor(s.SpectrumFactors.Water))
           << Text(FormatFactor(s.SpectrumFactors.SoftTissue))
           << Text(FormatFactor(s.SpectrumFactors.Skin));
    // The half-value layer is held in cm and shown in mm, the product formed before rounding.
    values << Text(FormatFactor(10 * s.Hvl)) << Text(FormatEnergy(s.EffectiveEnergy));
    if (record.ReferenceFactors)
        values << Text(FormatFactor(record.ReferenceFactors->Water))
               << Text(FormatFactor(record.ReferenceFactors->SoftTissue))
               << Text(FormatFactor(record.ReferenceFactors->Skin));
    else
        values << QString() << QString() << QString();
    values << ProgramNameAndVersionText();
    const std::vector<DescriptorText> descriptors = DescriptorTexts(record);
    for (const Descriptor d : {Descriptor::Hvl2, Descriptor::Homogeneity, Descriptor::MeanEnergy}) {
        const DescriptorText& text = descriptors[static_cast<std::size_t>(d)];
        values << (text.Known ? text.Value : QString());
    }
    // The inherent filtration above is then the one fitted to this HVL.
    values << (record.MeasuredHvlMm ? Text(FormatShortest(*record.MeasuredHvlMm)) : QString());
    return values;
}

QString ResultsTsv(const CalculationRecord& record)
{
    return ResultHeader().join(u'\t') + u'\n' + ResultValues(record).join(u'\t') + u'\n';
}

} // namespace kermacf
