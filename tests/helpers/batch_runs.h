// SPDX-License-Identifier: MIT
// Helpers of the batch tests: the built kermacf-batch run as a child process, the build tree's
// coefficient table, and the output CSV read back by column name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/calculation_state.h"

namespace kermacf::batch::test {

// The result columns of every row the batch tool computes, by name, as sheets have been built on
// them (the tests' own list, not read from the program).
inline constexpr const char* ResultColumns[] = {"hvl_mm_al",
                                                "effective_energy_kev",
                                                "cf_water",
                                                "cf_soft_tissue",
                                                "cf_skin",
                                                "ref_cf_water",
                                                "ref_cf_soft_tissue",
                                                "ref_cf_skin",
                                                "hvl2_mm_al",
                                                "homogeneity_coefficient",
                                                "mean_energy_kev"};

struct ProgramRun
{
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// Runs the program with the arguments and the standard input given; in `workingDirectory` when
// one is named, and with standard output sent to `outputFile` (such as /dev/full) instead of
// being captured when one is named.
[[nodiscard]] ProgramRun RunBatch(const std::vector<std::string>& arguments,
                                  const std::string& standardInput = {},
                                  const std::string& workingDirectory = {},
                                  const std::string& outputFile = {});

#ifndef _WIN32
// Runs the program with a terminal as its standard input and output (through util-linux's
// script), as a person at a shell starts it, with `environment` ("LANG=ja_JP.UTF-8") set. Out
// holds what the terminal showed, Err stays empty.
[[nodiscard]] ProgramRun RunBatchOnTerminal(const std::vector<std::string>& arguments,
                                            const std::string& environment);
#endif

// The digest that coreutils' sha256sum gives for the file, as 64 hexadecimal digits.
[[nodiscard]] std::string Sha256sumOf(const std::string& file);

// Writes a text to a file in the tests' scratch folder (removed at exit) and returns its path.
[[nodiscard]] std::string WriteScratchFile(const std::string& name, const std::string& text);

// A state holding the coefficient table that the build copies beside the program.
[[nodiscard]] const CalculationState& TablePrototype();

// One output row by column name.
using Row = std::map<std::string, std::string>;

// Reads CSV output into rows by the names of its header; fails the test on broken CSV.
[[nodiscard]] std::vector<Row> ReadRows(const std::string& csv);

// The double of a number written by the program (shortest round-trip form); fails the test and
// gives NaN for anything else.
[[nodiscard]] double Number(const std::string& text);

} // namespace kermacf::batch::test
