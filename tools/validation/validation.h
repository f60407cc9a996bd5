// SPDX-License-Identifier: MIT
// The validation of the program against published references: every comparison computed from
// the program's own output (and, for the coefficient table, from the NIST tables), and the
// document docs/validation.md written from them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "beam_checks.h"
#include "coefficient_check.h"
#include "data/calculation_state.h"
#include "leave_one_out.h"
#include "mixture_rule_check.h"
#include "shape_constant.h"

namespace kermacf::validation {

struct ValidationResults
{
    std::vector<ColumnAtNistEnergies> AtNistEnergies;
    std::vector<tablegen::ColumnLeaveOneOut> LeaveOneOut;
    tablegen::MixtureRuleCheck MixtureRule;
    std::vector<RqrComparison> Rqr;
    std::vector<PtbComparison> Ptb;
    std::vector<Tg61Comparison> Tg61;
    std::vector<ShapeConstantChange> ShapeConstant;
};

// A calculation state holding the coefficient table read from `tableFile`; throws
// std::runtime_error, with the reader's description, when the file cannot be read.
[[nodiscard]] CalculationState LoadPrototype(const std::filesystem::path& tableFile);

// Every comparison. Throws std::runtime_error when the table cannot be read and
// tablegen::NistFormatError when a NIST file is missing or malformed.
[[nodiscard]] ValidationResults ComputeValidation(const std::filesystem::path& tableFile,
                                                  const std::filesystem::path& nistDir);

// docs/validation.md: the same results give the same bytes.
[[nodiscard]] std::string ValidationDocument(const ValidationResults& results);

// The summary paragraph of the document, as the README quotes it (docs/validation-summary.md).
[[nodiscard]] std::string ValidationSummary(const ValidationResults& results);

} // namespace kermacf::validation
