// SPDX-License-Identifier: MIT
// The spectrum window: the filtered beam of the last calculation plotted against photon energy,
// titled with its setting, with the air-kerma weights as a second curve to switch on, a table of
// the descriptors and factors of every shown beam (half-value layers in aluminium and
// copper, homogeneity, effective and mean energy, total filtration), up to four reference
// curves of earlier beams kept for comparison, a shortcut for every command, and saving
// of the plot as PNG or vector PDF and of the numbers as CSV. It follows every calculation while
// it exists and is cleared when a calculation is refused.
#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "plot/pinned_curves.h"
#include "report/save_path.h"
#include "windows/calculation_record.h"
#include "windows/message_presenter.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kermacf {

class PlotWidget;

// The plot's least height in the window, in pixels: room for the y axis's title and a readable
// curve however many beams the table below it lists.
inline constexpr int SpectrumPlotMinimumHeight = 280;
// The descriptor table's rows shown at once; it scrolls to the others.
inline constexpr int DescriptorRowsShown = 3;

class SpectrumWindow : public QWidget
{
    Q_OBJECT

public:
    SpectrumWindow(MessagePresenter presenter, SavePathChooser chooser);

    // Shows the beam of `record`, or clears the plot when it is null; the window keeps its own
    // copy, so the record may go away afterwards.
    void ShowRecord(const CalculationRecord* record);

    [[nodiscard]] bool HasRecord() const { return record_.has_value(); }

    // 比較用に固定: keeps the photon fluence of the shown beam as a reference curve (up to
    // MaxPinnedCurves, while the program runs); false when there is none to keep or no room.
    bool PinCurrent();
    // Removes reference curve `index` (no effect on an index out of range).
    void RemovePin(std::size_t index);
    [[nodiscard]] const std::vector<PinnedCurve>& Pins() const { return pins_; }
    [[nodiscard]] const PlotWidget& Plot() const { return *plot_; }

    // Write the plot or the numbers to `path`; false (and a message) when nothing is shown or
    // the file cannot be written.
    bool SavePng(const QString& path);
    bool SavePdf(const QString& path);
    bool SaveCsv(const QString& path);

public slots:
    // Ask for a path with the proposed name, then save there.
    void SavePngAs();
    void SavePdfAs();
    void SaveCsvAs();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A change of language puts every text of the window anew.
    void changeEvent(QEvent* event) override;

private:
    // The parts of the window, made in its focus order: the curve choices and buttons (returning
    // the close button), the descriptor table with the note under it, the bar of reference
    // curves; then all of them laid out around the plot.
    QPushButton* MakeControls();
    // The texts, tooltips and shortcuts of the curve choices and buttons, in the current language.
    void TranslateControls();
    void MakeDescriptorTable();
    void MakePinBar();
    void LayOut(QPushButton* close);
    // The table under the plot: one row for each shown beam, the current one and each reference
    // curve's, labelled by its setting, with its descriptors and factors.
    void ShowDescriptors();
    // The plot of the record with the reference curves after its own, and the buttons that
    // depend on what is shown.
    void Replot();
    void ShowPins();
    [[nodiscard]] bool AnythingShown() const;
    // The curves shown, as the columns of the comparison table.
    [[nodiscard]] std::vector<ComparisonColumn> ShownColumns() const;
    bool Refuse(const QString& text);
    [[nodiscard]] QString ProposedName(const QString& extension) const;

    MessagePresenter presenter_;
    SavePathChooser chooser_;
    std::optional<CalculationRecord> record_;
    PlotWidget* plot_ = nullptr;
    QCheckBox* fluence_ = nullptr;
    QCheckBox* kerma_ = nullptr;
    QPushButton* png_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* csv_ = nullptr;
    QTableWidget* descriptors_ = nullptr;
    QLabel* hvl2Note_ = nullptr; // the note of a measured second HVL far from the model's
    std::vector<PinnedCurve> pins_;
    QPushButton* pin_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* pinCaption_ = nullptr;
    QWidget* pinBar_ = nullptr; // one button per reference curve, which removes it
    std::vector<QPushButton*> unpinButtons_;
};

// The window's CSV as a file for a spreadsheet: UTF-8 with a byte order mark and CR LF line ends,
// which a spreadsheet set up for Japanese reads without garbling the Japanese headers.
[[nodiscard]] QByteArray SpreadsheetCsvBytes(const std::string& text);

// "Ｘ線スペクトル - " and the setting of the record, or the bare words without one.
[[nodiscard]] QString SpectrumWindowTitle(const CalculationRecord* record);

} // namespace kermacf
