// SPDX-License-Identifier: MIT
#include "windows/form1.h"

#include <vector>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "data/parameter_checks.h"
#include "data/table_reader.h"
#include "data_location.h"
#include "factors/display_format.h"
#include "factors/spectrum_factors.h"
#include "model/spectrum.h"
#include "shipped_table.h"
#include "text/messages.h"
#include "windows/accessible_names.h"
#include "windows/batch_window.h"
#include "windows/form4.h"
#include "windows/screen_fit.h"
#include "windows/selectable_labels.h"
#include "windows/spectrum_window.h"
#include "windows/window_layouts.h"

namespace kermacf {
namespace {

// What a screen reader says of the fields and results: each named after its caption and unit.
constexpr const char* FieldDescription =
    QT_TRANSLATE_NOOP("Form1", "計算する条件。Enter で次の欄へ進みます。");
constexpr const char* ResultDescription =
    QT_TRANSLATE_NOOP("Form1", "Ｘ線スペクトルを基にした、空気カーマから吸収線量への変換係数");
constexpr AccessibleControl Spoken[] = {
    // The option buttons keep their captions as names; the description gives the waveform in
    // full where the English caption is shortened to fit its control.
    {"Option1", "Option1", nullptr,
     QT_TRANSLATE_NOOP("Form1", "高電圧整流方式: 定電圧 (インバータを含む)")},
    {"Option2", "Option2", nullptr, QT_TRANSLATE_NOOP("Form1", "高電圧整流方式: 三相12ピーク")},
    {"Option3", "Option3", nullptr, QT_TRANSLATE_NOOP("Form1", "高電圧整流方式: 単相全波整流")},
    {"Text1", "Label1", "Label9", FieldDescription},
    {"Text2", "Label2", "Label10", FieldDescription},
    {"Text3", "Label3", "Label11", FieldDescription},
    {"Text4", "Label4", "Label12", FieldDescription},
    {"Text5", "Label5", "Label13", FieldDescription},
    {"Label68", "Label39", nullptr, ResultDescription},
    {"Label69", "Label54", nullptr, ResultDescription},
    {"Label70", "Label58", nullptr, ResultDescription},
};

template <typename T> T* Child(const QWidget& window, const char* name)
{
    return window.findChild<T*>(QString::fromUtf8(name));
}

TableLoadError MissingFile()
{
    TableLoadError error;
    error.Fault = TableFault::FileMissing;
    error.Reason = "the file does not exist";
    return error;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

Form1::Form1(MessagePresenter presenter, MessagePresenter informer)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      presenter_(std::move(presenter)), informer_(std::move(informer))
{
    // The first window of the run chooses the scale both fixed layouts are drawn at.
    ChooseLayoutScaleOnce();
    ApplyWindowSetting(*this, Form1Window());
    BuildControls(*this, Form1Window(), Form1Controls(), Form1Lines());

    const char* const fieldNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = Child<QLineEdit>(*this, fieldNames[i]);
        fields_[i]->installEventFilter(this);
    }
    results_ = {Child<QLabel>(*this, "Label68"), Child<QLabel>(*this, "Label69"),
                Child<QLabel>(*this, "Label70")};
    options_ = {Child<QRadioButton>(*this, "Option1"), Child<QRadioButton>(*this, "Option2"),
                Child<QRadioButton>(*this, "Option3")};
    command1_ = Child<QPushButton>(*this, "Command1");
    command2_ = Child<QPushButton>(*this, "Command2");
    command3_ = Child<QPushButton>(*this, "Command3");

    // Choosing an option, by mouse or by the arrow keys, sets the waveform at once.
    for (int k = 1; k <= 3; ++k)
        connect(options_[k - 1], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                SetRectification(state_, k);
        });
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);
    connect(command2_, &QPushButton::clicked, this, &Form1::RunCalculation);
    connect(command3_, &QPushButton::clicked, this, &Form1::Command3Click);

    // Tab order: the five fields, the option group, Exit, calculate, reference data.
    QWidget* const order[] = {fields_[0], fields_[1],  fields_[2],  fields_[3],
                              fields_[4], options_[0], options_[1], options_[2],
                              command1_,  command2_,   command3_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    for (QLabel* label : results_)
        MakeSelectable(*label);
    BuildMenu();
    NameForScreenReaders(*this, Form1Window(), Form1Controls(), Spoken);
}

void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        TranslateControls(*this, Form1Window(), Form1Controls());
        TranslateMenu();
        NameForScreenReaders(*this, Form1Window(), Form1Controls(), Spoken);
    }
    QWidget::changeEvent(event);
}

Form1::~Form1()
{
    delete form4_.data();
    delete spectrum_.data();
    delete batch_.data();
}

Form4* Form1::ReferenceWindow() const
{
    return form4_.data();
}

