// SPDX-License-Identifier: MIT
// The small dialog that asks for a measured first half-value layer, and optionally the second:
// fields in mm Al, read by the same lenient rule as the main window's fields. It only asks; the
// main window fits the inherent filtration and closes it when the fit succeeds.
#pragma once

#include <QDialog>

class QLineEdit;

namespace kermacf {

class HvlFitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HvlFitDialog(QWidget* parent);

    [[nodiscard]] QString MeasuredHvlText() const;
    // The measured second HVL as typed; empty when none was measured.
    [[nodiscard]] QString MeasuredHvl2Text() const;

signals:
    // Enter or the fit button, with the field's text as it stands.
    void FitRequested(const QString& measuredHvlText);

private:
    QLineEdit* field_ = nullptr;
    QLineEdit* second_ = nullptr;
};

} // namespace kermacf
