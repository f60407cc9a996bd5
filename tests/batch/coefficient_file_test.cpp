// SPDX-License-Identifier: MIT
// The coefficient file as the batch tool finds and reads it: every damaged file of the reader's
// tests refused before any output, a damaged file in the working directory never passed over for
// the copy beside the program, read errors as messages, and --version naming the file with the
// digest that sha256sum gives.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "batch_runs.h"
#include "damaged_tables.h"
#include "data/table_reader.h"
#include "data/table_rules.h"
#include "kernels/code_path.h"
#include "message_table.h"
#include "path_text.h"
#include "program_version.h"
#include "scratch_folder.h"
#include "sha256.h"
#include "table_lookup.h"
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

// Linux's FIFOs, links, /proc, /dev/full and sha256sum: those checks are made by the Linux build.
#ifdef _WIN32
#define KERMACF_LINUX_ONLY(what) GTEST_SKIP() << what << " is checked by the Linux build"
#else
#define KERMACF_LINUX_ONLY(what) static_cast<void>(0)
#endif

namespace kermacf::batch::test {
namespace {

const std::string Settings = "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                             "tube_voltage_kv,rectification\n12,2.5,1,0,75,1\n";

// A working directory of its own for each test.
class WorkingDirectory : public testing::Test
{
protected:
    std::filesystem::path Table() const { return scratch_.Path() / "Att_coeff2023.dat"; }
    void WriteTable(const std::string& text) const
    {
        std::ofstream(Table(), std::ios::binary) << text;
    }

