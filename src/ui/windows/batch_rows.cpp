// SPDX-License-Identifier: MIT
#include "windows/batch_rows.h"

#include <algorithm>

#include <QBrush>
#include <QColor>

#include "csv.h"
#include "setting_columns.h"
#include "text/language.h"
#include "text/quantity_text.h"
#include "text/setting_text.h"

namespace kermacf {
namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int Index(BatchInput input)
{
    return static_cast<int>(input);
}

// The quantity of each input but the label, whose copy's heading is its caption.
constexpr Quantity InputQuantities[] = {
    Quantity::TargetAngle, Quantity::InherentFilter, Quantity::AddedAl,     Quantity::AddedCu,
    Quantity::TubeVoltage, Quantity::Rectification,  Quantity::MeasuredHvl, Quantity::MeasuredHvl2,
};

// The input column of a column the row runner names (in SheetColumn's order, after the label).
int InputColumn(batch::SheetColumn column)
{
    return Index(BatchInput::TargetAngle) + static_cast<int>(column);
}

// The copy's columns: the coefficient file's last, only for a table other than the shipped one.
std::vector<const QuantityRow*> CopyRows(bool foreignTable)
{
    std::vector<const QuantityRow*> rows;
    for (const QuantityRow* row : RowsShownIn(CopyColumn))
        if ((row->Outputs & OnlyWithForeignTable) == 0 || foreignTable)
            rows.push_back(row);
    return rows;
}

// Where the copy holds each input (none for the label).
std::array<std::optional<std::size_t>, BatchInputCount> CopyPlaces()
{
    std::array<std::optional<std::size_t>, BatchInputCount> places{};
    const std::vector<const QuantityRow*> copy = CopyRows(false);
    for (std::size_t k = 0; k < copy.size(); ++k)
        for (int i = 1; i < BatchInputCount; ++i)
            if (copy[k]->Id == InputQuantities[i - 1] && !places[i])
                places[i] = k;
    return places;
}

// The columns that the window and the copy fill themselves, which a pasted copy brings along.
bool IsResultCaption(const QString& caption)
{
    if (BatchCopyHeader(true).contains(caption))
        return true;
    for (int c = BatchInputCount; c < BatchColumnCount(); ++c)
        if (caption == BatchColumnCaption(c, {}))
            return true;
    return false;
}

std::optional<double> Number(const BatchRow& row, BatchInput input)
{
    const batch::DecimalFieldResult read = batch::ReadDecimalField(row.Inputs[Index(input)]);
    return read.Ok ? std::optional<double>(read.Value) : std::nullopt;
}

// The reason of a refused row, as the batch tool's error column words it, on one line.
QString RefusalText(const BatchRow& row)
{
    return FromUtf8(row.Outcome->Error).replace(u'\n', u' ').trimmed();
}

// Words the refusal of a computed row in `language`: from the calculation's limit when the
// calculation refused it, else from its fields read once more (a few short texts parsed, nothing
// computed). An outcome that holds neither (an internal error) keeps its words.
void WordRefusal(batch::RowOutcome& outcome, const BatchInputs& inputs, Language language)
{
    if (outcome.Ok || batch::WordRefusal(outcome, language))
        return;
    batch::RowReadResult read =
        batch::ReadRowSettings({inputs.begin(), inputs.end()}, BatchInputMap(), 0, language);
    if (!read.Ok) {
        outcome.Error = std::move(read.Error);
        outcome.Faults = std::move(read.Faults);
    }
}

bool AtFault(const BatchRow& row, int column)
{
    if (!row.Outcome || row.Outcome->Ok)
        return false;
    return std::any_of(row.Outcome->Faults.begin(), row.Outcome->Faults.end(),
                       [&](const batch::RowFault& fault) {
                           return fault.Column && InputColumn(*fault.Column) == column;
                       });
}

// The numbers of a computed row as the windows' texts read them.
CalculatedValues RowValues(const BatchRow& row)
{
    const batch::RowOutcome& o = *row.Outcome;
    CalculatedValues values;
    values.Parameters = row.Parameters;
    values.HvlMm = o.HvlMm;
    values.EffectiveEnergyKeV = o.EffectiveEnergyKeV;
    values.SpectrumFactors = o.SpectrumFactors;
    values.ReferenceFactors = o.ReferenceFactors;
    values.Descriptors = o.Descriptors;
    if (o.FittedInherentFilterMm)
        values.MeasuredHvlMm = Number(row, BatchInput::MeasuredHvl);
    values.MeasuredHvl2Mm = o.MeasuredHvl2Mm;
    return values;
}

} // namespace

