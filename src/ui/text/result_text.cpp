// SPDX-License-Identifier: MIT
#include "text/result_text.h"

#include "text/quantity_text.h"

namespace kermacf {

QStringList ResultHeader()
{
    QStringList header;
    for (const QuantityRow* row : RowsShownIn(CopyColumn))
        header << Utf8Text(CopyHeading(*row));
    return header;
}

// The copy is a sheet's row: in Japanese whatever the windows speak, since the batch tool and
// the batch window read it back by these captions.
QStringList ResultValues(const CalculationRecord& record)
{
    const CalculatedValues values = ValuesOf(record);
    QStringList texts;
    for (const QuantityRow* row : RowsShownIn(CopyColumn))
        texts << ValueText(*row, values, CaptionLanguage::Japanese);
    return texts;
}

QString ResultsTsv(const CalculationRecord& record)
{
    return ResultHeader().join(u'\t') + u'\n' + ResultValues(record).join(u'\t') + u'\n';
}

} // namespace kermacf
