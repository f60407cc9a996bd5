// SPDX-License-Identifier: MIT
// How the tool meets a person: --output writes a whole file or none, a start with nothing to read
// at a terminal explains itself in the user's language, and a header in the wrong shape says
// what is wrong with it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_runs.h"
#include "result_file.h"

#ifndef _WIN32
#include <csignal>

#include <sys/resource.h>
#endif

namespace kermacf::batch::test {
namespace {

const std::string Header = "room,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                           "tube_voltage_kv,rectification\n";

std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ResultsFileTest, OutputHoldsWhatStandardOutputWouldAndNothingElse)
{
    const std::string input = Header + "A,12,2.5,1,0,75,1\nB,12,2.5,1,0,2,1\n";
    const ProgramRun piped = RunBatch({"--bom"}, input);
    ASSERT_EQ(piped.ExitStatus, 1) << piped.Err;

    const std::filesystem::path folder =
        std::filesystem::path(WriteScratchFile("results-place", "")).replace_filename("results");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "results.csv";
    for (const char* option : {"-o", "--output"}) {
        const ProgramRun run = RunBatch({"--bom", option, file.string()}, input);
        EXPECT_EQ(run.ExitStatus, 1) << option << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << option;
        EXPECT_EQ(Contents(file), piped.Out) << option;
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"results.csv"}) << option;
    }
    const ProgramRun joined = RunBatch({"--output=" + file.string()}, input);
    EXPECT_EQ(joined.ExitStatus, 1) << joined.Err;
    EXPECT_EQ(Contents(file), RunBatch({}, input).Out);
    // - is standard output, as it is standard input for the settings.
    EXPECT_EQ(RunBatch({"--bom", "-o", "-"}, input).Out, piped.Out);
}

TEST(ResultsFileTest, AFailedRunKeepsTheEarlierFileAndLeavesNoPartialOne)
{
    const std::filesystem::path folder =
        std::filesystem::path(WriteScratchFile("kept-place", "")).replace_filename("kept");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "factors.csv";
    const struct
    {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        const char* messagePart;
    } cases[] = {
        {"a header without the columns", {}, "room,tube_voltage_kv\nA,70\n", "lacks the column"},
        {"damaged quoting", {}, Header + "\"A,12,2.5,1,0,75,1\n", "never closed"},
        {"a missing coefficient file",
         {"--table", (folder / "none.dat").string()},
         Header + "A,12,2.5,1,0,75,1\n",
         "none.dat"},
    };
    for (const auto& c : cases) {
        {
            std::ofstream(file, std::ios::binary) << "the earlier results\n";
        }
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", file.string()});
        const ProgramRun run = RunBatch(arguments, c.input);
        EXPECT_EQ(run.ExitStatus, 2) << c.name;
        EXPECT_NE(run.Err.find(c.messagePart), std::string::npos) << c.name << ": " << run.Err;
        EXPECT_EQ(Contents(file), "the earlier results\n") << c.name;
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"factors.csv"}) << c.name;
    }
    // Where no file can be made, the run says so before computing anything.
    const std::string nowhere = (folder / "no such folder" / "factors.csv").string();
    const ProgramRun missingFolder = RunBatch({"-o", nowhere}, Header + "A,12,2.5,1,0,75,1\n");
    EXPECT_EQ(missingFolder.ExitStatus, 2);
    EXPECT_NE(missingFolder.Err.find("cannot create the results file"), std::string::npos)
        << missingFolder.Err;
    const ProgramRun folderNamed = RunBatch({"-o", folder.string()}, Header);
    EXPECT_EQ(folderNamed.ExitStatus, 2);
    EXPECT_NE(folderNamed.Err.find("it is a folder"), std::string::npos) << folderNamed.Err;
}

