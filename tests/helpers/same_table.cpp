// SPDX-License-Identifier: MIT
#include "same_table.h"

#include <cstring>

namespace kermacf::test {

bool SameTable(const CoefficientTable& a, const CoefficientTable& b)
{
    for (const CoefficientColumn& column : CoefficientColumns)
        if (std::memcmp((a.*column.Values).data(), (b.*column.Values).data(), sizeof(BinArray)) !=
            0)
            return false;
    return true;
}

} // namespace kermacf::test