    const kermacf::test::ScratchFolder scratch_{"batch_cwd"};
};

// A broken physical rule is refused in the calculator's English for it (the rule's name, what it
// measured against what it accepts, and its source); any other fault in the reader's words.
TEST_F(WorkingDirectory, EveryDamagedTableIsRefusedBeforeAnyOutput)
{
    for (const kermacf::test::DamagedTable& c : kermacf::test::DamagedTables()) {
        WriteTable(c.Text);
        std::string expected = c.English;
        if (c.Fault == TableFault::BreaksPhysicalRule) {
            CoefficientTable table;
            const TableRuleBreach breach = LoadCoefficientTable(table, Table()).Error.Breach;
            expected = "is physically implausible. Rule \"" +
                       std::string(TableRuleName(breach.Rule)) +
                       "\": " + TableRuleDetailIn(breach, Language::English) +
                       " (source: " + TableRuleSource(breach.Rule) + ")\n";
        }
        // Named on the command line, and found in the working directory.
        for (const ProgramRun& run : {RunBatch({"--table", Table().string()}, Settings),
                                      RunBatch({}, Settings, scratch_.Path().string())}) {
            EXPECT_EQ(run.ExitStatus, 2) << c.Name;
            EXPECT_EQ(run.Out, "") << c.Name;
            EXPECT_NE(run.Err.find(expected), std::string::npos) << c.Name << ": " << run.Err;
            EXPECT_NE(run.Err.find(Table().string()), std::string::npos) << run.Err;
        }
    }
}

TEST_F(WorkingDirectory, TheCommittedNumbersInOtherLayoutsGiveTheSameResults)
{
    const ProgramRun beside = RunBatch({}, Settings);
    ASSERT_EQ(beside.ExitStatus, 0) << beside.Err;
    for (const kermacf::test::SoundLayout& layout : kermacf::test::SoundLayouts()) {
        WriteTable(layout.Text);
        const ProgramRun run = RunBatch({}, Settings, scratch_.Path().string());
        EXPECT_EQ(run.ExitStatus, 0) << layout.Name << ": " << run.Err;
        EXPECT_EQ(run.Out, beside.Out) << layout.Name;
        EXPECT_EQ(run.Err, "") << layout.Name << ": the shipped table is no foreign one";
    }
}

// A table of other numbers that keeps every physical rule is used, with a warning on standard
// error and in --version that names its digest; a user may bring a newer table on purpose.
TEST_F(WorkingDirectory, AForeignTableIsUsedWithAWarningNamingItsDigest)
{
    for (const kermacf::test::ForeignTable& foreign : kermacf::test::ForeignTables()) {
        WriteTable(foreign.Text);
        const std::string warning = "kermacf-batch: warning: the numbers of the coefficient file "
                                    "differ from the table shipped with the program (SHA-256 " +
                                    Sha256Hex(foreign.Text) + ")\n";
        const ProgramRun run = RunBatch({"--table", Table().string()}, Settings);
        EXPECT_EQ(run.ExitStatus, 0) << foreign.Name << ": " << run.Err;
        EXPECT_NE(run.Out, "") << foreign.Name;
        EXPECT_EQ(run.Err, warning) << foreign.Name;
        // Both tables end, after the error column, in one that says so on every line.
        const std::string note =
            "not the shipped coefficient table (SHA-256 " + Sha256Hex(foreign.Text) + ")";
        const ProgramRun spectrum = RunBatch({"--spectrum", "--table", Table().string()}, Settings);
        for (const ProgramRun* output : {&run, &spectrum}) {
            const std::string header = output->Out.substr(0, output->Out.find('\n'));
            EXPECT_TRUE(header.ends_with(",error,coefficient_table")) << header;
            const std::vector<Row> rows = ReadRows(output->Out);
            ASSERT_FALSE(rows.empty()) << foreign.Name;
            for (const Row& row : rows)
                EXPECT_EQ(row.at("coefficient_table"), note) << foreign.Name;
        }
        const ProgramRun version = RunBatch({"--version"}, {}, scratch_.Path().string());
        EXPECT_EQ(version.ExitStatus, 0) << foreign.Name;
        EXPECT_NE(version.Out.find(warning.substr(std::string("kermacf-batch: ").size())),
                  std::string::npos)
            << version.Out;
    }
    const ProgramRun shipped = RunBatch({"--version"});
    EXPECT_EQ(shipped.Out.find("warning"), std::string::npos) << shipped.Out;
    const ProgramRun shippedRun = RunBatch({}, Settings);
    EXPECT_EQ(shippedRun.Out.find("coefficient_table"), std::string::npos) << shippedRun.Out;
}

// --version hashed a named file whole: /proc/self/pagemap, which reports 0 bytes and holds
// gigabytes, held it for hours. It is read up to the limit of a table and refused.
TEST_F(WorkingDirectory, VersionRefusesAFileThatHoldsMoreThanItReports)
{
    KERMACF_LINUX_ONLY("/proc/self/pagemap");
    const ProgramRun run = RunBatch({"--version", "--table", "/proc/self/pagemap"});
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_NE(run.Out.find("refused: /proc/self/pagemap: the file holds more than the 1048576 "
                           "bytes (1 MiB) a coefficient file may have, though its size was given "
                           "as 0 bytes"),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(run.Out.find("SHA-256"), std::string::npos) << run.Out;
}

// With --language ja every damaged table, and a folder named as the table, is refused in the
// calculator's Japanese words for its fault, none of the reader's English left.
TEST_F(WorkingDirectory, EveryDamagedTableIsRefusedInJapanese)
{
    for (const kermacf::test::DamagedTable& c : kermacf::test::DamagedTables()) {
        WriteTable(c.Text);
        const ProgramRun run =
            RunBatch({"--language", "ja", "--table", Table().string()}, Settings);
        EXPECT_EQ(run.ExitStatus, 2) << c.Name;
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_NE(run.Err.find(c.Japanese), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_EQ(run.Err.find(c.English), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(" 行 "), std::string::npos) << c.Name << ": " << run.Err;
    }
    // A fault of the file itself, named with the file.
    const ProgramRun folder =
        RunBatch({"--language", "ja", "--table", scratch_.Path().string()}, Settings);
    EXPECT_EQ(folder.ExitStatus, 2);
    EXPECT_NE(folder.Err.find(PathToUtf8(scratch_.Path()) + ": ファイルではなくフォルダです"),
              std::string::npos)
        << folder.Err;
}

// With --language ja a table that breaks a physical rule is refused in the calculator's words
// for the rule, and a table other than the shipped one is said to be so in Japanese.
TEST_F(WorkingDirectory, TableRulesAndAForeignTableAreSaidInJapanese)
{
    for (const kermacf::test::DamagedTable& c : kermacf::test::DamagedTables()) {
        if (c.Fault != TableFault::BreaksPhysicalRule)
            continue;
        WriteTable(c.Text);
        const ProgramRun run =
            RunBatch({"--language", "ja", "--table", Table().string()}, Settings);
        EXPECT_EQ(run.ExitStatus, 2) << c.Name;
        EXPECT_NE(run.Err.find(c.Japanese), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find("(出典: NIST SRD 126"), std::string::npos)
            << c.Name << ": " << run.Err;
        // The rule's source in Japanese too, not the English prose.
        for (int rule = 1; rule <= static_cast<int>(TableRule::NearNist); ++rule)
            EXPECT_EQ(run.Err.find(TableRuleSource(static_cast<TableRule>(rule))),
                      std::string::npos)
                << c.Name << ": " << run.Err;
    }
    const kermacf::test::ForeignTable foreign = kermacf::test::ForeignTables().at(0);
    WriteTable(foreign.Text);
    const ProgramRun run = RunBatch({"--language", "ja", "--table", Table().string()}, Settings);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Err,
              "kermacf-batch: 警告: 係数ファイルの数値が、プログラムに同梱の表と異なります "
              "(SHA-256 " +
                  Sha256Hex(foreign.Text) +
                  ")。結果の表の最後の列 coefficient_table にもそう書かれます\n");
}

// With no table anywhere, the message names the places looked in and, for a program started
// from inside a zip, says to extract it, in the words' language.
TEST_F(WorkingDirectory, AMissingTableNamesThePlacesInTheWordsLanguage)
{
    struct Case
    {
        const char* Name;
        Language Words;
        std::string NotFound;
        std::string InsideZip;
    };
    const std::filesystem::path program = scratch_.Path() / "Temp1_kermacf.zip";
    const std::string besideProgram = PathToUtf8((program / "Att_coeff2023.dat").make_preferred());
    const Case cases[] = {
        {"English", Language::English,
         "the coefficient file Att_coeff2023.dat was not found (looked for ",
         "; the program was started from inside a zip file: extract the whole zip"},
        {"Japanese", Language::Japanese,
         "係数ファイル Att_coeff2023.dat が見つかりません (探した場所: ",
         "。プログラムが zip ファイルの中から起動されています。zip 全体をフォルダに展開してから"},
    };
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.Path());
    for (const Case& c : cases) {
        CoefficientTable table;
        const TableLookup found = LoadTable(table, std::nullopt, program, c.Words);
        EXPECT_FALSE(found.Ok) << c.Name;
        EXPECT_EQ(found.Error.rfind(c.NotFound, 0), 0u) << c.Name << ": " << found.Error;
        EXPECT_NE(found.Error.find(besideProgram), std::string::npos)
            << c.Name << ": " << found.Error;
        EXPECT_NE(found.Error.find(c.InsideZip), std::string::npos)
            << c.Name << ": " << found.Error;
    }
    std::filesystem::current_path(before);
}

TEST_F(WorkingDirectory, OnlyAFileThatDoesNotExistMovesTheSearchOn)
{
    // Nothing there: the table beside the program.
    EXPECT_EQ(RunBatch({}, Settings, scratch_.Path().string()).ExitStatus, 0);
    // Something there that is no table stops the tool with the message for that place.
    std::filesystem::create_directory(Table());
    ProgramRun run = RunBatch({}, Settings, scratch_.Path().string());
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_NE(run.Err.find("it is a folder, not a file"), std::string::npos) << run.Err;
    std::filesystem::remove(Table());
#ifdef _WIN32
    KERMACF_LINUX_ONLY("a FIFO and a loop of links in the working directory");
#else
    // A FIFO is refused unopened (opening it would wait for a writer without end).
    ASSERT_EQ(::mkfifo(Table().c_str(), 0600), 0);
    run = RunBatch({}, Settings, scratch_.Path().string());
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_NE(run.Err.find("FIFO"), std::string::npos) << run.Err;
    std::filesystem::remove(Table());
    // A loop of links is named by the system's reason, not as a missing file.
    std::filesystem::create_symlink(Table(), Table());
    run = RunBatch({}, Settings, scratch_.Path().string());
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_NE(run.Err.find("Too many levels of symbolic links"), std::string::npos) << run.Err;
#endif
}

TEST_F(WorkingDirectory, AReadErrorIsAMessageNamingTheFileNotACrash)
{
    KERMACF_LINUX_ONLY("a read error (/proc/self/mem)");
    // Reading /proc/self/mem from its start fails with EIO, as a failing disk does; it once
    // ended the tool with an uncaught std::ios_base::failure (exit 134).
    std::filesystem::create_symlink("/proc/self/mem", Table());
    for (const ProgramRun& run : {RunBatch({"--table", "/proc/self/mem"}, Settings),
                                  RunBatch({}, Settings, scratch_.Path().string())}) {
        EXPECT_EQ(run.ExitStatus, 2) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("the file cannot be read (Input/output error)"), std::string::npos)
            << run.Err;
    }
}

TEST_F(WorkingDirectory, VersionNamesTheFileInUseWithTheDigestOfSha256sum)
{
    KERMACF_LINUX_ONLY("the digest against sha256sum");
    // The table beside the program, then one in the working directory, then one named.
    const ProgramRun beside = RunBatch({"--version"}, {}, scratch_.Path().string());
    EXPECT_EQ(beside.ExitStatus, 0);
    EXPECT_EQ(beside.Out, "kermacf-batch " + std::string(ProgramVersion) +
                              "\ncode path: " + std::string(NameOf(SelectedCodePath())) +
                              "\ncoefficient file: " KERMACF_TABLE_BESIDE_PROGRAMS "\nSHA-256: " +
                              Sha256sumOf(KERMACF_TABLE_BESIDE_PROGRAMS) + "\n");

    WriteTable(kermacf::test::SoundLayouts().at(0).Text);
    const ProgramRun here = RunBatch({"--version"}, {}, scratch_.Path().string());
    EXPECT_EQ(here.ExitStatus, 0);
    EXPECT_NE(here.Out.find("coefficient file: " + Table().string() + "\n"), std::string::npos);
    EXPECT_NE(here.Out.find("SHA-256: " + Sha256sumOf(Table().string()) + "\n"), std::string::npos)
        << here.Out;

    // A damaged file is named with its digest and why it would be refused.
    WriteTable(kermacf::test::DamagedTables().at(0).Text);
    const ProgramRun damaged = RunBatch({"--version", "--table", Table().string()});
    EXPECT_EQ(damaged.ExitStatus, 2);
    EXPECT_NE(damaged.Out.find("SHA-256: " + Sha256sumOf(Table().string())), std::string::npos);
    EXPECT_NE(damaged.Out.find("refused: " + Table().string()), std::string::npos) << damaged.Out;
}

// A file of more than 1 MiB is refused unread, by the run and by --version, which then names no
// digest either: hashing gigabytes held up the start for seconds.
TEST_F(WorkingDirectory, AFileLargerThanOneMebibyteIsRefusedUnread)
{
    WriteTable(kermacf::test::CommittedTableText() + std::string(2 << 20, ' '));
    const ProgramRun run = RunBatch({"--table", Table().string()}, Settings);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("more than the 1048576 (1 MiB)"), std::string::npos) << run.Err;
    const ProgramRun version = RunBatch({"--version", "--table", Table().string()});
    EXPECT_EQ(version.ExitStatus, 2);
    EXPECT_EQ(version.Out.find("SHA-256"), std::string::npos) << version.Out;
    EXPECT_NE(version.Out.find("refused: "), std::string::npos) << version.Out;
}

