/*
 * Builds the window that sets up saving the checked list items as image files: a format, a naming
 * scheme, the destination folder and whether to open that folder afterwards. Form_Load announces
 * the count and the folder, or hides the confirm tick when nothing is checked. Change destination
 * stores a new folder in the shared run state, and the export reads it from there. The tick
 * gathers options() and passes them to confirm. confirm hides the window, runs
 * ExportCheckedItemsToImageFiles under a shown progress, and then closes the window, which deletes
 * it.
 */
#include "images/DialogImageFiles.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chrome/ProgressWindow.h"
#include "chrome/ThemedButton.h"
#include "images/DialogParts.h"
#include "images/PasteToImagesFiles.h"

namespace images {

namespace {

// Carriage return; two of them separate the count sentence from the folder in the label.
const QChar CR(13);

// Shows the chosen naming option in bold; the click handlers keep exactly one of the two bold.
void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace

// The chooser answers empty when cancelled. A path that is not an existing folder is refused too,
// so SonicClick3_Click stores only folders that existed when they were chosen.
std::optional<QString> FolderBrowser(platform::Chooser& chooser, const QString& start) {
    const QString path = chooser.chooseFolder(QStringLiteral("Please choose a folder"), start);
    if (path.isEmpty() || !QFileInfo(path).isDir()) return std::nullopt;
    return QFileInfo(path).absoluteFilePath();
}

DialogImageFiles::DialogImageFiles(run::Services& services, run::RunState& state,
                                   platform::Chooser& chooser, std::shared_ptr<run::MainForm> form,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      services_(services),
      state_(state),
      chooser_(chooser),
      form_(std::move(form)) {
    setObjectName(QStringLiteral("DialogImageFiles"));
    state_.windows.add(this);
    setWindowTitle(QStringLiteral("Corvane to Files"));
    // close() then deletes the window, so both Cancel and confirm end its life.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setWordWrap(true);
    layout->addWidget(Label1_);

    auto* groups = new QHBoxLayout;
    auto* exportAs = new QGroupBox(QStringLiteral("Export as"), this);
    exportAs->setObjectName(QStringLiteral("ExportAs"));
    auto* formatsLayout = new QVBoxLayout(exportAs);
    // options() casts each button's index to imaging::Format, so this order must follow that
    // enum's order.
    const char* names[5] = {"Png", "Gif", "Jpeg", "Bmp", "Tiff"};
    for (int i = 0; i < 5; ++i) {
        formats_[i] = new QRadioButton(QLatin1String(names[i]), exportAs);
        formats_[i]->setObjectName(QLatin1String(names[i]));
        formatsLayout->addWidget(formats_[i]);
    }
    formats_[0]->setChecked(true);
    auto* fileNames = new QGroupBox(QStringLiteral("Files names"), this);
    fileNames->setObjectName(QStringLiteral("FilesNames"));
    auto* namesLayout = new QVBoxLayout(fileNames);
    Option3_ = new QRadioButton(QStringLiteral("Name+Sheet"), fileNames);
    Option3_->setObjectName(QStringLiteral("Option3"));
    Option3_->setChecked(true);
    Option4_ = new QRadioButton(QStringLiteral("Numerator"), fileNames);
    Option4_->setObjectName(QStringLiteral("Option4"));
    namesLayout->addWidget(Option3_);
    namesLayout->addWidget(Option4_);
    namesLayout->addStretch();
    groups->addWidget(exportAs);
    groups->addWidget(fileNames);
    layout->addLayout(groups);

    Check2_ = new QCheckBox(QStringLiteral("Open folder when done"), this);
    Check2_->setObjectName(QStringLiteral("Check2"));
    Check2_->setChecked(true);
    layout->addWidget(Check2_);

    // Passing true asks for the Change destination button; without it buttons.change would be null
    // when it is connected below.
    const auto buttons = addDialogButtons(this, layout, true);
    ContinueOk_ = buttons.confirm;

    connect(Option3_, &QRadioButton::clicked, this, &DialogImageFiles::Option3_Click);
    connect(Option4_, &QRadioButton::clicked, this, &DialogImageFiles::Option4_Click);
    connect(buttons.change, &QPushButton::clicked, this, &DialogImageFiles::SonicClick3_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &DialogImageFiles::SonicClick2_Click);
    connect(ContinueOk_, &QPushButton::clicked, this, &DialogImageFiles::ContinueOk_Click);

    finishDialog(this, 420, 300);
}

// When no folder has been chosen yet, the announcement names the default images folder, which is
// the same one the export falls back to. A count under one hides the tick, and refusal() then
// reports that.
void DialogImageFiles::Form_Load() {
    announceExport(
        Label1_, ContinueOk_, state_.exportCount,
        state_.imageExportFolder.isEmpty() ? services_.folders.images() : state_.imageExportFolder);
    setBold(Option3_, true);
    setBold(Option4_, false);
}

void DialogImageFiles::Option3_Click() {
    setBold(Option3_, true);
    setBold(Option4_, false);
}

void DialogImageFiles::Option4_Click() {
    setBold(Option4_, true);
    setBold(Option3_, false);
}

// Opens the chooser with no start folder. A chosen folder replaces the stored one. On cancel the
// stored folder stays, and the label shows False where the path would be.
void DialogImageFiles::SonicClick3_Click() {
    const auto folder = FolderBrowser(chooser_);
    if (folder) state_.imageExportFolder = *folder;
    Label1_->setText(QString::number(state_.exportCount) +
                     QStringLiteral(" image files will be saved to ") + CR + CR +
                     (folder ? *folder : QStringLiteral("False")));
}

void DialogImageFiles::SonicClick2_Click() {
    close();
}

// If several format buttons were checked, the last one would win. Name+Sheet builds file names
// from the item and its sheet; otherwise the row's position number is used.
ImageFilesOptions DialogImageFiles::options() const {
    ImageFilesOptions o;
    for (int i = 0; i < 5; ++i)
        if (formats_[i]->isChecked()) o.format = static_cast<imaging::Format>(i);
    o.nameAndSheet = Option3_->isChecked();
    o.openFolder = Check2_->isChecked();
    return o;
}

QString DialogImageFiles::refusal() const {
    return images::refusal(Label1_, ContinueOk_);
}

void DialogImageFiles::ContinueOk_Click() {
    confirm(options());
}

void DialogImageFiles::confirm(const ImageFilesOptions& o) {
    // The progress lives on this stack frame, so the pointer that ExportRun keeps stays valid for
    // the whole export.
    chrome::ShownProgress progress(4, state_.exportCount, state_.windows);
    ExportRun run{services_, state_, *form_, &progress};
    // Hidden, not yet closed: the window must outlive the click that runs the export.
    hide();
    ExportCheckedItemsToImageFiles(run, o);
    close();
}

}  // namespace images
