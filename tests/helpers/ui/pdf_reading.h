// SPDX-License-Identifier: MIT
// Reading back a PDF the windows wrote, with the tools of poppler-utils and qpdf, and a printer
// that writes the PDF of a print on other paper.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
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

// Sets a printer already prepared for a report to print into a PDF at `path`, on the paper a
// print dialog would have chosen.
inline void PrintIntoPdf(QPrinter& printer, const QString& path, QPageSize::PageSizeId size,
                         QPageLayout::Orientation orientation)
{
    printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(orientation);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// Runs a tool of poppler-utils or qpdf on a PDF and returns its standard output; fails the test
// when the tool is missing or finds fault (build.sh installs both with the test packages).
inline QString RunPdfTool(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        qFatal("%s is missing: install poppler-utils and qpdf", qPrintable(tool));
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

// The words of a PDF that lie outside their page, by the boxes `pdftotext -bbox` gives them
// (from page `first` on), one per line with its box; empty when every word is inside. `words`
// counts the words looked at.
inline QString WordsOutsideTheirPage(const QString& path, int first = 1, int* words = nullptr)
{
    const QString boxes =
        RunPdfTool(QStringLiteral("pdftotext"), {"-f", QString::number(first), "-bbox", path, "-"});
    const QRegularExpression page(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">(.*?)</page>"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)<"));
    QString outside;
    int count = 0;
    for (auto pages = page.globalMatch(boxes); pages.hasNext();) {
        const QRegularExpressionMatch p = pages.next();
        const double width = p.captured(1).toDouble();
        const double height = p.captured(2).toDouble();
        for (auto it = word.globalMatch(p.captured(3)); it.hasNext(); ++count) {
            const QRegularExpressionMatch w = it.next();
            if (w.captured(1).toDouble() < 0 || w.captured(2).toDouble() < 0 ||
                w.captured(3).toDouble() > width || w.captured(4).toDouble() > height)
                outside += w.captured(0) + u'\n';
        }
    }
    if (words != nullptr)
        *words = count;
    return outside;
}

// The words of a PDF that run into the next word on their line (a name into its value), by the
// boxes `pdftotext -bbox` gives them: each pair on a line of its own; empty when none do. Words
// are on one line where their tops are within a point of each other.
inline QString OverlappingWords(const QString& path)
{
    const QString boxes = RunPdfTool(QStringLiteral("pdftotext"), {"-bbox", path, "-"});
    const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"[-0-9.]+\">([^<]*)<"));
    struct Box
    {
        double Left, Top, Right;
        QString Text;
    };
    QString overlapping;
    int number = 0;
    for (auto pages = page.globalMatch(boxes); pages.hasNext();) {
        ++number;
        std::vector<Box> words;
        for (auto it = word.globalMatch(pages.next().captured(1)); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(),
                             w.captured(3).toDouble(), w.captured(4)});
        }
        std::sort(words.begin(), words.end(), [](const Box& a, const Box& b) {
            return a.Top < b.Top - 1 || (a.Top <= b.Top + 1 && a.Left < b.Left);
        });
        for (std::size_t k = 1; k < words.size(); ++k)
            if (std::abs(words[k].Top - words[k - 1].Top) <= 1 &&
                words[k - 1].Right > words[k].Left + 0.5)
                overlapping += QStringLiteral("page %1: %2 | %3\n")
                                   .arg(number)
                                   .arg(words[k - 1].Text, words[k].Text);
    }
    return overlapping;
}

// The text without blanks and line ends, so that a line of the page is found in pdftotext's
// output however it laid the words out or broke the line.
inline QString Squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The characters of an extracted text that were not drawn as such: a face that shares one glyph
// between an ideograph and a radical or a compatibility form hands the PDF's text map the first
// code point of the glyph (水 comes back as the Kangxi radical U+2F54, ・ as U+2027).
inline QString MisreadCharacters(const QString& text)
{
    QString misread;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x2E80 && u <= 0x2FDF) || u == 0x2027 || (u >= 0xF900 && u <= 0xFAFF))
            misread += c;
    }
    return misread;
}

} // namespace kermacf::test
