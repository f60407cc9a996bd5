// SPDX-License-Identifier: MIT
// Damaged settings files given to the built kermacf-batch: a missing header, unbalanced quotes,
// empty lines, extra columns, rows of a million characters, bytes that are not text, and an
// endless input. Each run ends on its own with a result or a one-line message, within bounded
// time and memory; a watchdog stops the program otherwise and the test fails.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "csv.h"
#include "scratch_folder.h"
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kermacf {
namespace {

namespace fs = std::filesystem;

constexpr long MaxResidentKilobytes = 1536L * 1024; // 1.5 GB, far above any sane settings file
constexpr auto MaxRunTime = std::chrono::seconds(60);

struct ProgramRun
{
    bool Finished = false; // false: the watchdog stopped it
    std::string WhyStopped;
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

using test::ScratchFolder;

// Runs the program on a settings file, its output going to files in the scratch folder.
ProgramRun RunBatch(const fs::path& settings, const ScratchFolder& scratch)
{
    const fs::path out = scratch.Path() / "out";
    const fs::path err = scratch.Path() / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nullFd = ::open("/dev/null", O_RDONLY);
        if (outFd < 0 || errFd < 0 || nullFd < 0)
            ::_exit(127);
        ::dup2(nullFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ::execl(KERMACF_BATCH_PROGRAM, KERMACF_BATCH_PROGRAM, settings.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ProgramRun run;
    if (pid < 0) {
        run.WhyStopped = "fork failed";
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            run.Finished = true;
            run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        const long rss = ResidentKilobytes(pid);
        const bool tooLong = std::chrono::steady_clock::now() - start > MaxRunTime;
        if (rss > MaxResidentKilobytes || tooLong) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.WhyStopped = tooLong ? "still running after 60 s"
                                     : "resident memory " + std::to_string(rss / 1024) + " MB";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.Out = ReadFile(out);
    run.Err = ReadFile(err);
    return run;
}

const std::string Header = "label,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                           "tube_voltage_kv,rectification\n";
const std::string GoodRow = "good,12,2.5,1.0,0,75,1\n";

struct BatchCase
{
    const char* Name;
    std::function<std::string()> Make;
    int ExitStatus;
    int ResultRows;                     // -1: the tool stops before any output
    int RefusedRows;                    // rows whose error column is filled
    std::function<std::string()> Label; // the first row's label as written back, if checked
};

void PrintTo(const BatchCase& c, std::ostream* out)
{
    *out << c.Name;
}

const BatchCase BatchCases[] = {
    {"missing_header", [] { return GoodRow + GoodRow; }, 2, -1, 0, nullptr},
    {"header_without_the_voltage_column",
     [] {
         return "label,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                "rectification\n" +
                GoodRow;
     },
     2, -1, 0, nullptr},
    {"quote_never_closed_in_a_row", [] { return Header + GoodRow + "\"bad,12,2.5,1,0,75,1\n"; }, 2,
     -1, 0, nullptr},
    {"quote_never_closed_in_the_header", [] { return "\"" + Header + GoodRow; }, 2, -1, 0, nullptr},
    {"stray_quote_inside_a_field", [] { return Header + "5\" film,12,2.5,1,0,75,1\n"; }, 2, -1, 0,
     nullptr},
    {"empty_lines_between_rows",
     [] { return "\n" + Header + "\n" + GoodRow + "\r\n\r\n" + GoodRow + "\n\n\n"; }, 0, 2, 0,
     nullptr},
    {"extra_columns_in_a_row",
     [] { return Header + "extra,12,2.5,1,0,75,1,surplus,more\n" + GoodRow; }, 1, 2, 1, nullptr},
    {"row_with_too_few_columns", [] { return Header + "short,12,2.5\n" + GoodRow; }, 1, 2, 1,
     nullptr},
    {"label_of_a_million_characters",
     [] { return Header + std::string(1'000'000, 'x') + ",12,2.5,1,0,75,1\n"; }, 0, 1, 0,
     [] { return std::string(1'000'000, 'x'); }},
    {"voltage_of_a_million_digits",
     [] { return Header + "long,12,2.5,1,0," + std::string(1'000'000, '7') + ",1\n" + GoodRow; }, 1,
     2, 1, nullptr},
    {"row_of_a_million_commas",
     [] { return Header + std::string(1'000'000, ',') + "\n" + GoodRow; }, 1, 2, 1, nullptr},
    {"nul_bytes_in_a_label",
     [] { return Header + std::string("a\0b\0", 4) + ",12,2.5,1,0,75,1\n"; }, 0, 1, 0,
     [] { return std::string("a\0b\0", 4); }},
    // FF and C0 belong to neither UTF-8 nor Shift-JIS: refused, with the line and the byte.
    {"bytes_of_no_encoding_in_a_label",
     [] { return Header + std::string("a\xFF\xC0", 3) + ",12,2.5,1,0,75,1\n"; }, 2, -1, 0, nullptr},
};

class BatchDoor : public ::testing::TestWithParam<BatchCase>
{
};

// The program's message: one line, naming itself, short even when the input is not.
void ExpectOneShortLine(const std::string& err)
{
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.rfind("kermacf-batch", 0), 0u) << err.substr(0, 200);
    EXPECT_LE(err.size(), 1000u) << err.substr(0, 200);
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err.substr(0, 200);
}

TEST_P(BatchDoor, EndsWithAResultOrAMessage)
{
    const BatchCase& c = GetParam();
    const ScratchFolder scratch("batch_door");
    const fs::path settings = scratch.Path() / "settings.csv";
    std::ofstream(settings, std::ios::binary) << c.Make();
    const ProgramRun run = RunBatch(settings, scratch);
    ASSERT_TRUE(run.Finished) << run.WhyStopped;
    EXPECT_EQ(run.ExitStatus, c.ExitStatus) << run.Err.substr(0, 300);
    if (c.ResultRows < 0) {
        EXPECT_TRUE(run.Out.empty()) << "output before the refusal";
        ExpectOneShortLine(run.Err);
        return;
    }
    const batch::CsvReadResult csv = batch::ReadCsv(run.Out);
    ASSERT_TRUE(csv.Ok) << csv.Error.Reason;
    ASSERT_EQ(csv.Records.size(), static_cast<std::size_t>(c.ResultRows) + 1);
    const std::vector<std::string>& header = csv.Records[0].Fields;
    std::size_t errorColumn = header.size();
    for (std::size_t k = 0; k < header.size(); ++k)
        if (header[k] == "error")
            errorColumn = k;
    ASSERT_LT(errorColumn, header.size()) << "no error column";
    int refused = 0;
    for (std::size_t r = 1; r < csv.Records.size(); ++r) {
        const std::vector<std::string>& fields = csv.Records[r].Fields;
        ASSERT_EQ(fields.size(), header.size()) << "row " << r;
        if (!fields[errorColumn].empty()) {
            ++refused;
            EXPECT_LE(fields[errorColumn].size(), 1000u) << "row " << r;
        }
    }
    EXPECT_EQ(refused, c.RefusedRows);
    if (c.Label) {
        EXPECT_TRUE(csv.Records[1].Fields[0] == c.Label()) << "the label is not passed through";
    }
}

INSTANTIATE_TEST_SUITE_P(Hardening, BatchDoor, ::testing::ValuesIn(BatchCases), test::CaseName());

TEST(BatchDoorEndless, InputIsRefusedWithinBoundedMemory)
{
    // A device that never ends: the tool must stop reading and say why, not fill the memory.
    const ScratchFolder scratch("batch_door");
    const ProgramRun run = RunBatch("/dev/zero", scratch);
    ASSERT_TRUE(run.Finished) << run.WhyStopped;
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_TRUE(run.Out.empty());
    ExpectOneShortLine(run.Err);
}

TEST(BatchCsvWriter, ARecordOfOneEmptyFieldReadsBackAsThatRecord)
{
    // Written as a bare line end it would read as an empty line, that is as no record at all.
    std::string text;
    batch::AppendCsvRecord(text, {""});
    batch::AppendCsvRecord(text, {"next"});
    const batch::CsvReadResult csv = batch::ReadCsv(text);
    ASSERT_TRUE(csv.Ok) << csv.Error.Reason;
    ASSERT_EQ(csv.Records.size(), 2u) << "written as \"" << text << "\"";
    EXPECT_EQ(csv.Records[0].Fields, std::vector<std::string>{""});
}

} // namespace
} // namespace kermacf
