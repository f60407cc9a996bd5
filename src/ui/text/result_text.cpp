// SPDX-License-Identifier: MIT
#include "text/result_text.h"

#include "text/quantity_text.h"

namespace kermacf {

namespace {

// The copy's rows for this record: the table's last column only for a table other than the
// shipped one.
std::vector<const QuantityRow*> CopiedRows(const CalculationRecord& record)
{
    std::vector<const QuantityRow*> rows;
    for (const QuantityRow* row : RowsShownIn(CopyColumn))
        if ((row->Outputs & OnlyWithForeignTable) == 0 || !record.ForeignTableSha256.empty())
            rows.push_back(row);
    return rows;
}

} // namespace

QStringList ResultHeader(const CalculationRecord& record)
{
    QStringList header;
    for (const QuantityRow* row : CopiedRows(record))
        header << Utf8Text(CopyHeading(*row));
    return header;
}

// The copy is a sheet's row: in Japanese whatever the windows speak, since the batch tool and
// the batch window read it back by these captions.
QStringList ResultValues(const CalculationRecord& record)
{
    const CalculatedValues values = ValuesOf(record);
    QStringList texts;
    for (const QuantityRow* row : CopiedRows(record))
        texts << ValueText(*row, values, CaptionLanguage::Japanese);
    return texts;
}

QString ResultsTsv(const CalculationRecord& record)
{
    return ResultHeader(record).join(u'\t') + u'\n' + ResultValues(record).join(u'\t') + u'\n';
}

} // namespace kermacf