QStringList BatchCopyHeader(bool foreignTable)
{
    QStringList header;
    for (const QuantityRow* row : CopyRows(foreignTable))
        header << Utf8Text(CopyHeading(*row));
    return header;
}

const std::vector<const QuantityRow*>& BatchResultRows()
{
    static const std::vector<const QuantityRow*> rows = [] {
        std::vector<const QuantityRow*> shown;
        for (const QuantityRow* row : CopyRows(false)) {
            const bool input =
                row->Pattern == Display::Setting || row->Pattern == Display::Waveform ||
                row->Id == Quantity::MeasuredHvl || row->Id == Quantity::MeasuredHvl2;
            if (!input && row->Pattern != Display::Program)
                shown.push_back(row);
        }
        return shown;
    }();
    return rows;
}

int BatchColumnCount()
{
    return BatchErrorColumn() + 1;
}

int BatchColumnOf(BatchInput input)
{
    return Index(input);
}

int BatchColumnOf(Quantity result)
{
    const std::vector<const QuantityRow*>& rows = BatchResultRows();
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k]->Id == result)
            return BatchInputCount + static_cast<int>(k);
    return -1;
}

int BatchFittedColumn()
{
    return BatchInputCount + static_cast<int>(BatchResultRows().size());
}

int BatchFitNoteColumn()
{
    return BatchFittedColumn() + 1;
}

int BatchErrorColumn()
{
    return BatchFitNoteColumn() + 1;
}

QString BatchColumnCaption(int column, const QString& labelCaption)
{
    if (column == Index(BatchInput::Label))
        return labelCaption.isEmpty() ? Tr("BatchWindow", "室名") : labelCaption;
    if (column < BatchInputCount)
        return Utf8Text(CopyHeading(RowOf(InputQuantities[column - 1])));
    if (column < BatchFittedColumn())
        return Utf8Text(CopyHeading(*BatchResultRows()[column - BatchInputCount]));
    if (column == BatchFittedColumn()) {
        const QuantityRow& fitted = RowOf(Quantity::FittedInherentFilter);
        return Utf8Text(fitted.Japanese) + QStringLiteral(" (") + Utf8Text(fitted.Unit) + u')';
    }
    if (column == BatchFitNoteColumn())
        return Tr("BatchWindow", "固有フィルタの注記");
    return Tr("BatchWindow", "エラー");
}

const batch::ColumnMap& BatchInputMap()
{
    static const batch::ColumnMap map = [] {
        batch::ColumnMap m;
        for (std::size_t c = 0; c < SettingColumnCount; ++c)
            m.Settings[c] = static_cast<std::size_t>(Index(BatchInput::TargetAngle)) + c;
        m.MeasuredHvl = static_cast<std::size_t>(Index(BatchInput::MeasuredHvl));
        m.MeasuredHvl2 = static_cast<std::size_t>(Index(BatchInput::MeasuredHvl2));
        m.Labels = {static_cast<std::size_t>(Index(BatchInput::Label))};
        m.Width = BatchInputCount;
        return m;
    }();
    return map;
}

