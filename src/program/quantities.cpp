// SPDX-License-Identifier: MIT
#include "quantities.h"

#include <algorithm>

#include "setting_columns.h"

namespace kermacf {
namespace {

using Values = CalculatedValues;

// Shown under the same caption among the conventional data and in the descriptor table.
constexpr std::string_view EffectiveEnergyCaption = "実効エネルギー";
constexpr std::string_view EffectiveEnergyEnglish = "effective energy";
// Shown under the same captions in the report's factors and beside every shown beam.
constexpr std::string_view WaterFactorCaption = "水吸収線量 CF";
constexpr std::string_view WaterFactorEnglish = "water absorbed dose CF";
constexpr std::string_view SoftTissueFactorCaption = "軟部組織吸収線量 CF";
constexpr std::string_view SoftTissueFactorEnglish = "soft tissue absorbed dose CF";
constexpr std::string_view SkinFactorCaption = "皮膚組織吸収線量 CF";
constexpr std::string_view SkinFactorEnglish = "skin absorbed dose CF";

std::optional<double> FirstHvl(const Values& v)
{
    return v.HvlMm;
}

std::optional<double> EffectiveEnergy(const Values& v)
{
    return v.EffectiveEnergyKeV;
}

template <double MaterialFactors::*Material> std::optional<double> SpectrumFactor(const Values& v)
{
    return v.SpectrumFactors.*Material;
}

template <double MaterialFactors::*Material> std::optional<double> ReferenceFactor(const Values& v)
{
    if (!v.ReferenceFactors)
        return std::nullopt;
    return (*v.ReferenceFactors).*Material;
}

constexpr std::string_view Name(SettingColumn column)
{
    return SettingColumnNames[static_cast<int>(column)];
}

constexpr int Index(SettingColumn column)
{
    return static_cast<int>(column);
}

constexpr unsigned Setting = CopyColumn | Conditions;

// An empty Heading in a copied row is the Japanese caption itself.
constexpr QuantityRow Rows[] =
    {
        {Quantity::TargetAngle, Name(SettingColumn::TargetAngle), 0, "ターゲット角度 (度)",
         "Ｘ線管ターゲット角度", "target angle", "度", Display::Setting, Setting, nullptr,
         Index(SettingColumn::TargetAngle)},
        {Quantity::InherentFilter, Name(SettingColumn::InherentFilter), 0, "固有フィルタ (mm Al)",
         "固有フィルタ (Al当量)", "inherent filtration (Al equivalent)", "mm", Display::Setting,
         Setting, nullptr, Index(SettingColumn::InherentFilter)},
        {Quantity::AddedAl, Name(SettingColumn::AddedAl), 0, "付加フィルタ Al (mm)",
         "付加フィルタ (アルミ)", "added filter (aluminium)", "mm", Display::Setting, Setting,
         nullptr, Index(SettingColumn::AddedAl)},
        {Quantity::AddedCu, Name(SettingColumn::AddedCu), 0, "付加フィルタ Cu (mm)",
         "付加フィルタ (銅)", "added filter (copper)", "mm", Display::Setting, Setting, nullptr,
         Index(SettingColumn::AddedCu)},
        {Quantity::TubeVoltage, Name(SettingColumn::TubeVoltage), 0, "管電圧 (kV)", "Ｘ線管電圧",
         "tube voltage", "kV", Display::Setting, Setting, nullptr,
         Index(SettingColumn::TubeVoltage)},
        {Quantity::Rectification, Name(SettingColumn::Rectification), 0, "", "高電圧整流方式",
         "high-voltage rectification", "", Display::Waveform, Setting, nullptr},
        {Quantity::FittedInherentFilter, "fitted_inherent_filter_mm_al", 1, "",
         "固有フィルタ (実測HVLに合わせた値)", "fitted inherent filtration", "mm Al",
         Display::ComputedSetting, CsvColumn | OnlyWithMeasuredHvl, nullptr},
        {Quantity::WaterFactor, "cf_water", 4, "", WaterFactorCaption, WaterFactorEnglish, "",
         Display::Factor, CsvColumn | CopyColumn | Factors,
         SpectrumFactor<&MaterialFactors::Water>},
        {Quantity::SoftTissueFactor, "cf_soft_tissue", 5, "", SoftTissueFactorCaption,
         SoftTissueFactorEnglish, "", Display::Factor, CsvColumn | CopyColumn | Factors,
         SpectrumFactor<&MaterialFactors::SoftTissue>},
        {Quantity::SkinFactor, "cf_skin", 6, "", SkinFactorCaption, SkinFactorEnglish, "",
         Display::Factor, CsvColumn | CopyColumn | Factors, SpectrumFactor<&MaterialFactors::Skin>},
        // The half-value layer is held in cm and shown in mm, the product formed before rounding.
        {Quantity::Hvl, "hvl_mm_al", 2, "半価層 (mm Al)", "半価層 (アルミニウム)",
         "half-value layer (aluminium)", "mm", Display::Factor,
         CsvColumn | CopyColumn | Conventional, FirstHvl},
        {Quantity::EffectiveEnergy, "effective_energy_kev", 3, "実効エネルギー (keV)",
         EffectiveEnergyCaption, EffectiveEnergyEnglish, "keV", Display::Energy,
         CsvColumn | CopyColumn | Conventional, EffectiveEnergy},
        {Quantity::ReferenceWaterFactor, "ref_cf_water", 7, "", "水吸収線量 CF (従来法)",
         "water absorbed dose CF (conventional method)", "", Display::Factor,
         CsvColumn | CopyColumn | Conventional, ReferenceFactor<&MaterialFactors::Water>},
        {Quantity::ReferenceSoftTissueFactor, "ref_cf_soft_tissue", 8, "",
         "軟部組織吸収線量 CF (従来法)", "soft tissue absorbed dose CF (conventional method)", "",
         Display::Factor, CsvColumn | CopyColumn | Conventional,
         ReferenceFactor<&MaterialFactors::SoftTissue>},
        {Quantity::ReferenceSkinFactor, "ref_cf_skin", 9, "", "皮膚組織吸収線量 CF (従来法)",
         "skin absorbed dose CF (conventional method)", "", Display::Factor,
         CsvColumn | CopyColumn | Conventional, ReferenceFactor<&MaterialFactors::Skin>},
        {Quantity::Program, "", 0, "", "プログラム", "program", "", Display::Program, CopyColumn,
         nullptr},
        // The descriptor table, and the copy's columns added after those that sheets were built on.
        {Quantity::Hvl, "", 0, "", "第1半価層 (HVL1)", "first half-value layer (HVL1)", "mm Al",
         Display::Factor, Descriptors | Comparison, FirstHvl},
        {Quantity::Hvl2, "hvl2_mm_al", 10, "第2半価層 (mm Al)", "第2半価層 (HVL2)",
         "second half-value layer (HVL2)", "mm Al", Display::Factor,
         CsvColumn | CopyColumn | Descriptors | Comparison,
         [](const Values& v) { return v.Descriptors.Hvl2Mm; }},
        {Quantity::Homogeneity, "homogeneity_coefficient", 11, "均等度", "均等度 (HVL1/HVL2)",
         "homogeneity coefficient (HVL1/HVL2)", "", Display::Factor,
         CsvColumn | CopyColumn | Descriptors | Comparison,
         [](const Values& v) { return v.Descriptors.HomogeneityCoefficient; }},
        {Quantity::EffectiveEnergy, "", 0, "", EffectiveEnergyCaption, EffectiveEnergyEnglish,
         "keV", Display::Energy, Descriptors | Comparison, EffectiveEnergy},
        {Quantity::MeanEnergy, "mean_energy_kev", 12, "平均エネルギー (keV)", "平均エネルギー",
         "mean energy", "keV", Display::Energy, CsvColumn | CopyColumn | Descriptors | Comparison,
         [](const Values& v) { return v.Descriptors.MeanEnergyKeV; }},
        // The inherent filtration of the copy is then the one fitted to this HVL.
        {Quantity::MeasuredHvl, "", 0, "実測HVL (mm Al)", "実測HVL", "measured HVL", "mm Al",
         Display::Shortest, CopyColumn, [](const Values& v) { return v.MeasuredHvlMm; }},
        // The quantities of a QA record, after every column that sheets and copies were built on.
        {Quantity::HvlCu, "hvl_mm_cu", 13, "第1半価層 (mm Cu)", "第1半価層 (銅)",
         "first half-value layer in copper", "mm Cu", Display::Factor,
         CsvColumn | CopyColumn | Descriptors | Comparison,
         [](const Values& v) { return v.Descriptors.HvlCuMm; }},
        {Quantity::TotalFiltration, "total_filtration_mm_al", 14, "総ろ過 (mm Al)", "総ろ過",
         "total filtration", "mm Al", Display::Factor,
         CsvColumn | CopyColumn | Descriptors | Comparison,
         [](const Values& v) { return v.Descriptors.Filtration.TotalMm(); }},
        {Quantity::CopperEquivalent, "cu_al_equivalent_mm_al", 15,
         "付加フィルタ (銅) のAl当量 (mm Al)", "付加フィルタ (銅) のAl当量",
         "aluminium equivalent of the added copper", "mm Al", Display::Factor,
         CsvColumn | CopyColumn | Descriptors | Comparison,
         [](const Values& v) { return v.Descriptors.Filtration.CopperEquivalentMm; }},
        {Quantity::MeasuredHvl2, "", 0, "実測HVL2 (mm Al)", "実測HVL2", "measured HVL2", "mm Al",
         Display::Shortest, CopyColumn | Descriptors | Comparison | OnlyWithMeasuredHvl2,
         [](const Values& v) { return v.MeasuredHvl2Mm; }},
        {Quantity::Hvl2Difference, "hvl2_difference_percent", 16, "HVL2 の差 (%)",
         "HVL2 の差 (実測 − 計算)", "difference of the measured HVL2 from the model's", "%",
         Display::Percent, CsvColumn | CopyColumn | Descriptors | Comparison | OnlyWithMeasuredHvl2,
         [](const Values& v) -> std::optional<double> {
             const std::optional<Hvl2Comparison> c = Hvl2ComparisonOf(v);
             if (!c)
                 return std::nullopt;
             return c->DifferencePercent;
         }},
        {Quantity::Hvl2Note, "hvl2_note", 17, "HVL2 の注", "注", "note", "", Display::Hvl2Note,
         CsvColumn | Descriptors | OnlyWithMeasuredHvl2,
         [](const Values& v) -> std::optional<double> {
             const std::optional<Hvl2Comparison> c = Hvl2ComparisonOf(v);
             if (!c || !c->Differs())
                 return std::nullopt;
             return c->DifferencePercent;
         }},
        // The spectrum-weighted factors once more, beside the descriptors of every shown beam.
        {Quantity::WaterFactor, "", 0, "", WaterFactorCaption, WaterFactorEnglish, "",
         Display::Factor, Comparison, SpectrumFactor<&MaterialFactors::Water>},
        {Quantity::SoftTissueFactor, "", 0, "", SoftTissueFactorCaption, SoftTissueFactorEnglish,
         "", Display::Factor, Comparison, SpectrumFactor<&MaterialFactors::SoftTissue>},
        {Quantity::SkinFactor, "", 0, "", SkinFactorCaption, SkinFactorEnglish, "", Display::Factor,
         Comparison, SpectrumFactor<&MaterialFactors::Skin>},
        // Last of the copy, and after the batch tool's error column: only for a table other than
        // the shipped one.
        {Quantity::CoefficientTable, "coefficient_table", 0, "係数ファイル", "係数ファイル",
         "coefficient file", "", Display::TableNote, CopyColumn | OnlyWithForeignTable, nullptr},
};

} // namespace

std::optional<Hvl2Comparison> Hvl2ComparisonOf(const CalculatedValues& values)
{
    if (!values.MeasuredHvl2Mm)
        return std::nullopt;
    return CompareHvl2(values.Descriptors, *values.MeasuredHvl2Mm);
}

std::string ForeignTableText(std::string_view sha256, bool japanese)
{
    if (sha256.empty())
        return {};
    return std::string(japanese ? ForeignTableJapanese : ForeignTableEnglish) + " (SHA-256 " +
           std::string(sha256) + ")";
}

std::span<const QuantityRow> QuantityRows()
{
    return Rows;
}

std::vector<const QuantityRow*> RowsShownIn(Output output)
{
    std::vector<const QuantityRow*> rows;
    for (const QuantityRow& row : Rows)
        if ((row.Outputs & output) != 0)
            rows.push_back(&row);
    if (output == CsvColumn)
        std::stable_sort(rows.begin(), rows.end(), [](const QuantityRow* a, const QuantityRow* b) {
            return a->CsvOrder < b->CsvOrder;
        });
    return rows;
}

const QuantityRow& RowOf(Quantity quantity)
{
    return *std::find_if(std::begin(Rows), std::end(Rows),
                         [quantity](const QuantityRow& row) { return row.Id == quantity; });
}

std::string_view CopyHeading(const QuantityRow& row)
{
    return row.Heading.empty() ? row.Japanese : row.Heading;
}

} // namespace kermacf
