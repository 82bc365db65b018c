#pragma once

// The batch export to slides: every checked item of a visible sheet, in list order, onto new
// title-only slides or onto the slides the rows name.

#include <QString>
#include <functional>

#include "run/ExportProgress.h"
#include "run/ItemList.h"
#include "run/MainForm.h"
#include "run/RunState.h"
#include "run/Services.h"

namespace powerpoint {

// The three options of the export dialog.
struct SlideExportOptions {
    bool captionsAsTitles = false;
    bool sourceLabel = false;
    bool shadow = false;
};

// Errors ignored: an empty clipboard, no slide show, the view type saved.
void ReadSlideExportOptions(run::Services& services, run::RunState& state);

// The source label at the bottom of the slide in view: the workbook's full path.
void AddSourceLabel(run::Services& services, run::RunState& state);

// Why the presentation program cannot link the checked items of a linked export, naming them;
// empty when it can, the format is not linked or no form is open (`form` null).
QString LinkRefusal(run::Services& services, const run::RunState& state, run::MainForm* form);

// Runs the export. The progress, when given, advances per item and is closed at the end.
// A failure or a range of several areas stops the export with a message; the spreadsheet, the
// main form and the progress are then given back as they were before it started. True
// when every item was exported. With no form open (`form` null) there are no rows to export.
bool ExportCheckedItemsToSlides(run::Services& services, run::RunState& state, run::MainForm* form,
                                const SlideExportOptions& options, run::ExportProgress* progress);

// The slide number of a row as a whole number: empty reads as 0; throws for text that is no
// number.
int SlideNumber(const QString& text);

}  // namespace powerpoint
