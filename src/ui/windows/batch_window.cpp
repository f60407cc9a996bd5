// SPDX-License-Identifier: MIT
#include "windows/batch_window.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "csv.h"
#include "input_text.h"
#include "report/batch_report.h"
#include "report/file_write.h"
#include "settings_encoding.h"
#include "text/language.h"
#include "windows/batch_compute.h"
#include "windows/batch_rows.h"

namespace kermacf {
namespace {

// What the status line says while the table is empty.
QString StartHint()
{
    return Tr("BatchWindow", "Excel でコピーした条件の行を Ctrl+V で貼り付けるか、"
                             "開く... でファイルを読み込んで下さい。");
}

// How often the window takes the finished rows while a computation runs: often enough for the
// progress bar to move smoothly, seldom enough to leave the time to the rows.
constexpr int CollectIntervalMs = 50;
// The narrowest the window is made to stand beside the main window rather than over it: about
// five columns of the table, the rest a scroll away.
constexpr int MinimumBesideWidth = 400;

// A settings file's rows, read as the batch tool reads the file: its bytes decoded to UTF-8,
// tab-separated when its header holds tabs and no commas, CSV otherwise.
PastedRows ReadFileRows(const QString& path, Language language)
{
    // Each step that fails returns at once with only Error filled, so the caller has a single
    // field to test and gets no rows from a file read halfway.
    PastedRows read;
    const std::string name = path.toStdString();
    batch::InputTextResult bytes = batch::ReadInputText(name, language);
    if (!bytes.Ok) {
        read.Error = QString::fromStdString(bytes.Error);
        return read;
    }
    // The file's name goes in only to word the refusals; the encoding itself is detected from the
    // bytes.
    batch::SettingsText text =
        batch::DecodeSettingsText(std::move(bytes.Text), batch::InputEncoding::Detect,
                                  Say(language, Message::SettingsFileNamed, {name}), language);
    if (!text.Ok) {
        read.Error = QString::fromStdString(text.Error);
        return read;
    }
    // The separator is looked for in the decoded text, not in the bytes, which may be in another
    // encoding.
    return ReadPastedText(text.Text, batch::DetectSeparator(text.Text), language);
}

// The default for dialogs_.OpenPath. Qt returns an empty string when the user cancels, which
// OpenFile takes as nothing to do.
QString OpenDialogPath(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, proposed, filter);
}

} // namespace

// The arguments table, notes and dialogs are moved into members here, so the body reads
// tableSource_ and dialogs_ instead. The thread count is held to at least 1 before the cast to
// unsigned.
BatchWindow::BatchWindow(const CalculationState& prototype, TableSource table, ReportNotes notes,
                         BatchWindowDialogs dialogs, Language reasons)
    : table_(new BatchTable(this)),
      computer_(std::make_unique<BatchComputer>(
          prototype, static_cast<unsigned>(std::max(QThread::idealThreadCount(), 1)))),
      tableSource_(std::move(table)), notes_(std::move(notes)), dialogs_(std::move(dialogs))
{
    table_->SetReasons(reasons);
    setObjectName(QStringLiteral("BatchWindow"));
    setWindowTitle(Tr("BatchWindow", "一括計算"));
    // Closing deletes the window, so it must be created with new, and a pointer to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the open dialog has a default here. SavePath, Presenter, NotesAsker and PrintDialog are
    // called without a test, so whoever creates the window has to set them.
    if (!dialogs_.OpenPath)
        dialogs_.OpenPath = OpenDialogPath;
    if (tableSource_.DiffersFromShipped)
        table_->SetForeignTable(tableSource_.Sha256);

    auto* layout = new QVBoxLayout(this);
    // The two builders set progress_, cancel_ and view_, which the connections below and
    // ShowProgress use, so they come before any signal can arrive.
    layout->addLayout(BuildCommands());
    layout->addWidget(BuildView());

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setText(StartHint());
    layout->addWidget(status_);

    // ComputeRows starts this timer and Collect stops it. Its being active is what Busy and
    // ShowProgress take as "a computation is running".
    collector_ = new QTimer(this);
    collector_->setInterval(CollectIntervalMs);
    connect(collector_, &QTimer::timeout, this, &BatchWindow::Collect);
    connect(table_, &BatchTable::RowEdited, this, &BatchWindow::ComputeRow);
    // The label column is shown only while the table has a label caption. That is looked at on a
    // header change and again on a reset, after which an earlier label may be gone.
    connect(table_, &QAbstractItemModel::headerDataChanged, this, [this] {
        view_->setColumnHidden(BatchColumnOf(BatchInput::Label), !table_->HasLabel());
    });
    connect(table_, &QAbstractItemModel::modelReset, this, [this] {
        view_->setColumnHidden(BatchColumnOf(BatchInput::Label), !table_->HasLabel());
    });
    resize(1100, 520);
}

