// SPDX-License-Identifier: MIT
// The NIST CSV reader: energies to keV, edges kept, and a file-and-line message for bad input.
#include "nist_table.h"

#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"

namespace kermacf::tablegen {
namespace {

TEST(NistTableTest, ReadsRowsInKeVAndKeepsBothSidesOfAnEdge)
{
    std::istringstream in("# energy, mu/rho, mu_en/rho\n"
                          "# meV, cm2/g, cm2/g\n"
                          "1.000e-03,1.185e+03,1.183e+03\n"
                          "1.560e-03,3.621e+02,3.600e+02\n"
                          "1.560e-03,3.957e+03,3.829e+03\r\n"
                          "\n"
                          "2.000e-03 , 2.263e+03 , 2.204e+03\n"
                          "# end of file\n");
    const NistTable table = ParseNistTable(in, "z13.csv");
    ASSERT_EQ(table.Rows.size(), 4U);
    EXPECT_DOUBLE_EQ(table.Rows[0].EnergyKeV, 1.0);
    EXPECT_DOUBLE_EQ(table.Rows[1].EnergyKeV, 1.56);
    EXPECT_EQ(table.Rows[1].EnergyKeV, table.Rows[2].EnergyKeV);
    EXPECT_DOUBLE_EQ(table.Rows[1].MuRho, 362.1);
    EXPECT_DOUBLE_EQ(table.Rows[2].MuEnRho, 3829.0);
    EXPECT_DOUBLE_EQ(table.Rows[3].MuRho, 2263.0);
}

struct MalformedCase
{
    const char* Name;
    const char* Text;
    const char* Where;  // expected "file:line:" prefix
    const char* Reason; // expected part of the message
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.Name;
}

class NistTableMalformedTest : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(NistTableMalformedTest, IsRefusedWithFileAndLine)
{
    const MalformedCase& c = GetParam();
    std::istringstream in(c.Text);
    try {
        (void)ParseNistTable(in, "bad.csv");
        FAIL() << "accepted: " << c.Text;
    } catch (const NistFormatError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(c.Where, 0), 0U) << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
    }
}

constexpr const char* Good = "1.0e-03,1.0e+03,1.0e+03\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, NistTableMalformedTest,
    testing::Values(
        MalformedCase{"TwoNumbers", "# c\n1.0e-03,1.0e+03\n2.0e-03,1,1\n", "bad.csv:2:", "found 2"},
        MalformedCase{"FourNumbers", "1.0e-03,1,1,1\n2.0e-03,1,1\n", "bad.csv:1:", "found more"},
        MalformedCase{"LettersInANumber", "1.0e-03,1,1\n2.0e-03,abc,1\n", "bad.csv:2:", "mu/rho"},
        MalformedCase{"TrailingJunk", "1.0e-03,1,1\n2.0e-03,1,1.5x\n", "bad.csv:2:", "mu_en/rho"},
        MalformedCase{"EmptyField", "1.0e-03,,1\n2.0e-03,1,1\n", "bad.csv:1:", "mu/rho"},
        MalformedCase{"NegativeCoefficient", "1.0e-03,1,-1\n", "bad.csv:1:", "positive"},
        MalformedCase{"CommaDecimalPoint", "1,000e-03;3,606e+03;3,599e+03\n",
                      "bad.csv:1:", "found more"},
        MalformedCase{"EnergyGoingDown", "2.0e-03,1,1\n1.0e-03,1,1\n", "bad.csv:2:", "lower"},
        MalformedCase{"OneRowOnly", Good, "bad.csv:1:", "fewer than two"},
        MalformedCase{"NothingButComments", "# a\n# b\n", "bad.csv:2:", "fewer than two"}),
    kermacf::test::CaseName());

TEST(NistTableTest, MissingFileNamesTheFile)
{
    try {
        (void)ReadNistTable("no/such/z99.csv");
        FAIL() << "a missing file was read";
    } catch (const NistFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/z99.csv"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kermacf::tablegen
