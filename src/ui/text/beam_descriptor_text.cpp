// SPDX-License-Identifier: MIT
#include "text/beam_descriptor_text.h"

#include "text/quantity_text.h"

namespace kermacf {

std::vector<DescriptorText> DescriptorTexts(const CalculationRecord& record)
{
    return DescriptorTexts(record, Descriptors, record.MeasuredHvl2Mm.has_value());
}

std::vector<DescriptorText> DescriptorTexts(const CalculationRecord& record, Output part,
                                            bool withMeasuredHvl2)
{
    const CalculatedValues values = ValuesOf(record);
    std::vector<DescriptorText> texts;
    for (const QuantityRow* row : RowsShownIn(part)) {
        if (!withMeasuredHvl2 && (row->Outputs & OnlyWithMeasuredHvl2) != 0)
            continue;
        const QString value = ValueText(*row, values);
        texts.push_back({CaptionText(*row), value.isNull() ? QStringLiteral("-") : value,
                         UnitText(*row), !value.isNull(), row->Id});
    }
    return texts;
}

} // namespace kermacf
