// SPDX-License-Identifier: MIT
// The main window as a user meets it: the load step, the Enter chain, focus-lost storing, the Tab
// order, the options, RunCalculation and its refusals, the reference data button and the window
// it opens, the end of the program, and a coefficient file that cannot be read.
#include "form1.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "data/data_location.h"
#include "factors/display_format.h"
#include "factors/reference_factors.h"
#include "fonts.h"
#include "form4.h"
#include "look.h"
#include "messages.h"
#include "ui_test_support.h"

using namespace kermacf;
using namespace kermacf::test;

namespace {

// Takes the UTF-8 strings of the factor code into Qt's UTF-16, so that expected texts compare
// directly with label texts.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Indexed by field number minus one: at(0) belongs to Text1 and at(4), the "75", to Text5. The
// tests use it both as the expected first display and as the input of expected calculations, so a
// changed start value has to be changed here too.
const QStringList DefaultFields{"12", "2.5", "1.0", "0", "75"};

} // namespace

// init builds a loaded, active Form1 before each test function and each data row, and cleanup
// destroys it, so no row depends on an earlier one. Expected numbers are mostly not written out:
// they come from running the same setting through Calculated or StoreField without the window, and
// then comparing with what the window shows or holds.
class Form1Test : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Form1> form1;
    // Filled through the Collector given to Form1, so a refusal can be checked as data instead of
    // as a dialog that would wait for a user.
    std::vector<Message> messages;

    // Never returns null: a missing control ends the whole run with its name, which is why callers
    // dereference the result at once. Without a template argument it looks for a plain QWidget,
    // enough for a mouse click.
    template <typename T = QWidget> T* Find(const QWidget* window, const char* name) const
    {
        T* widget = window->findChild<T*>(QString::fromUtf8(name));
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit* Field(int n) const
    {
        // n runs from 1 to 5, so Field(3) finds "Text3". The temporary string lives until the end
        // of the full expression, long enough for the c_str() pointer.
        return Find<QLineEdit>(form1.get(), ("Text" + std::to_string(n)).c_str());
    }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(form1.get(), name); }
    QString Result(const char* name) const { return Find<QLabel>(form1.get(), name)->text(); }
    QString FocusName() const
    {
        // An empty name means that no widget of the program has the focus, so a comparison then
        // fails with a readable difference instead of dereferencing null.
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString();
    }

    // Types the setting into the fields and chooses its option, as a user would.
    void Enter(const QStringList& fields, int option)
    {
        // A field that already shows the wanted text is left alone. With the default setting and
        // "151" for Text5, only Text5 is retyped.
        for (int n = 1; n <= 5; ++n)
            if (Field(n)->text() != fields.at(n - 1))
                Retype(Field(n), fields.at(n - 1));
        // The option is clicked even if it is already chosen; the default option 1 therefore takes
        // the same path as the others.
        QTest::mouseClick(Find(form1.get(), ("Option" + std::to_string(option)).c_str()),
                          Qt::LeftButton);
    }
    void Calculate() { QTest::mouseClick(Button("Command2"), Qt::LeftButton); }

    QStringList ResultTexts() const
    {
        // The order water, soft tissue, skin must match FactorTexts, because the two lists are
        // compared position by position.
        return {Result("Label68"), Result("Label69"), Result("Label70")};
    }
    static QStringList FactorTexts(const MaterialFactors& f)
    {
        return {Text(FormatFactor(f.Water)), Text(FormatFactor(f.SoftTissue)),
                Text(FormatFactor(f.Skin))};
    }
    // The five value labels of Form4 in the order ShowReferenceData fills them.
    static QStringList ReferenceTexts(const Form4& form4)
    {
        QStringList texts;
        // Label6 and Label2 come first, then the three factors; ExpectedReferenceTexts builds its
        // list in the same order.
        for (const char* name : {"Label6", "Label2", "Label68", "Label69", "Label70"})
            texts << form4.findChild<QLabel*>(QString::fromUtf8(name))->text();
        return texts;
    }
    static QStringList ExpectedReferenceTexts(const QStringList& fields, int option)
    {
        // CalculateReferenceFactors works on the state that Calculated has already filled, so the
        // two calls cannot be swapped.
        CalculationState state = Calculated({fields, option});
        // QVERIFY returns without a value and so cannot stand in a function that returns a list;
        // qFatal stops the run instead.
        if (!CalculateReferenceFactors(state).Ok())
            qFatal("reference factors refused");
        // Label6 shows ten times the Hvl of the state, so the factor of 10 is applied before the
        // formatting and rounding, not after.
        return QStringList{Text(FormatFactor(10 * state.Hvl)),
                           Text(FormatEnergy(state.EffectiveEnergy))} +
               FactorTexts(state.ReferenceFactors);
    }
    // `count` records of eight numbers, the fourth of record `letterRecord` spoilt by a letter.
    static QByteArray Records(int count, int letterRecord)
    {
        // Records count from 1, so letterRecord 0 spoils none. Record 3 starts with 0.5 * 3, which
        // makes its spoilt line "1.5,1,1,x1,1,1,1,1".
        QByteArray text;
        for (int record = 1; record <= count; ++record)
            text += QByteArray::number(0.5 * record) +
                    (record == letterRecord ? ",1,1,x1,1,1,1,1\n" : ",1,1,1,1,1,1,1\n");
        return text;
    }
    static void DeleteDiscardedWindows()
    {
        // An object given to deleteLater is destroyed only when its DeferredDelete event is
        // delivered, and ordinary event processing inside a test function does not promise that.
        // Sending these events directly lets a QPointer be checked right afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // Runs once, before the first window is made, so that the windows of all tests are built with
    // the prepared look.
    void initTestCase() { PrepareApplicationLook(); }

    void init()
    {
        // Messages of the previous test go first, so each count of messages starts from zero.
        messages.clear();
        form1 = std::make_unique<Form1>(Collector(messages));
        // The table is looked for relative to the folder of the test executable. encodeName gives
        // the path in the encoding that the file system expects.
        const std::filesystem::path programFolder =
            QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
        QVERIFY(form1->Load(CoefficientFileCandidates(programFolder)));
        form1->ShowCentred();
        // QApplication::focusWidget() is null while no window of the program is active, so focus
        // and Tab checks would fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    }

    void cleanup()
    {
        // The window is destroyed before the pending deletions are sent, so that deletions its
        // destructor may post are carried out as well and nothing of it reaches the next test.
        form1.reset();
        DeleteDiscardedWindows();
    }

    void firstDisplay()
    {
        QStringList fields;
        for (int n = 1; n <= 5; ++n)
            fields << Field(n)->text();
        QCOMPARE(fields, DefaultFields);
        QVERIFY(Find<QRadioButton>(form1.get(), "Option1")->isChecked());
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
        QVERIFY(!Button("Command3")->isEnabled());
        QCOMPARE(FocusName(), QStringLiteral("Text1"));
        QVERIFY(form1->ReferenceWindow() == nullptr);
        QVERIFY(messages.empty());

        // The state holds the setting the fields show.
        CalculationState shown;
        // The expected state takes the same field texts through StoreField, so the comparison also
        // covers how a text becomes a number.
        SetDefaults(shown);
        for (int n = 1; n <= 5; ++n)
            StoreField(shown, n, DefaultFields.at(n - 1).toStdString());
        const BeamParameters& p = form1->State().Parameters;
        QCOMPARE(p.TargetAngle, shown.Parameters.TargetAngle);
        QCOMPARE(p.InherentFilter, shown.Parameters.InherentFilter);
        QCOMPARE(p.AddedAl, shown.Parameters.AddedAl);
        QCOMPARE(p.AddedCu, shown.Parameters.AddedCu);
        QCOMPARE(p.TubeVoltage, shown.Parameters.TubeVoltage);
        QCOMPARE(p.Rectification, Rectification::ConstantPotential);
    }

    void windowFrame()
    {
        QCOMPARE(form1->windowTitle(),
                 QStringLiteral(" Air kerma to absorbed dose of materials Conversion factor"));
        QCOMPARE(form1->size(), QSize(1068, 488));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(form1->minimumSize(), form1->maximumSize());
        const Qt::WindowFlags flags = form1->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // geometry() leaves out the window frame, so it is the inner area whose centre must lie on
        // the centre of the available screen area.
        QCOMPARE(form1->geometry().center(),
                 QGuiApplication::primaryScreen()->availableGeometry().center());
    }

    // Where a named face is missing its stand-in draws, whatever else is installed.
    void fontStandIns_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("standIn");
        QTest::newRow("メイリオ becomes Noto Sans CJK JP") << "メイリオ"
                                                           << "Noto Sans CJK JP";
        QTest::newRow("HG丸ｺﾞｼｯｸM-PRO becomes the rounded MotoyaLMaru") << "HG丸ｺﾞｼｯｸM-PRO"
                                                                        << "MotoyaLMaru";
        QTest::newRow("Times New Roman becomes Liberation Serif") << "Times New Roman"
                                                                  << "Liberation Serif";
    }

    void fontStandIns()
    {
        QFETCH(QString, face);
        QFETCH(QString, standIn);
        if (QFontDatabase::hasFamily(face))
            QSKIP("the face itself is installed");
        // QFontInfo tells which family is really used for drawing; QFont::family() would only
        // repeat the name that was asked for.
        QCOMPARE(QFontInfo(MakeFont(face.toUtf8().constData(), 12)).family(), standIn);
    }

    // Every caption is drawn with glyphs of its own font, never with empty boxes.
    void captionsHaveGlyphs()
    {
        // findChildren also descends into nested widgets. Widgets that are neither labels nor
        // buttons leave the text empty, so the inner loop does nothing for them.
        for (const QWidget* widget : form1->findChildren<QWidget*>()) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = label->text();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
            const QFontMetrics metrics(widget->font());
            // The loop goes over UTF-16 units, so a caption with a character outside the basic
            // plane would be tested as two halves. Spaces are left out because they need no
            // visible glyph.
            for (const QChar c : text)
                if (!c.isSpace())
                    QVERIFY2(metrics.inFont(c), qPrintable(widget->objectName() + ": " + c));
        }
    }

    void enterChain_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("next");
        // A value streamed into a row must have exactly the type of its column, hence this typed
        // constant and the int casts of the keys below.
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("Enter in Text1 moves to Text2")
            << 1 << int(Qt::Key_Return) << none << "Text2";
        QTest::newRow("Enter in Text3 moves to Text4")
            << 3 << int(Qt::Key_Return) << none << "Text4";
        QTest::newRow("Enter in Text4 moves to Text5")
            << 4 << int(Qt::Key_Return) << none << "Text5";
        QTest::newRow("Enter in Text5 moves to Command2 without pressing it")
            << 5 << int(Qt::Key_Return) << none << "Command2";
        QTest::newRow("Shift+Enter in Text2 still moves to Text3")
            << 2 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Text3";
        QTest::newRow("Ctrl+Enter in Text3 moves to Text4")
            << 3 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << "Text4";
        QTest::newRow("Alt+Enter in Text4 moves to Text5")
            << 4 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << "Text5";
        // The keypad sends Key_Enter, a different key code from the Key_Return of the main
        // keyboard, so the chain has to accept both.
        QTest::newRow("keypad Enter in Text1 moves to Text2")
            << 1 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "Text2";
    }

    void enterChain()
    {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, next);
        Field(field)->setFocus();
        QTest::keyClick(Field(field), Qt::Key(key), modifiers);
        QCOMPARE(FocusName(), next);
        // Empty results show that the key press only moved the focus. This matters most in the
        // Text5 row, where the focus arrives on the calculate button.
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
    }

    void enterFiveTimesStoresEveryField()
    {
        const QStringList fields{"20", "3", "2", "0.1", "90"};
        // setText changes the texts without moving the focus, so the values can reach the state
        // only through the five key presses that follow.
        for (int n = 1; n <= 5; ++n)
            Field(n)->setText(fields.at(n - 1));
        Field(1)->setFocus();
        // Each press goes to whichever control has the focus at that moment, so five presses walk
        // from Text1 through Text5 to Command2. A sixth would press the button.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        CalculationState expected;
        SetDefaults(expected);
        for (int n = 1; n <= 5; ++n)
            StoreField(expected, n, fields.at(n - 1).toStdString());
        const BeamParameters& p = form1->State().Parameters;
        QCOMPARE(p.TargetAngle, expected.Parameters.TargetAngle);
        QCOMPARE(p.InherentFilter, expected.Parameters.InherentFilter);
        QCOMPARE(p.AddedAl, expected.Parameters.AddedAl);
        QCOMPARE(p.AddedCu, expected.Parameters.AddedCu);
        QCOMPARE(p.TubeVoltage, expected.Parameters.TubeVoltage);
        QCOMPARE(FocusName(), QStringLiteral("Command2"));
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
    }

    // Enter on the calculate button, once the chain has reached it, presses it.
    void secondEnterCalculates()
    {
        // Starting at the last field shortens the chain: the first Enter moves to Command2 and
        // must leave the results empty, the second one calculates.
        Field(5)->setFocus();
        QTest::keyClick(Field(5), Qt::Key_Return);
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
        QTest::keyClick(Button("Command2"), Qt::Key_Return);
        QCOMPARE(ResultTexts(), FactorTexts(Calculated({DefaultFields, 1}).SpectrumFactors));
    }

    void focusLostStores_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClick"); // leave by a click on another field, else by Tab
        QTest::newRow("target angle, left by Tab") << 1 << "16" << false;
        QTest::newRow("full-width inherent filter, left by a click") << 2 << "３" << true;
        QTest::newRow("added aluminium with its unit typed after it") << 3 << "0.5mm" << false;
        QTest::newRow("emptied copper field") << 4 << "" << true;
        QTest::newRow("full-width tube voltage") << 5 << "１２０" << false;
    }

    // All five parameters are compared, not just the one typed, so a value stored into the wrong
    // parameter is noticed as well.
    void focusLostStores()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(bool, byClick);
        CalculationState expected;
        SetDefaults(expected);
        // Expected values come from StoreField on the defaults, so the rows need not say what
        // number "0.5mm" or an empty text stands for.
        StoreField(expected, field, typed.toStdString());

        Retype(Field(field), typed);
        QCOMPARE(Field(field)->text(), typed);
        // A copy, taken while the field still has the focus. In the Text5 row it must still hold
        // 75 although "１２０" has been typed.
        const BeamParameters before = form1->State().Parameters;
        QCOMPARE(before.TubeVoltage, 75.0); // typing alone stores nothing
        // The click has to land on a different field, or the focus would not be lost: Text2 when
        // Text1 is tested, Text1 for the others.
        if (byClick)
            QTest::mouseClick(Field(field == 1 ? 2 : 1), Qt::LeftButton);
        else
            QTest::keyClick(Field(field), Qt::Key_Tab);
        // Makes sure that the focus really left, since otherwise a wrong value below would point
        // to the storing instead of to the focus.
        QVERIFY(FocusName() != Field(field)->objectName());

        const BeamParameters& p = form1->State().Parameters;
        QCOMPARE(p.TargetAngle, expected.Parameters.TargetAngle);
        QCOMPARE(p.InherentFilter, expected.Parameters.InherentFilter);
        QCOMPARE(p.AddedAl, expected.Parameters.AddedAl);
        QCOMPARE(p.AddedCu, expected.Parameters.AddedCu);
        QCOMPARE(p.TubeVoltage, expected.Parameters.TubeVoltage);
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("calculated");
        QTest::addColumn<QStringList>("order");
        // Option1 stands for the whole option group, because Tab stops only at the checked button
        // of an exclusive group. Both lists end with Text1 to show that the order wraps round.
        QTest::newRow("before a calculation Command3 is skipped")
            << false << QStringList{"Text2",   "Text3",    "Text4",    "Text5",
                                    "Option1", "Command1", "Command2", "Text1"};
        QTest::newRow("after a calculation Command3 follows Command2")
            << true << QStringList{"Text2",    "Text3",    "Text4",    "Text5", "Option1",
                                   "Command1", "Command2", "Command3", "Text1"};
    }

    void tabOrder()
    {
        QFETCH(bool, calculated);
        QFETCH(QStringList, order);
        // The calculation comes before setFocus because it leaves the focus on Command3, and the
        // walk has to start at Text1.
        if (calculated)
            Calculate();
        Field(1)->setFocus();
        QStringList visited;
        // One Tab for each expected stop, eight before a calculation and nine after it.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << FocusName();
        }
        QCOMPARE(visited, order);
    }

    void optionButtons_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("rectification");
        QTest::newRow("Option2 sets three-phase twelve-peak") << QStringList{"Option2"} << 2;
        QTest::newRow("Option3 sets single-phase full-wave") << QStringList{"Option3"} << 3;
        QTest::newRow("Option1 after Option3 sets constant potential again")
            << QStringList{"Option3", "Option1"} << 1;
    }

    void optionButtons()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, rectification);
        for (const QString& name : clicks)
            QTest::mouseClick(Find(form1.get(), name.toUtf8().constData()), Qt::LeftButton);
        // The numbers of the Rectification values equal the option numbers, so one column serves
        // both for the state and for the button that must be checked.
        QCOMPARE(int(form1->State().Parameters.Rectification), rectification);
        // Goes over all three buttons to show that the chosen one is checked and the other two are
        // not.
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(Find<QRadioButton>(form1.get(), ("Option" + std::to_string(k)).c_str())
                         ->isChecked(),
                     k == rectification);
    }

    void arrowKeyChoosesOption()
    {
        auto* option1 = Find<QRadioButton>(form1.get(), "Option1");
        option1->setFocus(Qt::TabFocusReason);
        // Down in an exclusive group moves to the next button and checks it without a click, so
        // the state has to follow this way of choosing too.
        QTest::keyClick(option1, Qt::Key_Down);
        QVERIFY(Find<QRadioButton>(form1.get(), "Option2")->isChecked());
        QCOMPARE(form1->State().Parameters.Rectification, Rectification::ThreePhase12Peak);
    }

    void calculation_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("option");
        QTest::newRow("the starting setting") << DefaultFields << 1;
        QTest::newRow("three-phase twelve-peak at 100 kV behind 0.2 mm copper")
            << QStringList{"12", "2.5", "1.0", "0.2", "100"} << 2;
        QTest::newRow("single-phase full-wave at 50 kV, 20 degrees")
            << QStringList{"20", "2.5", "0", "0", "50"} << 3;
        QTest::newRow("full-width digits typed into every field")
            << QStringList{"１６", "３", "２．５", "０", "１２０"} << 1;
    }

    void calculation()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, option);
        Enter(fields, option);
        Calculate();
        // The window must show what the same setting gives without it, formatted the same way; the
        // numbers themselves are not judged here.
        QCOMPARE(ResultTexts(), FactorTexts(Calculated({fields, option}).SpectrumFactors));
        QVERIFY(Button("Command3")->isEnabled());
        // The focus can move to Command3 only because the calculation has enabled it.
        QCOMPARE(FocusName(), QStringLiteral("Command3"));
        QVERIFY(messages.empty());
    }

    // Events pending when the beam model has finished run before the factors are shown.
    void pendingEventsRunBeforeTheFactors()
    {
        double hvlSeen = 0.0;
        // The start values show whether the lambda ran: if RunCalculation handled no events,
        // hvlSeen would stay 0 and waterSeen "not run", and both comparisons would fail.
        QString waterSeen = QStringLiteral("not run");
        QTimer::singleShot(0, form1.get(), [&] {
            hvlSeen = form1->State().Hvl;
            waterSeen = Result("Label68");
        });
        // No event loop runs in this function, so the timer can fire only inside RunCalculation.
        // At that point the Hvl must already be set while Label68 is still empty.
        form1->RunCalculation();
        QCOMPARE(hvlSeen, Calculated({DefaultFields, 1}).Hvl);
        QCOMPARE(waterSeen, QString());
        QVERIFY(!Result("Label68").isEmpty());
    }

    // A calculation refused among the pending events of a good one leaves nothing to show: the
    // outer calculation does not go on to factors of the refused setting.
    void refusedCalculationAmongPendingEvents()
    {
        // The lambda runs inside the outer RunCalculation, so its own call is nested. It is
        // refused because 151 is above the limit of 150 kV.
        QTimer::singleShot(0, form1.get(), [&] {
            Field(5)->setText(QStringLiteral("151"));
            form1->RunCalculation();
        });
        form1->RunCalculation();
        // Exactly one message: the nested run reports its refusal, and the outer run stops without
        // a second one.
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
        QVERIFY(!Button("Command3")->isEnabled());
    }

    void referenceDataOnce_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("closed by its Close button") << false;
        QTest::newRow("closed by its title-bar close box") << true;
    }

    void referenceDataOnce()
    {
        QFETCH(bool, byCloseBox);
        Calculate();
        QTest::keyClick(Button("Command3"), Qt::Key_Return);
        // QPointer turns null when the window is deleted, which lets the checks below tell a
        // deleted window from a hidden one.
        QPointer<Form4> form4 = form1->ReferenceWindow();
        QVERIFY(form4 != nullptr && form4->isVisible());
        QVERIFY(!form4->isModal());
        QVERIFY(form4->parentWidget() == nullptr);
        QVERIFY(!Button("Command3")->isEnabled());

        if (byCloseBox)
            form4->close();
        else
            QTest::mouseClick(Find(form4.data(), "Command1"), Qt::LeftButton);
        // Must come before isNull() is read, because a window waiting for its deferred deletion
        // still exists.
        DeleteDiscardedWindows();
        // The close box deletes the window, while its Close button only hides it.
        QCOMPARE(form4.isNull(), byCloseBox);
        QVERIFY(form4.isNull() || !form4->isVisible());
        // Closing the window in either way does not give the button back;
        // newCalculationHidesReference shows that another calculation does.
        QVERIFY(!Button("Command3")->isEnabled());
    }

    // Form4 describes the last calculation even when a field changed after it.
    void referenceDataOfTheLastCalculation()
    {
        Calculate();
        const QStringList results = ResultTexts();
        Retype(Field(5), QStringLiteral("100"));
        QTest::keyClick(Field(5), Qt::Key_Tab);
        // The new voltage has reached the state while the shown factors still belong to 75 kV. The
        // reference window opened below must follow the factors, not the state's parameters.
        QCOMPARE(form1->State().Parameters.TubeVoltage, 100.0);
        QCOMPARE(ResultTexts(), results);

        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        QCOMPARE(ReferenceTexts(*form1->ReferenceWindow()),
                 ExpectedReferenceTexts(DefaultFields, 1));
    }

    void newCalculationHidesReference_data()
    {
        QTest::addColumn<bool>("discardFirst"); // close Form4 by its close box before
        QTest::newRow("the shown window is hidden and refilled") << false;
        QTest::newRow("a discarded window is made anew, fully filled") << true;
    }

    void newCalculationHidesReference()
    {
        QFETCH(bool, discardFirst);
        Calculate();
        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        QPointer<Form4> first = form1->ReferenceWindow();
        // After this block first is null, since the discarded window has been deleted; otherwise
        // it still points to the shown one.
        if (discardFirst) {
            first->close();
            DeleteDiscardedWindows();
        }

        const QStringList fields{"12", "2.5", "1.0", "0", "90"};
        Retype(Field(5), fields.at(4));
        Calculate();
        Form4* form4 = form1->ReferenceWindow();
        QVERIFY(form4 != nullptr && !form4->isVisible());
        // Hidden and reused gives the same pointer. After a discard, first is null, so the
        // comparison does not depend on whether the new window happens to get the old address.
        QCOMPARE(form4 == first.data(), !discardFirst);
        QVERIFY(Button("Command3")->isEnabled());

        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        // form4 was fetched before the button was pressed, so this also shows that the button
        // shows the window already made and does not replace it.
        QVERIFY(form4->isVisible());
        QCOMPARE(ReferenceTexts(*form4), ExpectedReferenceTexts(fields, 1));
    }

    void endingTheProgram_data()
    {
        QTest::addColumn<bool>("byExitButton");
        QTest::addColumn<bool>("referenceShown");
        QTest::newRow("Exit with the reference window shown") << true << true;
        QTest::newRow("main close box with the reference window shown") << false << true;
        QTest::newRow("Exit before any calculation") << true << false;
    }

    void endingTheProgram()
    {
        QFETCH(bool, byExitButton);
        QFETCH(bool, referenceShown);
        if (referenceShown) {
            Calculate();
            QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        }
        // Null in the row without a calculation, because no reference window has been made by
        // then.
        QPointer<Form4> form4 = form1->ReferenceWindow();
        // Queued so that it runs once exec() is under way; a request to quit made before the loop
        // starts would have no effect on it.
        QTimer::singleShot(0, form1.get(), [&] {
            if (byExitButton)
                QTest::mouseClick(Button("Command1"), Qt::LeftButton);
            else
                form1->close();
        });
        QTimer guard; // ends a loop that the program failed to end
        guard.setSingleShot(true);
        // Exit code 99 differs from the expected 0, so a program that does not end fails the
        // comparison after five seconds instead of hanging the run.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form1->isVisible());
        QVERIFY(form4.isNull() || !form4->isVisible());
    }

    void refusedCalculation_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("named"); // what the message must say
        QTest::newRow("tube voltage above 150 kV") << QStringList{"12", "2.5", "1.0", "0", "151"}
                                                   << QStringList{"Ｘ線管電圧", "151 kV", "150 kV"};
        QTest::newRow("tube voltage below 2.5 kV") << QStringList{"12", "2.5", "1.0", "0", "2"}
                                                   << QStringList{"Ｘ線管電圧", "2 kV", "2.5 kV"};
        QTest::newRow("target angle of 0") << QStringList{"0", "2.5", "1.0", "0", "75"}
                                           << QStringList{"Ｘ線管ターゲット角度", "0 度", "12 度"};
        // The largest double is about 1.8e308, so 1e999 cannot be held and must be refused as too
        // large, not passed on as infinity.
        QTest::newRow("tube voltage beyond the double range")
            << QStringList{"12", "2.5", "1.0", "0", "1e999"}
            << QStringList{"「Ｘ線管電圧」", "大きすぎ"};
        // This row and the two after it are refused because of the air kerma that results, not
        // because a single entry is unreadable.
        QTest::newRow("copper so thick that no air kerma is left")
            << QStringList{"12", "2.5", "1.0", "1000", "75"}
            << QStringList{"空気カーマが残りません", "フィルタを薄く"};
        QTest::newRow("negative aluminium so thick that the air kerma overflows")
            << QStringList{"12", "2.5", "-1000", "0", "75"}
            << QStringList{"空気カーマが有限の値になりません", "0 mm 以上"};
        QTest::newRow("no filtration leaves too much air kerma below 2 keV")
            << QStringList{"12", "0", "0", "0", "30"}
            << QStringList{"2 keV 以下", "0.1 %", "固有フィルタ (Al当量) を厚く"};
    }

    // A refusal after a good calculation leaves no earlier value beside the new parameters.
    void refusedCalculation()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, named);
        Calculate();
        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        // The second calculation hides the reference window and enables Command3 again. The
        // refusal therefore meets a filled window and an enabled button, and the checks at the end
        // cannot pass merely because nothing had been there.
        Calculate();
        QVERIFY(Button("Command3")->isEnabled());

        Enter(fields, 1);
        Calculate();
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(messages[0].Title, RefusalTitle());
        for (const QString& part : named)
            QVERIFY2(messages[0].Text.contains(part), qPrintable(messages[0].Text));
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
        QVERIFY(!Button("Command3")->isEnabled());
        // The window was only hidden, never closed by its close box, so the pointer is not null
        // here.
        QVERIFY(!form1->ReferenceWindow()->isVisible());
    }

    void unreadableTable_data()
    {
        QTest::addColumn<QByteArray>("content"); // of the file in the first place
        QTest::addColumn<QStringList>("named");
        // Empty content means that no file is written at all, and the message must then name both
        // places.
        QTest::newRow("no file in any place")
            << QByteArray() << QStringList{"ファイルがありません", "/place1/", "/place2/"};
        QTest::newRow("a letter where a number belongs")
            << Records(300, 3)
            << QStringList{"3 行 9 文字目", "レコード 3 の 4 番目", "数値ではありません", "「x1」",
                           "/place1/"};
        // A full table has 300 records of 8 numbers, 2400 in all; ten records give 80.
        QTest::newRow("a file that ends after ten records")
            << Records(10, 0) << QStringList{"途中で終わっています", "2400 個のうち 80 個"};
    }

    void unreadableTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, named);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Only place1 gets a folder, so the second place cannot be read in any row.
        QDir(folder.path()).mkpath(QStringLiteral("place1"));
        const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
        const std::vector<std::filesystem::path> places{base / "place1" / CoefficientFileName,
                                                        base / "place2" / CoefficientFileName};
        // The temporary stream is closed at the end of this statement, so the whole content is in
        // the file before Load reads it. Binary mode keeps the line ends as they are.
        if (!content.isEmpty())
            std::ofstream(places[0], std::ios::binary) << content.toStdString();

        std::vector<Message> seen;
        // A second window with its own collector, because the one from init has already loaded its
        // table.
        Form1 window(Collector(seen));
        QVERIFY(!window.Load(places));
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].Title, TableFailureTitle());
        QVERIFY(seen[0].Text.contains(QStringLiteral("Att_coeff2023.dat")));
        for (const QString& part : named)
            QVERIFY2(seen[0].Text.contains(part), qPrintable(seen[0].Text));
    }

    void tableFromTheFirstReadablePlace_data()
    {
        QTest::addColumn<bool>("firstBroken");
        QTest::newRow("a broken file in the working directory falls back to the next place")
            << true;
        QTest::newRow("a readable file in the working directory is taken first") << false;
    }

    void tableFromTheFirstReadablePlace()
    {
        QFETCH(bool, firstBroken);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
        const std::vector<std::filesystem::path> places{base / "first.dat", TablePath()};
        QByteArray first;
        // The third number of each record is 3, which marks values that come from this file.
        for (int record = 1; record <= 300; ++record)
            first += QByteArray::number(0.5 * record) + ",2,3,4,5,6,7,8\n";
        // The first five records take 86 bytes, so a cut at 100 ends inside the sixth, after its
        // seventh number.
        if (firstBroken)
            first.truncate(100);
        std::ofstream(places[0], std::ios::binary) << first.toStdString();

        std::vector<Message> seen;
        Form1 window(Collector(seen));
        QVERIFY(window.Load(places));
        // No message in either row: a broken first file is passed over silently as long as a later
        // place can be read.
        QVERIFY(seen.empty());
        CoefficientTable beside;
        QVERIFY(LoadCoefficientTable(beside, TablePath()).Ok);
        // With the first file intact the value is its marker 3; with it broken, the value must
        // equal the one read directly from the second place.
        QCOMPARE(window.State().Table.MuAl[1], firstBroken ? beside.MuAl[1] : 3.0);
    }

    // Both windows after a calculation, for review, and with KERMACF_UPDATE_DOC_IMAGES set for
    // the user documentation as well.
    void screenshots()
    {
        Calculate();
        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        Form4* form4 = form1->ReferenceWindow();
        // The reference window has just been shown, so the test waits until it is on the screen
        // before taking its picture.
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        QStringList folders{QStringLiteral(KERMACF_SCREENSHOT_DIR)};
        if (qEnvironmentVariableIsSet("KERMACF_UPDATE_DOC_IMAGES"))
            folders << QStringLiteral(KERMACF_DOC_IMAGES_DIR);
        for (const QString& folder : folders) {
            // mkpath also succeeds when the folder already exists, so repeated runs simply
            // overwrite the two pictures.
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(form1->grab().save(folder + QStringLiteral("/form1.png")));
            QVERIFY(form4->grab().save(folder + QStringLiteral("/form4.png")));
        }
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The moc output is
// included below because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
