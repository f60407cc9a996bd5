// SPDX-License-Identifier: MIT
#include "text/beam_descriptor_text.h"

#include "text/quantity_text.h"

namespace kermacf {

std::vector<DescriptorText> DescriptorTexts(const CalculationRecord& record)
{
    const CalculatedValues values = ValuesOf(record);
    std::vector<DescriptorText> texts;
    for (const QuantityRow* row : RowsShownIn(Descriptors)) {
        const QString value = ValueText(*row, values);
        texts.push_back({CaptionText(*row), value.isNull() ? QStringLiteral("-") : value,
                         Utf8Text(row->Unit), !value.isNull()});
    }
    return texts;
}

} // namespace kermacf
