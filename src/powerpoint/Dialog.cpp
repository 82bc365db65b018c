/*
 * Builds and runs the export dialog. The constructor lays out the widgets and wires the buttons
 * and two widening timers. Form_Load, called by openDialog before the dialog is shown, sets the
 * status from the presentation program, the paste format and the item count. The create and open
 * buttons change the target presentation and set the status again, and confirm checks once more
 * before handing over to ExportCheckedItemsToSlides. The status text and its red flag are kept
 * beside the label so that refusal can report why an export cannot start.
 */
#include "powerpoint/Dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "chrome/DropShadow.h"
#include "chrome/ProgressWindow.h"
#include "chrome/ThemedButton.h"
#include "chrome/TitleBar.h"
#include "chrome/Twips.h"
#include "layout/LayoutForm.h"
#include "office/Error.h"
#include "powerpoint/Objects.h"
#include "powerpoint/PictureStyles.h"
#include "powerpoint/SelectionExport.h"

namespace powerpoint {

using office::ignoreErrors;

namespace {

// The widest the status label grows, in twips; the timers stop there, and the window is sized from
// it.
constexpr int MaxLabelWidth = 7692;
const QString HostMacro = QStringLiteral("0CorvaneHost.xlam!OpenExistingPPtfile");
const QString NothingSelected = QStringLiteral("No objects were selected for pasting");

// A 110 by 34 rounded face with white text on the given colour, used by the picture buttons.
QPixmap buttonPicture(const QColor& color, const QString& text) {
    QPixmap p(110, 34);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(color);
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(p.rect().adjusted(1, 1, -1, -1), 8, 8);
    g.setPen(Qt::white);
    g.drawText(p.rect(), Qt::AlignCenter, text);
    return p;
}

QAbstractButton* pictureButton(QWidget* parent, const char* name, const QPixmap& picture) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(picture);
    b->setIconSize(picture.size());
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// Words for paste formats 0 to 3 as state_.pasteFormat holds them; any other value gives empty
// text.
QString Dialog::formatPhrase(int pasteFormat) {
    switch (pasteFormat) {
        case 0:
            return QStringLiteral("Pictures");
        case 1:
            return QStringLiteral("editable within PowerPoint");
        case 2:
            return QStringLiteral("Excel embedded");
        case 3:
            return QStringLiteral(" embedded linked objects");
    }
    return {};
}

Dialog::Dialog(run::Services& services, run::RunState& state, std::shared_ptr<run::MainForm> form,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      services_(services),
      state_(state),
      form_(std::move(form)) {
    setObjectName(QStringLiteral("Dialog"));
    // Registered in the shared window list, so closeWindows can find it and close it.
    state_.windows.add(this, run::WindowKind::ExportDialog);
    setWindowTitle(QStringLiteral("Corvane 4.5"));
    // Closing deletes the dialog, so a pointer kept to it dangles after a close; confirm guards
    // against this.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setWordWrap(true);
    Label1_->setMinimumHeight(80);
    layout->addWidget(Label1_);

    auto* fileRow = new QHBoxLayout;
    Label7_ = new QLabel(QStringLiteral("Active PowerPoint file:"), this);
    Label7_->setObjectName(QStringLiteral("Label7"));
    Text2_ = new QLineEdit(QStringLiteral("-none-"), this);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setReadOnly(true);
    fileRow->addWidget(Label7_);
    fileRow->addWidget(Text2_, 1);
    layout->addLayout(fileRow);

    auto* create =
        new chrome::ThemedButton(QStringLiteral("Create a new presentation to export to \r"), this);
    create->setObjectName(QStringLiteral("CreateBlankPPT"));
    CreateBlankPPT_ = create;
    auto* open = new chrome::ThemedButton(
        QStringLiteral("Open an existing presentation to export to"), this);
    open->setObjectName(QStringLiteral("ThemedButton1"));
    ThemedButton1_ = open;
    layout->addWidget(CreateBlankPPT_);
    layout->addWidget(ThemedButton1_);

    auto* tools = new QHBoxLayout;
    Styles_ = pictureButton(this, "Styles",
                            buttonPicture(QColor(90, 120, 170), QStringLiteral("Styles")));
    Styles_->setToolTip(QStringLiteral("Picture styles"));
    auto* position = new chrome::ThemedButton(QStringLiteral("Layout on slide\r"), this);
    position->setObjectName(QStringLiteral("PositionSlide"));
    position->setToolTip(QStringLiteral("Position/Resize on slide"));
    PositionSlide_ = position;
    tools->addWidget(Styles_);
    tools->addWidget(PositionSlide_);
    tools->addStretch();
    layout->addLayout(tools);

    SlideTitle_ = new QCheckBox(QStringLiteral("Use captions as slide title "), this);
    SlideTitle_->setObjectName(QStringLiteral("SlideTitle"));
    SourceInc_ = new QCheckBox(
        QStringLiteral("Include source file sheet at the bottom of each slide"), this);
    SourceInc_->setObjectName(QStringLiteral("SourceInc"));
    CheckShadow_ = new QCheckBox(QStringLiteral("Add shadow to pasted items"), this);
    CheckShadow_->setObjectName(QStringLiteral("CheckShadow"));
    layout->addWidget(SlideTitle_);
    layout->addWidget(SourceInc_);
    layout->addWidget(CheckShadow_);

    auto* buttons = new QHBoxLayout;
    ContinueOk_ = pictureButton(this, "ContinueOk",
                                buttonPicture(QColor(40, 140, 70), QStringLiteral("Export")));
    ContinueOk_->setToolTip(QStringLiteral("Export"));
    auto* cancel = new chrome::ThemedButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("SonicClick2"));
    SonicClick2_ = cancel;
    buttons->addStretch();
    buttons->addWidget(ContinueOk_);
    buttons->addWidget(SonicClick2_);
    layout->addLayout(buttons);

    Timer1_.setObjectName(QStringLiteral("Timer1"));
    Timer2_.setObjectName(QStringLiteral("Timer2"));
    // While a timer runs, each 5 ms tick widens the status label by 150 twips through widen.
    Timer1_.setInterval(5);
    Timer2_.setInterval(5);
    connect(&Timer1_, &QTimer::timeout, this, &Dialog::Timer1_Timer);
    connect(&Timer2_, &QTimer::timeout, this, &Dialog::Timer2_Timer);
    connect(ContinueOk_, &QAbstractButton::clicked, this, &Dialog::ContinueOk_Click);
    connect(CreateBlankPPT_, &QAbstractButton::clicked, this, &Dialog::CreateBlankPPT_Click);
    connect(ThemedButton1_, &QAbstractButton::clicked, this, &Dialog::ThemedButton1_Click);
    connect(Styles_, &QAbstractButton::clicked, this, &Dialog::Styles_Click);
    connect(PositionSlide_, &QAbstractButton::clicked, this, &Dialog::PositionSlide_Click);
    connect(SonicClick2_, &QAbstractButton::clicked, this, &Dialog::SonicClick2_Click);

    resize(chrome::twips(MaxLabelWidth) + 40, 420);
    chrome::installTitleBar(this, QStringLiteral("Corvane"), chrome::TitleBar::Close);
}

QString Dialog::summary(const QString& presentationName) const {
    // Lines break at carriage returns, which setStatus turns into line feeds. Example: 3 items,
    // presentation Deck, format 0 gives "3 object(s) will be pasted to \rDeck\ras Pictures\r\r".
    // Both strings go into one arg call, so a % sequence in the name is not replaced again.
    return QStringLiteral("%1 object(s) will be pasted to \r%2\ras %3\r\r")
        .arg(state_.exportCount)
        .arg(presentationName, formatPhrase(state_.pasteFormat));
}

void Dialog::setStatus(const QString& text, bool red) {
    // Kept for refusal, which reports this text when it is red or when the confirm button is
    // unusable.
    status_ = text;
    statusRed_ = red;
    // The label breaks its lines at line feeds.
    Label1_->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QPalette p = Label1_->palette();
    p.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    Label1_->setPalette(p);
}

void Dialog::setLabel1Width(int twips) {
    label1Width_ = twips;
    Label1_->setFixedWidth(chrome::twips(twips));
}

bool Dialog::timerEnabled(int index) const {
    return index == 1 ? Timer1_.isActive() : Timer2_.isActive();
}

void Dialog::Form_Load() {
    auto& ctx = state_.office;
    // The workbook is read again from the spreadsheet's active one each time the dialog loads.
    if (ctx.excel) ignoreErrors([&] { ctx.workbook = ctx.excel->activeWorkbook(); });
    const bool predefined = form_ && form_->predefinedSlides();
    if (predefined) SlideTitle_->setEnabled(false);
    // The styles button shows only for the pictures format, the shadow option only for the other
    // formats.
    Styles_->setVisible(state_.pasteFormat == 0);
    CheckShadow_->setVisible(state_.pasteFormat != 0);
    chrome::applyDropShadow(this);
    Timer1_.start();
    Timer2_.stop();

    // Asked afresh: PowerPoint may have started after the program.
    std::shared_ptr<office::PowerPoint> pp;
    int windows = 0;
    ignoreErrors([&] {
        pp = services_.host.startPowerPoint();
        windows = pp->windowCount();
    });
    // With no presentation program or no window open, the status turns red and the confirm button
    // stays as built.
    if (!IsPowerPointRunning(services_) || windows == 0) {
        setStatus(NoPowerPointText, true);
        return;
    }
    // Checked in order: nothing to export hides the confirm button, a link refusal disables it,
    // and otherwise the summary names the target, meaning the presentation already chosen or else
    // the active one.
    if (state_.exportCount < 1) {
        ContinueOk_->hide();
        setStatus(NothingSelected, false);
    } else if (const QString why = LinkRefusal(services_, state_, form_.get()); !why.isEmpty()) {
        ContinueOk_->setEnabled(false);
        setStatus(why, true);
    } else {
        QString name;
        ignoreErrors([&] {
            name = (ctx.presentation ? *ctx.presentation : activePresentation(*pp)).name();
        });
        setStatus(summary(name), false);
    }
    // With predefined slides the create button is hidden, and a pending slide-number warning
    // replaces the status and disables confirm; the warning is not cleared here.
    if (predefined) {
        CreateBlankPPT_->hide();
        if (!state_.slideNumberWarning.isEmpty()) {
            setStatus(state_.slideNumberWarning, true);
            ContinueOk_->setEnabled(false);
        }
    }
}

SlideExportOptions Dialog::options() const {
    return {SlideTitle_->isChecked(), SourceInc_->isChecked(), CheckShadow_->isChecked()};
}

QString Dialog::refusal() const {
    // Empty when the export may start; otherwise the status text that tells why it may not.
    return statusRed_ || ContinueOk_->isHidden() || !ContinueOk_->isEnabled() ? status_ : QString();
}

void Dialog::ContinueOk_Click() {
    confirm(options());
}

// The checks of Form_Load are repeated, because the presentation program may have closed or
// changed since the dialog loaded.
void Dialog::confirm(const SlideExportOptions& options) {
    Timer1_.start();
    Timer2_.stop();
    bool ready = false;
    ignoreErrors(
        [&] { ready = IsPowerPointRunning(services_) && HasOpenPresentation(services_, state_); });
    if (!ready) {
        setStatus(NoPowerPointText, true);
        return;
    }
    if (const QString why = LinkRefusal(services_, state_, form_.get()); !why.isEmpty()) {
        ContinueOk_->setEnabled(false);
        setStatus(why, true);
        return;
    }
    // Created here with a range of 0 to the item count and handed to the export, which closes it.
    chrome::ShownProgress progress(0, state_.exportCount, state_.windows);
    ignoreErrors([&] {
        // The target becomes the presentation active now; if this fails, the one held before
        // stays.
        state_.office.presentation = services_.host.attachPowerPoint()->activePresentation();
    });
    // Gone from the screen before the export starts; closed (and deleted) once it has returned,
    // so that nothing the export runs deletes the dialog under its own click.
    QPointer<Dialog> self(this);
    // Copied to locals so the call reads nothing through this, and the shared form stays alive for
    // its length.
    const auto form = form_;
    auto& services = services_;
    auto& state = state_;
    hide();
    ExportCheckedItemsToSlides(services, state, form.get(), options, &progress);
    // Closed only if the dialog still exists.
    if (self) self->close();
}

void Dialog::CreateBlankPPT_Click() {
    std::shared_ptr<office::PowerPoint> pp;
    try {
        pp = services_.host.startPowerPoint();
        // A failure to start the program or to add the presentation lands in the handler below.
        auto presentation = pp->addPresentation();
        // Impress opens a new presentation with a slide of its own, and adds none in front of
        // the first: that slide becomes the title slide.
        if (presentation->slideCount() > 0)
            presentation->slide(1)->setLayout(office::ppLayoutTitle);
        else
            presentation->addSlide(1, office::ppLayoutTitle);
    } catch (const office::Error&) {
        // No presentation application to be had, or it refused the new presentation.
        setStatus(NoPowerPointText, true);
        return;
    }
    // Restarting from 100 twips replays the widening: after 50 ticks the width is 7600, and the
    // 51st tick would give 7750, so it is clamped to 7692 and the timer stops.
    setLabel1Width(100);
    Timer1_.start();
    QString name;
    ignoreErrors([&] { name = activePresentation(*pp).name(); });
    setStatus(summary(name), false);
    if (form_) form_->setActiveFile(name);
    Text2_->setText(name + QLatin1Char(' '));
}

void Dialog::ThemedButton1_Click() {
    auto& ctx = state_.office;
    ignoreErrors([&] { setStatus({}, false); });
    ignoreErrors([&] { showMinimized(); });
    if (form_) ignoreErrors([&] { form_->minimise(); });
    // The dialog and the form stay minimised while the spreadsheet runs HostMacro, and come back
    // when it returns, whether it failed or not.
    ignoreErrors([&] { must(ctx.excel).run(HostMacro); });
    if (form_) ignoreErrors([&] { form_->restore(); });
    ignoreErrors([&] { showNormal(); });
    // Widening restarts from 10 twips, on the second timer.
    setLabel1Width(10);
    Timer2_.start();
    ignoreErrors([&] { ctx.powerPoint = services_.host.attachPowerPoint(); });
    try {
        if (!ctx.powerPoint)
            throw office::Error(office::errors::ObjectNotSet,
                                QStringLiteral("Object variable or With block variable not set"));
        auto active = ctx.powerPoint->activePresentation();
        if (!active)
            throw office::Error(office::errors::ObjectRequired, QStringLiteral("Object required"));
        // The export count and the warning are worked out again against this presentation's slide
        // count; a new warning replaces the old one, and an empty one keeps it.
        if (form_ && form_->predefinedSlides()) {
            const auto count = run::countPredefinedSlides(form_->list(), active->slideCount());
            state_.exportCount = count.exportCount;
            if (!count.warning.isEmpty()) state_.slideNumberWarning = count.warning;
        }
        const QString name = active->name();
        if (form_) form_->setActiveFile(name);
        // The confirm button follows what this presentation allows.
        if (state_.slideNumberWarning.isEmpty()) {
            setStatus(summary(name), false);
            ContinueOk_->setEnabled(true);
            ContinueOk_->setVisible(state_.exportCount >= 1);
            if (state_.exportCount < 1) setStatus(NothingSelected, false);
        } else {
            setStatus(state_.slideNumberWarning, true);
            ContinueOk_->setEnabled(false);
            // Shown once and then cleared, so the next presentation chosen starts without it.
            state_.slideNumberWarning.clear();
        }
        Text2_->setText(name);
        // Only Timer2 keeps widening; with Timer1 also running, the label would grow twice as
        // fast.
        Timer1_.stop();
    } catch (const office::Error&) {
        // With no presentation program or no active presentation, the dialog closes, which deletes
        // it, and the form comes back.
        close();
        if (form_) ignoreErrors([&] { form_->restore(); });
    }
}

void Dialog::Styles_Click() {
    // Each click opens another styles window.
    auto* styles = new PredefinedStyles(services_, state_);
    styles->Form_Load();
    styles->show();
}

void Dialog::PositionSlide_Click() {
    layout::showLayoutForm(services_, state_);
}

void Dialog::SonicClick2_Click() {
    close();
}

void Dialog::widen(QTimer& timer) {
    // Example: from 10 twips, 51 ticks reach 7660; the 52nd would give 7810, so the width is
    // clamped to MaxLabelWidth and the timer stops.
    int width = label1Width_ + 150;
    if (width > MaxLabelWidth) {
        width = MaxLabelWidth;
        timer.stop();
    }
    setLabel1Width(width);
}

void Dialog::Timer1_Timer() {
    widen(Timer1_);
}

void Dialog::Timer2_Timer() {
    widen(Timer2_);
}

Dialog* openDialog(run::Services& services, run::RunState& state,
                   std::shared_ptr<run::MainForm> form) {
    // Any open export dialog, styles window and layout form is closed first, so only one export
    // dialog is shown at a time.
    closeWindows(state);
    auto* dialog = new Dialog(services, state, std::move(form));
    dialog->Form_Load();
    dialog->show();
    return dialog;
}

void closeWindows(run::RunState& state) {
    state.windows.close<Dialog>();
    state.windows.close<PredefinedStyles>();
    state.windows.close<layout::LayoutForm>();
}

}  // namespace powerpoint
