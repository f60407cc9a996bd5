// SPDX-License-Identifier: MIT
#include "table_records.h"

#include <cstddef>

#include "column_curve.h"
#include "column_recipes.h"

namespace kermacf::tablegen {

std::vector<TableRecord> BuildTableRecords(const std::filesystem::path& nistDir,
                                           Interpolation interpolation)
{
    std::vector<ColumnCurve> columns;
    for (const ColumnRecipe& recipe : TableColumns())
        columns.push_back(LoadColumn(recipe, nistDir, interpolation));

    std::vector<TableRecord> records(BinCount);
    for (int bin = 1; bin <= BinCount; ++bin) {
        TableRecord& record = records[static_cast<std::size_t>(bin - 1)];
        const double energyKeV = BinEnergyKeV(bin);
        record[0] = energyKeV;
        for (std::size_t c = 0; c < columns.size(); ++c)
            record[c + 1] = columns[c].At(energyKeV);
    }
    return records;
}

} // namespace kermacf::tablegen
