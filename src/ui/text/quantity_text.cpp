// SPDX-License-Identifier: MIT
#include "text/quantity_text.h"

#include <cmath>

#include "factors/display_format.h"
#include "number_format.h"
#include "setting_columns.h"
#include "text/language.h"
#include "text/program_identity.h"
#include "text/setting_text.h"

namespace kermacf {

CalculatedValues ValuesOf(const CalculationRecord& record)
{
    const CalculationState& s = record.State;
    CalculatedValues values;
    values.Parameters = s.Parameters;
    // The half-value layer is held in cm and shown in mm, the product formed before rounding.
    values.HvlMm = s.Hvl * CentimetresToMillimetres;
    values.EffectiveEnergyKeV = s.EffectiveEnergy;
    values.SpectrumFactors = s.SpectrumFactors;
    values.ReferenceFactors = record.ReferenceFactors;
    values.Descriptors = record.Descriptors;
    values.MeasuredHvlMm = record.MeasuredHvlMm;
    values.MeasuredHvl2Mm = record.MeasuredHvl2Mm;
    values.ForeignTableSha256 = record.ForeignTableSha256;
    return values;
}

QString Utf8Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Hvl2NoteText(CaptionLanguage language)
{
    if (language == CaptionLanguage::Japanese || CurrentLanguage() == Language::Japanese)
        return Utf8Text(Hvl2NoteJapanese);
    QString english = Utf8Text(Hvl2NoteEnglish);
    english[0] = english[0].toUpper();
    return english;
}

QString ValueText(const QuantityRow& row, const CalculatedValues& values, CaptionLanguage language)
{
    switch (row.Pattern) {
    case Display::Setting:
        return QString::fromStdString(SettingTexts(values.Parameters)[row.Setting]);
    case Display::Waveform:
        return RectificationCaption(values.Parameters.Rectification, language);
    case Display::Program:
        return ProgramNameAndVersionText();
    case Display::TableNote:
        return QString::fromStdString(
            ForeignTableText(values.ForeignTableSha256, language == CaptionLanguage::Japanese));
    case Display::ComputedSetting:
        // The windows show the fitted filtration as the setting itself.
        return QString::fromStdString(
            SettingTexts(values.Parameters)[static_cast<int>(SettingColumn::InherentFilter)]);
    case Display::Factor:
    case Display::Energy:
    case Display::Shortest:
    case Display::Percent:
    case Display::Hvl2Note:
        break;
    }
    const std::optional<double> value = row.Value(values);
    if (!value)
        return {};
    if (row.Pattern == Display::Hvl2Note)
        return Hvl2NoteText(language);
    if (row.Pattern == Display::Percent) {
        std::string text = FormatFixed(std::fabs(*value), 1, 1);
        text.insert(text.begin(), *value >= 0 ? '+' : '-');
        return QString::fromStdString(text);
    }
    const std::string text = row.Pattern == Display::Factor   ? FormatFactor(*value)
                             : row.Pattern == Display::Energy ? FormatEnergy(*value)
                                                              : FormatShortest(*value);
    return QString::fromStdString(text);
}

QString CaptionText(const QuantityRow& row)
{
    if (CurrentLanguage() == Language::Japanese)
        return Utf8Text(row.Japanese);
    QString english = Utf8Text(row.English);
    if (!english.isEmpty())
        english[0] = english[0].toUpper();
    return english;
}

QString UnitText(const QuantityRow& row)
{
    // The degree is the one unit the table writes in Japanese.
    if (row.Unit == "度")
        return Tr("Units", "度");
    return Utf8Text(row.Unit);
}

} // namespace kermacf
