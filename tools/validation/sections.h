// SPDX-License-Identifier: MIT
// The sections of the validation document, one file each: every one sets the values its part of
// the templates names, from the comparisons computed for it.
#pragma once

#include <string_view>
#include <vector>

#include "beam_checks.h"
#include "coefficient_check.h"
#include "data/calculation_state.h"
#include "document_template.h"
#include "leave_one_out.h"
#include "mixture_rule_check.h"
#include "section_numbers.h"
#include "shape_constant.h"

namespace kermacf::validation {
struct ValidationResults;
} // namespace kermacf::validation

namespace kermacf::validation::section {

// The range of the comparisons of section 1, as the table generator reports its accuracy.
inline constexpr double LowKeV = 1.0;
inline constexpr double HighKeV = 150.0;
// The energy at which section 1.1 shows one comparison in full.
inline constexpr double ExampleKeV = 30.0;
// Published spectrum models agree with measured HVLs within about this much (per cent).
inline constexpr double ModelAgreementPercent = 5.0;

// The settings the text names (section_settings.cpp).
void Settings(TemplateValues& v);

// 1. The coefficient table against NIST (section_coefficients.cpp).
void NistPoints(TemplateValues& v, const std::vector<ColumnAtNistEnergies>& columns);
void LeaveOneOut(TemplateValues& v, const std::vector<tablegen::ColumnLeaveOneOut>& columns);
void MixtureRule(TemplateValues& v, const tablegen::MixtureRuleCheck& check);

// 2. The RQR qualities (section_rqr.cpp).
void RqrFits(TemplateValues& v, const std::vector<RqrComparison>& rows);
void RqrFactors(TemplateValues& v, const std::vector<RqrComparison>& rows);
void Enea(TemplateValues& v, const std::vector<RqrComparison>& rows);
void RqrHomogeneity(TemplateValues& v, const std::vector<RqrComparison>& rows);
void ShapeConstant(TemplateValues& v, const std::vector<ShapeConstantChange>& changes);

// 3. PTB's measured HVLs (section_ptb.cpp).
void Ptb(TemplateValues& v, const std::vector<PtbComparison>& rows);

// 4. TG-61's ratios (section_tg61.cpp).
void Tg61(TemplateValues& v, const std::vector<Tg61Comparison>& rows);
// The program's water factor against TG-61's ratio, per cent, over every kept beam.
[[nodiscard]] Extremes<double> Tg61Differences(const std::vector<Tg61Comparison>& rows);

// One factor's differences between two ways of computing it, by beam.
struct MaterialDifference
{
    std::string_view Name;
    double MaterialFactors::*Member;
    Extremes<std::string> Percent; // the differences, per cent, each with its beam
};

// 5. The conventional factors (section_conventional.cpp).
void Conventional(TemplateValues& v, const std::vector<RqrComparison>& rows);

// 6. The softness of the model's beams and the factors (section_softness.cpp).
void Softness(TemplateValues& v, const std::vector<PtbComparison>& rows);
// The change of each factor, per cent, when the inherent filtration is fitted to PTB's measured
// HVL instead of PTB's 2.5 mm Al, by voltage.
[[nodiscard]] std::vector<MaterialDifference>
SoftnessShifts(const std::vector<PtbComparison>& rows);

// 7. The uncertainty budget (section_uncertainty.cpp).
void Uncertainty(TemplateValues& v, const ValidationResults& results);

} // namespace kermacf::validation::section
