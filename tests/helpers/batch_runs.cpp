// SPDX-License-Identifier: MIT
#include "batch_runs.h"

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
#include "scratch_folder.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kermacf::batch::test {
namespace {

const std::filesystem::path& Scratch()
{
    // One folder for the test process, removed when it ends.
    static const kermacf::test::ScratchFolder folder("batch_test");
    return folder.Path();
}

#ifdef _WIN32
// One argument as the program's command-line parser reads it back (backslashes are literal except
// before a quote); cmd.exe leaves a quoted text alone but for its redirections outside quotes.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// The test runs the program through cmd.exe, which wants the folder separator of Windows.
std::string ProgramPath()
{
    // With its drive: a command may change to a folder on another drive first.
    return std::filesystem::absolute(KERMACF_BATCH_PROGRAM).make_preferred().string();
}

// cmd.exe /c drops the first and the last quote of a command line that starts with one.
int RunCommand(const std::string& command)
{
    return std::system(("\"" + command + "\"").c_str());
}
#else
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ProgramPath()
{
    return KERMACF_BATCH_PROGRAM;
}

// The program's exit status, or -1 when a signal ended it.
int RunCommand(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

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

#ifdef _WIN32
    // cmd.exe changes the drive too only with /d.
    std::string command = workingDirectory.empty()
                              ? std::string()
                              : "cd /d " + ShellQuoted(workingDirectory) + " && ";
#else
    std::string command =
        workingDirectory.empty() ? std::string() : "cd " + ShellQuoted(workingDirectory) + " && ";
#endif
    command += ShellQuoted(ProgramPath());
    for (const std::string& argument : arguments) {
        command += ' ';
        command += ShellQuoted(argument);
    }
    command += " < " + ShellQuoted(in) + " > " +
               ShellQuoted(outputFile.empty() ? out.string() : outputFile) + " 2> " +
               ShellQuoted(err.string());

    ProgramRun run;
    run.ExitStatus = RunCommand(command);
    run.Out = ReadFile(out);
    run.Err = ReadFile(err);
    return run;
}

#ifndef _WIN32
ProgramRun RunBatchOnTerminal(const std::vector<std::string>& arguments,
                              const std::string& environment)
{
    static std::atomic<int> counter{0};
    std::string name = "terminal";
    name += std::to_string(counter++);
    const std::filesystem::path out = Scratch() / name;
    std::string command = "env " + environment + " " + ShellQuoted(ProgramPath());
    for (const std::string& argument : arguments) {
        command += ' ';
        command += ShellQuoted(argument);
    }
    // -e: script ends with the program's exit status; its own log goes nowhere.
    ProgramRun run;
    run.ExitStatus = RunCommand("script -qec " + ShellQuoted(command) +
                                " /dev/null < /dev/null > " + ShellQuoted(out.string()));
    run.Out = ReadFile(out);
    return run;
}
#endif

std::string Sha256sumOf(const std::string& file)
{
    static std::atomic<int> counter{0};
    const std::filesystem::path out = Scratch() / ("sha256sum" + std::to_string(counter++));
    const std::string command =
        "sha256sum " + ShellQuoted(file) + " > " + ShellQuoted(out.string());
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "failed: " << command;
    return ReadFile(out).substr(0, 64);
}

const CalculationState& TablePrototype()
{
    static const CalculationState prototype = [] {
        CalculationState state;
        const TableLoadResult loaded =
            LoadCoefficientTable(state.Table, KERMACF_TABLE_BESIDE_PROGRAMS);
        if (!loaded.Ok)
            ADD_FAILURE() << Describe(loaded.Error, KERMACF_TABLE_BESIDE_PROGRAMS);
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