#ifndef _WIN32
TEST(ResultsFileTest, ADeviceIsWrittenAsItIsAndALinkKept)
{
    // /dev/null cannot be replaced by a file; the link keeps leading to the file it named.
    const std::string input = Header + "A,12,2.5,1,0,75,1\n";
    const ProgramRun toNull = RunBatch({"-o", "/dev/null"}, input);
    EXPECT_EQ(toNull.ExitStatus, 0) << toNull.Err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    const ProgramRun full = RunBatch({"-o", "/dev/full"}, input);
    EXPECT_EQ(full.ExitStatus, 2);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    const std::filesystem::path target = WriteScratchFile("linked-results.csv", "old\n");
    const std::filesystem::path link = target.parent_path() / "link-to-results.csv";
    std::filesystem::create_symlink(target.filename(), link);
    const ProgramRun run = RunBatch({"-o", link.string()}, input);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Contents(target), RunBatch({}, input).Out);
}

// The descriptors this process holds open.
std::size_t OpenDescriptors()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST(ResultsFileTest, ALastWriteThatFailsClosesTheTemporaryFileBeforeItIsRemoved)
{
    // The last buffered bytes are refused when the file is closed (the file-size limit stands in
    // for a full disk). The temporary file must be closed before it is removed: Windows removes no
    // file that is still open, and it would stay beside the results.
    const std::filesystem::path folder =
        std::filesystem::path(WriteScratchFile("closed-place", "")).replace_filename("closed");
    std::filesystem::create_directories(folder);
    const std::size_t before = OpenDescriptors();
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{100, limit.rlim_max};
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::optional<std::string> failure;
    {
        ResultFile file(folder / "results.csv");
        ASSERT_EQ(file.Open(), std::nullopt);
        const std::string text(500, 'x');
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file.Stream()), text.size());
        failure = file.Commit();
        EXPECT_EQ(OpenDescriptors(), before);
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signal);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("File too large"), std::string::npos) << *failure;
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{});
}

TEST(StartWithoutSettingsTest, ATerminalAtStandardInputGetsTheUsageInTheUsersLanguage)
{
    const struct
    {
        const char* environment;
        const char* part;
    } cases[] = {
        {"LANG=C.UTF-8 LC_ALL= LC_MESSAGES=", "no settings file named"},
        {"LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES=", "設定ファイル (CSV) が指定されていません"},
        {"LANG=C LC_ALL=ja_JP.UTF-8", "設定ファイル (CSV) が指定されていません"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunBatchOnTerminal({"--digits", "3"}, c.environment);
        EXPECT_EQ(run.ExitStatus, 2) << c.environment;
        EXPECT_NE(run.Out.find(c.part), std::string::npos) << c.environment << ": " << run.Out;
        EXPECT_NE(run.Out.find("kermacf-batch --help"), std::string::npos) << run.Out;
    }
    // A file named, or - for standard input, is read as asked.
    const std::string settings = WriteScratchFile("at-terminal.csv", Header);
    EXPECT_EQ(RunBatchOnTerminal({settings}, "LANG=C").ExitStatus, 0);
}
#endif

TEST(HeaderHintTest, AHeaderInTheWrongShapeSaysWhatIsWrong)
{
    const struct
    {
        const char* name;
        std::string header;
        const char* hint;
    } cases[] = {
        // Tab-separated text is read as such; tabs among commas are a mixture.
        {"tabs and commas", "room\ttarget_angle_deg,inherent_filter_mm_al\ttube_voltage_kv\n",
         "the header row mixes tabs and commas"},
        {"semicolons", "room;target_angle_deg;tube_voltage_kv\n",
         "the separator is a comma, not a semicolon"},
        {"capitals",
         "room,Target_Angle_Deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
         "tube_voltage_kv,rectification\n",
         "names are lower case ('Target_Angle_Deg' is read as a label"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunBatch({}, c.header);
        EXPECT_EQ(run.ExitStatus, 2) << c.name;
        EXPECT_NE(run.Err.find(c.hint), std::string::npos) << c.name << ": " << run.Err;
    }
    // A label that holds a semicolon is no hint of anything.
    const ProgramRun plain = RunBatch({}, "note;x,tube_voltage_kv\n");
    EXPECT_EQ(plain.Err.find("separator"), std::string::npos) << plain.Err;
}

} // namespace
} // namespace kermacf::batch::test
