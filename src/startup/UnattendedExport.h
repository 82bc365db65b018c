#pragma once

// A batch export without a person: `/112` with CORVANE_EXPORT exports the stored list's checked
// items to one destination through that destination dialog's own confirm, never shown, then
// closes the main form as "Close" does. The environment is read once, into ExportOptions.

#include <QProcessEnvironment>
#include <QString>
#include <QTextStream>
#include <optional>

#include "startup/Run.h"

namespace startup {

struct ExportOptions {
    int destination = 0;  // 0 slides, 1 document, 2 web page, 3 PDF, 4 image files
    int pasteFormat = 0;  // 0 picture, 1 editable, 2 embedded, 3 linked
    bool predefinedSlides = false;
    std::optional<bool> captions;  // unset: as the dialog shows it at load
    std::optional<bool> source;
    QString to;  // absolute: the PDF file, the image folder or the web page's folder; empty: fixed
};

// What the environment asks of this run: no export (CORVANE_EXPORT unset), an export, or its
// refusal naming the variable and the value. Nothing is touched to find out.
struct ExportRequest {
    std::optional<ExportOptions> options;
    QString refusal;
};
ExportRequest readExportRequest(const QProcessEnvironment& env, const QString& code);

// Makes the main form's "Continue" confirm the destination's dialog with `options` instead of
// showing it. A dialog that refuses (nothing to export, no presentation, a slide number beyond
// the last slide) says why through the prompt and exports nothing.
void addUnattendedExport(Features& features, const ExportOptions& options);

// After start-up: chooses the destination, format and mode on the open main form, launches, and
// closes the form. Prints each file written to `out`, one path a line, and names every checked
// item that was not exported through the prompt. 0 when every checked item was exported.
int runUnattendedExport(Run& run, const ExportOptions& options, QTextStream& out);

}  // namespace startup
