/*
 * Shows the web export dialog and, on confirm, stores the chosen settings in the run state and
 * starts one of the two exports from PHTML. The constructor builds the widgets and wires them to
 * the handlers. Form_Load fills the message label and sets up the confirm button from the export
 * count. settings() turns the text boxes and check boxes into a WebExportSettings. confirm() also
 * accepts such settings directly, so a caller can drive the export without the window. The
 * same-width box chooses the export: on gives the page builder, off gives the spreadsheet's own
 * publication.
 */
#include "web/DialogHTML.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "chrome/ProgressWindow.h"
#include "chrome/ThemedButton.h"
#include "images/DialogParts.h"
#include "images/NumberEntry.h"
#include "numbers/Numbers.h"
#include "web/PHTML.h"

namespace web {

namespace {
const QChar CR(13);

using images::named;
}  // namespace

// The dialog registers itself in the run's window list as an export dialog. Because of
// WA_DeleteOnClose, Qt deletes the widget after it closes, so no caller may keep its pointer past
// a close.
DialogHTML::DialogHTML(run::Services& services, run::RunState& state,
                       std::shared_ptr<run::MainForm> form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      services_(services),
      state_(state),
      form_(std::move(form)) {
    setObjectName(QStringLiteral("DialogHTML"));
    state_.windows.add(this, run::WindowKind::ExportDialog);
    setWindowTitle(QStringLiteral("Paste to HTML"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    Label1_ = named(new QLabel(this), "Label1");
    Label1_->setWordWrap(true);
    layout->addWidget(Label1_);

    Check1_ = named(
        new QCheckBox(QStringLiteral("Update Html file every time the workbook is saved"), this),
        "Check1");
    // Check1 is disabled, so settings() reads its unchecked starting state into autoUpdate unless
    // code changes it.
    Check1_->setEnabled(false);
    Check2_ = named(new QCheckBox(QStringLiteral("Open Html file when done"), this), "Check2");
    Check2_->setChecked(true);
    Check2_->setEnabled(false);
    layout->addWidget(Check1_);
    layout->addWidget(Check2_);

    auto* blank = new QHBoxLayout;
    blank->addWidget(named(new QLabel(QStringLiteral("Let a blank space of"), this), "Label5"));
    // Blank lines default to 10. settings() takes the leading number of this text and floors it.
    TextBox10_ = named(new QLineEdit(QStringLiteral("10"), this), "TextBox10");
    TextBox10_->setMaximumWidth(50);
    blank->addWidget(TextBox10_);
    blank->addWidget(new QLabel(QStringLiteral("lines between  items"), this));
    blank->addStretch();
    layout->addLayout(blank);

    Check3_ = named(new QCheckBox(QStringLiteral("Use captions as titles"), this), "Check3");
    Check3_->setChecked(true);
    layout->addWidget(Check3_);
    SameWidthHTNL_ = named(
        new QCheckBox(QStringLiteral(
                          "Make all items same optimized width (Otherwise keep Excel  items size)"),
                      this),
        "SameWidthHTNL");
    SameWidthHTNL_->setChecked(true);
    layout->addWidget(SameWidthHTNL_);

    auto* width = new QHBoxLayout;
    Label2_ = named(new QLabel(QStringLiteral("Width size factor (1-100)"), this), "Label2");
    width->addWidget(Label2_);
    // The default factor of 70 becomes a picture width of 700 pixels in settings().
    txtAmount_ = named(new QLineEdit(QStringLiteral("70"), this), "txtAmount");
    txtAmount_->setMaximumWidth(50);
    width->addWidget(txtAmount_);
    width->addWidget(new QLabel(QStringLiteral("of maximum size"), this));
    width->addStretch();
    layout->addLayout(width);

    // The page always goes to the fixed folder under the next free number, so there is no
    // destination to change.
    const auto buttons = images::addDialogButtons(this, layout, false);
    ContinueOk_ = buttons.confirm;

    connect(SameWidthHTNL_, &QCheckBox::clicked, this, &DialogHTML::SameWidthHTNL_Click);
    connect(txtAmount_, &QLineEdit::textChanged, this, &DialogHTML::txtAmount_Change);
    connect(TextBox10_, &QLineEdit::textChanged, this, &DialogHTML::TextBox10_Change);
    connect(buttons.cancel, &QPushButton::clicked, this, &DialogHTML::SonicClick2_Click);
    connect(ContinueOk_, &QPushButton::clicked, this, &DialogHTML::ContinueOk_Click);

    images::finishDialog(this, 480, 300);
}

void DialogHTML::Form_Load() {
    const QString folder = services_.folders.html();
    QDir().mkpath(folder);
    // The folder is created first so it exists whatever happens next. The announcement uses a
    // placeholder file name because the page's real number is picked by pageNumber only when the
    // export runs.
    images::announceExport(Label1_, ContinueOk_, state_.exportCount,
                           QDir(folder).filePath(QStringLiteral("CorvaneXXX.Html")));
}

// The width factor feeds only the page builder, and the page builder runs only when this box is
// on, so the factor's label and box follow the box's state.
void DialogHTML::SameWidthHTNL_Click() {
    const bool on = SameWidthHTNL_->isChecked();
    Label2_->setEnabled(on);
    txtAmount_->setEnabled(on);
}

void DialogHTML::txtAmount_Change() {
    // Each edit of the factor is handed to images::checkSizeFactor together with the prompt
    // service.
    images::checkSizeFactor(services_.prompt, txtAmount_->text());
}

void DialogHTML::TextBox10_Change() {
    if (cleaning_) return;
    // Setting the text runs this handler again; the cleaned text is stable, so once is enough.
    cleaning_ = true;
    // The box is rewritten only when the cleaned text differs, so ordinary typing never goes
    // through setText and the caret stays where it is.
    const QString cleaned = numbers::Validate_Number_Entry(TextBox10_->text());
    if (cleaned != TextBox10_->text()) TextBox10_->setText(cleaned);
    cleaning_ = false;
}

void DialogHTML::SonicClick2_Click() {
    close();
}

run::WebExportSettings DialogHTML::settings() const {
    run::WebExportSettings s;
    // leadingNumber reads the number at the start of the text, and the result is scaled by
    // 1000/100. A factor of 70 gives 700 pixels, and 12.5 gives 125.
    s.pictureWidth = images::leadingNumber(txtAmount_->text()) * 1000 / 100;
    // Flooring makes 2.9 count as 2. breakCount later caps the value at 100 and treats anything
    // below 1 as no breaks.
    s.blankLines = std::floor(images::leadingNumber(TextBox10_->text()));
    // Flags are stored as 0 or 1, and the exports test them against 1.
    s.titles = Check3_->isChecked() ? 1 : 0;
    s.sameWidth = SameWidthHTNL_->isChecked() ? 1 : 0;
    s.autoUpdate = Check1_->isChecked() ? 1 : 0;
    return s;
}

QString DialogHTML::refusal() const {
    // This delegates to images::refusal, which judges from the label and confirm button as
    // Form_Load left them.
    return images::refusal(Label1_, ContinueOk_);
}

void DialogHTML::ContinueOk_Click() {
    confirm(settings());
}

void DialogHTML::confirm(const run::WebExportSettings& chosen) {
    state_.web = chosen;
    // The count is taken again from the main form's list at confirm time, so checks changed since
    // Form_Load are included.
    state_.exportCount = run::countChecked(form_->list());
    chrome::ShownProgress progress(2, state_.exportCount, state_.windows);
    images::ExportRun run{services_, state_, *form_, &progress};
    // Hidden, not yet closed: the window must outlive the click that runs the export.
    hide();
    // With same width off, each item keeps its spreadsheet size through the spreadsheet's
    // publication. With it on, the page builder sizes every picture to pictureWidth.
    if (state_.web.sameWidth == 0)
        PublishWebPage(run, state_.web);
    else
        BuildWebPage(run, state_.web);
    // Closing only after the export returns lets WA_DeleteOnClose delete the hidden window at that
    // point.
    close();
}

}  // namespace web
