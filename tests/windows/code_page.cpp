// SPDX-License-Identifier: MIT
// Prints the ANSI code page the program runs under, for the tests that need the Japanese one.
#include <cstdio>

#include <windows.h>

int main()
{
    std::printf("%u\n", static_cast<unsigned>(GetACP()));
    return 0;
}
