/*
 * Shows the dialog before a batch export to the word processor and starts ExportToWord on confirm.
 * Form_Load must run after construction. It closes the dialog when no document is active;
 * otherwise it either hides the confirm button and shows the reason, or states how many items go
 * where in which format. options() reads the three check boxes into a WordExportOptions. confirm()
 * writes them into the run state as 0 or 1 before exporting, so a caller can confirm with options
 * of its own. message() keeps the wording with carriage returns while the label shows line feeds.
 */
#include "word/DialogWord.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "chrome/DropShadow.h"
#include "chrome/ProgressWindow.h"
#include "chrome/ThemedButton.h"
#include "chrome/TitleBar.h"
#include "office/Error.h"
#include "platform/Prompt.h"

namespace word {

namespace {
const QString NoActiveDocument = QStringLiteral("No active document open");
const QString NothingSelected = QStringLiteral("No objects were selected for pasting");
constexpr int WordDestination = 1;
}  // namespace

// Codes 0 to 3 map to the format words in the message. Any other code gives an empty string, which
// leaves the message's format blank.
QString DialogWord::formatText(int pasteFormat) {
    switch (pasteFormat) {
        case 0:
            return QStringLiteral("pictures");
        case 1:
            return QStringLiteral("Excel editable");
        case 2:
            return QStringLiteral("Excel embedded");
        case 3:
            return QStringLiteral("Linked embedded objects");
        default:
            return {};
    }
}

DialogWord::DialogWord(WordRun run, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), run_(std::move(run)) {
    setObjectName(QStringLiteral("DialogWord"));
    run_.state.windows.add(this, run::WindowKind::ExportDialog);
    setWindowTitle(QStringLiteral("Paste to Word"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setWordWrap(true);
    layout->addWidget(Label1_);
    // Boxes are added to the layout in call order, so they appear as same width, caption, shadow.
    auto box = [&](const char* name, const QString& text) {
        auto* b = new QCheckBox(text, this);
        b->setObjectName(QLatin1String(name));
        layout->addWidget(b);
        return b;
    };
    SameWidth_ = box("SameWidth", QStringLiteral("Make all items same optimized width (Othewise "
                                                 "keep Excel  items size)"));
    AddCaption_ = box("AddCaption", QStringLiteral("Insert caption below the pasted item"));
    CheckShadow_ = box("CheckShadow", QStringLiteral("Add shadow to pasted items"));
    auto* buttons = new QHBoxLayout;
    auto* ok = new chrome::ThemedButton(this);
    ok->setObjectName(QStringLiteral("ContinueOk"));
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    ok->setToolTip(QStringLiteral("Paste"));
    ContinueOk_ = ok;
    SonicClick2_ = new chrome::ThemedButton(QStringLiteral("Cancel"), this);
    SonicClick2_->setObjectName(QStringLiteral("SonicClick2"));
    buttons->addStretch();
    buttons->addWidget(ContinueOk_);
    buttons->addWidget(SonicClick2_);
    layout->addLayout(buttons);
    connect(ContinueOk_, &QPushButton::clicked, this, [this] { ContinueOk_Click(); });
    connect(SonicClick2_, &QPushButton::clicked, this, [this] { SonicClick2_Click(); });
    resize(420, 230);
    chrome::installTitleBar(this, QStringLiteral("Corvane"), chrome::TitleBar::Close);
    chrome::applyDropShadow(this);
}

bool DialogWord::Form_Load() {
    auto& state = run_.state;
    const QString format = formatText(state.pasteFormat);
    // Formats 2 and 3 take none of the finishing options, so the three boxes are cleared and
    // locked, and options() then reports all false.
    if (state.pasteFormat == 2 || state.pasteFormat == 3) {
        for (auto* b : {CheckShadow_, AddCaption_, SameWidth_}) {
            b->setChecked(false);
            b->setEnabled(false);
        }
    }
    std::shared_ptr<office::Document> document;
    // Asking for the active document may raise an office error. Ignoring it leaves document null,
    // which is handled as no document.
    office::ignoreErrors([&] {
        if (state.word) document = state.word->activeDocument();
    });
    if (!document) {
        // The main form is minimised while the warning shows and restored afterwards. The dialog
        // has already closed itself, which is what the false return tells the caller.
        run_.form->minimise();
        close();
        run_.services.prompt.warn(NoActiveDocument);
        run_.form->restore();
        return false;
    }
    // With nothing to export, the confirm button is hidden and the message gives the reason, which
    // refusal() then returns.
    if (state.exportCount < 1) {
        ContinueOk_->hide();
        setMessage(NothingSelected);
        return true;
    }
    // Linked objects go through LinkRefusal first. A non-empty reason blocks the export the same
    // way.
    if (state.pasteFormat == 3)
        if (const QString why = LinkRefusal(run_); !why.isEmpty()) {
            ContinueOk_->hide();
            setMessage(why);
            return true;
        }
    QString name;
    office::ignoreErrors([&] { name = document->name(); });
    const QChar cr('\r');
    // For 3 items as pictures, the lines read "3 object(s) will be pasted to", the document name,
    // " as pictures", and " starting at the insertion point".
    setMessage(QString::number(state.exportCount) + QStringLiteral(" object(s) will be pasted to") +
               cr + name + cr + QStringLiteral(" as ") + format + cr +
               QStringLiteral(" starting at the insertion point") + cr + cr);
    return true;
}

void DialogWord::setMessage(const QString& text) {
    // message_ keeps the carriage returns for message(). Only the label's copy is converted.
    message_ = text;
    // A bare carriage return would show as a stray glyph, not as a line break.
    QString shown = text;
    Label1_->setText(shown.replace(QChar('\r'), QChar('\n')));
}

WordExportOptions DialogWord::options() const {
    return {SameWidth_->isChecked(), AddCaption_->isChecked(), CheckShadow_->isChecked()};
}

QString DialogWord::refusal() const {
    // Only Form_Load's refusal paths hide the confirm button, so a hidden button means message_
    // holds the reason.
    return ContinueOk_->isHidden() ? message_ : QString();
}

void DialogWord::ContinueOk_Click() {
    confirm(options());
}

void DialogWord::confirm(const WordExportOptions& options) {
    auto& state = run_.state;
    // The options are stored in the run state as 0 or 1 before the export starts.
    state.wordSameWidth = options.sameWidth ? 1 : 0;
    state.wordCaption = options.caption ? 1 : 0;
    state.wordShadow = options.shadow ? 1 : 0;
    WordRun run = run_;  // the dialog goes before the export starts
    // close() with WA_DeleteOnClose schedules the dialog's deletion, so the export below works
    // from the copy made above rather than from run_.
    close();
    // The progress window lives on the stack for the length of the export and is closed once
    // ExportToWord returns.
    chrome::ShownProgress progress(WordDestination, state.exportCount, state.windows);
    run.progress = &progress;
    ExportToWord(run, state.pasteFormat);
    progress.close();
}

void DialogWord::SonicClick2_Click() {
    run_.state.word.reset();  // no export: the word processor is released
    close();
}

}  // namespace word
