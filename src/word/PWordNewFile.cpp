/*
 * Exports the checked, visible rows of the item list into the active Word document, each on a new
 * page, in one of four paste formats. PrepareWordExport attaches Word, checks that it has an
 * active document and stores the checked-row count in the run state before it opens the dialog.
 * The export functions call exportLoop, which does the following for each row: start a page, copy
 * the item from the workbook, paste it, then size it with FinishInlineItem or FitFloatingItem.
 * Shape counts taken before each paste show whether that paste added a shape. Nearly every office
 * call is wrapped in ignoreErrors, so the loop checks after each item whether the office host went
 * away.
 */
#include "word/PWordNewFile.h"

#include <algorithm>

#include "inventory/Items.h"
#include "inventory/Locate.h"
#include "office/Error.h"
#include "platform/Prompt.h"
#include "word/DialogWord.h"

namespace word {

using office::ignoreErrors;

namespace {

const QString NoWord = QStringLiteral("The action requires an open Word document");
const QString NoDocument = QStringLiteral("No active Word document open. Press OK to continue");

// The values match the paste format codes that ExportToWord switches on. Pictures is the only
// format copied with copyPicture; the others use a plain copy.
enum class Format { Pictures = 0, Editable = 1, Embedded = 2, Linked = 3 };

// The form is minimised only while the warning is up and is restored once the warning returns.
void warnMinimised(WordRun& run, const QString& text) {
    run.form->minimise();
    run.services.prompt.warn(text);
    run.form->restore();
}

// Copies the row's item in the spreadsheet; each statement alone, errors ignored.
void copyItem(office::Workbook& wb, const run::ListRow& row, bool picture) {
    // If the row cannot be located, the function returns without copying, so the clipboard stays
    // as exportLoop cleared it.
    std::optional<inventory::Located> item;
    ignoreErrors([&] { item = run::locate(&wb, row); });
    if (!item) return;
    const auto& sheet = item->sheet;
    // A chart sheet is activated and its chart copied. An embedded chart object is activated, and
    // is selected first only for a picture copy. Any other item is treated as a range: its sheet
    // and range are selected before the copy.
    if (item->kind == inventory::Located::Kind::ChartSheet) {
        ignoreErrors([&] { sheet->activate(); });
        ignoreErrors([&] {
            if (picture)
                sheet->chart()->copyPicture();
            else
                sheet->chart()->copy();
        });
    } else if (item->kind == inventory::Located::Kind::ChartObject) {
        const auto& object = item->chartObject;
        ignoreErrors([&] { sheet->activate(); });
        if (picture) ignoreErrors([&] { object->select(); });
        ignoreErrors([&] { object->activate(); });
        ignoreErrors([&] {
            if (picture)
                object->chart()->copyPicture();
            else
                object->chart()->copy();
        });
    } else {
        ignoreErrors([&] { sheet->select(); });
        const auto& range = item->range;
        ignoreErrors([&] { range->select(); });
        ignoreErrors([&] {
            if (picture)
                range->copyPicture();
            else
                range->copy();
        });
    }
}

// Pictures use a plain paste and Editable uses a paste special with default options. Embedded and
// Linked paste an OLE object floating over text, linked only for Linked.
void pasteItem(office::Word& word, Format format) {
    office::PasteSpecialOptions ole;
    ole.link = format == Format::Linked;
    ole.dataType = office::wdPasteOLEObject;
    ole.placement = office::wdFloatOverText;
    ole.displayAsIcon = false;
    switch (format) {
        case Format::Pictures:
            word.paste();
            break;
        case Format::Editable:
            word.pasteSpecial({});
            break;
        case Format::Embedded:
        case Format::Linked:
            word.pasteSpecial(ole);
            break;
    }
}

// Does nothing unless Word is attached and a workbook is open.
void exportLoop(WordRun& run, Format format) {
    auto& ctx = run.state.office;
    auto& state = run.state;
    auto& list = run.form->list();
    auto word = state.word;
    if (!word || !ctx.workbook) return;
    // Refused before the first page is added: no empty pages for items that cannot come.
    if (format == Format::Linked)
        if (const QString why = LinkRefusal(run); !why.isEmpty()) {
            warnMinimised(run, why);
            return;
        }
    // Screen updating is turned on before every non-picture export, and again for every format
    // after the loop.
    if (format != Format::Pictures) ignoreErrors([&] { ctx.excel->setScreenUpdating(true); });
    // exportTotal is the checked count taken by PrepareWordExport. exportDone rises by one per
    // exported item, through AdvanceExportProgress when a progress window is set.
    state.progress.exportTotal = state.exportCount;
    state.progress.exportDone = 0;
    // Every step ignores errors: an office gone would skip the rest as hidden, without a word.
    auto stopIfGone = [&](const run::ListRow& row) {
        const auto lost = run.services.host.wentAway();
        if (!lost) return false;
        warnMinimised(run, run::stoppedAt(row, lost->description()));
        state.officeGoneSaid = true;
        run.form->unload();
        state.word.reset();
        return true;
    };
    for (int r = 0; r < list.rowCount(); ++r) {
        const run::ListRow row = list.row(r);
        bool visible = false;
        ignoreErrors([&] {
            auto sheet = ctx.workbook->sheet(row.sheet());
            visible = sheet && sheet->visible() == office::xlSheetVisible;
        });
        // A lost office also makes every sheet read as hidden, so the host is checked on each
        // invisible row. Visible rows are checked after their paste instead.
        if (!visible && stopIfGone(row)) return;
        // Unchecked and hidden rows add no page and take no progress step.
        if (!row.checked || !visible) continue;
        list.selectRow(r);
        StartNewPage(*word);
        const QString caption = row.caption();
        // With 4 checked rows, each item moves exportDone 0→1→2→3→4. A checked row on a hidden
        // sheet is counted in exportTotal but takes no step, so exportDone can end below it.
        if (run.progress)
            run.progress->AdvanceExportProgress(state.progress.exportDone,
                                                state.progress.exportTotal);
        else
            ++state.progress.exportDone;
        if (format == Format::Pictures) ignoreErrors([&] { word->typeParagraph(); });
        // An item that cannot be copied must not paste the one before it again.
        ignoreErrors([&] { run.services.host.clipboard().clear(); });
        copyItem(*ctx.workbook, row, format == Format::Pictures);
        // These counts let the finishing step tell whether this paste added a shape. If reading
        // them fails, both stay 0.
        int inlineBefore = 0, floatingBefore = 0;
        ignoreErrors([&] {
            auto doc = word->activeDocument();
            inlineBefore = doc->inlineShapeCount();
            floatingBefore = doc->shapeCount();
        });
        // The key is recorded only when pasteItem returns without error, because a throwing paste
        // leaves the lambda before the append.
        ignoreErrors([&] {
            pasteItem(*word, format);
            state.exported.items << row.key();
        });
        // Pictures and editable pastes land inline. Embedded and linked objects float over text,
        // because pasteItem sets that placement.
        if (format == Format::Pictures || format == Format::Editable)
            FinishInlineItem(*word, state, caption, inlineBefore);
        else
            FitFloatingItem(*word, floatingBefore);
        if (stopIfGone(row)) return;
    }
    ignoreErrors([&] { ctx.excel->setScreenUpdating(true); });
    // Each exported row was selected in turn, so the selection is moved back to the first row.
    if (list.rowCount() > 0) list.selectRow(0);
    run.services.pacer().wait(100);
    // The insertion point goes to the start of its line: the view stays on the last item.
    if (format != Format::Editable) ignoreErrors([&] { word->homeKey(office::wdLine); });
    ignoreErrors([&] { word->activate(); });
    // The form is unloaded and Word dropped at the end, just as stopIfGone does when the host goes
    // away.
    run.form->unload();
    state.word.reset();
}

}  // namespace

// Empty when Word is not attached or the check throws. Otherwise run::linkRefusal goes over the
// list and asks Word's own linkRefusal about each linked item.
QString LinkRefusal(WordRun& run) {
    QString why;
    ignoreErrors([&] {
        if (run.state.word)
            why = run::linkRefusal(run.form->list(), [&](office::LinkedItem item) {
                return run.state.word->linkRefusal(item);
            });
    });
    return why;
}

DialogWord* StartWordExport(WordRun& run) {
    auto* dialog = PrepareWordExport(run);
    if (dialog) dialog->show();
    return dialog;
}

// Any earlier Word is dropped first, so a failed attach leaves state.word empty. With no Word or
// no active document, this warns, resets Word and returns null. On success Word stays attached and
// exportCount holds the checked rows. If Form_Load fails, null is returned and the dialog is never
// shown.
DialogWord* PrepareWordExport(WordRun& run) {
    auto& state = run.state;
    state.word.reset();
    ignoreErrors([&] { state.word = run.services.host.attachWord(); });
    if (!state.word) {
        warnMinimised(run, NoWord);
        return nullptr;
    }
    std::shared_ptr<office::Document> document;
    ignoreErrors([&] { document = state.word->activeDocument(); });
    if (!document) {
        warnMinimised(run, NoDocument);
        state.word.reset();
        return nullptr;
    }
    state.exportCount = run::countChecked(run.form->list());
    auto* dialog = new DialogWord(run);
    if (!dialog->Form_Load()) return nullptr;
    return dialog;
}

// end() rereads the document range on every call, because each insertion moves the end. The first
// new paragraph gets a page break before it. The second, on the new page, has the break turned off
// so the paragraph the item goes into does not carry it too. Selecting the collapsed end puts the
// insertion point after both paragraphs.
void StartNewPage(office::Word& word) {
    std::shared_ptr<office::Document> doc;
    ignoreErrors([&] { doc = word.activeDocument(); });
    if (!doc) return;
    auto end = [&] {
        auto r = doc->range();
        r->collapse(office::wdCollapseEnd);
        return r;
    };
    ignoreErrors([&] { end()->insertParagraphAfter(); });
    ignoreErrors([&] { end()->setPageBreakBefore(true); });
    ignoreErrors([&] { end()->insertParagraphAfter(); });
    ignoreErrors([&] { end()->setPageBreakBefore(false); });
    ignoreErrors([&] { end()->select(); });
}

// The checks are written as negations so that NaN also returns none. Example: 400x300 into 500x200
// gives scales 1.25 and 0.667; the smaller wins, giving 266.7x200. A small item can grow: 100x50
// into 500x500 gives 500x250.
std::optional<QSizeF> fitWithin(double width, double height, double maxWidth, double maxHeight) {
    if (!(width > 0 && height > 0)) return std::nullopt;
    // Never stretched: a tall item is made narrower instead.
    const double scale = std::min(maxWidth / width, maxHeight / height);
    if (!(scale > 0)) return std::nullopt;
    return QSizeF(width * scale, height * scale);
}

void FinishInlineItem(office::Word& word, const run::RunState& state, const QString& caption,
                      int inlineBefore) {
    // An item pasted as a table or text adds no inline shape; the last one then belongs to
    // another item, which keeps its size and look.
    std::shared_ptr<office::DocumentShape> shape;
    // The newest inline shape has the highest index, because inline shapes count in paste order
    // whatever their position.
    ignoreErrors([&] {
        auto doc = word.activeDocument();
        const int count = doc->inlineShapeCount();
        if (count > inlineBefore) shape = doc->inlineShape(count);
    });
    // With wordSameWidth 1, the shape is fitted to the text width and half the text height.
    // Example: 400x300 on a 450x650 text area gives scales 1.125 and 1.083, so the shape becomes
    // about 433x325.
    if (state.wordSameWidth == 1 && shape) {
        ignoreErrors([&] {
            const auto page = word.selectionPageSetup();
            const auto size = fitWithin(shape->width(), shape->height(), page.textWidth(),
                                        0.5 * page.textHeight());
            if (!size) return;
            shape->setWidth(size->width());
            shape->setHeight(size->height());
        });
    }
    // The caption is first added as a label, because insertion accepts only known labels, and is
    // then inserted with an empty title. An empty caption, or a wordCaption other than 1, skips
    // both steps.
    if (!caption.isEmpty() && state.wordCaption == 1) {
        ignoreErrors([&] { word.addCaptionLabel(caption); });
        ignoreErrors([&] { word.insertCaption(caption, QString()); });
    }
    if (state.wordShadow == 1 && shape)
        ignoreErrors([&] { shape->setShadow({office::msoShadow21, 100, 15}); });
}

// Only the width is set. Example: 300x600 on a 450x650 text area fits to 325x650, so the width
// becomes 325. When fitWithin gives none, the full text width is used.
void FitFloatingItem(office::Word& word, int floatingBefore) {
    ignoreErrors([&] {
        const auto page = word.selectionPageSetup();
        auto doc = word.activeDocument();
        const int count = doc->shapeCount();
        if (count <= floatingBefore) return;
        auto shape = doc->shape(count);
        shape->select();
        // The text width, unless the item would then run off the page.
        const auto size =
            fitWithin(shape->width(), shape->height(), page.textWidth(), page.textHeight());
        shape->setWidth(size ? size->width() : page.textWidth());
    });
}

void ExportPicturesToWord(WordRun& run) {
    exportLoop(run, Format::Pictures);
}
void ExportEditableToWord(WordRun& run) {
    exportLoop(run, Format::Editable);
}
void ExportEmbeddedToWord(WordRun& run) {
    exportLoop(run, Format::Embedded);
}
void ExportLinkedToWord(WordRun& run) {
    exportLoop(run, Format::Linked);
}

// Codes outside 0 to 3 do nothing.
void ExportToWord(WordRun& run, int pasteFormat) {
    switch (pasteFormat) {
        case 0:
            ExportPicturesToWord(run);
            break;
        case 1:
            ExportEditableToWord(run);
            break;
        case 2:
            ExportEmbeddedToWord(run);
            break;
        case 3:
            ExportLinkedToWord(run);
            break;
        default:
            break;
    }
}

}  // namespace word