// Each command becomes a button and an action bound to the same slot: the button for the mouse,
// the action for the shortcut.
QHBoxLayout* BatchWindow::BuildCommands()
{
    auto* buttons = new QHBoxLayout;
    const auto command = [&](const char* name, const char* japanese, const QKeySequence& keys,
                             void (BatchWindow::*slot)()) {
        const QString text = Tr("BatchWindow", japanese);
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromUtf8(name));
        button->setAutoDefault(false);
        // A click leaves the keyboard focus in the table; the button can still be reached with
        // Tab.
        button->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromUtf8(name) + QStringLiteral("Action"));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        // Qt listens for an action's shortcut only once the action belongs to a widget, and the
        // button does not hold it.
        addAction(action);
        if (!keys.isEmpty())
            button->setToolTip(keys.toString(QKeySequence::NativeText));
        // The Japanese text is kept as the key from which changeEvent translates again. Only the
        // pointer is stored, so callers must pass a string literal, which lives as long as the
        // program.
        commandTexts_.push_back({button, action, japanese});
        return button;
    };
    // The macro marks the text for Qt's translation tools, which could not find it in Tr's call
    // above, where it is only a variable.
    command("OpenButton", QT_TRANSLATE_NOOP("BatchWindow", "開く..."), QKeySequence::Open,
            &BatchWindow::OpenFile);
    command("PasteButton", QT_TRANSLATE_NOOP("BatchWindow", "貼り付け"), QKeySequence::Paste,
            &BatchWindow::Paste);
    command("CopyButton", QT_TRANSLATE_NOOP("BatchWindow", "表をコピー"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &BatchWindow::CopyTable);
    command("SaveButton", QT_TRANSLATE_NOOP("BatchWindow", "保存..."), QKeySequence::Save,
            &BatchWindow::SaveTable);
    command("ReportButton", QT_TRANSLATE_NOOP("BatchWindow", "レポート (PDF)..."),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &BatchWindow::SaveReport);
    command("PrintButton", QT_TRANSLATE_NOOP("BatchWindow", "印刷..."), QKeySequence::Print,
            &BatchWindow::PrintReport);
    command("RemoveButton", QT_TRANSLATE_NOOP("BatchWindow", "行を削除"), QKeySequence::Delete,
            &BatchWindow::RemoveSelectedRows);
    buttons->addStretch();
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    // QProgressBar itself replaces %v by the value and %m by the maximum, so 3 rows of 120 read "3
    // / 120 行".
    progress_->setFormat(Tr("BatchWindow", "%v / %m 行"));
    progress_->setVisible(false);
    buttons->addWidget(progress_);
    // Without keys this command gets no tooltip. It is made after the bar so that it stands to its
    // right, and its button is kept because ShowProgress shows and hides it.
    cancel_ = command("CancelButton", QT_TRANSLATE_NOOP("BatchWindow", "中止"), QKeySequence(),
                      &BatchWindow::Cancel);
    cancel_->setVisible(false);
    return buttons;
}

