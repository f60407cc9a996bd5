// SPDX-License-Identifier: MIT
// The English edition beside the Japanese one: the windows start in Japanese with the captions as
// the layout tables give them, switch to English and back at once from the right-click menu,
// every caption fits its control in both languages (this program runs again at 150 %), the
// plot's marks follow the language, and a screen reader can name every field and result,
// announcing each result's value.

#include "text/language.h"

#include <QAccessible>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "plot/spectrum_plot.h"
#include "ui/ui_test_support.h"
#include "windows/batch_window.h"
#include "windows/form4.h"
#include "windows/spectrum_window.h"
#include "windows/window_layouts.h"

using namespace kermacf;
using namespace kermacf::test;

namespace {

const QRegularExpression Japanese(QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-"
                                                 "\\x{ffef}]"));

// The caption a control shows: a label's or button's text, a frame's title.
QString Shown(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    return {};
}

// Whether the caption lies wholly inside the control, as its font draws it: each line within the
// width (a wrapping label's and a button's lines as they wrap), the lines within the height.
bool CaptionFits(const QWidget* widget, QString* why)
{
    const QString text = Shown(widget);
    const QFontMetrics metrics(widget->font());
    QSize room = widget->size();
    int flags = Qt::AlignLeft;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        room = label->contentsRect().size();
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
    } else if (qobject_cast<const QRadioButton*>(widget) != nullptr) {
        const QStyle* style = widget->style();
        room.rwidth() -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    } else if (qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        room -= QSize(4, 2);
        flags |= Qt::TextWordWrap;
    } else if (qobject_cast<const QGroupBox*>(widget) != nullptr) {
        room.rwidth() -= 8;
        room.rheight() = metrics.height();
    }
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
    *why = QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
               .arg(widget->objectName(), text)
               .arg(needed.width())
               .arg(needed.height())
               .arg(room.width())
               .arg(room.height());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

QString SpokenName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

QString SpokenDescription(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(QAccessible::Description) : QString();
}

} // namespace

class LanguageTest : public Form1Fixture
{
    Q_OBJECT

    const Setting Default{{"12", "2.5", "1.0", "0", "75"}, 1};

    void Choose(const char* action)
    {
        auto* choice = form1->findChild<QAction*>(QString::fromUtf8(action));
        QVERIFY(choice != nullptr);
        choice->trigger();
    }

    Form4* ReferenceShown()
    {
        Calculate(Default);
        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        return form1->ReferenceWindow();
    }

    // Every caption, title and menu text both windows show.
    QStringList Texts(Form4* form4) const
    {
        QStringList texts{form1->windowTitle(), form4->windowTitle()};
        for (QWidget* window : {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form4)})
            for (const QWidget* child : window->findChildren<QWidget*>())
                if (const QString text = Shown(child); !text.isEmpty())
                    texts << text;
        for (const QAction* action : form1->actions())
            texts << action->text();
        return texts;
    }

