// SPDX-License-Identifier: MIT
// Coefficient files that are cut inside a number, hold NaN or infinity in other spellings, NUL
// bytes or megabytes of text, and paths that are not ordinary files. Each is read into the table
// or refused with a position and a printable message; none is read without bound.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "data/coefficient_table.h"
#include "data/shipped_table.h"
#include "data/table_reader.h"
#include "path_text.h"
#include "same_table.h"
#include "scratch_folder.h"

namespace kermacf {
namespace {

constexpr std::size_t TenMegabytes = 10u << 20;

using test::SameTable;

// A well-formed file: record r (1..300) holds 0.5 r and seven numbers of 17 digits: the shipped
// coefficients times 1 + 0.02 E / 150 keV, a smooth tilt that keeps every physical rule.
double Coefficient(int record, int item)
{
    return ShippedCoefficient(record, item) * (1.0 + 0.02 * (0.5 * record) / 150.0);
}

struct ValidFile
{
    std::vector<std::string> Items; // the 2,400 items in file order
    CoefficientTable Expected;

    ValidFile()
    {
        for (int r = 1; r <= BinCount; ++r) {
            for (int c = 0; c < ItemsPerRecord; ++c) {
                const double value = c == 0 ? 0.5 * r : Coefficient(r, c + 1);
                char buffer[32];
                Items.emplace_back(buffer,
                                   std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
                if (c > 0)
                    (Expected.*CoefficientColumns[c - 1].Values)[r] = value;
            }
        }
    }

    // One record per line; items from `first` on (0-based) are left out, `last` is appended.
    std::string Text(std::size_t first = 2400, const std::string& last = "") const
    {
        return Join(Items, first) + last;
    }

    static std::string Join(const std::vector<std::string>& items, std::size_t count)
    {
        std::string text;
        for (std::size_t k = 0; k < count; ++k)
            text += items[k] + ((k + 1) % ItemsPerRecord == 0 ? "\n" : ",");
        return text;
    }
};

// A table that no file gives, to see that a refusal leaves it as it was.
std::unique_ptr<CoefficientTable> Marked()
{
    auto table = std::make_unique<CoefficientTable>();
    table->MuAl[0] = 42.0;
    table->MuenWater[300] = -1.0;
    return table;
}

// Whether the message is valid UTF-8 without a C0 or C1 control, DEL or a line or paragraph
// separator: what a terminal or a message box shows as it stands. A plain decoder of its own, so
// that the check does not share a fault with the code it checks.
bool Printable(const std::string& message)
{
    for (std::size_t i = 0; i < message.size();) {
        const auto lead = static_cast<unsigned char>(message[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > message.size())
            return false;
        std::uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(message[i + k]);
            if ((byte >> 6) != 0x2)
                return false;
            c = (c << 6) | (byte & 0x3Fu);
        }
        const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < lowest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < 0x20 ||
            (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return false;
        i += length;
    }
    return true;
}

struct RefusedCase
{
    const char* Name;
    std::function<std::string(const ValidFile&)> Make;
    int Record; // the record and item the refusal names
    int Item;
};

// Record 10, item 3 replaced by `item`.
std::string WithItem(const ValidFile& f, const std::string& item)
{
    std::vector<std::string> items = f.Items;
    items[9 * ItemsPerRecord + 2] = item;
    return ValidFile::Join(items, items.size());
}

const RefusedCase RefusedCases[] = {
    {"last_number_cut_inside_its_exponent", [](const ValidFile& f) { return f.Text(2399, "2.5e"); },
     300, 8},
    {"last_number_cut_after_its_exponent_sign",
     [](const ValidFile& f) { return f.Text(2399, "2.5e-"); }, 300, 8},
    {"file_cut_after_the_sign_of_a_number",
     [](const ValidFile& f) { return f.Text(149 * 8 + 2, "-"); }, 150, 3},
    // The cut number itself reads as a number; the refusal names the first one missing.
    {"file_cut_inside_a_mantissa",
     [](const ValidFile& f) { return f.Text(149 * 8 + 2, f.Items[149 * 8 + 2].substr(0, 3)); }, 150,
     4},
    {"nan_in_mixed_case", [](const ValidFile& f) { return WithItem(f, "NaN"); }, 10, 3},
    {"negative_nan", [](const ValidFile& f) { return WithItem(f, "-nan"); }, 10, 3},
    {"signed_infinity", [](const ValidFile& f) { return WithItem(f, "+inf"); }, 10, 3},
    {"infinity_written_out", [](const ValidFile& f) { return WithItem(f, "Infinity"); }, 10, 3},
    {"negative_number_beyond_the_double_range",
     [](const ValidFile& f) { return WithItem(f, "-1e999"); }, 10, 3},
    {"number_below_the_double_range", [](const ValidFile& f) { return WithItem(f, "1e-999"); }, 10,
     3},
    {"hexadecimal_float", [](const ValidFile& f) { return WithItem(f, "0x1p3"); }, 10, 3},
    {"nul_byte_inside_a_number",
     [](const ValidFile& f) {
         return WithItem(f, std::string("1\0"
                                        "5",
                                        3));
     },
     10, 3},
    {"ten_megabytes_without_a_separator",
     [](const ValidFile&) { return std::string(TenMegabytes, '1'); }, 1, 1},
    {"last_number_running_into_ten_megabytes_of_text",
     [](const ValidFile& f) {
         return f.Text().substr(0, f.Text().size() - 1) + std::string(TenMegabytes, 'x');
     },
     300, 8},
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RefusedFile : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedFile, IsRefusedWithAPositionAndLeavesTheTable)
{
    const ValidFile valid;
    const std::string text = GetParam().Make(valid);
    auto table = Marked();
    const auto before = Marked();
    const TableLoadResult result = ParseCoefficientTable(text, *table);
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Record, GetParam().Record) << result.Error.Reason;
    EXPECT_EQ(result.Error.Item, GetParam().Item) << result.Error.Reason;
    EXPECT_GE(result.Error.Line, 1);
    EXPECT_GE(result.Error.Column, 1);
    EXPECT_FALSE(result.Error.Reason.empty());
    EXPECT_LE(result.Error.Found.size(), 43u) << "the quoted text is kept short";
    EXPECT_TRUE(SameTable(*table, *before));
}

INSTANTIATE_TEST_SUITE_P(Hardening, RefusedFile, ::testing::ValuesIn(RefusedCases),
                         test::CaseName());

struct AcceptedCase
{
    const char* Name;
    std::function<std::string(const ValidFile&)> Make;
};

const AcceptedCase AcceptedCases[] = {
    {"ten_megabytes_of_text_after_the_last_line",
     [](const ValidFile& f) { return f.Text() + std::string(TenMegabytes, 'x'); }},
    {"ten_megabytes_of_numbers_after_a_comma",
     [](const ValidFile& f) { return f.Text(2400, ",") + std::string(TenMegabytes, '7'); }},
    {"ten_megabytes_of_nul_bytes_after_the_last_line",
     [](const ValidFile& f) { return f.Text() + std::string(TenMegabytes, '\0'); }},
    {"ten_megabytes_of_blanks_before_the_first_number",
     [](const ValidFile& f) { return std::string(TenMegabytes, ' ') + f.Text(); }},
};

void PrintTo(const AcceptedCase& c, std::ostream* out)
{
    *out << c.Name;
}

class AcceptedFile : public ::testing::TestWithParam<AcceptedCase>
{
};

TEST_P(AcceptedFile, GivesTheTableOfItsFirst2400Numbers)
{
    const ValidFile valid;
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ParseCoefficientTable(GetParam().Make(valid), *table);
    ASSERT_TRUE(result.Ok) << Describe(result.Error, "text");
    EXPECT_TRUE(SameTable(*table, valid.Expected));
}

INSTANTIATE_TEST_SUITE_P(Hardening, AcceptedFile, ::testing::ValuesIn(AcceptedCases),
                         test::CaseName());

TEST(TableMessage, QuotesTheOffendingItemInPrintableCharacters)
{
    // Control characters of a damaged file (an escape sequence, a NUL, DEL) would reach a
    // terminal or a message box raw; the message shows them escaped instead.
    const ValidFile valid;
    // Bytes of no valid UTF-8 character (a UTF-16 file's FF FE), a C1 control sequence
    // introducer and a character cut by the limit of the quoted text are escaped too.
    for (const std::string& item : {std::string("\x1B[2J"),
                                    std::string("7\0"
                                                "7",
                                                3),
                                    std::string("\x7F"), std::string("1\x08"),
                                    std::string("\xFF\xFE"
                                                "1\0",
                                                4),
                                    std::string("\xC2\x9B"
                                                "2J"),
                                    std::string("\xE2\x80\xA8"
                                                "1"),
                                    std::string(38, '7') + "\xE7\xAE\xA1" + "7"}) {
        auto table = std::make_unique<CoefficientTable>();
        const TableLoadResult result = ParseCoefficientTable(WithItem(valid, item), *table);
        ASSERT_FALSE(result.Ok);
        const std::string message = Describe(result.Error, "Att_coeff2023.dat");
        EXPECT_TRUE(Printable(message)) << "item of " << item.size() << " bytes";
        EXPECT_NE(message.find("record 10, item 3"), std::string::npos) << message;
    }
}

TEST(TableStream, WithoutABufferIsRefused)
{
    std::istream in(nullptr);
    auto table = Marked();
    const TableLoadResult result = ReadCoefficientTable(in, *table);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.Reason.empty());
    EXPECT_TRUE(SameTable(*table, *Marked()));
}

// Paths that are not an ordinary readable file.
class TablePath : public ::testing::Test
{
protected:
    const test::ScratchFolder scratch_{"hardening"};
};

TEST_F(TablePath, ThatIsNoOrdinaryFileIsRefusedByName)
{
    std::ofstream(scratch_.Path() / "plain.dat") << "0.5";
    std::vector<std::filesystem::path> paths = {
        "/dev/null",                         // empty
        "/dev/zero",                         // endless NUL bytes: refused without reading them all
        scratch_.Path() / "plain.dat" / "x", // a path through a file
        std::filesystem::path(std::string(5000, 'd')), // a name longer than the system allows
    };
    // Links, where the system lets the test make them (wine cannot).
    std::error_code linkError;
    std::filesystem::create_symlink(scratch_.Path() / "nowhere.dat",
                                    scratch_.Path() / "dangling.dat", linkError);
    if (!linkError) {
        std::filesystem::create_symlink(scratch_.Path() / "loop_b.dat",
                                        scratch_.Path() / "loop_a.dat");
        std::filesystem::create_symlink(scratch_.Path() / "loop_a.dat",
                                        scratch_.Path() / "loop_b.dat");
        paths.push_back(scratch_.Path() / "dangling.dat"); // a link to nothing
        paths.push_back(scratch_.Path() / "loop_a.dat");   // a link that leads back to itself
    }
    for (const std::filesystem::path& path : paths) {
        auto table = Marked();
        const TableLoadResult result = LoadCoefficientTable(*table, path);
        EXPECT_FALSE(result.Ok) << path;
        EXPECT_FALSE(result.Error.Reason.empty()) << path;
        EXPECT_NE(Describe(result.Error, path).find(PathToUtf8(path)), std::string::npos) << path;
        EXPECT_TRUE(SameTable(*table, *Marked())) << path;
    }
    if (linkError)
        GTEST_SKIP() << "no symbolic link can be made here (" << linkError.message()
                     << "); the other paths were checked, the two links were not";
}

// Text after the numbers is read up to a file of 1 MiB; a larger file is refused before it is
// read, with its size, and leaves the table as it was.
TEST_F(TablePath, UpToOneMebibyteIsReadAndALargerFileIsRefusedUnread)
{
    const ValidFile valid;
    const std::filesystem::path path = scratch_.Path() / "Att_coeff2023.dat";
    const std::string numbers = valid.Text(2400, "\r\n");
    const struct
    {
        std::uintmax_t Bytes;
        bool Read;
    } sizes[] = {{MaxCoefficientFileBytes, true},
                 {MaxCoefficientFileBytes + 1, false},
                 {numbers.size() + TenMegabytes, false}};
    for (const auto& size : sizes) {
        {
            std::ofstream out(path, std::ios::binary);
            out << numbers << std::string(size.Bytes - numbers.size(), 'z');
        }
        ASSERT_EQ(std::filesystem::file_size(path), size.Bytes);
        auto table = Marked();
        const auto before = Marked();
        const TableLoadResult result = LoadCoefficientTable(*table, path);
        EXPECT_EQ(result.Ok, size.Read) << size.Bytes << ": " << Describe(result.Error, path);
        if (size.Read) {
            EXPECT_TRUE(SameTable(*table, valid.Expected));
            continue;
        }
        EXPECT_EQ(result.Error.Fault, TableFault::TooLarge);
        EXPECT_EQ(result.Error.FileSize, size.Bytes);
        const std::string message = Describe(result.Error, path);
        EXPECT_NE(message.find(std::to_string(size.Bytes) + " bytes, more than the 1048576"),
                  std::string::npos)
            << message;
        EXPECT_TRUE(SameTable(*table, *before));
    }
}

// A file that reports no size (a /proc file reports 0) or grows while it is read holds more than
// its reported size: it is read up to the same 1 MiB and refused as too large, naming the size
// it gave.
TEST_F(TablePath, AFileThatHoldsMoreThanItReportsIsReadOnlyUpToTheLimit)
{
#ifdef _WIN32
    GTEST_SKIP() << "/proc is Linux's";
#else
    auto table = Marked();
    const TableLoadResult result = LoadCoefficientTable(*table, "/proc/self/pagemap");
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Fault, TableFault::TooLarge);
    EXPECT_TRUE(result.Error.ReadPastReportedSize);
    EXPECT_EQ(result.Error.FileSize, 0u);
    const std::string message = Describe(result.Error, "/proc/self/pagemap");
    EXPECT_NE(message.find("holds more than the 1048576 bytes (1 MiB) a coefficient file may have, "
                           "though its size was given as 0 bytes"),
              std::string::npos)
        << message;
    EXPECT_TRUE(SameTable(*table, *Marked()));
#endif
}

} // namespace
} // namespace kermacf
