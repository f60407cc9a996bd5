// SPDX-License-Identifier: MIT
// The main window's fit of the inherent filtration to a measured first HVL: the dialog that asks
// for it, the core's HVL match on the fields as they stand, and the note of the fit that the
// record of the calculation keeps while its setting is the fitted one.
#include <cmath>

#include <QLineEdit>

#include "data/field_text.h"
#include "data/parameter_checks.h"
#include "matching/hvl_match.h"
#include "text/messages.h"
#include "windows/form1.h"
#include "windows/hvl_fit_dialog.h"
#include "windows/screen_fit.h"

namespace kermacf {
namespace {

bool SameSetting(const BeamParameters& a, const BeamParameters& b)
{
    return a.TargetAngle == b.TargetAngle && a.InherentFilter == b.InherentFilter &&
           a.AddedAl == b.AddedAl && a.AddedCu == b.AddedCu && a.TubeVoltage == b.TubeVoltage &&
           a.Rectification == b.Rectification;
}

} // namespace

void Form1::ShowHvlFit()
{
    const bool created = hvlDialog_.isNull();
    if (created) {
        hvlDialog_ = new HvlFitDialog(this);
        hvlDialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(hvlDialog_, &HvlFitDialog::FitRequested, this, [this](const QString& text) {
            if (FitMeasuredHvl(text, hvlDialog_->MeasuredHvl2Text()) && !hvlDialog_.isNull())
                hvlDialog_->accept();
        });
    }
    // Modal to the main window, without blocking the event loop that the calculation runs in.
    hvlDialog_->open();
    if (created)
        PlaceBeside(*hvlDialog_, *this);
    else
        KeepInsideScreen(*hvlDialog_);
    hvlDialog_->raise();
    hvlDialog_->activateWindow();
}

HvlFitDialog* Form1::HvlDialog() const
{
    return hvlDialog_.data();
}

bool Form1::FitMeasuredHvl(const QString& measuredHvlText, const QString& measuredHvl2Text)
{
    QWidget* const over = hvlDialog_.isNull() ? static_cast<QWidget*>(this) : hvlDialog_.data();
    // A measured value is one number: the lenient rule of the five fields would end "3,2" at the
    // comma and fit to 3 mm. A comma, half- or full-width, is refused as a decimal comma.
    const auto hasComma = [](const QString& text) {
        return text.contains(u',') || text.contains(QChar(0xFF0C));
    };
    if (hasComma(measuredHvlText) || hasComma(measuredHvl2Text)) {
        const bool second = !hasComma(measuredHvlText);
        presenter_(
            over, HvlFitTitle(),
            MeasuredHvlDecimalCommaMessage(second ? measuredHvl2Text : measuredHvlText, second));
        return false;
    }
    const double measuredMm = ParseLeadingNumber(measuredHvlText.toStdString());
    if (!std::isfinite(measuredMm) || !(measuredMm > 0.0)) {
        presenter_(over, HvlFitTitle(), MeasuredHvlNotPositiveMessage(measuredHvlText));
        return false;
    }
    std::optional<double> measured2Mm;
    if (!measuredHvl2Text.trimmed().isEmpty()) {
        measured2Mm = ParseLeadingNumber(measuredHvl2Text.toStdString());
        if (!std::isfinite(*measured2Mm) || !(*measured2Mm > 0.0)) {
            presenter_(over, HvlFitTitle(), MeasuredHvl2NotPositiveMessage(measuredHvl2Text));
            return false;
        }
    }
    // A trial state: the fields as they stand, the inherent filtration being what is sought.
    // Nothing of the window's state changes unless the fit succeeds.
    CalculationState trial = state_;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        StoreField(trial, static_cast<int>(i) + 1, fields_[i]->text().toStdString());
    trial.Parameters.InherentFilter = 0.0;
    if (const Status status = CheckPhysicalSetting(trial.Parameters); !status.Ok()) {
        presenter_(over, HvlFitTitle(), RefusalMessage(status));
        return false;
    }
    const HvlMatchResult match = MatchInherentFilter(trial, measuredMm);
    if (!match.Ok) {
        presenter_(over, HvlFitTitle(),
                   match.Error.Refusal.Ok() ? HvlOutOfReachMessage(measuredMm, match.Error)
                                            : RefusalMessage(match.Error.Refusal));
        return false;
    }
    const std::string filterText = ResolvedFilterText(trial, measuredMm, match.InherentFilterMm);
    fields_[1]->setText(QString::fromStdString(filterText));
    StoreField(trial, InputField::InherentFilter, filterText);
    fit_ = FittedSetting{measuredMm, trial.Parameters, measured2Mm};
    // The calculation exactly as the calculate button runs it, from the fields.
    RunCalculation();
    return last_.has_value();
}

void Form1::NoteFit(CalculationRecord& record, const BeamParameters& calculated)
{
    if (fit_ && SameSetting(fit_->Parameters, calculated)) {
        record.MeasuredHvlMm = fit_->MeasuredHvlMm;
        record.MeasuredHvl2Mm = fit_->MeasuredHvl2Mm;
    } else {
        fit_.reset();
    }
}

} // namespace kermacf
