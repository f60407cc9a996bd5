// SPDX-License-Identifier: MIT
// Helpers shared by the window tests: typing as a user does, collecting the messages the windows
// present, and the core's own results for a setting, computed on a second CalculationState.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <vector>

#include "data/calculation_state.h"
#include "data/status.h"
#include "data/table_reader.h"
#include "factors/spectrum_factors.h"
#include "message_presenter.h"
#include "model/spectrum.h"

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

} // namespace kermacf::test