void BatchWindow::changeEvent(QEvent* event)
{
    // The title, the commands, the status line and the reasons of refused rows in the language
    // now chosen (the rows are not computed again).
    if (event->type() == QEvent::LanguageChange) {
        // Rows still being computed were sent with the earlier language. Collect hands that
        // language on with each result, so the table can word a late refusal anew.
        table_->SetReasons(CurrentLanguage());
        setWindowTitle(Tr("BatchWindow", "一括計算"));
        for (const CommandText& command : commandTexts_) {
            command.Button->setText(Tr("BatchWindow", command.Japanese));
            command.Action->setText(Tr("BatchWindow", command.Japanese));
        }
        progress_->setFormat(Tr("BatchWindow", "%v / %m 行"));
        if (table_->rowCount() == 0)
            status_->setText(StartHint());
        else
            ShowProgress();
    }
    QWidget::changeEvent(event);
}

QTableView* BatchWindow::BuildView()
{
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("BatchTable"));
    view_->setModel(table_);
    // A single click only selects; typing on a cell starts editing it, as in a spreadsheet.
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setWordWrap(false);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // Each column as wide as its caption's longer line (measuring the cells would read every row
    // of a long table), the texts of the waveform, the note and the reason wider.
    const QFontMetrics captions(view_->horizontalHeader()->font());
    for (int c = 0; c < BatchColumnCount(); ++c) {
        // At least 64 pixels, else the longest line plus 16: caption lines of 40 and 90 pixels
        // give 106, while a lone line of 30 stays at 64.
        int wide = 64;
        for (const QString& line :
             table_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(u'\n'))
            wide = std::max(wide, captions.horizontalAdvance(line) + 16);
        view_->setColumnWidth(c, wide);
    }
    // These fixed widths replace the measured ones, so they have to follow the loop.
    view_->setColumnWidth(BatchColumnOf(BatchInput::Label), 120);
    view_->setColumnWidth(BatchColumnOf(BatchInput::Rectification), 150);
    view_->setColumnWidth(BatchFitNoteColumn(), 300);
    view_->setColumnWidth(BatchErrorColumn(), 600);
    // The table is still empty and has no label; the constructor's connections show the column
    // when one comes.
    view_->setColumnHidden(BatchColumnOf(BatchInput::Label), true);
    return view_;
}

// The view is deleted in the body, while computer_ and the other members still exist, because text
// handed over at this moment can emit RowEdited and so reach ComputeRow. Deleting it also takes it
// out of the window's children, so Qt does not delete it again.
BatchWindow::~BatchWindow()
{
    // The view goes before its table: an editor still open hands its text to the table as it
    // closes.
    delete view_;
}

// True until the Collect that finds the computer idle, so it also covers rows that are finished
// but not yet taken.
bool BatchWindow::Busy() const
{
    return collector_->isActive();
}

void BatchWindow::PlaceBeside(const QWidget& main)
{
    const QScreen* screen =
        main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = main.frameGeometry();
    // The frame's own border and title, which the window's size leaves out: the main window's,
    // since this one has none before it is first shown.
    const QSize decoration = frame.size() - main.geometry().size();
    // QRect's right() is the last pixel inside, so the difference is the exact free width. On an
    // area 1920 wide from 0, with a main frame 700 wide at 100 and 16 of decoration, there is 1919
    // - 799 - 16 = 1104 on the right and 100 - 0 - 16 = 84 on the left.
    const int roomRight = area.right() - frame.right() - decoration.width();
    const int roomLeft = frame.left() - area.left() - decoration.width();
    const int room = std::max(roomRight, roomLeft);
    QSize wanted = size().boundedTo(area.size() - decoration);
    QPoint at;
    // The layout's own minimum counts too: in a narrower room the window could not shrink enough
    // and would cover the main one.
    if (room >= std::max(MinimumBesideWidth, minimumSizeHint().width())) {
        // Beside the main window on its wider side, as wide as there is room for.
        wanted.setWidth(std::min(wanted.width(), room));
        // With the 1104 pixels above, a window 1100 wide starts at 800, just after the main
        // frame's last pixel. On the left side the decoration is subtracted as well, so that the
        // whole frame ends where the main one begins.
        at = QPoint(roomRight >= roomLeft ? frame.right() + 1
                                          : frame.left() - wanted.width() - decoration.width(),
                    frame.top());
    } else {
        // No room beside it: over it, a little down and to the right, inside the screen.
        at = frame.topLeft() + QPoint(40, 40);
    }
    // std::clamp needs a lower bound no greater than the upper. The inner max ensures it when the
    // window is larger than the area, which then starts at the area's left or top edge.
    at.setX(
        std::clamp(at.x(), area.left(),
                   std::max(area.left(), area.right() + 1 - wanted.width() - decoration.width())));
    at.setY(std::clamp(
        at.y(), area.top(),
        std::max(area.top(), area.bottom() + 1 - wanted.height() - decoration.height())));
    resize(wanted);
    move(at);
}