bool Form1::Load(std::span<const std::filesystem::path> places)
{
    // 1. The coefficient table, from the first place where anything has its name: a damaged
    // file there stops the start rather than letting an older copy elsewhere be used unnoticed.
    const CoefficientFileChoice choice = ChooseCoefficientFile(places);
    std::vector<TableAttempt> attempts;
    for (const std::filesystem::path& place : choice.Searched)
        if (place != choice.File)
            attempts.push_back({place, MissingFile()});
    // Started from inside a zip, the program stands alone in a temporary folder.
    const bool insideZip = RunsFromInsideZip(RunningExecutableDirectory());
    if (!choice.Found()) {
        presenter_(nullptr, TableFailureTitle(), TableFailureMessage(attempts, insideZip));
        return false;
    }
    const TableLoadResult result = LoadCoefficientTable(state_.Table, choice.File);
    if (!result.Ok) {
        attempts.push_back({choice.File, result.Error});
        presenter_(nullptr, TableFailureTitle(), TableFailureMessage(attempts, insideZip));
        return false;
    }
    tableSource_ = result.Source;
    tableSource_.DiffersFromShipped = !MatchesShippedTable(state_.Table);
    std::error_code ec;
    if (const std::filesystem::path absolute = std::filesystem::absolute(choice.File, ec); !ec)
        tableSource_.File = absolute;
    // The author notice tells which table every number on this window comes from.
    Child<QLabel>(*this, "Label63")->setToolTip(CoefficientFileToolTip(tableSource_));

    // 2. The default parameters, and the same setting as text in the fields.
    SetDefaults(state_);
    const std::span<const ControlRow> layout = Form1Controls();
    for (QLineEdit* field : fields_)
        field->setText(
            QString::fromUtf8(FindControl(layout, field->objectName().toUtf8().constData())->Text));
    options_[0]->setChecked(true);

    // 3. and 4. No results yet, so nothing to show as reference data.
    for (QLabel* label : results_)
        label->clear();
    AnnounceValues(*this);
    command3_->setEnabled(false);
    fields_[0]->setFocus();
    // A table of other numbers may be brought on purpose (a newer evaluation): used, and said at
    // the start in a box the user acknowledges, as every output of its results says it too.
    if (tableSource_.DiffersFromShipped)
        presenter_(nullptr, ForeignTableTitle(), ForeignTableMessage(tableSource_));
    return true;
}

void Form1::ShowCentred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        setGeometry(place);
    }
    show();
}

void Form1::RunCalculation()
{
    // 1. No reference data of an earlier calculation stays in view.
    ReferenceWindowCreated().hide();

    // 2. The five fields as they stand; Rectification holds the option last chosen.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        StoreField(state_, static_cast<int>(i) + 1, fields_[i]->text().toStdString());
    // The fields store what they read; a setting that no tube has is refused here, as the batch
    // tool refuses its row, rather than computed into numbers that look like results.
    if (const Status status = CheckPhysicalSetting(state_.Parameters); !status.Ok()) {
        Refuse(status);
        return;
    }

    // 3. Emission, filtration and air-kerma weights, half-value layer and effective energy.
    if (const Status status = CalculateSpectrum(state_); !status.Ok()) {
        Refuse(status);
        return;
    }
    spectrumCompleted_ = true;

    // 4. Repaints and queued input pending at this moment run to their end first. A calculation
    // among them runs to its end and leaves the state; when it was refused, there is nothing
    // left to show.
    QCoreApplication::processEvents();
    if (!spectrumCompleted_)
        return;

    // 5. The spectrum-weighted factors.
    if (const Status status = CalculateSpectrumFactors(state_); !status.Ok()) {
        Refuse(status);
        return;
    }
    results_[0]->setText(Text(FormatFactor(state_.SpectrumFactors.Water)));
    results_[1]->setText(Text(FormatFactor(state_.SpectrumFactors.SoftTissue)));
    results_[2]->setText(Text(FormatFactor(state_.SpectrumFactors.Skin)));
    AnnounceValues(*this);

    // 6. The reference data of this calculation may now be opened, once; copying, the spectrum
    // and the report now describe it.
    SetLastCalculation(&state_);
    command3_->setEnabled(true);
    command3_->setFocus(Qt::OtherFocusReason);
}

void Form1::Command3Click()
{
    if (const Status status = ReferenceWindowCreated().ShowReferenceData(state_); !status.Ok())
        presenter_(this, RefusalTitle(), RefusalMessage(status));
    command3_->setEnabled(false);
}

void Form1::Refuse(const Status& status)
{
    spectrumCompleted_ = false;
    for (QLabel* label : results_)
        label->clear();
    AnnounceValues(*this);
    command3_->setEnabled(false);
    SetLastCalculation(nullptr);
    presenter_(this, RefusalTitle(), RefusalMessage(status));
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    const int field = FieldNumber(watched);
    if (field == 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // Enter (key code 13, either key, with any modifier) moves along the chain
        // Text1 -> ... -> Text5 -> Command2 without pressing the button.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = field < 5 ? static_cast<QWidget*>(fields_[field]) : command2_;
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving a field in any way stores it.
        StoreField(state_, field, fields_[field - 1]->text().toStdString());
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (form4_ != nullptr)
        form4_->close();
    if (spectrum_ != nullptr)
        spectrum_->close();
    if (batch_ != nullptr)
        batch_->close();
    event->accept();
    QCoreApplication::quit();
}

Form4& Form1::ReferenceWindowCreated()
{
    if (form4_ == nullptr) {
        form4_ = new Form4;
        AttachMenu(*form4_);
    }
    return *form4_;
}

int Form1::FieldNumber(const QObject* object) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (object == fields_[i])
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace kermacf
