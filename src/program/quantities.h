// SPDX-License-Identifier: MIT
// The quantities the programs write, each written once: its column in the batch tool's table,
// its captions in Japanese and English, its unit, the pattern the windows show it in and where
// its value is read. The batch tool's result columns, the copy, the report and the table of the
// beam's descriptors (in the spectrum window and the report) all read this one table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/beam_parameters.h"
#include "data/calculation_state.h"
#include "model/beam_descriptors.h"

namespace kermacf {

// The numbers of one completed calculation, as the windows keep it and as the batch tool
// computes a row.
struct CalculatedValues
{
    BeamParameters Parameters;                       // as calculated, the filters in cm
    double HvlMm = 0.0;                              // first half-value layer, mm Al
    double EffectiveEnergyKeV = 0.0;                 // keV
    MaterialFactors SpectrumFactors;                 // spectrum-weighted
    std::optional<MaterialFactors> ReferenceFactors; // at the effective energy; none when refused
    BeamDescriptors Descriptors;
    std::optional<double> MeasuredHvlMm;  // the HVL the inherent filtration was fitted to
    std::optional<double> MeasuredHvl2Mm; // a measured second HVL, set beside the model's
    // The SHA-256 of the coefficient table the values were computed with when it is not the
    // shipped one; empty for the shipped table.
    std::string ForeignTableSha256;
};

// What an output says of a table other than the shipped one, before its SHA-256. The column
// stands last, and only then, so that a sheet built on the columns of the shipped table's
// outputs keeps working.
inline constexpr std::string_view ForeignTableJapanese = "同梱の係数ファイルと異なります";
inline constexpr std::string_view ForeignTableEnglish = "not the shipped coefficient table";

// "<note> (SHA-256 <digest>)", in Japanese or English; empty for an empty digest.
[[nodiscard]] std::string ForeignTableText(std::string_view sha256, bool japanese);

// The measured second HVL beside the model's, when one was given and the model has one.
[[nodiscard]] std::optional<Hvl2Comparison> Hvl2ComparisonOf(const CalculatedValues& values);

// The note of a measured second HVL more than 5 % from the model's.
inline constexpr std::string_view Hvl2NoteJapanese =
    "実測HVL2 が計算値と 5 % を超えて異なります: 実際のビームはこの条件のモデルのビームと異なり"
    "ます (管電圧、ろ過または整流方式を確認してください)";
inline constexpr std::string_view Hvl2NoteEnglish =
    "the measured HVL2 differs from the model's by more than 5 %: the beam differs from the "
    "model's beam for this setting (check the voltage, the filtration and the waveform)";

enum class Quantity
{
    TargetAngle,
    InherentFilter,
    AddedAl,
    AddedCu,
    TubeVoltage,
    Rectification,
    FittedInherentFilter,
    WaterFactor,
    SoftTissueFactor,
    SkinFactor,
    Hvl,
    EffectiveEnergy,
    ReferenceWaterFactor,
    ReferenceSoftTissueFactor,
    ReferenceSkinFactor,
    Program,
    Hvl2,
    Homogeneity,
    MeanEnergy,
    MeasuredHvl,
    HvlCu,
    TotalFiltration,
    CopperEquivalent,
    MeasuredHvl2,
    Hvl2Difference,
    Hvl2Note,
    CoefficientTable,
};

// How the windows' outputs write a value. The batch tool writes every number alike, in the
// shortest form or to --digits decimals.
enum class Display
{
    Factor,   // "#0.000"
    Energy,   // "#00.00"
    Shortest, // the shortest text that reads back as the same double
    Setting,  // the setting's own text (SettingTexts), the filters back in mm
    Waveform, // the rectification by its caption
    Program,  // the program's name and version
    // A setting found by a search (the fitted inherent filtration): the text the row was
    // computed with, whatever the number of decimals of the results.
    ComputedSetting,
    Percent, // one decimal, with its sign: "+7.3"
    // A note that stands only when its value says so: the measured second HVL's, when it
    // differs from the model's by more than 5 %.
    Hvl2Note,
    // The note of a coefficient table other than the shipped one, with its SHA-256
    // (ForeignTableText).
    TableNote,
};

// Where a row is shown: bits of QuantityRow::Outputs.
enum Output : unsigned
{
    CsvColumn = 1U << 0U,    // a result column of the batch tool's factor table
    CopyColumn = 1U << 1U,   // a column of the copied results
    Conditions = 1U << 2U,   // the report's setting (条件)
    Factors = 1U << 3U,      // the report's spectrum-weighted factors
    Conventional = 1U << 4U, // the report's reference (conventional) data
    Descriptors = 1U << 5U,  // the descriptor table: the spectrum window's and the report's
    // The batch tool writes the column only when its input has a measured HVL.
    OnlyWithMeasuredHvl = 1U << 6U,
    // The table of every shown beam, side by side: the spectrum window's and the report's.
    Comparison = 1U << 7U,
    // Shown only where a measured second HVL is given: the batch tool's input has the column,
    // a window's calculation has the value.
    OnlyWithMeasuredHvl2 = 1U << 8U,
    // Shown only when the coefficient table is not the shipped one, as the last column; the
    // batch tool writes it after its error column.
    OnlyWithForeignTable = 1U << 9U,
};

// One quantity as one output (or several alike) shows it. A quantity shown with another caption
// or in another place in some output has a row for each (the first HVL: 半価層 (アルミニウム)
// among the conventional data, 第1半価層 (HVL1) in the descriptor table). Each output takes its
// rows in the table's order, except the batch tool, which keeps the order of CsvOrder.
struct QuantityRow
{
    Quantity Id;
    std::string_view Csv;      // the batch tool's column name; empty when it has none
    int CsvOrder;              // the place among the batch tool's result columns, from 1
    std::string_view Heading;  // the copy's column heading, the unit in brackets; empty: Japanese
    std::string_view Japanese; // the caption beside the value in the report and the table
    std::string_view English;
    std::string_view Unit; // written after the value in the report and the table; may be empty
    Display Pattern;
    unsigned Outputs;
    // The value, none when it cannot be formed; null for a row shown as a text.
    std::optional<double> (*Value)(const CalculatedValues& values);
    int Setting = -1; // the setting column (SettingColumn) a Display::Setting row shows
};

// The rows, in the order of the copy, the report and the descriptor table.
[[nodiscard]] std::span<const QuantityRow> QuantityRows();

// The rows a bit of Output selects, in the table's order (CsvColumn: in CsvOrder).
[[nodiscard]] std::vector<const QuantityRow*> RowsShownIn(Output output);

// The first row of a quantity.
[[nodiscard]] const QuantityRow& RowOf(Quantity quantity);

// The copy's column heading of a row: its Heading, or its Japanese caption when that is the
// heading too.
[[nodiscard]] std::string_view CopyHeading(const QuantityRow& row);

} // namespace kermacf