// Returns false so that a failing method can show its message and return in one statement. Within
// the class this name hides the free Say that ReadFileRows uses to word messages.
bool BatchWindow::Say(const QString& title, const QString& text)
{
    dialogs_.Presenter(this, title, text);
    return false;
}

bool BatchWindow::HasRows(const QString& title)
{
    if (table_->rowCount() > 0)
        return true;
    return Say(title,
               Tr("BatchWindow", "表に行がありません。条件の行を貼り付けるか、ファイルを開いて"
                                 "下さい。"));
}

// Adds to the rows already there, where OpenPath replaces them. The text is read in full before
// the table is touched, so a refused paste changes nothing.
bool BatchWindow::PasteText(const QString& text)
{
    const PastedRows pasted = ReadPastedText(text.toStdString(), '\t', table_->Reasons());
    if (!pasted.Error.isEmpty())
        return Say(Tr("BatchWindow", "貼り付けできません"), pasted.Error);
    const std::size_t first = table_->Append(pasted);
    ComputeRows(first, pasted.Rows.size());
    NoteIgnored(pasted.IgnoredColumns);
    return true;
}

bool BatchWindow::OpenPath(const QString& path)
{
    const PastedRows rows = ReadFileRows(path, table_->Reasons());
    if (!rows.Error.isEmpty())
        return Say(Tr("BatchWindow", "ファイルを読めません"), path + u'\n' + rows.Error);
    // Reached only once the file has been read, so a refused file leaves the old table and its
    // computation alone. Emptying the table changes its epoch, by which Collect drops results of
    // the old rows that still come in. With the counts at zero, a file of 30 rows shows 0 / 30
    // whatever was under way before.
    computer_->CancelAll();
    table_->Clear();
    sent_ = 0;
    received_ = 0;
    const std::size_t first = table_->Append(rows);
    ComputeRows(first, rows.Rows.size());
    NoteIgnored(rows.IgnoredColumns);
    return true;
}

void BatchWindow::NoteIgnored(const QStringList& columns)
{
    // Replaces the list of the previous paste or file, even by an empty one. The note itself
    // appears only with the summary, once no computation runs.
    ignoredColumns_ = columns;
    ShowProgress();
}

void BatchWindow::Paste()
{
    // The result can be dropped because PasteText has already shown any refusal.
    static_cast<void>(PasteText(QGuiApplication::clipboard()->text()));
}

QString BatchWindow::TableTsv() const
{
    return RecordsTsv(table_->CopyRecords());
}

void BatchWindow::CopyTable()
{
    if (HasRows(Tr("BatchWindow", "コピーできません")))
        QGuiApplication::clipboard()->setText(TableTsv());
}

void BatchWindow::OpenFile()
{
    // Opening, saving the table and saving the report all pass the same saveFolder_.
    const QString path = InSaveFolder(dialogs_.OpenPath, saveFolder_)(
        this, Tr("BatchWindow", "条件のファイルを開く"), QString(),
        Tr("BatchWindow", "CSV・テキスト (*.csv *.txt *.tsv);;すべてのファイル (*)"));
    if (!path.isEmpty())
        static_cast<void>(OpenPath(path));
}

bool BatchWindow::WriteTable(const QString& path)
{
    const FileWriteResult written = WriteFileBytes(path, RecordsExcelCsv(table_->CopyRecords()));
    // Giving arg both texts at once fills the two places in one pass, so a "%2" within the path is
    // not taken for a place to fill.
    if (!written.Ok)
        return Say(Tr("BatchWindow", "保存できません"),
                   Tr("BatchWindow", "ファイルに書き込めません: %1\n%2").arg(path, written.Reason));
    return true;
}

