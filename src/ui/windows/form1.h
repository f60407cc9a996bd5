// SPDX-License-Identifier: MIT
// The main window: the six inputs of a calculation, the calculate command RunCalculation, the
// three spectrum-weighted conversion factors, the button that opens the reference data window
// and the exit button. It owns the one CalculationState of the run.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "data/calculation_state.h"
#include "data/status.h"
#include "data/table_reader.h"
#include "plot/pinned_curves.h"
#include "report/report_notes.h"
#include "report/report_print.h"
#include "report/save_path.h"
#include "windows/calculation_record.h"
#include "windows/message_presenter.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kermacf {

class Form4;
class BatchWindow;
class HvlFitDialog;
class SpectrumWindow;

class Form1 : public QWidget
{
    Q_OBJECT

public:
    // `presenter` puts warnings in front of the user, `informer` the About box.
    explicit Form1(MessagePresenter presenter = ShowMessageBox,
                   MessagePresenter informer = ShowInformationBox);
    ~Form1() override;

    // The load step, run before the window is first shown: reads the coefficient table from the
    // first of `places` where anything has the file's name (ChooseCoefficientFile), sets the
    // default parameters and the field texts, selects Option1, empties the results and disables
    // Command3. When that file cannot be read, or no place holds one, it presents a message
    // naming the places searched and the fault and returns false.
    [[nodiscard]] bool Load(std::span<const std::filesystem::path> places);

    // The coefficient file the table was loaded from (an absolute path) and its SHA-256; empty
    // before a successful load.
    [[nodiscard]] const TableSource& CoefficientFile() const { return tableSource_; }

    // Shows the window centred on the primary screen.
    void ShowCentred();

    [[nodiscard]] const CalculationState& State() const { return state_; }

    // The reference data window, or nullptr while it does not exist.
    [[nodiscard]] Form4* ReferenceWindow() const;

    // The spectrum window, or nullptr until it is first asked for.
    [[nodiscard]] SpectrumWindow* SpectrumView() const;

    // The last completed calculation, or nullptr before one and after a refused one.
    [[nodiscard]] const CalculationRecord* LastCalculation() const;

    // The batch window, or nullptr until it is first asked for (and after it was closed).
    [[nodiscard]] BatchWindow* BatchView() const;

    // Where the save commands ask for a path (the desktop's dialog unless a test says otherwise);
    // it is offered the proposed name in the save folder.
    void SetSavePathChooser(SavePathChooser chooser);

    // The facility, unit, person and comment the next report names (those last given).
    [[nodiscard]] const ReportNotes& Notes() const { return notes_; }

    // Where the report commands ask for the notes and show the print dialog (the real dialogs
    // unless a test says otherwise).
    void SetReportNotesAsker(ReportNotesAsker asker);
    void SetPrintDialogRunner(PrintDialogRunner runner);
    void SetPrinterPresence(PrinterPresence presence);

public slots:
    // The calculate command (Command2): hide Form4, store the five fields, CalculateSpectrum,
    // let pending events run, CalculateSpectrumFactors into the three result labels, then
    // enable Command3 and give it the focus. A refusal empties the results, leaves Command3
    // disabled and presents the reason.
    void RunCalculation();

    // The reference data button (Command3): ShowReferenceData on Form4, then Command3 is
    // disabled until the next calculation.
    void Command3Click();

    // The commands of the right-click menu of both windows (see form1_menu.cpp).
    void CopyResults();  // 結果をコピー, Ctrl+Shift+C
    void ShowSpectrum(); // スペクトルを表示, Ctrl+G
    void SaveReport();   // レポートを保存 (PDF)..., Ctrl+S
    void PrintReport();  // 印刷..., Ctrl+P
    void ShowAbout();    // バージョン情報
    void ShowHvlFit(); // 実測HVLから固有フィルタを求める..., Ctrl+H (see form1_fit.cpp)
    void ShowBatch(); // 一括計算..., Ctrl+B

