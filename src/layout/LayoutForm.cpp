/*
 * Builds the dialog that edits the three layout settings in row 1 of the state sheet. Each group
 * pairs a default option with a custom option and a LayoutSlider whose 0..1 position is the stored
 * fraction. Form_Load fills the widgets from the sheet, Option_Click and Slider_Change keep them
 * consistent, and CloseLayout_Click writes DefaultText or the slider position back and closes.
 * showLayoutForm creates, loads and shows the form in that order, so the widgets already carry the
 * stored values when first seen.
 */
#include "layout/LayoutForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "chrome/DropShadow.h"
#include "chrome/ThemedButton.h"
#include "chrome/TitleBar.h"
#include "layout/Layout.h"
#include "office/Error.h"
#include "statesheet/StateSheet.h"

namespace layout {

namespace {

// Slider positions step by 1/1000, so the fraction 0.25 is slider value 250.
constexpr int Steps = 1000;
constexpr std::array<int, 3> Columns{TopColumn, WidthColumn, HorizontalColumn};
// Columns, SliderDefaults, GroupNames, Captions and Titles share one index order: 0 top, 1 width,
// 2 horizontal.
constexpr std::array<double, 3> SliderDefaults{0.25, 0.9, 0.1};
const char* const GroupNames[] = {"Top", "Width", "Align"};
const char* const Captions[3][2] = {
    {"Just under the slide title", "Relative to slide top edge"},
    {"90% of slide width", "% of slide width"},
    {"Center in slide", "Relative to slide left edge"},
};
const char* const Titles[] = {"Vertical position", "Width", "Horizontal position"};

void setBold(QRadioButton* button, bool bold) {
    QFont f = button->font();
    f.setBold(bold);
    button->setFont(f);
}

}  // namespace

LayoutSlider::LayoutSlider(QWidget* parent)
    : QWidget(parent), slider_(new QSlider(Qt::Horizontal, this)), value_(new QLabel(this)) {
    slider_->setRange(0, Steps);
    slider_->setObjectName(QStringLiteral("Slider"));
    value_->setObjectName(QStringLiteral("Value"));
    value_->setMinimumWidth(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(slider_, 1);
    row->addWidget(value_);
    // changed fires on every change of the integer slider value, including changes made by
    // setPosition.
    connect(slider_, &QSlider::valueChanged, this, &LayoutSlider::changed);
}

double LayoutSlider::position() const {
    return static_cast<double>(slider_->value()) / Steps;
}

void LayoutSlider::setPosition(double position) {
    // Input is clamped before rounding: 1.3 gives 1000 and -0.1 gives 0.
    slider_->setValue(qRound(qBound(0.0, position, 1.0) * Steps));
}

QString LayoutSlider::shownValue() const {
    return value_->text();
}

void LayoutSlider::setShownValue(double value) {
    // The label shows three significant digits: 0.1234 shows as "0.123" and 0.9 as "0.9".
    value_->setText(QString::number(value, 'g', 3));
}

LayoutForm::LayoutForm(run::Services& services, run::RunState& state, QWidget* parent)
    : QDialog(parent, Qt::WindowStaysOnTopHint), services_(services), state_(state) {
    setObjectName(QStringLiteral("LayoutForm"));
    state_.windows.add(this);
    setWindowTitle(QStringLiteral("Corvane"));
    // Modal without a nested event loop, so that a run without a user can close it.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(QString::fromLatin1(Titles[g]), this);
        auto* v = new QVBoxLayout(box);
        for (int i = 0; i < 2; ++i) {
            auto* o = new QRadioButton(QString::fromLatin1(Captions[g][i]), box);
            // This gives names such as "OptionTop_1", by which the widgets can be found.
            o->setObjectName(
                QStringLiteral("Option%1_%2").arg(QLatin1String(GroupNames[g])).arg(i));
            connect(o, &QRadioButton::clicked, this,
                    [this, g, i] { Option_Click(static_cast<Group>(g), i); });
            options_[g][i] = o;
            v->addWidget(o);
        }
        sliders_[g] = new LayoutSlider(box);
        sliders_[g]->setObjectName(QStringLiteral("%1Slider").arg(QLatin1String(GroupNames[g])));
        connect(sliders_[g], &LayoutSlider::changed, this,
                [this, g] { Slider_Change(static_cast<Group>(g)); });
        v->addWidget(sliders_[g]);
        layout->addWidget(box);
    }
    auto* close = new chrome::ThemedButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseLayout"));
    connect(close, &QPushButton::clicked, this, &LayoutForm::CloseLayout_Click);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(360, 380);
    chrome::installTitleBar(this, QStringLiteral("Corvane"), chrome::TitleBar::Close);
}

void LayoutForm::Form_Load() {
    chrome::applyDropShadow(this);
    std::shared_ptr<office::Sheet> sheet;
    // A missing workbook or an unreadable sheet leaves sheet null, so every group keeps its
    // defaults.
    office::ignoreErrors([&] {
        if (state_.office.workbook)
            sheet = state_.office.workbook->sheet(statesheet::StateSheetName);
    });
    for (int g = 0; g < 3; ++g) {
        // Defaults first: a cell that cannot be read leaves the group at its default.
        options_[g][0]->setChecked(true);
        sliders_[g]->setPosition(SliderDefaults[g]);
        sliders_[g]->setShownValue(SliderDefaults[g]);
        sliders_[g]->setEnabled(false);
        office::ignoreErrors([&] {
            if (!sheet) return;
            // Only a readable fraction switches the group to its custom option; "Default", an
            // empty cell or an out-of-range number keep the default option with a disabled slider.
            const auto position = fraction(sheet->cell(1, Columns[g]));
            if (!position) return;
            options_[g][1]->setChecked(true);
            sliders_[g]->setPosition(*position);
            sliders_[g]->setShownValue(*position);
            sliders_[g]->setEnabled(true);
        });
        // The checked option of each group is shown in bold.
        for (int i = 0; i < 2; ++i) setBold(options_[g][i], options_[g][i]->isChecked());
    }
}

void LayoutForm::Option_Click(Group group, int index) {
    // Radio buttons in one group box are exclusive, so checking one unchecks the other.
    options_[group][index]->setChecked(true);
    setBold(options_[group][index], true);
    setBold(options_[group][1 - index], false);
    auto* s = sliders_[group];
    if (index == 1) {
        s->setEnabled(true);
    } else {
        s->setEnabled(false);
        // Returning to the default option resets the slider, so a later switch to custom starts
        // from the default position, not the last custom one.
        s->setPosition(SliderDefaults[group]);
        s->setShownValue(SliderDefaults[group]);
    }
}

void LayoutForm::Slider_Change(Group group) {
    sliders_[group]->setShownValue(sliders_[group]->position());
}

void LayoutForm::CloseLayout_Click() {
    auto& workbook = state_.office.workbook;
    // Without a workbook nothing is stored; the user is warned and the form still closes.
    if (!workbook) {
        services_.prompt.warn(
            QStringLiteral("No workbook is open: the layout settings are stored in the workbook.\r"
                           "Please open a workbook and set the layout again."));
        close();
        return;
    }
    try {
        auto sheet = workbook->sheet(statesheet::StateSheetName);
        if (!sheet) {
            // A missing state sheet is created here as very hidden, before the three cells are
            // written.
            sheet = workbook->addVeryHiddenWorksheet(statesheet::StateSheetName);
        }
        for (int g = 0; g < 3; ++g)
            sheet->setCell(1, Columns[g],
                           options_[g][0]->isChecked() ? office::Value(DefaultText)
                                                       : office::Value(sliders_[g]->position()));
    } catch (const office::Error& e) {
        // Nothing half-stored is reported as stored.
        services_.prompt.warn(e.description());
    }
    // The form closes whether or not storing succeeded.
    close();
}

LayoutForm* showLayoutForm(run::Services& services, run::RunState& state) {
    auto* form = new LayoutForm(services, state);
    // The form deletes itself once closed, so the returned pointer must not be used after that.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Form_Load();
    form->show();
    return form;
}

}  // namespace layout
