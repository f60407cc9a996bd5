// SPDX-License-Identifier: MIT
// Reading back a PDF the windows wrote, with the tools of poppler-utils.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace kermacf::test {

// The PDF tools are Linux programs, which a test program under wine cannot start: there, a test
// stops before it reads a PDF back (it has written it), and the Linux build checks the reading.
#ifdef _WIN32
#define KERMACF_SKIP_READING_PDF_ON_WINDOWS()                                                      \
    QSKIP("poppler-utils runs on Linux; the PDF was written, its reading back is checked there")
#else
#define KERMACF_SKIP_READING_PDF_ON_WINDOWS() static_cast<void>(0)
#endif

// Runs a tool of poppler-utils on a PDF and returns its standard output; fails the test when the
// tool is missing (build.sh installs poppler-utils with the test packages).
inline QString RunPdfTool(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        qFatal("%s is missing: install poppler-utils", qPrintable(tool));
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The number of pages pdfinfo reports, 0 when it names none.
inline int PdfPageCount(const QString& path)
{
    for (const QString& line : RunPdfTool(QStringLiteral("pdfinfo"), {path}).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The text of a PDF as pdftotext extracts it, in reading order.
inline QString PdfText(const QString& path)
{
    return RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
}

} // namespace kermacf::test