private slots:
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup()
    {
        SetLanguage(Language::Japanese);
        CloseForm1();
    }

    void startsInJapaneseWithTheTablesCaptions()
    {
        QCOMPARE(CurrentLanguage(), Language::Japanese);
        for (const ControlRow& row : Form1Controls())
            if (row.Kind == ControlKind::Label && *row.Text != '\0' &&
                QString::fromUtf8(row.Text) != QString::fromUtf8(row.Name) &&
                std::string_view(row.Name) != "Label68")
                QCOMPARE(LabelText(form1.get(), row.Name), QString::fromUtf8(row.Text));
        QCOMPARE(Find<QRadioButton>(form1.get(), "Option3")->text(), QStringLiteral("単相全波"));
    }

    // From the right-click menu, at once and while a calculation is shown; back again gives the
    // Japanese captions as they were, and the results stay.
    void switchesToEnglishAndBackAtOnce()
    {
        Form4* form4 = ReferenceShown();
        QVERIFY(form4 != nullptr);
        const QString water = Result("Label68");
        QVERIFY(!water.isEmpty());

        Choose("ShowEnglish");
        QCOMPARE(CurrentLanguage(), Language::English);
        const QString english = Texts(form4).join(u'|');
        for (const QString& text : Texts(form4))
            if (text != QStringLiteral("日本語"))
                QVERIFY2(!Japanese.match(text).hasMatch(), qPrintable(text));
        for (const char* term : {"Water", "Soft tissue", "Skin", "Tube voltage", "filtration",
                                 "conversion factor", "Half-value layer", "Effective energy"})
            QVERIFY2(english.contains(QString::fromUtf8(term), Qt::CaseInsensitive), term);
        QCOMPARE(Result("Label68"), water);

        Choose("ShowJapanese");
        QCOMPARE(LabelText(form1.get(), "Label5"), QStringLiteral("　Ｘ線管電圧"));
        QCOMPARE(LabelText(form4, "Label7"), QStringLiteral("半価層（アルミニウム）"));
        QCOMPARE(Find<QRadioButton>(form1.get(), "Option3")->text(), QStringLiteral("単相全波"));
        QCOMPARE(Result("Label68"), water);
    }

    // The plot's marks of the effective and the mean energy are named in the language shown, by
    // the captions of the quantities.
    void plotMarksFollowTheLanguage()
    {
        const CalculationRecord record =
            RecordCalculation(Calculated(Setting{{"12", "2.5", "1.0", "0", "75"}, 1}));
        const auto marks = [&record] {
            QStringList texts;
            for (const PlotMarker& marker : SpectrumPlot(&record).Markers)
                texts << marker.Text;
            return texts;
        };
        const QStringList japanese = marks();
        QCOMPARE(japanese.size(), 2);
        QVERIFY2(japanese[0].startsWith(QStringLiteral("実効エネルギー ")),
                 qPrintable(japanese[0]));
        QVERIFY2(japanese[1].startsWith(QStringLiteral("平均エネルギー ")),
                 qPrintable(japanese[1]));
        SetLanguage(Language::English);
        const QStringList english = marks();
        QCOMPARE(english.size(), 2);
        QVERIFY2(english[0].startsWith(QStringLiteral("Effective energy ")),
                 qPrintable(english[0]));
        QVERIFY2(english[1].startsWith(QStringLiteral("Mean energy ")), qPrintable(english[1]));
        // The numbers are the same in both.
        QCOMPARE(english[0].section(u' ', -2), japanese[0].section(u' ', -2));
    }

    void everyCaptionFitsItsControlInBothLanguages()
    {
        Form4* form4 = ReferenceShown();
        QVERIFY(form4 != nullptr);
        for (const char* language : {"ShowJapanese", "ShowEnglish"}) {
            Choose(language);
            const std::pair<QWidget*, std::span<const ControlRow>> windows[] = {
                {form1.get(), Form1Controls()}, {form4, Form4Controls()}};
            for (const auto& [window, rows] : windows)
                for (const ControlRow& row : rows) {
                    if (row.Kind == ControlKind::TextBox || row.Kind == ControlKind::Picture)
                        continue;
                    const QWidget* control = Find(window, row.Name);
                    QString why;
                    QVERIFY2(CaptionFits(control, &why), qPrintable(language + why));
                }
        }
    }

    // The spectrum window with a pinned beam and the batch window, open while the language
    // changes, speak English at once: title, buttons, labels and the descriptor table's
    // headers, the pinned beam's label with them.
    void windowsBeyondTheTwoSwitchAtOnce()
    {
        Calculate(Default);
        form1->ShowSpectrum();
        SpectrumWindow* spectrum = form1->SpectrumView();
        QVERIFY(spectrum != nullptr && spectrum->PinCurrent());
        form1->ShowBatch();
        QWidget* batch = reinterpret_cast<QWidget*>(form1->BatchView());
        QVERIFY(batch != nullptr);

        Choose("ShowEnglish");
        for (QWidget* window : {static_cast<QWidget*>(spectrum), batch}) {
            QStringList texts{window->windowTitle()};
            for (const QWidget* child : window->findChildren<QWidget*>())
                if (qobject_cast<const QLabel*>(child) != nullptr ||
                    qobject_cast<const QAbstractButton*>(child) != nullptr)
                    texts << Shown(child) << child->toolTip();
            if (window == spectrum) {
                const auto* table = Find<QTableWidget>(spectrum, "BeamDescriptors");
                for (int column = 0; column < table->columnCount(); ++column)
                    texts << table->horizontalHeaderItem(column)->text();
                for (int row = 0; row < table->rowCount(); ++row)
                    texts << table->verticalHeaderItem(row)->text();
            }
            for (const QString& text : texts)
                QVERIFY2(!Japanese.match(text).hasMatch(),
                         qPrintable(window->objectName() + u' ' + text));
        }
        QVERIFY(spectrum->windowTitle().startsWith(QStringLiteral("X-ray spectrum")));
    }

    // Each field is named by its caption and unit, each result by its caption with its value.
    void aScreenReaderNamesEveryFieldAndResult()
    {
        Form4* form4 = ReferenceShown();
        QVERIFY(form4 != nullptr);
        QCOMPARE(SpokenName(Field(5)), QStringLiteral("Ｘ線管電圧 (kV)"));
        QCOMPARE(SpokenName(Field(1)), QStringLiteral("Ｘ線管ターゲット角度 (度)"));
        QCOMPARE(SpokenName(Find(form1.get(), "Label68")),
                 QStringLiteral("水吸収線量 CF ") + Result("Label68"));
        QVERIFY(SpokenName(Find(form4, "Label6")).startsWith(QStringLiteral("半価層")));

        Choose("ShowEnglish");
        QCOMPARE(SpokenName(Field(5)), QStringLiteral("Tube voltage (kV)"));
        QCOMPARE(SpokenName(Field(2)), QStringLiteral("Inherent filtration (Al eq.) (mm)"));
        QCOMPARE(SpokenName(Find(form1.get(), "Label69")),
                 QStringLiteral("Soft tissue CF ") + Result("Label69"));
        QCOMPARE(SpokenName(Find(form4, "Label2")),
                 QStringLiteral("Effective energy (keV) ") + LabelText(form4, "Label2"));

        for (const char* name :
             {"Text1", "Text2", "Text3", "Text4", "Text5", "Label68", "Label69", "Label70"}) {
            QVERIFY2(!SpokenName(Find(form1.get(), name)).isEmpty(), name);
            QVERIFY2(!SpokenDescription(Find(form1.get(), name)).isEmpty(), name);
        }
        for (const char* name :
             {"Option1", "Option2", "Option3", "Command1", "Command2", "Command3"})
            QVERIFY2(!SpokenName(Find(form1.get(), name)).isEmpty(), name);
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
