// SPDX-License-Identifier: MIT
#include "shipped_table.h"

namespace kermacf {

std::string ForeignTableWarning(const TableSource& source)
{
    if (!source.DiffersFromShipped)
        return {};
    return "warning: the numbers of the coefficient file differ from the table shipped with the "
           "program (SHA-256 " +
           source.Sha256 + ")";
}

} // namespace kermacf
