/*
 * Exports the checked list rows into slides. ExportCheckedItemsToSlides refuses items that cannot
 * be linked, minimises the form, saves the view through ReadSlideExportOptions and adds the new
 * slides. Then, for each checked row of a visible sheet, it picks the slide, copies the item with
 * copyItem, pastes it, lays it out and adds the chosen extras. Screen updating, the spreadsheet's
 * window state and the form are turned off or hidden for the run and given back on both exits; an
 * office::Error inside the loop ends the run through one handler that names the row reached.
 */
#include "powerpoint/BatchExport.h"

#include <cmath>

#include "inventory/Items.h"
#include "inventory/Locate.h"
#include "layout/Layout.h"
#include "office/Error.h"
#include "powerpoint/Objects.h"
#include "powerpoint/Paste.h"
#include "powerpoint/PictureStyles.h"
#include "powerpoint/SelectionExport.h"
#include "powerpoint/WindowServices.h"

namespace powerpoint {

using office::ignoreErrors;

namespace {

constexpr int xlNormal = -4143;
constexpr int xlMaximized = -4137;

// A missing sheet throws the same error as a bad collection subscript; the export's handler turns
// it into a message.
std::shared_ptr<office::Sheet> sheetOf(office::Workbook& wb, const QString& name) {
    auto sheet = wb.sheet(name);
    if (!sheet)
        throw office::Error(office::errors::NotFound, QStringLiteral("Subscript out of range"));
    return sheet;
}

// Copies the row's item to the clipboard; false for a range of several areas.
bool copyItem(run::RunState& state, office::Workbook& wb, const run::ListRow& row) {
    const auto item = run::locate(&wb, row);
    switch (item.kind) {
        case inventory::Located::Kind::ChartSheet:
            item.sheet->activate();
            must(item.sheet->chart()).copy();
            break;
        case inventory::Located::Kind::ChartObject:
            item.sheet->activate();
            item.chartObject->select();
            must(item.chartObject->chart()).copy();
            break;
        case inventory::Located::Kind::Range:
            // A range of several areas returns false before anything is copied or screen updating
            // is changed.
            if (item.range->areaCount() > 1) return false;
            state.office.excel->setScreenUpdating(true);
            // Format 0 copies a picture of the range; every other format copies the cells
            // themselves.
            if (state.pasteFormat == 0)
                item.range->copyPicture();
            else
                item.range->copy();
            break;
    }
    return true;
}

}  // namespace

int SlideNumber(const QString& text) {
    if (text.trimmed().isEmpty()) return 0;
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    // Text that is no number, or any value beyond ±32767, throws Type mismatch, which stops the
    // export at that row.
    if (!ok || std::abs(d) > 32767)
        throw office::Error(office::errors::TypeMismatch, QStringLiteral("Type mismatch"));
    // Rounded to the nearest whole number, ties to even under the default rounding mode: "2.5"
    // gives 2, "3.5" gives 4.
    return static_cast<int>(std::nearbyint(d));
}

void ReadSlideExportOptions(run::Services& services, run::RunState& state) {
    std::shared_ptr<office::PowerPoint> pp;
    // Each step is wrapped on its own, so a failing step does not skip the ones after it.
    ignoreErrors([&] { pp = services.host.attachPowerPoint(); });
    ignoreErrors([&] { services.host.clipboard().clear(); });
    ignoreErrors([&] {
        if (app(pp).slideShowWindowCount() > 0) activePresentation(*pp).exitSlideShow();
    });
    // The view saved here is put back only when an export succeeds.
    ignoreErrors([&] { state.powerPoint.savedViewType = app(pp).activeWindow()->viewType(); });
}

void AddSourceLabel(run::Services& services, run::RunState& state) {
    const QString text = must(state.office.workbook).fullName();
    auto pp = services.host.attachPowerPoint();
    auto window = app(pp).activeWindow();
    // 22 points above the slide's foot (518 on a 540-point slide), whatever the slide's size.
    double slideWidth = 720, slideHeight = 540;
    // If the slide size cannot be read, the 720 by 540 defaults stand.
    ignoreErrors([&] {
        auto& presentation = activePresentation(*pp);
        slideWidth = presentation.slideWidth();
        slideHeight = presentation.slideHeight();
    });
    constexpr double left = 20.25, height = 28.875;
    auto label = window->selectedSlide()->addLabel(1, left, slideHeight - 22, 8.5, height);
    label->select();
    label->setWordWrap(false);
    auto range = window->selectedShape();
    range->setText(text);
    range->setFontName(QStringLiteral("Tahoma"));
    range->setFontSize(10);
    range->setFontColor(office::rgb(178, 178, 178));
    // A path longer than the slide is wide wraps inside it instead of running off its edge.
    ignoreErrors([&] {
        // Example: on a 720-point slide the right edge may reach 699.75; past that the label wraps
        // at 679.5 points wide, starting at 20.25.
        if (label->left() + label->width() <= slideWidth - left) return;
        label->setWordWrap(true);
        label->setLeft(left);
        label->setWidth(slideWidth - 2 * left);
    });
    // Raised as far as its height needs to stay on the slide (Impress keeps a label at least as
    // high as it was made).
    ignoreErrors([&] {
        if (label->top() + label->height() > slideHeight)
            label->setTop(slideHeight - label->height());
    });
    window->unselect();
}

QString LinkRefusal(run::Services& services, const run::RunState& state, run::MainForm* form) {
    // Only the linked format (3) is checked. Any error while asking, such as having no
    // presentation program to attach to, also gives empty, so the export goes ahead.
    if (state.pasteFormat != 3 || !form) return {};
    QString why;
    ignoreErrors([&] {
        auto pp = services.host.attachPowerPoint();
        why = run::linkRefusal(form->list(),
                               [&](office::LinkedItem item) { return app(pp).linkRefusal(item); });
    });
    return why;
}

bool ExportCheckedItemsToSlides(run::Services& services, run::RunState& state, run::MainForm* form,
                                const SlideExportOptions& options, run::ExportProgress* progress) {
    auto& ctx = state.office;
    auto& run = state.powerPoint;
    // Attached afresh at each use instead of being held for the whole run.
    const auto pp = [&] { return services.host.attachPowerPoint(); };
    const auto closeProgress = [&] {
        if (progress) progress->close();
    };
    // A stopped export gives the spreadsheet and the windows back as they were.
    const auto giveBack = [&] {
        ignoreErrors([&] { must(ctx.excel).setScreenUpdating(true); });
        ignoreErrors([&] { must(ctx.excel).setWindowState(xlMaximized); });
        closeProgress();
        if (form) ignoreErrors([&] { form->restore(); });
        run.placementDone = false;
    };

    // Refused before the first slide is added: no empty slides for items that cannot come.
    if (const QString why = LinkRefusal(services, state, form); !why.isEmpty()) {
        closeProgress();
        services.prompt.show({why, platform::Icon::Exclamation, platform::Buttons::Ok, true});
        return false;
    }
    // From here on, a stop has to go through giveBack so that the form is restored.
    if (form) form->minimise();
    ReadSlideExportOptions(services, state);
    const bool predefined = form && form->predefinedSlides();
    QString itemName;
    try {
        if (!ctx.presentation)
            throw office::Error(office::errors::ObjectNotSet,
                                QStringLiteral("Object variable or With block variable not set"));
        auto& wb = must(ctx.workbook);
        // One title-only slide per item to export is inserted at startCount + 1 before anything is
        // copied; with predefined slides none are added.
        const int startCount = activePresentation(*pp()).slideCount();
        if (!predefined)
            for (int i = 0; i < state.exportCount; ++i)
                ctx.presentation->addSlide(startCount + 1, office::ppLayoutTitleOnly);

        must(ctx.excel).setWindowState(xlNormal);
        BringPowerPointToFront(services);
        try {
            run.currentSlideIndex = pp()->activeWindow()->viewSlideIndex();
            ctx.powerPoint = pp();
        } catch (const office::Error&) {
            pp()->activeWindow()->gotoSlide(activePresentation(*pp()).slideCount());
            run.currentSlideIndex = pp()->activeWindow()->viewSlideIndex();
        }
        services.host.clipboard().clear();
        ctx.excel->setScreenUpdating(false);

        int exported = 0;
        state.progress.exportDone = 0;
        state.progress.exportTotal = state.exportCount;
        const int rows = form ? form->list().rowCount() : 0;
        for (int i = 0; i < rows; ++i) {
            const run::ListRow row = form->list().row(i);
            // Chart sheets are listed under a fixed text, so messages use the sheet's name
            // instead.
            itemName = row.text == inventory::ChartSheetText ? row.sheet() : row.text;
            // A sheet that no longer exists throws here and stops the export; rows of hidden
            // sheets are passed over without being counted.
            if (row.checked && sheetOf(wb, row.sheet())->visible() == office::xlSheetVisible) {
                if (predefined) {
                    // Stops once exportCount rows have been placed; a row with an empty slide
                    // number is skipped and not counted.
                    if (exported == state.exportCount) break;
                    const int number = SlideNumber(row.slide());
                    if (number == 0) continue;
                    ++exported;
                    run.currentSlideIndex = number;
                    activePresentation(*pp()).slide(number)->select();
                } else {
                    ++exported;
                    // Example: with 4 slides before the export, the first item goes to slide 5 and
                    // the third to slide 7.
                    run.currentSlideIndex = startCount + exported;
                    pp()->activeWindow()->gotoSlide(run.currentSlideIndex);
                }
                form->list().selectRow(i);
                if (progress)
                    progress->AdvanceExportProgress(state.progress.exportDone,
                                                    state.progress.exportTotal);

                if (!copyItem(state, wb, row)) {
                    services.prompt.show({MultipleSelectionText, platform::Icon::Exclamation,
                                          platform::Buttons::Ok, true});
                    giveBack();
                    return false;
                }
                // Only ranges turned screen updating on in copyItem, so only they turn it off
                // again after the paste.
                const bool range =
                    row.text != inventory::ChartSheetText && row.type() != inventory::TypeEmbedded;
                PasteIntoSlide(services, state, state.pasteFormat, row.type());
                if (range) ctx.excel->setScreenUpdating(false);
                // Layout runs unless placementDone was already set when the paste returned; the
                // flag is then cleared so that the next item is laid out.
                if (!run.placementDone) {
                    layout::ReadLayoutSettings(services, state);
                    layout::PlacePastedShape(services, state, [&](bool enabled) {
                        SetPowerPointScreenUpdating(services, state, enabled);
                    });
                }
                run.placementDone = false;

                // The pasted item, before a source label comes after it.
                const int item = pp()->activeWindow()->selectedSlide()->shapeCount();
                if (state.pictureStyle > 0) ApplyPictureStyle(services, state, item);
                if (options.sourceLabel) AddSourceLabel(services, state);
                if (options.captionsAsTitles)
                    activePresentation(*pp())
                        .slide(run.currentSlideIndex)
                        ->title()
                        ->setText(row.caption());
                // StyleShadow overwrites state.pictureStyle and stays there for the rows that
                // follow and after the export.
                if (options.shadow) {
                    state.pictureStyle = StyleShadow;
                    ApplyPictureStyle(services, state, item);
                }
                // Keys are recorded as each item finishes, so items exported before a later stop
                // remain listed.
                state.exported.items << row.key();
            }
            // Runs for every row, checked or not.
            pp()->activeWindow()->unselect();
        }
    } catch (const office::Error& e) {
        giveBack();
        const QString why = e.description();
        // itemName is the last row read, checked or not; it is empty only when the error came
        // before the first row.
        services.prompt.show(
            {itemName.isEmpty()
                 ? QStringLiteral("The export to slides stopped: %1").arg(why)
                 : QStringLiteral("The export to slides stopped at \"%1\": %2").arg(itemName, why),
             platform::Icon::Exclamation, platform::Buttons::Ok, true});
        return false;
    }

    // On success, unlike giveBack, the rows 1 to 500000 of the active sheet are unhidden, the
    // saved view is restored and the form is unloaded rather than restored.
    ignoreErrors([&] { must(ctx.excel).setScreenUpdating(true); });
    closeProgress();
    ignoreErrors([&] { must(ctx.excel).setWindowState(xlMaximized); });
    ignoreErrors([&] { must(must(ctx.excel).activeSheet()).setRowsHidden(1, 500000, false); });
    ignoreErrors([&] { pp()->activeWindow()->setViewType(run.savedViewType); });
    if (form) ignoreErrors([&] { form->unload(); });
    return true;
}

}  // namespace powerpoint
