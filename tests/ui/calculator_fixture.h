// SPDX-License-Identifier: MIT
// A main window loaded from the table beside the tests and shown on the offscreen screen, with
// its messages and About boxes collected and its save dialogs answered by the test; typing a
// setting and calculating as a user does; and running the PDF tools of poppler-utils.
#pragma once

#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include "data_location.h"
#include "form1.h"
#include "ui_test_support.h"

namespace kermacf::test {

class CalculatorFixture
{
public:
    std::unique_ptr<Form1> form1;
    std::vector<Message> messages;
    std::vector<Message> informed;
    QString answerPath; // what the save dialog answers ("" cancels)
    std::vector<QString> proposedNames;

    bool Start()
    {
        messages.clear();
        informed.clear();
        proposedNames.clear();
        form1 = std::make_unique<Form1>(Collector(messages), Collector(informed));
        form1->SetSavePathChooser(
            [this](QWidget*, const QString&, const QString& proposed, const QString&) {
                proposedNames.push_back(proposed);
                return answerPath;
            });
        return LoadAndShow(*form1);
    }

    void Stop()
    {
        form1.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T = QWidget> T* Find(const QObject* window, const char* name) const
    {
        return FindControl<T>(window, name);
    }

    QLineEdit* Field(int n) const
    {
        return Find<QLineEdit>(form1.get(), ("Text" + std::to_string(n)).c_str());
    }

    // Types the setting into the fields, chooses its option and presses the calculate button.
    void Calculate(const Setting& setting)
    {
        for (int n = 1; n <= 5; ++n)
            if (Field(n)->text() != setting.Fields.at(n - 1))
                Retype(Field(n), setting.Fields.at(n - 1));
        QTest::mouseClick(Find(form1.get(), ("Option" + std::to_string(setting.Option)).c_str()),
                          Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(form1.get(), "Command2"), Qt::LeftButton);
    }

    QString LabelText(const QWidget* window, const char* name) const
    {
        return Find<QLabel>(window, name)->text();
    }
};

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
