// SPDX-License-Identifier: MIT
#include "shipped_table.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "shipped_table_text.h"

namespace kermacf {

bool MatchesShippedTable(const CoefficientTable& table)
{
    // Read afresh with the one reader, so that both tables hold the doubles it makes of the text.
    auto shipped = std::make_unique<CoefficientTable>();
    if (!ParseCoefficientTable(std::string_view(ShippedTableText, sizeof ShippedTableText),
                               *shipped)
             .Ok)
        return false;
    // Every coefficient is finite and above zero, so equal values are equal bits.
    for (const CoefficientColumn& column : CoefficientColumns)
        if (!std::equal((table.*column.Values).begin() + 1, (table.*column.Values).end(),
                        (shipped.get()->*column.Values).begin() + 1))
            return false;
    return true;
}

std::string ForeignTableWarning(const TableSource& source)
{
    if (!source.DiffersFromShipped)
        return {};
    return "warning: the numbers of the coefficient file differ from the table shipped with the "
           "program (SHA-256 " +
           source.Sha256 + ")";
}

} // namespace kermacf
