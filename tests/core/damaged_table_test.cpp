// SPDX-License-Identifier: MIT
// Damaged coefficient files through the reader, from text and from disk: each is refused with
// the record, the item and what was found, and leaves the table as it was; the committed numbers
// laid out in other ways load to the same table. Read errors and paths that are no ordinary file
// are refused with the system's reason, never passed on as an exception.
#include <filesystem>
#include <fstream>
#include <memory>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "damaged_tables.h"
#include "data/table_reader.h"
#include "same_table.h"
#include "scratch_folder.h"
#include "sha256.h"
#include "synthetic_table.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kermacf {
namespace {

using test::DamagedTable;
using test::SoundLayout;

using test::SameTable;

class CoefficientFiles : public testing::Test
{
protected:
    const test::ScratchFolder scratch_{"damaged"};
};

TEST_F(CoefficientFiles, EveryDamagedTableIsRefusedWithTheRecordTheItemAndWhatWasFound)
{
    for (const DamagedTable& c : test::DamagedTables()) {
        SCOPED_TRACE(c.Name);
        auto table = std::make_unique<CoefficientTable>();
        table->MuAl[7] = 42.0;
        const CoefficientTable before = *table;
        const std::filesystem::path file = scratch_.Write(c.Name + ".dat", c.Text);
        for (const TableLoadResult& result :
             {ParseCoefficientTable(c.Text, *table), LoadCoefficientTable(*table, file)}) {
            ASSERT_FALSE(result.Ok);
            EXPECT_EQ(result.Error.Fault, c.Fault);
            EXPECT_EQ(result.Error.Record, c.Record);
            EXPECT_EQ(result.Error.Item, c.Item);
            const std::string message = Describe(result.Error, file);
            EXPECT_NE(message.find(c.English), std::string::npos) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_TRUE(result.Source.Sha256.empty());
            EXPECT_TRUE(SameTable(*table, before));
        }
    }
}

TEST_F(CoefficientFiles, TheCommittedNumbersInOtherLayoutsLoadToTheSameTable)
{
    for (const SoundLayout& layout : test::SoundLayouts()) {
        SCOPED_TRACE(layout.Name);
        auto table = std::make_unique<CoefficientTable>();
        const std::filesystem::path file = scratch_.Write(layout.Name + ".dat", layout.Text);
        const TableLoadResult result = LoadCoefficientTable(*table, file);
        ASSERT_TRUE(result.Ok) << Describe(result.Error, file);
        EXPECT_TRUE(SameTable(*table, test::RealTable()));
        // The digest is of the bytes of this file, as sha256sum would give it.
        EXPECT_EQ(result.Source.Sha256, Sha256Hex(layout.Text));
        EXPECT_EQ(result.Source.File, file);
    }
}

// A stream buffer that fails after some bytes, as a share that goes away in the middle.
class FailingBuffer : public std::streambuf
{
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text))
    {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override
    {
        throw std::ios_base::failure("read error", std::make_error_code(std::errc::io_error));
    }

private:
    std::string text_;
};

TEST(ReadErrors, AStreamThatFailsIsRefusedWithTheSystemsReason)
{
    FailingBuffer buffer(test::CommittedTableText().substr(0, 5000));
    std::istream in(&buffer);
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ReadCoefficientTable(in, *table);
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Fault, TableFault::CannotRead);
    EXPECT_EQ(result.Error.SystemReason, "Input/output error");
}

TEST_F(CoefficientFiles, PathsThatFailToReadOrAreNoOrdinaryFileAreRefusedUnopened)
{
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((scratch_.Path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop", scratch_.Path() / "loop");
    std::filesystem::create_symlink("nowhere", scratch_.Path() / "dangling");
#endif
    struct Case
    {
        std::filesystem::path Path;
        TableFault Fault;
        const char* Part; // of Describe
    };
    const Case cases[] = {
        {scratch_.Path(), TableFault::NotAFile, "it is a folder, not a file"},
#ifndef _WIN32 // /proc, FIFOs, devices and links are Linux's (wine makes no links)
        // A regular file whose read fails (EIO), as on a failing disk: it once aborted both
        // programs with an uncaught std::ios_base::failure.
        {"/proc/self/mem", TableFault::CannotRead, "(Input/output error)"},
        // Opening a FIFO for reading blocks until a writer comes: the calculator hung.
        {scratch_.Path() / "fifo", TableFault::NotAFile, "it is a FIFO (named pipe), not a file"},
        {"/dev/zero", TableFault::NotAFile, "it is a device, not a file"},
        {scratch_.Path() / "loop", TableFault::CannotOpen, "(Too many levels of symbolic links)"},
        {scratch_.Path() / "dangling", TableFault::CannotOpen, "a symbolic link to 'nowhere'"},
#endif
        {scratch_.Path() / "missing", TableFault::FileMissing, "the file does not exist"},
    };
    for (const Case& c : cases) {
        auto table = std::make_unique<CoefficientTable>();
        const TableLoadResult result = LoadCoefficientTable(*table, c.Path);
        ASSERT_FALSE(result.Ok) << c.Path;
        EXPECT_EQ(result.Error.Fault, c.Fault) << c.Path;
        const std::string message = Describe(result.Error, c.Path);
        EXPECT_NE(message.find(c.Part), std::string::npos) << message;
    }
}

} // namespace
} // namespace kermacf
