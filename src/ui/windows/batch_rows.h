// SPDX-License-Identifier: MIT
// The rows of the batch window: each a tube setting as typed (an optional label, the six setting
// columns of the copy and the measured HVLs) and, once computed by the settings sheet's row
// runner, its results in the copy's columns. The table's text for the clipboard and for a file
// Japanese Excel opens, and the reading of rows pasted from a spreadsheet.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include "columns.h"
#include "quantities.h"
#include "row_runner.h"

namespace kermacf {

// The input columns, first in the window and editable, in the order the row runner reads them.
enum class BatchInput
{
    Label,
    TargetAngle,
    InherentFilter,
    AddedAl,
    AddedCu,
    TubeVoltage,
    Rectification,
    MeasuredHvl,
    MeasuredHvl2,
};
inline constexpr int BatchInputCount = static_cast<int>(BatchInput::MeasuredHvl2) + 1;

// The window's columns: the inputs, the copy's results (its columns but the setting, the program
// and the measured HVLs), then the fitted filtration, its note and the reason of a refused row.
[[nodiscard]] const std::vector<const QuantityRow*>& BatchResultRows();
[[nodiscard]] int BatchColumnCount();
[[nodiscard]] int BatchColumnOf(BatchInput input);
[[nodiscard]] int BatchColumnOf(Quantity result); // the first column of that quantity, or -1
[[nodiscard]] int BatchFittedColumn();
[[nodiscard]] int BatchFitNoteColumn();
[[nodiscard]] int BatchErrorColumn();

// The copy's column headings (the coefficient file's last, with `foreignTable` only).
[[nodiscard]] QStringList BatchCopyHeader(bool foreignTable);

// The caption of a column in the window's header (`labelCaption` for the label column).
[[nodiscard]] QString BatchColumnCaption(int column, const QString& labelCaption);

// How the row runner finds the inputs in a row's fields (BatchInput's order).
[[nodiscard]] const batch::ColumnMap& BatchInputMap();

using BatchInputs = std::array<std::string, BatchInputCount>; // UTF-8, as typed or pasted

struct BatchRow
{
    BatchInputs Inputs;
    std::optional<batch::RowOutcome> Outcome; // none while the row is computed, or cancelled
    BeamParameters Parameters; // as computed, the fitted filtration when fitted (with Outcome)
    bool Cancelled = false;    // its computation was stopped
    unsigned Generation = 0;   // counts the edits, so that a late result is dropped
};

// Rows read from a spreadsheet's text: the inputs, the caption of the label column (empty when
// there is none) and what could not be read, in Japanese (empty when all could).
struct PastedRows
{
    std::vector<BatchInputs> Rows;
    QString LabelCaption;
    QString Error;
    QStringList IgnoredColumns; // header columns that are neither an input nor one of the copy's
};

// Reads a text (tab-separated as Excel copies it, or a settings file's CSV or tab-separated text)
// as a header and data rows, or as data rows alone in the copy's column order (or six settings
// and a measured HVL). A header is recognised by the batch tool's column names, the copy's
// captions among them; a first row that is no header and holds no number where the target angle
// stands is refused.
// `language` words the refusals.
[[nodiscard]] PastedRows ReadPastedText(const std::string& text, char separator, Language language);

class BatchTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit BatchTable(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    [[nodiscard]] const std::vector<BatchRow>& Rows() const { return rows_; }
    [[nodiscard]] const QString& LabelCaption() const { return labelCaption_; }
    [[nodiscard]] bool HasLabel() const { return !labelCaption_.isEmpty(); }
    // Counts the times the table was emptied, so that results of rows gone are dropped.
    [[nodiscard]] unsigned Epoch() const { return epoch_; }

    // The SHA-256 of the coefficient file when it is not the shipped table (the copy then says
    // so in a column of its own), else empty.
    void SetForeignTable(std::string sha256) { foreignTableSha256_ = std::move(sha256); }

    void Clear();
    // Removes `count` rows from `first` on; the results still to come for any row are dropped
    // (the rows left waiting are to be sent again).
    void RemoveRows(std::size_t first, std::size_t count);
    // Appends rows, each waiting for its results; returns the index of the first.
    std::size_t Append(const PastedRows& pasted);
    // The results of a row, unless it was edited (or the table emptied) since it was sent; a
    // refusal worded in `words` is worded again when the table's reasons are in another language.
    void SetOutcome(std::size_t row, unsigned generation, batch::RowOutcome outcome, Language words,
                    const BeamParameters& parameters, bool cancelled);

    // The language of the refused rows' reasons. Changing it words the reasons shown anew from
    // what refused each row (the calculation's limit as kept, or the row's fields read again):
    // no row is computed again.
    [[nodiscard]] Language Reasons() const { return reasons_; }
    void SetReasons(Language language);

    [[nodiscard]] std::size_t Refused() const;
    [[nodiscard]] std::size_t Cancelled() const;

    // The whole table, header and rows, in the calculator copy's columns (the label first when
    // there is one, the reason of a refused row last).
    [[nodiscard]] std::vector<QStringList> CopyRecords() const;

signals:
    // An input cell was edited: the row is to be computed again.
    void RowEdited(std::size_t row);

private:
    [[nodiscard]] QString Text(const BatchRow& row, int column) const;

    std::vector<BatchRow> rows_;
    Language reasons_ = Language::Japanese;
    QString labelCaption_;
    unsigned epoch_ = 0;
    std::string foreignTableSha256_;
};

// The records as tab-separated text, each ended by a line feed; a field with a tab, a line end or
// a quote is quoted as Excel quotes it.
[[nodiscard]] QString RecordsTsv(const std::vector<QStringList>& records);
// The same as CSV for Japanese Excel: UTF-8 with a byte order mark and CR LF line ends.
[[nodiscard]] QByteArray RecordsExcelCsv(const std::vector<QStringList>& records);

} // namespace kermacf
