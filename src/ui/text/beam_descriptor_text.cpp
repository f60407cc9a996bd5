// SPDX-License-Identifier: MIT
#include "text/beam_descriptor_text.h"

#include "data/beam_parameters.h"
#include "factors/display_format.h"

namespace kermacf {
namespace {

DescriptorText Shown(const QString& name, const std::optional<double>& value,
                     std::string (*format)(double), const QString& unit)
{
    if (!value)
        return {name, QStringLiteral("-"), unit, false};
    return {name, QString::fromStdString(format(*value)), unit, true};
}

} // namespace

std::vector<DescriptorText> DescriptorTexts(const CalculationRecord& record)
{
    const CalculationState& s = record.State;
    const BeamDescriptors& d = record.Descriptors;
    const QString mmAl = QStringLiteral("mm Al");
    const QString keV = QStringLiteral("keV");
    // The half-value layer is held in cm and shown in mm, the product formed before rounding.
    return {
        Shown(QStringLiteral("第1半価層 (HVL1)"), s.Hvl * CentimetresToMillimetres, FormatFactor,
              mmAl),
        Shown(QStringLiteral("第2半価層 (HVL2)"), d.Hvl2Mm, FormatFactor, mmAl),
        Shown(QStringLiteral("均等度 (HVL1/HVL2)"), d.HomogeneityCoefficient, FormatFactor, {}),
        Shown(QStringLiteral("実効エネルギー"), s.EffectiveEnergy, FormatEnergy, keV),
        Shown(QStringLiteral("平均エネルギー"), d.MeanEnergyKeV, FormatEnergy, keV),
    };
}

} // namespace kermacf
