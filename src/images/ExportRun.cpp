/*
 * Gives each export the steps it repeats for every item. It gets a picture of a list row's item,
 * either from the office's own drawing or through the clipboard, and looks up sheets through the
 * run's read-once inventory. Errors are swallowed, except the office going away, which reaches the
 * export loop. finish turns screen updating back on and closes the progress and the main form.
 */
#include "images/ExportRun.h"

#include "inventory/Items.h"
#include "inventory/Locate.h"
#include "office/Error.h"

namespace images {

void ExportRun::advance() {
    // Without a progress window nothing advances; the done count and the total come from the run
    // state.
    if (progress) progress->AdvanceExportProgress(state.progress.exportDone, state.exportCount);
}

void ExportRun::finish() {
    // Screen updating is restored only while an office is attached, and a failure there does not
    // stop the progress and the form from closing.
    if (state.office.excel)
        office::ignoreErrors([&] { state.office.excel->setScreenUpdating(true); });
    if (progress) progress->close();
    form.unload();
}

imaging::Image ExportRun::copyPicture(const run::ListRow& row) {
    auto& clipboard = services.host.clipboard();
    // Emptied first, so that a failed copy never leaves the previous item's picture there.
    office::ignoreErrorsUnlessGone([&] { clipboard.clear(); });
    bool copied = false;
    office::ignoreErrorsUnlessGone([&] {
        copyItem(state, row);
        copied = true;
    });
    // Advances whether or not the copy worked, so the progress counts every item tried.
    advance();
    services.pacer().wait(500);
    imaging::Image image;
    if (copied)
        office::ignoreErrorsUnlessGone([&] { image = imaging::Image::fromClipboard(clipboard); });
    return image;
}

std::shared_ptr<office::Sheet> ExportRun::sheet(const QString& name) {
    std::shared_ptr<office::Sheet> found;
    if (state.office.workbook)
        office::ignoreErrorsUnlessGone([&] { found = read.sheet(*state.office.workbook, name); });
    return found;
}

bool ExportRun::sheetVisible(const QString& name) {
    bool visible = false;
    office::ignoreErrorsUnlessGone([&] {
        const auto found = sheet(name);
        visible = found && found->visible() == office::xlSheetVisible;
    });
    return visible;
}

office::Picture ExportRun::picture(const run::ListRow& row, const office::PictureRequest& request) {
    office::Picture drawn;
    office::ignoreErrorsUnlessGone([&] {
        const auto item = run::locate(state.office.workbook.get(), row, read);
        switch (item.kind) {
            case inventory::Located::Kind::ChartSheet:
                drawn = office::draw(*item.sheet->chart(), request);
                break;
            case inventory::Located::Kind::ChartObject:
                drawn = office::draw(*item.chartObject->chart(), request);
                break;
            case inventory::Located::Kind::Range:
                drawn = office::draw(*item.range, request);
                break;
        }
    });
    // A null drawing falls back to the clipboard. copyPicture advances the progress itself, so
    // each item advances once on either path.
    if (drawn.isNull()) return office::Picture{copyPicture(row).bitmap(), {}};
    advance();
    return drawn;
}

void copyItem(const run::RunState& state, const run::ListRow& row) {
    // Without an office this throws an ObjectNotSet office::Error, so the caller's office::Error
    // handling covers this case too.
    if (!state.office.excel)
        throw office::Error(office::errors::ObjectNotSet,
                            QStringLiteral("Object variable or With block variable not set"));
    const auto item = run::locate(state.office.workbook.get(), row);
    switch (item.kind) {
        case inventory::Located::Kind::ChartSheet:
            return item.sheet->chart()->copy();
        case inventory::Located::Kind::ChartObject:
            return item.chartObject->chart()->copy();
        case inventory::Located::Kind::Range:
            return item.range->copy();
    }
}

// A row named Chart 1 on Sheet1 gives Chart 1 (Sheet1).
QString itemLabel(const run::ListRow& row) {
    return row.text + QStringLiteral(" (") + row.sheet() + ')';
}

}  // namespace images
