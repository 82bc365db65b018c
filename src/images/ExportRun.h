#pragma once

// What every file export (image files, PDF, web page) works with: the run, the main form whose
// list it reads and which it closes at the end, and the progress it advances.

#include <QString>
#include <memory>
#include <vector>

#include "imaging/Image.h"
#include "office/Drawing.h"
#include "run/ExportProgress.h"
#include "run/ItemList.h"
#include "run/MainForm.h"
#include "run/RunState.h"
#include "run/Services.h"

namespace images {

struct ExportRun {
    run::Services& services;
    run::RunState& state;
    run::MainForm& form;
    run::ExportProgress* progress = nullptr;  // advanced once per item when set

    // The form's rows.
    run::ItemList& list() { return form.list(); }

    // AdvanceExportProgress, when a progress shows.
    void advance();
    // Screen updating on, the progress window and the main form closed.
    void finish();
    // The row's item copied and read from the clipboard, the progress advanced between; a null
    // image when the copy failed, never the previous item's picture. Errors are ignored but the
    // office going away, which reaches the caller.
    imaging::Image copyPicture(const run::ListRow& row);
    // The row's item drawn by the office as `request` asks, without the clipboard; where the
    // office draws no such picture, the clipboard's copy as copyPicture gives it. The progress
    // advances; a null picture when neither worked.
    office::Picture picture(const run::ListRow& row, const office::PictureRequest& request);

    // The active workbook's sheet of that name, looked up once in the run (the lookup asks the
    // office about every sheet); nullptr when there is none. Errors as in picture().
    std::shared_ptr<office::Sheet> sheet(const QString& name);
    // True when the workbook has a visible sheet of that name; errors as in picture().
    bool sheetVisible(const QString& name);

    // The sheets and chart objects of the workbook, read once in the run: reading a sheet's chart
    // objects asks the office about every shape of it, which for each item would cost more than
    // drawing it.
    inventory::ReadItems read = {};
};

// Copies a list row's item: a chart sheet's chart area, a chart object, or a named range.
// Throws office::Error when the office refuses.
void copyItem(const run::RunState& state, const run::ListRow& row);

// The item's name and sheet as the user knows them, for messages.
QString itemLabel(const run::ListRow& row);

}  // namespace images
