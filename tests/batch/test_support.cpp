// SPDX-License-Identifier: MIT
#include "test_support.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include <gtest/gtest.h>

#include "csv.h"
#include "data/table_reader.h"
#include <sys/wait.h>
#include <unistd.h>

namespace kermacf::batch::test {
namespace {

// The scratch folder of this test process, removed when the process ends.
class ScratchFolder
{
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("kermacf-batch-test-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& Scratch()
{
    static const ScratchFolder folder;
    return folder.Path();
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::string WriteScratchFile(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = Scratch() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

ProgramRun RunBatch(const std::vector<std::string>& arguments, const std::string& standardInput,
                    const std::string& workingDirectory, const std::string& outputFile)
{
    static std::atomic<int> counter{0};
    const std::string stem = "run" + std::to_string(counter++);
    const std::string in = WriteScratchFile(stem + ".in", standardInput);
    const std::filesystem::path out = Scratch() / (stem + ".out");
    const std::filesystem::path err = Scratch() / (stem + ".err");

    std::string command =
        workingDirectory.empty() ? std::string() : "cd " + ShellQuoted(workingDirectory) + " && ";
    command += ShellQuoted(KERMACF_BATCH_PROGRAM);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    command += " < " + ShellQuoted(in) + " > " +
               ShellQuoted(outputFile.empty() ? out.string() : outputFile) + " 2> " +
               ShellQuoted(err.string());

    ProgramRun run;
    const int status = std::system(command.c_str());
    run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadFile(out);
    run.Err = ReadFile(err);
    return run;
}

std::string Sha256sumOf(const std::string& file)
{
    static std::atomic<int> counter{0};
    const std::filesystem::path out = Scratch() / ("sha256sum" + std::to_string(counter++));
    const std::string command = "sha256sum " + ShellQuoted(file) + " > " + ShellQuoted(out);
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "failed: " << command;
    return ReadFile(out).substr(0, 64);
}

const CalculationState& TablePrototype()
{
    static const CalculationState prototype = [] {
        CalculationState state;
        const TableLoadResult loaded = LoadCoefficientTable(state.Table, KERMACF_TABLE_FILE);
        if (!loaded.Ok)
            ADD_FAILURE() << Describe(loaded.Error, KERMACF_TABLE_FILE);
        return state;
    }();
    return prototype;
}

std::vector<Row> ReadRows(const std::string& csv)
{
    const CsvReadResult read = ReadCsv(csv);
    EXPECT_TRUE(read.Ok) << read.Error.Reason << " at line " << read.Error.Line;
    std::vector<Row> rows;
    if (!read.Ok || read.Records.empty())
        return rows;
    const std::vector<std::string>& header = read.Records.front().Fields;
    for (std::size_t r = 1; r < read.Records.size(); ++r) {
        const std::vector<std::string>& fields = read.Records[r].Fields;
        EXPECT_EQ(fields.size(), header.size()) << "output line " << read.Records[r].Line;
        Row row;
        for (std::size_t k = 0; k < header.size() && k < fields.size(); ++k)
            row[header[k]] = fields[k];
        rows.push_back(std::move(row));
    }
    return rows;
}

double Number(const std::string& text)
{
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        ADD_FAILURE() << "not a number: '" << text << "'";
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

} // namespace kermacf::batch::test
