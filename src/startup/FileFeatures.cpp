/*
 * Fills the feature table with the file exports. Each dialog needs the open main form, is built on
 * the heap, loaded, then shown; the selection export needs no form.
 */
#include "startup/FileFeatures.h"

#include "images/DialogImageFiles.h"
#include "images/PasteToImagesFiles.h"
#include "mainform/FormForExports.h"
#include "pdf/DialogPDF.h"
#include "web/DialogHTML.h"

namespace startup {

// Null when no main form is open. The warning is shown before the caller returns, so each dialog
// launcher can simply stop.
std::shared_ptr<run::MainForm> formTarget(Run& run) {
    auto form = mainform::formForExports(run.mainForm);
    if (!form) run.services.prompt.warn(QStringLiteral("The main form is not open."));
    return form;
}

void addFileFeatures(Features& f, std::shared_ptr<platform::Chooser> chooser) {
    // The lambda copies the shared chooser, so the chooser lives as long as the feature does.
    f.imageFilesDialog = [chooser](Run& run) {
        auto form = formTarget(run);
        if (!form) return;
        auto* dialog =
            new images::DialogImageFiles(run.services, run.state, *chooser, std::move(form));
        // Form_Load runs before show, so the dialog is filled before it appears.
        dialog->Form_Load();
        dialog->show();
    };
    f.pdfDialog = [chooser](Run& run) {
        auto form = formTarget(run);
        if (!form) return;
        auto* dialog = new pdf::DialogPDF(run.services, run.state, *chooser, std::move(form));
        dialog->Form_Load();
        dialog->show();
    };
    f.webDialog = [](Run& run) {
        auto form = formTarget(run);
        if (!form) return;
        auto* dialog = new web::DialogHTML(run.services, run.state, std::move(form));
        dialog->Form_Load();
        dialog->show();
    };
    f.selectionToImageFile = [](Run& run) {
        images::ExportSelectionToImageFile(run.services, run.state);
    };
    // Closes these dialog types only among the windows in the run's list, newest first, through
    // qobject_cast on each.
    f.closeWindows.push_back([](Run& run) {
        run.state.windows.close<images::DialogImageFiles>();
        run.state.windows.close<pdf::DialogPDF>();
        run.state.windows.close<web::DialogHTML>();
    });
}

}  // namespace startup
