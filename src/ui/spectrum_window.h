// SPDX-License-Identifier: MIT
// The spectrum window: the filtered beam of the last calculation plotted against photon energy,
// titled with its setting, with the air-kerma weights as a second curve to switch on, a table of
// the beam's descriptors (half-value layers, homogeneity, effective and mean energy), and saving
// of the plot as PNG or vector PDF and of the numbers as CSV. It follows every calculation while
// it exists and is cleared when a calculation is refused.
#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "calculation_record.h"
#include "message_presenter.h"
#include "save_path.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kermacf {

class PlotWidget;

class SpectrumWindow : public QWidget
{
    Q_OBJECT

public:
    SpectrumWindow(MessagePresenter presenter, SavePathChooser chooser);

    // Shows the beam of `record`, or clears the plot when it is null; the window keeps its own
    // copy, so the record may go away afterwards.
    void ShowRecord(const CalculationRecord* record);

    [[nodiscard]] bool HasRecord() const { return record_.has_value(); }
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

private:
    // The small table of the beam's descriptors under the plot.
    QWidget* BuildDescriptorTable();
    void ShowDescriptors();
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
    std::vector<QLabel*> descriptorValues_; // "3.456 mm Al", in the order of DescriptorTexts
};

// "Ｘ線スペクトル - " and the setting of the record, or the bare words without one.
[[nodiscard]] QString SpectrumWindowTitle(const CalculationRecord* record);

} // namespace kermacf
