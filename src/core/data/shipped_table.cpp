// SPDX-License-Identifier: MIT
#include "data/shipped_table.h"

#include <cstddef>
#include <iterator>

#include "data/table_reader.h"
#include "shipped_numbers.h"

namespace kermacf {

static_assert(std::size(ShippedNumbers) ==
              static_cast<std::size_t>(BinCount) * static_cast<std::size_t>(ItemsPerRecord));

double ShippedCoefficient(int record, int item)
{
    const int index = (record - 1) * ItemsPerRecord + item - 1;
    return ShippedNumbers[static_cast<std::size_t>(index)];
}

bool MatchesShippedTable(const CoefficientTable& table)
{
    // Every coefficient is finite and above zero, so equal values are equal bits.
    for (int record = 1; record <= BinCount; ++record)
        for (int item = 2; item <= ItemsPerRecord; ++item)
            if ((table.*CoefficientColumns[static_cast<std::size_t>(item - 2)].Values)[record] !=
                ShippedCoefficient(record, item))
                return false;
    return true;
}

} // namespace kermacf
