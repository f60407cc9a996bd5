// SPDX-License-Identifier: MIT
// kermacf-tablegen: builds Att_coeff2023.dat from the NIST X-ray coefficient tables (or, with
// --interpolation, the table the same data give when joined by straight lines), or prints the
// accuracy figures of that table.
#include <exception>
#include <iostream>
#include <string_view>

#include "accuracy_report.h"
#include "table_records.h"
#include "table_writer.h"

namespace {

constexpr std::string_view Usage =
    "usage: kermacf-tablegen <nist-dir> <output-file>\n"
    "       kermacf-tablegen --interpolation log-log|log-linear <nist-dir> <output-file>\n"
    "       kermacf-tablegen --report <nist-dir>\n";

} // namespace

int main(int argc, char** argv)
{
    using namespace kermacf::tablegen;
    Interpolation joining = Interpolation::MonotoneCubicLogLog;
    if (argc == 5 && std::string_view(argv[1]) == "--interpolation") {
        const std::string_view name = argv[2];
        if (name == "log-log") {
            joining = Interpolation::LinearLogLog;
        } else if (name == "log-linear") {
            joining = Interpolation::LinearLogValue;
        } else {
            std::cerr << "kermacf-tablegen: unknown interpolation \"" << name
                      << "\"; log-log or log-linear is accepted\n"
                      << Usage;
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::cerr << Usage;
        return 2;
    }
    try {
        if (std::string_view(argv[1]) == "--report") {
            std::cout << AccuracyReport(argv[2]);
        } else {
            WriteTable(argv[2], BuildTableRecords(argv[1], joining));
        }
    } catch (const std::exception& e) {
        std::cerr << "kermacf-tablegen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
