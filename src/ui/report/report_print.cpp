// SPDX-License-Identifier: MIT
#include "report/report_print.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "report/report_pdf.h"
#include "text/language.h"
#include "text/setting_text.h"
#include "windows/message_presenter.h"

namespace kermacf {

bool PrinterInstalled()
{
#ifdef _WIN32
    return !QPrinterInfo::availablePrinters().isEmpty();
#else
    return true;
#endif
}

QString NoPrinterTitle()
{
    return Tr("Report", "印刷できません");
}

QString NoPrinterText()
{
    return Tr("Report", "プリンターが登録されていません。Windows の設定の「プリンターと"
                        "スキャナー」でプリンター (Microsoft Print to PDF など) を"
                        "追加してください。");
}

bool AskToPrint(QWidget* parent, QPrinter& printer)
{
    // Windows opens no print dialog while no printer is installed: say so, rather than nothing
    // (a printer may have gone since the main window asked).
    if (!PrinterInstalled()) {
        ShowMessageBox(parent, NoPrinterTitle(), NoPrinterText());
        return false;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(Tr("Report", "レポートを印刷"));
    return dialog.exec() == QDialog::Accepted;
}

void PrepareReportPrinter(QPrinter& printer, const CalculationRecord& record)
{
    printer.setPageLayout(ReportPageLayout());
    // The job's name, and the file name the dialog proposes for printing to a PDF file.
    printer.setDocName(ReportFileName(record.State.Parameters));
    printer.setCreator(ProgramNameAndVersionText());
}

FileWriteResult PrintReportPage(QPrinter& printer, const CalculationRecord& record,
                                const TableSource& table, const ReportNotes& notes,
                                std::span<const PinnedCurve> pins)
{
    // Paper much narrower than A4 would take the page's text below a readable size: refused,
    // before anything is sent to the printer.
    const double widthMm = printer.pageLayout().paintRect(QPageLayout::Millimeter).width();
    // The width is shown in whole millimetres rounded down, so that a width just short of the
    // narrowest is never shown as that width itself.
    if (widthMm < NarrowestReportWidthMm)
        return {false, Tr("Report",
                          "用紙の印刷できる幅が %1 mm で、レポートには狭すぎます。印刷できる幅が "
                          "%2 mm 以上の用紙 (A5 縦、A4、レターなど) を選んで下さい。")
                           .arg(QString::number(static_cast<int>(widthMm)),
                                QString::number(NarrowestReportWidthMm))};
    QPainter painter;
    if (!painter.begin(&printer))
        return {false, Tr("Report", "プリンターを使い始められません。")};
    // The painter's origin is the top left of the printable area, as on the PDF page.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintReportPage(painter, QRectF(QPointF(), page.size()), printer.resolution(), record, table,
                    notes, pins);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return {false, Tr("Report", "プリンターがエラーを返しました。")};
    return {true, {}};
}

} // namespace kermacf
