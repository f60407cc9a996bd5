// SPDX-License-Identifier: MIT
// kermacf-tablegen: builds Att_coeff2023.dat from the NIST X-ray coefficient tables, or prints
// the accuracy figures of that table.
#include <exception>
#include <iostream>
#include <string_view>

#include "accuracy_report.h"
#include "table_records.h"
#include "table_writer.h"

namespace {

constexpr std::string_view Usage = "usage: kermacf-tablegen <nist-dir> <output-file>\n"
                                   "       kermacf-tablegen --report <nist-dir>\n";

} // namespace

int main(int argc, char** argv)
{
    using namespace kermacf::tablegen;
    if (argc != 3) {
        std::cerr << Usage;
        return 2;
    }
    try {
        if (std::string_view(argv[1]) == "--report") {
            std::cout << AccuracyReport(argv[2]);
        } else {
            WriteTable(argv[2], BuildTableRecords(argv[1]));
        }
    } catch (const std::exception& e) {
        std::cerr << "kermacf-tablegen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
