// SPDX-License-Identifier: MIT
#include "text/program_identity.h"

#include <QDir>
#include <QFileInfo>

#include "program_version.h"
#include "text/language.h"
#include "windows/window_layouts.h"

namespace kermacf {
namespace {

QString Caption(const char* label)
{
    return CaptionOf(Form1Window(), *FindControl(Form1Controls(), label));
}

} // namespace

QString ProgramNameAndVersionText()
{
    return QString::fromUtf8(ProgramNameAndVersion.data(),
                             static_cast<qsizetype>(ProgramNameAndVersion.size()));
}

QString LiteratureReference()
{
    // The three lines of the reference under the main window's results.
    return Caption("Label14") + QStringLiteral(", \"") + Caption("Label15") +
           QStringLiteral("\", ") + Caption("Label16");
}

QString TableFileText(const TableSource& table)
{
    if (table.File.empty())
        return Tr("About", "(なし)");
    // UTF-16 on both systems: a Windows path may hold characters beyond its code page.
    const QString path = QString::fromStdU16String(table.File.u16string());
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString TableDigestText(const TableSource& table)
{
    return table.Sha256.empty() ? Tr("About", "(不明)") : QString::fromStdString(table.Sha256);
}

QString ForeignTableNote(const TableSource& table)
{
    return table.DiffersFromShipped ? Tr("About", "係数ファイルは同梱のものと異なります")
                                    : QString();
}

QString AboutTitle()
{
    return Tr("About", "バージョン情報");
}

QString AboutText(const TableSource& table)
{
    // The note of a table that is not the shipped one stands on a line of its own.
    const QString note = ForeignTableNote(table);
    return Tr("About", "%1\n"
                       "%5\n\n"
                       "係数ファイル: %2\n"
                       "SHA-256: %3\n%6\n"
                       "計算方法の文献:\n%4\n\n"
                       "ライセンス: MIT License (SPDX: MIT)")
               .arg(ProgramNameAndVersionText(), TableFileText(table), TableDigestText(table),
                    LiteratureReference(), Caption("Label21"),
                    note.isEmpty() ? QString() : note + QLatin1Char('\n')) +
           QStringLiteral("\n") + QtLicenceText();
}

QString QtLicenceText()
{
    // The toolkit the windows are made with, in the version running, and the licence it is used
    // under; the box's "Qt について" button shows Qt's own terms.
    return QStringLiteral("Qt %1: GNU Lesser General Public License v3 (SPDX: LGPL-3.0-only)")
        .arg(QString::fromLatin1(qVersion()));
}

} // namespace kermacf