TEST(BatchOutput, AFailedWriteOfHelpVersionOrResultsIsExitStatusTwo)
{
    KERMACF_LINUX_ONLY("a full disk (/dev/full)");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--version"}, {}}) {
        const ProgramRun run = RunBatch(arguments, Settings, {}, "/dev/full");
        EXPECT_EQ(run.ExitStatus, 2) << (arguments.empty() ? "results" : arguments[0]);
        EXPECT_NE(run.Err.find("cannot write"), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("No space left on device"), std::string::npos) << run.Err;
    }
}

TEST(BatchOutput, AWriteThatFailsOnAComputingThreadIsNamedByItsReason)
{
    KERMACF_LINUX_ONLY("a full disk (/dev/full)");
    // 100 rows of spectra are about 2 MB: the first full piece of output is written by whichever
    // thread hands the rows on, whose errno is its own.
    std::string settings = Settings.substr(0, Settings.find('\n') + 1);
    for (int k = 0; k < 100; ++k)
        settings += "12,2.5,1.0,0,80,1\n";
    const ProgramRun run = RunBatch({"--spectrum", "--jobs", "4"}, settings, {}, "/dev/full");
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_NE(run.Err.find("cannot write the results to standard output: No space left on device"),
              std::string::npos)
        << run.Err;
}

} // namespace
} // namespace kermacf::batch::test
