// SPDX-License-Identifier: MIT
// Helpers shared by the window tests: typing as a user does, collecting the messages the windows
// present, the core's own results for a setting, computed on a second CalculationState, and the
// main window opened afresh for each test with the means to drive and read it: its messages and
// About boxes collected, its save dialogs answered by the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/calculation_state.h"
#include "data/status.h"
#include "data/table_reader.h"
#include "data_location.h"
#include "factors/display_format.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "look/fonts.h"
#include "look/look.h"
#include "model/spectrum.h"
#include "report/report_notes.h"
#include "text/messages.h"
#include "windows/form1.h"
#include "windows/form4.h"
#include "windows/message_presenter.h"

namespace kermacf::test {

// The table the build copies beside the programs, where the tests are built too.
inline std::filesystem::path TablePath()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/" +
           CoefficientFileName;
}

// One message as a window presented it.
struct Message
{
    QString Title;
    QString Text;
};

// A presenter that records instead of showing a blocking box.
inline MessagePresenter Collector(std::vector<Message>& messages)
{
    return [&messages](QWidget*, const QString& title, const QString& text) {
        messages.push_back({title, text});
    };
}

// Types into a widget character by character with key events that carry their text, as an input
// method delivers full-width characters (QTest::keyClicks cannot send text beyond Latin-1).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Gives the field the focus, selects its text and types the new text over it.
inline void Retype(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        TypeText(field, text);
}

// A setting as the five field texts and the option number.
struct Setting
{
    QStringList Fields; // Text1..Text5
    int Option = 1;
};

// The state after the core's own steps for the setting, on the same table.
inline CalculationState Calculated(const Setting& setting)
{
    CalculationState state;
    if (!LoadCoefficientTable(state.Table, TablePath()).Ok)
        qFatal("the coefficient table beside the tests cannot be read");
    SetDefaults(state);
    SetRectification(state, setting.Option);
    for (int n = 1; n <= 5; ++n)
        StoreField(state, n, setting.Fields.at(n - 1).toStdString());
    if (!CalculateSpectrum(state).Ok() || !CalculateSpectrumFactors(state).Ok())
        qFatal("the setting of a test row is refused by the core");
    return state;
}

inline QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// The first caption character of a window that its control's font has no glyph for, named with
// the control ("Label21: X"); empty when every caption is drawn with glyphs of its own font.
inline QString CaptionWithoutGlyph(const QWidget* window)
{
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        const QFontMetrics metrics(widget->font());
        for (const QChar c : text)
            if (!c.isSpace() && !metrics.inFont(c))
                return widget->objectName() + ": " + c;
    }
    return {};
}

// Compares the five stored parameters one by one, so that a failure names the one that differs;
// false (with the failure recorded) when any does.
[[nodiscard]] inline bool SameParameters(const BeamParameters& actual,
                                         const BeamParameters& expected)
{
    const auto same = [](double a, double b, const char* name) {
        return QTest::qCompare(a, b, name, name, __FILE__, __LINE__);
    };
    return same(actual.TargetAngle, expected.TargetAngle, "TargetAngle") &&
           same(actual.InherentFilter, expected.InherentFilter, "InherentFilter") &&
           same(actual.AddedAl, expected.AddedAl, "AddedAl") &&
           same(actual.AddedCu, expected.AddedCu, "AddedCu") &&
           same(actual.TubeVoltage, expected.TubeVoltage, "TubeVoltage");
}

// The texts the main window starts with.
inline const QStringList DefaultFields{"12", "2.5", "1.0", "0", "75"};

// Runs the main window's load step on the table beside the tests, shows it centred and waits
// until it is active; false when either step fails.
[[nodiscard]] inline bool LoadAndShow(Form1& form1)
{
    const std::filesystem::path programFolder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    if (!form1.Load(CoefficientFileCandidates(programFolder)))
        return false;
    form1.ShowCentred();
    return QTest::qWaitForWindowActive(&form1);
}

// The child of `window` with the control name `name`; a missing one ends the test program.
template <typename T = QWidget> T* FindControl(const QObject* window, const char* name)
{
    T* object = window->findChild<T*>(QString::fromUtf8(name));
    if (object == nullptr)
        qFatal("no control %s", name);
    return object;
}

// The main window, loaded from the table beside the tests and shown centred, with the messages and
// About boxes it presented and the names its save dialogs proposed. Each test class of the main
// window derives from it and opens a fresh window in its init(), so that no test sees what
// another left behind.
class Form1Fixture : public QObject
{
protected:
    std::unique_ptr<Form1> form1;
    std::vector<Message> messages;
    std::vector<Message> informed;      // the About boxes
    QString answerPath;                 // what a save dialog answers ("" cancels)
    std::vector<QString> proposedNames; // the file names the save dialogs proposed
    std::vector<QString> proposedPaths; // with their folders
    // What the report's notes dialog answers (nullopt cancels), and the notes it was offered.
    std::optional<ReportNotes> notesAnswer = ReportNotes{};
    std::vector<ReportNotes> notesOffered;
    // Where the print dialog prints to, as a PDF file ("" cancels).
    QString printPath;

