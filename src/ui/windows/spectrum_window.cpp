// SPDX-License-Identifier: MIT
#include "windows/spectrum_window.h"

#include <algorithm>
#include <string>

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "look/fonts.h"
#include "model/spectrum_table.h"
#include "plot/plot.h"
#include "plot/plot_output.h"
#include "plot/spectrum_plot.h"
#include "report/file_write.h"
#include "spectrum_csv.h"
#include "text/beam_descriptor_text.h"
#include "text/language.h"
#include "text/program_identity.h"
#include "text/quantity_text.h"
#include "text/setting_text.h"

namespace kermacf {
namespace {

const QString CsvFilter = QStringLiteral("CSV (*.csv)");
const QString PngFilter = QStringLiteral("PNG (*.png)");
const QString PdfFilter = QStringLiteral("PDF (*.pdf)");

QString WriteFailed(const QString& path, const QString& reason)
{
    // Qt's paths have forward slashes; the message shows the system's separator.
    return Tr("SpectrumWindow", "ファイルに書き込めません: %1\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// A command's shortcut, and its tooltip with the keys at the end.
void GiveShortcut(QAbstractButton& button, const QKeySequence& keys, const QString& tip)
{
    button.setShortcut(keys);
    const QString shown = keys.toString(QKeySequence::NativeText);
    button.setToolTip(tip.isEmpty() ? shown : tip + QStringLiteral(" (") + shown + u')');
}

} // namespace

QByteArray SpreadsheetCsvBytes(const std::string& text)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes.reserve(static_cast<qsizetype>(text.size()) + static_cast<qsizetype>(text.size() / 16) +
                  3);
    for (const char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

QString SpectrumWindowTitle(const CalculationRecord* record)
{
    QString words = Tr("SpectrumWindow", "Ｘ線スペクトル");
    if (record == nullptr)
        return words;
    words +=
        QStringLiteral(" - ") + SettingSummary(record->State.Parameters, record->MeasuredHvlMm);
    // Every number of the window comes from that table: the title says so, and the exported
    // pictures, which carry the title, with it.
    if (!record->ForeignTableSha256.empty()) {
        TableSource foreign;
        foreign.DiffersFromShipped = true;
        words += QStringLiteral(" - ") + ForeignTableNote(foreign);
    }
    return words;
}

SpectrumWindow::SpectrumWindow(MessagePresenter presenter, SavePathChooser chooser)
    : QWidget(nullptr, Qt::Window), presenter_(std::move(presenter)), chooser_(std::move(chooser))
{
    setObjectName(QStringLiteral("SpectrumWindow"));
    setFont(MakeFont(GothicFace, 9.75));
    setWindowIcon(QIcon(QStringLiteral(":/kermacf/icons/form1.png")));
    plot_ = new PlotWidget(this);
    plot_->setObjectName(QStringLiteral("SpectrumPlot"));
    QPushButton* close = MakeControls();
    MakeDescriptorTable();
    MakePinBar();
    LayOut(close);

    connect(fluence_, &QCheckBox::toggled, this, &SpectrumWindow::Replot);
    connect(kerma_, &QCheckBox::toggled, this, &SpectrumWindow::Replot);
    connect(pin_, &QPushButton::clicked, this, &SpectrumWindow::PinCurrent);
    connect(png_, &QPushButton::clicked, this, &SpectrumWindow::SavePngAs);
    connect(pdf_, &QPushButton::clicked, this, &SpectrumWindow::SavePdfAs);
    connect(csv_, &QPushButton::clicked, this, &SpectrumWindow::SaveCsvAs);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    resize(960, 640);
    ShowRecord(nullptr);
}

QPushButton* SpectrumWindow::MakeControls()
{
    fluence_ = new QCheckBox(this);
    fluence_->setObjectName(QStringLiteral("ShowPhotonFluence"));
    fluence_->setChecked(true);
    kerma_ = new QCheckBox(this);
    kerma_->setObjectName(QStringLiteral("ShowKermaWeights"));
    png_ = new QPushButton(this);
    pdf_ = new QPushButton(this);
    csv_ = new QPushButton(this);
    close_ = new QPushButton(this);
    png_->setObjectName(QStringLiteral("SavePng"));
    pdf_->setObjectName(QStringLiteral("SavePdf"));
    csv_->setObjectName(QStringLiteral("SaveCsv"));
    close_->setObjectName(QStringLiteral("Close"));
    pin_ = new QPushButton(this);
    pin_->setObjectName(QStringLiteral("PinCurve"));
    TranslateControls();
    return close_;
}

void SpectrumWindow::TranslateControls()
{
    fluence_->setText(PhotonFluenceName());
    kerma_->setText(KermaWeightName());
    png_->setText(Tr("SpectrumWindow", "画像を保存 (PNG)..."));
    pdf_->setText(Tr("SpectrumWindow", "図を保存 (PDF)..."));
    csv_->setText(Tr("SpectrumWindow", "データを保存 (CSV)..."));
    close_->setText(Tr("SpectrumWindow", "閉じる"));
    pin_->setText(Tr("SpectrumWindow", "比較用に固定"));
    // The shortcuts after the texts, which set a button's shortcut to its mnemonic (none).
    GiveShortcut(*pin_, QKeySequence(Qt::CTRL | Qt::Key_K),
                 Tr("SpectrumWindow", "今の光子フルエンスを比較用の曲線として残します (4 本まで)"));
    GiveShortcut(*fluence_, QKeySequence(Qt::CTRL | Qt::Key_1),
                 Tr("SpectrumWindow", "相対光子フルエンスの曲線を表示します"));
    GiveShortcut(*kerma_, QKeySequence(Qt::CTRL | Qt::Key_2),
                 Tr("SpectrumWindow", "空気カーマ重みの曲線を表示します"));
    GiveShortcut(*png_, QKeySequence(Qt::CTRL | Qt::Key_I),
                 Tr("SpectrumWindow", "図を PNG 画像で保存"));
    GiveShortcut(*pdf_, QKeySequence(Qt::CTRL | Qt::Key_D),
                 Tr("SpectrumWindow", "図を PDF で保存"));
    GiveShortcut(*csv_, QKeySequence(Qt::CTRL | Qt::Key_E),
                 Tr("SpectrumWindow", "数値を CSV (UTF-8, BOM 付き) で保存"));
    GiveShortcut(*close_, QKeySequence(Qt::CTRL | Qt::Key_W),
                 Tr("SpectrumWindow", "閉じる (Esc でも)"));
    if (pinCaption_ != nullptr)
        pinCaption_->setText(Tr("SpectrumWindow", "比較用 (押すと外します):"));
}

void SpectrumWindow::changeEvent(QEvent* event)
{
    // Every text anew in the language now chosen: the controls, then the title, the plot, the
    // descriptor table and the bar of reference curves, which Replot writes.
    if (event->type() == QEvent::LanguageChange && fluence_ != nullptr) {
        TranslateControls();
        for (PinnedCurve& pin : pins_) {
            pin.Label = PinLabel(*pin.Record);
            pin.Setting = SettingSummary(pin.Record->State.Parameters, pin.Record->MeasuredHvlMm);
        }
        setWindowTitle(SpectrumWindowTitle(record_ ? &*record_ : nullptr));
        Replot();
    }
    QWidget::changeEvent(event);
}

void SpectrumWindow::MakeDescriptorTable()
{
    descriptors_ = new QTableWidget(this);
    descriptors_->setObjectName(QStringLiteral("BeamDescriptors"));
    descriptors_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    descriptors_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    descriptors_->setWordWrap(false);
    descriptors_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    descriptors_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    descriptors_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    hvl2Note_ = new QLabel(this);
    hvl2Note_->setObjectName(QStringLiteral("Hvl2Note"));
    hvl2Note_->setWordWrap(true);
    hvl2Note_->setStyleSheet(QStringLiteral("color: #c00000"));
    hvl2Note_->hide();
}

void SpectrumWindow::MakePinBar()
{
    pinBar_ = new QWidget(this);
    pinBar_->setObjectName(QStringLiteral("PinnedCurves"));
    auto* pinRow = new QHBoxLayout(pinBar_);
    pinRow->setContentsMargins(0, 0, 0, 0);
    pinCaption_ = new QLabel(Tr("SpectrumWindow", "比較用 (押すと外します):"), pinBar_);
    pinRow->addWidget(pinCaption_);
    for (std::size_t k = 0; k < MaxPinnedCurves; ++k) {
        auto* unpin = new QPushButton(pinBar_);
        unpin->setObjectName(QStringLiteral("Unpin%1").arg(k + 1));
        connect(unpin, &QPushButton::clicked, this, [this, k] { RemovePin(k); });
        pinRow->addWidget(unpin);
        unpinButtons_.push_back(unpin);
    }
    pinRow->addStretch();
}

void SpectrumWindow::LayOut(QPushButton* close)
{
    auto* controls = new QHBoxLayout;
    controls->addWidget(fluence_);
    controls->addWidget(kerma_);
    controls->addWidget(pin_);
    controls->addStretch();
    for (QPushButton* button : {png_, pdf_, csv_, close})
        controls->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    plot_->setMinimumHeight(SpectrumPlotMinimumHeight);
    layout->addWidget(plot_, 1);
    layout->addWidget(descriptors_);
    layout->addWidget(hvl2Note_);
    layout->addWidget(pinBar_);
    layout->addLayout(controls);
}

void SpectrumWindow::ShowRecord(const CalculationRecord* record)
{
    if (record != nullptr)
        record_ = *record;
    else
        record_.reset();
    setWindowTitle(SpectrumWindowTitle(record_ ? &*record_ : nullptr));
    Replot();
}

void SpectrumWindow::Replot()
{
    PlotData data = SpectrumPlot(record_ ? &*record_ : nullptr);
    if (data.Curves.size() > KermaWeightCurve) {
        data.Curves[PhotonFluenceCurve].Visible = fluence_->isChecked();
        data.Curves[KermaWeightCurve].Visible = kerma_->isChecked();
    }
    // The energy axis runs to the highest tube voltage among the curves shown.
    double xHigh = record_ && record_->Spectrum ? data.XHigh : 0.0;
    for (std::size_t k = 0; k < pins_.size(); ++k) {
        data.Curves.push_back(PinnedPlotCurve(pins_[k], k));
        xHigh = std::max(xHigh, pins_[k].TubeVoltage);
    }
    if (xHigh > 0.0)
        data.XHigh = xHigh;
    plot_->SetData(std::move(data));
    const bool shown = AnythingShown();
    for (QPushButton* button : {png_, pdf_, csv_})
        button->setEnabled(shown);
    pin_->setEnabled(record_ && record_->Spectrum && pins_.size() < MaxPinnedCurves);
    ShowPins();
    ShowDescriptors();
}

bool SpectrumWindow::AnythingShown() const
{
    return (record_ && record_->Spectrum) || !pins_.empty();
}

bool SpectrumWindow::PinCurrent()
{
    if (!record_ || !record_->Spectrum || pins_.size() >= MaxPinnedCurves)
        return false;
    pins_.push_back(PinCurve(*record_));
    Replot();
    return true;
}

void SpectrumWindow::RemovePin(std::size_t index)
{
    if (index >= pins_.size())
        return;
    pins_.erase(pins_.begin() + static_cast<std::ptrdiff_t>(index));
    Replot();
}

void SpectrumWindow::ShowPins()
{
    pinBar_->setVisible(!pins_.empty());
    for (std::size_t k = 0; k < unpinButtons_.size(); ++k) {
        unpinButtons_[k]->setVisible(k < pins_.size());
        if (k < pins_.size()) {
            unpinButtons_[k]->setText(Tr("SpectrumWindow", "× 比較%1").arg(k + 1));
            // After the text, which sets a button's shortcut to its mnemonic (none).
            unpinButtons_[k]->setShortcut(QKeySequence(
                QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier,
                                static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(k)))));
            unpinButtons_[k]->setToolTip(
                Tr("SpectrumWindow", "この比較用の曲線を外します: %1 (%2)")
                    .arg(pins_[k].Label,
                         unpinButtons_[k]->shortcut().toString(QKeySequence::NativeText)));
        }
    }
}

void SpectrumWindow::ShowDescriptors()
{
    struct Beam
    {
        QString Label;
        const CalculationRecord* Record;
    };
    std::vector<Beam> beams;
    if (record_ && record_->Spectrum)
        beams.push_back({Tr("SpectrumWindow", "現在: ") + PinLabel(*record_), &*record_});
    for (std::size_t k = 0; k < pins_.size(); ++k)
        if (pins_[k].Record)
            beams.push_back({Tr("SpectrumWindow", "比較%1: %2").arg(k + 1).arg(pins_[k].Label),
                             pins_[k].Record.get()});
    const bool withHvl2 = std::any_of(beams.begin(), beams.end(), [](const Beam& beam) {
        return beam.Record->MeasuredHvl2Mm.has_value();
    });
    // The names are the same for every record; a blank record gives them.
    const std::vector<DescriptorText> names =
        DescriptorTexts(CalculationRecord{}, Comparison, withHvl2);
    descriptors_->clear();
    descriptors_->setColumnCount(static_cast<int>(names.size()));
    descriptors_->setRowCount(static_cast<int>(beams.size()));
    QStringList headers;
    for (const DescriptorText& name : names)
        headers << (name.Unit.isEmpty() ? name.Name
                                        : name.Name + QStringLiteral("\n(") + name.Unit + u')');
    descriptors_->setHorizontalHeaderLabels(headers);
    QStringList notes;
    for (int row = 0; row < static_cast<int>(beams.size()); ++row) {
        const Beam& beam = beams[static_cast<std::size_t>(row)];
        auto* label = new QTableWidgetItem(beam.Label);
        label->setToolTip(
            SettingSummary(beam.Record->State.Parameters, beam.Record->MeasuredHvlMm));
        descriptors_->setVerticalHeaderItem(row, label);
        const std::vector<DescriptorText> texts =
            DescriptorTexts(*beam.Record, Comparison, withHvl2);
        for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
            auto* item = new QTableWidgetItem(texts[static_cast<std::size_t>(column)].Value);
            item->setTextAlignment(Qt::AlignCenter);
            descriptors_->setItem(row, column, item);
        }
        if (const std::optional<Hvl2Comparison> c = Hvl2ComparisonOf(ValuesOf(*beam.Record));
            c && c->Differs())
            notes << beam.Label.section(u':', 0, 0) + QStringLiteral(": ") + Hvl2NoteText();
    }
    hvl2Note_->setText(notes.join(u'\n'));
    hvl2Note_->setVisible(!notes.isEmpty());
    // The first few rows shown whole, the others reached by a vertical scroll bar, so that the
    // plot keeps its height with every pinned beam; a horizontal one where the columns need it.
    descriptors_->resizeColumnsToContents();
    descriptors_->resizeRowsToContents();
    // The header's own wish, not its height: before the window is first shown that is still 0,
    // and the rows would have no room.
    int height =
        descriptors_->horizontalHeader()->sizeHint().height() + 2 * descriptors_->frameWidth();
    for (int row = 0; row < std::min(descriptors_->rowCount(), DescriptorRowsShown); ++row)
        height += descriptors_->rowHeight(row);
    height += descriptors_->horizontalScrollBar()->sizeHint().height();
    descriptors_->setFixedHeight(height);
}

bool SpectrumWindow::Refuse(const QString& text)
{
    presenter_(this, Tr("SpectrumWindow", "保存できません"), text);
    return false;
}

QString SpectrumWindow::ProposedName(const QString& extension) const
{
    // Beside reference curves the file is a comparison, named for the beam shown with them.
    const QString stem =
        pins_.empty() ? QStringLiteral("kermacf_spectrum") : QStringLiteral("kermacf_comparison");
    if (!record_)
        return pins_.empty() ? QString() : stem + u'.' + extension;
    return SettingFileName(record_->State.Parameters, stem, extension);
}

bool SpectrumWindow::SavePng(const QString& path)
{
    if (!AnythingShown())
        return Refuse(Tr("SpectrumWindow", "表示しているスペクトルがありません。"));
    const FileWriteResult written = WritePlotPng(path, windowTitle(), plot_->Data(), plot_->font());
    if (!written.Ok)
        return Refuse(WriteFailed(path, written.Reason));
    return true;
}

bool SpectrumWindow::SavePdf(const QString& path)
{
    if (!AnythingShown())
        return Refuse(Tr("SpectrumWindow", "表示しているスペクトルがありません。"));
    const FileWriteResult written = WritePlotPdf(path, windowTitle(), plot_->Data(), plot_->font());
    if (!written.Ok)
        return Refuse(WriteFailed(path, written.Reason));
    return true;
}

bool SpectrumWindow::SaveCsv(const QString& path)
{
    if (!AnythingShown())
        return Refuse(Tr("SpectrumWindow", "表示しているスペクトルがありません。"));
    std::string text;
    if (pins_.empty()) {
        // The beam alone: the batch tool's --spectrum table of its setting.
        if (const Status status =
                AppendSpectrumCsv(record_->State, text, record_->ForeignTableSha256);
            !status.Ok())
            return Refuse(QString::fromStdString(Describe(status)));
    } else {
        text = ComparisonCsv(ShownColumns(), record_ ? record_->ForeignTableSha256 : std::string());
    }
    const FileWriteResult written = WriteFileBytes(path, SpreadsheetCsvBytes(text));
    if (!written.Ok)
        return Refuse(WriteFailed(path, written.Reason));
    return true;
}

std::vector<ComparisonColumn> SpectrumWindow::ShownColumns() const
{
    std::vector<ComparisonColumn> columns;
    if (record_ && record_->Spectrum) {
        const QString setting = SettingSummary(record_->State.Parameters, record_->MeasuredHvlMm);
        const struct
        {
            const QCheckBox* shown;
            QString name;
            SpectrumColumn column;
        } own[] = {{fluence_, PhotonFluenceName(), SpectrumColumn::PhotonFluence},
                   {kerma_, KermaWeightName(), SpectrumColumn::KermaWeight}};
        for (const auto& curve : own) {
            if (!curve.shown->isChecked())
                continue;
            ComparisonColumn column{curve.name + QStringLiteral(": ") + setting, {}};
            for (int k = 0; k < BinCount; ++k)
                column.Values[k] = (*record_->Spectrum)[k][static_cast<int>(curve.column)];
            columns.push_back(column);
        }
    }
    for (const PinnedCurve& pin : pins_)
        columns.push_back({PhotonFluenceName() + Tr("SpectrumWindow", " (比較用): ") + pin.Setting,
                           pin.PhotonFluence});
    return columns;
}

void SpectrumWindow::SavePngAs()
{
    const QString path =
        chooser_(this, Tr("SpectrumWindow", "画像を保存"), ProposedName("png"), PngFilter);
    if (!path.isEmpty())
        SavePng(path);
}

void SpectrumWindow::SavePdfAs()
{
    const QString path =
        chooser_(this, Tr("SpectrumWindow", "図を保存"), ProposedName("pdf"), PdfFilter);
    if (!path.isEmpty())
        SavePdf(path);
}

void SpectrumWindow::SaveCsvAs()
{
    const QString path =
        chooser_(this, Tr("SpectrumWindow", "データを保存"), ProposedName("csv"), CsvFilter);
    if (!path.isEmpty())
        SaveCsv(path);
}

void SpectrumWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kermacf
