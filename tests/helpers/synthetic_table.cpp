// SPDX-License-Identifier: MIT
#include "synthetic_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/table_reader.h"

namespace kermacf::test {

const CoefficientTable& RealTable()
{
    static const CoefficientTable table = [] {
        CoefficientTable t;
        const TableLoadResult result = LoadCoefficientTable(t, KERMACF_COMMITTED_TABLE);
        if (!result.Ok)
            throw std::runtime_error(Describe(result.Error, KERMACF_COMMITTED_TABLE));
        return t;
    }();
    return table;
}

CoefficientTable SmoothTable()
{
    CoefficientTable t;
    for (int i = 1; i <= BinCount; ++i) {
        const double E = BinWidth * i;
        t.MuW[i] = 70 * std::pow(60 / E, 2.7);
        t.MuAl[i] = 3 * std::pow(30 / E, 2.8) + 0.35;
        t.MuCu[i] = 100 * std::pow(30 / E, 2.8) + 1;
        t.MuenAir[i] = 0.15 * std::pow(30 / E, 3) + 0.023;
        t.MuenWater[i] = 0.16 * std::pow(30 / E, 2.95) + 0.026;
        t.MuenSoftTissue[i] = 0.158 * std::pow(30 / E, 2.98) + 0.025;
        t.MuenSkin[i] = 0.152 * std::pow(30 / E, 2.97) + 0.0252;
    }
    return t;
}

bool RelativelyClose(double a, double b, double tolerance)
{
    if (a == b)
        return true;
    return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

} // namespace kermacf::test
