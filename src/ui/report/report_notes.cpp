// SPDX-License-Identifier: MIT
#include "report/report_notes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/fonts.h"
#include "text/language.h"

namespace kermacf {

const std::array<ReportNoteField, 4>& ReportNoteFields()
{
    // Long enough for a hospital's name or a sentence, short enough that the page stays one page.
    static const std::array<ReportNoteField, 4> fields{{
        {QT_TRANSLATE_NOOP("ReportNotes", "施設"), &ReportNotes::Facility, 60},
        {QT_TRANSLATE_NOOP("ReportNotes", "装置/室"), &ReportNotes::Unit, 60},
        {QT_TRANSLATE_NOOP("ReportNotes", "測定者"), &ReportNotes::Operator, 40},
        {QT_TRANSLATE_NOOP("ReportNotes", "コメント"), &ReportNotes::Comment, 200},
    }};
    return fields;
}

QString NoteOnOneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return line.trimmed();
}

ReportNotesDialog::ReportNotesDialog(const ReportNotes& notes, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportNotesDialog"));
    setWindowTitle(Tr("ReportNotes", "レポートの記載事項"));
    setFont(MakeFont(GothicFace, 9.75));
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const ReportNoteField& field = ReportNoteFields()[i];
        auto* edit = new QLineEdit(notes.*field.Member, this);
        edit->setObjectName(QString::fromUtf8(field.Caption));
        edit->setMaxLength(field.MaxLength);
        edit->setMinimumWidth(320);
        form->addRow(Tr("ReportNotes", field.Caption), edit);
        fields_[i] = edit;
    }
    auto* hint = new QLabel(
        Tr("ReportNotes", "どれも任意です。プログラムを終了するまで次のレポートにも使われます\n"
                          "(ファイルには保存されません)。"),
        this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    fields_[0]->setFocus(Qt::OtherFocusReason);
}

ReportNotes ReportNotesDialog::Notes() const
{
    ReportNotes notes;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        notes.*ReportNoteFields()[i].Member = NoteOnOneLine(fields_[i]->text());
    return notes;
}

bool AskReportNotes(QWidget* parent, ReportNotes& notes)
{
    ReportNotesDialog dialog(notes, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    notes = dialog.Notes();
    return true;
}

} // namespace kermacf
