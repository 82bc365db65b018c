#pragma once

// Batch export to the word processor: the checked rows of the list, in list order, each on a
// page of its own at the end of the active document.

#include <QSizeF>

#include <memory>
#include <optional>

#include "office/Word.h"
#include "run/ExportProgress.h"
#include "run/ItemList.h"
#include "run/MainForm.h"
#include "run/RunState.h"
#include "run/Services.h"

namespace word {

class DialogWord;

// What one Word export works with.
struct WordRun {
    run::Services& services;
    run::RunState& state;
    std::shared_ptr<run::MainForm> form;
    run::ExportProgress* progress = nullptr;  // advanced once per item when set
};

// Attaches the word processor, checks its document, counts the checked rows and opens the
// dialog, modeless; null when it stops with a message.
DialogWord* StartWordExport(WordRun& run);
// The same checks and count, then the dialog loaded but not shown; null when it stops with a
// message.
DialogWord* PrepareWordExport(WordRun& run);

// The four export operations, for paste format codes 0 to 3.
void ExportPicturesToWord(WordRun& run);
void ExportEditableToWord(WordRun& run);
void ExportEmbeddedToWord(WordRun& run);
void ExportLinkedToWord(WordRun& run);
// The one for a paste format code.
void ExportToWord(WordRun& run, int pasteFormat);

// Why the word processor cannot link the checked items, naming them; empty when it can.
QString LinkRefusal(WordRun& run);

// Appends a page-break paragraph and an empty one at the end of the active document and puts
// the insertion point at the very end.
void StartNewPage(office::Word& word);

// The largest size with the proportions of `width` x `height` that fits in `maxWidth` x
// `maxHeight`; none for an empty size.
std::optional<QSizeF> fitWithin(double width, double height, double maxWidth, double maxHeight);

// Sizing, caption and shadow of the item just pasted inline. `inlineBefore` is the number of
// inline shapes before the paste: sizing and shadow are for a shape the paste added.
void FinishInlineItem(office::Word& word, const run::RunState& state, const QString& caption,
                      int inlineBefore);
// Sizing of the item just pasted as a floating shape, when the paste added one.
void FitFloatingItem(office::Word& word, int floatingBefore);

}  // namespace word
