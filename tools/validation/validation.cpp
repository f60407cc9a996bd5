// SPDX-License-Identifier: MIT
#include "validation.h"

#include <stdexcept>

#include "data/table_reader.h"
#include "document_template.h"
#include "sections.h"
#include "templates.h"

namespace kermacf::validation {
namespace {

// Every value the two templates name.
TemplateValues DocumentValues(const ValidationResults& results)
{
    TemplateValues v;
    section::Settings(v);
    section::NistPoints(v, results.AtNistEnergies);
    section::LeaveOneOut(v, results.LeaveOneOut);
    section::MixtureRule(v, results.MixtureRule);
    section::RqrFits(v, results.Rqr);
    section::RqrFactors(v, results.Rqr);
    section::Enea(v, results.Rqr);
    section::RqrHomogeneity(v, results.Rqr);
    section::ShapeConstant(v, results.ShapeConstant);
    section::Ptb(v, results.Ptb);
    section::Tg61(v, results.Tg61);
    section::Conventional(v, results.Rqr);
    section::Softness(v, results.Ptb);
    section::Uncertainty(v, results);
    return v;
}

} // namespace

CalculationState LoadPrototype(const std::filesystem::path& tableFile)
{
    CalculationState state;
    const TableLoadResult loaded = LoadCoefficientTable(state.Table, tableFile);
    if (!loaded.Ok)
        throw std::runtime_error(Describe(loaded.Error, tableFile));
    return state;
}

ValidationResults ComputeValidation(const std::filesystem::path& tableFile,
                                    const std::filesystem::path& nistDir)
{
    const CalculationState prototype = LoadPrototype(tableFile);
    ValidationResults results;
    results.AtNistEnergies = CompareAtNistEnergies(prototype.Table, nistDir);
    results.LeaveOneOut = tablegen::LeaveOneOutErrors(nistDir, section::LowKeV, section::HighKeV);
    results.MixtureRule = tablegen::CheckMixtureRule(nistDir, section::LowKeV, section::HighKeV);
    results.Rqr = CompareRqrQualities(prototype);
    results.Ptb = ComparePtbHvls(prototype, BerylliumAirTransmission(nistDir));
    results.Tg61 = CompareTg61Ratios(prototype);
    results.ShapeConstant = CompareShapeConstants(prototype);
    return results;
}

std::string ValidationSummary(const ValidationResults& results)
{
    return FillOneLine(ValidationSummaryTemplate, DocumentValues(results));
}

std::string ValidationDocument(const ValidationResults& results)
{
    TemplateValues values = DocumentValues(results);
    values.Set("summary", FillOneLine(ValidationSummaryTemplate, values));
    return LayOutDocument(ValidationDocumentTemplate, values);
}

} // namespace kermacf::validation
