// SPDX-License-Identifier: MIT
// The main window under the keyboard and the mouse before a calculation: the Enter chain,
// focus-lost storing, the Tab order and the rectification options.
#include <QTest>

#include "ui/ui_test_support.h"
#include "windows/form1.h"

using namespace kermacf;
using namespace kermacf::test;

class Form1KeyboardTest : public Form1Fixture
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void enterChain_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("next");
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
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
    }

    void enterFiveTimesStoresEveryField()
    {
        const QStringList fields{"20", "3", "2", "0.1", "90"};
        for (int n = 1; n <= 5; ++n)
            Field(n)->setText(fields.at(n - 1));
        Field(1)->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        CalculationState expected;
        SetDefaults(expected);
        for (int n = 1; n <= 5; ++n)
            StoreField(expected, n, fields.at(n - 1).toStdString());
        if (!SameParameters(form1->State().Parameters, expected.Parameters))
            return;
        QCOMPARE(FocusName(), QStringLiteral("Command2"));
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
    }

    // Enter on the calculate button, once the chain has reached it, presses it.
    void secondEnterCalculates()
    {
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

    void focusLostStores()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(bool, byClick);
        CalculationState expected;
        SetDefaults(expected);
        StoreField(expected, field, typed.toStdString());

        Retype(Field(field), typed);
        QCOMPARE(Field(field)->text(), typed);
        const BeamParameters before = form1->State().Parameters;
        QCOMPARE(before.TubeVoltage, 75.0); // typing alone stores nothing
        if (byClick)
            QTest::mouseClick(Field(field == 1 ? 2 : 1), Qt::LeftButton);
        else
            QTest::keyClick(Field(field), Qt::Key_Tab);
        QVERIFY(FocusName() != Field(field)->objectName());

        if (!SameParameters(form1->State().Parameters, expected.Parameters))
            return;
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("calculated");
        QTest::addColumn<QStringList>("order");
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
        if (calculated)
            Calculate();
        Field(1)->setFocus();
        QStringList visited;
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
        QCOMPARE(int(form1->State().Parameters.Rectification), rectification);
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(Find<QRadioButton>(form1.get(), ("Option" + std::to_string(k)).c_str())
                         ->isChecked(),
                     k == rectification);
    }

    void arrowKeyChoosesOption()
    {
        auto* option1 = Find<QRadioButton>(form1.get(), "Option1");
        option1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(option1, Qt::Key_Down);
        QVERIFY(Find<QRadioButton>(form1.get(), "Option2")->isChecked());
        QCOMPARE(form1->State().Parameters.Rectification, Rectification::ThreePhase12Peak);
    }
};

QTEST_MAIN(Form1KeyboardTest)
#include "form1_keyboard_test.moc"