PastedRows ReadPastedText(const std::string& text, char separator, Language language)
{
    PastedRows pasted;
    std::vector<std::vector<std::string>> records;
    batch::CsvReader reader(text, separator);
    while (std::optional<batch::CsvRecord> record = reader.Next())
        if (!batch::IsBlankRecord(*record))
            records.push_back(std::move(record->Fields));
    if (reader.Failed()) {
        pasted.Error = Tr("BatchWindow", "%1 行目 %2 文字目を読めません (%3)。")
                           .arg(reader.Error().Line)
                           .arg(reader.Error().Column)
                           .arg(FromUtf8(Say(language, reader.Error().Fault)));
        return pasted;
    }
    if (records.empty()) {
        pasted.Error = Tr("BatchWindow", "貼り付ける行がありません。表計算ソフトで条件の行 "
                                         "(見出しの行があればそれも) を選んでコピーして下さい。");
        return pasted;
    }
    const std::vector<std::string>& first = records.front();
    const batch::HeaderResult header = batch::MapHeader(first, {}, language);
    std::size_t dataStart = 0;
    std::array<std::optional<std::size_t>, BatchInputCount> from{};
    if (header.Ok) {
        dataStart = 1;
        for (std::size_t c = 0; c < SettingColumnCount; ++c)
            from[Index(BatchInput::TargetAngle) + c] = header.Map.Settings[c];
        from[Index(BatchInput::MeasuredHvl)] = header.Map.MeasuredHvl;
        from[Index(BatchInput::MeasuredHvl2)] = header.Map.MeasuredHvl2;
        for (const std::size_t k : header.Map.Labels) {
            const QString caption = FromUtf8(Trimmed(first[k]));
            if (IsResultCaption(caption))
                continue;
            if (!from[Index(BatchInput::Label)] && !caption.isEmpty()) {
                from[Index(BatchInput::Label)] = k;
                pasted.LabelCaption = caption;
            } else {
                pasted.IgnoredColumns
                    << (caption.isEmpty() ? Tr("BatchWindow", "(%1 列目)").arg(k + 1) : caption);
            }
        }
    } else if (batch::ReadDecimalField(first.front()).Ok) {
        // No header: the copy's columns, or the six settings and a measured HVL.
        from = CopyPlaces();
        if (first.size() <= SettingColumnCount + 1) {
            for (std::size_t c = 0; c < SettingColumnCount; ++c)
                from[Index(BatchInput::TargetAngle) + c] = c;
            from[Index(BatchInput::MeasuredHvl)] = SettingColumnCount;
            from[Index(BatchInput::MeasuredHvl2)].reset();
        }
    } else {
        QStringList names;
        for (int c = Index(BatchInput::TargetAngle); c <= Index(BatchInput::Rectification); ++c)
            names << BatchColumnCaption(c, {});
        pasted.Error =
            Tr("BatchWindow", "1 行目は見出しの行として読めず、数値で始まる条件の行でもありません。"
                              "見出しには %1 の列 (任意で %2、室名などのラベルの列) か、一括計算"
                              "ツールの列名 (target_angle_deg など) が要ります。(%3)")
                .arg(names.join(Tr("BatchWindow", "、")),
                     BatchColumnCaption(BatchColumnOf(BatchInput::MeasuredHvl), {}),
                     FromUtf8(header.Error));
        return pasted;
    }
    for (std::size_t r = dataStart; r < records.size(); ++r) {
        BatchInputs inputs;
        for (int c = 0; c < BatchInputCount; ++c)
            if (from[c] && *from[c] < records[r].size())
                inputs[c] = Trimmed(records[r][*from[c]]);
        pasted.Rows.push_back(std::move(inputs));
    }
    if (pasted.Rows.empty())
        pasted.Error = Tr("BatchWindow", "見出しの行だけで、条件の行がありません。");
    return pasted;
}

BatchTable::BatchTable(QObject* parent) : QAbstractTableModel(parent) {}

int BatchTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BatchTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : BatchColumnCount();
}

QString BatchTable::Text(const BatchRow& row, int column) const
{
    if (column < BatchInputCount)
        return FromUtf8(row.Inputs[column]);
    const bool error = column == BatchErrorColumn();
    if (!row.Outcome) {
        if (!error)
            return {};
        return row.Cancelled ? Tr("BatchWindow", "中止しました (セルを編集すると計算します)")
                             : Tr("BatchWindow", "計算中…");
    }
    const batch::RowOutcome& o = *row.Outcome;
    if (!o.Ok)
        return error ? RefusalText(row) : QString();
    if (column == BatchFittedColumn())
        return FromUtf8(o.FittedInherentFilterText);
    if (column == BatchFitNoteColumn()) {
        const std::optional<double> measured = Number(row, BatchInput::MeasuredHvl);
        return o.FittedInherentFilterMm && measured ? FittedFilterNote(row.Parameters, *measured)
                                                    : QString();
    }
    if (error)
        return {};
    const QString text = ValueText(
        *BatchResultRows()[static_cast<std::size_t>(column - BatchInputCount)], RowValues(row));
    return text.isNull() ? QStringLiteral("-") : text;
}

