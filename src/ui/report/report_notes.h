// SPDX-License-Identifier: MIT
// What a report names besides the calculation, for a quality-assurance record: the facility, the
// unit or room, the person who measured and a comment. Asked for in one small dialog before the
// report is saved or printed, every field optional; the answers are kept while the program runs
// and offered again, never written anywhere but on the page.
#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QString>

class QLineEdit;

namespace kermacf {

struct ReportNotes
{
    QString Facility; // 施設
    QString Unit;     // 装置/室
    QString Operator; // 測定者
    QString Comment;  // コメント
};

// Each field's caption as on the dialog and the page, and the longest text it takes.
struct ReportNoteField
{
    const char* Caption;
    QString ReportNotes::*Member;
    int MaxLength; // characters
};
[[nodiscard]] const std::array<ReportNoteField, 4>& ReportNoteFields();

// A text as it stands on the page: on one line (line breaks and other control characters pasted
// into a field become blanks) and without blanks at its ends.
[[nodiscard]] QString NoteOnOneLine(const QString& text);

// The dialog: four fields in the order above, the first with the focus; Enter accepts (goes on to
// the file or print dialog), Esc cancels.
class ReportNotesDialog : public QDialog
{
    Q_OBJECT

public:
    ReportNotesDialog(const ReportNotes& notes, QWidget* parent);

    [[nodiscard]] ReportNotes Notes() const;

private:
    std::array<QLineEdit*, 4> fields_{};
};

// Shows the dialog modal over `parent`, filled with `notes`; on OK, `notes` takes the answers and
// the result is true. The windows take it as a value, so that tests can answer instead.
using ReportNotesAsker = std::function<bool(QWidget* parent, ReportNotes& notes)>;
[[nodiscard]] bool AskReportNotes(QWidget* parent, ReportNotes& notes);

} // namespace kermacf
