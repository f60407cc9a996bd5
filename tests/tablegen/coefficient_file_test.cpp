// SPDX-License-Identifier: MIT
// The committed Att_coeff2023.dat: made by the generator from the NIST tables, and holding the
// NIST values themselves at the bin energies that NIST tabulates.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_log_curve.h"
#include "nist_table.h"
#include "table_records.h"
#include "table_writer.h"

namespace kermacf::tablegen {
namespace {

const std::filesystem::path NistDir = KERMACF_NIST_DIR;
const std::filesystem::path CommittedTable = KERMACF_COMMITTED_TABLE;

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The file's records as numbers, parsed without the generator's code.
std::vector<std::vector<double>> ParseRecords(const std::string& text)
{
    std::vector<std::vector<double>> records;
    for (const std::string& line : Lines(text)) {
        std::vector<double>& record = records.emplace_back();
        const char* p = line.data();
        const char* end = line.data() + line.size();
        while (p < end) {
            double v = 0.0;
            const auto [next, ec] = std::from_chars(p, end, v);
            if (ec != std::errc())
                return {};
            record.push_back(v);
            p = next < end && *next == ',' ? next + 1 : next;
        }
    }
    return records;
}

TEST(CoefficientFileTest, CommittedTableIsExactlyWhatTheGeneratorMakes)
{
    ASSERT_TRUE(std::filesystem::is_directory(NistDir)) << "NIST tables not found at " << NistDir;
    const std::string committed = ReadBytes(CommittedTable);
    const std::string generated = FormatTable(BuildTableRecords(NistDir));
    if (committed == generated)
        return;
    // Name the first differing record rather than printing 300 lines.
    const std::vector<std::string> a = Lines(committed);
    const std::vector<std::string> b = Lines(generated);
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    ADD_FAILURE() << CommittedTable << " differs from the generator's output at line " << k + 1
                  << ":\n  committed: " << (k < a.size() ? a[k] : "(end)")
                  << "\n  generated: " << (k < b.size() ? b[k] : "(end)")
                  << "\nregenerate it with kermacf-tablegen (docs/coefficients.md)";
}

// Reference: NIST's tabulated value times the density (NIST Table 1), and for skin the ICRU-44
// adult-skin mass fractions over the elements' tabulated values. Written 7-digit values must
// agree to their rounding, 5e-7 relative.
TEST(CoefficientFileTest, HoldsTheNistValuesAtTabulatedBinEnergies)
{
    ASSERT_TRUE(std::filesystem::is_directory(NistDir)) << "NIST tables not found at " << NistDir;
    const std::vector<std::vector<double>> records = ParseRecords(ReadBytes(CommittedTable));
    ASSERT_EQ(records.size(), 300U);

    struct Source
    {
        const char* File;
        double Weight; // density in g/cm3 for mu, mass fraction for mu_en of a mixture
    };
    struct Column
    {
        const char* Name;
        bool EnergyAbsorption;
        std::vector<Source> Sources;
    };
    const Column columns[] = {
        {"MuW", false, {{"elements/z74.csv", 19.30}}},
        {"MuAl", false, {{"elements/z13.csv", 2.699}}},
        {"MuCu", false, {{"elements/z29.csv", 8.960}}},
        {"MuenAir", true, {{"compounds/air.csv", 1.0}}},
        {"MuenSoftTissue", true, {{"compounds/tissue.csv", 1.0}}},
        {"MuenSkin",
         true,
         {{"elements/z01.csv", 0.100},
          {"elements/z06.csv", 0.204},
          {"elements/z07.csv", 0.042},
          {"elements/z08.csv", 0.645},
          {"elements/z11.csv", 0.002},
          {"elements/z15.csv", 0.001},
          {"elements/z16.csv", 0.002},
          {"elements/z17.csv", 0.003},
          {"elements/z19.csv", 0.001}}},
        {"MuenWater", true, {{"compounds/water.csv", 1.0}}},
    };
    const double energiesKeV[] = {10, 15, 20, 30, 40, 50, 60, 80, 100, 150};

    for (std::size_t c = 0; c < std::size(columns); ++c) {
        const Column& column = columns[c];
        std::vector<double> expected(std::size(energiesKeV), 0.0);
        for (const Source& source : column.Sources) {
            const NistTable table = ReadNistTable(NistDir / source.File);
            for (std::size_t k = 0; k < std::size(energiesKeV); ++k) {
                for (const NistRow& row : table.Rows) {
                    if (SameEnergy(row.EnergyKeV, energiesKeV[k]))
                        expected[k] +=
                            source.Weight * (column.EnergyAbsorption ? row.MuEnRho : row.MuRho);
                }
            }
        }
        for (std::size_t k = 0; k < std::size(energiesKeV); ++k) {
            const std::vector<double>& record =
                records[static_cast<std::size_t>(std::lround(energiesKeV[k] / 0.5)) - 1];
            SCOPED_TRACE(std::string(column.Name) + " at " + std::to_string(energiesKeV[k]));
            ASSERT_EQ(record.size(), 8U);
            EXPECT_EQ(record[0], energiesKeV[k]);
            EXPECT_NEAR(record[c + 1] / expected[k], 1.0, 5e-7);
        }
    }
}

} // namespace
} // namespace kermacf::tablegen
