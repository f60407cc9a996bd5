// SPDX-License-Identifier: MIT
// Reader for one NIST X-ray coefficient table in CSV form (element or compound): rows of
// photon energy (MeV in the file, keV here), mu/rho and mu_en/rho (both cm2/g).
#pragma once

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kermacf::tablegen {

// One tabulated energy. An absorption edge is two consecutive rows with the same energy:
// the first holds the values just below the edge, the second those just above.
struct NistRow
{
    double EnergyKeV;
    double MuRho;   // cm2/g, total attenuation with coherent scattering
    double MuEnRho; // cm2/g, energy absorption
};

struct NistTable
{
    std::string Source; // file name, for messages
    std::vector<NistRow> Rows;
};

// A table that cannot be used; what() reads "file:line: reason".
class NistFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads rows "energy, mu/rho, mu_en/rho"; lines starting with '#' and blank lines are skipped.
// Throws NistFormatError on a malformed line, a non-positive or non-finite number, an energy
// lower than the one before, or a table with fewer than two rows.
[[nodiscard]] NistTable ParseNistTable(std::istream& in, const std::string& source);

// As ParseNistTable; also throws NistFormatError when the file cannot be opened.
[[nodiscard]] NistTable ReadNistTable(const std::filesystem::path& file);

} // namespace kermacf::tablegen
