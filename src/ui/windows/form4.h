// SPDX-License-Identifier: MIT
// The reference data window: for the last calculation, the half-value layer, the effective energy
// and the three conversion factors at the effective energy (the conventional method), under a
// note that these carry a larger theoretical error than the spectrum-weighted factors.
#pragma once

#include <QWidget>

#include "data/calculation_state.h"
#include "data/status.h"

class QLabel;

namespace kermacf {

// A modeless window without an owner and without a taskbar button of its own, placed with its
// client area at (150, 495) twips from the screen's top-left corner. Its Close button hides it;
// the close box of its title bar discards it (the owner's QPointer then becomes null).
class Form4 : public QWidget
{
    Q_OBJECT

public:
    Form4();

    // Label6 <- 10 * Hvl in mm, Label2 <- EffectiveEnergy in keV, then CalculateReferenceFactors
    // and Label68, Label69, Label70 <- its water, soft-tissue and skin factors; then the window
    // is shown. Reads only Hvl, EffectiveEnergy and the table, never the parameters. A refusal
    // of CalculateReferenceFactors is returned and the window stays hidden.
    Status ShowReferenceData(CalculationState& state);

protected:
    // A change of language puts the captions and the names a screen reader says anew.
    void changeEvent(QEvent* event) override;

private:
    QLabel& Label(const char* name) const;
};

} // namespace kermacf
