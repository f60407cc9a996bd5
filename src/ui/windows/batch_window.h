// SPDX-License-Identifier: MIT
// The batch window (一括計算): a table of tube settings in the columns of the calculator's copy,
// with an optional label column (室名 or any other) and a measured HVL, computed row by row by
// the batch tool's row runner. Rows come from the clipboard (Ctrl+V, as Excel copies them) or a
// file (開く...); an edited cell computes its row again. The table goes back to the clipboard
// (Ctrl+Shift+C), into a file for Japanese Excel (保存...) and into a report (PDF, print).
#pragma once

#include <memory>
#include <vector>

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include "data/calculation_state.h"
#include "data/table_reader.h"
#include "message_table.h"
#include "report/report_notes.h"
#include "report/report_print.h"
#include "report/save_path.h"
#include "windows/message_presenter.h"

class QHBoxLayout;
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace kermacf {

class BatchComputer;
class BatchTable;

// Where the window asks the user (the desktop's dialogs unless a test answers instead).
struct BatchWindowDialogs
{
    MessagePresenter Presenter = ShowMessageBox;
    SavePathChooser SavePath = AskSavePath;
    SavePathChooser OpenPath; // the desktop's open dialog when empty
    ReportNotesAsker NotesAsker = AskReportNotes;
    PrintDialogRunner PrintDialog = AskToPrint;
};

class BatchWindow : public QWidget
{
    Q_OBJECT

public:
    // `prototype` holds the coefficient table `table` names; `notes` are offered for the report;
    // a refused row says why in `reasons`, the windows' language, until the language changes.
    BatchWindow(const CalculationState& prototype, TableSource table, ReportNotes notes,
                BatchWindowDialogs dialogs, Language reasons);
    ~BatchWindow() override;

    [[nodiscard]] const BatchTable& Table() const { return *table_; }
    [[nodiscard]] QTableView* View() const { return view_; }
    // Where 開く... asks for the file (the desktop's open dialog unless a test answers instead).
    void SetOpenPathChooser(SavePathChooser chooser) { dialogs_.OpenPath = std::move(chooser); }

    // Whether rows are being computed.
    [[nodiscard]] bool Busy() const;

    // Places the window to the right of `main` (to its left when there is no room), inside the
    // available area of `main`'s screen.
    void PlaceBeside(const QWidget& main);

    // Appends the rows of tab-separated text and computes them; false (and a message) when the
    // text holds no rows that can be read.
    bool PasteText(const QString& text);
    // Replaces the table by the rows of a settings file (CSV or tab-separated; UTF-8, Shift-JIS
    // or UTF-16) and computes them; false (and a message) when it cannot be read.
    bool OpenPath(const QString& path);
    // The table, header and rows, as the copy puts it on the clipboard.
    [[nodiscard]] QString TableTsv() const;
    // Writes the table as CSV for Japanese Excel; false (and a message) when it cannot.
    bool WriteTable(const QString& path);
    // Writes the report of the table as PDF; false (and a message) when it cannot.
    bool WriteReport(const QString& path);

public slots:
    void Paste();              // 貼り付け, Ctrl+V
    void CopyTable();          // コピー, Ctrl+Shift+C
    void OpenFile();           // 開く..., Ctrl+O
    void SaveTable();          // 保存..., Ctrl+S
    void SaveReport();         // PDF..., Ctrl+Shift+S
    void PrintReport();        // 印刷..., Ctrl+P
    void Cancel();             // 中止
    void RemoveSelectedRows(); // 行を削除, Delete: the rows of the selected cells

protected:
    void closeEvent(QCloseEvent* event) override;
    // A change of language puts the title, the commands and the reasons of refused rows anew.
    void changeEvent(QEvent* event) override;

private:
    // The row of commands with the progress bar and the cancel, and the table.
    QHBoxLayout* BuildCommands();
    QTableView* BuildView();
    void ComputeRows(std::size_t first, std::size_t count);
    void ComputeRow(std::size_t row);
    void Collect();
    void ShowProgress();
    // Names the columns of the last rows read that the table leaves out, under the table.
    void NoteIgnored(const QStringList& columns);
    // A message that a command could not be done; false, for the caller to return.
    bool Say(const QString& title, const QString& text);
    [[nodiscard]] bool HasRows(const QString& title);

    BatchTable* table_ = nullptr;
    std::unique_ptr<BatchComputer> computer_;
    TableSource tableSource_;
    ReportNotes notes_;
    BatchWindowDialogs dialogs_;
    std::shared_ptr<SaveFolder> saveFolder_ = std::make_shared<SaveFolder>();
    QTableView* view_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Each command's button and action with the Japanese of its text.
    struct CommandText
    {
        QPushButton* Button;
        QAction* Action;
        const char* Japanese;
    };
    std::vector<CommandText> commandTexts_;
    QLabel* status_ = nullptr;
    QTimer* collector_ = nullptr;
    QDateTime computedAt_;
    QStringList ignoredColumns_; // of the last rows read, named under the table
    std::size_t sent_ = 0;       // rows sent to be computed since the window was last idle
    std::size_t received_ = 0;   // of those, the rows back
};

} // namespace kermacf
