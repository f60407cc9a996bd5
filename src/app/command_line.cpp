// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "data_location.h"
#include "version_report.h"

namespace kermacf {
namespace {

constexpr int ExitOk = 0;
constexpr int ExitUsageOrFile = 2;

constexpr std::string_view HelpText =
    R"(Usage: kermacf [--help | --version]
Air kerma to absorbed dose conversion factors (water, soft tissue, skin) for one diagnostic
X-ray beam, in a window. Started without arguments, it opens the calculator.

It reads the coefficient file Att_coeff2023.dat from the working directory; only when no file
of that name is there, from beside the program, then from ../share/kermacf relative to the
program. A file that is found but damaged, unreadable or not a regular file stops the start
with a message naming it; the next place is not tried. The menu entry starts the calculator in
its installed data folder, so that a stray copy elsewhere is never used.

Options:
  -h, --help  show this help and exit
  --version   show the version, the coefficient file that would be used from the current
              folder and its SHA-256, and exit; the exit status is 2 when that file is
              missing or would be refused

For many settings at once, see kermacf-batch --help.
)";

// Writes to standard output; a failed write (a full disk) is reported like a refused file.
int WriteAndExit(std::string_view text, int status)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return status;
    const int error = errno;
    const std::string reason =
        error != 0 ? std::generic_category().message(error) : std::string("write error");
    std::fprintf(stderr, "kermacf: cannot write to standard output: %s\n", reason.c_str());
    return ExitUsageOrFile;
}

} // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string_view>& arguments)
{
    for (const std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return WriteAndExit(HelpText, ExitOk);
        if (argument == "--version") {
            const VersionReport report =
                MakeVersionReport("kermacf", std::nullopt, RunningExecutableDirectory());
            return WriteAndExit(report.Text, report.TableUsable ? ExitOk : ExitUsageOrFile);
        }
    }
    return std::nullopt;
}

int RefuseArguments(const std::vector<std::string_view>& arguments)
{
    std::string message = "kermacf: unknown argument '" + std::string(arguments.front()) +
                          "'\nTry 'kermacf --help' for the options.\n";
    std::fwrite(message.data(), 1, message.size(), stderr);
    return ExitUsageOrFile;
}

} // namespace kermacf