QVariant BatchTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BatchRow& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Text(row, column);
    case Qt::BackgroundRole:
        if (AtFault(row, column))
            return QBrush(QColor(255, 200, 200));
        if (column >= BatchInputCount)
            return QBrush(QColor(240, 240, 240));
        return {};
    case Qt::ForegroundRole:
        if (column == BatchErrorColumn())
            return QBrush(QColor(192, 0, 0));
        return {};
    case Qt::ToolTipRole:
        // The reason, and beneath the Japanese the batch tool's English words, for a message to
        // a colleague.
        if (row.Outcome && !row.Outcome->Ok &&
            (column == BatchErrorColumn() || AtFault(row, column))) {
            QString tip = RefusalText(row);
            if (reasons_ == Language::Japanese) {
                batch::RowOutcome english = *row.Outcome;
                WordRefusal(english, row.Inputs, Language::English);
                if (english.Error != row.Outcome->Error)
                    tip += u'\n' + FromUtf8(english.Error).replace(u'\n', u' ').trimmed();
            }
            return tip;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Words from the left, numbers to the right.
        if (column == Index(BatchInput::Label) || column == Index(BatchInput::Rectification) ||
            column >= BatchFitNoteColumn())
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant BatchTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= BatchColumnCount())
        return {};
    // The unit on a line of its own, so that a column is no wider than its numbers need.
    return BatchColumnCaption(section, labelCaption_)
        .replace(QStringLiteral(" ("), QStringLiteral("\n("));
}

Qt::ItemFlags BatchTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() < BatchInputCount ? shown | Qt::ItemIsEditable : shown;
}

bool BatchTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() >= BatchInputCount ||
        index.row() >= rowCount())
        return false;
    const auto r = static_cast<std::size_t>(index.row());
    BatchRow& row = rows_[r];
    std::string text = value.toString().trimmed().toStdString();
    if (text == row.Inputs[index.column()])
        return false;
    row.Inputs[index.column()] = std::move(text);
    if (index.column() == Index(BatchInput::Label) && !HasLabel() &&
        !row.Inputs[index.column()].empty()) {
        labelCaption_ = BatchColumnCaption(index.column(), {});
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
    ++row.Generation;
    row.Outcome.reset();
    row.Cancelled = false;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), BatchColumnCount() - 1));
    emit RowEdited(r);
    return true;
}

void BatchTable::Clear()
{
    beginResetModel();
    rows_.clear();
    labelCaption_.clear();
    ++epoch_;
    endResetModel();
}

void BatchTable::RemoveRows(std::size_t first, std::size_t count)
{
    if (first >= rows_.size() || count == 0)
        return;
    count = std::min(count, rows_.size() - first);
    beginRemoveRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
    const auto at = rows_.begin() + static_cast<std::ptrdiff_t>(first);
    rows_.erase(at, at + static_cast<std::ptrdiff_t>(count));
    // The rows after them moved: a result on its way names a row by its old place.
    ++epoch_;
    endRemoveRows();
}

std::size_t BatchTable::Append(const PastedRows& pasted)
{
    const std::size_t first = rows_.size();
    if (pasted.Rows.empty())
        return first;
    if (!HasLabel() && !pasted.LabelCaption.isEmpty()) {
        labelCaption_ = pasted.LabelCaption;
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + pasted.Rows.size() - 1));
    for (const BatchInputs& inputs : pasted.Rows) {
        BatchRow row;
        row.Inputs = inputs;
        rows_.push_back(std::move(row));
    }
    endInsertRows();
    return first;
}