    // The texts of the messages presented since `messages` was last cleared.
    [[nodiscard]] QStringList MessageTexts() const
    {
        QStringList texts;
        for (const Message& message : messages)
            texts << message.Text;
        return texts;
    }

    // Makes a new main window, runs its load step and shows it; false when either fails.
    [[nodiscard]] bool OpenForm1()
    {
        messages.clear();
        informed.clear();
        proposedNames.clear();
        proposedPaths.clear();
        notesOffered.clear();
        notesAnswer = ReportNotes{};
        printPath.clear();
        form1 = std::make_unique<Form1>(Collector(messages), Collector(informed));
        form1->SetSavePathChooser(
            [this](QWidget*, const QString&, const QString& proposed, const QString&) {
                proposedNames.push_back(QFileInfo(proposed).fileName());
                proposedPaths.push_back(proposed);
                return answerPath;
            });
        form1->SetReportNotesAsker([this](QWidget*, ReportNotes& notes) {
            notesOffered.push_back(notes);
            if (notesAnswer)
                notes = *notesAnswer;
            return notesAnswer.has_value();
        });
        form1->SetPrinterPresence([] { return true; });
        form1->SetPrintDialogRunner([this](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printPath);
            return !printPath.isEmpty();
        });
        return LoadAndShow(*form1);
    }
    void CloseForm1()
    {
        form1.reset();
        DeleteDiscardedWindows();
    }

    template <typename T = QWidget> T* Find(const QObject* window, const char* name) const
    {
        return FindControl<T>(window, name);
    }
    QLineEdit* Field(int n) const
    {
        return Find<QLineEdit>(form1.get(), ("Text" + std::to_string(n)).c_str());
    }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(form1.get(), name); }
    QString LabelText(const QObject* window, const char* name) const
    {
        return Find<QLabel>(window, name)->text();
    }
    QString Result(const char* name) const { return LabelText(form1.get(), name); }
    static QString FocusName()
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString();
    }

    // Types the setting into the fields and chooses its option, as a user would.
    void Enter(const QStringList& fields, int option)
    {
        for (int n = 1; n <= 5; ++n)
            if (Field(n)->text() != fields.at(n - 1))
                Retype(Field(n), fields.at(n - 1));
        QTest::mouseClick(Find(form1.get(), ("Option" + std::to_string(option)).c_str()),
                          Qt::LeftButton);
    }
    void Calculate() { QTest::mouseClick(Button("Command2"), Qt::LeftButton); }
    // Types the setting, chooses its option and presses the calculate button.
    void Calculate(const Setting& setting)
    {
        Enter(setting.Fields, setting.Option);
        Calculate();
    }

    QStringList ResultTexts() const
    {
        return {Result("Label68"), Result("Label69"), Result("Label70")};
    }
    static QStringList FactorTexts(const MaterialFactors& f)
    {
        return {FromStd(FormatFactor(f.Water)), FromStd(FormatFactor(f.SoftTissue)),
                FromStd(FormatFactor(f.Skin))};
    }
    // The five value labels of Form4 in the order ShowReferenceData fills them.
    static QStringList ReferenceTexts(const Form4& form4)
    {
        QStringList texts;
        for (const char* name : {"Label6", "Label2", "Label68", "Label69", "Label70"})
            texts << form4.findChild<QLabel*>(QString::fromUtf8(name))->text();
        return texts;
    }
    static QStringList ExpectedReferenceTexts(const QStringList& fields, int option)
    {
        CalculationState state = Calculated({fields, option});
        if (!CalculateReferenceFactors(state).Ok())
            qFatal("reference factors refused");
        return QStringList{FromStd(FormatFactor(10 * state.Hvl)),
                           FromStd(FormatEnergy(state.EffectiveEnergy))} +
               FactorTexts(state.ReferenceFactors);
    }
    // `count` records of eight numbers, the fourth of record `letterRecord` spoilt by a letter.
    static QByteArray Records(int count, int letterRecord)
    {
        QByteArray text;
        for (int record = 1; record <= count; ++record)
            text += QByteArray::number(0.5 * record) +
                    (record == letterRecord ? ",1,1,x1,1,1,1,1\n" : ",1,1,1,1,1,1,1\n");
        return text;
    }
    static void DeleteDiscardedWindows()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace kermacf::test
