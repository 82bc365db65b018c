/*
 * Fills the slide handlers of Features: the layout form, selection paste to PowerPoint, the main
 * form's slides "Continue", and a close step for the PowerPoint windows, each forwarding what it
 * needs from the Run.
 */
#include "startup/SlideFeatures.h"

#include "layout/LayoutForm.h"
#include "mainform/FormForExports.h"
#include "powerpoint/Dialog.h"
#include "powerpoint/SelectionExport.h"

namespace startup {

void addSlideFeatures(Features& f) {
    f.showLayoutForm = [](Run& run) { layout::showLayoutForm(run.services, run.state); };
    f.selectionToPowerPoint = [](Run& run, int pasteFormat) {
        powerpoint::ExportSelectionToPowerPoint(run.services, run.state, pasteFormat);
    };
    f.powerPointDialog = [](Run& run) {
        powerpoint::openDialog(run.services, run.state, mainform::formForExports(run.mainForm));
    };
    f.closeWindows.push_back([](Run& run) { powerpoint::closeWindows(run.state); });
}

}  // namespace startup