void BatchWindow::SaveTable()
{
    if (!HasRows(Tr("BatchWindow", "保存できません")))
        return;
    const QString path = InSaveFolder(dialogs_.SavePath, saveFolder_)(
        this, Tr("BatchWindow", "表を保存"), Tr("BatchWindow", "kermacf_一括計算.csv"),
        QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty())
        static_cast<void>(WriteTable(path));
}

bool BatchWindow::WriteReport(const QString& path)
{
    // The report gets the table as it stands, without waiting for rows under way, and computedAt_,
    // the time rows were last sent to be computed.
    const FileWriteResult written = WriteBatchReportPdf(
        path, {table_->CopyRecords(), table_->HasLabel(), tableSource_, notes_, computedAt_});
    if (!written.Ok)
        return Say(Tr("BatchWindow", "レポートを保存できません"),
                   Tr("BatchWindow", "ファイルに書き込めません: %1\n%2").arg(path, written.Reason));
    return true;
}

void BatchWindow::SaveReport()
{
    // The order matters: an empty table is refused before the user is asked for notes, and
    // declining the notes ends the command without a message.
    if (!HasRows(Tr("BatchWindow", "レポートを保存できません")) ||
        !dialogs_.NotesAsker(this, notes_))
        return;
    const QString path = InSaveFolder(dialogs_.SavePath, saveFolder_)(
        this, Tr("BatchWindow", "レポートを保存"), Tr("BatchWindow", "kermacf_一括計算.pdf"),
        QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        static_cast<void>(WriteReport(path));
}

void BatchWindow::PrintReport()
{
    if (!HasRows(Tr("BatchWindow", "印刷できません")) || !dialogs_.NotesAsker(this, notes_))
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Prepared before the dialog opens, so that what the user chooses there comes last and stands.
    PrepareBatchReportPrinter(printer);
    if (!dialogs_.PrintDialog(this, printer))
        return;
    // Printed to a PDF file, the pages go through the checked writer, as the report's do.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        static_cast<void>(WriteReport(printer.outputFileName()));
        return;
    }
    if (const FileWriteResult printed =
            PrintBatchReport(printer, {table_->CopyRecords(), table_->HasLabel(), tableSource_,
                                       notes_, computedAt_});
        !printed.Ok)
        Say(Tr("BatchWindow", "印刷できません"), printed.Reason);
}

// Only asks for the stop. The timer runs on, so that Collect can take the stopped rows and mark
// them as cancelled in the table.
void BatchWindow::Cancel()
{
    if (Busy())
        computer_->CancelAll();
}

void BatchWindow::RemoveSelectedRows()
{
    std::vector<std::size_t> rows;
    // The selection lists cells, not rows: three selected cells of one row give its number three
    // times, hence the sorting and the removal of duplicates below. With nothing selected, the
    // current cell's row is taken.
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
        rows.push_back(static_cast<std::size_t>(index.row()));
    if (rows.empty() && view_->currentIndex().isValid())
        rows.push_back(static_cast<std::size_t>(view_->currentIndex().row()));
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The computations under way name rows by their places, which change: they are stopped,
    // and the rows still waiting are sent again.
    computer_->CancelAll();
    // From the last run of neighbouring rows to the first, so that each run's place holds.
    for (std::size_t end = rows.size(); end > 0;) {
        // For rows 2, 3, 4 and 7, the first pass removes one row at 7 and the second three rows at
        // 2. In the other order, row 7 would have moved to 4 before its turn.
        std::size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] + 1 == rows[begin])
            --begin;
        table_->RemoveRows(rows[begin], end - begin);
        end = begin;
    }
    sent_ = 0;
    received_ = 0;
    const std::vector<BatchRow>& left = table_->Rows();
    // Sends each run of waiting rows in one call. Rows stopped by the CancelAll above do not have
    // their Cancelled mark yet, so they count as waiting and are sent again, while those already
    // marked stay stopped. The row at which a run ends is known not to be waiting, so the loop's
    // own step may pass over it.
    for (std::size_t r = 0; r < left.size(); ++r) {
        std::size_t to = r;
        while (to < left.size() && !left[to].Outcome && !left[to].Cancelled)
            ++to;
        if (to > r)
            ComputeRows(r, to - r);
        r = to;
    }
    ShowProgress();
}