    // Fits the inherent filtration to a measured first HVL (mm Al, the text read as a field
    // reads it), with the other parameters from the fields as they stand, as the batch tool
    // fits a row; puts it into Text2 with the digits the fit resolves and runs RunCalculation,
    // whose record then notes the fit. When the HVL cannot be matched it presents why (naming
    // the reachable range) and returns false, with the fields and results unchanged.
    // A measured second HVL (`measuredHvl2Text`, empty for none) is kept with the fit and set
    // beside the model's second HVL in the descriptors; one that is not a positive number is
    // refused with a message before anything is fitted.
    bool FitMeasuredHvl(const QString& measuredHvlText, const QString& measuredHvl2Text = {});

    // The measured-HVL dialog while it is open, else nullptr.
    [[nodiscard]] HvlFitDialog* HvlDialog() const;

    // The report of the last calculation written to `path`, with the notes last given; false
    // (and a message) when there is no calculation or the file cannot be written.
    bool WriteReport(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A change of language puts the captions, the menu and the names a screen reader says anew.
    void changeEvent(QEvent* event) override;
    // The close box and the exit button end the program, closing Form4 with the main window.
    void closeEvent(QCloseEvent* event) override;

private:
    Form4& ReferenceWindowCreated();
    void Refuse(const Status& status);
    void BuildMenu();
    void TranslateMenu();
    void AttachMenu(QWidget& window);
    // Keeps (or, with nullptr, forgets) the last calculation and tells the menu and the spectrum
    // window.
    void SetLastCalculation(const CalculationState* state);
    [[nodiscard]] int FieldNumber(const QObject* object) const; // 1..5, or 0
    // The beams pinned in the spectrum window, which the report compares with the last one.
    [[nodiscard]] std::span<const PinnedCurve> ShownPins() const;
    // The fit a record notes: its measured HVL, while the stored setting is the fitted one.
    void NoteFit(CalculationRecord& record, const BeamParameters& calculated);

    CalculationState state_;
    TableSource tableSource_;
    // Whether the state holds a completed CalculateSpectrum. A calculation that runs inside the
    // pending events of another and is refused clears it, so that the outer one does not go on to
    // show factors of a refused setting.
    bool spectrumCompleted_ = false;
    MessagePresenter presenter_;
    MessagePresenter informer_;
    std::array<QLineEdit*, 5> fields_{};
    std::array<QLabel*, 3> results_{}; // water, soft tissue, skin
    std::array<QRadioButton*, 3> options_{};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPointer<Form4> form4_;
    QPointer<SpectrumWindow> spectrum_;
    std::optional<CalculationRecord> last_;
    SavePathChooser chooser_ = AskSavePath;
    // The folder the save dialogs of both windows propose, shared while the program runs.
    std::shared_ptr<SaveFolder> saveFolder_ = std::make_shared<SaveFolder>();
    // Kept while the program runs, for the next report; never written but on the page.
    ReportNotes notes_;
    ReportNotesAsker notesAsker_ = AskReportNotes;
    PrintDialogRunner printDialog_ = AskToPrint;
    PrinterPresence printerPresence_ = PrinterInstalled;
    QAction* copyAction_ = nullptr;
    QAction* spectrumAction_ = nullptr;
    QAction* reportAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* hvlFitAction_ = nullptr;
    QAction* batchAction_ = nullptr;
    QPointer<BatchWindow> batch_;
    QAction* languageAction_ = nullptr;
    QAction* englishAction_ = nullptr;
    QAction* japaneseAction_ = nullptr;
    // Each command of the menu with the Japanese of its text, put anew when the language changes.
    std::vector<std::pair<QAction*, const char*>> menuTexts_;
    QPointer<HvlFitDialog> hvlDialog_;
    // The last fit to a measured HVL and the setting it gave; a calculation of any other
    // setting drops it.
    struct FittedSetting
    {
        double MeasuredHvlMm = 0.0;
        BeamParameters Parameters;
        std::optional<double> MeasuredHvl2Mm;
    };
    std::optional<FittedSetting> fit_;
};

} // namespace kermacf
