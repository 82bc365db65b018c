/*
 * Builds a topmost window that collects the PDF export choices and then runs the export. The
 * constructor lays out the widgets and connects them, and Form_Load prepares the output folder and
 * the opening text. The change button may replace the numbered output name with a chosen file, and
 * settings() gathers the choices into one run::PdfExportSettings. The confirm button passes those
 * settings to confirm(), which stores them in state_.pdf, runs YesPaste6PDF behind a progress
 * window and then closes the window, which deletes the widget.
 */
#include "pdf/DialogPDF.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "chrome/ProgressWindow.h"
#include "chrome/ThemedButton.h"
#include "images/DialogParts.h"
#include "images/NumberEntry.h"
#include "pdf/PdfExport.h"

namespace pdf {

namespace {
// Carriage return, used to break lines in the label that names the output file.
const QChar CR(13);

using images::named;
}  // namespace

DialogPDF::DialogPDF(run::Services& services, run::RunState& state, platform::Chooser& chooser,
                     std::shared_ptr<run::MainForm> form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      services_(services),
      state_(state),
      chooser_(chooser),
      form_(std::move(form)) {
    setObjectName(QStringLiteral("DialogPDF"));
    // Registered with the running state's window list as an export dialog as soon as it exists.
    state_.windows.add(this, run::WindowKind::ExportDialog);
    setWindowTitle(QStringLiteral("Corvane to PDF"));
    // A close, whether from cancel or after the export, destroys the dialog, so nothing may keep a
    // pointer to it past close().
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    Label1_ = named(new QLabel(this), "Label1");
    Label1_->setWordWrap(true);
    layout->addWidget(Label1_);

    auto* size = new QHBoxLayout;
    size->addWidget(named(new QLabel(QStringLiteral("Items size factor (1-100)"), this), "Label2"));
    // The size factor starts at 70 percent, and settings() reads only its leading number.
    txtAmount_ = named(new QLineEdit(QStringLiteral("70"), this), "txtAmount");
    txtAmount_->setMaximumWidth(50);
    size->addWidget(txtAmount_);
    auto* percent = named(new QLineEdit(QStringLiteral("%"), this), "Text1");
    percent->setReadOnly(true);
    percent->setMaximumWidth(24);
    size->addWidget(percent);
    size->addWidget(new QLabel(QStringLiteral("of maximum size"), this));
    size->addStretch();
    layout->addLayout(size);

    CoverT_ = named(new QCheckBox(QStringLiteral("Include cover page"), this), "CoverT");
    layout->addWidget(CoverT_);
    auto* cover = new QHBoxLayout;
    cover->addWidget(named(new QLabel(QStringLiteral("Cover page text"), this), "Label3"));
    CoverText_ = named(new QLineEdit(this), "CoverText");
    // Stays disabled until the cover box is ticked; CoverT_Click keeps the two in step.
    CoverText_->setEnabled(false);
    cover->addWidget(CoverText_);
    layout->addLayout(cover);

    Check3_ = named(new QCheckBox(QStringLiteral("Use captions as page titles"), this), "Check3");
    Check3_->setChecked(true);
    Check2_ = named(new QCheckBox(QStringLiteral("Open PDF file when done"), this), "Check2");
    Check2_->setChecked(true);
    Check1_ =
        named(new QCheckBox(
                  QStringLiteral("Include path, name and sheet at the bottom of each page"), this),
              "Check1");
    layout->addWidget(Check3_);
    layout->addWidget(Check2_);
    layout->addWidget(Check1_);

    const auto buttons = images::addDialogButtons(this, layout, true);
    ContinueOk_ = buttons.confirm;

    // This uses clicked, not toggled, so a setChecked from code leaves cover_ and the text field
    // unchanged.
    connect(CoverT_, &QCheckBox::clicked, this, &DialogPDF::CoverT_Click);
    // Each edit of the factor goes to checkSizeFactor with the prompt service, one keystroke at a
    // time.
    connect(txtAmount_, &QLineEdit::textChanged, this, &DialogPDF::txtAmount_Change);
    connect(buttons.change, &QPushButton::clicked, this, &DialogPDF::SonicClick3_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &DialogPDF::SonicClick2_Click);
    connect(ContinueOk_, &QPushButton::clicked, this, &DialogPDF::ContinueOk_Click);

    images::finishDialog(this, 460, 320);
}

void DialogPDF::Form_Load() {
    const QString folder = services_.folders.pdf();
    QDir().mkpath(folder);
    // Shows a sample name with XXX where outputPath later puts the first free number.
    images::announceExport(Label1_, ContinueOk_, state_.exportCount,
                           QDir(folder).filePath(QStringLiteral("CorvaneXXX.pdf")));
}

void DialogPDF::CoverT_Click() {
    cover_ = CoverT_->isChecked();
    CoverText_->setEnabled(cover_);
}

void DialogPDF::txtAmount_Change() {
    images::checkSizeFactor(services_.prompt, txtAmount_->text());
}

void DialogPDF::SonicClick3_Click() {
    const QString file =
        chooser_.chooseSaveFile(QStringLiteral("Save the PDF file as"), services_.folders.pdf(),
                                QStringLiteral("pdf (*.pdf)"));
    // A cancelled chooser keeps any earlier choice and leaves the label as it was.
    if (file.isEmpty()) return;
    chosenFile_ = file;
    // For example, 3 objects and the file /home/u/x.pdf give "3 object(s) will be inserted in",
    // two line breaks, and then the path.
    Label1_->setText(QString::number(state_.exportCount) +
                     QStringLiteral(" object(s) will be inserted in") + CR + CR + file);
}

void DialogPDF::SonicClick2_Click() {
    close();
}

run::PdfExportSettings DialogPDF::settings() const {
    run::PdfExportSettings s;
    // A factor that is not above zero leads placePicture to give no placement, so no page gets a
    // picture.
    s.sizeFactor = images::leadingNumber(txtAmount_->text());
    // Read from cover_, which changes only through CoverT_Click.
    s.cover = cover_;
    s.coverText = CoverText_->text();
    s.captions = Check3_->isChecked();
    s.open = Check2_->isChecked();
    s.source = Check1_->isChecked();
    s.chosenFile = chosenFile_;
    return s;
}

QString DialogPDF::refusal() const {
    return images::refusal(Label1_, ContinueOk_);
}

void DialogPDF::ContinueOk_Click() {
    confirm(settings());
}

void DialogPDF::confirm(const run::PdfExportSettings& chosen) {
    state_.pdf = chosen;
    // The progress window lives on this stack frame, so it lasts exactly as long as the export
    // below.
    chrome::ShownProgress progress(3, state_.exportCount, state_.windows);
    images::ExportRun run{services_, state_, *form_, &progress};
    // Hidden, not yet closed: the window must outlive the click that runs the export.
    hide();
    YesPaste6PDF(run, state_.pdf);
    // The export has returned by now; close() ends the dialog and, through WA_DeleteOnClose,
    // deletes it.
    close();
}

}  // namespace pdf