void BatchWindow::ComputeRows(std::size_t first, std::size_t count)
{
    std::vector<BatchComputer::Item> items;
    items.reserve(count);
    const std::vector<BatchRow>& rows = table_->Rows();
    // The inputs are copied, so later edits do not reach a computation under way. The generation
    // goes along so that a result older than an edit can be told apart. A range reaching past the
    // last row is cut there.
    for (std::size_t r = first; r < first + count && r < rows.size(); ++r)
        items.push_back({r, rows[r].Generation, {rows[r].Inputs.begin(), rows[r].Inputs.end()}});
    if (items.empty())
        return;
    // Added rather than set: 20 rows pasted while 100 are being computed make the bar run to 120.
    sent_ += items.size();
    computer_->Start(table_->Epoch(), std::move(items), table_->Reasons());
    computedAt_ = QDateTime::currentDateTime();
    // Calling start on a running timer would begin its interval anew, so rows sent in quick
    // succession would keep putting off the collecting.
    if (!collector_->isActive())
        collector_->start();
    ShowProgress();
}

void BatchWindow::ComputeRow(std::size_t row)
{
    ComputeRows(row, 1);
}

void BatchWindow::Collect()
{
    for (BatchComputer::Done& done : computer_->TakeDone()) {
        // Results from before the table was emptied are neither stored nor counted, because
        // OpenPath has set the counts back to zero for the new rows.
        if (done.Epoch == table_->Epoch()) {
            table_->SetOutcome(done.Row, done.Generation, std::move(done.Outcome), done.Words,
                               done.Parameters, done.Cancelled);
            ++received_;
        }
    }
    if (!computer_->Busy()) {
        collector_->stop();
        // The next computation counts from zero, without the rows of this one.
        sent_ = 0;
        received_ = 0;
    }
    ShowProgress();
}

void BatchWindow::ShowProgress()
{
    const bool busy = collector_->isActive();
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    if (busy) {
        // QProgressBar shows an endless busy animation for a range of 0 to 0, and sent_ can be 0
        // while the timer still runs, for instance when every row was removed during a
        // computation.
        progress_->setRange(0, static_cast<int>(std::max<std::size_t>(sent_, 1)));
        // Collect counts a result by its epoch alone, even if the table drops it because the row
        // was edited, so the count is kept from passing the bar's end.
        progress_->setValue(static_cast<int>(std::min(received_, sent_)));
        status_->setText(Tr("BatchWindow", "計算しています…"));
        return;
    }
    const std::size_t rows = table_->Rows().size();
    const std::size_t refused = table_->Refused();
    const std::size_t cancelled = table_->Cancelled();
    // With the timer stopped, whatever was neither refused nor cancelled counts as computed: 10
    // rows with 2 refused and 1 cancelled give 7.
    QString text = Tr("BatchWindow", "%1 行を計算しました").arg(rows - refused - cancelled);
    if (refused > 0)
        text += Tr("BatchWindow", "、%1 行は計算できません (エラーの列と赤いセル)").arg(refused);
    if (cancelled > 0)
        text += Tr("BatchWindow", "、%1 行は中止しました").arg(cancelled);
    text += Tr("BatchWindow", "。");
    if (!ignoredColumns_.isEmpty())
        text += Tr("BatchWindow", " 次の列は計算に使わず、表にも載せません: ") +
                ignoredColumns_.join(Tr("BatchWindow", "、"));
    status_->setText(text);
}

void BatchWindow::closeEvent(QCloseEvent* event)
{
    // The work is stopped first, since closing deletes the window that would collect its results.
    computer_->CancelAll();
    QWidget::closeEvent(event);
}

} // namespace kermacf
