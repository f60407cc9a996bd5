// SPDX-License-Identifier: MIT
// Reader of the coefficient file: 300 records of eight plain decimal numbers (energy, MuW, MuAl,
// MuCu, MuenAir, MuenSoftTissue, MuenSkin, MuenWater), separated by commas or line ends, with
// blanks around a number ignored and a leading UTF-8 byte order mark skipped. The grid alone
// fixes the energy of each row; the energy item of record i is checked against 0.5 i keV only to
// refuse a file whose records are shifted, repeated or out of order. Every coefficient must be
// above zero, and the table as a whole must obey the physical rules of table_rules.h. Nothing
// after the 2,400th number is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "data/coefficient_table.h"
#include "data/table_rules.h"

namespace kermacf {

inline constexpr const char* CoefficientFileName = "Att_coeff2023.dat";
inline constexpr int ItemsPerRecord = 8;

// What kind of fault stopped the reading.
enum class TableFault
{
    None,
    FileMissing,        // nothing at all has that name
    NotAFile,           // a folder, a FIFO, a device or a socket: refused without being opened
    CannotOpen,         // something is there but cannot be opened: no permission, a link loop,
                        // a link to nothing (SystemReason says which)
    CannotRead,         // a read error while reading (a failing disk or share, a stream that fails)
    EndsEarly,          // fewer than 2,400 numbers (NumbersRead tells how many)
    EmptyItem,          // nothing between two commas
    EmptyItemAtLineEnd, // a blank line, or a comma at the end of a line
    NotANumber,         // the item is not a plain decimal number
    OutOfRange,         // the number lies beyond the double range
    ItemTooLong,        // the item runs on beyond any plausible number
    EnergyOffGrid,      // the energy item of record i is not 0.5 * i keV to its written digits
    NotPositive,        // a coefficient is zero or negative
    BreaksPhysicalRule, // the numbers read are impossible for their materials (Rule says how)
    TooLarge,           // the file is larger than MaxCoefficientFileBytes: refused unread
};

// The largest coefficient file read: the table takes about 24 KB, so a file of more is no
// table, and reading and hashing gigabytes would hold up the start for seconds.
inline constexpr std::uintmax_t MaxCoefficientFileMiB = 1;
inline constexpr std::uintmax_t MaxCoefficientFileBytes = MaxCoefficientFileMiB << 20;

// Why a coefficient file could not be read, and where. Line and column are 1-based and count
// bytes; record (1..300) and item (1..8) name the number that was expected there. They are 0 when
// the fault is not at a position (a file that cannot be opened).
struct TableLoadError
{
    TableFault Fault = TableFault::None;
    int NumbersRead = 0; // complete numbers before the fault
    std::string Reason;  // in English, e.g. "the file ends after 812 of 2400 numbers"
    std::string Found;   // the offending text, shortened, or empty
    int Line = 0;
    int Column = 0;
    int Record = 0;
    int Item = 0;
    // The operating system's own words for a file that cannot be opened or read ("Permission
    // denied", "Input/output error"), or the kind of thing that is not a file; else empty.
    std::string SystemReason;
    // What stands at the path of a NotAFile fault (a directory, a FIFO, a device).
    std::filesystem::file_type FileType = std::filesystem::file_type::none;
    // The rule of a BreaksPhysicalRule fault, what it measured and the band it accepts.
    TableRuleBreach Breach;
    // The size in bytes of a TooLarge file, as the system reported it; ReadPastReportedSize when
    // the file held more than the limit though it reported less (a /proc file reports 0; a file
    // may grow while it is read), and was read only up to the limit.
    std::uintmax_t FileSize = 0;
    bool ReadPastReportedSize = false;
};

// Where a loaded table came from: the file it was read from and the SHA-256 of all its bytes,
// taken in the same pass as the numbers, so that the checksum is of exactly what was read.
struct TableSource
{
    std::filesystem::path File;
    std::string Sha256; // 64 lower-case hexadecimal digits, as sha256sum prints them
    // Whether the numbers differ from those of the table shipped with the programs; set by the
    // programs, which carry that table (MatchesShippedTable), never by the reader.
    bool DiffersFromShipped = false;
};

struct TableLoadResult
{
    bool Ok = false;
    TableLoadError Error; // meaningful when !Ok
    TableSource Source;   // filled by LoadCoefficientTable when Ok
};

// Reads a table from a stream. On failure the table is left unchanged; a stream whose buffer
// throws (a read error) is refused as CannotRead, never passed on as an exception.
[[nodiscard]] TableLoadResult ReadCoefficientTable(std::istream& in, CoefficientTable& table);

// Reads a table from text already in memory.
[[nodiscard]] TableLoadResult ParseCoefficientTable(std::string_view text, CoefficientTable& table);

// Opens and reads the coefficient file at the given path (by default its bare name, relative to
// the working directory), and takes the SHA-256 of the whole file on the way. A path that is not
// a regular file, and a file larger than MaxCoefficientFileBytes, are refused without being
// opened. On failure the table is left unchanged.
[[nodiscard]] TableLoadResult
LoadCoefficientTable(CoefficientTable& table,
                     const std::filesystem::path& file = CoefficientFileName);

// The refusal of a file that held more than MaxCoefficientFileBytes though its size was given as
// `reportedBytes`, read up to the limit.
[[nodiscard]] TableLoadError BeyondLimitError(std::uintmax_t reportedBytes);

// The name of item 1..8 of a record: "energy", then the column names MuW .. MuenWater.
[[nodiscard]] const char* TableItemName(int item);

// One line naming the file, the position and the reason, in English.
[[nodiscard]] std::string Describe(const TableLoadError& error, const std::filesystem::path& file);

} // namespace kermacf
