// SPDX-License-Identifier: MIT
// The right-click menu of the main window and the reference data window, with its shortcuts:
// copying the results, the spectrum window, the report (saved or printed) and the About box. The
// commands that describe a calculation are enabled only while there is a completed one.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>

#include "report/report_pdf.h"
#include "text/language.h"
#include "text/program_identity.h"
#include "text/result_text.h"
#include "text/setting_text.h"
#include "windows/batch_window.h"
#include "windows/form1.h"
#include "windows/form4.h"
#include "windows/screen_fit.h"
#include "windows/selectable_labels.h"
#include "windows/spectrum_window.h"

namespace kermacf {
namespace {

void AddSeparator(QWidget& window)
{
    auto* separator = new QAction(&window);
    separator->setSeparator(true);
    window.addAction(separator);
}

} // namespace

// The menu's context in the translation.
constexpr const char* MenuContext = "Form1Menu";

void Form1::BuildMenu()
{
    const auto make = [this](const char* name, const char* text, const QKeySequence& keys,
                             void (Form1::*command)()) {
        auto* action = new QAction(Tr(MenuContext, text), this);
        action->setObjectName(QString::fromUtf8(name));
        action->setShortcut(keys);
        // The same keys work in the reference data window, which holds the action too.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        menuTexts_.emplace_back(action, text);
        return action;
    };
    // Ctrl+Shift+C, since plain Ctrl+C keeps copying the selected text of a field or a label.
    copyAction_ = make("CopyResults", QT_TRANSLATE_NOOP("Form1Menu", "結果をコピー"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &Form1::CopyResults);
    spectrumAction_ = make("ShowSpectrum", QT_TRANSLATE_NOOP("Form1Menu", "スペクトルを表示"),
                           QKeySequence(Qt::CTRL | Qt::Key_G), &Form1::ShowSpectrum);
    reportAction_ = make("SaveReport", QT_TRANSLATE_NOOP("Form1Menu", "レポートを保存 (PDF)..."),
                         QKeySequence(Qt::CTRL | Qt::Key_S), &Form1::SaveReport);
    printAction_ = make("PrintReport", QT_TRANSLATE_NOOP("Form1Menu", "印刷..."),
                        QKeySequence(Qt::CTRL | Qt::Key_P), &Form1::PrintReport);
    aboutAction_ = make("ShowAbout", QT_TRANSLATE_NOOP("Form1Menu", "バージョン情報"),
                        QKeySequence(), &Form1::ShowAbout);
    hvlFitAction_ =
        make("ShowHvlFit", QT_TRANSLATE_NOOP("Form1Menu", "実測HVLから固有フィルタを求める..."),
             QKeySequence(Qt::CTRL | Qt::Key_H), &Form1::ShowHvlFit);
    batchAction_ = make("ShowBatch", QT_TRANSLATE_NOOP("Form1Menu", "一括計算..."),
                        QKeySequence(Qt::CTRL | Qt::Key_B), &Form1::ShowBatch);

    // 表示言語: each language named in itself, so that either can be found from the other.
    auto* languages = new QMenu(this);
    languages->setObjectName(QStringLiteral("LanguageMenu"));
    auto* group = new QActionGroup(languages);
    japaneseAction_ = languages->addAction(QStringLiteral("日本語"));
    englishAction_ = languages->addAction(QStringLiteral("English"));
    japaneseAction_->setObjectName(QStringLiteral("ShowJapanese"));
    englishAction_->setObjectName(QStringLiteral("ShowEnglish"));
    for (QAction* action : {japaneseAction_, englishAction_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(japaneseAction_, &QAction::triggered, this, [] { SetLanguage(Language::Japanese); });
    connect(englishAction_, &QAction::triggered, this, [] { SetLanguage(Language::English); });
    languageAction_ = new QAction(Tr(MenuContext, "表示言語"), this);
    languageAction_->setObjectName(QStringLiteral("Language"));
    languageAction_->setMenu(languages);
    menuTexts_.emplace_back(languageAction_, QT_TRANSLATE_NOOP("Form1Menu", "表示言語"));
    TranslateMenu();

    AttachMenu(*this);
    SetLastCalculation(nullptr);
}

void Form1::TranslateMenu()
{
    for (const auto& [action, text] : menuTexts_)
        action->setText(Tr(MenuContext, text));
    japaneseAction_->setChecked(CurrentLanguage() == Language::Japanese);
    englishAction_->setChecked(CurrentLanguage() == Language::English);
}

void Form1::AttachMenu(QWidget& window)
{
    window.addAction(copyAction_);
    window.addAction(spectrumAction_);
    window.addAction(reportAction_);
    window.addAction(printAction_);
    AddSeparator(window);
    window.addAction(hvlFitAction_);
    window.addAction(batchAction_);
    AddSeparator(window);
    window.addAction(languageAction_);
    window.addAction(aboutAction_);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    if (&window == this)
        InstallLabelCopy(window);
}

void Form1::SetLastCalculation(const CalculationState* state)
{
    if (state != nullptr) {
        last_ = RecordCalculation(*state, tableSource_.DiffersFromShipped ? tableSource_.Sha256
                                                                          : std::string());
        NoteFit(*last_, state->Parameters);
    } else {
        last_.reset();
    }
    const bool calculated = last_.has_value();
    copyAction_->setEnabled(calculated);
    spectrumAction_->setEnabled(calculated);
    reportAction_->setEnabled(calculated);
    printAction_->setEnabled(calculated);
    if (!spectrum_.isNull())
        spectrum_->ShowRecord(LastCalculation());
}

std::span<const PinnedCurve> Form1::ShownPins() const
{
    if (spectrum_.isNull())
        return {};
    return spectrum_->Pins();
}

SpectrumWindow* Form1::SpectrumView() const
{
    return spectrum_.data();
}

BatchWindow* Form1::BatchView() const
{
    return batch_.data();
}

void Form1::ShowBatch()
{
    if (batch_.isNull()) {
        BatchWindowDialogs dialogs;
        dialogs.Presenter = presenter_;
        dialogs.SavePath = InSaveFolder(chooser_, saveFolder_);
        dialogs.NotesAsker = notesAsker_;
        dialogs.PrintDialog = printDialog_;
        batch_ =
            new BatchWindow(state_, tableSource_, notes_, std::move(dialogs), CurrentLanguage());
        batch_->PlaceBeside(*this);
    }
    batch_->show();
    batch_->raise();
    batch_->activateWindow();
}

const CalculationRecord* Form1::LastCalculation() const
{
    return last_ ? &*last_ : nullptr;
}

void Form1::SetSavePathChooser(SavePathChooser chooser)
{
    chooser_ = std::move(chooser);
}

void Form1::CopyResults()
{
    if (last_)
        QGuiApplication::clipboard()->setText(ResultsTsv(*last_));
}

void Form1::ShowSpectrum()
{
    if (!last_)
        return;
    const bool created = spectrum_.isNull();
    if (created) {
        spectrum_ = new SpectrumWindow(presenter_, InSaveFolder(chooser_, saveFolder_));
        spectrum_->ShowRecord(LastCalculation());
    }
    // A minimised window is brought back as it was, not left on the task bar.
    if (spectrum_->isMinimized())
        spectrum_->setWindowState((spectrum_->windowState() & ~Qt::WindowMinimized) |
                                  Qt::WindowActive);
    spectrum_->show();
    if (created)
        PlaceBeside(*spectrum_, *this);
    else
        KeepInsideScreen(*spectrum_);
    spectrum_->raise();
    spectrum_->activateWindow();
}

void Form1::SetReportNotesAsker(ReportNotesAsker asker)
{
    notesAsker_ = std::move(asker);
}

void Form1::SetPrintDialogRunner(PrintDialogRunner runner)
{
    printDialog_ = std::move(runner);
}

void Form1::SetPrinterPresence(PrinterPresence presence)
{
    printerPresence_ = std::move(presence);
}

void Form1::SaveReport()
{
    if (!last_ || !notesAsker_(this, notes_))
        return;
    const QString path = InSaveFolder(chooser_, saveFolder_)(
        this, Tr("Form1Menu", "レポートを保存"), ReportFileName(last_->State.Parameters),
        QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        WriteReport(path);
}

bool Form1::WriteReport(const QString& path)
{
    if (!last_)
        return false;
    const FileWriteResult written = WriteReportPdf(path, *last_, tableSource_, notes_, ShownPins());
    if (!written.Ok) {
        presenter_(this, Tr("Form1Menu", "レポートを保存できません"),
                   Tr("Form1Menu", "ファイルに書き込めません: %1\n%2")
                       .arg(QDir::toNativeSeparators(path), written.Reason));
        return false;
    }
    return true;
}

void Form1::PrintReport()
{
    if (!last_)
        return;
    // Without a printer, said first: the notes would be typed for nothing.
    if (!printerPresence_()) {
        presenter_(this, NoPrinterTitle(), NoPrinterText());
        return;
    }
    if (!notesAsker_(this, notes_))
        return;
    QPrinter printer(QPrinter::HighResolution);
    PrepareReportPrinter(printer, *last_);
    if (!printDialog_(this, printer))
        return;
    // Printed to a PDF file, the page is a save like the report's: Qt's PDF printer writes
    // straight into the file and reports no failed write, so a full disk would leave a cut file
    // in place of the earlier one. It goes through the report's own writer instead.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        static_cast<void>(WriteReport(printer.outputFileName()));
        return;
    }
    if (const FileWriteResult printed =
            PrintReportPage(printer, *last_, tableSource_, notes_, ShownPins());
        !printed.Ok)
        presenter_(this, Tr("Form1Menu", "印刷できません"), printed.Reason);
}

void Form1::ShowAbout()
{
    informer_(this, AboutTitle(), AboutText(tableSource_));
}

} // namespace kermacf
