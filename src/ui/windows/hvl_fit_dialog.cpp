// SPDX-License-Identifier: MIT
#include "windows/hvl_fit_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "look/fonts.h"
#include "text/language.h"

namespace kermacf {

HvlFitDialog::HvlFitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("HvlFitDialog"));
    setWindowTitle(Tr("HvlFitDialog", "実測HVLから固有フィルタを求める"));
    setFont(MakeFont(GothicFace, 10.5));

    auto* caption = new QLabel(Tr("HvlFitDialog", "実測した第1半価層 (HVL)"), this);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("MeasuredHvl"));
    field_->setAlignment(Qt::AlignCenter);
    field_->setFixedWidth(110);
    caption->setBuddy(field_);
    auto* unit = new QLabel(QStringLiteral("mm Al"), this);
    auto* secondCaption = new QLabel(Tr("HvlFitDialog", "実測した第2半価層 (HVL2, 任意)"), this);
    second_ = new QLineEdit(this);
    second_->setObjectName(QStringLiteral("MeasuredHvl2"));
    second_->setAlignment(Qt::AlignCenter);
    second_->setFixedWidth(110);
    second_->setToolTip(
        Tr("HvlFitDialog", "計算した第2半価層と比べ、5 % を超えて異なるときは注記します"));
    secondCaption->setBuddy(second_);
    auto* secondUnit = new QLabel(QStringLiteral("mm Al"), this);
    auto* note =
        new QLabel(Tr("HvlFitDialog", "管電圧、整流方式、ターゲット角度と付加フィルタは主画面"
                                      "の値を使います。\n"
                                      "求めた固有フィルタを主画面に入れて計算します。"),
                   this);
    note->setObjectName(QStringLiteral("HvlFitNote"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* fit =
        buttons->addButton(Tr("HvlFitDialog", "求める"), QDialogButtonBox::AcceptRole);
    fit->setObjectName(QStringLiteral("Fit"));
    fit->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(Tr("HvlFitDialog", "キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // The dialog stays open until the fit succeeds, so that a value out of reach can be
    // corrected in place.
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { emit FitRequested(field_->text()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(caption, 0, 0);
    layout->addWidget(field_, 0, 1);
    layout->addWidget(unit, 0, 2);
    layout->setColumnStretch(3, 1);
    layout->addWidget(secondCaption, 1, 0);
    layout->addWidget(second_, 1, 1);
    layout->addWidget(secondUnit, 1, 2);
    layout->addWidget(note, 2, 0, 1, 4);
    layout->addWidget(buttons, 3, 0, 1, 4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    field_->setFocus(Qt::OtherFocusReason);
}

QString HvlFitDialog::MeasuredHvlText() const
{
    return field_->text();
}

QString HvlFitDialog::MeasuredHvl2Text() const
{
    return second_->text();
}

} // namespace kermacf