void BatchTable::SetOutcome(std::size_t row, unsigned generation, batch::RowOutcome outcome,
                            Language words, const BeamParameters& parameters, bool cancelled)
{
    if (row >= rows_.size() || rows_[row].Generation != generation)
        return;
    BatchRow& target = rows_[row];
    if (words != reasons_)
        WordRefusal(outcome, target.Inputs, reasons_);
    if (cancelled)
        target.Outcome.reset();
    else
        target.Outcome = std::move(outcome);
    target.Parameters = parameters;
    target.Cancelled = cancelled;
    const int r = static_cast<int>(row);
    emit dataChanged(index(r, 0), index(r, BatchColumnCount() - 1));
}

void BatchTable::SetReasons(Language language)
{
    if (language == reasons_)
        return;
    reasons_ = language;
    bool worded = false;
    for (BatchRow& row : rows_) {
        if (row.Outcome && !row.Outcome->Ok) {
            WordRefusal(*row.Outcome, row.Inputs, language);
            worded = true;
        }
    }
    if (worded)
        emit dataChanged(index(0, 0), index(rowCount() - 1, BatchColumnCount() - 1));
}

std::size_t BatchTable::Refused() const
{
    return static_cast<std::size_t>(std::count_if(
        rows_.begin(), rows_.end(), [](const BatchRow& r) { return r.Outcome && !r.Outcome->Ok; }));
}

std::size_t BatchTable::Cancelled() const
{
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const BatchRow& r) { return r.Cancelled; }));
}

std::vector<QStringList> BatchTable::CopyRecords() const
{
    std::vector<QStringList> records;
    records.reserve(rows_.size() + 1);
    const bool foreign = !foreignTableSha256_.empty();
    QStringList header = BatchCopyHeader(foreign);
    header << BatchColumnCaption(BatchErrorColumn(), {});
    if (HasLabel())
        header.prepend(labelCaption_);
    records.push_back(header);
    const std::vector<const QuantityRow*> copy = CopyRows(foreign);
    const auto places = CopyPlaces();
    for (const BatchRow& row : rows_) {
        QStringList values;
        if (row.Outcome && row.Outcome->Ok) {
            // The copy is a sheet's row: in Japanese whatever the windows speak.
            CalculatedValues calculated = RowValues(row);
            calculated.ForeignTableSha256 = foreignTableSha256_;
            for (const QuantityRow* quantity : copy)
                values << ValueText(*quantity, calculated, CaptionLanguage::Japanese);
        } else {
            // The setting as typed, the results empty.
            for (std::size_t k = 0; k < copy.size(); ++k)
                values << QString();
            for (int c = 1; c < BatchInputCount; ++c)
                if (places[c])
                    values[static_cast<qsizetype>(*places[c])] = FromUtf8(row.Inputs[c]);
        }
        values << Text(row, BatchErrorColumn());
        if (HasLabel())
            values.prepend(FromUtf8(row.Inputs[Index(BatchInput::Label)]));
        records.push_back(values);
    }
    return records;
}

QString RecordsTsv(const std::vector<QStringList>& records)
{
    QString text;
    for (const QStringList& record : records) {
        QStringList fields;
        for (const QString& field : record) {
            if (field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r') ||
                field.contains(u'"'))
                fields << u'"' +
                              QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                              u'"';
            else
                fields << field;
        }
        text += fields.join(u'\t') + u'\n';
    }
    return text;
}

QByteArray RecordsExcelCsv(const std::vector<QStringList>& records)
{
    std::string out(batch::ByteOrderMark);
    for (const QStringList& record : records) {
        std::vector<std::string> fields;
        fields.reserve(static_cast<std::size_t>(record.size()));
        for (const QString& field : record)
            fields.push_back(field.toStdString());
        std::string line;
        batch::AppendCsvRecord(line, fields);
        // Japanese Excel expects CR LF between records.
        if (!line.empty() && line.back() == '\n')
            line.insert(line.size() - 1, 1, '\r');
        out += line;
    }
    return QByteArray::fromStdString(out);
}

} // namespace kermacf
