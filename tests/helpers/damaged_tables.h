// SPDX-License-Identifier: MIT
// Coefficient files made from the committed table: each fault that once gave a wrong number or
// a crash, and the same numbers laid out in other ways. The reader, the batch tool and the
// calculator's start are each tested against the one list.
#pragma once

#include <string>
#include <vector>

#include "data/table_reader.h"

namespace kermacf::test {

struct DamagedTable
{
    std::string Name;
    std::string Text; // the bytes of the file
    TableFault Fault;
    int Record; // the record named in the refusal
    int Item;
    std::string English;  // a part of the reader's message (Describe)
    std::string Japanese; // a part of the calculator's message
};

struct SoundLayout
{
    std::string Name;
    std::string Text; // the committed table's 2,400 numbers, laid out in another way
};

struct ForeignTable
{
    std::string Name;
    std::string Text; // other numbers that keep every physical rule, as a re-evaluation does
};

// The committed table's text, as the build copies it beside the programs.
[[nodiscard]] const std::string& CommittedTableText();

[[nodiscard]] std::vector<DamagedTable> DamagedTables();
[[nodiscard]] std::vector<SoundLayout> SoundLayouts();
// Tables other than the shipped one that keep every physical rule (a re-evaluation of the same
// data, two similar columns swapped): used, and flagged by the comparison with the shipped
// numbers.
[[nodiscard]] std::vector<ForeignTable> ForeignTables();

} // namespace kermacf::test
