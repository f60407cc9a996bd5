// SPDX-License-Identifier: MIT
// The instruction sets the electron walk is compiled for. The program runs on any x86-64 CPU:
// the walk is built once for the baseline instruction set and, where the compiler targets
// x86-64, once more for AVX2 with fused multiply-add and once for AVX-512; the CPU is asked once
// which one it runs.
#pragma once

#include <string>
#include <string_view>

namespace kermacf {

enum class CodePath
{
    Baseline, // the instruction set the whole program is built for (SSE2 on x86-64)
    Avx2Fma,  // 4 doubles wide, with fused multiply-add
    Avx512,   // 8 doubles wide (x86-64-v4: AVX-512 F, CD, BW, DQ and VL), with fused multiply-add
};

// Every path, in the order of their width.
inline constexpr CodePath AllCodePaths[] = {CodePath::Baseline, CodePath::Avx2Fma,
                                            CodePath::Avx512};

// What the environment variable KERMACF_CODE_PATH asks for: nothing (unset), the name of a path
// (Known), or a value that names none, which the programs say on standard error before they
// take the default path.
struct CodePathRequest
{
    bool Set = false;
    bool Known = false;
    std::string Value; // as given, when Set
};
[[nodiscard]] CodePathRequest RequestedCodePath();

// Whether this build holds the path and this CPU (and its operating system) can run it.
[[nodiscard]] bool CanRun(CodePath path);

// The path every calculation of this process takes, chosen at its first call: the widest one the
// CPU runs, or the one the environment variable KERMACF_CODE_PATH names when the CPU runs it (to
// measure and test a narrower path on a CPU that could take a wider one).
[[nodiscard]] CodePath SelectedCodePath();

// "baseline", "avx2-fma" or "avx512".
[[nodiscard]] std::string_view NameOf(CodePath path);

} // namespace kermacf
